// Counting and the inquiries against the real middle-server stand-in (marvolt-middle) with a
// fresh sample plant: a warehouse counted lot by lot, read back from the plant database, and the
// stock, item and lot look-ups a worker makes on the floor.
#include <QApplication>
#include <QDate>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/text.h"
#include "e2e/plant_fixture.h"
#include "screens/material/frm_inv_tran_stock_lot_confirm.h"
#include "screens/production/frm_inv_view_stock.h"
#include "screens/production/frm_wip_view_lot_status.h"
#include "screens/production/frm_wip_view_material_list.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
// The box label of F0000013 and F0000014 in sales warehouse A (9220), and the label of M0000002.
const QString kBoxOfF13AndF14 = QStringLiteral("P280336Q100S250501019001116251");
const QString kLabelOfM0000002 = QStringLiteral("P910088Q100S250310010002116300");
}  // namespace

// All test functions share one plant and run in the order they are declared, so counts made by one
// stay in the database for the next. The first function relies on the inventory menu opened by
// initTestCase(); later ones go back through btnHome. The date is taken once, when the object is
// built, and used in each count list query.
class TestCountingInquiries : public TPlantTest {
  Q_OBJECT
  const QString today = DateText(QDate::currentDate());

  // Which lots of the day's count list (of the area, or of one warehouse) are counted.
  QList<QStringList> CountList(const QString& category, const QString& warehouse) {
    // Sorting by lot makes the rows comparable by position with a fixed expected list.
    return plant.Rows(QStringLiteral("SELECT lot_id, count_yn, count_user FROM count_list WHERE category = ? AND "
                                     "work_date = ? AND list_slcode = ? ORDER BY lot_id"),
                      {category, today, warehouse});
  }

  // Starts from any screen whose btnHome leads to the main menu. Cues and boxes raised on the way
  // are dropped, so the caller sees only what its own steps cause.
  void OpenFromMenu(const QString& menu, const QString& entry) {
    plant.Click(QStringLiteral("btnHome"));
    plant.Click(menu);
    plant.Click(entry);
    Forget();
  }

 private slots:
  void initTestCase() {
    StartSignedIn();
    plant.Click(QStringLiteral("btnMainInv"));
  }

  void cleanupTestCase() { plant.Stop(); }

  // Runs before every test function and every data row, so recorded cues and boxes never carry
  // over from the previous one.
  void init() { Forget(); }

  // Follows one lot through a count and checks each result on the screen and in the database. The
  // size of the list is taken from the grid, not fixed, so the test holds as long as M0000002 is
  // in it.
  void materialAreaIsCountedLotByLot() {
    plant.Click(QStringLiteral("btnInvTranStockLotConfirm"));
    auto* screen = FrontScreen<TFrmInvTranStockLotConfirm>();
    QVERIFY(screen);
    // The first inquiry of the day takes the list from the stock of the material area.
    const int listed = screen->gridLotList->rowCount();
    // The grid and the stored list must have the same length, which shows that the inquiry saved
    // the list and did not merely display it.
    QCOMPARE(CountList("INV", "").size(), listed);
    QVERIFY(Column(screen->gridLotList, screen->COL_LOT).contains("M0000002"));
    QCOMPARE(screen->lblTarget->text(), QString::number(listed));
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("0"));

    // Opening the screen may have played a cue; from here on only the scan's own cue is expected.
    cues.Clear();
    plant.Scan(screen->editCountLotId, kLabelOfM0000002);
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("1"));
    // A counted lot stays in the grid and is marked Y there, so the number of rows must not
    // shrink.
    QCOMPARE(screen->gridLotList->rowCount(), listed);
    const int row = FindRowEqual(screen->gridLotList, screen->COL_LOT, QStringLiteral("M0000002"));
    QCOMPARE(screen->gridLotList->Cell(row, screen->COL_COUNT_YN), QStringLiteral("Y"));
    // Dropping the lot id leaves the count flag and the user. Every other lot is checked too, so a
    // scan that marked more than its own lot would fail here.
    for (const QStringList& lot : CountList("INV", ""))
      QCOMPARE(lot.mid(1), (lot.first() == "M0000002" ? QStringList{"Y", "demo"} : QStringList{"N", ""}));
    SaveScreenshot(QStringLiteral("e2e-count-inventory"));

    // Counted once a day: the server refuses the second scan and the counters stay.
    cues.Clear();
    // This time the bare lot id is scanned instead of the label. It must lead to the same lot,
    // otherwise the refusal for a second count would not appear.
    plant.Scan(screen->editCountLotId, QStringLiteral("M0000002"));
    QCOMPARE(dialogs.Messages(), QStringList{"[IntegrityError] This data has already been inventory counted."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("1"));
  }

  // The shipment menu opens the same type of screen under the same button name, but its list is
  // kept under category SHP and per warehouse. One box label stands for two lots, so a single scan
  // must raise the counter from 0 to 2 and mark exactly those two rows.
  void shipmentWarehouseIsCountedByBox() {
    plant.Click(QStringLiteral("btnHome"));
    plant.Click(QStringLiteral("btnMainShp"));
    plant.Click(QStringLiteral("btnInvTranStockLotConfirm"));
    auto* screen = FrontScreen<TFrmInvTranStockLotConfirm>();
    QVERIFY(screen);
    plant.Choose(screen->cmbWarehouse, QStringLiteral("9220"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"F0000013", "F0000014", "F0000015", "F0000020"}));
    QCOMPARE(screen->lblTarget->text(), QStringLiteral("4"));

    dialogs.Clear();
    plant.Scan(screen->editCountLotId, kBoxOfF13AndF14);
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("2"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_COUNT_YN), (QStringList{"Y", "Y", "N", "N"}));
    // Checks the same outcome in the database: the two lots of the box carry the user's name, and
    // the other two are untouched.
    QCOMPARE(CountList("SHP", "9220"),
             (QList<QStringList>{
                 {"F0000013", "Y", "demo"}, {"F0000014", "Y", "demo"}, {"F0000015", "N", ""}, {"F0000020", "N", ""}}));

    // A lot of another warehouse is not on this list, and is not counted on any other.
    plant.Scan(screen->editCountLotId, QStringLiteral("F0000016"));
    QCOMPARE(dialogs.Messages(), QStringList{"[IntegrityError] This data is not in the inventory list."});
    // The query names no warehouse or date, so it sees every list the lot is on. Exactly one row
    // with N is expected: the refused scan must neither count the lot elsewhere nor add a row.
    QCOMPARE(plant.Rows(QStringLiteral("SELECT count_yn FROM count_list WHERE lot_id = 'F0000016'")),
             QList<QStringList>{{"N"}});
  }

  // Goes from the stock screen to the item search and back with the item picked, then looks up a
  // second item by scanning a label.
  void stockOfAnItemFoundByItsName() {
    plant.Click(QStringLiteral("btnHome"));
    plant.Click(QStringLiteral("btnMainInv"));
    plant.Click(QStringLiteral("btnInvViewStock"));
    auto* stock = FrontScreen<TFrmInvViewStock>();
    QVERIFY(stock);
    plant.Click(QStringLiteral("btnItemNo"));
    auto* search = FrontScreen<TFrmWipViewMaterialList>();
    QVERIFY(search);
    // The scan gesture serves as typing here, since it ends with the Enter that starts the search.
    // Part of the name is enough: Rubber seal finds Rubber seal 12mm.
    plant.Scan(search->editItemNo, QStringLiteral("Rubber seal"));
    QCOMPARE(Column(search->gridMaterialList, search->COL_MCODE), QStringList{"KM-R20011"});
    // The plant keeps its item types in Korean; the English worker reads their English names.
    QCOMPARE(Column(search->gridMaterialList, search->COL_ZPTYPE), QStringList{"Raw material"});
    // The tap selects the row that btnPick hands back to the stock screen.
    TapCell(search->gridMaterialList, 0, search->COL_ZBISMT);
    cues.Clear();
    plant.Click(QStringLiteral("btnPick"));
    // Compares pointers: picking must return to the stock screen that was already open, not open a
    // second one.
    QCOMPARE(FrontScreen<TFrmInvViewStock>(), stock);
    QCOMPARE(stock->lblItemName->text(), QStringLiteral("Rubber seal 12mm"));
    // The order is part of the check and does not follow the lot ids: M0000029 comes first, and
    // the pallets below are listed in the same row order.
    QCOMPARE(Column(stock->gridStockList, stock->COL_LOT), (QStringList{"M0000029", "M0000006", "M0000007"}));
    QCOMPARE(Column(stock->gridStockList, stock->COL_PALLET), (QStringList{"PLT000901", "PLT000001", "PLT000001"}));
    QCOMPARE(stock->lblStockQty->text(), QStringLiteral("600"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});

    // A label resolves to its item; one warehouse narrows the list.
    plant.Choose(stock->cmbWarehouse, QStringLiteral("8220"));
    plant.Scan(stock->editItemNo, kLabelOfM0000002);
    // M0000002 itself is not among the results: its label only supplies the item, and the lots
    // shown are those of that item in the chosen warehouse.
    QCOMPARE(Column(stock->gridStockList, stock->COL_LOT), (QStringList{"M0000008", "M0000009", "M0000041", "M0000042"}));
    QCOMPARE(stock->lblStockQty->text(), QStringLiteral("300"));
    SaveScreenshot(QStringLiteral("e2e-check-inventory"));
  }

  // M0000008 and M0000009 are in the same place, 8220, and differ only in whether the withdrawal
  // is confirmed, so the status text must come from more than the location.
  void lotStatusNamesTheStep_data() {
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("statusName");
    QTest::newRow("in stock") << "M0000001"
                              << "1000"
                              << "[stock] Items in stock";
    QTest::newRow("issued, awaiting") << "M0000008"
                                      << "8220"
                                      << "[out] Awaiting material receipt";
    QTest::newRow("issued, confirmed") << "M0000009"
                                       << "8220"
                                       << "[out] Material withdrawal confirmed";
    QTest::newRow("before receiving") << "H0000011"
                                      << ""
                                      << "[stock] Before receiving the item";
  }

  void lotStatusNamesTheStep() {
    QFETCH(QString, lot);
    QFETCH(QString, place);
    QFETCH(QString, statusName);
    // The first row opens the screen and the following rows find it still in front, so each
    // further scan also shows that a new lot replaces the values of the previous one.
    if (!FrontScreen<TFrmWipViewLotStatus>())
      OpenFromMenu(QStringLiteral("btnMainInv"), QStringLiteral("btnWipViewLotStatus"));
    auto* screen = FrontScreen<TFrmWipViewLotStatus>();
    QVERIFY(screen);
    dialogs.Clear();
    plant.Scan(screen->editLotId, lot);
    QCOMPARE(dialogs.Messages(), QStringList{});
    // Despite its name, this field is expected to show the place code from the table, such as 1000
    // or 8220.
    QCOMPARE(screen->editCurrentProcess->text(), place);
    QCOMPARE(screen->editStepMsg->text(), statusName);
  }
};

// The screens are widgets, so this main creates a full QApplication, which StartSignedIn() needs
// for the handheld's style.
QTEST_MAIN(TestCountingInquiries)
#include "test_counting_inquiries.moc"
