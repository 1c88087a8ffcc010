// Check Inventory, Item Lookup and Lot Status Inquiry through their real widgets, against the test
// middle server over HTTP.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include "core/captions.h"
#include "core/cues.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/text.h"
#include "screens/production/frm_inv_view_stock.h"
#include "screens/production/frm_wip_view_lot_status.h"
#include "screens/production/frm_wip_view_material_list.h"
#include "shell/style.h"
#include "support/screen_test.h"

namespace {
const QString kWarehouse = QStringLiteral("fn_pda_check_inventory_%1_select_warehouse");
const QString kItem = QStringLiteral("fn_pda_check_inventory_%1_select_item_250422");
const QString kInquiry = QStringLiteral("fn_pda_check_inventory_%1_select_inquiry_250421");
const QString kStock = QStringLiteral("fn_pda_check_inventory_%1_select_stock");
const QString kLookup = QStringLiteral("fn_pda_item_lookup_select_item");
const QString kLotStatus = QStringLiteral("fn_pda_lot_status_inquiry_select_%1_lot_250528");

// Lot, qty, rack, warehouse, pallet, PQS, rack stock.
QStringList StockRow(const QString& lot, const QString& rack) {
  return {
      JsonString(lot), "100", JsonString(rack), JsonString("1000"), JsonString(""), JsonString("P910088Q100S" + lot), "200"};
}
QStringList ItemRow(const QString& code, const QString& name) {
  return {JsonString(code), JsonString(code.right(6)), JsonString(name), JsonString("원재료"), JsonString("EA")};
}
// Item, MES item, step, box id, qty, rack, item type, warehouse, pallet, table.
TPdaAnswer LotStatusRow(const QString& step, const QString& table) {
  return {{JsonString("KM-C30002"), JsonString("910088"), JsonString(step), JsonString(""), "100", JsonString("A-01-01"),
           JsonString("원재료"), JsonString("1000"), JsonString("PLT1"), JsonString(table)}};
}

}  // namespace

class TestInquiries : public TScreenTest {
  Q_OBJECT

  template <class T>
  T* Open(const QString& category) {
    CloseAllScreens();
    auto* screen = TScreenTest::Open<T>(category);
    if (!screen) return nullptr;
    Forget();
    return screen;
  }

  // The item search opened from the stock screen, with a search for "KM" typed and listed.
  TFrmWipViewMaterialList* SearchFrom(TFrmInvViewStock* stock) {
    Click(stock->btnItemNo);
    auto* search = FrontScreen<TFrmWipViewMaterialList>();
    if (!search || KeyboardTarget() != search->editItemNo) return nullptr;
    QTest::keyClicks(KeyboardTarget(), QStringLiteral("KM"));
    Click(search->btnInquiry);
    return search;
  }

  // An item of the list picked and handed over: the stock screen shows its name and lots.
  bool PickFrom(TFrmInvViewStock* stock, int row) {
    auto* search = SearchFrom(stock);
    if (!search) return false;
    TapCell(search->gridMaterialList, row, search->COL_ZBISMT);
    Click(search->btnPick);
    return FrontScreen<TFrmInvViewStock>() == stock;
  }

  // The worker empties the search text with a tap on its caption, then types a new one and Enter.
  void SearchAgain(TFrmWipViewMaterialList* search, const QString& text) {
    Tap(search->findChild<QLabel*>(QStringLiteral("lblCaptionItemNo")));
    QVERIFY(search->editItemNo->text().isEmpty());
    ScanFor(search->editItemNo, text);
  }

 private slots:
  void initTestCase() { StartSession(); }

  void init() {
    G_DEBUG_MODE = false;
    for (const QString c : {"inv", "shp"}) {
      peer->Answer(kWarehouse.arg(c), {{JsonString("1000"), JsonString("Raw material warehouse")},
                                       {JsonString("8220"), JsonString("Line 1 material store")}});
      peer->Answer(kItem.arg(c), {{JsonString("KM-C30002")}});
      peer->Answer(kInquiry.arg(c), {StockRow("M1", "A-01-01"), StockRow("M2", "A-01-01")});
      peer->Answer(kStock.arg(c), {{"200"}});
      peer->Answer(kLotStatus.arg(c), LotStatusRow("MI", "mm_meterial"));
    }
    peer->Answer(kLookup, {ItemRow("KM-C30002", "Connector housing 30P"), ItemRow("KM-T10045", "Terminal pin 0.64")});
  }

  void cleanup() { CloseAllScreens(); }

  // --- Check Inventory ---------------------------------------------------------------------------
  void stockOpensWithAllWarehouses() {
    CloseAllScreens();
    peer->ClearRequests();
    auto* stock = TForm::Open<TFrmInvViewStock>(QStringLiteral("SHP"));
    QVERIFY(WaitForTasks());
    QCOMPARE(Fparams(kWarehouse.arg("shp")), QStringList{"6020;"});
    QCOMPARE(stock->cmbWarehouse->count(), 3);
    QCOMPARE(stock->cmbWarehouse->currentIndex(), 0);
    QCOMPARE(stock->cmbWarehouse->itemText(1), QStringLiteral("1000.Raw material warehouse"));
    QCOMPARE(stock->lblHeader->text(), QStringLiteral("Check Inventory (SHP)"));
    QVERIFY(stock->editItemNo->hasFocus());
  }

  void stockChainListsTheItemFound_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("oper");
    QTest::newRow("all warehouses") << ""
                                    << "";
    QTest::newRow("one warehouse") << "8220"
                                   << "8220";
  }

  void stockChainListsTheItemFound() {
    QFETCH(QString, warehouse);
    QFETCH(QString, oper);
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    if (!warehouse.isEmpty()) ChooseCode(stock->cmbWarehouse, warehouse);
    ScanFor(stock->editItemNo, QStringLiteral("P910088Q100S250301010001116300"));
    // The label searches for its normal form; the item found is asked for next.
    const QString search = Fparams(kItem.arg("inv")).value(0);
    QVERIFY2(search.startsWith("6020;P910088Q100S") && search.endsWith(";"), qPrintable(search));
    QCOMPARE(Fparams(kInquiry.arg("inv")), QStringList{"6020;KM-C30002;" + oper + ";"});
    QCOMPARE(Fparams(kStock.arg("inv")), QStringList{"6020;KM-C30002;" + oper + ";"});
    // The label names no item: the one found is named as Item Lookup finds it.
    QCOMPARE(Fparams(kLookup), QStringList{"6020;KM-C30002;;"});
    QCOMPARE(stock->lblItemNo->text(), QStringLiteral("KM-C30002"));
    QCOMPARE(stock->lblItemName->text(), QStringLiteral("Connector housing 30P"));
    QCOMPARE(Column(stock->gridStockList, stock->COL_LOT), (QStringList{"M1", "M2"}));
    QCOMPARE(stock->gridStockList->Cell(0, stock->COL_RACK_QTY), QStringLiteral("200"));
    QCOMPARE(stock->lblStockQty->text(), QStringLiteral("200"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(stock->editItemNo->text().isEmpty());
    QVERIFY(stock->btnItemNo->isEnabled());
  }

  // Keys never reach a combo's own type-ahead: a label scanned after a warehouse was chosen by taps
  // goes to the item edit and is looked up in that warehouse, whose choice stays.
  void labelAfterAWarehouseChosenByTapsIsLookedUpThere() {
    peer->Answer(kWarehouse.arg("inv"), {{JsonString("1000"), JsonString("Raw material warehouse")},
                                         {JsonString("9200"), JsonString("Semi-finished warehouse")}});
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    ChooseCode(stock->cmbWarehouse, QStringLiteral("1000"));
    ScanFor(stock->editItemNo, QStringLiteral("910088"));
    QCOMPARE(Fparams(kItem.arg("inv")), QStringList{"6020;910088;"});
    QCOMPARE(Fparams(kInquiry.arg("inv")), QStringList{"6020;KM-C30002;1000;"});
    QCOMPARE(stock->cmbWarehouse->currentText(), QStringLiteral("1000.Raw material warehouse"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QCOMPARE(KeyboardTarget(), stock->editItemNo);
  }

  void stockChainStopsAtEachFailure_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    // An item found is named (one request to Item Lookup) before its lots are asked for.
    QTest::newRow("item unknown") << kItem << TPdaAnswer{} << 1 << 0 << "[0] No data found.";
    QTest::newRow("no lots in stock") << kInquiry << TPdaAnswer{} << 3 << 0 << "[0] No data found.";
    QTest::newRow("stock total fails") << kStock << TPdaAnswer::Exception("DataError", "80011", "x") << 4 << 2
                                       << "[DataError] There is no lot data.";
  }

  void stockChainStopsAtEachFailure() {
    QFETCH(QString, failing);
    QFETCH(TPdaAnswer, answer);
    QFETCH(int, requests);
    QFETCH(int, rows);
    QFETCH(QString, message);
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    peer->Answer(failing.arg("inv"), answer);
    ScanFor(stock->editItemNo, QStringLiteral("KM-C30002"));
    QCOMPARE(peer->Requests().size(), requests);
    QCOMPARE(stock->gridStockList->rowCount(), rows);
    QVERIFY(stock->lblStockQty->text().isEmpty());
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QVERIFY(stock->editItemNo->text().isEmpty());
    // An item found stays named, its lots or not: the worker knows what has no stock.
    QCOMPARE(stock->lblItemNo->text(), failing == kItem ? QString() : QStringLiteral("KM-C30002"));
  }

  // The item's name comes from Item Lookup, which finds every item holding the text: only the item
  // found itself names it. Where Item Lookup does not find it or fails, the number stands alone
  // and the worker is not troubled: the lots are listed as ever.
  void theItemFoundIsNamed_data() {
    QTest::addColumn<TPdaAnswer>("lookup");
    QTest::addColumn<QString>("name");
    QTest::newRow("among others") << TPdaAnswer{{ItemRow("KM-C30002A", "Connector cover"),
                                                 ItemRow("KM-C30002", "Connector housing 30P")}}
                                  << "Connector housing 30P";
    QTest::newRow("only others") << TPdaAnswer{{ItemRow("KM-C30002A", "Connector cover")}} << "";
    QTest::newRow("none") << TPdaAnswer{} << "";
    QTest::newRow("look-up fails") << TPdaAnswer::Exception("IntegrityError", "80014", "short") << "";
  }

  void theItemFoundIsNamed() {
    QFETCH(TPdaAnswer, lookup);
    QFETCH(QString, name);
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("SHP"));
    peer->Answer(kLookup, lookup);
    ScanFor(stock->editItemNo, QStringLiteral("P910088Q100S250315010003116300"));
    QCOMPARE(stock->lblItemNo->text(), QStringLiteral("KM-C30002"));
    QCOMPARE(stock->lblItemName->text(), name);
    QVERIFY(stock->lblItemNo->isVisible());
    QCOMPARE(stock->gridStockList->rowCount(), 2);
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(KeyboardTarget(), stock->editItemNo);
  }

  // Labels of one item scanned one after the other: its name is asked for once, and shown again
  // after every scan, a label typed while the first is looked up included.
  void labelsOfOneItemAskItsNameOnce() {
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    peer->HoldNextRequest([] { ScanLabel(QStringLiteral("P910088Q100S250315010004116300")); });
    ScanFor(stock->editItemNo, QStringLiteral("P910088Q100S250315010003116300"));
    ScanFor(stock->editItemNo, QStringLiteral("P910088Q100S250315010005116300"));
    QCOMPARE(Fparams(kItem.arg("inv")).size(), 3);
    QCOMPARE(Fparams(kLookup), QStringList{"6020;KM-C30002;;"});
    QCOMPARE(stock->lblItemNo->text(), QStringLiteral("KM-C30002"));
    QCOMPARE(stock->lblItemName->text(), QStringLiteral("Connector housing 30P"));
    QCOMPARE(cues.Played(), QStringList(3, Cue::Dding));
  }

  void stockRefusesAnEmptyInput() {
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    ScanFor(stock->editItemNo, QStringLiteral("   "));
    QVERIFY(peer->Requests().isEmpty());
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data to be retrieved is blank."});
  }

  void typingEmptiesTheItemName() {
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    QVERIFY(PickFrom(stock, 0));
    QCOMPARE(stock->lblItemName->text(), QStringLiteral("Connector housing 30P"));
    QCOMPARE(stock->lblItemNo->text(), QStringLiteral("KM-C30002"));
    QTest::keyClicks(KeyboardTarget(), QStringLiteral("K"));
    QCOMPARE(stock->editItemNo->text(), QStringLiteral("K"));
    QVERIFY(stock->lblItemName->text().isEmpty());
    QVERIFY(stock->lblItemNo->text().isEmpty());
  }

  void clearEmptiesTheStockScreen() {
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    ScanFor(stock->editItemNo, QStringLiteral("KM-C30002"));
    Click(stock->btnClear);
    QCOMPARE(stock->gridStockList->rowCount(), 0);
    QVERIFY(stock->lblStockQty->text().isEmpty());
    QVERIFY(stock->lblItemNo->text().isEmpty());
    QVERIFY(stock->lblItemName->text().isEmpty());
    QCOMPARE(stock->cmbWarehouse->currentIndex(), -1);
    peer->ClearRequests();
    ScanFor(stock->editItemNo, QStringLiteral("KM-C30002"));
    QCOMPARE(Fparams(kStock.arg("inv")), QStringList{"6020;KM-C30002;;"});
  }

  // --- Item Lookup and the hand-over ---------------------------------------------------------------
  void pickHandsTheItemOverAndRunsTheInquiry() {
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("SHP"));
    auto* search = SearchFrom(stock);
    QVERIFY(search);
    QCOMPARE(search->lblHeader->text(), QStringLiteral("Item Lookup (SHP)"));
    QCOMPARE(Fparams(kLookup), QStringList{"6020;KM;;"});
    QCOMPARE(Column(search->gridMaterialList, search->COL_MCODE), (QStringList{"KM-C30002", "KM-T10045"}));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    // A tap anywhere on the row chooses it, the item number's own cell included.
    TapCell(search->gridMaterialList, 1, search->COL_MCODE);
    QCOMPARE(search->lblSelectedItemNo->text(), QStringLiteral("KM-T10045"));
    TapCell(search->gridMaterialList, 0, search->COL_ZBISMT);
    QCOMPARE(search->lblSelectedItemNo->text(), QStringLiteral("KM-C30002"));
    TapCell(search->gridMaterialList, 1, search->COL_ZBISMT);
    QCOMPARE(search->lblSelectedItemNo->text(), QStringLiteral("KM-T10045"));
    peer->Answer(kItem.arg("shp"), {{JsonString("KM-T10045")}});
    Click(search->btnPick);
    QCOMPARE(FrontScreen<TFrmInvViewStock>(), stock);
    QCOMPARE(Fparams(kItem.arg("shp")), QStringList{"6020;KM-T10045;"});
    QCOMPARE(stock->lblItemNo->text(), QStringLiteral("KM-T10045"));
    QCOMPARE(stock->lblItemName->text(), QStringLiteral("Terminal pin 0.64"));
    QCOMPARE(Fparams(kLookup), QStringList{"6020;KM;;"});  // the name handed over is not asked for again
    QCOMPARE(stock->gridStockList->rowCount(), 2);
    QVERIFY(stock->editItemNo->text().isEmpty());
  }

  // The name handed over describes another item than the one found: the one found is named.
  void handedOverNameGivesWayToTheItemFound() {
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    auto* search = SearchFrom(stock);
    QVERIFY(search);
    TapCell(search->gridMaterialList, 1, search->COL_ZPTYPE);
    Click(search->btnPick);  // the server resolves the search to KM-C30002
    QCOMPARE(Fparams(kInquiry.arg("inv")), QStringList{"6020;KM-C30002;;"});
    QCOMPARE(Fparams(kLookup).last(), QStringLiteral("6020;KM-C30002;;"));
    QCOMPARE(stock->lblItemNo->text(), QStringLiteral("KM-C30002"));
    QCOMPARE(stock->lblItemName->text(), QStringLiteral("Connector housing 30P"));
  }

  void leavingWithoutPickHandsNothingOver_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("back") << "back";
    QTest::newRow("back key") << "back key";
    QTest::newRow("home") << "home";
  }

  void leavingWithoutPickHandsNothingOver() {
    QFETCH(QString, how);
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    QVERIFY(PickFrom(stock, 0));  // an item shown with its name, the edit ready for the next one
    auto* search = SearchFrom(stock);
    QVERIFY(search);
    TapCell(search->gridMaterialList, 1, search->COL_ZBISMT);
    peer->ClearRequests();
    if (how == "back") {
      Click(search->btnBack);
    } else if (how == "back key") {
      dialogs.AnswerNext(true);
      QTest::keyClick(KeyboardTarget(), Qt::Key_Back);
      QVERIFY(WaitForTasks());
    } else {
      Click(search->btnHome);
    }
    QVERIFY(peer->Requests().isEmpty());
    if (how != "home") {
      QCOMPARE(FrontScreen<TFrmInvViewStock>(), stock);
      QVERIFY(stock->editItemNo->text().isEmpty());
      QCOMPARE(stock->lblItemName->text(), QStringLiteral("Connector housing 30P"));
      QCOMPARE(stock->gridStockList->rowCount(), 2);
    }
  }

  void pickNeedsARowOfTheCurrentList_data() {
    QTest::addColumn<QString>("after");
    QTest::newRow("nothing chosen") << "";
    QTest::newRow("cleared") << "clear";
    QTest::newRow("searched again") << "search";
  }

  void pickNeedsARowOfTheCurrentList() {
    QFETCH(QString, after);
    auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
    auto* search = SearchFrom(stock);
    QVERIFY(search);
    if (!after.isEmpty()) TapCell(search->gridMaterialList, 0, search->COL_ZBISMT);
    if (after == "clear") Click(search->btnClear);
    if (after == "search") Click(search->btnInquiry);  // the search text stays
    QVERIFY(search->TossMatId().isEmpty());
    cues.Clear();
    dialogs.Clear();
    Click(search->btnPick);
    QCOMPARE(FrontScreen<TFrmWipViewMaterialList>(), search);
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QCOMPARE(dialogs.Messages(), QStringList{"[info] Select grid contents."});
  }

  void itemSearchSendsTextAndType() {
    auto* search = Open<TFrmWipViewMaterialList>(QStringLiteral("INV"));
    QCOMPARE(search->cmbItemType->count(), 7);
    QCOMPARE(search->cmbItemType->currentIndex(), 0);
    Choose(search->cmbItemType, 1);
    // The worker reads the type's name in the session language; the plant's own value is sent.
    QCOMPARE(search->cmbItemType->currentText(), QStringLiteral("Raw material"));
    // A label is searched as typed: item numbers are no PQS labels.
    ScanFor(search->editItemNo, QStringLiteral(" PM-100Q10S2506018001 "));
    QCOMPARE(Fparams(kLookup), QStringList{"6020;PM-100Q10S2506018001;원재료;"});
    QCOMPARE(search->editItemNo->text(), QStringLiteral(" PM-100Q10S2506018001 "));  // stays for a refined search
  }

  void itemSearchFailures_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << " " << TPdaAnswer{} << Cue::Bad << "[info] The data to be retrieved is blank.";
    QTest::newRow("no items") << "ZZ" << TPdaAnswer{} << Cue::Ng1 << "[0] No data found.";
    QTest::newRow("too short") << "K" << TPdaAnswer::Exception("IntegrityError", "80014", "short") << Cue::Ng1
                               << "[IntegrityError] It is less than the minimum word length.";
  }

  void itemSearchFailures() {
    QFETCH(QString, text);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    auto* search = Open<TFrmWipViewMaterialList>(QStringLiteral("INV"));
    ScanFor(search->editItemNo, QStringLiteral("KM"));
    peer->Answer(kLookup, answer);
    Forget();
    SearchAgain(search, text);
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(search->gridMaterialList->rowCount(), 0);
  }

  // --- Lot Status Inquiry ------------------------------------------------------------------------
  void lotStatusShowsTheLotAndItsStatusName_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("statusName");
    QTest::newRow("in stock") << "INV"
                              << "MI"
                              << "mm_meterial"
                              << "[stock] Items in stock";
    QTest::newRow("issued, waiting") << "INV"
                                     << "N"
                                     << "mm_out"
                                     << "[out] Awaiting material receipt";
    QTest::newRow("issued, confirmed") << "INV"
                                       << "Y"
                                       << "mm_out"
                                       << "[out] Material withdrawal confirmed";
    QTest::newRow("shipped") << "SHP"
                             << "Y"
                             << "sd_out"
                             << "[out] Sales delivery completed";
    QTest::newRow("unknown status") << "SHP"
                                    << "ZZ"
                                    << "pp_lot"
                                    << "SHP:pp_lot:ZZ";
  }

  void lotStatusShowsTheLotAndItsStatusName() {
    QFETCH(QString, category);
    QFETCH(QString, step);
    QFETCH(QString, table);
    QFETCH(QString, statusName);
    auto* screen = Open<TFrmWipViewLotStatus>(category);
    peer->Answer(kLotStatus.arg(category.toLower()), LotStatusRow(step, table));
    ScanFor(screen->editLotId, QStringLiteral(" M0000008 "));
    QCOMPARE(Fparams(kLotStatus.arg(category.toLower())), QStringList{"6020;M0000008;"});
    QCOMPARE(screen->editResultLotId->text(), QStringLiteral("M0000008"));
    QCOMPARE(screen->editItemNo->text(), QStringLiteral("KM-C30002"));
    QCOMPARE(screen->editMesItemNo->text(), QStringLiteral("910088"));
    QCOMPARE(screen->editCurrentProcess->text(), QStringLiteral("1000"));
    QCOMPARE(screen->editRackLocation->text(), QStringLiteral("A-01-01"));
    QCOMPARE(screen->editQty->text(), QStringLiteral("100"));
    QCOMPARE(screen->editPallet->text(), QStringLiteral("PLT1"));
    QCOMPARE(screen->editItemType->text(), QStringLiteral("Raw material"));  // the plant keeps "원재료"
    QCOMPARE(screen->editStep->text(), step);
    QCOMPARE(screen->editStepMsg->text(), statusName);
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(screen->editLotId->text().isEmpty());
  }

  void lotStatusFailuresLeaveTheFieldsEmpty_data() {
    QTest::addColumn<QString>("lot");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << TPdaAnswer{} << Cue::Bad << "[info] The Lot Id to be searched is blank.";
    QTest::newRow("unknown lot") << "X9" << TPdaAnswer{} << Cue::Ng1 << "[0] No data found.";
  }

  void lotStatusFailuresLeaveTheFieldsEmpty() {
    QFETCH(QString, lot);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    auto* screen = Open<TFrmWipViewLotStatus>(QStringLiteral("INV"));
    ScanFor(screen->editLotId, QStringLiteral("M0000001"));
    peer->Answer(kLotStatus.arg("inv"), answer);
    cues.Clear();
    ScanFor(screen->editLotId, lot);
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QVERIFY(screen->editResultLotId->text().isEmpty());  // nothing shown is of the lot before
    QVERIFY(screen->editItemNo->text().isEmpty());
    QVERIFY(screen->editStepMsg->text().isEmpty());
  }

  // The results name the lot they are for, as it was scanned (a label as the label): a label
  // scanned while a lot is looked up is looked up next, and what shows at the end is all its own.
  void lotStatusNamesTheLotItsResultsAreFor() {
    peer->AnswerWith(kLotStatus.arg("inv"), [](const TPdaRequest& request) {
      TPdaAnswer answer = LotStatusRow("MI", "mm_meterial");
      if (request.fparam.contains('P')) answer.rows[0][0] = JsonString("KM-W40001");
      return answer;
    });
    auto* screen = Open<TFrmWipViewLotStatus>(QStringLiteral("INV"));
    peer->HoldNextRequest([] { ScanLabel(QStringLiteral("P930011Q200S250410020001116165")); });
    ScanFor(screen->editLotId, QStringLiteral("M0000001"));
    QCOMPARE(Fparams(kLotStatus.arg("inv")), (QStringList{"6020;M0000001;", "6020;P930011Q200S250410020001116165;"}));
    QCOMPARE(screen->editResultLotId->text(), QStringLiteral("P930011Q200S250410020001116165"));
    QCOMPARE(screen->editItemNo->text(), QStringLiteral("KM-W40001"));
    QVERIFY(screen->editResultLotId->isVisible());
    QVERIFY(screen->editLotId->text().isEmpty());
    QCOMPARE(KeyboardTarget(), screen->editLotId);
  }

  // The results are read, never typed into: a tap on one leaves the focus in the lot edit, so the
  // next label is looked up.
  void tapOnAResultKeepsTheFocusForTheNextLot() {
    auto* screen = Open<TFrmWipViewLotStatus>(QStringLiteral("INV"));
    ScanFor(screen->editLotId, QStringLiteral("M0000001"));
    for (QLineEdit* result : {screen->editItemNo, screen->editStepMsg}) {
      Tap(result);
      QCOMPARE(KeyboardTarget(), screen->editLotId);
    }
    ScanFor(screen->editLotId, QStringLiteral("M0000002"));
    QCOMPARE(Fparams(kLotStatus.arg("inv")), (QStringList{"6020;M0000001;", "6020;M0000002;"}));
    QCOMPARE(screen->editResultLotId->text(), QStringLiteral("M0000002"));
    QCOMPARE(screen->editItemNo->text(), QStringLiteral("KM-C30002"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
  }

  // --- The screens as the worker sees them, in the three languages ----------------------------------
  void screensRenderInEveryLanguage() {
    const THandheldLook look;
    for (const QString language : {"en", "ko", "vi"}) {
      G_LANG = language;
      LoadScreenCaptions(G_LANG);
      LoadGridCaptions(G_LANG);
      auto* stock = Open<TFrmInvViewStock>(QStringLiteral("INV"));
      auto* search = SearchFrom(stock);
      QVERIFY(search);
      TapCell(search->gridMaterialList, 0, search->COL_ZBISMT);
      SaveScreenshot(QStringLiteral("FrmWipViewMaterialList-INV-%1").arg(language));
      Click(search->btnPick);  // the item's lots, with the name handed over
      QCOMPARE(FrontScreen<TFrmInvViewStock>(), stock);
      SaveScreenshot(QStringLiteral("FrmInvViewStock-filled-%1").arg(language));
      auto* lot = Open<TFrmWipViewLotStatus>(QStringLiteral("INV"));
      ScanFor(lot->editLotId, QStringLiteral("M0000001"));
      SaveScreenshot(QStringLiteral("FrmWipViewLotStatus-filled-%1").arg(language));
    }
    G_LANG = QStringLiteral("en");
    LoadScreenCaptions(G_LANG);
    LoadGridCaptions(G_LANG);
  }
};

QTEST_MAIN(TestInquiries)
#include "test_inquiries.moc"
