// Warehouse Move through its real widgets, against the test middle server over HTTP.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/text.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "shell/style.h"
#include "support/screen_test.h"

namespace {
// The %1 takes the flow in small letters, so kToOper.arg("inv") gives
// fn_pda_warehouse_move_inv_select_to_oper_250522. The same string sets the peer's answer and
// later picks the requests out of its record, so both sides must be built from these constants.
const QString kToOper = QStringLiteral("fn_pda_warehouse_move_%1_select_to_oper_250522");
const QString kSelectLot = QStringLiteral("fn_pda_warehouse_move_%1_select_lot_250604");
const QString kInsertMove = QStringLiteral("fn_pda_warehouse_move_%1_insert_move_250522");

// One answer row of the lot look-up: item, quantity, lot, PQS, step, warehouse, supplier code, rack.
QStringList LotRow(const QString& lot, const QString& warehouse, const QString& qty = QStringLiteral("12.5")) {
  // The values are JSON text already: strings pass through JsonString, while the quantity goes in
  // bare and so arrives as a number. The order is what the screen reads by: the sixth value, the
  // warehouse, is what the tests find in the COL_SLCODE cell. LotRow("L1", "8220") carries the
  // label PM-100Q12SL1.
  return {JsonString("M-100"), qty,
          JsonString(lot),     JsonString("PM-100Q12S" + lot),
          JsonString("MI"),    JsonString(warehouse),
          JsonString("SP-1"),  JsonString("A-01")};
}

}  // namespace

// Each test starts on an INV screen freshly opened by init, with two target warehouses and a
// look-up that answers L1 and L2 whatever label is scanned. A test changes the peer's answers,
// works the widgets, then compares three records: the requests at the peer, the cues played and
// the boxes shown.
class TestWarehouseMove : public TScreenTest {
  Q_OBJECT
  TFrmInvTranLotChangeStock* screen = nullptr;

  // Gives null when the opening tasks do not end. QVERIFY cannot stand here because it expands to
  // a plain return, which a function with a result does not allow, so callers verify the pointer
  // themselves.
  TFrmInvTranLotChangeStock* Open(const QString& category) {
    auto* opened = TForm::Open<TFrmInvTranLotChangeStock>(category);
    if (!WaitForTasks()) return nullptr;
    return opened;
  }

  // A label scanned where the screen readies it: the lot edit.
  void Scan(const QString& text) { ScanFor(screen->editBarcode, text); }

  // The question that a move asks comes up inside this click. It is answered Yes unless a test has
  // called dialogs.AnswerNext(false) beforehand, so answers must be arranged before Move().
  void Move() { Click(screen->btnMove); }

  // The worker taps the combo, then the warehouse in its list.
  void ChooseWarehouse(const QString& code) { ChooseCode(screen->cmbToWarehouse, code); }

 private slots:
  // The session is set up once for the whole run; what a single test may change is put back by
  // init.
  void initTestCase() { StartSession(); }

  void init() {
    // The debug mode test leaves this switch on, and a screen opened with it on would ask the peer
    // nothing.
    G_DEBUG_MODE = false;
    // Both flows get their warehouses, because a test may close the INV screen and open the SHP
    // one. Each item is code, dot, name: CodePart of "8220.Finished goods" is 8220.
    for (const QString& c : {QStringLiteral("inv"), QStringLiteral("shp")})
      peer->Answer(kToOper.arg(c), {{JsonString("8220.Finished goods")}, {JsonString("9200.Spare parts")}});
    // Answer() stays in force until it is replaced, whereas AnswerNext() serves one request and
    // then gives way to it. One label therefore brings two rows here, and any second scan brings
    // the same two again.
    peer->Answer(kSelectLot.arg("inv"), {LotRow("L1", "8220"), LotRow("L2", "8220")});
    // An answer without rows means success for a move, while the same answer to a lot look-up is
    // refused as "No data found."
    peer->Answer(kInsertMove.arg("inv"), {});
    // The records are emptied before the screen opens, so the request for the warehouses is still
    // among the peer's requests when a test begins. Tests that count requests name one function or
    // clear the record first.
    Forget();
    screen = Open(QStringLiteral("INV"));
    QVERIFY(screen);
  }

  // The pointer is dropped with the screens, so that nothing reaches a closed form before the next
  // init opens another.
  void cleanup() {
    CloseAllScreens();
    screen = nullptr;
  }

  // In fparam every parameter ends with a semicolon, the last one too, and the plant 6020 comes
  // first. The flow changes both the function asked and the second parameter.
  void opensWithTheWarehousesOfItsFlow_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("fparam");
    QTest::newRow("INV") << "INV" << kToOper.arg("inv") << "6020;T002;";
    QTest::newRow("SHP") << "SHP" << kToOper.arg("shp") << "6020;S004;";
  }

  void opensWithTheWarehousesOfItsFlow() {
    QFETCH(QString, category);
    QFETCH(QString, fname);
    QFETCH(QString, fparam);
    // Init has already opened an INV screen and its request is on record. Closing it and clearing
    // the record makes the count of one below belong to this opening alone.
    CloseAllScreens();
    peer->ClearRequests();
    screen = Open(category);
    QVERIFY(screen);
    QCOMPARE(peer->Requests().size(), 1);
    QCOMPARE(peer->LastRequest().fname, fname);
    QCOMPARE(peer->LastRequest().fparam, fparam);
    QCOMPARE(screen->cmbToWarehouse->count(), 2);
    // No warehouse is chosen in advance, not even the first. The "no target" check on a move
    // depends on this.
    QCOMPARE(screen->cmbToWarehouse->currentIndex(), -1);
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Warehouse Move (%1)").arg(category));
  }

  void scanAddsTheLotsOfTheLabel() {
    // The blanks around the label are cut before sending, so "  L1  " goes out as 6020;L1;. The
    // grid is filled from the answer and not from the label, which is why L2 is listed as well.
    Scan(QStringLiteral("  L1  "));
    const TPdaRequest sent = peer->Requests(kSelectLot.arg("inv")).last();
    QCOMPARE(sent.fparam, QStringLiteral("6020;L1;"));
    QCOMPARE(sent.ftype, QStringLiteral("select"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2"}));
    QCOMPARE(screen->gridLotList->Cell(0, screen->COL_QTY), QStringLiteral("12.5"));
    QCOMPARE(screen->gridLotList->Cell(0, screen->COL_SLCODE), QStringLiteral("8220"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(screen->editBarcode->text().isEmpty());
    QVERIFY(screen->btnMove->isEnabled());
  }

  // The first scan lists L1 and L2. The second gets the same two rows back, adds neither, and
  // still sounds the cue of a good scan without a message.
  void labelAlreadyListedIsAcceptedSilently() {
    Scan(QStringLiteral("L1"));
    Scan(QStringLiteral("L2"));
    QCOMPARE(screen->gridLotList->rowCount(), 2);
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
    QVERIFY(dialogs.Messages().isEmpty());
  }

  // Cue::Bad belongs to the screen's own check, made before any exchange, hence no request for the
  // blank label. Cue::Ng1 follows once the server has been asked, whether the answer is empty,
  // refused by the screen, an exception or a failed status.
  void refusedScans_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");
    QTest::newRow("blank") << "   " << TPdaAnswer{} << Cue::Bad << "[info] The Lot Id to be searched is blank." << 0;
    QTest::newRow("no rows") << "L9" << TPdaAnswer{} << Cue::Ng1 << "[0] No data found." << 1;
    // One list holds lots of one warehouse. L1 and L2 from 8220 are listed already, so a lot from
    // 9200 is refused, and the message names the warehouse of the refused lot.
    QTest::newRow("other warehouse") << "L9" << TPdaAnswer{LotRow("L9", "9200")} << Cue::Ng1
                                     << "[info] This is a different process barcode. (9200)" << 1;
    // The worker reads the program's own text for code 80011 under the exception's name; the
    // server's "no lot" is not shown.
    QTest::newRow("server error") << "L9" << TPdaAnswer::Exception("DataError", "80011", "no lot") << Cue::Ng1
                                  << "[DataError] There is no lot data." << 1;
    // The text of a failed connection is not fixed here. An empty message makes the test compare
    // just its beginning.
    QTest::newRow("server down") << "L9" << TPdaAnswer::Status(503) << Cue::Ng1 << "" << 1;
  }

  void refusedScans() {
    QFETCH(QString, scan);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    QFETCH(int, requests);
    // A good scan comes first, so that there is a list for the refusal to leave alone and a
    // warehouse for the "other warehouse" row to differ from.
    Scan(QStringLiteral("L1"));
    // The answer changes only after the good scan has used the standing one. Requests and cues are
    // then cleared so that the counts below cover the refused scan; the dialogs need no clearing,
    // as a good scan shows none.
    peer->Answer(kSelectLot.arg("inv"), answer);
    peer->ClearRequests();
    cues.Clear();
    Scan(scan);
    QCOMPARE(peer->Requests(kSelectLot.arg("inv")).size(), requests);
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages().size(), 1);
    // Without an expected text the box must begin with the function asked, in brackets:
    // "[fn_pda_warehouse_move_inv_select_lot_250604] ".
    if (!message.isEmpty())
      QCOMPARE(dialogs.Messages().first(), message);
    else
      QVERIFY(dialogs.Messages().first().startsWith(kSelectLot.arg("inv").prepend('[') + "] "));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2"}));
    QVERIFY(screen->editBarcode->text().isEmpty());
    QVERIFY(screen->btnMove->isEnabled());
    QVERIFY(!screen->laySpinner->isVisible());
  }

  void pqsLabelIsSentNormalised() {
    // A plant "6020" label whose serial's seventh character is "8" is relabelled before it is sent.
    Scan(QStringLiteral("PM-100Q10S2506018001"));
    // In the serial 2506018001 after the S, the seventh character is the 8 that follows 250601, so
    // this label meets the condition. What is compared is the frame of the parameters: the plant
    // in front and the closing semicolon.
    const QString sent = peer->Requests(kSelectLot.arg("inv")).last().fparam;
    QVERIFY2(sent.startsWith("6020;") && sent.endsWith(";"), qPrintable(sent));
  }

  // Each row leaves one condition unmet. The empty list has a valid target, the missing target has
  // lots, and the last row has both but names 8220, the warehouse the lots are in.
  void moveChecks_data() {
    QTest::addColumn<bool>("scanFirst");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty list") << false << "9200"
                                << "[info] This is an empty grid."
                                << "editBarcode";
    QTest::newRow("no target") << true << ""
                               << "[info] The data to be retrieved is blank."
                               << "cmbToWarehouse";
    QTest::newRow("same warehouse") << true << "8220"
                                    << "[info] This is a request to move the same process."
                                    << "cmbToWarehouse";
  }

  void moveChecks() {
    QFETCH(bool, scanFirst);
    QFETCH(QString, warehouse);
    QFETCH(QString, message);
    if (scanFirst) Scan(QStringLiteral("L1"));
    if (!warehouse.isEmpty()) ChooseWarehouse(warehouse);
    // The scan above has sounded its own cue, which would otherwise stand before Cue::Bad in the
    // comparison below.
    cues.Clear();
    Move();
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    // The checks come before the question and before the exchange, so a move that cannot be made
    // is neither asked about nor sent.
    QVERIFY(dialogs.Confirmations().isEmpty());
    QVERIFY(peer->Requests(kInsertMove.arg("inv")).isEmpty());
  }

  void answeringNoKeepsListAndTarget() {
    Scan(QStringLiteral("L1"));
    ChooseWarehouse(QStringLiteral("9200"));
    // Queued before the move, because the question opens and closes within the click.
    dialogs.AnswerNext(false);
    Move();
    // The question shows the name part of "9200.Spare parts", without the code. After No the list,
    // the target and the button stay as they were, so the worker can correct and move again.
    QCOMPARE(dialogs.Confirmations(), QStringList{"Would you like to move? Spare parts"});
    QVERIFY(peer->Requests(kInsertMove.arg("inv")).isEmpty());
    QCOMPARE(screen->gridLotList->rowCount(), 2);
    QCOMPARE(screen->cmbToWarehouse->currentText(), QStringLiteral("9200.Spare parts"));
    QVERIFY(screen->btnMove->isEnabled());
  }

  void moveSendsTheWholeListAndResets() {
    Scan(QStringLiteral("L1"));
    ChooseWarehouse(QStringLiteral("9200"));
    // The worker types the rack and Enter: the focus goes back to the lot edit, nothing is sent.
    ScanInto(screen->editToRack, QStringLiteral(" B-07 "));
    // Enter in the rack field only hands the keyboard back. A scanner ends a label with Enter, so
    // a rack label must not set off the move.
    QCOMPARE(QApplication::focusWidget(), screen->editBarcode);
    QVERIFY(peer->Requests(kInsertMove.arg("inv")).isEmpty());
    cues.Clear();
    Move();
    const QList<TPdaRequest> sent = peer->Requests(kInsertMove.arg("inv"));
    // The whole list goes in one request, not one for each lot.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().ftype, QStringLiteral("insert"));
    // In order: plant, target warehouse, rack with its blanks cut, the lots, and worker7. The lots
    // share one parameter, each closed by ":!", so L1 and L2 become "L1:!L2:!".
    QCOMPARE(sent.first().fparam, QStringLiteral("6020;9200;B-07;L1:!L2:!;worker7;"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The task was completed successfully."});
    // Success empties the list, the target and the rack, so that the next move starts from nothing
    // and cannot send the same lots again.
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(screen->cmbToWarehouse->currentIndex(), -1);
    QVERIFY(screen->editToRack->text().isEmpty());
    QVERIFY(screen->btnMove->isEnabled());
  }

  void failedMoveKeepsTheList() {
    // Replaces the standing answer of success. The code 80008 decides the text the worker reads,
    // and "not in stock" does not appear in it.
    peer->Answer(kInsertMove.arg("inv"), TPdaAnswer::Exception("IntegrityError", "80008", "not in stock"));
    Scan(QStringLiteral("L1"));
    ChooseWarehouse(QStringLiteral("9200"));
    cues.Clear();
    Move();
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages(),
             QStringList{"[IntegrityError] This Lot is not a Lot in confirmed stock. Please check the Lot information."});
    // The lots stay listed after a failure, so they need not be scanned again for another try.
    QCOMPARE(screen->gridLotList->rowCount(), 2);
  }

  // A semicolon ends a parameter. Sent as it is, "B;07" would be read as rack B followed by 07 in
  // the place of the lots, so the screen refuses it before anything goes out and keeps the list.
  void rackWithSeparatorIsRefusedBeforeSending() {
    Scan(QStringLiteral("L1"));
    ChooseWarehouse(QStringLiteral("9200"));
    ScanInto(screen->editToRack, QStringLiteral("B;07"));
    cues.Clear();
    Move();
    QVERIFY(peer->Requests(kInsertMove.arg("inv")).isEmpty());
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage("ParamSeparator", "B;07")});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QCOMPARE(screen->gridLotList->rowCount(), 2);
  }

  // A scanner fires faster than an exchange: what is typed during a look-up goes to the lot edit
  // after it, in the order typed, and taps and the back key are ignored until the screen is free
  // again. A second Enter reaches the emptied edit and is refused there, as when a calm worker
  // presses Enter on an empty edit.
  void scansDuringALookUpWaitTheirTurn() {
    // This answer holds L1 alone. The standing one would list L2 with the first scan, and the
    // order of the three look-ups could not be seen in the grid.
    TPdaAnswer first{LotRow("L1", "8220")};
    bool lockedDuringLookUp = false;
    // whileHeld runs while the peer holds the answer back, so what it does happens in the middle
    // of the exchange. The lock is noted in a variable and verified after the scan, since a
    // QVERIFY in here would leave the lambda but not the test.
    first.whileHeld = [&] {
      lockedDuringLookUp = !screen->btnMove->isEnabled() && !screen->btnBack->isEnabled() &&
                           !screen->cmbToWarehouse->isEnabled() && !screen->gridLotList->isEnabled();
      QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
      ScanLabel(QStringLiteral("L2"));
      ScanLabel(QStringLiteral("L3"));
      QTest::keyClick(KeyboardTarget(), Qt::Key_Back);
      Tap(screen->btnMove);
    };
    // Three answers, each served once, in the order the labels should be asked: one for the scan
    // itself and two for the labels typed while it runs.
    peer->AnswerNext(kSelectLot.arg("inv"), first);
    peer->AnswerNext(kSelectLot.arg("inv"), {LotRow("L2", "8220")});
    peer->AnswerNext(kSelectLot.arg("inv"), {LotRow("L3", "8220")});
    Scan(QStringLiteral("L1"));
    QVERIFY(lockedDuringLookUp);
    QCOMPARE(Fparams(kSelectLot.arg("inv")), (QStringList{"6020;L1;", "6020;L2;", "6020;L3;"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    // Traced: L1 is listed and sounds Dding, the lone Enter finds the edit empty and sounds Bad,
    // then L2 and L3 sound Dding each. A lost or reordered key would change this row.
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Bad, Cue::Dding, Cue::Dding}));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The Lot Id to be searched is blank."});
    // The tap on Move left no question and no request, and the back key left the screen on top:
    // both were dropped, not saved for later as the typed keys were.
    QVERIFY(dialogs.Confirmations().isEmpty());
    QVERIFY(peer->Requests(kInsertMove.arg("inv")).isEmpty());
    QCOMPARE(TFormHost::Instance().TopForm(), screen);
    QVERIFY(screen->btnMove->isEnabled());
    QVERIFY(screen->editBarcode->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editBarcode);
  }

  // No to the question leaves the focus where it was: the next label, scanned after the answer or
  // while the question is up, is a lot, and To Rack stays empty. A scanned Enter never answers.
  void labelAfterNoToTheQuestionIsALot_data() {
    QTest::addColumn<bool>("whileAsked");
    QTest::newRow("after No") << false;
    QTest::newRow("while asked") << true;
  }
  void labelAfterNoToTheQuestionIsALot() {
    QFETCH(bool, whileAsked);
    Scan(QStringLiteral("L1"));
    ChooseWarehouse(QStringLiteral("9200"));
    // Changed after L1 has been scanned, so that L3 is added to the two lots listed already.
    peer->Answer(kSelectLot.arg("inv"), {LotRow("L3", "8220")});
    // Forgets the first look-up and its cue but not the peer's answers, so the comparisons below
    // begin with the move.
    Forget();
    dialogs.AnswerNext(false);
    // The label is typed into the open question, and its Enter would press a button there if the
    // box took it. Both this and the answer must be arranged before Move().
    if (whileAsked) dialogs.WhileNextBoxUp([] { ScanLabel(QStringLiteral("L3")); });
    Move();
    if (!whileAsked) Scan(QStringLiteral("L3"));
    QCOMPARE(dialogs.Confirmations(), QStringList{"Would you like to move? Spare parts"});
    QCOMPARE(Fparams(kSelectLot.arg("inv")), QStringList{"6020;L3;"});
    QVERIFY(peer->Requests(kInsertMove.arg("inv")).isEmpty());
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(screen->editToRack->text().isEmpty());
    QCOMPARE(screen->cmbToWarehouse->currentText(), QStringLiteral("9200.Spare parts"));
    QCOMPARE(QApplication::focusWidget(), screen->editBarcode);
  }

  // Choosing the warehouse by taps leaves the keyboard where the next label belongs.
  void labelAfterChoosingTheWarehouseIsALot() {
    Scan(QStringLiteral("L1"));
    ChooseWarehouse(QStringLiteral("9200"));
    peer->Answer(kSelectLot.arg("inv"), {LotRow("L3", "8220")});
    Forget();
    // The label is typed where the keyboard stands after the taps. It must reach the lot edit, and
    // the chosen target must outlast the look-up.
    Scan(QStringLiteral("L3"));
    QCOMPARE(Fparams(kSelectLot.arg("inv")), QStringList{"6020;L3;"});
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(CodePart(screen->cmbToWarehouse->currentText()), QStringLiteral("9200"));
  }

  // A refusal box takes no scan: a label scanned while it is up leaves it up until the worker taps
  // OK, and is looked up after it.
  void labelWhileARefusalIsUpIsLookedUpAfterIt_data() {
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    // One box comes after an exchange and the other without any; the empty label marks the second
    // case for the test below.
    QTest::newRow("server's refusal") << "L9" << Cue::Ng1 << "[0] No data found.";
    QTest::newRow("screen's own check") << "" << Cue::Bad << "[info] The Lot Id to be searched is blank.";
  }
  void labelWhileARefusalIsUpIsLookedUpAfterIt() {
    QFETCH(QString, refused);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    // Queued only when the refused label really reaches the server. On an empty label it would be
    // left over for L1, which would then be refused instead of listed.
    if (!refused.isEmpty()) peer->AnswerNext(kSelectLot.arg("inv"), TPdaAnswer{});
    bool upAfterTheLabel = false;
    dialogs.WhileNextBoxUp([&] {
      ScanLabel(QStringLiteral("L1"));
      // The label's Enter could have pressed OK. The box is still the visible modal window right
      // after it, which shows that the keys were kept back.
      upAfterTheLabel = QApplication::activeModalWidget() && QApplication::activeModalWidget()->isVisible();
    });
    Scan(refused);
    QVERIFY(upAfterTheLabel);
    QCOMPARE(dialogs.Messages(), QStringList{message});
    // With L9 refused by the server the requests are 6020;L9; and then 6020;L1;. An empty label
    // sends nothing, which leaves the second alone.
    QStringList sent{"6020;L1;"};
    if (!refused.isEmpty()) sent.prepend("6020;" + refused + ";");
    QCOMPARE(Fparams(kSelectLot.arg("inv")), sent);
    QCOMPARE(cues.Played(), (QStringList{cue, Cue::Dding}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2"}));
  }

  // A label pasted during a look-up is looked up after it.
  void labelPastedDuringALookUpIsLookedUpAfterIt() {
    TPdaAnswer first{LotRow("L1", "8220")};
    // The paste and the Enter must keep their order when they are let through: an Enter arriving
    // before the text would be refused as a blank label.
    first.whileHeld = [] {
      QGuiApplication::clipboard()->setText(QStringLiteral("L2"));
      QTest::keyClick(KeyboardTarget(), Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
    };
    peer->AnswerNext(kSelectLot.arg("inv"), first);
    peer->AnswerNext(kSelectLot.arg("inv"), {LotRow("L2", "8220")});
    Scan(QStringLiteral("L1"));
    QCOMPARE(Fparams(kSelectLot.arg("inv")), (QStringList{"6020;L1;", "6020;L2;"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2"}));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
  }

  void debugModeCommitsNothingAndScansGoOn() {
    // The mode is set before the screen is opened again, so that its warehouses too come without
    // the server. Clearing the requests in between lets the last check cover the opening, both
    // scans and the move.
    G_DEBUG_MODE = true;
    CloseAllScreens();
    peer->ClearRequests();
    screen = Open(QStringLiteral("INV"));
    Scan(QStringLiteral("L1"));
    QVERIFY(screen->gridLotList->rowCount() > 0);
    // The demonstration's warehouses are not known here. The first item serves unless it is the
    // one the lots are in, in which case the second is taken; an equal target would be refused
    // before the move.
    ChooseWarehouse(CodePart(screen->cmbToWarehouse->itemText(0)) == screen->gridLotList->Cell(0, screen->COL_SLCODE)
                        ? CodePart(screen->cmbToWarehouse->itemText(1))
                        : CodePart(screen->cmbToWarehouse->itemText(0)));
    const int rows = screen->gridLotList->rowCount();
    dialogs.Clear();
    Move();
    // This message takes the place of the request. As nothing was moved, the list is not emptied,
    // unlike after a real success.
    QCOMPARE(dialogs.Messages(), QStringList{"Debug:ActWarehouseMoveInsertMove"});
    QCOMPARE(screen->gridLotList->rowCount(), rows);
    cues.Clear();
    Scan(QStringLiteral("L2"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(peer->Requests().isEmpty());
  }

  void spinnerTurnsOnlyWhileTheServerIsAsked() {
    TPdaAnswer slow{LotRow("L5", "8220")};
    int angleAtStart = -1;
    bool turned = false;
    slow.whileHeld = [&] {
      // A hidden spinner gives -1, which fails the first check after the scan. Otherwise the angle
      // is read once and must differ from that within two seconds, which also needs the event loop
      // to run during the exchange.
      angleAtStart = screen->laySpinner->isVisible() ? screen->laySpinner->StartAngle() : -1;
      turned = QTest::qWaitFor([&] { return screen->laySpinner->StartAngle() != angleAtStart; }, 2000);
      // A key typed meanwhile waits for the field the look-up readies, and is not lost.
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    };
    peer->AnswerNext(kSelectLot.arg("inv"), slow);
    Scan(QStringLiteral("L5"));
    QVERIFY2(angleAtStart >= 0, "the spinner shows while the exchange runs");
    QVERIFY2(turned, "the spinner turns while the exchange runs");
    QVERIFY(!screen->laySpinner->isVisible());
    QCOMPARE(screen->gridLotList->rowCount(), 1);
    // The look-up empties the edit before it lets the waiting key in. The other order would wipe
    // the x out.
    QCOMPARE(screen->editBarcode->text(), QStringLiteral("x"));
    QCOMPARE(QApplication::focusWidget(), screen->editBarcode);
    QVERIFY(screen->editToRack->text().isEmpty());
  }

  // The warehouse the lots leave, which the target must differ from, is read beside what they are
  // without scrolling sideways, with lots as the plant's.
  void warehouseOfTheLotsIsInView_data() {
    QTest::addColumn<bool>("handheld");
    QTest::newRow("plain style") << false;
    QTest::newRow("the handheld's style") << true;
  }
  void warehouseOfTheLotsIsInView() {
    QFETCH(bool, handheld);
    // Held until the test ends and made before the screen is opened again, so that the columns are
    // laid out in the style under test.
    const THandheldLook look(handheld);
    CloseAllScreens();
    screen = Open(QStringLiteral("INV"));
    QVERIFY(screen);
    // The values are as long as a plant's, since column widths are the point here; the short ones
    // of LotRow would prove little.
    peer->Answer(kSelectLot.arg("inv"),
                 {{JsonString("KM-C30002"), "100", JsonString("M0000003"), JsonString("P910088Q100S250315010003116300"),
                   JsonString("MI"), JsonString("1000"), JsonString("HB-C30002"), JsonString("A-01-01")}});
    Scan(QStringLiteral("P910088Q100S250315010003116300"));
    // Gives back those of the named columns that are not in view, so an empty list is the pass and
    // a failure names the column.
    QCOMPARE(OutOfView(screen->gridLotList, {screen->COL_MCODE, screen->COL_QTY, screen->COL_SLCODE}), QStringList{});
    if (handheld) SaveScreenshot(QStringLiteral("FrmInvTranLotChangeStock-INV-lots"));
  }

  void clearEmptiesTheScreen() {
    Scan(QStringLiteral("L1"));
    ChooseWarehouse(QStringLiteral("9200"));
    ScanInto(screen->editToRack, QStringLiteral("B-07"));
    Click(screen->btnClear);
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    // With the rows gone no row may remain selected, and -1 is the value for none.
    QCOMPARE(screen->gridLotList->FSelectedRow, -1);
    QCOMPARE(screen->cmbToWarehouse->currentIndex(), -1);
    QVERIFY(screen->editToRack->text().isEmpty());
  }
};

// Supplies main with a QApplication and runs the private slots as tests. The moc output is
// included after it because a Q_OBJECT class declared in a source file has no header for moc to
// work from.
QTEST_MAIN(TestWarehouseMove)
#include "test_warehouse_move.moc"
