// Issuing material end to end: the program's real screens against marvolt-middle with a fresh
// sample plant; a request line dispensed oldest lot first, an issued box confirmed on the line,
// a lot returned; each checked in the plant database.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "screens/material/frm_inv_tran_lot_transfer.h"
#include "screens/material/frm_inv_tran_lot_transfer_list.h"
#include "screens/production/frm_inv_tran_lot_out_confirm.h"
#include "screens/production/frm_inv_tran_lot_return.h"
#include "shell/controls.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"
#include "e2e/plant_fixture.h"

namespace {
// KM-C30002 in warehouse 1000, made 2025-03-01 and 2025-03-10.
const QString kOldestLabel = QStringLiteral("P910088Q100S250301010001116300");
const QString kYoungerLabel = QStringLiteral("P910088Q100S250310010002116300");
// The issued box of O6020-0003 / 2, waiting for its confirmation.
const QString kIssuedBox = QStringLiteral("P910088Q100S250225019002116300");
// An issued lot of O6020-0001 in the line store.
const QString kIssuedLot = QStringLiteral("P910088Q100S250220010004116300");
}  // namespace

class TestIssuingMaterial : public TPlantTest {
  Q_OBJECT

  QString LotOf(const QString& pqs) {
    const auto rows = plant.Rows(QStringLiteral("SELECT lot_id FROM lot WHERE pqs = ?"), {pqs});
    return rows.isEmpty() ? QString() : rows.first().first();
  }

  void Open(const QString& area, const QString& entry) {
    FormManager().ReturnToForm(QStringLiteral("FrmMenuMain"));
    QVERIFY(WaitForTasks());
    QVERIFY(FrontScreen<TFrmMenuMain>());
    plant.Click(area);
    plant.Click(entry);
  }

 private slots:
  void initTestCase() {
    StartSignedIn();
  }

  void cleanupTestCase() { plant.Stop(); }

  void init() { Forget(); }

  void dispenseARequestLineOldestFirst() {
    Open(QStringLiteral("btnMainInv"), QStringLiteral("btnInvTranLotTransferList"));
    auto* screen = FrontScreen<TFrmInvTranLotTransferList>();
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
    plant.Scan(movement->editBarcode, kYoungerLabel);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] First in, first out. (Scan: 2025-03-10, Small: 2025-03-01)"});
    plant.Scan(movement->editBarcode, kOldestLabel);
    plant.Scan(movement->editBarcode, kYoungerLabel);
    QCOMPARE(Column(movement->gridOutList, movement->OUT_PQS), (QStringList{kOldestLabel, kYoungerLabel}));
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("200"));
    SaveScreenshot(QStringLiteral("e2e-material-movement"));
    plant.Click(QStringLiteral("btnMove"));

    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
    QCOMPARE(Column(screen->gridReqMatList, screen->COL_SCAN_QTY), (QStringList{"200", "0"}));
    for (const QString& label : {kOldestLabel, kYoungerLabel}) {
      const QString lot = LotOf(label);
      QCOMPARE(plant.Rows(QStringLiteral("SELECT out_no, out_seq, qty, to_slcode, edit_user FROM issue WHERE lot_id = ?"), {lot}),
               (QList<QStringList>{{"O6020-0002", "1", "100", "8220", "demo"}}));
      QCOMPARE(plant.Rows(QStringLiteral("SELECT slcode FROM lot WHERE lot_id = ?"), {lot}), (QList<QStringList>{{"8220"}}));
    }
    QCOMPARE(plant.Rows(QStringLiteral("SELECT step FROM out_plan WHERE out_no = 'O6020-0002'")),
             (QList<QStringList>{{"I"}}));
  }

  void confirmAnIssuedBox() {
    Open(QStringLiteral("btnMainWip"), QStringLiteral("btnInvTranLotOutConfirm"));
    auto* screen = FrontScreen<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    plant.Scan(screen->editBarcode, kIssuedBox);
    QCOMPARE(screen->gridLotList->rowCount(), 2);
    QCOMPARE(screen->lblOutNo->text(), QStringLiteral("O6020-0003"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_RECEIVE_QTY), (QStringList{"100", "100"}));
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
    Open(QStringLiteral("btnMainWip"), QStringLiteral("btnInvTranLotReturn"));
    auto* screen = FrontScreen<TFrmInvTranLotReturn>();
    QVERIFY(screen);
    plant.Scan(screen->editPqs, kIssuedLot);
    QCOMPARE(Column(screen->gridLotList, screen->COL_PQS), QStringList{kIssuedLot});
    plant.Choose(screen->cmbReturnType, QStringLiteral("R"));
    plant.Click(QStringLiteral("btnSave"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    const auto receipts = plant.Rows(QStringLiteral("SELECT receipt_no, return_type, in_user FROM material_return"));
    QCOMPARE(receipts.size(), 1);
    QCOMPARE(screen->lblReturnRequestNo->text(), receipts.first().first());
    QCOMPARE(receipts.first().mid(1), (QStringList{"R", "demo"}));
    const QString lot = LotOf(kIssuedLot);
    QCOMPARE(plant.Rows(QStringLiteral("SELECT slcode, step FROM lot WHERE lot_id = ?"), {lot}),
             (QList<QStringList>{{"1000", "MR"}}));
    QCOMPARE(plant.Rows(QStringLiteral("SELECT returned FROM issue WHERE lot_id = ?"), {lot}), (QList<QStringList>{{"1"}}));
  }
};

QTEST_MAIN(TestIssuingMaterial)
#include "test_issuing_material.moc"
