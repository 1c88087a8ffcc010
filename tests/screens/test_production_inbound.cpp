// Inbound Semi-finished and Product Inbound through their real widgets, against the test middle
// server over HTTP.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "screens/production/frm_wip_tran_change_location_prod_oper.h"
#include "screens/production/frm_wip_tran_change_location_ship_oper.h"
#include "support/screen_test.h"

namespace {
// Each screen has a look-up and a store function of its own. The shared tests pick the pair by
// their products flag.
const QString kSemiLot = QStringLiteral("fn_pda_inbound_semi_finished_select_lot");
const QString kSemiStore = QStringLiteral("fn_pda_inbound_semi_finished_insert_warehousing");
const QString kProductLot = QStringLiteral("fn_pda_product_inbound_select_lot");
const QString kProductStore = QStringLiteral("fn_pda_product_inbound_insert_warehousing");
// Product Inbound fills its warehouse box from this function, with its category in lower case in
// place of %1.
const QString kWarehouses = QStringLiteral("fn_pda_create_pallet_%1_select_warehouse");

// A production lot: lot, PQS, box id, box PQS, item, description, MES item, type, qty, move no, date.
QStringList LotRow(const QString& lot, const QString& box, const QString& qty) {
  // PQS and box PQS are the lot with a P and the box with a Q in front: L1 in BOX1 has PL1 and
  // QBOX1. All four differ, so a test can scan each one alone. A lot without a box gets an empty
  // box PQS, not a bare Q.
  return {JsonString(lot),
          JsonString("P" + lot),
          JsonString(box),
          JsonString(box.isEmpty() ? "" : "Q" + box),
          JsonString("D280336-BK"),
          JsonString("Wire harness"),
          JsonString("280336"),
          JsonString("FERT"),
          qty,
          JsonString("MV1"),
          JsonString("2025-05-20 22:45:00")};
}

}  // namespace

// Both screens derive from TInboundScreen, so most tests run twice through that base, once for
// each data row of bothScreens. Where the screens differ, in function names or the choice of a
// warehouse, the products flag decides.
class TestProductionInbound : public TScreenTest {
  Q_OBJECT

  // A label scanned into the scan edit, where the screen keeps the focus between labels.
  static void Scan(TInboundScreen* screen, const QString& text) { ScanFor(screen->editBarcode, text); }

  static void Store(TInboundScreen* screen) { Click(screen->btnWarehousing); }

  // One screen of each kind, with its look-up and commit function.
  void bothScreens() {
    // Kept outside the private slots, so Qt Test does not run it as a test; the _data slots call
    // it.
    QTest::addColumn<bool>("products");
    QTest::newRow("semi-finished") << false;
    QTest::newRow("products") << true;
  }

  TInboundScreen* OpenEither(bool products) {
    if (products) return Open<TFrmWipTranChangeLocationShipOper>(QStringLiteral("SHP"));
    return Open<TFrmWipTranChangeLocationProdOper>(QStringLiteral("INV"));
  }

  static void ChooseWarehouse(TInboundScreen* screen, const QString& code) {
    // Semi-finished goods have no warehouse to choose, so the cast gives null for that screen and
    // nothing is done. The tests can call this for either one.
    if (auto* products = qobject_cast<TFrmWipTranChangeLocationShipOper*>(screen))
      ChooseCode(products->cmbToWarehouse, code);
  }

 private slots:
  void initTestCase() { StartSession(); }

  void init() {
    G_DEBUG_MODE = false;
    // Set again before every test and row, because tests replace these answers and a replaced one
    // would carry over. The part before the dot is the code the tests choose by, such as 9240.
    for (const QString& c : {QStringLiteral("inv"), QStringLiteral("shp")})
      peer->Answer(kWarehouses.arg(c), {{JsonString("9220.Sales warehouse A")}, {JsonString("9240.Sales warehouse B")}});
    // The quantities add up to 100 + 250.5 + 1 = 351.5, and L3 has no box, so both kinds of lot
    // are in every list.
    for (const QString& f : {kSemiLot, kProductLot})
      peer->Answer(f, {LotRow("L1", "BOX1", "100"), LotRow("L2", "BOX1", "250.5"), LotRow("L3", "", "1")});
    peer->Answer(kSemiStore, {});
    peer->Answer(kProductStore, {});
    // Drops recorded requests, cues and messages; the answers just set stay.
    Forget();
  }

  void cleanup() { CloseAllScreens(); }

  void productInboundLoadsTheWarehousesOfItsFlow_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("fparam");
    QTest::newRow("SHP") << "SHP"
                         << "6020;S004;";
    QTest::newRow("INV") << "INV"
                         << "6020;;";
  }

  void productInboundLoadsTheWarehousesOfItsFlow() {
    QFETCH(QString, category);
    QFETCH(QString, fparam);
    auto* screen = Open<TFrmWipTranChangeLocationShipOper>(category);
    QVERIFY(screen);
    // init has cleared the log, so the single request is the one the screen sends on opening.
    QCOMPARE(peer->Requests().size(), 1);
    QCOMPARE(peer->LastRequest().fname, kWarehouses.arg(category.toLower()));
    QCOMPARE(peer->LastRequest().fparam, fparam);
    QCOMPARE(screen->cmbToWarehouse->count(), 2);
    // No warehouse is preselected: the worker has to choose one before storing.
    QCOMPARE(screen->cmbToWarehouse->currentIndex(), -1);
  }

  void scanListsCountsAndSums_data() { bothScreens(); }
  void scanListsCountsAndSums() {
    QFETCH(bool, products);
    auto* screen = OpenEither(products);
    QVERIFY(screen);
    // Opening Product Inbound has already asked for the warehouses; that request is not part of
    // the scan.
    Forget();
    // The spaces around the label are trimmed before it is sent.
    Scan(screen, QStringLiteral(" QBOX1 "));
    QCOMPARE(peer->LastRequest().fname, products ? kProductLot : kSemiLot);
    QCOMPARE(peer->LastRequest().fparam, QStringLiteral("6020;QBOX1;"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(screen->lblScanCount->text(), QStringLiteral("3"));
    QCOMPARE(screen->lblScanQty->text(), QStringLiteral("351.5"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(screen->editBarcode->text().isEmpty());
  }

  void listedLabelsAreRefusedWithoutSound_data() { bothScreens(); }
  void listedLabelsAreRefusedWithoutSound() {
    QFETCH(bool, products);
    auto* screen = OpenEither(products);
    QVERIFY(screen);
    // One scan lists all three lots, so each label below belongs to a listed row, though only L1
    // was scanned.
    Scan(screen, QStringLiteral("L1"));
    // Its box, its box PQS, its PQS, the lot itself.
    for (const QString& again :
         {QStringLiteral("BOX1"), QStringLiteral("QBOX1"), QStringLiteral("PL2"), QStringLiteral("L3")}) {
      Forget();
      Scan(screen, again);
      QCOMPARE(dialogs.Messages(), QStringList{"[info] This barcode is already on the list."});
      // A listed label gives the message without a cue, while the blank label further down plays
      // Bad.
      QCOMPARE(cues.Played(), QStringList{});
      QVERIFY(peer->Requests().isEmpty());
    }
    Forget();
    Scan(screen, QStringLiteral("   "));
    QCOMPARE(dialogs.Messages(),
             QStringList{"[info] Barcode information was not entered. Please enter the barcode information."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
  }

  void lotsBroughtByAnotherLabelAreListedOnce_data() { bothScreens(); }
  void lotsBroughtByAnotherLabelAreListedOnce() {
    QFETCH(bool, products);
    auto* screen = OpenEither(products);
    QVERIFY(screen);
    Scan(screen, QStringLiteral("L1"));
    // MV1 is the move number of the listed rows, which is not among the values checked for
    // duplicates, so the label is sent. L3 comes back a second time and is skipped; L4 adds 2,
    // which makes four lots and 351.5 + 2 = 353.5.
    peer->Answer(products ? kProductLot : kSemiLot, {LotRow("L3", "", "1"), LotRow("L4", "", "2")});
    Scan(screen, QStringLiteral("MV1"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3", "L4"}));
    QCOMPARE(screen->lblScanCount->text(), QStringLiteral("4"));
    QCOMPARE(screen->lblScanQty->text(), QStringLiteral("353.5"));
  }

  void warehousingStoresTheWholeList_data() { bothScreens(); }
  void warehousingStoresTheWholeList() {
    QFETCH(bool, products);
    auto* screen = OpenEither(products);
    QVERIFY(screen);
    Scan(screen, QStringLiteral("QBOX1"));
    ChooseWarehouse(screen, QStringLiteral("9240"));
    ScanInto(screen->editMoveRack, QStringLiteral(" R-1 "));
    // Product Inbound readies the scan edit for the next label; Inbound Semi-finished too, so that
    // a label scanned after the rack is listed rather than written into the rack.
    QCOMPARE(KeyboardTarget(), screen->editBarcode);
    Forget();
    Store(screen);
    const TPdaRequest sent = peer->Requests(products ? kProductStore : kSemiStore).last();
    QCOMPARE(sent.ftype, QStringLiteral("insert"));
    // The rack is sent trimmed, and each lot is followed by ":!". Inbound Semi-finished sends
    // warehouse 9200 without any choice by the worker.
    QCOMPARE(sent.fparam, QStringLiteral("6020;%1;R-1;L1:!L2:!L3:!;worker7;").arg(products ? "9240" : "9200"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QVERIFY(screen->lblScanCount->text().isEmpty());
    QVERIFY(screen->lblScanQty->text().isEmpty());
    QVERIFY(screen->editMoveRack->text().isEmpty());
    QVERIFY(screen->editBarcode->hasFocus());
    // The cast holds because products is true only for this screen. The choice is cleared with the
    // list, so the next list cannot go to the previous warehouse by oversight.
    if (products) QCOMPARE(static_cast<TFrmWipTranChangeLocationShipOper*>(screen)->cmbToWarehouse->currentIndex(), -1);
  }

  // The checks run in a fixed order. At first both the list and the warehouse are missing, and the
  // message is about the list; once a lot is listed, the missing warehouse is reported. Neither
  // tap gets as far as a request.
  void warehousingChecks() {
    auto* screen = Open<TFrmWipTranChangeLocationShipOper>(QStringLiteral("SHP"));
    QVERIFY(screen);
    Store(screen);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] There is no scanned barcode information."});
    Scan(screen, QStringLiteral("L1"));
    Forget();
    Store(screen);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] There is no selected combo box content."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests().isEmpty());
  }

  void refusedWarehousingKeepsTheList_data() { bothScreens(); }
  void refusedWarehousingKeepsTheList() {
    QFETCH(bool, products);
    auto* screen = OpenEither(products);
    QVERIFY(screen);
    // Replaces the success answer from init, which sets it again before the next row.
    peer->Answer(products ? kProductStore : kSemiStore, TPdaAnswer::Exception("IntegrityError", "80055", "rack"));
    Scan(screen, QStringLiteral("QBOX1"));
    ChooseWarehouse(screen, QStringLiteral("9220"));
    ScanInto(screen->editMoveRack, QStringLiteral("C-01-01"));  // a rack of another warehouse
    Forget();
    Store(screen);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages().size(), 1);
    QVERIFY(dialogs.Messages().first().startsWith("[IntegrityError] "));
    // Lots, rack and count all stay, so the worker can correct the rack and store again without
    // scanning everything anew.
    QCOMPARE(screen->gridLotList->rowCount(), 3);
    QCOMPARE(screen->editMoveRack->text(), QStringLiteral("C-01-01"));
    QCOMPARE(screen->lblScanCount->text(), QStringLiteral("3"));
  }

  void onlyProductInboundRewritesAPqsLabel() {
    // A plant "6020" label whose serial's seventh character is "8" takes its normal form.
    const QString label = QStringLiteral("PM-100Q10S2506018001");
    // The serial after PM-100Q10S is 2506018001, and its seventh character is the 8 that calls for
    // the rewrite. This screen still sends the label as scanned.
    auto* semi = Open<TFrmWipTranChangeLocationProdOper>(QStringLiteral("INV"));
    QVERIFY(semi);
    Scan(semi, label);
    QCOMPARE(peer->Requests(kSemiLot).last().fparam, "6020;" + label + ";");
    CloseAllScreens();
    auto* products = Open<TFrmWipTranChangeLocationShipOper>(QStringLiteral("SHP"));
    QVERIFY(products);
    Scan(products, label);
    // Checks that the label was changed, not what its normal form looks like.
    QVERIFY(peer->Requests(kProductLot).last().fparam != "6020;" + label + ";");
  }

  void debugModeKeepsTheList() {
    G_DEBUG_MODE = true;
    auto* screen = Open<TFrmWipTranChangeLocationShipOper>(QStringLiteral("SHP"));
    QVERIFY(screen);
    Scan(screen, QStringLiteral("L1"));
    const int rows = screen->gridLotList->rowCount();
    QVERIFY(rows > 0);
    // Without a warehouse the check for one would refuse the tap before the debug message is
    // reached.
    Choose(screen->cmbToWarehouse, 0);
    Forget();
    Store(screen);
    QCOMPARE(dialogs.Messages(), QStringList{"Debug:ActProductInboundInsertWarehousing"});
    // A real store empties the list; in debug mode nothing was stored, so the rows must remain.
    QCOMPARE(screen->gridLotList->rowCount(), rows);
    QVERIFY(peer->Requests().isEmpty());
  }
};

// Supplies main and the QApplication, then runs the private slots. The moc output is included
// below because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestProductionInbound)
#include "test_production_inbound.moc"
