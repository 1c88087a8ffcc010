// Issuing material end to end: the program's real screens against marvolt-middle with a fresh
// sample plant; a request line dispensed oldest lot first, an issued box confirmed on the line,
// a lot returned; each checked in the plant database.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "e2e/plant_fixture.h"
#include "screens/material/frm_inv_tran_lot_transfer.h"
#include "screens/material/frm_inv_tran_lot_transfer_list.h"
#include "screens/production/frm_inv_tran_lot_out_confirm.h"
#include "screens/production/frm_inv_tran_lot_return.h"
#include "shell/controls.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
// KM-C30002 in warehouse 1000, made 2025-03-01 and 2025-03-10.
const QString kOldestLabel = QStringLiteral("P910088Q100S250301010001116300");
// The date shows in the label: S250301 on the oldest and S250310 here, the same two days the
// first-in-first-out message prints as 2025-03-01 and 2025-03-10.
const QString kYoungerLabel = QStringLiteral("P910088Q100S250310010002116300");
// The issued box of O6020-0003 / 2, waiting for its confirmation.
const QString kIssuedBox = QStringLiteral("P910088Q100S250225019002116300");
// The box of M0000026 and M0000027 (100 each, 2025-04-01) in 1000, and the label of M0000026.
const QString kBoxOnPallet901 = QStringLiteral("P910088Q200S250401019001116300");
const QString kLotOfBox901 = QStringLiteral("P910088Q100S250401010006116300");
// An issued lot of O6020-0001 in the line store.
const QString kIssuedLot = QStringLiteral("P910088Q100S250220010004116300");
}  // namespace

// Qt Test runs the private slots in declared order against one plant, so what a test moves stays
// moved for the next. The first test takes the March 1 and March 10 lots out of 1000, which makes
// the March 15 lot the oldest one left for the second. Reordering the slots changes which scans
// are accepted.
class TestIssuingMaterial : public TPlantTest {
  Q_OBJECT

  QString LotOf(const QString& pqs) {
    // Matches the whole label exactly. An unknown label gives an empty string instead of a failed
    // first(), so the comparison in the calling test fails with readable values.
    const auto rows = plant.Rows(QStringLiteral("SELECT lot_id FROM lot WHERE pqs = ?"), {pqs});
    return rows.isEmpty() ? QString() : rows.first().first();
  }

 private slots:
  // The tests open their screens straight from the menu and expect demo as the user in the rows
  // they read, so signing in has to happen here, once.
  void initTestCase() { StartSignedIn(); }

  void cleanupTestCase() { plant.Stop(); }

  // Runs before each test. The checks compare complete lists of messages and cues, so a leftover
  // from the previous test, such as the first-in-first-out message, would fail them.
  void init() { Forget(); }

  void dispenseARequestLineOldestFirst() {
    auto* screen = plant.OpenFromMenu<TFrmInvTranLotTransferList>(QStringLiteral("btnMainInv"),
                                                                  QStringLiteral("btnInvTranLotTransferList"));
    QVERIFY(screen);
    plant.Scan(screen->editOutRequestNo, QStringLiteral("O6020-0002"));
    QCOMPARE(screen->lblSlcodeFrom->text(), QStringLiteral("1000.Raw material warehouse"));
    QCOMPARE(Column(screen->gridReqMatList, screen->COL_MCODE), (QStringList{"KM-C30002", "KM-T10045"}));
    QCOMPARE(Column(screen->gridReqMatList, screen->COL_SCAN_QTY), (QStringList{"0", "0"}));

    TapCell(screen->gridReqMatList, 0, 0);
    plant.Click(QStringLiteral("btnMaterialMovement"));
    auto* movement = FrontScreen<TFrmInvTranLotTransfer>();
    QVERIFY(movement);
    QCOMPARE(movement->lblRequestQty->text(), QStringLiteral("200"));
    QVERIFY(movement->gridLocationList->rowCount() >= 4);
    // The younger lot goes first on purpose: it is turned away while the March 1 lot is still
    // unscanned, and accepted below once that one is in the list.
    plant.Scan(movement->editBarcode, kYoungerLabel);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] First in, first out. (Scan: 2025-03-10, Small: 2025-03-01)"});
    plant.Scan(movement->editBarcode, kOldestLabel);
    plant.Scan(movement->editBarcode, kYoungerLabel);
    // Two rows in this order also show that the refused first scan left nothing behind. Together
    // they make 100 + 100 = 200, the requested quantity.
    QCOMPARE(Column(movement->gridOutList, movement->OUT_PQS), (QStringList{kOldestLabel, kYoungerLabel}));
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("200"));
    SaveScreenshot(QStringLiteral("e2e-material-movement"));
    plant.Click(QStringLiteral("btnMove"));

    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
    // The request was not scanned again, so the list must have refreshed its quantities itself
    // after the move.
    QCOMPARE(Column(screen->gridReqMatList, screen->COL_SCAN_QTY), (QStringList{"200", "0"}));
    for (const QString& label : {kOldestLabel, kYoungerLabel}) {
      const QString lot = LotOf(label);
      // Each lot has exactly one issue row, for its own 100 and not the line's 200.
      QCOMPARE(
          plant.Rows(QStringLiteral("SELECT out_no, out_seq, qty, to_slcode, edit_user FROM issue WHERE lot_id = ?"), {lot}),
          (QList<QStringList>{{"O6020-0002", "1", "100", "8220", "demo"}}));
      QCOMPARE(plant.Rows(QStringLiteral("SELECT slcode FROM lot WHERE lot_id = ?"), {lot}), (QList<QStringList>{{"8220"}}));
    }
    QCOMPARE(plant.Rows(QStringLiteral("SELECT step FROM out_plan WHERE out_no = 'O6020-0002'")),
             (QList<QStringList>{{"I"}}));
  }

  // O6020-0003 has two lines of KM-C30002. Line 2 is completed with the oldest lot left in 1000;
  // line 3 asks 100, and the box of two lots of 100 is refused at the scan, as the move would
  // refuse its second lot: one of its lots alone goes.
  void aBoxThatWouldOverfillALineIsRefusedAtTheScan() {
    auto* screen = plant.OpenFromMenu<TFrmInvTranLotTransferList>(QStringLiteral("btnMainInv"),
                                                                  QStringLiteral("btnInvTranLotTransferList"));
    QVERIFY(screen);
    plant.Scan(screen->editOutRequestNo, QStringLiteral("O6020-0003"));
    QCOMPARE(Column(screen->gridReqMatList, screen->COL_OUT_SEQ), (QStringList{"1", "2", "3", "4"}));
    TapCell(screen->gridReqMatList, 1, 0);
    plant.Click(QStringLiteral("btnMaterialMovement"));
    auto* movement = FrontScreen<TFrmInvTranLotTransfer>();
    QVERIFY(movement);
    plant.Scan(movement->editBarcode, QStringLiteral("P910088Q100S250315010003116300"));
    // One lot of 100 brings the total to 200, so the figure includes 100 that was there before
    // this scan.
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("200"));
    plant.Click(QStringLiteral("btnMove"));
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);

    TapCell(screen->gridReqMatList, 2, 0);
    plant.Click(QStringLiteral("btnMaterialMovement"));
    movement = FrontScreen<TFrmInvTranLotTransfer>();
    QVERIFY(movement);
    QCOMPARE(movement->lblRequestQty->text(), QStringLiteral("100"));
    Forget();
    plant.Scan(movement->editBarcode, kBoxOnPallet901);
    // The box label carries Q200 against a request of 100, hence 200 / 100. The refusal is
    // complete: no row is added and the total stays 0.
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The throughput is greater than the requested quantity. (200 / 100)"});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QCOMPARE(movement->gridOutList->rowCount(), 0);
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("0"));
    plant.Scan(movement->editBarcode, kLotOfBox901);
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("100"));
    plant.Click(QStringLiteral("btnMove"));
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
    // Joins to the lot table to compare by label. The two lot ids left out are not lots this test
    // moves.
    QCOMPARE(plant.Rows(QStringLiteral("SELECT l.pqs, o.out_seq FROM issue o JOIN lot l ON l.lot_id = o.lot_id "
                                       "WHERE o.out_no = 'O6020-0003' AND o.out_seq IN (2, 3) AND l.slcode = '8220' "
                                       "AND o.lot_id NOT IN ('M0000041', 'M0000042') ORDER BY o.out_seq")),
             (QList<QStringList>{{"P910088Q100S250315010003116300", "2"}, {kLotOfBox901, "3"}}));
  }

  void confirmAnIssuedBox() {
    auto* screen = plant.OpenFromMenu<TFrmInvTranLotOutConfirm>(QStringLiteral("btnMainWip"),
                                                                QStringLiteral("btnInvTranLotOutConfirm"));
    QVERIFY(screen);
    plant.Scan(screen->editBarcode, kIssuedBox);
    QCOMPARE(screen->gridLotList->rowCount(), 2);
    QCOMPARE(screen->lblOutNo->text(), QStringLiteral("O6020-0003"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_RECEIVE_QTY), (QStringList{"100", "100"}));
    // Read before Confirm, because confirming empties the grid and the database check below needs
    // these ids.
    const QStringList lots = Column(screen->gridLotList, screen->COL_LOT);
    SaveScreenshot(QStringLiteral("e2e-issue-confirmation"));
    plant.Click(QStringLiteral("btnConfirm"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Work}));
    QVERIFY(IsGridEmpty(screen->gridLotList));
    for (const QString& lot : lots)
      QCOMPARE(plant.Rows(QStringLiteral("SELECT confirm_yn, confirm_user FROM issue WHERE lot_id = ?"), {lot}),
               (QList<QStringList>{{"Y", "demo"}}));
  }

  void returnAnIssuedLot() {
    auto* screen =
        plant.OpenFromMenu<TFrmInvTranLotReturn>(QStringLiteral("btnMainWip"), QStringLiteral("btnInvTranLotReturn"));
    QVERIFY(screen);
    plant.Scan(screen->editPqs, kIssuedLot);
    QCOMPARE(Column(screen->gridLotList, screen->COL_PQS), QStringList{kIssuedLot});
    plant.Choose(screen->cmbReturnType, QStringLiteral("R"));
    plant.Click(QStringLiteral("btnSave"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    // There is no WHERE clause, so this relies on no other return being in the plant. The size
    // check comes before first(), as a failed QCOMPARE leaves the test.
    const auto receipts = plant.Rows(QStringLiteral("SELECT receipt_no, return_type, in_user FROM material_return"));
    QCOMPARE(receipts.size(), 1);
    QCOMPARE(screen->lblReturnRequestNo->text(), receipts.first().first());
    QCOMPARE(receipts.first().mid(1), (QStringList{"R", "demo"}));
    const QString lot = LotOf(kIssuedLot);
    QCOMPARE(plant.Rows(QStringLiteral("SELECT slcode, step FROM lot WHERE lot_id = ?"), {lot}),
             (QList<QStringList>{{"1000", "MR"}}));
    // A return keeps the issue row and marks it, rather than deleting it.
    QCOMPARE(plant.Rows(QStringLiteral("SELECT returned FROM issue WHERE lot_id = ?"), {lot}), (QList<QStringList>{{"1"}}));
  }
};

// Supplies main() with the application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestIssuingMaterial)
#include "test_issuing_material.moc"
