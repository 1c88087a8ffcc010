// Lot Picking List, Lot Picking, Other Outbound and Cancel Material through their real widgets,
// against the test middle server over HTTP.
#include <QApplication>
#include <QtTest>

#include "core/captions.h"
#include "core/cues.h"
#include "core/messages.h"
#include "core/session.h"
#include "screens/material/frm_inv_tran_inventory_return_by_order.h"
#include "screens/material/frm_inv_tran_lot_etc_out.h"
#include "screens/production/frm_wip_tran_picking_lot.h"
#include "screens/production/frm_wip_view_sales_order_list.h"
#include "shell/controls.h"
#include "shell/style.h"
#include "support/sample_answers.h"
#include "support/screen_test.h"

namespace {
const QString kBox = QStringLiteral("fn_pda_lot_picking_select_box");
const QString kLocation = QStringLiteral("fn_pda_lot_picking_select_location");
const QString kOrders = QStringLiteral("fn_pda_lot_picking_select_list");
const QString kPicked = QStringLiteral("fn_pda_picking_lot_select_list");
const QString kFifo = QStringLiteral("fn_pda_picking_lot_select_fifo");
const QString kBarcode = QStringLiteral("fn_pda_picking_lot_select_barcode");
const QString kRegister = QStringLiteral("fn_pda_picking_lot_insert_execution");
const QString kSuppliers = QStringLiteral("fn_pda_other_outbound_material_select_erp_supplier_code");
const QString kCostCenters = QStringLiteral("fn_pda_other_outbound_material_select_erp_cost_center");
const QString kEtcOutTypes = QStringLiteral("fn_pda_other_outbound_material_select_erp_etc_out_type");
// The %1 takes the category in lower case, so INV gives ..._material_inv_select_lot_250604;
// kEtcOut below is filled the same way. Calling arg() returns a new string and leaves the
// constant's placeholder in place.
const QString kEtcLot = QStringLiteral("fn_pda_other_outbound_material_%1_select_lot_250604");
const QString kEtcOut = QStringLiteral("fn_pda_other_outbound_material_%1_insert_execution");
const QString kPurchaseGroup = QStringLiteral("fn_pda_cancel_material_select_erp_purchase_group");
const QString kTerminate = QStringLiteral("fn_pda_cancel_material_select_terminate_code");
const QString kCancelLot = QStringLiteral("fn_pda_cancel_material_select_lot");
const QString kCancel = QStringLiteral("fn_pda_cancel_material_insert_return");
const QString kItem = QStringLiteral("D280336-BK");

// A lot of the picking look-ups: item, lot, PQS, box id, box PQS, quantity (+ date and time).
QStringList PickRow(const QString& lot, const QString& box, const QString& qty, const QString& item = kItem) {
  // The texts go through JsonStrings while the quantity is appended as it stands, so a caller
  // passes it as plain digits. PickRow("L1", "BX", "100") has the PQS P280336Q100SL1 and the box
  // PQS BBX; with no box, both box fields stay empty. The PQS prefix is fixed, even when another
  // item is passed.
  return JsonStrings({item, lot, "P280336Q" + qty + "S" + lot, box, box.isEmpty() ? QString() : "B" + box}) << qty;
}
QStringList FixRow(const QString& lot, const QString& box, const QString& qty) {
  // Adds the date and time that a registered lot carries after the look-up fields. The tests
  // expect such rows in the grid with the state Fix, in contrast to the Scan state of freshly
  // scanned lots.
  return PickRow(lot, box, qty) << JsonString("2026-12-01") << JsonString("09:00:00");
}
// Builds a one-row answer to the older-lot question. "Y" comes with the waiting lot and its make
// date; "N" leaves both as empty strings, but the row still has three fields.
TPdaAnswer Fifo(const QString& yn, const QString& lot = {}, const QString& date = {}) {
  return {JsonStrings({yn, lot, date})};
}

}  // namespace

// Drives the four outbound screens by scans, taps and clicks, then checks what the server was
// sent, which cues and messages came out and what the widgets show. The standard answers set in
// init() are shared by the tests; a test that needs another situation replaces an answer before
// the step that will ask for it.
class TestShippingOutbound : public TScreenTest {
  Q_OBJECT

  // The picking list after a scan, and Lot Picking opened for its first order (plan 300).
  TFrmWipTranPickingLot* OpenPicking() {
    // Returns nullptr as soon as a step fails, so callers check the result with QVERIFY before
    // using it. ScanLabel is given no target widget, which is why the focus must be confirmed on
    // editLotId before the scan.
    auto* list = TForm::Open<TFrmWipViewSalesOrderList>(QStringLiteral("SHP"));
    if (!WaitForTasks() || KeyboardTarget() != list->editLotId) return nullptr;
    ScanLabel("P280336Q100S1");
    if (!WaitForTasks() || list->gridOrderList->rowCount() != 1) return nullptr;
    TapCell(list->gridOrderList, 0, 0);
    Tap(list->btnPick);
    if (!WaitForTasks()) return nullptr;
    // Drops the requests and cues recorded so far, so a caller sees only what its own steps cause.
    // A test about the loading of Lot Picking itself therefore can't open the screen through this
    // helper.
    Forget();
    return FrontScreen<TFrmWipTranPickingLot>();
  }

  // Other Outbound in its category, or Cancel Material, with its lists loaded.
  static TLotOutScreen* OpenLotOut(const QString& screen, const QString& category) {
    // Both screens are handled through their common base TLotOutScreen, so one test body can cover
    // them. A nullptr result means that the tasks started by opening did not finish.
    TLotOutScreen* opened = nullptr;
    if (screen == "Cancel Material")
      opened = TForm::Open<TFrmInvTranInventoryReturnByOrder>(category);
    else
      opened = TForm::Open<TFrmInvTranLotEtcOut>(category);
    return WaitForTasks() ? opened : nullptr;
  }
  // Other Outbound has one lot function per category, while Cancel Material uses the same one
  // whatever the category.
  static QString LotFunction(const QString& screen, const QString& category) {
    return screen == "Cancel Material" ? kCancelLot : kEtcLot.arg(category.toLower());
  }

 private slots:
  void initTestCase() { StartSession(); }

  // Qt Test runs this before each test function and again before each data row, so answers
  // replaced by one test don't leak into the next.
  void init() {
    G_DEBUG_MODE = false;
    // The scanned label resolves to item D280336-BK, which the list then uses for its stock and
    // order look-ups. The row has one more text, R-1, after the quantity.
    peer->Answer(kBox, {PickRow("L1", "", "100") << JsonString("R-1")});
    // The total stock of 900 comes first, followed by three pairs of rack and quantity. The third
    // pair has a blank rack with quantity 0, which the list is expected to show as two empty
    // labels.
    peer->Answer(kLocation, {QStringList{"900"} << JsonStrings({"B-01"}) << "600" << JsonStrings({"B-02"}) << "0"
                                                << JsonStrings({""}) << "0"});
    // Plan 300 with 100 already picked leaves room for 200: two scanned lots of 100 fill the order
    // exactly, and one leaves it short. Many expected values below depend on these two numbers.
    peer->Answer(kOrders, {JsonStrings({"SO-1", "C100", "Hanul", "D01", "Ulsan"}) << "300"
                                                                                  << "100"});
    // Two registered lots of 50 add up to the picked quantity of 100 in the order row. Keep the
    // two in step, because Lot Picking is expected to show 100 both with and without these lots.
    peer->Answer(kPicked, {FixRow("F1", "X1", "50"), FixRow("F2", "X1", "50")});
    peer->Answer(kFifo, Fifo("N"));
    peer->Answer(kBarcode, {PickRow("L1", "", "100")});
    peer->Answer(kRegister, {});
    // The supplier box of Other Outbound and that of Cancel Material are filled by different
    // functions, so the same three suppliers are prepared for both. All three codes start with
    // 116, which the supplier search relies on.
    for (const QString& fn : {kSuppliers, kPurchaseGroup})
      peer->Answer(fn, {JsonStrings({"116300", "Hanbit Components"}), JsonStrings({"116004", "Seoul Metal Works"}),
                        JsonStrings({"116165", "Daeyang Plastics"})});
    for (const QString& fn : {kCostCenters, kEtcOutTypes, kTerminate})
      peer->Answer(fn, {JsonStrings({"901", "Scrap"}), JsonStrings({"902", "Sample"})});
    // These answers are computed from the label in the request, so different labels give different
    // lots: M1 brings M1 and M2, N1 brings only itself.
    for (const QString& fn : {kEtcLot.arg("inv"), kEtcLot.arg("shp"), kCancelLot}) peer->AnswerWith(fn, OutLotsOfLabel);
    for (const QString& fn : {kEtcOut.arg("inv"), kEtcOut.arg("shp"), kCancel}) peer->Answer(fn, {});
    // Every test starts with empty records, whatever was recorded before it.
    Forget();
  }

  // Qt Test also runs this after a failed check, so screens left open by an early return don't
  // stay in front for the next test.
  void cleanup() { CloseAllScreens(); }

  // --- Lot Picking List -------------------------------------------------------------------------
  void listScanShowsItemStockRacksAndOrders() {
    auto* list = TForm::Open<TFrmWipViewSalesOrderList>(QStringLiteral("SHP"));
    QVERIFY(WaitForTasks());
    Forget();
    // The blanks around the label must be gone in the request checked next.
    ScanFor(list->editLotId, " P280336Q100S1 ");
    QCOMPARE(peer->Requests(kBox).last().fparam, QStringLiteral("6020;P280336Q100S1;"));
    // Stock and orders are asked for by the item that the box look-up returned, not by the scanned
    // label, so these two requests depend on the first answer.
    QCOMPARE(peer->Requests(kLocation).last().fparam, "6020;" + kItem + ";");
    QCOMPARE(peer->Requests(kOrders).last().fparam, "6020;" + kItem + ";");
    QCOMPARE(list->lblItemNo->text(), kItem);
    QCOMPARE(list->lblStockQty->text(), QStringLiteral("900"));
    // Index 2 is the blank rack: its quantity arrives as 0 but must appear as an empty text rather
    // than a zero.
    QCOMPARE((QStringList{list->lblRack[0]->text(), list->lblStockRackQty[0]->text(), list->lblRack[2]->text(),
                          list->lblStockRackQty[2]->text()}),
             (QStringList{"B-01", "600", "", ""}));
    QCOMPARE(Column(list->gridOrderList, list->COL_SHIP_ORDER), QStringList{"SO-1"});
    QCOMPARE(list->gridOrderList->Cell(0, list->COL_PLAN_QTY), QStringLiteral("300"));
    // Three look-ups answer one scan, yet the worker hears a single cue.
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});

    // Pick without a chosen order asks for one, silently.
    Forget();
    Click(list->btnPick);
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage("NeedSelectGrid")});
    QVERIFY(cues.Played().isEmpty());
    QCOMPARE(FrontScreen<TFrmWipViewSalesOrderList>(), list);
  }

  void listWithoutOrdersShowsTheItemAndNoData() {
    // Replaces the standard order before the scan; the box and stock answers stay, so the item can
    // still be shown.
    peer->Answer(kOrders, {});
    auto* list = TForm::Open<TFrmWipViewSalesOrderList>(QStringLiteral("SHP"));
    QVERIFY(WaitForTasks());
    Forget();
    ScanFor(list->editLotId, "L1");
    // The item comes from an earlier look-up and must survive the empty order list, so the worker
    // sees which item has no orders.
    QCOMPARE(list->lblItemNo->text(), kItem);
    QCOMPARE(list->gridOrderList->rowCount(), 0);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages(), QStringList{"[0:list] " + MessageText("NoData")});
  }

  // --- Lot Picking ------------------------------------------------------------------------------
  void pickOpensTheOrderWithItsRegisteredLots() {
    auto* picking = OpenPicking();
    QVERIFY(picking);
    QCOMPARE(peer->Requests().size(), 0);  // the picked lots were read on opening, before Reset
    QCOMPARE(picking->lblDeliveryNumber->text(), QStringLiteral("SO-1"));
    QCOMPARE(picking->lblCustomerId->text(), QStringLiteral("C100"));
    QCOMPARE(picking->lblOrderQty->text(), QStringLiteral("300"));
    // Already 100 before any scan: the count starts from what is registered, and scanned lots are
    // added on top.
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("100"));
    QCOMPARE(Column(picking->gridLotList, picking->COL_STATE), (QStringList{"Fix", "Fix"}));
    QCOMPARE(picking->gridLotList->Cell(0, picking->COL_DATE), QStringLiteral("2026-12-01"));
  }

  // An empty answer to the picked-lots request is a normal start and stays silent, whereas a
  // failed exchange must be heard and seen.
  void pickingLoadStaysQuietWithoutLotsButReportsAFailedExchange_data() {
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("nothing picked yet") << TPdaAnswer{} << QStringList{} << QStringList{};
    // The "*" only stands for one message of any text, since the test compares the number of
    // messages and not their wording.
    QTest::newRow("server unreachable") << TPdaAnswer::Status(500) << QStringList{"*"} << QStringList{Cue::Ng1};
  }
  void pickingLoadStaysQuietWithoutLotsButReportsAFailedExchange() {
    QFETCH(TPdaAnswer, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, played);
    peer->Answer(kPicked, answer);
    // The steps of OpenPicking are repeated here because that helper forgets the records after
    // loading, and the cue and message of the loading are what this test checks.
    auto* list = TForm::Open<TFrmWipViewSalesOrderList>(QStringLiteral("SHP"));
    QVERIFY(WaitForTasks());
    ScanFor(list->editLotId, "L1");
    TapCell(list->gridOrderList, 0, 0);
    Forget();
    Click(list->btnPick);
    auto* picking = FrontScreen<TFrmWipTranPickingLot>();
    QVERIFY(picking);
    QCOMPARE(picking->gridLotList->rowCount(), 0);
    // With no lot rows to add up, the picked quantity of the order row is still shown.
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("100"));
    QCOMPARE(cues.Played(), played);
    QCOMPARE(dialogs.Messages().size(), messages.size());
  }

  // Each row fails one check of a scan. The column fifoAsked fixes the order of the checks: item
  // and quantity are judged first, and only a label that passes both leads to the older-lot
  // request.
  void scansAreCheckedForOrderItemAndQuantity_data() {
    QTest::addColumn<TPdaAnswer>("fifo");
    QTest::addColumn<TPdaAnswer>("lots");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fifoAsked");
    // The item matches and 100 + 100 = 200 stays within the plan of 300, so the older-lot question
    // is reached and its "Y" refuses the scan. OLD-1 is not in the list, which sets this case
    // apart from an older lot that is already taken.
    QTest::newRow("older lot waiting") << Fifo("Y", "OLD-1", "2025-05-01") << TPdaAnswer{PickRow("L1", "", "100")}
                                       << Cue::Ng1 << MessageText("ExistFifo") + " [LOT: OLD-1, MAKE_DATE: 2025-05-01]"
                                       << true;
    // One label brings three lots of 100. With the 100 already picked that makes 400 against a
    // plan of 300, so the whole box is refused and the message gives the total of 400.
    QTest::newRow("box overfills the order")
        << Fifo("N") << TPdaAnswer{PickRow("L1", "BX", "100"), PickRow("L2", "BX", "100"), PickRow("L3", "BX", "100")}
        << Cue::Bad << InfoMessage("MoreQty", "400") << false;
    // The quantity would fit, so only the differing item can be the cause of the refusal.
    QTest::newRow("lot of another item") << Fifo("N") << TPdaAnswer{PickRow("L1", "", "100", "KM-C30002")} << Cue::Bad
                                         << InfoMessage("NotSameItemNo", "KM-C30002") << false;
    // The older lot is one of the other item: the label is refused for its item first.
    QTest::newRow("lot of another item whose older lot waits")
        << Fifo("Y", "OLD-9", "2025-04-01") << TPdaAnswer{PickRow("L1", "", "100", "KM-C30002")} << Cue::Bad
        << InfoMessage("NotSameItemNo", "KM-C30002") << false;
  }
  void scansAreCheckedForOrderItemAndQuantity() {
    QFETCH(TPdaAnswer, fifo);
    QFETCH(TPdaAnswer, lots);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    QFETCH(bool, fifoAsked);
    peer->Answer(kFifo, fifo);
    peer->Answer(kBarcode, lots);
    auto* picking = OpenPicking();
    QVERIFY(picking);
    ScanFor(picking->editBarcode, "L1");
    QCOMPARE(Fparams(kBarcode), QStringList{"6020;L1;"});
    // An empty list is expected where an earlier check has already refused the label, so the test
    // fails if the older-lot request is sent too early.
    QCOMPARE(Fparams(kFifo), fifoAsked ? QStringList{"6020;L1;"} : QStringList{});
    QCOMPARE(picking->gridLotList->rowCount(), 2);  // the registered lots only
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("100"));
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages(), QStringList{message});
  }

  // Follows one order from the first scan to the closing of the screen. The picked quantity goes
  // 100, 200, 300, and reaching exactly the plan is accepted.
  void twoMakeDatesInOneVisitAndTheFinish() {
    auto* picking = OpenPicking();
    QVERIFY(picking);
    peer->Answer(kBarcode, {PickRow("L1", "", "100")});
    ScanFor(picking->editBarcode, "L1");
    // The next lot is younger than L1, which this visit already takes.
    peer->Answer(kFifo, Fifo("Y", "L1", "2025-05-01"));
    // From here the server reports L1 as the older lot whichever lot is asked about. L2 is still
    // taken because L1 is already in the grid, and the same answer is in force when Register is
    // clicked later.
    peer->Answer(kBarcode, {PickRow("L2", "", "100")});
    ScanFor(picking->editBarcode, "L2");
    QCOMPARE(Column(picking->gridLotList, picking->COL_LOT), (QStringList{"F1", "F2", "L1", "L2"}));
    QCOMPARE(Column(picking->gridLotList, picking->COL_STATE), (QStringList{"Fix", "Fix", "Scan", "Scan"}));
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("300"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
    // A rescan of a listed lot never reaches the server.
    Forget();
    // L2 is found among the rows already listed, so the refusal needs no request at all.
    ScanFor(picking->editBarcode, "L2");
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage("ExistBarcode")});
    QVERIFY(peer->Requests().isEmpty());

    // A refused registration keeps the rows and the screen.
    Forget();
    // AnswerNext holds for one request only. The second click on Register gets the standard empty
    // answer from init(), which counts as success.
    peer->AnswerNext(kRegister, TPdaAnswer::Exception("IntegrityError", "80009", "too much"));
    Click(picking->btnRegister);
    // Only the scanned lots are sent, each followed by ":!"; the registered F1 and F2 are left
    // out. The order number comes before the lots, the customer and the worker after them.
    QCOMPARE(peer->Requests(kRegister).value(0).fparam, QStringLiteral("6020;SO-1;L1:!L2:!;C100;worker7;"));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(FrontScreen<TFrmWipTranPickingLot>(), picking);
    // Two registered and two scanned rows remain, so the worker can try again without rescanning.
    QCOMPARE(picking->gridLotList->rowCount(), 4);
    QVERIFY(!dialogs.Messages().join("|").contains(MessageText("FinishScanPicking")));

    // Registered: the lots come back as registered, the screen closes and the list starts over.
    Forget();
    // The next reading of the picked lots must include L1 and L2 as registered. The four
    // quantities 50 + 50 + 100 + 100 make up the plan of 300.
    peer->Answer(kPicked,
                 {FixRow("F1", "X1", "50"), FixRow("F2", "X1", "50"), FixRow("L1", "", "100"), FixRow("L2", "", "100")});
    Click(picking->btnRegister);
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage("FinishScanPicking")});
    // Closing Lot Picking brings the list back to the front, emptied, so the next order begins
    // with a new scan.
    auto* list = FrontScreen<TFrmWipViewSalesOrderList>();
    QVERIFY(list);
    QCOMPARE(list->gridOrderList->rowCount(), 0);
    QVERIFY(list->lblItemNo->text().isEmpty());
  }

  // The list may change after its lots passed their scan: Register asks again for each and names
  // the older lot that still waits, before anything is registered.
  void registerNamesAnOlderLotThatWaits() {
    // The answer depends on the lot, which is the second field of the request: "6020;L2;" splits
    // into "6020", "L2" and an empty rest. Only L2 has an older lot waiting, namely L1.
    peer->AnswerWith(kFifo, [](const TPdaRequest& request) {
      return request.fparam.split(';').value(1) == "L2" ? Fifo("Y", "L1", "2025-05-01") : Fifo("N");
    });
    // Any label becomes a lot of the same name with quantity 100, so the test can scan L1, L2 and
    // L3 without a new answer for each.
    peer->AnswerWith(kBarcode, [](const TPdaRequest& request) {
      return TPdaAnswer{PickRow(request.fparam.split(';').value(1), "", "100")};
    });
    // Register is prepared to be refused, but the request must never get this far: the screen has
    // to find the older lot by its own question first.
    peer->Answer(kRegister, TPdaAnswer::Exception("IntegrityError", "80051", "older lot"));
    auto* picking = OpenPicking();
    QVERIFY(picking);
    ScanFor(picking->editBarcode, "L1");
    ScanFor(picking->editBarcode, "L2");  // younger than L1, which the list takes
    // Row 2 is L1, because the registered F1 and F2 take rows 0 and 1. Once it is deleted, nothing
    // in the list covers the older lot of L2 any more.
    TapCell(picking->gridLotList, 2, 0);
    Click(picking->btnDelete);
    ScanFor(picking->editBarcode, "L3");
    // 100 registered plus L2 and L3 fill the plan, so a short quantity can't be what stops
    // Register below.
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("300"));
    Forget();
    Click(picking->btnRegister);
    QCOMPARE(dialogs.Messages(), QStringList{MessageText("ExistFifo") + " [LOT: L1, MAKE_DATE: 2025-05-01]"});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QVERIFY(peer->Requests(kRegister).isEmpty());
    // The refusal takes no row away: L2 stays listed, and the worker can still scan L1 or delete
    // L2.
    QCOMPARE(Column(picking->gridLotList, picking->COL_LOT), (QStringList{"F1", "F2", "L2", "L3"}));
    QCOMPARE(FrontScreen<TFrmWipTranPickingLot>(), picking);
  }

  void registerChecksTheQuantity() {
    auto* picking = OpenPicking();
    QVERIFY(picking);
    // Clicked with only registered lots in the grid, which leaves nothing to send. After the scan
    // of L1 the total is 200 of 300, so the second click is refused for its quantity instead.
    Click(picking->btnRegister);
    ScanFor(picking->editBarcode, "L1");
    Click(picking->btnRegister);
    QCOMPARE(dialogs.Messages(), (QStringList{InfoMessage("NoTarget"), InfoMessage("LessPickingQty")}));
    QVERIFY(peer->Requests(kRegister).isEmpty());
  }

  void deletingABoxRemovesOnlyItsScannedLots() {
    // A registered lot shares box BX with the two scanned ones, so deleting by box alone would
    // take it too. Its 50 also differs from the order's picked 100, which shows that listed lots
    // decide the displayed quantity: 50 + 50 + 50 = 150.
    peer->Answer(kPicked, {FixRow("F1", "BX", "50")});
    peer->Answer(kBarcode, {PickRow("L1", "BX", "50"), PickRow("L2", "BX", "50")});
    auto* picking = OpenPicking();
    QVERIFY(picking);
    // The label differs from the lot numbers it brings; the rows come from the server's answer,
    // not from the scanned text.
    ScanFor(picking->editBarcode, "L1x");
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("150"));
    TapCell(picking->gridLotList, 0, 0);  // the registered lot
    Click(picking->btnDelete);
    QCOMPARE(dialogs.Messages().last(), InfoMessage("CanDeleteOnlyScan"));
    // Tapping L2 alone is enough to remove L1 as well, since the two were scanned in the same box.
    // F1 stays and the quantity falls from 150 to 50.
    TapCell(picking->gridLotList, 2, 0);
    Click(picking->btnDelete);
    QCOMPARE(Column(picking->gridLotList, picking->COL_LOT), QStringList{"F1"});
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("50"));
    QVERIFY(peer->Requests(kRegister).isEmpty());
  }

  // What a worker decides by is read without scrolling sideways, with labels as long as the
  // plant's: the order's plan and picked quantities on the list; beside each label on Lot Picking,
  // its quantity and its state (Fix or Scan: what Delete may take).
  void decidingColumnsAreInView_data() {
    QTest::addColumn<bool>("handheld");
    QTest::newRow("plain style") << false;
    QTest::newRow("the handheld's style") << true;
  }
  void decidingColumnsAreInView() {
    QFETCH(bool, handheld);
    // The object lives until the end of the function, so it spans the opening of both screens and
    // the checks on them.
    const THandheldLook look(handheld);
    peer->Answer(kOrders,
                 {JsonStrings({"SO-250001", "C1001", "Sample Customer Co.", "D01", "Ulsan plant gate 2"}) << "300"
                                                                                                          << "100"});
    // Lot numbers of 18 digits make the PQS column as wide as it gets in this test; short names
    // like F1 would fit easily and prove little.
    peer->Answer(kPicked, {FixRow("250501019001116251", "250501019001116251", "100")});
    peer->Answer(kBarcode, {PickRow("250508010003116251", "", "100")});
    auto* list = TForm::Open<TFrmWipViewSalesOrderList>(QStringLiteral("SHP"));
    QVERIFY(WaitForTasks());
    // This label equals the PQS that PickRow builds for the lot below: P280336Q, the quantity 100,
    // S and the lot number.
    ScanFor(list->editLotId, "P280336Q100S250508010003116251");
    // OutOfView gives back the columns that can't be seen, so an empty list means that the three
    // named ones are in view.
    QCOMPARE(OutOfView(list->gridOrderList, {list->COL_SHIP_ORDER, list->COL_PLAN_QTY, list->COL_PICKING_QTY}),
             QStringList{});
    if (handheld) SaveScreenshot("FrmWipViewSalesOrderList-SHP-orders");
    // The tap lands on a column outside the checked ones; it must still choose the order for Pick.
    TapCell(list->gridOrderList, 0, list->COL_CUSTOMER_DESC);
    Click(list->btnPick);
    auto* picking = FrontScreen<TFrmWipTranPickingLot>();
    QVERIFY(picking);
    ScanFor(picking->editBarcode, "P280336Q100S250508010003116251");
    QCOMPARE(Column(picking->gridLotList, picking->COL_STATE), (QStringList{"Fix", "Scan"}));
    QCOMPARE(OutOfView(picking->gridLotList, {picking->COL_PQS, picking->COL_QTY, picking->COL_STATE}), QStringList{});
    if (handheld) SaveScreenshot("FrmWipTranPickingLot-SHP-lots");
    // The rest is a sideways scroll away, and a tap there still chooses the row.
    TapCell(picking->gridLotList, 1, picking->COL_TIME);
    Click(picking->btnDelete);
    QCOMPARE(Column(picking->gridLotList, picking->COL_STATE), QStringList{"Fix"});
  }

  // --- Other Outbound and Cancel Material -------------------------------------------------------
  void otherOutboundBooksTheListedLots_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("fparam");
    QTest::newRow("INV charges the supplier") << "INV"
                                              << "6020;M1:!M2:!;116004;902;broken seal;worker7;";
    QTest::newRow("SHP charges the cost center") << "SHP"
                                                 << "6020;M1:!M2:!;902;902;broken seal;worker7;";
  }
  void otherOutboundBooksTheListedLots() {
    QFETCH(QString, category);
    QFETCH(QString, fparam);
    auto* screen = TForm::Open<TFrmInvTranLotEtcOut>(category);
    QVERIFY(WaitForTasks());
    // The screen could use three prepared lists, but opening it in one category sends two
    // requests.
    QCOMPARE(peer->Requests().size(), 2);
    // isVisibleTo asks whether the combo would show when the screen shows, so the result does not
    // depend on the state of the window itself.
    QCOMPARE(screen->cmbEditSupplier->isVisibleTo(screen), category == "INV");
    QCOMPARE(screen->cmbCostCenter->isVisibleTo(screen), category == "SHP");
    // One label lists both M1 and M2, so the commit below has to send two lots after a single
    // scan.
    ScanFor(screen->editBarcode, "M1");
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"M1", "M2"}));
    // A listed lot is recognized by its lot number, its PQS or its box id. Each rescan gets the
    // refusing cue, and the count below stays at the one request made for M1.
    for (const QString& rescan : {"M2", "PQS-M1", "BOX-1"}) ScanFor(screen->editBarcode, rescan);
    QCOMPARE(peer->Requests(kEtcLot.arg(category.toLower())).size(), 1);
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Bad, Cue::Bad, Cue::Bad}));
    ChooseCode(screen->cmbReason, "902");
    if (category == "INV")
      TypeInto(screen->cmbEditSupplier, "116004.whatever");  // a listed code, any name
    else
      ChooseCode(screen->cmbCostCenter, "902");
    // The blanks at both ends must not reach the request, where the comment is expected as "broken
    // seal".
    TypeInto(screen->editComment, " broken seal ");
    Forget();
    Click(screen->btnExecution);
    QCOMPARE(peer->Requests(kEtcOut.arg(category.toLower())).value(0).fparam, fparam);
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(dialogs.Messages().isEmpty());
    // A successful commit clears the lots, the comment and the supplier, ready for the next
    // booking. Cancel Material differs here: it keeps its comment.
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QVERIFY(screen->editComment->text().isEmpty());
    QVERIFY(screen->cmbEditSupplier->currentText().isEmpty());
  }

  // Three commits are refused one after another, each for a different reason: no lots, an unlisted
  // supplier, and a comment with a semicolon. The cues keep the order of events, with the accepted
  // scan of M1 as the second one.
  void commitChecksComeBeforeSending() {
    auto* screen = TForm::Open<TFrmInvTranLotEtcOut>(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
    Click(screen->btnExecution);
    ScanFor(screen->editBarcode, "M1");
    TypeInto(screen->cmbEditSupplier, "999999.Nobody");
    Click(screen->btnExecution);
    // An empty supplier is allowed, so clearing the box leaves the comment as the only cause of
    // the third refusal. The semicolon matters because it separates the fields of the request.
    TypeInto(screen->cmbEditSupplier, "");
    TypeInto(screen->editComment, "a;b");
    Click(screen->btnExecution);
    QVERIFY(peer->Requests(kEtcOut.arg("inv")).isEmpty());
    QCOMPARE(dialogs.Messages().mid(0, 2),
             (QStringList{InfoMessage("NoScanBarcode"), InfoMessage("DataNotRegisteredCombo")}));
    // The wording of the third message is left open; only its presence is checked.
    QCOMPARE(dialogs.Messages().size(), 3);
    QCOMPARE(cues.Played(), (QStringList{Cue::Bad, Cue::Dding, Cue::Bad, Cue::Bad}));
    QCOMPARE(screen->gridLotList->rowCount(), 2);
  }

  // The supplier is searched by Enter typed into its box, which the worker taps; the search ends
  // with the next label going to the lot edit.
  void supplierSearch_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("Other Outbound") << "Other Outbound";
    QTest::newRow("Cancel Material") << "Cancel Material";
  }
  void supplierSearch() {
    QFETCH(QString, screen);
    TLotOutScreen* lotOut = OpenLotOut(screen, "INV");
    QVERIFY(lotOut);
    QComboBox* supplier = lotOut->cmbEditSupplier;
    // Enter goes to whatever holds the focus after the typing, as it would from a keyboard.
    // QVERIFY fails by returning, so the lambda must return void, and a failure inside it leaves
    // only the lambda.
    const auto search = [&](const QString& text) {
      TypeInto(supplier, text);
      QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
      QVERIFY(WaitForTasks());
    };
    Forget();
    // Lower case finds "Hanbit Components", so the search ignores case. A single hit is also
    // chosen at once and shown as code and name joined by a dot.
    search("hanbit");
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage("Search", "hanbit, count: 1")});
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QCOMPARE(supplier->count(), 1);
    QCOMPARE(supplier->currentText(), QStringLiteral("116300.Hanbit Components"));
    ScanFor(lotOut->editBarcode, "N1");
    // One look-up in total: the scanned N1 was sent as a lot, while the search text was not.
    QCOMPARE(Fparams(LotFunction(screen, "INV")).size(), 1);
    QCOMPARE(Column(lotOut->gridLotList, lotOut->COL_LOT), QStringList{"N1"});
    QCOMPARE(supplier->currentText(), QStringLiteral("116300.Hanbit Components"));
    // The box now holds only Hanbit, yet Metal Works is found: a search runs over the full
    // supplier list and not over the previous result. It also matches in the middle of a name.
    search("METAL");
    QCOMPARE(supplier->count(), 1);
    QCOMPARE(supplier->currentText(), QStringLiteral("116004.Seoul Metal Works"));
    QCOMPARE(dialogs.Messages().last(), InfoMessage("Search", "METAL, count: 1"));
    search("");  // every supplier again
    QCOMPARE(supplier->count(), 3);
    // The text is searched in the codes too, and all three begin with 116.
    search("116");
    QCOMPARE(supplier->count(), 3);
    // After a search the focus returns to the lot edit, so the next label can't end up in the
    // supplier box.
    QCOMPARE(KeyboardTarget(), lotOut->editBarcode);
    Click(lotOut->btnClear);
    QVERIFY(supplier->currentText().isEmpty());
    QCOMPARE(supplier->count(), 4);  // the blank item and every supplier
  }

  void cancelMaterialReturnsTheLotsAndKeepsTheComment() {
    auto* screen = TForm::Open<TFrmInvTranInventoryReturnByOrder>(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
    ScanFor(screen->editBarcode, "PM1");
    // Delete is clicked once before any row is tapped and once after the tap. M2 must still be
    // listed after both.
    Click(screen->btnDelete);
    TapCell(screen->gridLotList, 0, 0);
    Click(screen->btnDelete);
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"M2"});
    ChooseCode(screen->cmbReasonForReturn, "901");
    TypeInto(screen->editComment, "short delivery");
    Forget();
    Click(screen->btnReturn);
    // The commit sends the lots as listed and does not look them up again.
    QCOMPARE(peer->Requests(kCancelLot).size(), 0);
    // No supplier was chosen, so its field stays empty between two semicolons. The deleted M1 is
    // missing from the lots.
    QCOMPARE(peer->Requests(kCancel).value(0).fparam, QStringLiteral("6020;M2:!;;901;short delivery;worker7;"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    // The comment stays for the next return, although the lots are gone.
    QCOMPARE(screen->editComment->text(), QStringLiteral("short delivery"));
  }

  // A tap on a row, a combo choice or Delete leaves the focus in the lot edit: the next label is
  // looked up as a lot, so is the one scanned while that look-up runs, and neither lands in the
  // comment that the commit then sends.
  void labelsAfterATapAreLookedUpAsLots_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("fparam");
    // Nothing is typed into the comment, so its field must be empty in each expected request. A
    // label that went astray into the comment would show up there.
    QTest::newRow("Other Outbound: a reason chosen") << "Other Outbound"
                                                     << "INV"
                                                     << "reason"
                                                     << "6020;M1:!M2:!N1:!N2:!;;902;;worker7;";
    QTest::newRow("Other Outbound: a cost center chosen") << "Other Outbound"
                                                          << "SHP"
                                                          << "cost center"
                                                          << "6020;M1:!M2:!N1:!N2:!;902;;;worker7;";
    QTest::newRow("Other Outbound: a row tapped") << "Other Outbound"
                                                  << "INV"
                                                  << "row"
                                                  << "6020;M1:!M2:!N1:!N2:!;;;;worker7;";
    QTest::newRow("Cancel Material: a reason chosen") << "Cancel Material"
                                                      << "INV"
                                                      << "reason"
                                                      << "6020;M1:!M2:!N1:!N2:!;;901;;worker7;";
    // The tapped M1 is deleted before the next scans, so the request starts with M2.
    QTest::newRow("Cancel Material: a row tapped and deleted") << "Cancel Material"
                                                               << "INV"
                                                               << "row, Delete"
                                                               << "6020;M2:!N1:!N2:!;;;;worker7;";
  }
  void labelsAfterATapAreLookedUpAsLots() {
    QFETCH(QString, screen);
    QFETCH(QString, category);
    QFETCH(QString, gesture);
    QFETCH(QString, fparam);
    TLotOutScreen* lotOut = OpenLotOut(screen, category);
    QVERIFY(lotOut);
    ScanFor(lotOut->editBarcode, "M1");
    // qobject_cast gives nullptr for the wrong class, so exactly one of the two pointers is set.
    // The conditional expressions below use this to pick the widgets of the opened screen.
    auto* etcOut = qobject_cast<TFrmInvTranLotEtcOut*>(lotOut);
    auto* cancel = qobject_cast<TFrmInvTranInventoryReturnByOrder*>(lotOut);
    if (gesture == "reason") ChooseCode(etcOut ? etcOut->cmbReason : cancel->cmbReasonForReturn, etcOut ? "902" : "901");
    if (gesture == "cost center") ChooseCode(etcOut->cmbCostCenter, "902");
    // Matches both "row" and "row, Delete"; the latter then also clicks Delete for the row just
    // tapped.
    if (gesture.startsWith("row")) TapCell(lotOut->gridLotList, 0, lotOut->COL_LOT);
    if (gesture == "row, Delete") Click(cancel->btnDelete);
    Forget();
    TPdaAnswer held{OutRow("N1")};
    // N2 is scanned while the answer to N1 is still held back, as when a worker scans faster than
    // the server answers. The held answer serves one request only; N2 gets its own from the
    // standard function.
    held.whileHeld = [] { ScanLabel("N2"); };
    peer->AnswerNext(LotFunction(screen, category), held);
    ScanFor(lotOut->editBarcode, "N1");
    QCOMPARE(Fparams(LotFunction(screen, category)), (QStringList{"6020;N1;", "6020;N2;"}));
    // Only the last two rows are compared, because the number of rows before them depends on
    // whether the gesture deleted one.
    QCOMPARE(Column(lotOut->gridLotList, lotOut->COL_LOT).mid(lotOut->gridLotList->rowCount() - 2),
             (QStringList{"N1", "N2"}));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(lotOut->editComment->text().isEmpty());
    QCOMPARE(KeyboardTarget(), lotOut->editBarcode);
    Click(etcOut ? etcOut->btnExecution : cancel->btnReturn);
    // The commit shows the outcome as the server gets it: both late labels among the lots and none
    // in the comment.
    QCOMPARE(Fparams(etcOut ? kEtcOut.arg(category.toLower()) : kCancel), QStringList{fparam});
  }

  // A tap on a row of the picking lists leaves the focus in the scan edit: the next labels are
  // looked up, the one scanned while the first is looked up as well.
  void labelsAfterATapOnAPickingRowAreLookedUp_data() {
    QTest::addColumn<bool>("picking");
    QTest::newRow("Lot Picking List: an order tapped") << false;
    QTest::newRow("Lot Picking: a lot tapped") << true;
  }
  void labelsAfterATapOnAPickingRowAreLookedUp() {
    QFETCH(bool, picking);
    // Lots of 50 keep the total at 100 + 50 + 50 = 200, within the plan, so neither scan is
    // refused for its quantity.
    peer->AnswerWith(kBarcode, [](const TPdaRequest& request) {
      return TPdaAnswer{PickRow(request.fparam.split(';').value(1), "", "50")};
    });
    QLineEdit* edit = nullptr;
    TGrid* grid = nullptr;
    if (picking) {
      auto* screen = OpenPicking();
      QVERIFY(screen);
      edit = screen->editBarcode;
      grid = screen->gridLotList;
    } else {
      auto* list = TForm::Open<TFrmWipViewSalesOrderList>(QStringLiteral("SHP"));
      QVERIFY(WaitForTasks());
      ScanFor(list->editLotId, "L1");
      edit = list->editLotId;
      grid = list->gridOrderList;
    }
    // A scan on the list sends several requests, so only its first function, the one that receives
    // the label, is compared.
    const QString lookUp = picking ? kBarcode : kBox;
    TapCell(grid, 0, 0);
    Forget();
    // Scans L3 while the request for L2 is held, without replacing the prepared answer; this way
    // it works for either look-up function.
    peer->HoldNextRequest([] { ScanLabel("L3"); });
    ScanFor(edit, "L2");
    QCOMPARE(Fparams(lookUp), (QStringList{"6020;L2;", "6020;L3;"}));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(KeyboardTarget(), edit);
    // The scanned lots are added below the registered ones, whereas a new scan on the list
    // replaces its orders, so SO-1 appears once after two scans.
    if (picking)
      QCOMPARE(Column(grid, TFrmWipTranPickingLot::COL_LOT), (QStringList{"F1", "F2", "L2", "L3"}));
    else
      QCOMPARE(Column(grid, TFrmWipViewSalesOrderList::COL_SHIP_ORDER), QStringList{"SO-1"});
  }

  // Lot Picking opens only from the list, so the screenshot pass of the menus never reaches it.
  void lotPickingRendersInEveryLanguage() {
    // The style is set on the whole application and not taken back here, so a test added after
    // this one would run with it.
    ApplyHandheldStyle(*qApp);
    G_DEBUG_MODE = true;
    for (const QString language : {"en", "ko", "vi"}) {
      // The captions are loaded before the list opens, so the forms are built with the language
      // already in place.
      G_LANG = language;
      LoadScreenCaptions(language);
      LoadGridCaptions(language);
      auto* list = TForm::Open<TFrmWipViewSalesOrderList>(QStringLiteral("SHP"));
      QVERIFY(WaitForTasks());
      ScanFor(list->editLotId, "P280336Q100S1");
      QVERIFY(list->gridOrderList->rowCount() > 0);
      TapCell(list->gridOrderList, 0, 0);
      Click(list->btnPick);
      QVERIFY(FrontScreen<TFrmWipTranPickingLot>());
      SaveScreenshot("FrmWipTranPickingLot-SHP-" + language);
      // cleanup() runs only after the last language, so the screens are closed here to let the
      // next round start without the old ones.
      CloseAllScreens();
    }
    // Language and captions are global and outlive the test, so English is put back at the end.
    G_LANG = QStringLiteral("en");
    LoadScreenCaptions(G_LANG);
    LoadGridCaptions(G_LANG);
  }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The .moc include must follow because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestShippingOutbound)
#include "test_shipping_outbound.moc"
