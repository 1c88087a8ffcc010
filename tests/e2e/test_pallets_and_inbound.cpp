// The pallet and production inbound screens against the real middle-server stand-in with a fresh
// sample plant: build a pallet, add and remove boxes, look a pallet up, store semi-finished and
// finished lots, each checked in the plant database.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "e2e/plant_fixture.h"
#include "screens/material/frm_inv_tran_pallet_create.h"
#include "screens/material/frm_inv_tran_pallet_delete_item.h"
#include "screens/material/frm_inv_tran_pallet_maint.h"
#include "screens/material/frm_wip_view_pallet_status.h"
#include "screens/production/frm_wip_tran_change_location_prod_oper.h"
#include "screens/production/frm_wip_tran_change_location_ship_oper.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
// Labels of the sample plant (LABELS.md).
const QString kLotM3 = QStringLiteral("P910088Q100S250315010003116300");      // 1000, no pallet
const QString kLotM5 = QStringLiteral("P920145Q250S250502010002116004");      // 1000, no pallet
// It lies in another warehouse than the two lots above, so it is the one
// createPalletOfOneWarehouse expects to be refused.
const QString kLotOf8220 = QStringLiteral("P910088Q100S250220010004116300");  // 8220
const QString kFreeLotOf9240 = QStringLiteral("P280336Q100S250517010007116251");
const QString kBoxOnPallet901 = QStringLiteral("P910088Q200S250401019001116300");  // two lots of KM-C30002
const QString kTerminalOnPallet901 = QStringLiteral("P920145Q250S250403010004116004");
const QString kSemiBox = QStringLiteral("P830002Q400S250520019001116251");
const QString kSemiLooseLot = QStringLiteral("P830002Q100S250521010005116251");
const QString kProductBox = QStringLiteral("P280337Q100S250522019003116251");
}  // namespace

// One sample plant serves the whole class: it is started in initTestCase and not reset between
// tests, so what one test writes is there for the next. Qt Test runs the slots in the order they
// are declared, and that matters here: palletStatusSumsTheFirstThreeItems must see the five lots
// of PLT000901 before removeBoxesUntilThePalletIsEmpty takes them off.
class TestPalletsAndInbound : public TPlantTest {
  Q_OBJECT

  void Scan(QLineEdit* edit, const QString& label) { plant.Scan(edit, label); }

  // Opens a work screen from the main menu through its area menu.
  template <class T>
  T* OpenFromMenu(const QString& area, const QString& entry) {
    plant.Click(area);
    plant.Click(entry);
    // Null when another kind of screen is in front, for example because a click opened nothing, so
    // callers check the result with QVERIFY before using it.
    return FrontScreen<T>();
  }

  QString PalletOf(const QString& pqs) {
    const auto rows = plant.Rows(QStringLiteral("SELECT pallet_id FROM lot WHERE pqs = ?"), {pqs});
    // The question mark keeps a label without a lot apart from a lot without a pallet, whose
    // pallet_id is empty. A mistyped label therefore cannot pass as "not on a pallet".
    return rows.isEmpty() ? QStringLiteral("?") : rows.first().first();
  }

  // The condition is pasted into the SQL as it is, while its values go through binds in the order
  // of the question marks. Sorting by lot_id gives the rows a fixed order, which the comparisons
  // with literal lists need.
  QList<QStringList> PlaceOfLots(const QString& condition, const QVariantList& binds) {
    return plant.Rows("SELECT step, slcode, rack FROM lot WHERE " + condition + " ORDER BY lot_id", binds);
  }

 private slots:
  void initTestCase() { StartSignedIn(); }

  void cleanupTestCase() { plant.Stop(); }

  // Runs before each test. The tests compare the complete lists of cues and messages, so anything
  // left from an earlier flow would make them fail.
  void init() { Forget(); }

  // Qt Test calls this after a failed test as well, so a flow that stopped halfway on a work
  // screen does not leave the next one without its menu buttons.
  void cleanup() {
    // Home to the main menu for the next flow.
    if (!FrontScreen<TFrmMenuMain>()) plant.Click(QStringLiteral("btnHome"));
  }

  void createPalletOfOneWarehouse() {
    auto* screen = OpenFromMenu<TFrmInvTranPalletCreate>("btnMainInv", "btnInvTranPalletCreate");
    QVERIFY(screen);
    Scan(screen->editLotId, kLotM3);
    Scan(screen->editLotId, kLotM5);
    Scan(screen->editLotId, kLotOf8220);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] This is a different process barcode. (8220)"});
    QCOMPARE(Column(screen->gridLotList, screen->COL_PQS), (QStringList{kLotM3, kLotM5}));
    SaveScreenshot(QStringLiteral("e2e-create-pallet"));
    plant.Click(QStringLiteral("btnCreate"));
    // The id is made when the pallet is created and cannot be known beforehand, so it is read from
    // the screen and then used to look the pallet up in the database.
    const QString pallet = screen->lblPalletId->text();
    QVERIFY(pallet.startsWith("PLT"));
    QCOMPARE(PalletOf(kLotM3), pallet);
    QCOMPARE(PalletOf(kLotM5), pallet);
    // Being refused on the screen must also mean being left alone in the plant: the lot exists, or
    // PalletOf would give "?", and its pallet is still empty.
    QCOMPARE(PalletOf(kLotOf8220), QString());
    QCOMPARE(plant.Rows("SELECT slcode, category FROM pallet WHERE pallet_id = ?", {pallet}),
             (QList<QStringList>{{"1000", "INV"}}));
    // One cue for each step in order: two accepted scans, the refused lot of 8220, then the
    // creation.
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding, Cue::Ng1, Cue::Work}));
  }

  void addABoxToAShipmentPallet() {
    auto* screen = OpenFromMenu<TFrmInvTranPalletMaint>("btnMainShp", "btnInvTranPalletMaint");
    QVERIFY(screen);
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Add Pallet Box (SHP)"));
    Scan(screen->editPalletId, QStringLiteral("PLT000002"));
    QCOMPARE(screen->gridLotList->rowCount(), 1);
    Scan(screen->editLotId, kFreeLotOf9240);
    // No button is pressed between the scan and this check, because on this screen scanning the
    // box already books it on the pallet.
    QCOMPARE(PalletOf(kFreeLotOf9240), QStringLiteral("PLT000002"));
    QCOMPARE(screen->gridLotList->rowCount(), 2);
    QCOMPARE(FindRowEqual(screen->gridLotList, screen->COL_PQS, kFreeLotOf9240) >= 0, true);
    Scan(screen->editLotId, kFreeLotOf9240);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data you are looking for exists in the grid."});
    // Three scans but two cues: looking the pallet up is silent, adding the box plays Work and the
    // repeated box plays Bad.
    QCOMPARE(cues.Played(), (QStringList{Cue::Work, Cue::Bad}));
    SaveScreenshot(QStringLiteral("e2e-add-pallet-box"));
  }

  void palletStatusSumsTheFirstThreeItems() {
    auto* screen = OpenFromMenu<TFrmWipViewPalletStatus>("btnMainInv", "btnWipViewPalletStatus");
    QVERIFY(screen);
    Scan(screen->editBarcode, kTerminalOnPallet901);
    QCOMPARE(screen->editPalletId->text(), QStringLiteral("PLT000901"));
    QCOMPARE(screen->gridLotList->rowCount(), 5);
    QStringList summary;
    // Item and quantity are joined into one text, so a single comparison covers both and catches a
    // sum shown beside the wrong item.
    for (int i = 0; i < 3; ++i) summary << screen->editItem[i]->text() + "=" + screen->editItemQty[i]->text();
    QCOMPARE(summary, (QStringList{"KM-C30002=200", "KM-T10045=250", "KM-R20011=200"}));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    SaveScreenshot(QStringLiteral("e2e-pallet-status"));
  }

  void removeBoxesUntilThePalletIsEmpty() {
    auto* screen = OpenFromMenu<TFrmInvTranPalletDeleteItem>("btnMainInv", "btnInvTranPalletDeleteItem");
    QVERIFY(screen);
    Scan(screen->editPalletId, QStringLiteral("PLT000901"));
    QCOMPARE(screen->gridLotList->rowCount(), 5);
    // The box PQS takes both lots of the box off.
    Scan(screen->editLotId, kBoxOnPallet901);
    QCOMPARE(screen->gridLotList->rowCount(), 3);
    QCOMPARE(plant.Rows("SELECT COUNT(*) FROM lot WHERE box_pqs = ? AND pallet_id = ''", {kBoxOnPallet901}),
             QList<QStringList>{{"2"}});
    // Delete takes the selected row's lot off, after asking.
    TapCell(screen->gridLotList, 0, screen->COL_MCODE);
    // Read before the deletion, since row 0 holds another lot once this one has gone.
    const QString selected = screen->gridLotList->Cell(0, screen->COL_LOT);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    dialogs.AnswerNext(true);
    plant.Click(QStringLiteral("btnDelete"));
    QCOMPARE(dialogs.Confirmations().size(), 1);
    QVERIFY(dialogs.Confirmations().first().contains(selected));
    QCOMPARE(plant.Rows("SELECT pallet_id FROM lot WHERE lot_id = ?", {selected}), QList<QStringList>{{""}});
    // The last two by their lot ids: an empty pallet is shown, not an error.
    for (int left = 2; left > 0; --left) Scan(screen->editLotId, screen->gridLotList->Cell(0, screen->COL_LOT));
    // The count went 5, 3 after the box, 2 after the Delete button and 0 after the two scans.
    // Those scans could take row 0 both times because the list moves up after each removal.
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT000901"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(cues.Played(), (QStringList{Cue::Work, Cue::Work, Cue::Work, Cue::Work}));
    QCOMPARE(plant.Rows("SELECT COUNT(*) FROM lot WHERE pallet_id = 'PLT000901'"), QList<QStringList>{{"0"}});
  }

  void storeSemiFinishedLots() {
    auto* screen = OpenFromMenu<TFrmWipTranChangeLocationProdOper>("btnMainInv", "btnWipTranChangeLocationProdOper");
    QVERIFY(screen);
    Scan(screen->editBarcode, kSemiBox);
    Scan(screen->editBarcode, kSemiLooseLot);
    // The box brings two lots and 400 pieces, the loose lot one more and 100: 2 + 1 = 3 lots and
    // 400 + 100 = 500 pieces.
    QCOMPARE(screen->lblScanCount->text(), QStringLiteral("3"));
    QCOMPARE(screen->lblScanQty->text(), QStringLiteral("500"));
    plant.Type(screen->editMoveRack, QStringLiteral("S-01"));
    SaveScreenshot(QStringLiteral("e2e-inbound-semi-finished"));
    plant.Click(QStringLiteral("btnWarehousing"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    // The lots of the box are found by box_pqs and the loose one by its own pqs, which gives three
    // rows. Warehouse 9200 was not chosen anywhere in this test, unlike in
    // storeProductsAfterARefusedRack.
    QCOMPARE(PlaceOfLots("box_pqs = ? OR pqs = ?", {kSemiBox, kSemiLooseLot}),
             (QList<QStringList>{{"MI", "9200", "S-01"}, {"MI", "9200", "S-01"}, {"MI", "9200", "S-01"}}));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding, Cue::Work}));
  }

  void storeProductsAfterARefusedRack() {
    auto* screen = OpenFromMenu<TFrmWipTranChangeLocationShipOper>("btnMainShp", "btnWipTranChangeLocationShipOper");
    QVERIFY(screen);
    QVERIFY(screen->cmbToWarehouse->count() > 0);
    Scan(screen->editBarcode, kProductBox);
    QCOMPARE(screen->lblScanCount->text(), QStringLiteral("2"));
    plant.Choose(screen->cmbToWarehouse, QStringLiteral("9240"));
    plant.Type(screen->editMoveRack, QStringLiteral("B-01-01"));  // a rack of 9220
    plant.Click(QStringLiteral("btnWarehousing"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Ng1}));
    // The scanned lots stay listed after the refusal, so the rack can be corrected and the button
    // pressed again without a new scan.
    QCOMPARE(screen->gridLotList->rowCount(), 2);
    // Both lots still have their old step and no warehouse or rack, so the refused request left
    // nothing half stored.
    QCOMPARE(PlaceOfLots("box_pqs = ?", {kProductBox}), (QList<QStringList>{{"IB", "", ""}, {"IB", "", ""}}));

    Tap(screen->findChild<QLabel*>(QStringLiteral("lblCaptionMoveRack")));  // empties the rack
    plant.Type(screen->editMoveRack, QStringLiteral("C-01-02"));
    plant.Click(QStringLiteral("btnWarehousing"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(PlaceOfLots("box_pqs = ?", {kProductBox}),
             (QList<QStringList>{{"MI", "9240", "C-01-02"}, {"MI", "9240", "C-01-02"}}));
  }
};

QTEST_MAIN(TestPalletsAndInbound)
#include "test_pallets_and_inbound.moc"
