// The demo walk of the README, step by step in its order, on one fresh sample plant: the real
// program's screens against marvolt-middle, worked as the README tells a newcomer (labels typed
// into the focus by the scanner gun, taps on buttons, rows and combos, boxes answered by taps),
// checked where the newcomer looks (the screen) and where the work lands (the plant database).
// No step may use up a lot that a later step needs: one that does shows here as a failure of the
// later step. Then the sentences of the label sheet that tell what a screen shows, each worked on
// a second fresh plant.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/cues.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"
#include "e2e/plant_fixture.h"
#include "screens/material/frm_inv_tran_inventory_in.h"
#include "screens/material/frm_inv_tran_inventory_return_by_order.h"
#include "screens/material/frm_inv_tran_lot_change_location.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "screens/material/frm_inv_tran_lot_etc_out.h"
#include "screens/material/frm_inv_tran_lot_transfer.h"
#include "screens/material/frm_inv_tran_lot_transfer_list.h"
#include "screens/material/frm_inv_tran_pallet_create.h"
#include "screens/material/frm_inv_tran_pallet_delete_item.h"
#include "screens/material/frm_inv_tran_pallet_maint.h"
#include "screens/material/frm_inv_tran_stock_lot_confirm.h"
#include "screens/material/frm_wip_view_pallet_status.h"
#include "screens/production/frm_inv_tran_iqc_sample_lot.h"
#include "screens/production/frm_inv_tran_lot_out_confirm.h"
#include "screens/production/frm_inv_tran_lot_return.h"
#include "screens/production/frm_inv_view_stock.h"
#include "screens/production/frm_ras_mold_core_change.h"
#include "screens/production/frm_ras_mold_in.h"
#include "screens/production/frm_ras_mold_out.h"
#include "screens/production/frm_wip_label_check.h"
#include "screens/production/frm_wip_tran_change_location_prod_oper.h"
#include "screens/production/frm_wip_tran_change_location_ship_oper.h"
#include "screens/production/frm_wip_tran_picking_lot.h"
#include "screens/production/frm_wip_view_lot_status.h"
#include "screens/production/frm_wip_view_material_list.h"
#include "screens/production/frm_wip_view_sales_order_list.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/screen_harness.h"

// Qt Test runs the private slots in the order they are declared, and that order matters: the walk
// must work on plant before sheetSentencesHold stops it and moves on to sheetPlant. plant and
// dialogs come from TPlantTest. Within the walk each block leaves its changes in the database for
// the blocks after it, so moving a block can change what a later one finds.
class TestDemoWalk : public TPlantTest {
  Q_OBJECT

  // The sentences of the label sheet are checked on a fresh plant of their own, as the sheet
  // describes the plant before any work.
  TPlantFixture sheetPlant;
  // Set by the first row of sheetSentencesHold. The rows after it find it set and go on with the
  // same plant and the same login, so a row that changed stock would be felt by those behind it.
  bool FSheetPlantUp = false;
  // The plant that Scan, Click and Open work on. The first sheet sentence turns it to sheetPlant;
  // the database helpers LotOf, Place, PlacesOfBox, Picked and Mould do not follow it, they ask
  // plant.
  TPlantFixture* FAt = &plant;
  // Kept apart from dialogs because Open forgets the boxes each time, while the check of the first
  // start comes only in the last block of the walk.
  QStringList FStartMessages;  // what the first start of the handheld said

  void Scan(QWidget* awaited, const QString& label) { FAt->Scan(awaited, label); }
  void Click(const QString& button) { FAt->Click(button); }

  // The label sheet a worker reads (tools/middle-server/LABELS.md), its lines run together.
  static QString Sheet() {
    // The path starts from the source directory that the build passes in, so the test can be run
    // from anywhere. simplified() turns each run of spaces and line breaks into one space, so that
    // a sentence wrapped over two lines is still found. A sheet that can't be opened gives an
    // empty string, and the search for a sentence then fails.
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/middle-server/LABELS.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified() : QString();
  }

  // A widget of the screen in front by its name.
  template <class T = QWidget>
  static T* Named(const QString& name) {
    // findChild matches both the object name and the type, so a wrong name and a widget of another
    // class both give null; callers check for it before use. The search starts at the top form, so
    // after a step that opens another screen the names mean widgets of that one.
    return TFormHost::Instance().TopForm()->findChild<T*>(name);
  }

  // From the main menu through an area menu to a work screen; what the boxes said so far is
  // forgotten.
  template <class T>
  T* Open(const QString& area, const QString& entry) {
    // Because the boxes are forgotten here, a later comparison with dialogs.Messages() covers just
    // what was said since this screen was opened, not the whole walk.
    T* screen = FAt->OpenFromMenu<T>(area, entry);
    Forget();
    return screen;
  }

  // The plant database as it is now.
  QString LotOf(const QString& pqs) {
    // value(0).value(0) gives an empty string when no lot has this label, so a missing lot shows
    // as a failed comparison and not as a crash on an empty result.
    return plant.Rows(QStringLiteral("SELECT lot_id FROM lot WHERE pqs = ?"), {pqs}).value(0).value(0);
  }
  // Gives warehouse, rack and step in this order, and callers pick by position: value(0) the
  // warehouse, value(1) the rack, value(2) the step. An unknown lot gives an empty list.
  QStringList Place(const QString& lot) {
    return plant.Rows(QStringLiteral("SELECT slcode, rack, step FROM lot WHERE lot_id = ?"), {lot}).value(0);
  }
  // One text per lot of the box, in lot order. A lot with an empty rack shows two slashes in a
  // row, as in "9220//MI"; a rack that is NULL would make the whole text NULL in SQL, so that form
  // also tells that the rack is an empty string.
  QStringList PlacesOfBox(const QString& boxPqs) {
    QStringList places;
    for (const QStringList& row :
         plant.Rows(QStringLiteral("SELECT slcode || '/' || rack || '/' || step FROM lot WHERE box_pqs = ? ORDER BY lot_id"),
                    {boxPqs}))
      places << row.first();
    return places;
  }
  // One row per lot and not per box scanned: a box of two lots of 50 gives two rows of 50.
  QList<QStringList> Picked(const QString& order) {
    return plant.Rows(QStringLiteral("SELECT l.pqs, p.qty FROM picking p JOIN lot l ON l.lot_id = p.lot_id "
                                     "WHERE p.ship_order = ? ORDER BY l.lot_id"),
                      {order});
  }
  // The column is put into the SQL text, since a bound parameter can stand only for a value. This
  // also lets a caller pass an expression, such as state and rack joined into "IN MR-03". Pass
  // only texts written in this test.
  QString Mould(const QString& column) {
    return plant.Rows(QStringLiteral("SELECT %1 FROM mold WHERE mold_no = 'MD-30002-01'").arg(column)).value(0).value(0);
  }

 private slots:
  // The plant has to be up before the rest: the network flag can only turn true against a running
  // server, and the download address is known only once its port has been chosen.
  void initTestCase() {
    ApplyHandheldStyle(*qApp);
    QVERIFY2(plant.Start(), qPrintable(plant.Fault()));
    // The demo profile of scripts/run.sh lists demo among the Other Outbound users.
    WriteSettingString(SettingFilePath(), QStringLiteral("PDA"), QStringLiteral("OTHER_OUTBOUND_USERS"),
                       QStringLiteral("demo,6020000001,1"));
    // Polls while the event loop runs, so the start-up work can finish. The messages are read
    // after it, so that those of the first connection are among them.
    QTRY_VERIFY(G_NETWORK_OK);
    FStartMessages = dialogs.Messages();
    // The preset address downloads from its own host on port 9000; this plant's download server
    // listens on a port chosen free.
    G_DOWN_SITE = plant.DownloadSite();
  }

  // By now plant may have been stopped by the sheet sentences, and sheetPlant was never started if
  // only the walk was run, so Stop() has to bear both cases.
  void cleanupTestCase() {
    sheetPlant.Stop();
    plant.Stop();
  }

  // Each block scopes its own screen pointers, but they all share one plant and one login. A
  // failed check written directly in this function ends the walk there, so the first failure
  // reported is the one to look at.
  void theReadmeWalkOnAFreshPlant() {
    // "Log in with ID demo and password demo1234."
    plant.Login(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto* menu = FrontScreen<TFrmMenuMain>();
    QVERIFY(menu);
    QCOMPARE(menu->lblUser->text(), QStringLiteral("Demo Worker"));

    // "First scan": Warehouse Move of M0000003 to 8240, rack L2-01; scanned again, it is in 8240.
    {
      // In these labels the number after Q is the quantity and the six digits after S are the make
      // date: Q100S250315 is 100 pieces made on 2025-03-15. The first-in-first-out checks further
      // down turn on that date.
      const QString m3 = QStringLiteral("P910088Q100S250315010003116300");
      auto* move = Open<TFrmInvTranLotChangeStock>("btnMainInv", "btnInvTranLotChangeStock");
      QVERIFY(move);
      Scan(move->editBarcode, m3);
      QCOMPARE(Row(move->gridLotList, 0).mid(0, 3), (QStringList{"KM-C30002", "100", "M0000003"}));
      QCOMPARE(move->gridLotList->Cell(0, move->COL_SLCODE), QStringLiteral("1000"));
      // Choose goes by the code alone, while the combo box shows code and name joined by a dot,
      // which the next check reads.
      plant.Choose(move->cmbToWarehouse, QStringLiteral("8240"));
      QCOMPARE(move->cmbToWarehouse->currentText(), QStringLiteral("8240.Line 2 material store"));
      plant.Type(move->editToRack, QStringLiteral("L2-01"));
      // The answer is set before the tap because the question comes up while the tap is being
      // handled; after the tap it would be too late to give one.
      dialogs.AnswerNext(true);
      Click(QStringLiteral("btnMove"));
      QCOMPARE(dialogs.Confirmations(), QStringList{"Would you like to move? Line 2 material store"});
      QCOMPARE(dialogs.Messages(), QStringList{"[info] The task was completed successfully."});
      QCOMPARE(Place(QStringLiteral("M0000003")), (QStringList{"8240", "L2-01", "MI"}));
      // Scanning again makes the screen show the lot anew, so this checks that the handheld sees
      // the new warehouse and not only that the database has it.
      Scan(move->editBarcode, m3);
      QCOMPARE(move->gridLotList->Cell(0, move->COL_SLCODE), QStringLiteral("8240"));
    }

    // "Quality and moulds": a label checked against a reference (Pass, Fail), a lot designated for
    // the incoming inspection, the mould out, in at MR-03 and its core changed, and the box of two
    // items checked.
    {
      // The first field takes the reference, the second the label to compare. Only the item
      // counts: Q100 of 2025-05-08 passes against Q50 of 2025-05-01, as both are D280336-BK. The
      // single message at the end shows that the pass raised no box and the failure raised one.
      auto* check = Open<TFrmWipLabelCheck>("btnMainShp", "btnWipLabelCheck");
      QVERIFY(check);
      Scan(check->editLotId, QStringLiteral("P280336Q100S250508010003116251"));
      QCOMPARE(check->lblItemNo->text(), QStringLiteral("D280336-BK"));
      Scan(check->editToLotId, QStringLiteral("P280336Q50S250501010001116251"));
      QCOMPARE(check->lblPass->text(), QStringLiteral("Pass"));
      Scan(check->editToLotId, QStringLiteral("P280337Q100S250514010002116251"));
      QCOMPARE(check->lblPass->text(), QStringLiteral("Fail"));
      QCOMPARE(dialogs.Messages(), QStringList{"[info] They are not the same item code."});

      // Here the lot id is scanned in place of the long label. Register takes only lots at step
      // RW, so the step is checked first, and afterwards the lot must stand at QW.
      auto* iqc = Open<TFrmInvTranIqcSampleLot>("btnMainQcm", "btnInvTranIqcSampleLot");
      QVERIFY(iqc);
      Scan(iqc->editLotId, QStringLiteral("M0000021"));
      QCOMPARE(iqc->lblStep->text(), QStringLiteral("RW"));
      Click(QStringLiteral("btnRegister"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(Place(QStringLiteral("M0000021")).value(2), QStringLiteral("QW"));

      // The mould has to go out before it can be brought in. Mould Out needs its button, but at
      // Mould In the scan of the rack does the booking and at Core Change the scan of the new core
      // does, so no tap follows those two.
      auto* out = Open<TFrmRasMoldOut>("btnMainRas", "btnRasMoldOut");
      QVERIFY(out);
      Scan(out->editMoldNo, QStringLiteral("MD-30002-01"));
      Click(QStringLiteral("btnExecution"));
      QCOMPARE(Mould("state"), QStringLiteral("OUT"));
      auto* in = Open<TFrmRasMoldIn>("btnMainRas", "btnRasMoldIn");
      QVERIFY(in);
      Scan(in->editMoldNo, QStringLiteral("MD-30002-01"));
      Scan(in->editSaveLocation, QStringLiteral("MR-03"));
      QCOMPARE(Mould("state || ' ' || rack"), QStringLiteral("IN MR-03"));
      auto* core = Open<TFrmRasMoldCoreChange>("btnMainRas", "btnRasMoldCoreChange");
      QVERIFY(core);
      Scan(core->editMoldNo, QStringLiteral("MD-30002-01"));
      // The old core is read before the new one is scanned; without this the check for CORE-B
      // would also hold for a mould that carried it from the start.
      QCOMPARE(core->lblMountingCore->text(), QStringLiteral("CORE-A"));
      Scan(core->editMoldCore, QStringLiteral("CORE-B"));
      QCOMPARE(Mould("mold_core"), QStringLiteral("CORE-B"));
      QCOMPARE(dialogs.Messages(), QStringList{});

      // This box holds two items, and the screen answers with the one its label names. The check
      // leaves the box as it is, which the counting block needs, as it counts the same box in
      // 9240.
      check = Open<TFrmWipLabelCheck>("btnMainShp", "btnWipLabelCheck");
      QVERIFY(check);
      Scan(check->editLotId, QStringLiteral("P280338Q100S250603019015116251"));
      QCOMPARE(check->lblItemNo->text(), QStringLiteral("D280338-BL"));
    }

    // "Picking": SO-250001 refuses the lot of 2025-05-08 while the box of 2025-05-01 waits and is
    // complete with that box; SO-250005 is completed with one box of D280338-BL, SO-250006 with
    // three boxes of two make dates.
    {
      // One list screen serves all three orders. Each order opens a picking screen from it, and
      // registering must lead back to this same object, which is why the pointer is compared and
      // not only the type.
      auto* list = Open<TFrmWipViewSalesOrderList>("btnMainShp", "btnWipViewSalesOrderList");
      QVERIFY(list);
      // Picks the order on the list (a tap on its delivery code, the order number takes none), then
      // Pick.
      const auto pick = [&](const QString& order) -> TFrmWipTranPickingLot* {
        const int row = FindRowEqual(list->gridOrderList, list->COL_SHIP_ORDER, order);
        // An order that isn't on the list gives null here, so the caller's QVERIFY reports it and
        // no tap lands on a wrong row.
        if (row < 0) return nullptr;
        TapCell(list->gridOrderList, row, list->COL_LOCATION_ID);
        Click(QStringLiteral("btnPick"));
        return FrontScreen<TFrmWipTranPickingLot>();
      };
      // Register: the order is complete, and the list is in front again.
      const auto registerTheOrder = [&] {
        // Only the last message is compared, because for SO-250001 the refusal of the newer lot is
        // still in the list before it. A failed check in this lambda leaves only the lambda: the
        // test is marked as failed and the walk goes on with its next line.
        Click(QStringLiteral("btnRegister"));
        QCOMPARE(dialogs.Messages().value(dialogs.Messages().size() - 1), QStringLiteral("[info] Shipment scan completed."));
        QCOMPARE(FrontScreen<TFrmWipViewSalesOrderList>(), list);
      };

      // A scan on the list looks up the item of the label and picks nothing; the same label can be
      // scanned again on the picking screen.
      Scan(list->editLotId, QStringLiteral("P280336Q100S250508010003116251"));
      QCOMPARE(list->lblItemNo->text(), QStringLiteral("D280336-BK"));
      auto* picking = pick(QStringLiteral("SO-250001"));
      QVERIFY(picking);
      Scan(picking->editBarcode, QStringLiteral("P280336Q100S250508010003116251"));
      // Refused, naming the lot that waits: F0000013 of the box of 2025-05-01.
      QCOMPARE(dialogs.Messages().size(), 1);
      // The start of the message is looked up under its key and not quoted, so that a change of
      // wording needs no change here. The lot id is checked apart from it, as the worker needs it
      // to find the waiting box.
      QVERIFY2(dialogs.Messages().first().startsWith(MessageText(QStringLiteral("ExistFifo"))) &&
                   dialogs.Messages().first().contains(QStringLiteral("F0000013")),
               qPrintable(dialogs.Messages().first()));
      QVERIFY(IsGridEmpty(picking->gridLotList));
      Scan(picking->editBarcode, QStringLiteral("P280336Q100S250501019001116251"));
      // The grid lists lots and not boxes: the one label Q100 brings two lots of 50, and 50 + 50
      // completes the order.
      QCOMPARE(Column(picking->gridLotList, picking->COL_QTY), (QStringList{"50", "50"}));
      registerTheOrder();
      QCOMPARE(Picked(QStringLiteral("SO-250001")),
               (QList<QStringList>{{"P280336Q50S250501010001116251", "50"}, {"P280336Q50S250501010002116251", "50"}}));

      // The orders follow each other on one list screen without a new Open, so the messages of the
      // order before have to be dropped by hand.
      Forget();
      Scan(list->editLotId, QStringLiteral("P280338Q100S250601019011116251"));
      QCOMPARE(list->lblItemNo->text(), QStringLiteral("D280338-BL"));
      const int so5 = FindRowEqual(list->gridOrderList, list->COL_SHIP_ORDER, QStringLiteral("SO-250005"));
      QVERIFY(so5 >= 0);
      // On the fresh plant 100 of the 200 are already picked, so one box of 100 completes the
      // order: 100 + 100 = 200.
      QCOMPARE(list->gridOrderList->Cell(so5, list->COL_PLAN_QTY), QStringLiteral("200"));
      QCOMPARE(list->gridOrderList->Cell(so5, list->COL_PICKING_QTY), QStringLiteral("100"));
      picking = pick(QStringLiteral("SO-250005"));
      QVERIFY(picking);
      QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("100"));
      Scan(picking->editBarcode, QStringLiteral("P280338Q100S250601019011116251"));
      QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("200"));
      registerTheOrder();
      // The three rows are the lots picked before the walk began together with those of the box
      // just scanned.
      QCOMPARE(Picked(QStringLiteral("SO-250005")).size(), 3);

      Forget();
      Scan(list->editLotId, QStringLiteral("P280338Q100S250601019012116251"));
      const int so6 = FindRowEqual(list->gridOrderList, list->COL_SHIP_ORDER, QStringLiteral("SO-250006"));
      QVERIFY(so6 >= 0);
      QCOMPARE(list->gridOrderList->Cell(so6, list->COL_PLAN_QTY), QStringLiteral("300"));
      picking = pick(QStringLiteral("SO-250006"));
      QVERIFY(picking);
      // The boxes are scanned in the order of their make dates, 2025-06-01 before 2025-06-02, as a
      // newer one is refused while an older one waits. Box 011 of 2025-06-01 went to SO-250005
      // just before. Box 015 of 2025-06-03 is left out on purpose: the counting block needs it.
      for (const char* box :
           {"P280338Q100S250601019012116251", "P280338Q100S250602019013116251", "P280338Q100S250602019014116251"})
        Scan(picking->editBarcode, QLatin1String(box));
      QCOMPARE(picking->lblProcessingQty->text(), QStringLiteral("300"));
      registerTheOrder();
      // With exactly one message in the list, none of the three boxes was refused on the way.
      QCOMPARE(dialogs.Messages(), QStringList{"[info] Shipment scan completed."});
      QCOMPARE(plant.Rows(QStringLiteral("SELECT DISTINCT l.make_date FROM picking p JOIN lot l ON l.lot_id = p.lot_id "
                                         "WHERE p.ship_order = 'SO-250006' ORDER BY 1")),
               (QList<QStringList>{{"2025-06-01"}, {"2025-06-02"}}));
    }

    // "Other outbound / cancel": M0000003 leaves for the supplier found by "hanbit", M0000040 goes
    // back to its supplier, and under Shipment Management a product lot leaves on a cost center.
    {
      // Both screens that charge a supplier derive from TLotOutScreen, so one lambda serves Other
      // Outbound and Cancel Material.
      const auto chargeHanbit = [&](TLotOutScreen* screen) {
        Tap(screen->cmbEditSupplier);  // the supplier search is typed into the combo box tapped
        Scan(screen->cmbEditSupplier, QStringLiteral("hanbit"));
        QCOMPARE(screen->cmbEditSupplier->currentText(), QStringLiteral("116300.Hanbit Components"));
      };
      auto* out = Open<TFrmInvTranLotEtcOut>("btnMainInv", "btnInvTranLotEtcOut");
      QVERIFY(out);
      // The lot moved to 8240 in the first block leaves the plant here, so nothing after this line
      // can count on it.
      Scan(out->editBarcode, QStringLiteral("P910088Q100S250315010003116300"));
      QCOMPARE(Column(out->gridLotList, out->COL_LOT), QStringList{"M0000003"});
      chargeHanbit(out);
      plant.Choose(out->cmbReason, QStringLiteral("901"));
      Click(QStringLiteral("btnExecution"));
      QVERIFY(IsGridEmpty(out->gridLotList));
      // The booking itself is checked too, since an emptied grid only tells that the screen was
      // cleared.
      QCOMPARE(plant.Rows(QStringLiteral("SELECT kind, reason_cd, supplier_cd FROM outbound WHERE lot_id = 'M0000003'")),
               (QList<QStringList>{{"ETC", "901", "116300"}}));

      auto* cancel = Open<TFrmInvTranInventoryReturnByOrder>("btnMainInv", "btnInvTranInventoryReturnByOrder");
      QVERIFY(cancel);
      Scan(cancel->editBarcode, QStringLiteral("P910088Q100S250402010016116300"));
      QCOMPARE(Column(cancel->gridLotList, cancel->COL_LOT), QStringList{"M0000040"});
      chargeHanbit(cancel);
      plant.Choose(cancel->cmbReasonForReturn, QStringLiteral("R01"));
      Click(QStringLiteral("btnReturn"));
      QVERIFY(IsGridEmpty(cancel->gridLotList));
      QCOMPARE(Place(QStringLiteral("M0000040")).value(2), QStringLiteral("IC"));

      // The same screen class as before, reached through the shipment menu, and charged to a cost
      // center in place of a supplier. F0000020 is the lot that failed the label check earlier,
      // which left it in stock.
      out = Open<TFrmInvTranLotEtcOut>("btnMainShp", "btnInvTranLotEtcOut");
      QVERIFY(out);
      Scan(out->editBarcode, QStringLiteral("P280337Q100S250514010002116251"));
      QCOMPARE(Column(out->gridLotList, out->COL_LOT), QStringList{"F0000020"});
      plant.Choose(out->cmbCostCenter, QStringLiteral("CC3100"));
      plant.Choose(out->cmbReason, QStringLiteral("902"));
      Click(QStringLiteral("btnExecution"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(plant.Rows(QStringLiteral("SELECT kind, reason_cd, cost_center_cd FROM outbound WHERE lot_id = 'F0000020'")),
               (QList<QStringList>{{"ETC", "902", "CC3100"}}));
    }

    // "Receive and rack": four deliveries received, their lots racked.
    {
      // Scans the delivery, then its labels, then taps Receive, and takes step A on the receipt
      // plan as the proof that it went through. Opening the screen anew each time means the empty
      // message list speaks for this delivery alone.
      const auto receive = [&](const QString& area, const QString& delivery, const QStringList& labels) {
        auto* inbound = Open<TFrmInvTranInventoryIn>(area, "btnInvTranInventoryIn");
        QVERIFY(inbound);
        Scan(inbound->editDeliveryNumber, delivery);
        for (const QString& label : labels) Scan(inbound->editBarcode, label);
        Click(QStringLiteral("btnReceive"));
        QCOMPARE(dialogs.Messages(), QStringList{});
        QCOMPARE(plant.Rows(QStringLiteral("SELECT step FROM receipt_plan WHERE receipt_no = ?"), {delivery}),
                 QList<QStringList>{{"A"}});
      };
      const QStringList labelsOf101{QStringLiteral("P910088Q100S250520010001116300"),
                                    QStringLiteral("P910088Q100S250520010002116300"),
                                    QStringLiteral("P910088Q100S250520010003116300")};
      receive("btnMainInv", QStringLiteral("181700101"), labelsOf101);
      auto* rack = Open<TFrmInvTranLotChangeLocation>("btnMainInv", "btnInvTranLotChangeLocation");
      QVERIFY(rack);
      // Scanning the lots fills in a rack, A-01-01, and the list shows what already lies there.
      // M0000001 and M0000002 must still be in it, as the block on issuing material takes them out
      // later.
      for (const QString& label : labelsOf101) Scan(rack->editLotId, label);
      QCOMPARE(rack->editToRack->text(), QStringLiteral("A-01-01"));
      QCOMPARE(Column(rack->gridLocationList, rack->Col(rack->LOT)), (QStringList{"M0000001", "M0000002"}));
      Click(QStringLiteral("btnExecution"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      // The label serves to find the lot, so the test needs to know no id for lots that have just
      // been received.
      for (const QString& label : labelsOf101) QCOMPARE(Place(LotOf(label)), (QStringList{"1000", "A-01-01", "MI"}));

      const QString wireSeal = QStringLiteral("P940001Q100S250601020001116165");
      const QStringList grommets{QStringLiteral("P950001Q30S250601020002116165"),
                                 QStringLiteral("P950001Q30S250601020003116165")};
      receive("btnMainInv", QStringLiteral("181700104"), QStringList{wireSeal} + grommets);
      rack = Open<TFrmInvTranLotChangeLocation>("btnMainInv", "btnInvTranLotChangeLocation");
      QVERIFY(rack);
      Scan(rack->editLotId, wireSeal);
      // No rack is proposed for the wire seal, so one is typed. It is racked by itself because one
      // execution puts the scanned lots on one rack, and the grommets that follow on the same
      // screen get A-02-02 proposed.
      QCOMPARE(rack->editToRack->text(), QString());
      plant.Type(rack->editToRack, QStringLiteral("A-03-01"));
      Click(QStringLiteral("btnExecution"));
      for (const QString& label : grommets) Scan(rack->editLotId, label);
      QCOMPARE(rack->editToRack->text(), QStringLiteral("A-02-02"));
      Click(QStringLiteral("btnExecution"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(Place(LotOf(wireSeal)).value(1), QStringLiteral("A-03-01"));
      for (const QString& label : grommets) QCOMPARE(Place(LotOf(label)).value(1), QStringLiteral("A-02-02"));

      const QStringList labelsOf201{QStringLiteral("P280337Q50S250521010001116251"),
                                    QStringLiteral("P280337Q50S2505218002")};
      receive("btnMainShp", QStringLiteral("181700201"), labelsOf201);
      rack = Open<TFrmInvTranLotChangeLocation>("btnMainShp", "btnInvTranLotChangeLocation");
      QVERIFY(rack);
      // Here the rack is scanned before the lots, the other way round from the deliveries above.
      // The tap moves the focus into the rack field, without which the scan would land elsewhere.
      Tap(rack->editToRack);
      Scan(rack->editToRack, QStringLiteral("QC-01"));
      for (const QString& label : labelsOf201) Scan(rack->editLotId, label);
      Click(QStringLiteral("btnExecution"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(plant.Rows(QStringLiteral("SELECT slcode, rack FROM lot WHERE receipt_no = '181700201' ORDER BY lot_id")),
               (QList<QStringList>{{"4800", "QC-01"}, {"4800", "QC-01"}}));

      receive("btnMainInv", QStringLiteral("181700106"),
              {QStringLiteral("P920145Q150S250605010005116004"), QStringLiteral("P920145Q150S250605010006116004")});
      QCOMPARE(plant.Rows(QStringLiteral("SELECT receipt_seq, received_qty FROM receipt_line WHERE receipt_no = '181700106' "
                                         "ORDER BY receipt_seq")),
               (QList<QStringList>{{"1", "200"}, {"2", "100"}}));

      rack = Open<TFrmInvTranLotChangeLocation>("btnMainInv", "btnInvTranLotChangeLocation");
      QVERIFY(rack);
      // The lot is scanned only to see its proposed rack A-03-02 and that nothing lies there.
      // Execution is left untapped, and the lot is needed again at the end of the issuing block to
      // complete O6020-0004.
      Scan(rack->editLotId, QStringLiteral("P960001Q100S250510010001116300"));
      QCOMPARE(rack->editToRack->text(), QStringLiteral("A-03-02"));
      QCOMPARE(rack->gridLocationList->rowCount(), 0);
    }

    // "Counting and inquiries": a lot counted in the material area, a box of two items in 9240,
    // the rubber seal found by its name, and two lots looked up.
    {
      // The counter starts at 0 and goes up by the lots counted. The row of M0000006 is looked up
      // by its id, so the check doesn't depend on where the grid puts it.
      auto* count = Open<TFrmInvTranStockLotConfirm>("btnMainInv", "btnInvTranStockLotConfirm");
      QVERIFY(count);
      QVERIFY(count->gridLotList->rowCount() > 0);
      QCOMPARE(count->lblCounting->text(), QStringLiteral("0"));
      Scan(count->editCountLotId, QStringLiteral("P930011Q200S250410020001116165"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(count->lblCounting->text(), QStringLiteral("1"));
      QCOMPARE(count->gridLotList->Cell(FindRowEqual(count->gridLotList, count->COL_LOT, QStringLiteral("M0000006")),
                                        count->COL_COUNT_YN),
               QStringLiteral("Y"));

      count = Open<TFrmInvTranStockLotConfirm>("btnMainShp", "btnInvTranStockLotConfirm");
      QVERIFY(count);
      // The warehouse is chosen before the scan so that the counter is seen at 0 for 9240. One
      // label then raises it to 2, since the box holds two lots, one of each item.
      plant.Choose(count->cmbWarehouse, QStringLiteral("9240"));
      QCOMPARE(count->lblCounting->text(), QStringLiteral("0"));
      Scan(count->editCountLotId, QStringLiteral("P280338Q100S250603019015116251"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(count->lblCounting->text(), QStringLiteral("2"));
      QStringList counted;
      for (int row : RowsEqual(count->gridLotList, count->COL_COUNT_YN, QStringLiteral("Y")))
        counted << count->gridLotList->Cell(row, count->COL_MCODE);
      // Sorted because only the two items matter here, not the order of the rows.
      counted.sort();
      QCOMPARE(counted, (QStringList{"D280337-GY", "D280338-BL"}));

      auto* stock = Open<TFrmInvViewStock>("btnMainInv", "btnInvViewStock");
      QVERIFY(stock);
      Click(QStringLiteral("btnItemNo"));
      auto* search = FrontScreen<TFrmWipViewMaterialList>();
      QVERIFY(search);
      Scan(search->editItemNo, QStringLiteral("seal"));
      // The word typed is part of the names, not of the item codes. Of the two hits, row 0 is the
      // rubber seal, and that row is tapped next.
      QCOMPARE(Column(search->gridMaterialList, search->COL_MCODE), (QStringList{"KM-R20011", "KM-W40001"}));
      TapCell(search->gridMaterialList, 0, search->COL_MAKTX);
      Click(QStringLiteral("btnPick"));
      QCOMPARE(FrontScreen<TFrmInvViewStock>(), stock);
      QCOMPARE(stock->lblItemName->text(), QStringLiteral("Rubber seal 12mm"));
      // The lots are compared in the order shown. All three must still be in stock at this point,
      // so no earlier block may use one of them up; counting M0000006 above took nothing away.
      QCOMPARE(Column(stock->gridStockList, stock->COL_LOT), (QStringList{"M0000029", "M0000006", "M0000007"}));

      auto* status = Open<TFrmWipViewLotStatus>("btnMainInv", "btnWipViewLotStatus");
      QVERIFY(status);
      Scan(status->editLotId, QStringLiteral("M0000008"));
      QCOMPARE(status->editStepMsg->text(), QStringLiteral("[out] Awaiting material receipt"));
      // M0000001 has to be in stock still, as it is issued only in a later block.
      Scan(status->editLotId, QStringLiteral("M0000001"));
      QCOMPARE(status->editStepMsg->text(), QStringLiteral("[stock] Items in stock"));
      QCOMPARE(dialogs.Messages(), QStringList{});
    }

    // "Pallets": a new pallet of two lots of 1000, a box added to PLT000002, a box taken off
    // PLT000901, and PLT000901 looked up by a label of its own.
    {
      const QStringList onTheNewPallet{QStringLiteral("P920145Q250S250502010001116004"),
                                       QStringLiteral("P920145Q250S250502010002116004")};
      auto* create = Open<TFrmInvTranPalletCreate>("btnMainInv", "btnInvTranPalletCreate");
      QVERIFY(create);
      for (const QString& label : onTheNewPallet) Scan(create->editLotId, label);
      Click(QStringLiteral("btnCreate"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      // The id of a new pallet isn't known beforehand, so only its prefix is checked, and then the
      // lots are compared with the id the screen shows. DISTINCT gives a single row only when the
      // lots found share one pallet.
      const QString pallet = create->lblPalletId->text();
      QVERIFY2(pallet.startsWith(QStringLiteral("PLT")), qPrintable(pallet));
      QCOMPARE(plant.Rows(QStringLiteral("SELECT DISTINCT pallet_id FROM lot WHERE pqs IN (?, ?)"),
                          {onTheNewPallet[0], onTheNewPallet[1]}),
               QList<QStringList>{{pallet}});

      auto* add = Open<TFrmInvTranPalletMaint>("btnMainShp", "btnInvTranPalletMaint");
      QVERIFY(add);
      // The pallet is scanned first and the box second, and the second scan does the booking
      // without a button. Taking a box off a pallet further down works in the same way.
      Scan(add->editPalletId, QStringLiteral("PLT000002"));
      Scan(add->editLotId, QStringLiteral("P280336Q100S250517010007116251"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(plant.Rows(QStringLiteral("SELECT pallet_id FROM lot WHERE pqs = 'P280336Q100S250517010007116251'")),
               QList<QStringList>{{"PLT000002"}});

      auto* remove = Open<TFrmInvTranPalletDeleteItem>("btnMainInv", "btnInvTranPalletDeleteItem");
      QVERIFY(remove);
      Scan(remove->editPalletId, QStringLiteral("PLT000901"));
      Scan(remove->editLotId, QStringLiteral("P910088Q200S250401019001116300"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      // The box holds two lots, and the pallet id of each must be an empty string, not only that
      // of one.
      QCOMPARE(plant.Rows(QStringLiteral("SELECT pallet_id FROM lot WHERE box_pqs = 'P910088Q200S250401019001116300'")),
               (QList<QStringList>{{""}, {""}}));

      auto* status = Open<TFrmWipViewPalletStatus>("btnMainInv", "btnWipViewPalletStatus");
      QVERIFY(status);
      // The label belongs to M0000028, which lies on the pallet, so a lot is enough to find it.
      // The list is exact: the lots of the box taken off just before must no longer be in it, so
      // this look-up has to come after the removal.
      Scan(status->editBarcode, QStringLiteral("P920145Q250S250403010004116004"));
      QCOMPARE(status->editPalletId->text(), QStringLiteral("PLT000901"));
      QCOMPARE(Column(status->gridLotList, status->COL_LOT), (QStringList{"M0000028", "M0000029", "H0000030"}));
    }

    // "Production inbound": a box of semi-finished lots stored on S-01, a box of products into 9220.
    {
      auto* semi = Open<TFrmWipTranChangeLocationProdOper>("btnMainInv", "btnWipTranChangeLocationProdOper");
      QVERIFY(semi);
      Scan(semi->editBarcode, QStringLiteral("P830002Q400S250520019001116251"));
      // One scan counts as 2 because the counter goes by lots. Only the rack is typed on this
      // screen, no warehouse is chosen, and both lots end up in 9200.
      QCOMPARE(semi->lblScanCount->text(), QStringLiteral("2"));
      plant.Type(semi->editMoveRack, QStringLiteral("S-01"));
      Click(QStringLiteral("btnWarehousing"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(PlacesOfBox(QStringLiteral("P830002Q400S250520019001116251")), (QStringList{"9200/S-01/MI", "9200/S-01/MI"}));

      auto* product = Open<TFrmWipTranChangeLocationShipOper>("btnMainShp", "btnWipTranChangeLocationShipOper");
      QVERIFY(product);
      Scan(product->editBarcode, QStringLiteral("P280336Q200S250520019002116251"));
      // The other way round from the semi-finished box: the warehouse is chosen and no rack is
      // given, hence the empty middle part in "9220//MI".
      plant.Choose(product->cmbToWarehouse, QStringLiteral("9220"));
      Click(QStringLiteral("btnWarehousing"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(PlacesOfBox(QStringLiteral("P280336Q200S250520019002116251")), (QStringList{"9220//MI", "9220//MI"}));
    }

    // "Issuing material": line 1 of O6020-0002 issued oldest lot first, an issued box confirmed, an
    // issued lot returned, and the complete request O6020-0004 reopened by a return and completed
    // again.
    {
      const QString m1 = QStringLiteral("P910088Q100S250301010001116300");
      const QString m2 = QStringLiteral("P910088Q100S250310010002116300");
      auto* request = Open<TFrmInvTranLotTransferList>("btnMainInv", "btnInvTranLotTransferList");
      QVERIFY(request);
      // Opens Material Movement on the request's first line.
      const auto openLineOne = [&]() -> TFrmInvTranLotTransfer* {
        TapCell(request->gridReqMatList, 0, request->COL_MCODE);
        Click(QStringLiteral("btnMaterialMovement"));
        return FrontScreen<TFrmInvTranLotTransfer>();
      };
      Scan(request->editOutRequestNo, QStringLiteral("O6020-0002"));
      auto* movement = openLineOne();
      QVERIFY(movement);
      // The newer lot is scanned first on purpose and refused, as the one of 2025-03-01 is still
      // waiting. Once m1 is scanned m2 is accepted, although m1 hasn't been moved yet: a lot
      // scanned on this screen no longer holds up the newer one. 100 + 100 then gives 200.
      Scan(movement->editBarcode, m2);
      QCOMPARE(dialogs.Messages(), QStringList{"[info] First in, first out. (Scan: 2025-03-10, Small: 2025-03-01)"});
      Scan(movement->editBarcode, m1);
      Scan(movement->editBarcode, m2);
      QCOMPARE(movement->lblOutQty->text(), QStringLiteral("200"));
      Click(QStringLiteral("btnMove"));
      QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), request);
      // The list that comes back is the same object as before, so this also checks that it has
      // read its quantities again.
      QCOMPARE(request->gridReqMatList->Cell(0, request->COL_SCAN_QTY), QStringLiteral("200"));
      for (const char* lot : {"M0000001", "M0000002"}) QCOMPARE(Place(QLatin1String(lot)).value(0), QStringLiteral("8220"));

      auto* confirm = Open<TFrmInvTranLotOutConfirm>("btnMainWip", "btnInvTranLotOutConfirm");
      QVERIFY(confirm);
      Scan(confirm->editBarcode, QStringLiteral("P910088Q100S250225019002116300"));
      // One box label brings up its two lots, and one tap confirms both. The label sheet has a
      // sentence on this same box while it is still unconfirmed, one reason why the sentences need
      // a plant of their own.
      QCOMPARE(confirm->gridLotList->rowCount(), 2);
      Click(QStringLiteral("btnConfirm"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      QCOMPARE(plant.Rows(QStringLiteral(
                   "SELECT confirm_yn FROM issue WHERE lot_id IN (SELECT lot_id FROM lot WHERE box_id = 'MB000012')")),
               (QList<QStringList>{{"Y"}, {"Y"}}));

      auto* giveBack = Open<TFrmInvTranLotReturn>("btnMainWip", "btnInvTranLotReturn");
      QVERIFY(giveBack);
      // giveBack is captured by reference, so the lambda works on whichever return screen was
      // opened last; it must be pointed at the new one before the second call.
      const auto returnLot = [&](const QString& label) {
        Scan(giveBack->editPqs, label);
        QCOMPARE(Column(giveBack->gridLotList, giveBack->COL_PQS), QStringList{label});
        plant.Choose(giveBack->cmbReturnType, QStringLiteral("R"));
        Click(QStringLiteral("btnSave"));
        QCOMPARE(dialogs.Messages(), QStringList{});
        QVERIFY(!giveBack->lblReturnRequestNo->text().isEmpty());
        QCOMPARE(plant.Rows(QStringLiteral("SELECT returned FROM issue WHERE lot_id = ?"), {LotOf(label)}),
                 QList<QStringList>{{"1"}});
      };
      returnLot(QStringLiteral("P910088Q100S250220010004116300"));

      request = Open<TFrmInvTranLotTransferList>("btnMainInv", "btnInvTranLotTransferList");
      QVERIFY(request);
      Scan(request->editOutRequestNo, QStringLiteral("O6020-0004"));
      // Checked before the return, to show that O6020-0004 really starts out complete. Without it
      // the reopening below would prove nothing.
      QCOMPARE(dialogs.Messages(), QStringList{"[IntegrityError] It is in completed status."});
      QVERIFY(IsGridEmpty(request->gridReqMatList));

      giveBack = Open<TFrmInvTranLotReturn>("btnMainWip", "btnInvTranLotReturn");
      QVERIFY(giveBack);
      returnLot(QStringLiteral("P960001Q100S250512010002116300"));

      request = Open<TFrmInvTranLotTransferList>("btnMainInv", "btnInvTranLotTransferList");
      QVERIFY(request);
      Scan(request->editOutRequestNo, QStringLiteral("O6020-0004"));
      QCOMPARE(dialogs.Messages(), QStringList{});
      // Reads the quantity cell and the one right after it: 100 requested and 0 issued, so the
      // return has taken the issued amount back to nothing.
      QCOMPARE(Row(request->gridReqMatList, 0).mid(request->COL_QTY, 2), (QStringList{"100", "0"}));
      movement = openLineOne();
      QVERIFY(movement);
      // This is the lot that was looked up but not racked in the receiving block. Its 100 covers
      // the open line, so the move completes the request and brings it back to step A.
      Scan(movement->editBarcode, QStringLiteral("P960001Q100S250510010001116300"));
      Click(QStringLiteral("btnMove"));
      QCOMPARE(dialogs.Messages(),
               QStringList{"[info] Every line of the request has been issued: the request is complete. (O6020-0004)"});
      QCOMPARE(plant.Rows(QStringLiteral("SELECT step FROM out_plan WHERE out_no = 'O6020-0004'")),
               QList<QStringList>{{"A"}});
    }

    // "Sound cues": the first start said nothing (the built-in cues serve); on the login screen,
    // the gear, Download File, Download sound files fetches the eight, which then play instead.
    {
      QCOMPARE(FStartMessages, QStringList());
      // Back from the main menu leads to the login screen, where the gear is. The running tasks
      // are waited for first, so that the tap on Back meets a settled screen.
      FormManager().ReturnToForm(QStringLiteral("FrmMenuMain"));
      QVERIFY(WaitForTasks());
      Click(QStringLiteral("btnBack"));
      QCOMPARE(TFormHost::Instance().TopForm(), plant.LoginScreen());
      Click(QStringLiteral("btnEnv"));
      Click(QStringLiteral("btnEnvDownload"));
      Forget();
      Click(QStringLiteral("btnDownloadSoundFile"));
      // The download runs in the event loop, so the check polls, with 15 seconds in place of the
      // usual 5 to leave time for all the files.
      QTRY_COMPARE_WITH_TIMEOUT(dialogs.Messages(), QStringList{"Download Success!"}, 15000);
      // The success message alone doesn't tell which sounds play. Each cue must now have the
      // downloaded file as its source, which shows that the cues were switched without a restart.
      for (const QString& name : kCueFiles)
        QCOMPARE(CueSound(name).source, QUrl::fromLocalFile(QDir(SoundFolder()).filePath(name)));
    }
  }
  // What the label sheet says a screen shows, each sentence quoted as the sheet has it and worked
  // through the screens: open a screen from its menus ("open AREA ENTRY"), scan a label into the
  // field the screen readied ("scan FIELD LABEL"), tap a button or a grid cell ("tap BUTTON",
  // "tap GRID ROW COL"), and read a text, a column or a row's colour ("see WIDGET TEXT", "column
  // GRID COL TEXT...", "colour GRID ROW #AARRGGBB"); the boxes the worker got, in order.
  void sheetSentencesHold_data() {
    // Each row carries the sentence as the sheet has it, the steps as small texts, and the boxes
    // expected since the last "open". An empty list in told means that no box may come up.
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("told");
    const QStringList receive{"open btnMainInv btnInvTranInventoryIn"};
    QTest::newRow("complete delivery") << "Closed deliveries are refused: 181600001 is complete (80026)"
                                       << (receive + QStringList{"scan editDeliveryNumber 181600001"})
                                       << QStringList{
                                              "[IntegrityError] This is a delivery instruction that has been completed."};
    QTest::newRow("cancelled delivery") << "181600002 cancelled (80027)"
                                        << (receive + QStringList{"scan editDeliveryNumber 181600002"})
                                        << QStringList{"[IntegrityError] This is a cancelled delivery order."};
    QTest::newRow("deleted delivery") << "181700105 deleted (80025)"
                                      << (receive + QStringList{"scan editDeliveryNumber 181700105"})
                                      << QStringList{"[IntegrityError] This is a deleted delivery instruction."};

    QTest::newRow("IQC of a lot in stock")
        << "a lot in stock (MI, e.g. M0000001) is refused \"only RW\""
        << QStringList{"open btnMainQcm btnInvTranIqcSampleLot", "scan editLotId M0000001", "see lblStep MI",
                       "tap btnRegister"}
        << QStringList{"[info] Only lots waiting for import inspection (RW) can be designated for IQC."};
    // The sentence names one lot for each area, so it is quoted in two rows, one for the material
    // entry and one for the product entry of the same menu.
    QTest::newRow("IQC of a material lot without a receipt")
        << "a lot without a receipt (e.g. H0000011 under Q01, F0000018 under Q02) is refused \"no delivery id\""
        << QStringList{"open btnMainQcm btnInvTranIqcSampleLot", "scan editLotId H0000011", "tap btnRegister"}
        << QStringList{"[info] There is no Delivery Id found."};
    QTest::newRow("IQC of a product lot without a receipt")
        << "a lot without a receipt (e.g. H0000011 under Q01, F0000018 under Q02) is refused \"no delivery id\""
        << QStringList{"open btnMainQcm btnShpTranIqcSampleLot", "scan editLotId F0000018", "tap btnRegister"}
        << QStringList{"[info] There is no Delivery Id found."};

    const QStringList request{"open btnMainInv btnInvTranLotTransferList", "scan editOutRequestNo O6020-0003"};
    QTest::newRow("a request line without stock")
        << "line 4 (KM-G50001) has no stock in 1000 and shows red"
        << (request + QStringList{"column gridReqMatList 0 KM-R20011 KM-C30002 KM-C30002 KM-G50001",
                                  "colour gridReqMatList 0 #ffffffff", "colour gridReqMatList 2 #ffffffff",
                                  "colour gridReqMatList 3 #ffff0000"})
        << QStringList{};
    QTest::newRow("the oldest lot of a line first")
        << "On O6020-0002 line 2 (250 of KM-T10045) the oldest lot in 1000 is M0000028, P920145Q250S250403010004116004 "
           "(made 2025-04-03, on pallet PLT000901): the box P920145Q200S250420019001116004 (2025-04-20) is refused until it "
           "has gone."
        << QStringList{"open btnMainInv btnInvTranLotTransferList", "scan editOutRequestNo O6020-0002",
                       "tap gridReqMatList 1 0", "tap btnMaterialMovement",
                       "scan editBarcode P920145Q200S250420019001116004"}
        << QStringList{"[info] First in, first out. (Scan: 2025-04-20, Small: 2025-04-03)"};
    const QString unconfirmed = QStringLiteral(
        "until then Warehouse Move, Other Outbound and Cancel Material refuse its lots (\"This material is at a stage where "
        "it "
        "cannot be processed.\")");
    const QStringList stage{"[IntegrityError] This material is at a stage where it cannot be processed."};
    // The sentence speaks of three screens, so each gets its own row and a failure names the
    // screen. The box scanned is the one the walk confirms, which is why this holds only on a
    // plant where the walk hasn't been.
    for (const char* screen : {"btnInvTranLotChangeStock", "btnInvTranLotEtcOut", "btnInvTranInventoryReturnByOrder"})
      QTest::newRow(qPrintable(QStringLiteral("issued box not confirmed, %1").arg(QLatin1String(screen))))
          << unconfirmed
          << QStringList{QStringLiteral("open btnMainInv %1").arg(QLatin1String(screen)),
                         "scan editBarcode P910088Q100S250225019002116300"}
          << stage;

    // The box scanned second holds D280337-GY as well, yet only the item of its label is compared.
    // The next row scans the same box against another item to show that it can fail too.
    QTest::newRow("a box of two items against its own item")
        << "a box of several items answers the item its label names, D280338-BL, so it passes against a D280338-BL reference"
        << QStringList{"open btnMainShp btnWipLabelCheck", "scan editLotId P280338Q100S250601019011116251",
                       "scan editToLotId P280338Q100S250603019015116251", "see lblToItemNo D280338-BL", "see lblPass Pass"}
        << QStringList{};
    QTest::newRow("a box of two items against another item")
        << "and fails against a D280336 one"
        << QStringList{"open btnMainShp btnWipLabelCheck", "scan editLotId P280336Q100S250508010003116251",
                       "scan editToLotId P280338Q100S250603019015116251", "see lblPass Fail"}
        << QStringList{"[info] They are not the same item code."};

    // No button follows the scan of the rack: that scan does the booking at Mould In, so it is
    // also where the refusal comes.
    QTest::newRow("a mould brought in at a lot rack")
        << "(R02; any other rack, a lot rack or none, is refused \"The save location does not match.\")"
        << QStringList{"open btnMainRas btnRasMoldIn", "scan editMoldNo MD-30002-02", "scan editSaveLocation A-01-01"}
        << QStringList{"[IntegrityError] The save location does not match."};
    QTest::newRow("a division without a name")
        << "The division XT of MD-41003-01 has no name on the handheld, which shows the code itself."
        << QStringList{"open btnMainRas btnRasMoldCoreChange", "scan editMoldNo MD-41003-01", "see lblMoldDivision XT"}
        << QStringList{};

    // None of the three item codes contains the word, so the hits can only come from the item
    // names.
    QTest::newRow("items found by a part of their name")
        << "e.g. \"seal\" or \"harness\""
        << QStringList{"open btnMainInv btnInvViewStock", "tap btnItemNo", "scan editItemNo harness",
                       "column gridMaterialList 0 D280336-BK D280337-GY D280338-BL"}
        << QStringList{};
  }

  void sheetSentencesHold() {
    QFETCH(QString, sentence);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, told);
    // The sentence is looked for before any step is worked, so a sheet that was reworded fails
    // here by name. Whoever changes the sheet has to change the row with it, which keeps the two
    // in step.
    QVERIFY2(Sheet().contains(sentence.simplified()), qPrintable(QStringLiteral("not on the label sheet: ") + sentence));
    // Done by the first row only. The walk's plant is stopped before the second one starts, and
    // FAt is turned before the first tap, since Scan and Click go through it.
    if (!FSheetPlantUp) {
      plant.Stop();
      QVERIFY2(sheetPlant.Start(), qPrintable(sheetPlant.Fault()));
      FSheetPlantUp = true;
      FAt = &sheetPlant;
      sheetPlant.Login(QStringLiteral("demo"), QStringLiteral("demo1234"));
    }
    for (const QString& step : steps) {
      // Steps are split at single spaces, so widget names and numbers can't contain one. Only the
      // last part of "scan" and "see" is joined again and may have several words.
      const QStringList word = step.split(QLatin1Char(' '));
      const QString verb = word.value(0);
      if (verb == QLatin1String("open")) {
        // Each "open" starts from the main menu, whatever screen the row before left in front. The
        // screen is reached by its button names, as a step text can't carry the class that Open
        // needs.
        FormManager().ReturnToForm(QStringLiteral("FrmMenuMain"));
        QVERIFY(WaitForTasks());
        QVERIFY(FrontScreen<TFrmMenuMain>());
        Click(word.value(1));
        Click(word.value(2));
        Forget();
      } else if (verb == QLatin1String("scan")) {
        auto* field = Named(word.value(1));
        QVERIFY2(field, qPrintable(step));
        Scan(field, word.mid(2).join(QLatin1Char(' ')));
      } else if (verb == QLatin1String("tap") && word.size() == 2) {
        // With just two words the name is that of a button; with more, the words after the name
        // are the row and column of a grid cell.
        Click(word.value(1));
      } else if (verb == QLatin1String("tap")) {
        auto* grid = Named<TGrid>(word.value(1));
        QVERIFY2(grid, qPrintable(step));
        TapCell(grid, word.value(2).toInt(), word.value(3).toInt());
      } else if (verb == QLatin1String("see")) {
        auto* widget = Named(word.value(1));
        QVERIFY2(widget, qPrintable(step));
        // Read as a Qt property, so that labels and edit fields can be checked alike without
        // knowing their class. A widget that has no such property gives an empty text.
        QCOMPARE(widget->property("text").toString(), word.mid(2).join(QLatin1Char(' ')));
      } else if (verb == QLatin1String("column")) {
        auto* grid = Named<TGrid>(word.value(1));
        QVERIFY2(grid, qPrintable(step));
        // Each further word is one cell and the whole column is compared, so a missing or extra
        // row fails. A cell with a space in its text can't be written in this form.
        QCOMPARE(Column(grid, word.value(2).toInt()), word.mid(3));
      } else if (verb == QLatin1String("colour")) {
        auto* grid = Named<TGrid>(word.value(1));
        QVERIFY2(grid, qPrintable(step));
        // The name comes in lower case and is compared letter by letter, so the colours in the
        // steps have to be written in lower case too.
        QCOMPARE(grid->RowColour(word.value(2).toInt()).name(QColor::HexArgb), word.value(3));
      } else {
        // A mistyped verb must fail, or a step that checks nothing would pass unnoticed.
        QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
      }
    }
    // The whole list is compared, in order, so an unexpected box fails the row as surely as a
    // missing one.
    QCOMPARE(dialogs.Messages(), told);
  }
};

// Makes the application object that widgets need and runs the slots. The class with Q_OBJECT is
// declared in this .cpp, so the moc output has to be included below it.
QTEST_MAIN(TestDemoWalk)
#include "test_demo_walk.moc"
