// Receiving and racking against the real middle-server stand-in (marvolt-middle) with its sample
// plant: deliveries received label by label, their lots put on racks, the plant database read back.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/text.h"
#include "e2e/plant_fixture.h"
#include "screens/material/frm_inv_tran_inventory_in.h"
#include "screens/material/frm_inv_tran_lot_change_location.h"
#include "screens/material/frm_inv_view_delivery_list.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
// The three labels of delivery 181700101: KM-C30002 on lines of 200 and 100.
const QStringList kLabelsOf101 = {QStringLiteral("P910088Q100S250520010001116300"),
                                  QStringLiteral("P910088Q100S250520010002116300"),
                                  QStringLiteral("P910088Q100S250520010003116300")};
// The two labels of 150 of delivery 181700106: KM-T10045 on lines of 200 and 100.
const QStringList kLabelsOf106 = {QStringLiteral("P920145Q150S250605010005116004"),
                                  QStringLiteral("P920145Q150S250605010006116004")};
// Delivery 181700104: KM-W40001 (no home rack) and KM-G50001 (home rack A-02-02, empty).
const QString kWireSeal = QStringLiteral("P940001Q100S250601020001116165");
const QStringList kGrommets = {QStringLiteral("P950001Q30S250601020002116165"),
                               QStringLiteral("P950001Q30S250601020003116165")};
// Delivery 181700201 (shipment): one label in today's format, one in the old format.
const QStringList kLabelsOf201 = {QStringLiteral("P280337Q50S250521010001116251"), QStringLiteral("P280337Q50S2505218002")};
}  // namespace

// The tests share one plant that is not reset, so each works on a delivery of its own: 181700101,
// 106, 105, 104 and 201. A new test needs an unused delivery too, and putting lots on a rack
// another test counts, such as A-01-01, would upset its row numbers.
class TestReceivingEndToEnd : public TPlantTest {
  Q_OBJECT

  // Lot id, receipt line, warehouse, rack and step of the lot made from a label.
  QStringList LotOfLabel(const QString& pqs) {
    // The column order is a contract with the tests: value(2) is the warehouse, value(3) the rack,
    // and mid(1) drops the lot id, which is not known beforehand.
    const auto rows =
        plant.Rows(QStringLiteral("SELECT lot_id, receipt_seq, slcode, rack, step FROM lot WHERE pqs = ?"), {pqs});
    return rows.isEmpty() ? QStringList() : rows.first();
  }
  QString Step(const QString& delivery) {
    // An unknown delivery gives an empty text through the two value(0) calls, which fails the
    // comparison with "A" instead of crashing.
    return plant.Rows(QStringLiteral("SELECT step FROM receipt_plan WHERE receipt_no = ?"), {delivery}).value(0).value(0);
  }
  // Goes home first unless the main menu is already in front, since there is no cleanup slot and
  // the previous test may have ended on any screen. An area other than "INV" opens the shipment
  // menu.
  TFrmInvTranInventoryIn* OpenInbound(const QString& area) {
    if (!FrontScreen<TFrmMenuMain>()) plant.Click(QStringLiteral("btnHome"));
    plant.Click(area == QLatin1String("INV") ? QStringLiteral("btnMainInv") : QStringLiteral("btnMainShp"));
    plant.Click(QStringLiteral("btnInvTranInventoryIn"));
    return FrontScreen<TFrmInvTranInventoryIn>();
  }
  // Also called in the middle of a test, straight after Receive, when the inbound screen is still
  // in front and the way home has to be taken.
  TFrmInvTranLotChangeLocation* OpenRack(const QString& area) {
    if (!FrontScreen<TFrmMenuMain>()) plant.Click(QStringLiteral("btnHome"));
    plant.Click(area == QLatin1String("INV") ? QStringLiteral("btnMainInv") : QStringLiteral("btnMainShp"));
    plant.Click(QStringLiteral("btnInvTranLotChangeLocation"));
    return FrontScreen<TFrmInvTranLotChangeLocation>();
  }
  void ScanFor(QLineEdit* edit, const QString& text) { plant.Scan(edit, text); }

 private slots:
  void initTestCase() { StartSignedIn(); }
  void cleanupTestCase() { plant.Stop(); }
  void init() { Forget(); }

  void delivery181700101IsReceivedAndRacked() {
    auto* inbound = OpenInbound(QStringLiteral("INV"));
    QVERIFY(inbound);
    ScanFor(inbound->editDeliveryNumber, QStringLiteral("181700101"));
    QCOMPARE(Column(inbound->gridDeliveryList, inbound->DLV_QTY), (QStringList{"200", "100"}));
    for (const QString& label : kLabelsOf101) ScanFor(inbound->editBarcode, label);
    QCOMPARE(Column(inbound->gridItem, inbound->ITEM_COMPLETE), (QStringList{"Y", "Y"}));
    // Three times the same cue, one for each label; the scan of the delivery number plays none.
    QCOMPARE(cues.Played(), QStringList(3, Cue::Dding));
    SaveScreenshot(QStringLiteral("e2e-inbound-registration"));
    plant.Click(QStringLiteral("btnReceive"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(cues.Played().last(), Cue::Work);
    QCOMPARE(Step(QStringLiteral("181700101")), QStringLiteral("A"));
    QCOMPARE(LotOfLabel(kLabelsOf101[0]).mid(1), (QStringList{"1", "1000", "", "MI"}));
    QCOMPARE(LotOfLabel(kLabelsOf101[1]).mid(1), (QStringList{"1", "1000", "", "MI"}));
    QCOMPARE(LotOfLabel(kLabelsOf101[2]).mid(1), (QStringList{"2", "1000", "", "MI"}));

    // Racking: the item's home rack is proposed and its lots shown; Execution puts them there.
    auto* rack = OpenRack(QStringLiteral("INV"));
    QVERIFY(rack);
    // The cues of receiving are still recorded, and the next comparison counts only the three
    // scans on the rack screen.
    cues.Clear();
    for (const QString& label : kLabelsOf101) ScanFor(rack->editLotId, label);
    QCOMPARE(cues.Played(), QStringList(3, Cue::Dding));
    QCOMPARE(rack->editToRack->text(), QStringLiteral("A-01-01"));
    // Two lots lie on A-01-01 before anything is put there. Execution adds the three scanned ones,
    // which makes the five rows expected at the end.
    QCOMPARE(Column(rack->gridLocationList, rack->Col(rack->RACK)), (QStringList{"A-01-01", "A-01-01"}));
    SaveScreenshot(QStringLiteral("e2e-register-rack-location"));
    plant.Click(QStringLiteral("btnExecution"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    for (const QString& label : kLabelsOf101) QCOMPARE(LotOfLabel(label).value(3), QStringLiteral("A-01-01"));
    QCOMPARE(rack->gridLocationList->rowCount(), 5);
  }

  // Lines of 200 and 100 of KM-T10045 and two labels of 150: the second label fills line 1 and
  // goes on to line 2, which takes the most of it. The screen's lines show what Receive books,
  // and each lot is recorded on the line it was shown on.
  void labelsOfOneItemFillItsLinesInOrder() {
    auto* inbound = OpenInbound(QStringLiteral("INV"));
    QVERIFY(inbound);
    ScanFor(inbound->editDeliveryNumber, QStringLiteral("181700106"));
    QCOMPARE(Column(inbound->gridDeliveryList, inbound->DLV_QTY), (QStringList{"200", "100"}));
    ScanFor(inbound->editBarcode, kLabelsOf106[0]);
    QCOMPARE(Row(inbound->gridItem, 0), (QStringList{"1", "KM-T10045", "150", "N"}));
    ScanFor(inbound->editBarcode, kLabelsOf106[1]);
    QCOMPARE(inbound->gridItem->rowCount(), 2);
    QCOMPARE(Row(inbound->gridItem, 0), (QStringList{"1", "KM-T10045", "200", "Y"}));
    QCOMPARE(Row(inbound->gridItem, 1), (QStringList{"2", "KM-T10045", "100", "Y"}));
    plant.Click(QStringLiteral("btnReceive"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(plant.Rows(QStringLiteral("SELECT receipt_seq, received_qty FROM receipt_line WHERE receipt_no = '181700106' "
                                       "ORDER BY receipt_seq")),
             (QList<QStringList>{{"1", "200"}, {"2", "100"}}));
    QCOMPARE(Step(QStringLiteral("181700106")), QStringLiteral("A"));
    QCOMPARE(LotOfLabel(kLabelsOf106[0]).mid(1), (QStringList{"1", "1000", "", "MI"}));
    QCOMPARE(LotOfLabel(kLabelsOf106[1]).mid(1), (QStringList{"2", "1000", "", "MI"}));
  }

  void deletedDeliveryIsRefused() {
    auto* inbound = OpenInbound(QStringLiteral("INV"));
    ScanFor(inbound->editDeliveryNumber, QStringLiteral("181700105"));
    QCOMPARE(dialogs.Messages(), QStringList{"[IntegrityError] This is a deleted delivery instruction."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    // The refused delivery must not leave lines on the screen that labels could be scanned
    // against.
    QCOMPARE(inbound->gridDeliveryList->rowCount(), 0);
  }

  void pickedDeliveryOfTwoItemsIsReceivedAndRacked() {
    auto* inbound = OpenInbound(QStringLiteral("INV"));
    plant.Click(QStringLiteral("btnDeliveryNumber"));
    auto* list = FrontScreen<TFrmInvViewDeliveryList>();
    QVERIFY(list);
    plant.Choose(list->cmbInType, QStringLiteral("R"));
    plant.Click(QStringLiteral("btnInquiry"));
    // The chosen type has to narrow the list to this single delivery, because the tap below simply
    // takes row 0.
    QCOMPARE(Column(list->gridDeliveryList, list->COL_RECEIPT_NO), QStringList{"181700104"});
    TapCell(list->gridDeliveryList, 0, 0);
    plant.Click(QStringLiteral("btnPick"));
    // The pointers are compared, not just the kinds of screen: picking returns to the same inbound
    // screen, so the variable can be used further on.
    QCOMPARE(FrontScreen<TFrmInvTranInventoryIn>(), inbound);
    QCOMPARE(Column(inbound->gridDeliveryList, inbound->DLV_MCODE), (QStringList{"KM-W40001", "KM-G50001"}));
    ScanFor(inbound->editBarcode, kWireSeal);
    for (const QString& label : kGrommets) ScanFor(inbound->editBarcode, label);
    plant.Click(QStringLiteral("btnReceive"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(Step(QStringLiteral("181700104")), QStringLiteral("A"));

    // An item without a home rack: accepted, the worker types the rack.
    auto* rack = OpenRack(QStringLiteral("INV"));
    cues.Clear();
    ScanFor(rack->editLotId, kWireSeal);
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    // The edit stays empty because the item has no home rack to propose, yet the scan counts as
    // accepted.
    QVERIFY(rack->editToRack->text().isEmpty());
    plant.Type(rack->editToRack, QStringLiteral("A-03-01"));
    plant.Click(QStringLiteral("btnExecution"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(LotOfLabel(kWireSeal).value(3), QStringLiteral("A-03-01"));
    // Racking has a second effect: the rack typed for an item without a home rack becomes its home
    // rack.
    QCOMPARE(plant.Rows(QStringLiteral("SELECT rack FROM item WHERE mcode = 'KM-W40001'")), QList<QStringList>{{"A-03-01"}});

    // A home rack with no lots: proposed, nothing to show.
    for (const QString& label : kGrommets) ScanFor(rack->editLotId, label);
    // The screen is still the one used for the wire seal, so this also shows that the A-03-01
    // typed before does not stay in the way of the new proposal.
    QCOMPARE(rack->editToRack->text(), QStringLiteral("A-02-02"));
    QCOMPARE(rack->gridLocationList->rowCount(), 0);
    plant.Click(QStringLiteral("btnExecution"));
    for (const QString& label : kGrommets) QCOMPARE(LotOfLabel(label).value(3), QStringLiteral("A-02-02"));
  }

  void shipmentDeliveryIsReceivedAndRacked() {
    auto* inbound = OpenInbound(QStringLiteral("SHP"));
    QCOMPARE(inbound->lblHeader->text(), QStringLiteral("Inbound Registration (SHP)"));
    ScanFor(inbound->editDeliveryNumber, QStringLiteral("181700201"));
    for (const QString& label : kLabelsOf201) ScanFor(inbound->editBarcode, label);
    plant.Click(QStringLiteral("btnReceive"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(Step(QStringLiteral("181700201")), QStringLiteral("A"));
    // The second label is scanned in the old format but its lot is stored under the normalised
    // one, so the database has to be asked with the converted text.
    const QString normalised = NormalizePqs(kLabelsOf201[1]);
    QCOMPARE(LotOfLabel(normalised).value(2), QStringLiteral("4800"));

    // The inspection warehouse's rack, typed before scanning, stays.
    auto* rack = OpenRack(QStringLiteral("SHP"));
    Tap(rack->editToRack);
    plant.Scan(rack->editToRack, QStringLiteral("QC-01"));  // Enter readies the lot edit
    ScanFor(rack->editLotId, kLabelsOf201[0]);
    // The old label is scanned as printed here too; the rack found under the normalised label
    // below shows that this screen converts it as well.
    ScanFor(rack->editLotId, kLabelsOf201[1]);
    QCOMPARE(rack->editToRack->text(), QStringLiteral("QC-01"));
    plant.Click(QStringLiteral("btnExecution"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(LotOfLabel(kLabelsOf201[0]).value(3), QStringLiteral("QC-01"));
    QCOMPARE(LotOfLabel(normalised).value(3), QStringLiteral("QC-01"));
  }
};

QTEST_MAIN(TestReceivingEndToEnd)
#include "test_receiving_end_to_end.moc"
