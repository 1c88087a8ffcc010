// Picking, other outbound and cancel material against the real middle-server stand-in with a
// fresh sample plant, checked where they land: the plant database.
#include <QApplication>
#include <QtTest>

#include "client/operations.h"
#include "core/cues.h"
#include "core/messages.h"
#include "e2e/plant_fixture.h"
#include "screens/material/frm_inv_tran_inventory_return_by_order.h"
#include "screens/material/frm_inv_tran_lot_etc_out.h"
#include "screens/production/frm_wip_tran_picking_lot.h"
#include "screens/production/frm_wip_view_sales_order_list.h"
#include "shell/dialogs.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

class TestShippingOutboundEndToEnd : public TPlantTest {
  Q_OBJECT

  QStringList LotStep(const QString& lot) {
    const auto rows = plant.Rows(QStringLiteral("SELECT step FROM lot WHERE lot_id = ?"), {lot});
    return rows.isEmpty() ? QStringList() : rows.first();
  }
  void OpenFromMenu(const QString& menuButton, const QString& screenButton) {
    plant.Click(QStringLiteral("btnHome"));
    plant.Click(menuButton);
    plant.Click(screenButton);
  }

 private slots:
  void initTestCase() { StartSignedIn(); }
  void cleanupTestCase() { plant.Stop(); }
  void init() { dialogs.Clear(); }

  // The order of 100 is picked with the oldest box of the item and registered.
  void pickAnOrderToCompletion() {
    plant.Click(QStringLiteral("btnMainShp"));
    plant.Click(QStringLiteral("btnWipViewSalesOrderList"));
    auto* list = FrontScreen<TFrmWipViewSalesOrderList>();
    QVERIFY(list);
    plant.Scan(list->editLotId, QStringLiteral("P280336Q100S250508010003116251"));
    QCOMPARE(list->lblItemNo->text(), QStringLiteral("D280336-BK"));
    const int row = FindRowEqual(list->gridOrderList, list->COL_SHIP_ORDER, QStringLiteral("SO-250001"));
    QVERIFY(row >= 0);
    // The order number refuses a tap; its delivery code takes one for the row.
    TapCell(list->gridOrderList, row, list->COL_LOCATION_ID);
    plant.Click(QStringLiteral("btnPick"));
    auto* picking = FrontScreen<TFrmWipTranPickingLot>();
    QVERIFY(picking);
    // The lot of 2025-05-08 waits behind the box of 2025-05-01.
    plant.Scan(picking->editBarcode, QStringLiteral("P280336Q100S250508010003116251"));
    QCOMPARE(picking->gridLotList->rowCount(), 0);
    QVERIFY(dialogs.Messages().last().startsWith(MessageText("ExistFifo")));
    plant.Scan(picking->editBarcode, QStringLiteral("P280336Q100S250501019001116251"));
    QCOMPARE(Column(picking->gridLotList, picking->COL_LOT), (QStringList{"F0000013", "F0000014"}));
    plant.Click(QStringLiteral("btnRegister"));
    QCOMPARE(dialogs.Messages().last(), InfoMessage("FinishScanPicking"));
    QCOMPARE(FrontScreen<TFrmWipViewSalesOrderList>(), list);
    QCOMPARE(list->gridOrderList->rowCount(), 0);
    QCOMPARE(plant.Rows(QStringLiteral("SELECT lot_id, qty FROM picking WHERE ship_order = 'SO-250001' ORDER BY lot_id")),
             (QList<QStringList>{{"F0000013", "50"}, {"F0000014", "50"}}));
    QCOMPARE(LotStep(QStringLiteral("F0000013")), QStringList{"MO"});
  }

  // SO-250006 asks 300 of D280338-BL, in boxes of 100: two of 2025-06-01 and two of 2025-06-02.
  // The look-up of one label knows nothing of the list: a younger box is taken while the other
  // box of 2025-06-01 waits, since the oldest lot it names is listed. Register is refused, naming
  // the lot that waits, and keeps the list; with that box in place of a younger one it goes.
  void pickingTwoMakeDatesNamesTheLotThatWaitsAtRegister() {
    OpenFromMenu(QStringLiteral("btnMainShp"), QStringLiteral("btnWipViewSalesOrderList"));
    auto* list = FrontScreen<TFrmWipViewSalesOrderList>();
    QVERIFY(list);
    plant.Scan(list->editLotId, QStringLiteral("P280338Q100S250601019011116251"));
    const int row = FindRowEqual(list->gridOrderList, list->COL_SHIP_ORDER, QStringLiteral("SO-250006"));
    QVERIFY(row >= 0);
    TapCell(list->gridOrderList, row, list->COL_LOCATION_ID);
    plant.Click(QStringLiteral("btnPick"));
    auto* picking = FrontScreen<TFrmWipTranPickingLot>();
    QVERIFY(picking);
    for (const char* box :
         {"P280338Q100S250601019011116251", "P280338Q100S250602019013116251", "P280338Q100S250602019014116251"})
      plant.Scan(picking->editBarcode, QLatin1String(box));
    QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("300"));
    cues.Clear();
    dialogs.Clear();
    plant.Click(QStringLiteral("btnRegister"));
    QCOMPARE(dialogs.Messages().size(), 1);
    QVERIFY2(dialogs.Messages().value(0).contains(
                 QStringLiteral("An older lot of the item must go out first. (F0000046, 2025-06-01)")),
             qPrintable(dialogs.Messages().value(0)));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(picking->gridLotList->rowCount(), 6);
    QVERIFY(plant.Rows(QStringLiteral("SELECT lot_id FROM picking WHERE ship_order = 'SO-250006'")).isEmpty());
    // The worker takes a younger box off again (a box goes as a whole) and scans the one named.
    TapCell(picking->gridLotList, FindRowEqual(picking->gridLotList, picking->COL_LOT, QStringLiteral("F0000050")),
            picking->COL_LOT);
    plant.Click(QStringLiteral("btnDelete"));
    QCOMPARE(picking->gridLotList->rowCount(), 4);
    plant.Scan(picking->editBarcode, QStringLiteral("P280338Q100S250601019012116251"));
    plant.Click(QStringLiteral("btnRegister"));
    QCOMPARE(dialogs.Messages().last(), InfoMessage("FinishScanPicking"));
    QCOMPARE(plant.Rows(QStringLiteral("SELECT lot_id FROM picking WHERE ship_order = 'SO-250006' ORDER BY lot_id")),
             (QList<QStringList>{{"F0000044"}, {"F0000045"}, {"F0000046"}, {"F0000047"}, {"F0000048"}, {"F0000049"}}));
    QCOMPARE(LotStep(QStringLiteral("F0000050")), QStringList{"MI"});
  }

  // The server checks first-in-first-out again over the whole list: a lot of 2025-05-15 cannot go
  // while the lot of 2025-05-08 stays in stock.
  void registrationSkippingAnOlderLotIsRefused() {
    const auto request =
        ParamPickingLotInsertExecution(QStringLiteral("F0000016:!"), QStringLiteral("SO-250002"), QStringLiteral("C200"));
    QVERIFY_THROWS_EXCEPTION(TFailure, RunPickingLotInsertExecution(*request));
    QVERIFY(plant.Rows(QStringLiteral("SELECT lot_id FROM picking WHERE ship_order = 'SO-250002'")).isEmpty());
    QCOMPARE(LotStep(QStringLiteral("F0000016")), QStringList{"MI"});
  }

  void otherOutboundOfAMaterialLot() {
    OpenFromMenu(QStringLiteral("btnMainInv"), QStringLiteral("btnInvTranLotEtcOut"));
    auto* screen = FrontScreen<TFrmInvTranLotEtcOut>();
    QVERIFY(screen);
    plant.Scan(screen->editBarcode, QStringLiteral("P910088Q100S250315010003116300"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"M0000003"});
    Tap(screen->cmbEditSupplier);  // the supplier search is typed into the combo box tapped
    plant.Scan(screen->cmbEditSupplier, QStringLiteral("hanbit"));
    QCOMPARE(screen->cmbEditSupplier->currentText(), QStringLiteral("116300.Hanbit Components"));
    plant.Choose(screen->cmbReason, QStringLiteral("901"));
    plant.Type(screen->editComment, QStringLiteral("cracked housing"));
    plant.Click(QStringLiteral("btnExecution"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(
        plant.Rows(QStringLiteral(
            "SELECT kind, reason_cd, supplier_cd, cost_center_cd, comment, regid FROM outbound WHERE lot_id = 'M0000003'")),
        (QList<QStringList>{{"ETC", "901", "116300", "", "cracked housing", "demo"}}));
    QCOMPARE(LotStep(QStringLiteral("M0000003")), QStringList{"MO"});
  }

  void cancelMaterialOfAMaterialLot() {
    OpenFromMenu(QStringLiteral("btnMainInv"), QStringLiteral("btnInvTranInventoryReturnByOrder"));
    auto* screen = FrontScreen<TFrmInvTranInventoryReturnByOrder>();
    QVERIFY(screen);
    plant.Scan(screen->editBarcode, QStringLiteral("P910088Q100S250310010002116300"));
    plant.Choose(screen->cmbReasonForReturn, QStringLiteral("R02"));
    plant.Click(QStringLiteral("btnReturn"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(plant.Rows(QStringLiteral("SELECT kind, reason_cd, supplier_cd FROM outbound WHERE lot_id = 'M0000002'")),
             (QList<QStringList>{{"CANCEL", "R02", ""}}));
    QCOMPARE(LotStep(QStringLiteral("M0000002")), QStringList{"IC"});
  }
};

QTEST_MAIN(TestShippingOutboundEndToEnd)
#include "test_shipping_outbound_e2e.moc"
