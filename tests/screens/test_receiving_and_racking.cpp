// Inbound Registration, its delivery list and Register Rack Location through their real widgets,
// against the test middle server over HTTP.
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QtTest>

#include "core/captions.h"
#include "core/cues.h"
#include "core/session.h"
#include "core/text.h"
#include "screens/material/frm_inv_tran_inventory_in.h"
#include "screens/material/frm_inv_tran_lot_change_location.h"
#include "screens/material/frm_inv_view_delivery_list.h"
#include "shell/style.h"
#include "support/screen_test.h"

namespace {
// Names of server functions, used to set answers and to find requests; the %1 takes "inv" or
// "shp". Trailing digits such as _250421 belong to the name, and a request is found under the full
// name alone.
const QString kPlan = QStringLiteral("fn_pda_inbound_registration_%1_select_plan");
const QString kDelivery = QStringLiteral("fn_pda_inbound_registration_%1_select_delivery_250421");
const QString kBarcode = QStringLiteral("fn_pda_inbound_registration_%1_select_barcode");
const QString kReceive = QStringLiteral("fn_pda_inbound_registration_%1_insert_receive");
const QString kDeliveryList = QStringLiteral("fn_pda_check_delivery_order_%1_select_delivery");
const QString kRackLot = QStringLiteral("fn_pda_register_rack_location_%1_select_lot_250604");
const QString kRackItem = QStringLiteral("fn_pda_register_rack_location_%1_select_mcode_250414");
const QString kRackLots = QStringLiteral("fn_pda_register_rack_location_%1_select_rack_250414");
const QString kRackCommit = QStringLiteral("fn_pda_register_rack_location_%1_insert_execution_250422");

// A delivery line: number, quantity, warehouse, supplier, seq, item, MES item.
QStringList DeliveryLine(const QString& number, int seq, const QString& item, const QString& mesItem, int qty) {
  // The order of cells is that of the delivery grid's columns, which deliveryNumberLoadsTheLines
  // compares one by one. The seq and quantity are bare numbers; the last three cells are the same
  // on each line.
  return {JsonString(number),   QString::number(qty), JsonString("1000"), JsonString("Hanbit Components"),
          JsonString("116300"), QString::number(seq), JsonString(item),   JsonString(mesItem),
          JsonString("RESIN"),  JsonString("SP-1"),   JsonString("")};
}
// Delivery 181700101: item KM-C30002 on two lines of 10, item KM-T10045 on one line of 5.
const TPdaAnswer kTwoLineDelivery{DeliveryLine("181700101", 1, "KM-C30002", "910088", 10),
                                  DeliveryLine("181700101", 2, "KM-C30002", "910088", 10),
                                  DeliveryLine("181700101", 3, "KM-T10045", "920145", 5)};
// One line of 5, so its row count and total cannot be mistaken for the 3 lines and 25 of the
// delivery above.
const TPdaAnswer kOtherDelivery{DeliveryLine("181700102", 1, "KM-T10045", "920145", 5)};

// Labels of KM-C30002 (5 each) and KM-T10045.
QString Label(int n, int qty = 5, const QString& mesItem = QStringLiteral("910088")) {
  // Label(3) gives P910088Q5S250520010003116300: MES item 910088, quantity 5, then the lot
  // 250520010003116300. The screen reads from it the date 2025-05-20, the 01 after the date, and
  // the supplier 116300. The number is padded to four digits to keep these places fixed.
  return "P" + mesItem + "Q" + QString::number(qty) + "S25052001" + QString::number(n).rightJustified(4, '0') + "116300";
}

// A rack lot row: rack, item, make date, lot, PQS, qty, warehouse, supplier code, box, step.
QStringList RackLot(const QString& lot, const QString& rack, const QString& item = QStringLiteral("KM-C30002"),
                    const QString& warehouse = QStringLiteral("1000")) {
  // Cell 4 is the PQS, which one test blanks by that index. The quantity is 100 and the step MI
  // throughout; an empty rack is a lot not yet put away.
  return {
      JsonString(rack),      JsonString(item),   JsonString("2025-05-20"), JsonString(lot), JsonString("P-" + lot), "100",
      JsonString(warehouse), JsonString("SP-1"), JsonString(""),           JsonString("MI")};
}

// A finger on a grid row.
void Touch(TGrid* grid, int row, int col = 0) {
  // The grid must have taken the tap as its selection, since Delete and Pick act on the selected
  // row. A failed comparison here leaves this helper but not the test that called it.
  TapCell(grid, row, col);
  QCOMPARE(grid->FSelectedRow, row);
}
// A finger on a tab.
void TapTab(QTabWidget* tabs, int index) {
  // The click goes to the tab bar, whose coordinates tabRect() uses, and not to the tab widget
  // around it.
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
  QCOMPARE(tabs->currentIndex(), index);
}
// A finger on a field's caption, which empties the field and readies it for typing.
void TapCaption(QWidget* screen, const QString& caption) {
  // The search goes by object name, not by the text shown, so it holds in each language. The check
  // below keeps a misspelt name from being tapped as a null pointer.
  auto* label = screen->findChild<QLabel*>(caption);
  QVERIFY(label);
  Tap(label);
}
}  // namespace

// init opens a fresh inbound screen for each test, with answers in place for both categories. Load
// brings in a delivery, Scan lists labels against it, and ItemRows reads how they fill its lines.
// The rack tests close that screen first and open their own, so they must not use inbound
// afterwards.
class TestReceivingAndRacking : public TScreenTest {
  Q_OBJECT
  TFrmInvTranInventoryIn* inbound = nullptr;

  // A delivery number scanned where the screen readies it (on opening), or typed after a tap on
  // its caption.
  void Load(const QString& number = QStringLiteral("181700101")) { ScanFor(inbound->editDeliveryNumber, number); }
  // Once a delivery is loaded the keyboard is in the barcode edit, so the caption is tapped first;
  // without that the number would be scanned as a label.
  void Reload(const QString& number) {
    TapCaption(inbound, QStringLiteral("lblCaptionDeliveryNumber"));
    Load(number);
  }
  // Needs a loaded delivery: before that the screen has readied the number field, not the barcode
  // edit.
  void Scan(const QString& label) { ScanFor(inbound->editBarcode, label); }
  // Rows read line seq, item, scanned quantity, and Y or N for whether the line is full.
  QList<QStringList> ItemRows() const {
    QList<QStringList> rows;
    for (int row = 0; row < inbound->gridItem->rowCount(); ++row) rows << Row(inbound->gridItem, row);
    return rows;
  }

 private slots:
  void initTestCase() {
    ApplyHandheldStyle(*qApp);
    StartSession();
    // Goes out with receipts and rack executions; the expected parameters below spell it out.
    G_PDA_ID = QStringLiteral("PDA-0001");
  }

  void init() {
    // debugModeReceivesNothing leaves this global on, so it is reset before the screen is opened.
    G_DEBUG_MODE = false;
    // Answers are set afresh for each test, because many tests replace them and a replaced answer
    // would otherwise stay for the next one.
    for (const QString c : {"inv", "shp"}) {
      // One row is enough to let the load go on to the delivery's lines. An answer without rows
      // stops it, as the row "no plan" of failedDeliveryLookUps shows.
      peer->Answer(kPlan.arg(c), {{JsonString("S")}});
      peer->Answer(kDelivery.arg(c), kTwoLineDelivery);
      // The label look-up answers with the item the screen named.
      peer->AnswerWith(kBarcode.arg(c), [](const TPdaRequest& request) {
        // The answer hands back the fourth and third values of the request, in that order. A fixed
        // answer would not do, as several tests scan labels of two different items.
        const QStringList values = request.fparam.split(';');
        return TPdaAnswer{{JsonString(values.value(3)), JsonString(values.value(2)), JsonString("116300"),
                           JsonString("Hanbit Components")}};
      });
      peer->Answer(kReceive.arg(c), {});
    }
    // Comes before the screen opens, so tests that expect no requests also cover what opening
    // might send.
    Forget();
    inbound = Open<TFrmInvTranInventoryIn>(QStringLiteral("INV"));
    // A failure in init makes Qt Test skip the test itself, so no test runs with a null screen.
    QVERIFY(inbound);
  }

  void cleanup() {
    CloseAllScreens();
    // The screen is closed, so the pointer must not outlive it.
    inbound = nullptr;
  }

  // --- Inbound registration -------------------------------------------------------------------
  void deliveryNumberLoadsTheLines() {
    // Starts from another tab, so that the delivery tab found below is the work of the load.
    TapTab(inbound->TabControl1, inbound->TAB_SCAN);
    Load(QStringLiteral("  181700101 "));
    const QList<TPdaRequest> plan = peer->Requests(kPlan.arg("inv"));
    // The plan is asked once, and the blanks scanned around the number are gone from it.
    QCOMPARE(plan.size(), 1);
    QCOMPARE(plan.first().fparam, QStringLiteral("6020;181700101;"));
    QCOMPARE(peer->Requests(kDelivery.arg("inv")).first().fparam, QStringLiteral("6020;181700101;"));
    QCOMPARE(Column(inbound->gridDeliveryList, inbound->DLV_SEQ), (QStringList{"1", "2", "3"}));
    QCOMPARE(Row(inbound->gridDeliveryList, 0), (QStringList{"181700101", "10", "1000", "Hanbit Components", "116300", "1",
                                                             "KM-C30002", "910088", "RESIN", "SP-1", ""}));
    // The total of the lines: 10 + 10 + 5.
    QCOMPARE(inbound->lblDeliveryQty->text(), QStringLiteral("25"));
    QCOMPARE(inbound->TabControl1->currentIndex(), int(inbound->TAB_DELIVERY));
    // Lines are marked as short once scanning has begun, not as soon as they are loaded. A good
    // load also makes no sound and shows no message.
    QVERIFY(inbound->gridDeliveryList->FHighlightRows.isEmpty());
    QVERIFY(cues.Played().isEmpty());
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(inbound->editBarcode->hasFocus());
  }

  void failedDeliveryLookUps_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<TPdaAnswer>("plan");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    // The plan answer is a good one here, so the refusal can come from the screen alone.
    QTest::newRow("blank") << "  " << TPdaAnswer{{JsonString("S")}} << Cue::Bad
                           << "[info] You have not entered a delivery instruction number. Please enter a delivery "
                              "instruction number.";
    QTest::newRow("no plan") << "181799999" << TPdaAnswer{} << Cue::Ng1 << "[0] No data found.";
    // The empty message means that the wording is not compared, just that one message was shown.
    QTest::newRow("deleted") << "181700104" << TPdaAnswer::Exception("DataError", "80025", "deleted") << Cue::Ng1 << "";
  }
  void failedDeliveryLookUps() {
    QFETCH(QString, number);
    QFETCH(TPdaAnswer, plan);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    peer->Answer(kPlan.arg("inv"), plan);
    Load(number);
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages().size(), 1);
    if (!message.isEmpty()) QCOMPARE(dialogs.Messages().first(), message);
    // The plan look-up is the gate: when it fails, or is not even sent, the lines are not asked
    // for.
    QVERIFY(peer->Requests(kDelivery.arg("inv")).isEmpty());
    QCOMPARE(inbound->gridDeliveryList->rowCount(), 0);
    QVERIFY(inbound->FSelectDeliveryNumber.isEmpty());
    // Both buttons must be usable again after a failed load, or the worker could not go on.
    QVERIFY(inbound->btnReceive->isEnabled());
    QVERIFY(inbound->btnDeliveryNumber->isEnabled());
  }

  void twoLinesOfOneItemFillInOrderAndFollowDeletes() {
    Load();
    Scan(Label(1));
    Scan(Label(2));
    QCOMPARE(ItemRows(), (QList<QStringList>{{"1", "KM-C30002", "10", "Y"}}));
    Scan(Label(3));
    QCOMPARE(ItemRows(), (QList<QStringList>{{"1", "KM-C30002", "10", "Y"}, {"2", "KM-C30002", "5", "N"}}));
    QCOMPARE(inbound->lblScanCount->text(), QStringLiteral("3"));
    QCOMPARE(inbound->lblScanQty->text(), QStringLiteral("15"));
    QCOMPARE(inbound->TabControl1->currentIndex(), int(inbound->TAB_SCAN));
    // Every line is short while an item is: all three delivery lines, both item lines.
    QCOMPARE(inbound->gridDeliveryList->FHighlightRows, (QList<int>{0, 1, 2}));
    QCOMPARE(inbound->gridItem->FHighlightRows, (QList<int>{0, 1}));
    // The newest label is on top.
    QCOMPARE(Column(inbound->gridLotList, inbound->LOT_PQS), (QStringList{Label(3), Label(2), Label(1)}));
    // The cells after the quantity are taken from the label: lot, MES item, make date, supplier
    // code, then the supplier's name from the look-up and the 01 of the label.
    QCOMPARE(Row(inbound->gridLotList, 0), (QStringList{Label(3), "KM-C30002", "5", "250520010003116300", "910088",
                                                        "2025-05-20", "116300", "Hanbit Components", "01"}));

    // The worker picks the first label; a new scan pushes it down and the choice goes with it.
    Touch(inbound->gridLotList, 2, 1);
    Scan(Label(4));
    // The list was 3, 2, 1 with row 2 picked; label 4 on top makes label 1 row 3. A choice that
    // stayed on row 2 would delete label 2.
    QCOMPARE(inbound->gridLotList->FSelectedRow, 3);
    Forget();
    Click(inbound->btnDelete);
    // Deleting is silent and asks no confirmation.
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(cues.Played().isEmpty());
    QCOMPARE(Column(inbound->gridLotList, inbound->LOT_PQS), (QStringList{Label(4), Label(3), Label(2)}));
    // Derived from what is listed: line 1 full again, line 2 holds the rest.
    QCOMPARE(ItemRows(), (QList<QStringList>{{"1", "KM-C30002", "10", "Y"}, {"2", "KM-C30002", "5", "N"}}));
    // The list is now 4, 3, 2. Row 2 removes label 2, then row 1 removes label 3, and label 4 is
    // left.
    Touch(inbound->gridLotList, 2, 1);
    Click(inbound->btnDelete);
    Touch(inbound->gridLotList, 1, 1);
    Click(inbound->btnDelete);
    QCOMPARE(ItemRows(), (QList<QStringList>{{"1", "KM-C30002", "5", "N"}}));

    // The deleted labels are welcome again, and fill line 1 before line 2.
    Scan(Label(1));
    Scan(Label(3));
    QCOMPARE(ItemRows(), (QList<QStringList>{{"1", "KM-C30002", "10", "Y"}, {"2", "KM-C30002", "5", "N"}}));
    QCOMPARE(inbound->lblScanQty->text(), QStringLiteral("15"));
  }

  void refusedLabels_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    // The item has 20 over its two lines. 10 + 8 = 18 is accepted, and 5 more would make the 23
    // named in the message.
    QTest::newRow("over the item's delivery") << QStringList{Label(1, 10), Label(2, 8)} << Label(3, 5)
                                              << "[info] The throughput is greater than the requested quantity. (23 > 20)";
    QTest::newRow("item not on the delivery")
        << QStringList{} << Label(1, 5, "930011") << "[info] This MES part number is not on the list.";
    QTest::newRow("same label twice") << QStringList{Label(1)} << Label(1) << "[info] This barcode is already on the list.";
    // The label ends after the quantity, with no lot part to read.
    QTest::newRow("no label") << QStringList{} << "P910088Q5"
                              << "[info] Invalid barcode format.";
    QTest::newRow("blank") << QStringList{} << "   "
                           << "[info] Barcode information was not entered. Please enter the barcode information.";
  }
  void refusedLabels() {
    QFETCH(QStringList, before);
    QFETCH(QString, label);
    QFETCH(QString, message);
    Load();
    for (const QString& scanned : before) Scan(scanned);
    const int rows = inbound->gridLotList->rowCount();
    // The labels scanned before asked the server and played their cues; these are dropped so that
    // the refused scan is judged alone.
    Forget();
    Scan(label);
    QCOMPARE(dialogs.Messages().size(), 1);
    QCOMPARE(dialogs.Messages().first(), message);
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    // The five refusals are decided from the label and the lists on screen, before the server is
    // asked.
    QVERIFY(peer->Requests(kBarcode.arg("inv")).isEmpty());
    QCOMPARE(inbound->gridLotList->rowCount(), rows);
    // The refused text must go, or the next label would be appended to it.
    QVERIFY(inbound->editBarcode->text().isEmpty());
  }

  void quantityLimitAcceptsEquality() {
    Load();
    // Four labels of 5 make exactly the 20 of the item, and the last one must still be taken.
    for (int n = 1; n <= 4; ++n) Scan(Label(n));
    QCOMPARE(inbound->gridLotList->rowCount(), 4);
    // The load is silent, so the cues are those of the four labels.
    QCOMPARE(cues.Played(), QStringList(4, Cue::Dding));
  }

  void scanWithoutDeliveryIsRefused() {
    // A tap into the barcode edit is needed, because an opened screen readies the delivery number
    // instead.
    ScanInto(inbound->editBarcode, Label(1));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] There is no delivery information found in the grid."});
    // The worker is led to what is missing: the delivery tab comes up with its number field ready.
    QCOMPARE(inbound->TabControl1->currentIndex(), int(inbound->TAB_DELIVERY));
    QVERIFY(inbound->editDeliveryNumber->hasFocus());
    QVERIFY(peer->Requests().isEmpty());
  }

  // A scanner ending with CR+LF: a second Enter before the first has been answered. It reaches
  // the field the first one readied, empty by then, as a calm worker's Enter on an empty barcode
  // edit would: refused there, and nothing is listed twice.
  void aDoubleEnterNeverDoublesRows() {
    const QString refusal =
        QStringLiteral("[info] Barcode information was not entered. Please enter the barcode information.");
    // ScanLabel types and returns without waiting, unlike ScanFor, so the second Enter comes while
    // the look-up is still open.
    ScanLabel(QStringLiteral("181700101"));
    QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
    QVERIFY(WaitForTasks());
    // Three lines and a total of 25, not six and 50: the delivery was loaded once.
    QCOMPARE(inbound->gridDeliveryList->rowCount(), 3);
    QCOMPARE(inbound->lblDeliveryQty->text(), QStringLiteral("25"));
    QCOMPARE(dialogs.Messages(), QStringList{refusal});

    Forget();
    ScanLabel(Label(1));
    QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
    QVERIFY(WaitForTasks());
    QCOMPARE(Column(inbound->gridLotList, inbound->LOT_PQS), QStringList{Label(1)});
    QCOMPARE(inbound->lblScanQty->text(), QStringLiteral("5"));
    QCOMPARE(dialogs.Messages(), QStringList{refusal});
    // In this order: the label is accepted first, and then the stray Enter meets the empty edit.
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Bad}));
    QCOMPARE(Fparams(kBarcode.arg("inv")).size(), 1);
  }

  // A label scanned while the delivery loads is a label of that delivery: it waits for the barcode
  // edit the load readies.
  void labelScannedWhileTheDeliveryLoadsIsOneOfIt() {
    // A copy, as the shared answer is constant. The label is scanned while the server holds back
    // the delivery's lines, that is, after the plan has been answered.
    TPdaAnswer held = kTwoLineDelivery;
    held.whileHeld = [] { ScanLabel(Label(1)); };
    // Applies to the next request of this function and must be in place before Load() sends it.
    peer->AnswerNext(kDelivery.arg("inv"), held);
    Load();
    // Had the label gone to the number field, it would show up here as a second plan request.
    QCOMPARE(Fparams(kPlan.arg("inv")), QStringList{"6020;181700101;"});
    QCOMPARE(inbound->FSelectDeliveryNumber, QStringLiteral("181700101"));
    QCOMPARE(inbound->gridDeliveryList->rowCount(), 3);
    QCOMPARE(Column(inbound->gridLotList, inbound->LOT_PQS), QStringList{Label(1)});
    QCOMPARE(Fparams(kBarcode.arg("inv")).size(), 1);
    // The load is silent, so the one cue belongs to the label, which was accepted and not refused
    // for want of a delivery.
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(QApplication::focusWidget(), inbound->editBarcode);
  }

  // A tap on a row and Delete leave the keyboard in the barcode edit: a label scanned while the
  // row is deleted is listed after it.
  void labelAfterTapAndDeleteGoesToTheBarcodeEdit() {
    Load();
    Scan(Label(1));
    Scan(Label(2));
    // The list is 2, 1, so row 1 is the first label.
    Touch(inbound->gridLotList, 1, 1);
    Forget();
    // Nothing waits between this tap and the scan below: the label arrives as soon as the button
    // is released.
    Tap(inbound->btnDelete);
    ScanLabel(Label(3));
    QVERIFY(WaitForTasks());
    QCOMPARE(Column(inbound->gridLotList, inbound->LOT_PQS), (QStringList{Label(3), Label(2)}));
    // The label was not taken for a delivery number, and the number box and the loaded delivery
    // are untouched.
    QVERIFY(peer->Requests(kPlan.arg("inv")).isEmpty());
    QCOMPARE(inbound->FSelectDeliveryNumber, QStringLiteral("181700101"));
    QCOMPARE(inbound->editDeliveryNumber->text(), QStringLiteral("181700101"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(QApplication::focusWidget(), inbound->editBarcode);
  }

  void anotherDeliveryAsksBeforeDroppingScans() {
    Load();
    Scan(Label(1));
    // Set before the tries below, so a reload that should not happen would show up as a changed
    // list.
    peer->Answer(kDelivery.arg("inv"), kOtherDelivery);
    Forget();
    // The same number again: nothing reloads, nothing asked.
    Reload(QStringLiteral("181700101"));
    QVERIFY(peer->Requests().isEmpty());
    QVERIFY(dialogs.Confirmations().isEmpty());
    QCOMPARE(inbound->gridLotList->rowCount(), 1);

    // The reply is queued before the scan that raises the question.
    dialogs.AnswerNext(false);
    Reload(QStringLiteral("181700102"));
    QCOMPARE(dialogs.Confirmations(),
             QStringList{"[info] The labels scanned for this delivery will be discarded. Load the other delivery? "
                         "(181700101)"});
    QVERIFY(peer->Requests().isEmpty());
    // After a No the box goes back to the loaded delivery, so it does not name one whose lines are
    // not on screen.
    QCOMPARE(inbound->editDeliveryNumber->text(), QStringLiteral("181700101"));
    QCOMPARE(inbound->gridLotList->rowCount(), 1);
    QCOMPARE(inbound->gridDeliveryList->rowCount(), 3);

    // After a Yes the labels, their item rows and the sums go together with the old lines; a label
    // left over would be received against the wrong delivery.
    dialogs.AnswerNext(true);
    Reload(QStringLiteral("181700102"));
    QCOMPARE(inbound->FSelectDeliveryNumber, QStringLiteral("181700102"));
    QCOMPARE(inbound->gridLotList->rowCount(), 0);
    QCOMPARE(inbound->gridItem->rowCount(), 0);
    QCOMPARE(inbound->gridDeliveryList->rowCount(), 1);
    QCOMPARE(inbound->lblDeliveryQty->text(), QStringLiteral("5"));
    QVERIFY(inbound->lblScanQty->text().isEmpty());
  }

  void receiveChecks_data() {
    // "labels" are scanned before the press, and "box" is what the number box holds when Receive
    // is pressed.
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    // One label of 5 is short of the delivery too, yet the message is about the number: the box is
    // checked before the quantities.
    QTest::newRow("box emptied") << QStringList{Label(1)} << ""
                                 << "[info] You have not entered a delivery instruction number. Please enter a "
                                    "delivery instruction number.";
    // A number typed without Enter has loaded nothing. The message names the delivery on screen,
    // the one the labels belong to.
    QTest::newRow("box changed") << QStringList{Label(1)} << "181700102"
                                 << "[info] The delivery number differs from the delivery on screen. Press Enter to "
                                    "load it first. (181700101)";
    QTest::newRow("no scans") << QStringList{} << "181700101"
                              << "[info] There is no scanned barcode information.";
    // 5 scanned against the 25 of the delivery; a part of a delivery cannot be received.
    QTest::newRow("partial") << QStringList{Label(1)} << "181700101"
                             << "[info] The delivery quantity and scan quantity are not the same.";
  }
  void receiveChecks() {
    QFETCH(QStringList, labels);
    QFETCH(QString, box);
    QFETCH(QString, message);
    // Here the item KM-C30002 has one line of 20, not two of 10, and the total stays 25.
    peer->Answer(kDelivery.arg("inv"), {DeliveryLine("181700101", 1, "KM-C30002", "910088", 20),
                                        DeliveryLine("181700101", 2, "KM-T10045", "920145", 5)});
    Load();
    for (const QString& label : labels) Scan(label);
    // The worker empties the box with a tap on its caption and types another number, no Enter.
    TapCaption(inbound, QStringLiteral("lblCaptionDeliveryNumber"));
    // An empty "box" types nothing and leaves the field as the tap emptied it.
    QTest::keyClicks(KeyboardTarget(), box);
    Forget();
    Click(inbound->btnReceive);
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests().isEmpty());
    // A refused receipt keeps the labels, so the worker can correct the number or scan on.
    QCOMPARE(inbound->gridLotList->rowCount(), labels.size());
  }

  void receiveSendsEachLabelWithItsLine() {
    Load();
    for (int n = 1; n <= 4; ++n) Scan(Label(n));
    // The item of the third line, 5 of 5. With the 20 above, the delivery is complete and no line
    // is marked any more.
    Scan(Label(9, 5, "920145"));
    QVERIFY(inbound->gridDeliveryList->FHighlightRows.isEmpty());
    Forget();
    Click(inbound->btnReceive);
    const QList<TPdaRequest> sent = peer->Requests(kReceive.arg("inv"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().ftype, QStringLiteral("insert"));
    // Line, label, item, quantity, make date and the 01 of the label, with "!" closing the record.
    const QString item = QStringLiteral("%1:%2:%3:5:2025-05-20:01:!");
    QCOMPARE(sent.first().fparam, "6020;PDA-0001;181700101;" + item.arg("3", Label(9, 5, "920145"), "KM-T10045") +
                                      item.arg("2", Label(4), "KM-C30002") + item.arg("2", Label(3), "KM-C30002") +
                                      item.arg("1", Label(2), "KM-C30002") + item.arg("1", Label(1), "KM-C30002") + ";");
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(dialogs.Messages().isEmpty());
    // A receipt empties the lists and forgets the delivery, so the same labels cannot be sent
    // twice by a second press.
    for (TGrid* grid : {inbound->gridLotList, inbound->gridItem, inbound->gridDeliveryList}) QCOMPARE(grid->rowCount(), 0);
    QVERIFY(inbound->editDeliveryNumber->text().isEmpty());
    QVERIFY(inbound->FSelectDeliveryNumber.isEmpty());
    QVERIFY(inbound->editDeliveryNumber->hasFocus());
  }

  // A label is not split: an item's scanned quantity fills its lines in order, each up to its
  // quantity, as the server books it, and each label is sent with the line that takes the most
  // of it (the first of two that take as much), on which its lot is recorded.
  void labelsSpanningTwoLinesFillThemInOrder_data() {
    QTest::addColumn<QList<int>>("quantities");  // of KM-C30002 on its lines of 10 and 10, in scan order
    QTest::addColumn<QStringList>("lines");      // the line sent with each label, in scan order
    QTest::newRow("15 then 5") << QList<int>{15, 5} << QStringList{"1", "2"};
    QTest::newRow("5, 10 across both, 5") << QList<int>{5, 10, 5} << QStringList{"1", "1", "2"};
    QTest::newRow("4, 13 mostly on line 2, 3") << QList<int>{4, 13, 3} << QStringList{"1", "2", "2"};
  }
  void labelsSpanningTwoLinesFillThemInOrder() {
    QFETCH(QList<int>, quantities);
    QFETCH(QStringList, lines);
    Load();
    Scan(Label(1, quantities[0]));
    QCOMPARE(ItemRows().first(),
             (QStringList{"1", "KM-C30002", QString::number(std::min(quantities[0], 10)), quantities[0] >= 10 ? "Y" : "N"}));
    for (int n = 1; n < quantities.size(); ++n) Scan(Label(n + 1, quantities[n]));
    // In each data row the quantities add up to 20, so both lines end up full.
    QCOMPARE(ItemRows(), (QList<QStringList>{{"1", "KM-C30002", "10", "Y"}, {"2", "KM-C30002", "10", "Y"}}));
    // Receive asks for the complete delivery, so the other item has to be scanned as well.
    Scan(Label(9, 5, "920145"));
    Click(inbound->btnReceive);
    QString sent;
    // Scanned last, therefore sent first; the loop below goes back through the labels for the same
    // reason.
    sent += QStringLiteral("3:%1:KM-T10045:5:2025-05-20:01:!").arg(Label(9, 5, "920145"));
    for (int n = int(quantities.size()) - 1; n >= 0; --n)
      sent +=
          QStringLiteral("%1:%2:KM-C30002:%3:2025-05-20:01:!").arg(lines[n], Label(n + 1, quantities[n])).arg(quantities[n]);
    QCOMPARE(Fparams(kReceive.arg("inv")), QStringList{"6020;PDA-0001;181700101;" + sent + ";"});
  }

  void failedReceiveKeepsTheScans() {
    peer->Answer(kReceive.arg("inv"), TPdaAnswer::Exception("IntegrityError", "80036", "received"));
    Load();
    for (int n = 1; n <= 4; ++n) Scan(Label(n));
    Scan(Label(9, 5, "920145"));
    Forget();
    Click(inbound->btnReceive);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages().size(), 1);
    // The labels and the delivery stay after a refusal by the server, so the worker can try again
    // without scanning anew.
    QCOMPARE(inbound->gridLotList->rowCount(), 5);
    QCOMPARE(inbound->FSelectDeliveryNumber, QStringLiteral("181700101"));
  }

  void deleteChecks() {
    Load();
    // The load has left the delivery tab in front, and Delete works on the scan tab alone. The
    // three refusals come one after the other: wrong tab, empty list, nothing selected.
    Click(inbound->btnDelete);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] Run with the Scan Information tab selected."});
    TapTab(inbound->TabControl1, inbound->TAB_SCAN);
    dialogs.Clear();
    Click(inbound->btnDelete);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] There is no scanned barcode information in the grid."});
    // A scan adds a row but does not select it, so Delete must not guess that the newest label is
    // meant.
    Scan(Label(1));
    dialogs.Clear();
    Click(inbound->btnDelete);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] There are no selected lines."});
    QCOMPARE(inbound->gridLotList->rowCount(), 1);
  }

  // --- Delivery list ----------------------------------------------------------------------------
  void deliveryListPicksANumber() {
    // Two deliveries, one of step R and one of step Z, to see a step that has a text and one that
    // has none. The cells come in another order than the grid shows them.
    peer->Answer(kDeliveryList.arg("inv"),
                 {{JsonString("2025-05-20"), JsonString("R"), JsonString("181700101"), JsonString("1000"),
                   JsonString("Raw material warehouse"), JsonString("S"), JsonString("116300"), JsonString("Hanbit")},
                  {JsonString("2025-05-20"), JsonString("Z"), JsonString("181700105"), JsonString("1000"),
                   JsonString("Raw material warehouse"), JsonString("R"), JsonString("116300"), JsonString("Hanbit")}});
    Click(inbound->btnDeliveryNumber);
    auto* list = FrontScreen<TFrmInvViewDeliveryList>();
    QVERIFY(list);
    QCOMPARE(list->lblHeader->text(), QStringLiteral("Check delivery order (INV)"));
    QCOMPARE(list->cmbInType->count(), 5);
    QCOMPARE(list->cmbInType->currentIndex(), 0);
    // The choice is made before the inquiry: entry 3 is sent as "R" in the request below.
    Choose(list->cmbInType, 3);
    Click(list->btnPick);
    QCOMPARE(dialogs.Messages(),
             QStringList{"[info] You have not selected a delivery instruction. Please select a delivery instruction."});
    // Pressing Pick with nothing chosen is answered with a message but no sound, unlike the
    // refusals of the inbound screen.
    QVERIFY(cues.Played().isEmpty());
    Forget();
    Click(list->btnInquiry);
    const QString today = DateText(QDate::currentDate());
    QCOMPARE(peer->LastRequest().fname, kDeliveryList.arg("inv"));
    // The two dates are both today unless the worker changes them; arg() fills both places of %1
    // with the one value.
    QCOMPARE(peer->LastRequest().fparam, QStringLiteral("6020;%1;%1;R;").arg(today));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QCOMPARE(Row(list->gridDeliveryList, 0), (QStringList{"181700101", "Hanbit", "1000", "2025-05-20", "registration",
                                                          "Raw material warehouse", "116300", "S"}));
    // A step without a text is shown as the server sent it, where R above reads "registration".
    QCOMPARE(list->gridDeliveryList->Cell(1, list->COL_STEP), QStringLiteral("Z"));
    Touch(list->gridDeliveryList, 0, 1);
    QCOMPARE(list->lblDeliveryNumber->text(), QStringLiteral("181700101"));
    Forget();
    Click(list->btnPick);
    // Picking hands the number to the inbound screen, which then loads it over the server, so the
    // test waits before looking.
    QVERIFY(WaitForTasks());
    QCOMPARE(FrontScreen<TFrmInvTranInventoryIn>(), inbound);
    QCOMPARE(inbound->editDeliveryNumber->text(), QStringLiteral("181700101"));
    // The picked number goes through the plan check just like a scanned one.
    QCOMPARE(peer->Requests(kPlan.arg("inv")).size(), 1);
    QCOMPARE(inbound->gridDeliveryList->rowCount(), 3);
    QCOMPARE(QApplication::focusWidget(), inbound->editBarcode);
  }

  void backFromTheListLeavesTheBox() {
    QTest::keyClicks(KeyboardTarget(), QStringLiteral("181700101"));  // typed, no Enter
    Click(inbound->btnDeliveryNumber);
    auto* list = FrontScreen<TFrmInvViewDeliveryList>();
    QVERIFY(list);
    Click(list->btnBack);
    QCOMPARE(FrontScreen<TFrmInvTranInventoryIn>(), inbound);
    // Opening the list and going back is no load: the number typed stays as it is, and the
    // keyboard returns to it.
    QCOMPARE(inbound->editDeliveryNumber->text(), QStringLiteral("181700101"));
    QCOMPARE(QApplication::focusWidget(), inbound->editDeliveryNumber);
    QVERIFY(peer->Requests().isEmpty());
  }

  void pickWithScansListedAsksFirst() {
    // Offers a delivery other than the loaded one, since the same number would raise no question.
    peer->Answer(kDeliveryList.arg("inv"),
                 {{JsonString("2025-05-20"), JsonString("R"), JsonString("181700102"), JsonString("1000"), JsonString("Raw"),
                   JsonString("S"), JsonString("116004"), JsonString("Seoul")}});
    Load();
    Scan(Label(1));
    Click(inbound->btnDeliveryNumber);
    auto* list = FrontScreen<TFrmInvViewDeliveryList>();
    Click(list->btnInquiry);
    Touch(list->gridDeliveryList, 0, 1);
    Forget();
    // Queued before Pick, because the question comes up when the list hands over its number.
    dialogs.AnswerNext(false);
    Click(list->btnPick);
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Confirmations().size(), 1);
    QCOMPARE(inbound->gridLotList->rowCount(), 1);
    // Refusing leaves the labels and the loaded number as they were, with no request sent.
    QCOMPARE(inbound->editDeliveryNumber->text(), QStringLiteral("181700101"));
    QVERIFY(peer->Requests().isEmpty());
  }

  void debugModeReceivesNothing() {
    G_DEBUG_MODE = true;
    // init opened the screen with the mode off, so it is closed and opened again with the mode on.
    CloseAllScreens();
    inbound = Open<TFrmInvTranInventoryIn>(QStringLiteral("INV"));
    Load(QStringLiteral("181700101"));
    QVERIFY(inbound->gridDeliveryList->rowCount() > 0);
    // The lines are the screen's own sample data, so the item is read from the grid and not
    // assumed. A quantity of 1 is meant to fit whatever the first line holds.
    const QString mesItem = inbound->gridDeliveryList->Cell(0, inbound->DLV_ZBISMT);
    Scan(Label(1, 1, mesItem));
    QCOMPARE(inbound->gridLotList->rowCount(), 1);
    Forget();
    // Refused for want of a selection, so the row is still there for the tap that follows.
    Click(inbound->btnDelete);  // on the scan tab, nothing selected
    Touch(inbound->gridLotList, 0, 1);
    Click(inbound->btnDelete);
    QCOMPARE(inbound->gridLotList->rowCount(), 0);
    QVERIFY(peer->Requests().isEmpty());
  }

  // --- Rack location ------------------------------------------------------------------------------
  void rackScanProposesTheHomeRackAndShowsIt() {
    CloseAllScreens();
    // One scan is answered with two lots, and both are to be listed.
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", ""), RackLot("M2", "")});
    peer->Answer(kRackItem.arg("inv"), {{JsonString("A-01-01"), JsonString("2025-03-01")}});
    peer->Answer(kRackLots.arg("inv"), {RackLot("M7", "A-01-01"), RackLot("M8", "A-01-01")});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
    Forget();
    // One scan sets off three look-ups in turn: the lots, then the home rack of their item, then
    // the lots already on that rack. The requests below follow that chain.
    ScanFor(rack->editLotId, QStringLiteral(" M1 "));
    QCOMPARE(peer->Requests(kRackLot.arg("inv")).last().fparam, QStringLiteral("6020;M1;"));
    QCOMPARE(peer->Requests(kRackItem.arg("inv")).last().fparam, QStringLiteral("6020;KM-C30002;"));
    QCOMPARE(peer->Requests(kRackLots.arg("inv")).last().fparam, QStringLiteral("6020;A-01-01;"));
    QCOMPARE(Row(rack->gridLotList, 0),
             (QStringList{"", "KM-C30002", "M1", "100", "1000", "P-M1", "", "2025-05-20", "SP-1", "MI"}));
    // Col() finds where a column stands, as the order differs between INV and SHP.
    QCOMPARE(Column(rack->gridLocationList, rack->Col(rack->LOT)), (QStringList{"M7", "M8"}));
    QCOMPARE(rack->editToRack->text(), QStringLiteral("A-01-01"));
    QCOMPARE(rack->FViewRack, QStringLiteral("A-01-01"));
    // One cue for the whole chain, not one for each look-up.
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});

    // A second lot of the item: the rack on view is not asked again.
    peer->Answer(kRackLot.arg("inv"), {RackLot("M3", "")});
    Forget();
    ScanFor(rack->editLotId, QStringLiteral("M3"));
    // The home rack is asked for again with the new lot; the rack's contents are not, because
    // FViewRack already names that rack.
    QCOMPARE(peer->Requests(kRackItem.arg("inv")).size(), 1);
    QVERIFY(peer->Requests(kRackLots.arg("inv")).isEmpty());
    QCOMPARE(rack->gridLotList->rowCount(), 3);

    // Execution puts the lots there and shows the rack again.
    peer->Answer(kRackCommit.arg("inv"), {});
    Forget();
    Click(rack->btnExecution);
    // The lots are sent in the order listed, M1, M2, M3, with ":!" closing each.
    QCOMPARE(peer->Requests(kRackCommit.arg("inv")).last().fparam, QStringLiteral("6020;A-01-01;M1:!M2:!M3:!;PDA-0001;"));
    QCOMPARE(peer->Requests(kRackCommit.arg("inv")).last().ftype, QStringLiteral("insert"));
    // The rack is asked for again although it is on view, as its contents have just changed. This
    // refresh adds no cue to that of the execution.
    QCOMPARE(peer->Requests(kRackLots.arg("inv")).last().fparam, QStringLiteral("6020;A-01-01;"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(rack->gridLotList->rowCount(), 0);
    QCOMPARE(rack->gridLocationList->rowCount(), 2);
    QVERIFY(rack->editToRack->text().isEmpty());
    QVERIFY(rack->editLotId->hasFocus());
  }

  void rackScanIsTakenWholeOrNotAtAll_data() {
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("message");
    // The first record, M5, is good in this row and the next; the fault lies in the second. A
    // screen that listed records while checking them would keep M5.
    QTest::newRow("second record of another item") << TPdaAnswer{RackLot("M5", ""), RackLot("M6", "", "KM-T10045")}
                                                   << "[info] They are not the same item code. (KM-T10045)";
    QTest::newRow("second record listed already") << TPdaAnswer{RackLot("M5", ""), RackLot("M1", "")}
                                                  << "[info] The data you are looking for exists in the grid. (M1)";
    // M1 is of warehouse 1000, so the list is held to that warehouse as it is to one item.
    QTest::newRow("another warehouse") << TPdaAnswer{RackLot("M5", "", "KM-C30002", "8220")}
                                       << "[info] This is a different process barcode. (8220)";
  }
  void rackScanIsTakenWholeOrNotAtAll() {
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, message);
    CloseAllScreens();
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", "")});
    peer->Answer(kRackItem.arg("inv"), {{JsonString("A-01-01"), JsonString("")}});
    peer->Answer(kRackLots.arg("inv"), {});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
    ScanFor(rack->editLotId, QStringLiteral("M1"));
    // "B1" is only the text scanned; what counts is the set of lots this answer gives for it.
    peer->Answer(kRackLot.arg("inv"), answer);
    Forget();
    ScanFor(rack->editLotId, QStringLiteral("B1"));
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(Column(rack->gridLotList, rack->Col(rack->LOT)), QStringList{"M1"});
    // A refused scan ends there, without going on to the home rack.
    QVERIFY(peer->Requests(kRackItem.arg("inv")).isEmpty());
  }

  void rackWithoutHomeRackOrTypedRack() {
    CloseAllScreens();
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", "")});
    // A row with a blank rack: the item is known but has no home. rackItemWithoutRecord covers the
    // answer without a row, which is no success.
    peer->Answer(kRackItem.arg("inv"), {{JsonString(""), JsonString("")}});
    peer->Answer(kRackLots.arg("inv"), {RackLot("M7", "A-02-02")});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
    Forget();
    // An item without a home rack: accepted, no rack asked for.
    ScanFor(rack->editLotId, QStringLiteral("M1"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(peer->Requests(kRackLots.arg("inv")).isEmpty());
    QVERIFY(rack->editToRack->text().isEmpty());

    // The worker taps the rack box and types a rack: Enter shows it, and it is the rack on view.
    ScanInto(rack->editToRack, QStringLiteral(" A-02-02 "));
    QCOMPARE(peer->Requests(kRackLots.arg("inv")).last().fparam, QStringLiteral("6020;A-02-02;"));
    // The blanks are cut for the request and for the rack on view, while the box itself keeps what
    // was typed.
    QCOMPARE(rack->FViewRack, QStringLiteral("A-02-02"));
    QCOMPARE(rack->gridLocationList->rowCount(), 1);

    // A home rack is proposed only into a blank box.
    peer->Answer(kRackLot.arg("inv"), {RackLot("M2", "")});
    peer->Answer(kRackItem.arg("inv"), {{JsonString("A-02-02"), JsonString("")}});
    Forget();
    ScanFor(rack->editLotId, QStringLiteral("M2"));
    // Had the proposal been written, the blanks around the rack would be gone. Both name the same
    // rack, so the box has to be compared with its blanks.
    QCOMPARE(rack->editToRack->text(), QStringLiteral(" A-02-02 "));
    QVERIFY(peer->Requests(kRackLots.arg("inv")).isEmpty());  // already on view

    // An empty rack box is refused.
    Forget();
    TapCaption(rack, QStringLiteral("lblCaptionToRack"));
    // Scanning an empty text amounts to Enter alone in the box that the caption has just emptied.
    ScanFor(rack->editToRack, QStringLiteral(""));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data to be retrieved is blank."});
    QVERIFY(peer->Requests().isEmpty());
  }

  // Under INV the rack is typed and shown with Enter: a label scanned while the rack's lots are
  // looked up goes to the lot edit, and the rack typed stays as it is, shown or not (a failed
  // look-up is told, and the label waits behind its box).
  void rackTypedThenALabelWhileTheRackIsAsked_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("rack shown") << true;
    QTest::newRow("look-up failed") << false;
  }
  void rackTypedThenALabelWhileTheRackIsAsked() {
    QFETCH(bool, shown);
    CloseAllScreens();
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", "")});
    // Without a home rack the box stays empty after the first lot, leaving the rack to be typed.
    peer->Answer(kRackItem.arg("inv"), {{JsonString(""), JsonString("")}});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
    ScanFor(rack->editLotId, QStringLiteral("M1"));
    peer->Answer(kRackLot.arg("inv"), {RackLot("M2", "")});
    // The same label arrives during a look-up that succeeds or one that ends in a 503, and must be
    // listed in both cases.
    TPdaAnswer held = shown ? TPdaAnswer{RackLot("M7", "A-02-02")} : TPdaAnswer::Status(503);
    held.whileHeld = [] { ScanLabel(QStringLiteral("M2")); };
    peer->AnswerNext(kRackLots.arg("inv"), held);
    Forget();
    ScanInto(rack->editToRack, QStringLiteral("A-02-02"));
    QCOMPARE(Fparams(kRackLots.arg("inv")), QStringList{"6020;A-02-02;"});
    // One lot look-up, for M2: the label did not end up in the rack box or get lost behind the
    // message.
    QCOMPARE(Fparams(kRackLot.arg("inv")), QStringList{"6020;M2;"});
    QCOMPARE(Column(rack->gridLotList, rack->Col(rack->LOT)), (QStringList{"M1", "M2"}));
    QCOMPARE(rack->editToRack->text(), QStringLiteral("A-02-02"));
    // A failed look-up puts no rack on view, although the box still holds the typed one.
    QCOMPARE(rack->FViewRack, shown ? QStringLiteral("A-02-02") : QString());
    QCOMPARE(dialogs.Messages().size(), shown ? 0 : 1);
    // Showing a rack is silent, so the Dding is that of the label. After a failure the error
    // sounds first and the label after it.
    QCOMPARE(cues.Played(), shown ? QStringList{Cue::Dding} : (QStringList{Cue::Ng1, Cue::Dding}));
    QCOMPARE(QApplication::focusWidget(), rack->editLotId);
    // And the next label, scanned calmly, is a lot too.
    peer->Answer(kRackLot.arg("inv"), {RackLot("M3", "")});
    ScanFor(rack->editLotId, QStringLiteral("M3"));
    QCOMPARE(Column(rack->gridLotList, rack->Col(rack->LOT)), (QStringList{"M1", "M2", "M3"}));
    QCOMPARE(rack->editToRack->text(), QStringLiteral("A-02-02"));
  }

  // An item whose home rack holds no lots today: the scan is accepted, the empty rack is the rack
  // on view, and the item's next lot does not ask for it again.
  void rackEmptyHomeRackIsAnAcceptedScan() {
    CloseAllScreens();
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", "")});
    peer->Answer(kRackItem.arg("inv"), {{JsonString("A-09-09"), JsonString("")}});
    // An answer without rows here means an empty rack, not a failed look-up.
    peer->Answer(kRackLots.arg("inv"), {});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
    QCOMPARE(QApplication::focusWidget(), rack->editLotId);
    Forget();
    ScanFor(rack->editLotId, QStringLiteral("M1"));
    QCOMPARE(Fparams(kRackLots.arg("inv")), QStringList{"6020;A-09-09;"});
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(rack->editToRack->text(), QStringLiteral("A-09-09"));
    QCOMPARE(rack->gridLocationList->rowCount(), 0);

    peer->Answer(kRackLot.arg("inv"), {RackLot("M2", "")});
    ScanFor(rack->editLotId, QStringLiteral("M2"));
    // Still the one request from the first lot. The empty list cannot tell that the rack was
    // shown, so the screen has to remember the rack itself.
    QCOMPARE(Fparams(kRackLots.arg("inv")).size(), 1);
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
    QCOMPARE(Column(rack->gridLotList, rack->Col(rack->LOT)), (QStringList{"M1", "M2"}));
  }

  // Under SHP the rack is typed between scans: Enter there hands the focus back to the lot edit,
  // where the scanner's next label belongs.
  void rackUnderShpEnterInTheRackReadiesTheNextScan() {
    CloseAllScreens();
    peer->Answer(kRackLot.arg("shp"), {RackLot("H1", "", "D280337-GY", "4800")});
    peer->Answer(kRackItem.arg("shp"), {{JsonString(""), JsonString("")}});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("SHP"));
    ScanFor(rack->editLotId, QStringLiteral("H1"));
    // Under SHP Enter here looks nothing up, so handing back the keyboard is what it does.
    ScanInto(rack->editToRack, QStringLiteral("B-02-01"));
    peer->Answer(kRackLot.arg("shp"), {RackLot("H2", "", "D280337-GY", "4800")});
    ScanFor(rack->editLotId, QStringLiteral("H2"));
    QCOMPARE(Column(rack->gridLotList, rack->Col(rack->LOT)), (QStringList{"H1", "H2"}));
    QCOMPARE(rack->editToRack->text(), QStringLiteral("B-02-01"));
  }

  // Under SHP the first columns are PQS and BOX PQS: a first lot without them still holds the list
  // to one item.
  void rackUnderShpFirstLotWithoutPqsStillHoldsTheItem() {
    CloseAllScreens();
    // A copy of the usual row, with the PQS cell blanked below. Both first columns of the listed
    // lot are then empty, though the row is there.
    QStringList bare = RackLot("H1", "", "D280337-GY", "4800");
    bare[4] = JsonString("");  // no PQS, no box
    peer->Answer(kRackLot.arg("shp"), {bare});
    peer->Answer(kRackItem.arg("shp"), {{JsonString(""), JsonString("")}});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("SHP"));
    ScanFor(rack->editLotId, QStringLiteral("H1"));
    peer->Answer(kRackLot.arg("shp"), {RackLot("H9", "", "D280336-BK", "4800")});
    Forget();
    ScanFor(rack->editLotId, QStringLiteral("H9"));
    // The item is held against the listed lot. A screen that took a blank first cell for an empty
    // list would have accepted H9.
    QCOMPARE(dialogs.Messages(), QStringList{"[info] They are not the same item code. (D280336-BK)"});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(Column(rack->gridLotList, rack->Col(rack->LOT)), QStringList{"H1"});
  }

  // No row for the item: never read past the end; the worker hears and reads why there is no
  // success, and the lots stay listed.
  void rackItemWithoutRecordIsNoSuccess() {
    CloseAllScreens();
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", "")});
    // No row at all, as opposed to a row with a blank rack, which is accepted.
    peer->Answer(kRackItem.arg("inv"), {});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
    Forget();
    ScanFor(rack->editLotId, QStringLiteral("M1"));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages(), QStringList{"[0] No data found."});
    QVERIFY(peer->Requests(kRackLots.arg("inv")).isEmpty());
    // The lot was accepted before its home rack was asked for, so it stays, and the worker can
    // still type a rack.
    QCOMPARE(rack->gridLotList->rowCount(), 1);
    QVERIFY(rack->editToRack->text().isEmpty());
  }

  void rackUnderShpListsPqsFirstAndHidesTheRackView() {
    CloseAllScreens();
    peer->Answer(kRackLot.arg("shp"), {RackLot("H1", "", "D280337-GY", "4800")});
    peer->Answer(kRackItem.arg("shp"), {{JsonString("B-02-01"), JsonString("")}});
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("SHP"));
    // The view of a rack's contents belongs to INV; under SHP it is hidden, and the rack's lots
    // are not asked for either.
    QVERIFY(!rack->recBorder2->isVisible());
    Forget();
    ScanFor(rack->editLotId, QStringLiteral("H1"));
    // The same cells as under INV in another order: PQS, box, quantity, rack, make date, item,
    // lot, warehouse, supplier code, step.
    QCOMPARE(Row(rack->gridLotList, 0),
             (QStringList{"P-H1", "", "100", "", "2025-05-20", "D280337-GY", "H1", "4800", "SP-1", "MI"}));
    QCOMPARE(rack->gridLotList->horizontalHeaderItem(0)->text(), QStringLiteral("PQS"));
    QVERIFY(peer->Requests(kRackLots.arg("shp")).isEmpty());
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    // The worker types the rack again over the one proposed: Enter asks nothing under SHP.
    Forget();
    TapCaption(rack, QStringLiteral("lblCaptionToRack"));
    ScanFor(rack->editToRack, QStringLiteral("B-02-01"));
    QVERIFY(peer->Requests().isEmpty());
    Click(rack->btnExecution);
    // The execution names the lot, not the PQS, although the PQS is the first column here.
    QCOMPARE(peer->Requests(kRackCommit.arg("shp")).last().fparam, QStringLiteral("6020;B-02-01;H1:!;PDA-0001;"));
  }

  void rackExecutionChecks() {
    CloseAllScreens();
    auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
    Forget();
    Click(rack->btnExecution);
    // The empty list is reported before the blank rack, since both are missing at this point.
    QCOMPARE(dialogs.Messages(), QStringList{"[info] This is an empty grid."});
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", "")});
    // No home rack, so that nothing is proposed and the rack box is still blank at the second
    // press.
    peer->Answer(kRackItem.arg("inv"), {{JsonString(""), JsonString("")}});
    ScanFor(rack->editLotId, QStringLiteral("M1"));
    Forget();
    Click(rack->btnExecution);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data to be entered is blank."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    // The keyboard goes to the box that has to be filled, and the lot stays unsent.
    QVERIFY(rack->editToRack->hasFocus());
    QVERIFY(peer->Requests().isEmpty());
  }

  // --- Pictures -----------------------------------------------------------------------------------
  void screenshots() {
    peer->Answer(kDeliveryList.arg("inv"), {{JsonString("2025-05-20"), JsonString("R"), JsonString("181700101"),
                                             JsonString("1000"), JsonString("Raw material warehouse"), JsonString("S"),
                                             JsonString("116300"), JsonString("Hanbit Components")}});
    peer->Answer(kRackLot.arg("inv"), {RackLot("M1", ""), RackLot("M2", "")});
    peer->Answer(kRackItem.arg("inv"), {{JsonString("A-01-01"), JsonString("")}});
    peer->Answer(kRackLots.arg("inv"), {RackLot("M7", "A-01-01"), RackLot("M8", "A-01-01")});
    for (const QString language : {"en", "ko", "vi"}) {
      // The language and both sets of captions are changed before the screens are opened again, so
      // that these are built with the new texts.
      G_LANG = language;
      LoadScreenCaptions(language);
      LoadGridCaptions(language);
      CloseAllScreens();
      inbound = Open<TFrmInvTranInventoryIn>(QStringLiteral("INV"));
      Load();
      Scan(Label(1));
      Scan(Label(2));
      // Three labels make 15 of the item's 20, so the pictures show full, partly filled and marked
      // lines together.
      Scan(Label(3));
      SaveScreenshot("InvTranInventoryIn-INV-scanned-" + language);
      TapTab(inbound->TabControl1, inbound->TAB_ITEM);
      SaveScreenshot("InvTranInventoryIn-INV-items-" + language);
      TapTab(inbound->TabControl1, inbound->TAB_DELIVERY);
      SaveScreenshot("InvTranInventoryIn-INV-delivery-" + language);
      Click(inbound->btnDeliveryNumber);
      auto* list = FrontScreen<TFrmInvViewDeliveryList>();
      Click(list->btnInquiry);
      // A row is selected so that the picture shows the chosen delivery as well.
      Touch(list->gridDeliveryList, 0, 0);
      SaveScreenshot("InvViewDeliveryList-INV-" + language);
      CloseAllScreens();
      auto* rack = Open<TFrmInvTranLotChangeLocation>(QStringLiteral("INV"));
      ScanFor(rack->editLotId, QStringLiteral("M1"));
      SaveScreenshot("InvTranLotChangeLocation-INV-scanned-" + language);
    }
    // Language and captions are global and would stay Vietnamese after the loop, while the other
    // tests compare English texts.
    G_LANG = QStringLiteral("en");
    LoadScreenCaptions(G_LANG);
    LoadGridCaptions(G_LANG);
  }
};

// Provides main() with a QApplication and runs the slots of the class. The moc file included after
// it is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestReceivingAndRacking)
#include "test_receiving_and_racking.moc"
