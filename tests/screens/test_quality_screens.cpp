// Check label items and Lot designation for IQC through their real widgets, against the test
// middle server over HTTP.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/text.h"
#include "screens/production/frm_inv_tran_iqc_sample_lot.h"
#include "screens/production/frm_wip_label_check.h"
#include "shell/dialogs.h"
#include "support/screen_test.h"

namespace {
// These names serve both to set the canned answers and to pick requests out of the server's log,
// so they must match what the screens send, character for character.
const QString kSelectLot = QStringLiteral("fn_pda_check_label_items_select_lot");
const QString kSelectToLot = QStringLiteral("fn_pda_check_label_items_select_to_lot");
// The %1 takes the category in lower case: "INV" asks
// fn_pda_lot_designation_for_iqc_inv_select_lot.
const QString kIqcLot = QStringLiteral("fn_pda_lot_designation_for_iqc_%1_select_lot");
const QString kIqcRegister = QStringLiteral("fn_pda_lot_designation_for_iqc_%1_update_register");

// Written as alpha, red, green, blue. The alpha of FF counts in the comparison with Fill(), and
// the green is the dark 008000, not Qt::green, which is 00FF00.
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
const QColor kGreen = QColor::fromRgba(0xFF008000);
const QColor kRed = QColor::fromRgba(0xFFFF0000);

// The label look-up answers the item of a label: L-A... are of item A, L-B... of item B; the PQS
// labels of items 280336 and 280337 are of the black and the grey harness.
TPdaAnswer ItemOfLabel(const TPdaRequest& request) {
  // The label is the second value of the parameters: "6020;L-A1;" gives "L-A1". With no second
  // value, section() returns an empty string, which matches no branch and ends in the empty
  // answer.
  const QString label = request.fparam.section(';', 1, 1);
  if (label.startsWith("P280336Q")) return TPdaAnswer{{JsonString("D280336-BK"), JsonString("D280336")}};
  if (label.startsWith("P280337Q")) return TPdaAnswer{{JsonString("D280337-GY"), JsonString("D280337")}};
  if (label.startsWith("L-A")) return TPdaAnswer{{JsonString("ITEM-A"), JsonString("BASE-A")}};
  // startsWith() minds letter case, so "L-a3" gets past the L-A branch above. The two answers
  // differ in the first cell but share BASE-A, so a screen that compared the second cell would
  // pass the pair.
  if (label.startsWith("L-a")) return TPdaAnswer{{JsonString("item-a"), JsonString("BASE-A")}};
  if (label.startsWith("L-B")) return TPdaAnswer{{JsonString("ITEM-B"), JsonString("BASE-B")}};
  // Stands for a look-up the server refuses, as opposed to the empty answer below, which is a
  // look-up that finds nothing.
  if (label == "L-DOWN") return TPdaAnswer::Exception("DataError", "80011", "no lot");
  return TPdaAnswer{};
}

// One row of the IQC look-up: plant, lot, PQS, delivery, seq, item, warehouse, date, time, qty, step.
TPdaAnswer IqcLot(const QString& lot, const QString& step, const QString& delivery = QStringLiteral("181600001"),
                  const QString& inDate = QStringLiteral("2025-05-16")) {
  // The PQS is built from the lot, so lot M0000010 comes with P920145Q250SM0000010. The seq and
  // the quantity are handed over bare, without JsonString.
  return TPdaAnswer{{JsonString("6020"), JsonString(lot), JsonString("P920145Q250S" + lot), JsonString(delivery), "2",
                     JsonString("KM-T10045"), JsonString("1000"), JsonString(inDate), JsonString("14:22:05"), "1250.5",
                     JsonString(step)}};
}
}  // namespace

// The tests work through three recorders of the base class: peer holds the canned answers and the
// requests received, cues the sounds played, dialogs the messages shown. A test sets its answers,
// opens a screen, scans or clicks, then compares what was recorded and what the widgets show. Qt
// Test runs init and cleanup around each test and each data row, and a function ending in _data
// supplies the rows of its namesake.
class TestQualityScreens : public TScreenTest {
  Q_OBJECT

  template <class T>
  T* Open(const QString& category) {
    // Screens left open are closed first, so the one returned starts from its opening state. The
    // call below needs the TScreenTest qualifier: this template hides the inherited one and would
    // otherwise call itself.
    CloseAllScreens();
    return TScreenTest::Open<T>(category);
  }

 private slots:
  void initTestCase() {
    // The user given here comes back as the fourth value of the registration request checked in
    // iqcScanShowsTheLot.
    StartSession(QStringLiteral("qc"));
    // Both look-ups answer by the same rule, so a verdict depends on the two labels and not on
    // which field they were scanned into. The answers outlast Forget() and serve the whole run.
    peer->AnswerWith(kSelectLot, ItemOfLabel);
    peer->AnswerWith(kSelectToLot, ItemOfLabel);
  }

  void init() {
    // The debug tests switch this global on and leave it on, so it is reset before each test.
    G_DEBUG_MODE = false;
    // Drops recorded requests, cues and messages, so a test may compare whole lists and not just
    // their tails.
    Forget();
  }

  // Runs after a failed test too, so a screen left half way does not reach the next one.
  void cleanup() { CloseAllScreens(); }

  // --- Check label items -------------------------------------------------------------------------

  void labelCheckJudgesEachLabel_data() {
    // The columns from "fill" on are expectations that QTEST looks up by name. "played" covers the
    // reference scan as well, which is why a judged pair has two cues.
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("toCheck");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("toLotText");
    // After a pass the second field is emptied and keeps the keyboard, ready for the next label of
    // the same reference.
    QTest::newRow("same item") << "L-A1"
                               << "L-A2" << kGreen << "Pass" << QStringList{Cue::Dding, Cue::Dding} << QStringList{}
                               << "editToLotId"
                               << "";
    // After a failure the offending label stays readable in its field while the keyboard goes back
    // to the reference field.
    QTest::newRow("other item") << "L-A1"
                                << "L-B7" << kRed << "Fail" << QStringList{Cue::Dding, Cue::Ng2}
                                << QStringList{"[info] They are not the same item code."} << "editLotId"
                                << "L-B7";
    // "L-a3" is answered with "item-a" against the reference "ITEM-A": codes that differ in letter
    // case alone are different items.
    QTest::newRow("letter case differs") << "L-A1"
                                         << "L-a3" << kRed << "Fail" << QStringList{Cue::Dding, Cue::Ng2}
                                         << QStringList{"[info] They are not the same item code."} << "editLotId"
                                         << "L-a3";
    // The label is still looked up here, as the request checks in the test hold for this row too.
    // The verdict is a word of its own, "Empty", on the red panel.
    QTest::newRow("no reference") << ""
                                  << "L-A2" << kRed << "Empty" << QStringList{Cue::Bad}
                                  << QStringList{"[info] The data to be retrieved is blank."} << "editLotId"
                                  << "L-A2";
  }

  void labelCheckJudgesEachLabel() {
    QFETCH(QString, reference);
    QFETCH(QString, toCheck);
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    QVERIFY(screen);
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Check label items (SHP)"));
    if (!reference.isEmpty()) {
      ScanFor(screen->editLotId, reference);
      QCOMPARE(screen->lblItemNo->text(), QStringLiteral("ITEM-A"));
      QCOMPARE(screen->editLotId->text(), reference);  // the reference stays in its edit
    }
    // ScanFor expects the screen to have readied the field itself. Without a reference the
    // keyboard is still in the first field, hence ScanInto.
    if (reference.isEmpty())
      ScanInto(screen->editToLotId, toCheck);  // without a reference the worker taps the field
    else
      ScanFor(screen->editToLotId, toCheck);
    QTEST(screen->recPass->Fill(), "fill");
    QTEST(screen->lblPass->text(), "word");
    QTEST(cues.Played(), "played");
    QTEST(dialogs.Messages(), "messages");
    QTEST(QApplication::focusWidget()->objectName(), "focus");
    QTEST(screen->editToLotId->text(), "toLotText");
    // The item of the second label is shown whatever the verdict, so the worker can see what was
    // compared.
    QVERIFY(!screen->lblToItemNo->text().isEmpty());
    QCOMPARE(peer->Requests(kSelectToLot).last().fparam, "6020;" + toCheck + ";");
    QCOMPARE(peer->Requests(kSelectToLot).last().ftype, QStringLiteral("select"));
    // The verdict goes into the picture's name, for example FrmWipLabelCheck-pass-en.
    SaveScreenshot(QStringLiteral("FrmWipLabelCheck-") + screen->lblPass->text().toLower() + "-en");
  }

  void sameLabelTwicePassesTwice() {
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    ScanFor(screen->editLotId, QStringLiteral("L-A1"));
    ScanFor(screen->editToLotId, QStringLiteral("L-A2"));
    // The same label is scanned again on purpose: this screen compares labels and keeps no list,
    // so a repeat is no duplicate.
    ScanFor(screen->editToLotId, QStringLiteral("L-A2"));
    QCOMPARE(screen->lblPass->text(), QStringLiteral("Pass"));
    QCOMPARE(screen->lblItemNo->text(), QStringLiteral("ITEM-A"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding, Cue::Dding}));
    // One look-up of the reference serves both checks, while each scan of the second field asks
    // the server again.
    QCOMPARE(peer->Requests(kSelectLot).size(), 1);
    QCOMPARE(peer->Requests(kSelectToLot).size(), 2);
  }

  // A label scanned while the reference is looked up is checked against that reference once the
  // screen has readied the field for it: it never becomes the reference, and a label of another
  // item fails.
  void labelScannedDuringTheReferenceLookUpIsChecked() {
    const QString grey = QStringLiteral("P280337Q100S250514010002116251");
    const QString black = QStringLiteral("P280336Q100S250508010003116251");
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    // Must be set before the scan below, since that scan causes the request to be held. The black
    // label is scanned while the reference look-up is still unanswered.
    peer->HoldNextRequest([&] { ScanLabel(black); });
    ScanFor(screen->editLotId, grey);
    // The whole list of requests is compared: each label was asked for once and by the function of
    // its own field.
    QCOMPARE(Fparams(kSelectLot), QStringList{"6020;" + grey + ";"});
    QCOMPARE(Fparams(kSelectToLot), QStringList{"6020;" + black + ";"});
    QCOMPARE(screen->lblItemNo->text(), QStringLiteral("D280337-GY"));
    QCOMPARE(screen->lblToItemNo->text(), QStringLiteral("D280336-BK"));
    QCOMPARE(screen->recPass->Fill(), kRed);
    QCOMPARE(screen->lblPass->text(), QStringLiteral("Fail"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Ng2}));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] They are not the same item code."});
    QCOMPARE(KeyboardTarget(), screen->editLotId);  // the worker starts again with a reference
  }

  // A label whose look-up fails after a pass must not leave the green panel standing.
  void failedLookUpAfterPassIsNeverGreen_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    // "L-X9" fits no branch of ItemOfLabel and gets an answer without rows; "L-DOWN" gets an
    // exception. The two reach the screen by different ways and must leave it in the same state.
    QTest::newRow("unknown label") << "L-X9"
                                   << "[0] No data found.";
    QTest::newRow("server error") << "L-DOWN"
                                  << "[DataError] There is no lot data.";
  }

  void failedLookUpAfterPassIsNeverGreen() {
    QFETCH(QString, label);
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    ScanFor(screen->editLotId, QStringLiteral("L-A1"));
    ScanFor(screen->editToLotId, QStringLiteral("L-A2"));
    // Makes sure the panel really was green; otherwise the white found below would prove nothing.
    QCOMPARE(screen->recPass->Fill(), kGreen);
    cues.Clear();
    ScanFor(screen->editToLotId, label);
    QCOMPARE(screen->recPass->Fill(), kWhite);
    QVERIFY(screen->lblPass->text().isEmpty());
    QVERIFY(screen->lblToItemNo->text().isEmpty());
    // The reference outlives the failed look-up, so the worker can scan another label against it
    // without starting over.
    QCOMPARE(screen->lblItemNo->text(), QStringLiteral("ITEM-A"));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    // value(0) gives an empty string when nothing was shown, so a missing message fails the
    // comparison and does not read past the end.
    QTEST(dialogs.Messages().value(0), "message");
    QCOMPARE(QApplication::focusWidget(), screen->editToLotId);
    QVERIFY(screen->editToLotId->text().isEmpty());
  }

  void newReferenceResetsTheResultArea() {
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    ScanFor(screen->editLotId, QStringLiteral("L-A1"));
    // A mismatch leaves the most behind: a red panel, a word, two item codes and the label in the
    // second field.
    ScanFor(screen->editToLotId, QStringLiteral("L-B2"));
    QCOMPARE(screen->recPass->Fill(), kRed);
    Forget();
    ScanFor(screen->editLotId, QStringLiteral("L-X0"));  // unknown: nothing of the last pair stays
    QCOMPARE(screen->recPass->Fill(), kWhite);
    for (const QString& text : {screen->lblPass->text(), screen->lblItemNo->text(), screen->lblToItemNo->text(),
                                screen->editToLotId->text(), screen->editLotId->text()})
      QVERIFY(text.isEmpty());
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(QApplication::focusWidget(), screen->editLotId);
  }

  void labelCheckRefusesEmptyScans() {
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    for (QLineEdit* edit : {screen->editLotId, screen->editToLotId}) {
      // The second field is reached through an accepted reference. Forget() comes after it, so
      // that its look-up does not count against the check for no requests.
      if (edit == screen->editToLotId) ScanFor(screen->editLotId, QStringLiteral("L-A1"));
      Forget();
      // Blanks alone count as an empty scan and are refused before the server is asked.
      ScanFor(edit, QStringLiteral("   "));
      QCOMPARE(cues.Played(), QStringList{Cue::Bad});
      QCOMPARE(dialogs.Messages(), QStringList{"[info] The Lot Id to be searched is blank."});
      QCOMPARE(QApplication::focusWidget(), edit);
      QVERIFY(peer->Requests().isEmpty());
    }
  }

  void pqsLabelsAreSentNormalised() {
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    const QString label = QStringLiteral("P280337Q50S2505218002");
    ScanFor(screen->editLotId, label);
    ScanFor(screen->editToLotId, label);
    const QString sent = NormalizePqs(label);
    // A label already in normal form would let the comparisons below succeed even if the screen
    // sent it untouched.
    QVERIFY(sent != label);
    QCOMPARE(peer->Requests(kSelectLot).last().fparam, "6020;" + sent + ";");
    QCOMPARE(peer->Requests(kSelectToLot).last().fparam, "6020;" + sent + ";");
  }

  void clearResetsThePanel() {
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    ScanFor(screen->editLotId, QStringLiteral("L-A1"));
    ScanFor(screen->editToLotId, QStringLiteral("L-A2"));
    Click(screen->btnClear);
    QCOMPARE(screen->recPass->Fill(), kWhite);
    QVERIFY(screen->lblItemNo->text().isEmpty() && screen->lblPass->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editLotId);
  }

  // --- Lot designation for IQC ------------------------------------------------------------------

  void iqcScanShowsTheLot_data() {
    QTest::addColumn<QString>("category");
    QTest::newRow("INV") << "INV";
    QTest::newRow("SHP") << "SHP";
  }

  void iqcScanShowsTheLot() {
    QFETCH(QString, category);
    // The server's function names take the category in lower case, while the header shows it in
    // upper case.
    const QString c = category.toLower();
    peer->Answer(kIqcLot.arg(c), IqcLot("M0000010", "RW"));
    // An answer without rows is success for a registration, whereas for a look-up it means that
    // nothing was found.
    peer->Answer(kIqcRegister.arg(c), {});
    auto* screen = Open<TFrmInvTranIqcSampleLot>(category);
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Lot designation for IQC (%1)").arg(category));
    // The blanks around the lot must be gone from the request below.
    ScanFor(screen->editLotId, QStringLiteral(" M0000010 "));
    QCOMPARE(peer->Requests(kIqcLot.arg(c)).last().fparam, QStringLiteral("6020;M0000010;"));
    const QStringList shown{screen->lblLotId->text(),
                            screen->lblPqs->text(),
                            screen->lblDeliveryNumber->text(),
                            screen->lblDeliverySeq->text(),
                            screen->lblItemNo->text(),
                            screen->lblStorageWarehouse->text(),
                            screen->lblStep->text(),
                            screen->lblProductionDate->text(),
                            screen->lblQty->text()};
    // In the order of the labels above. Arrival date and time are two cells of the answer, joined
    // here with one blank.
    QCOMPARE(shown, (QStringList{"M0000010", "P920145Q250SM0000010", "181600001", "2", "KM-T10045", "1000", "RW",
                                 "2025-05-16 14:22:05", "1250.5"}));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(screen->editLotId->text().isEmpty());
    SaveScreenshot(QStringLiteral("FrmInvTranIqcSampleLot-lot-") + c + "-en");

    // Drops the cue of the look-up, so the registration's own cue is compared alone.
    cues.Clear();
    Click(screen->btnRegister);
    const TPdaRequest sent = peer->Requests(kIqcRegister.arg(c)).value(0);
    QCOMPARE(sent.ftype, QStringLiteral("update"));
    QCOMPARE(sent.fuser, G_PDA_ID);
    // Plant, lot, PQS, user, delivery, seq and item, each closed by a semicolon. Apart from plant
    // and user these come from the look-up's answer, as the scan gave just the lot.
    QCOMPARE(sent.fparam, QStringLiteral("6020;M0000010;P920145Q250SM0000010;qc;181600001;2;KM-T10045;"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(screen->lblLotId->text().isEmpty() && screen->lblStep->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editLotId);
  }

  void iqcRegisterChecks_data() {
    QTest::addColumn<TPdaAnswer>("lot");
    QTest::addColumn<QString>("message");
    // The look-up finds nothing, so no lot is on screen when Register is pressed.
    QTest::newRow("nothing scanned") << TPdaAnswer{} << "[info] The Lot Id to be searched is blank.";
    // Step IB is not RW either, yet the delivery message is expected: the delivery is checked
    // before the step.
    QTest::newRow("no delivery") << IqcLot("H0000011", "IB", "") << "[info] There is no Delivery Id found.";
    // QW has a message of its own; the row below shows that another step, here MI, gets the
    // general one.
    QTest::newRow("already QW") << IqcLot("M0000010", "QW")
                                << "[info] It is already in the import inspection waiting (QW) stage.";
    QTest::newRow("in stock") << IqcLot("M0000001", "MI") << InfoMessage("OnlyRw");
  }

  void iqcRegisterChecks() {
    QFETCH(TPdaAnswer, lot);
    QFETCH(QString, message);
    peer->Answer(kIqcLot.arg("inv"), lot);
    auto* screen = Open<TFrmInvTranIqcSampleLot>(QStringLiteral("INV"));
    ScanFor(screen->editLotId, QStringLiteral("LOT"));
    // Empty in the "nothing scanned" row and the lot in the others. Either way a refusal must
    // leave it as it was.
    const QString shownLot = screen->lblLotId->text();
    Forget();
    Click(screen->btnRegister);
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests().isEmpty());
    QCOMPARE(screen->lblLotId->text(), shownLot);  // kept for the worker to read
    QCOMPARE(QApplication::focusWidget(), screen->editLotId);
  }

  void iqcOnlyRwHasItsOwnText() {
    // The row "in stock" compares with InfoMessage of the same key and would succeed even if the
    // key itself were shown, so the wording is checked here.
    QVERIFY(MessageText("OnlyRw") != QLatin1String("OnlyRw"));
    QVERIFY(MessageText("OnlyRw").contains("RW"));
  }

  void failedRegistrationEmptiesTheLot() {
    peer->Answer(kIqcLot.arg("inv"), IqcLot("M0000010", "RW"));
    peer->Answer(kIqcRegister.arg("inv"), TPdaAnswer::Exception("IntegrityError", "80051", "not RW"));
    auto* screen = Open<TFrmInvTranIqcSampleLot>(QStringLiteral("INV"));
    ScanFor(screen->editLotId, QStringLiteral("M0000010"));
    Forget();
    Click(screen->btnRegister);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages().size(), 1);
    QVERIFY(dialogs.Messages().first().startsWith("[" + MessageText("ErrorIntegrity") + "] "));
    // Unlike a refusal by the screen's own checks, a refusal by the server empties the lot, and a
    // new scan is needed before the next try.
    QVERIFY(screen->lblLotId->text().isEmpty());
    // Pressed again without a new scan, nothing is sent.
    Forget();
    Click(screen->btnRegister);
    QVERIFY(peer->Requests().isEmpty());
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
  }

  void iqcScanEmptiesTheLotShownBefore_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("cue");
    QTest::newRow("empty scan") << "  " << Cue::Bad;
    QTest::newRow("unknown lot") << "X1" << Cue::Ng1;
  }

  void iqcScanEmptiesTheLotShownBefore() {
    QFETCH(QString, scan);
    peer->Answer(kIqcLot.arg("inv"), IqcLot("M0000010", "RW"));
    auto* screen = Open<TFrmInvTranIqcSampleLot>(QStringLiteral("INV"));
    ScanFor(screen->editLotId, QStringLiteral("M0000010"));
    // Replaces the answer that found the lot, so "X1" is unknown. The row of blanks is refused
    // without a look-up.
    peer->Answer(kIqcLot.arg("inv"), TPdaAnswer{});
    Forget();
    ScanFor(screen->editLotId, scan);
    QTEST(cues.Played().value(0), "cue");
    QVERIFY(screen->lblLotId->text().isEmpty() && screen->lblStep->text().isEmpty());
    Forget();
    Click(screen->btnRegister);
    // The lot shown before must not be registered by a press that follows a failed scan.
    QVERIFY(peer->Requests(kIqcRegister.arg("inv")).isEmpty());
  }

  void arrivalWithoutDateIsEmpty() {
    // The date is blank but the time is still 14:22:05; the field must stay empty and not show a
    // time alone.
    peer->Answer(kIqcLot.arg("inv"), IqcLot("M0000010", "RW", "181600001", " "));
    auto* screen = Open<TFrmInvTranIqcSampleLot>(QStringLiteral("INV"));
    ScanFor(screen->editLotId, QStringLiteral("M0000010"));
    QVERIFY(screen->lblProductionDate->text().isEmpty());
  }

  void iqcDebugModeStopsAtOnlyRw() {
    G_DEBUG_MODE = true;
    auto* screen = Open<TFrmInvTranIqcSampleLot>(QStringLiteral("INV"));
    ScanFor(screen->editLotId, QStringLiteral("ANY"));
    // The server has no part in this: the lot on screen is the screen's own sample data, as the
    // check for no requests below confirms.
    QVERIFY(!screen->lblLotId->text().isEmpty());
    dialogs.Clear();
    Click(screen->btnRegister);
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage("OnlyRw")});
    QVERIFY(peer->Requests().isEmpty());
  }

  void labelCheckInDebugModePasses() {
    G_DEBUG_MODE = true;
    auto* screen = Open<TFrmWipLabelCheck>(QStringLiteral("SHP"));
    ScanFor(screen->editLotId, QStringLiteral("ANY"));
    // ItemOfLabel knows neither "ANY" nor "OTHER", so the codes shown do not come from the
    // server's answers.
    ScanFor(screen->editToLotId, QStringLiteral("OTHER"));
    QVERIFY(!screen->lblItemNo->text().isEmpty());
    QVERIFY(!screen->lblPass->text().isEmpty());
    QVERIFY(peer->Requests().isEmpty());
  }
};

QTEST_MAIN(TestQualityScreens)
#include "test_quality_screens.moc"
