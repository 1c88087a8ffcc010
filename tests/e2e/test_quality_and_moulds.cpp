// Check label items, Lot designation for IQC and the mould cycle against the real middle-server
// stand-in and its sample plant, checked in the plant database.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "e2e/plant_fixture.h"
#include "screens/production/frm_inv_tran_iqc_sample_lot.h"
#include "screens/production/frm_ras_mold_core_change.h"
#include "screens/production/frm_ras_mold_in.h"
#include "screens/production/frm_ras_mold_out.h"
#include "screens/production/frm_wip_label_check.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
// Labels of the sample plant: two lots of D280336-BK and one of D280337-GY.
const QString kReference = QStringLiteral("P280336Q100S250508010003116251");
// Differs from the reference in quantity and date but not in item, so a Pass shows that the item
// codes are compared and not the whole labels.
const QString kSameItem = QStringLiteral("P280336Q50S250501010001116251");
const QString kOtherItem = QStringLiteral("P280337Q100S250514010002116251");
// A material lot waiting for incoming inspection, by its label.
const QString kWaitingLabel = QStringLiteral("P910088Q100S250601010006116300");
const QString kMould = QStringLiteral("MD-30002-01");
}  // namespace

// There is no init slot here; Open forgets the recorded cues and messages instead. The mould test
// relies on this, as it goes through three screens and expects an empty message list on the third
// although the first had a refusal.
class TestQualityAndMoulds : public TPlantTest {
  Q_OBJECT

  // A screen opened from the main menu, with nothing recorded yet.
  template <class T>
  T* Open(const QString& area, const QString& entry) {
    T* screen = plant.OpenFromMenu<T>(area, entry);
    // Done after the screen is open, so that the exact lists compared later hold only what the
    // screen itself caused.
    Forget();
    return screen;
  }

  // State, rack, comment and core of the mould, as the plant database holds them now.
  QStringList Mould() {
    // If the mould is not found, value(0) gives an empty list, and the comparison fails with a
    // readable difference instead of an index out of range.
    return plant.Rows(QStringLiteral("SELECT state, rack, bigo, mold_core FROM mold WHERE mold_no = ?"), {kMould}).value(0);
  }

 private slots:
  // The user matters beyond signing in: "qc" is expected later as edit_user of the designated lot
  // and as user_id in the mould history.
  void initTestCase() { StartSignedIn(QStringLiteral("qc"), QStringLiteral("qc1234")); }

  void cleanupTestCase() { plant.Stop(); }

  void labelCheckPassesAndFails() {
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("btnMainShp"), QStringLiteral("btnWipLabelCheck"));
    QVERIFY(screen);
    plant.Scan(screen->editLotId, kReference);
    QCOMPARE(screen->lblItemNo->text(), QStringLiteral("D280336-BK"));
    plant.Scan(screen->editToLotId, kSameItem);
    QCOMPARE(screen->lblPass->text(), QStringLiteral("Pass"));
    // The colour is written as alpha, red, green, blue: FF is fully opaque and the green part is
    // 80 hex, or 128.
    QCOMPARE(screen->recPass->Fill(), QColor::fromRgba(0xFF008000));
    SaveScreenshot(QStringLiteral("e2e-label-check-pass"));
    // The reference is not scanned again; it stays on the screen, and the new label replaces only
    // the one compared with it.
    plant.Scan(screen->editToLotId, kOtherItem);
    QCOMPARE(screen->lblToItemNo->text(), QStringLiteral("D280337-GY"));
    QCOMPARE(screen->lblPass->text(), QStringLiteral("Fail"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding, Cue::Ng2}));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] They are not the same item code."});
  }

  void iqcDesignationWaitsAsQw() {
    auto* screen = Open<TFrmInvTranIqcSampleLot>(QStringLiteral("btnMainQcm"), QStringLiteral("btnInvTranIqcSampleLot"));
    QVERIFY(screen);
    // A lambda rather than a stored value, because the row has to be read afresh before and after
    // the registration.
    const auto step = [&] {
      return plant.Rows(QStringLiteral("SELECT step, edit_user FROM lot WHERE pqs = ?"), {kWaitingLabel}).value(0);
    };
    QCOMPARE(step().value(0), QStringLiteral("RW"));
    plant.Scan(screen->editLotId, kWaitingLabel);
    QCOMPARE(screen->lblStep->text(), QStringLiteral("RW"));
    QCOMPARE(screen->lblItemNo->text(), QStringLiteral("KM-C30002"));
    QCOMPARE(screen->lblDeliveryNumber->text(), QStringLiteral("181500030"));
    QCOMPARE(screen->lblProductionDate->text(), QStringLiteral("2025-06-02 09:40:00"));
    SaveScreenshot(QStringLiteral("e2e-iqc-designation"));
    plant.Click(QStringLiteral("btnRegister"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Work}));
    QCOMPARE(step(), (QStringList{"QW", "qc"}));
    // The screen empties itself after a registration, which is why the label has to be scanned
    // again below.
    QVERIFY(screen->lblLotId->text().isEmpty());

    // Scanned again, it is already waiting for the inspection.
    plant.Scan(screen->editLotId, kWaitingLabel);
    plant.Click(QStringLiteral("btnRegister"));
    // The list was still empty after the first registration, so this one message comes from the
    // second attempt.
    QCOMPARE(dialogs.Messages(), QStringList{"[info] It is already in the import inspection waiting (QW) stage."});
  }

  // Each step starts from the state the one before has left: in on MR-01, out without a rack, in
  // on MR-03, then the core changed. A failure early on therefore ends the whole chain.
  void mouldGoesOutComesBackAndChangesCore() {
    QCOMPARE(Mould(), (QStringList{"IN", "MR-01", "", "CORE-A"}));

    auto* out = Open<TFrmRasMoldOut>(QStringLiteral("btnMainRas"), QStringLiteral("btnRasMoldOut"));
    QVERIFY(out);
    plant.Scan(out->editMoldNo, kMould);
    QCOMPARE(out->lblAssetCode->text(), QStringLiteral("AS-100231"));
    plant.Type(out->editComment, QStringLiteral("Press 5"));
    plant.Click(QStringLiteral("btnExecution"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    // Going out empties the rack and stores the typed comment, while the mounted core stays as it
    // was.
    QCOMPARE(Mould(), (QStringList{"OUT", "", "Press 5", "CORE-A"}));
    // Out already: a second outbound is refused by the server.
    plant.Scan(out->editMoldNo, kMould);
    plant.Click(QStringLiteral("btnExecution"));
    QCOMPARE(dialogs.Messages().size(), 1);
    // Only the end of the message is compared, which leaves open what stands in front of the
    // server's text.
    QVERIFY(dialogs.Messages().first().endsWith(QStringLiteral("It has already been shipped from the mold.")));

    auto* in = Open<TFrmRasMoldIn>(QStringLiteral("btnMainRas"), QStringLiteral("btnRasMoldIn"));
    QVERIFY(in);
    plant.Scan(in->editMoldNo, kMould);
    plant.Scan(in->editSaveLocation, QStringLiteral("MR-03"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    // Scanning the location is enough to store the mould, without a button. The comparison covers
    // state and rack only and leaves out comment and core.
    QCOMPARE(Mould().mid(0, 2), (QStringList{"IN", "MR-03"}));

    auto* core = Open<TFrmRasMoldCoreChange>(QStringLiteral("btnMainRas"), QStringLiteral("btnRasMoldCoreChange"));
    QVERIFY(core);
    plant.Scan(core->editMoldNo, kMould);
    QCOMPARE(core->lblMountingCore->text(), QStringLiteral("CORE-A"));
    QCOMPARE(core->lblMoldDivisonDetail->text(), QStringLiteral("mass production"));
    plant.Scan(core->editMoldCore, QStringLiteral("CORE-A"));
    QCOMPARE(dialogs.Messages(), QStringList{"[0] There is no target for modification."});
    // The refused core did not clear the mould from the screen, so the next core can be scanned
    // straight away.
    plant.Scan(core->editMoldCore, QStringLiteral("CORE-B"));
    QCOMPARE(Mould().value(3), QStringLiteral("CORE-B"));
    QCOMPARE(cues.Played().last(), Cue::Work);
    // Exactly three entries in the order they were written: the refused second outbound and the
    // refused CORE-A have left no trace.
    QCOMPARE(
        plant.Rows(QStringLiteral("SELECT action, user_id FROM mold_history WHERE mold_no = ? ORDER BY rowid"), {kMould}),
        (QList<QStringList>{{"OUT", "qc"}, {"IN", "qc"}, {"CORE", "qc"}}));
  }
};

QTEST_MAIN(TestQualityAndMoulds)
#include "test_quality_and_moulds.moc"
