// Mold Outbound, Mold Inbound and Mold Replacement through their real widgets, against the test
// middle server over HTTP.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/messages.h"
#include "core/session.h"
#include "screens/production/frm_ras_mold_core_change.h"
#include "screens/production/frm_ras_mold_in.h"
#include "screens/production/frm_ras_mold_out.h"
#include "shell/dialogs.h"
#include "support/screen_test.h"

namespace {
// Look-up and commit are separate functions for each of the three screens, so a test can show that
// a look-up went out while no commit did.
const QString kOutLookUp = QStringLiteral("fn_pda_mold_outbound_select_moldno");
const QString kOutCommit = QStringLiteral("fn_pda_mold_outbound_insert_execution");
const QString kInLookUp = QStringLiteral("fn_pda_mold_inbound_select_moldno");
const QString kInCommit = QStringLiteral("fn_pda_mold_inbound_insert_execution");
const QString kCoreLookUp = QStringLiteral("fn_pda_mold_replacement_select_moldno");
const QString kCoreCommit = QStringLiteral("fn_pda_mold_replacement_update_execution");

// The moulds the look-ups know: MD-1 (asset AS-1) and MD-2 (asset AS-2), with their rack and comment.
TPdaAnswer MouldRow(const TPdaRequest& request) {
  // Takes the second field of the parameter string: "6020;MD-1;" gives MD-1.
  const QString moldNo = request.fparam.section(';', 1, 1);
  if (moldNo != "MD-1" && moldNo != "MD-2") return TPdaAnswer{};
  // The last digit ties the fields together: MD-2 becomes asset AS-2, "Housing mould 2" and rack
  // MR-02.
  const QString n = moldNo.right(1);
  QStringList row{JsonString("AS-" + n), JsonString(moldNo), JsonString("Housing mould " + n),
                  JsonString("YS"),      JsonString("SC"),   JsonString("MR-0" + n)};
  // The inbound look-up has a seventh column. One function serves both look-ups, so it tells them
  // apart by the name in the request.
  if (request.fname == kInLookUp) row << JsonString("Press 3");
  return TPdaAnswer{row};
}

// MD-9 carries the division ZZ, for which the replacement screen has no name. MD-1 is the ordinary
// case with CORE-A mounted, and any other number, MD-2 included, is unknown here.
TPdaAnswer CoreRow(const TPdaRequest& request) {
  const QString moldNo = request.fparam.section(';', 1, 1);
  if (moldNo == "MD-9")
    return TPdaAnswer{{JsonString("AS-9"), JsonString("Odd mould"), JsonString("ZZ"), JsonString("C-1")}};
  if (moldNo != "MD-1") return TPdaAnswer{};
  return TPdaAnswer{{JsonString("AS-1"), JsonString("Housing mould 1"), JsonString("YS"), JsonString("CORE-A")}};
}
}  // namespace

// Outbound and inbound are driven through their common base TMoldStorageScreen where a test covers
// both. Replacement has its own rules, above all that it locks the mould number after a look-up.
class TestMouldScreens : public TScreenTest {
  Q_OBJECT

  template <class T>
  T* Open() {
    // Some tests open several screens in one run; closing the earlier ones first leaves only the
    // new one to take scans and keys.
    CloseAllScreens();
    return TScreenTest::Open<T>(QStringLiteral("RAS"));
  }

  // The four labels a look-up fills, in one list. A cleared screen gives four empty strings, which
  // the tests write as QStringList(4).
  static QStringList MouldShown(TMoldStorageScreen* screen) {
    return {screen->lblMoldNo->text(), screen->lblAssetCode->text(), screen->lblMoldName->text(),
            screen->lblMassProduction->text()};
  }

 private slots:
  // The name given here comes back as the worker in the parameters of every commit.
  void initTestCase() { StartSession(QStringLiteral("mould7")); }

  void init() {
    // Two tests switch the debug mode on and do not switch it back, so it is reset before each
    // test.
    G_DEBUG_MODE = false;
    for (const QString& fname : {kOutLookUp, kInLookUp}) peer->AnswerWith(fname, MouldRow);
    peer->AnswerWith(kCoreLookUp, CoreRow);
    // For outbound and inbound an answer without rows is a success. The replacement answers with a
    // number instead: "1" is accepted, and "0" means nothing was changed.
    peer->Answer(kOutCommit, {});
    peer->Answer(kInCommit, {});
    peer->Answer(kCoreCommit, {{"1"}});
    Forget();
  }

  void cleanup() { CloseAllScreens(); }

  // --- Outbound and inbound ---------------------------------------------------------------------

  void outboundLooksUpAndCommits() {
    auto* screen = Open<TFrmRasMoldOut>();
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Mold Outbound (RAS)"));
    // The blanks around the number are cut off before it is sent.
    ScanFor(screen->editMoldNo, QStringLiteral(" MD-1 "));
    QCOMPARE(peer->Requests(kOutLookUp).last().fparam, QStringLiteral("6020;MD-1;"));
    QCOMPARE(MouldShown(screen), (QStringList{"MD-1", "AS-1", "Housing mould 1", "YS"}));
    QVERIFY(cues.Played().isEmpty());
    // The look-up moves the focus to the comment, so the worker can type on directly. It also
    // plays no cue, unlike the one for a replacement.
    QCOMPARE(QApplication::focusWidget(), screen->editComment);
    SaveScreenshot(QStringLiteral("FrmRasMoldOut-mould-en"));

    // Enter in the comment looks the mould up again and keeps what was typed.
    ScanFor(screen->editComment, QStringLiteral("to press 3"));
    QCOMPARE(peer->Requests(kOutLookUp).size(), 2);
    QCOMPARE(screen->editComment->text(), QStringLiteral("to press 3"));
    QCOMPARE(QApplication::focusWidget(), screen->editComment);
    QVERIFY(peer->Requests(kOutCommit).isEmpty());

    Click(screen->btnExecution);
    // value(0) gives an empty request if none was sent, so a missing commit fails in the
    // comparisons below and does not read past the list.
    const TPdaRequest sent = peer->Requests(kOutCommit).value(0);
    QCOMPARE(sent.ftype, QStringLiteral("insert"));
    QCOMPARE(sent.fparam, QStringLiteral("6020;AS-1;MD-1;mould7;to press 3;"));
    QVERIFY(cues.Played().isEmpty());
    QVERIFY(dialogs.Messages().isEmpty());
    // A successful commit empties the labels and both edits and returns to the mould number, ready
    // for the next mould.
    QCOMPARE(MouldShown(screen), QStringList(4));
    QVERIFY(screen->editMoldNo->text().isEmpty() && screen->editComment->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editMoldNo);
  }

  void inboundCommitsOnEnterInTheRack() {
    auto* screen = Open<TFrmRasMoldIn>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-2"));
    QCOMPARE(MouldShown(screen), (QStringList{"MD-2", "AS-2", "Housing mould 2", "YS"}));
    // The look-up did bring a rack, MR-02 for this mould, but the edit stays empty because the
    // worker must name the new one.
    QVERIFY(screen->editSaveLocation->text().isEmpty());  // not the rack the mould had
    QCOMPARE(QApplication::focusWidget(), screen->editSaveLocation);
    // Enter in the rack commits at once, whereas Enter in the outbound comment only looks the
    // mould up again.
    ScanFor(screen->editSaveLocation, QStringLiteral(" MR-07 "));
    QCOMPARE(peer->Requests(kInCommit).value(0).fparam, QStringLiteral("6020;AS-2;MD-2;mould7;MR-07;"));
    QVERIFY(cues.Played().isEmpty());
    QCOMPARE(MouldShown(screen), QStringList(4));
    QCOMPARE(QApplication::focusWidget(), screen->editMoldNo);
  }

  void inboundWithAnEmptyRackIsSent() {
    auto* screen = Open<TFrmRasMoldIn>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-2"));
    Click(screen->btnExecution);
    // The rack is optional. Its empty field still keeps its place, which gives the two semicolons
    // at the end.
    QCOMPARE(peer->Requests(kInCommit).value(0).fparam, QStringLiteral("6020;AS-2;MD-2;mould7;;"));
  }

  void failedCommitKeepsTheMould_data() {
    QTest::addColumn<bool>("outbound");
    QTest::addColumn<QString>("message");
    QTest::newRow("outbound of a mould already out") << true << "It has already been shipped from the mold.";
    QTest::newRow("inbound of a mould in storage") << false << "There is no record of mold release.";
  }

  void failedCommitKeepsTheMould() {
    QFETCH(bool, outbound);
    QFETCH(QString, message);
    // Both commits are made to fail whatever the row; the screen that was opened decides which of
    // the two is met.
    peer->Answer(kOutCommit, TPdaAnswer::Exception("IntegrityError", "80020", "already out"));
    peer->Answer(kInCommit, TPdaAnswer::Exception("IntegrityError", "80021", "not out"));
    TMoldStorageScreen* screen = outbound ? static_cast<TMoldStorageScreen*>(Open<TFrmRasMoldOut>())
                                          : static_cast<TMoldStorageScreen*>(Open<TFrmRasMoldIn>());
    ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
    // Drops the look-up from the records, so that the count at the end covers commits only.
    Forget();
    Click(screen->btnExecution);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    // The worker reads a message of the application, not the text the exception carried, such as
    // "already out".
    QCOMPARE(dialogs.Messages(), QStringList{"[" + MessageText("ErrorIntegrity") + "] " + message});
    QCOMPARE(MouldShown(screen), (QStringList{"MD-1", "AS-1", "Housing mould 1", "YS"}));
    QCOMPARE(QApplication::focusWidget(), screen->editMoldNo);
    // Execution again tries the same mould.
    Click(screen->btnExecution);
    // Two commits for two clicks: the mould survived the first failure without another look-up.
    QCOMPARE(peer->Requests().size(), 2);
  }

  void storageChecks_data() {
    QTest::addColumn<bool>("outbound");
    QTest::addColumn<QString>("typed");
    QTest::newRow("outbound, nothing looked up") << true << "";
    QTest::newRow("inbound, nothing looked up") << false << "";
    QTest::newRow("outbound, new number typed") << true << "MD-2";
    QTest::newRow("inbound, new number typed") << false << "MD-2";
  }

  // The shown mould always belongs to the number in the edit: typing a new number empties it, so
  // Execution refuses instead of recording the mould shown before.
  void storageChecks() {
    QFETCH(bool, outbound);
    QFETCH(QString, typed);
    TMoldStorageScreen* screen = outbound ? static_cast<TMoldStorageScreen*>(Open<TFrmRasMoldOut>())
                                          : static_cast<TMoldStorageScreen*>(Open<TFrmRasMoldIn>());
    if (!typed.isEmpty()) {
      ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
      // The tap brings the keyboard to the number, since the look-up had moved the focus on. The
      // new number is typed without Enter, so MD-2 is never looked up.
      Tap(screen->editMoldNo);
      QTest::keyClicks(KeyboardTarget(), typed);
      QCOMPARE(MouldShown(screen), QStringList(4));
    }
    Forget();
    Click(screen->btnExecution);
    // The refusal is the same whether no mould was ever looked up or its record was emptied by
    // typing.
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data to be retrieved is blank."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests().isEmpty());
  }

  void storageLookUpFailures_data() {
    QTest::addColumn<QString>("moldNo");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    // The two failures differ in their cue: Bad for a check on the screen itself, Ng1 for an
    // answer from the server without data.
    QTest::newRow("empty") << "  " << Cue::Bad << "[info] The data to be retrieved is blank.";
    QTest::newRow("unknown") << "MD-5" << Cue::Ng1 << "[0] No data found.";
  }

  void storageLookUpFailures() {
    QFETCH(QString, moldNo);
    auto* screen = Open<TFrmRasMoldOut>();
    // A mould is shown first, so that the test can prove a failed look-up clears it.
    ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
    Forget();
    // The comment is readied: the worker empties the mould number with a tap on its caption.
    Tap(screen->findChild<QLabel*>(QStringLiteral("lblCaptionMoldNo")));
    ScanFor(screen->editMoldNo, moldNo);
    // QTEST compares with the value of the named data column, so these need no QFETCH.
    QTEST(cues.Played().value(0), "cue");
    QTEST(dialogs.Messages().value(0), "message");
    QCOMPARE(MouldShown(screen), QStringList(4));
    QVERIFY(screen->editMoldNo->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editMoldNo);
  }

  void storageDebugModeSendsNothing() {
    // Set before the screens open; init() sets it back for the next test.
    G_DEBUG_MODE = true;
    for (const bool outbound : {true, false}) {
      TMoldStorageScreen* screen = outbound ? static_cast<TMoldStorageScreen*>(Open<TFrmRasMoldOut>())
                                            : static_cast<TMoldStorageScreen*>(Open<TFrmRasMoldIn>());
      // The demonstration mould is a record of empty fields: it names no asset to store or take out.
      ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
      QVERIFY(screen->lblAssetCode->text().isEmpty());
      // Drops whatever the look-up showed, leaving only the refusal of the commit to compare.
      dialogs.Clear();
      Click(screen->btnExecution);
      QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("[info] ") + MessageText(QStringLiteral("EmptyAssetCode"))});
    }
    // Checked after the loop, so it covers look-ups and commits of both screens.
    QVERIFY(peer->Requests().isEmpty());
  }

  // --- A second label scanned while the mould is looked up ---------------------------------------

  // The label after the mould waits for the field the look-up readies, and is used there: the rack
  // the mould is stored at, the core mounted in it.
  void labelScannedDuringTheMouldLookUpGoesToTheNextField_data() {
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("moldNo");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("lookUp");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("inbound: the rack") << "FrmRasMoldIn"
                                       << "MD-2"
                                       << "MR-07" << kInLookUp << kInCommit << QStringList{"6020;AS-2;MD-2;mould7;MR-07;"}
                                       << QStringList{};
    // The replacement plays a cue for the look-up and another for the commit, while the inbound
    // screen is silent on success.
    QTest::newRow("replacement: the core")
        << "FrmRasMoldCoreChange"
        << "MD-1"
        << "CORE-B" << kCoreLookUp << kCoreCommit << QStringList{"6020;AS-1;MD-1;CORE-B;mould7;"}
        << QStringList{Cue::Dding, Cue::Work};
  }

  void labelScannedDuringTheMouldLookUpGoesToTheNextField() {
    QFETCH(QString, screenName);
    QFETCH(QString, moldNo);
    QFETCH(QString, label);
    QFETCH(QString, lookUp);
    QFETCH(QString, commit);
    // The two screens are held as plain widgets here, so the number edit is found by its object
    // name, which both use.
    QWidget* screen = screenName == "FrmRasMoldIn" ? static_cast<QWidget*>(Open<TFrmRasMoldIn>())
                                                   : static_cast<QWidget*>(Open<TFrmRasMoldCoreChange>());
    QVERIFY(screen);
    auto* moldEdit = screen->findChild<QLineEdit*>(QStringLiteral("editMoldNo"));
    // Must be registered before the scan that triggers the look-up. The second label is then
    // scanned while that request is still held, when the next field is not ready yet.
    peer->HoldNextRequest([&] { ScanLabel(label); });
    ScanFor(moldEdit, moldNo);
    // Exactly one look-up, for the mould itself: the second label was not taken as another mould
    // number.
    QCOMPARE(Fparams(lookUp), QStringList{"6020;" + moldNo + ";"});
    QTEST(Fparams(commit), "sent");
    QTEST(cues.Played(), "played");
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(KeyboardTarget(), moldEdit);  // stored or replaced: ready for the next mould
    QVERIFY(moldEdit->isEnabled() && moldEdit->text().isEmpty());
  }

  // --- Replacement ------------------------------------------------------------------------------

  void replacementLooksUpLocksAndCommits() {
    auto* screen = Open<TFrmRasMoldCoreChange>();
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Mold Replacement (RAS)"));
    ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
    QCOMPARE(peer->Requests(kCoreLookUp).last().fparam, QStringLiteral("6020;MD-1;"));
    // The division code YS is shown as it is and also by its name, "mass production".
    QCOMPARE((QStringList{screen->lblAssetCode->text(), screen->lblAssetDesc->text(), screen->lblMoldDivision->text(),
                          screen->lblMoldDivisonDetail->text(), screen->lblMountingCore->text()}),
             (QStringList{"AS-1", "Housing mould 1", "YS", "mass production", "CORE-A"}));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    // The number is locked while its mould is being worked on, so number, asset and core cannot
    // drift apart before the commit.
    QVERIFY(!screen->editMoldNo->isEnabled());
    QCOMPARE(screen->editMoldNo->text(), QStringLiteral("MD-1"));
    QCOMPARE(QApplication::focusWidget(), screen->editMoldCore);
    SaveScreenshot(QStringLiteral("FrmRasMoldCoreChange-mould-en"));

    // Enter in the core edit commits the replacement at once, with the blanks cut off.
    ScanFor(screen->editMoldCore, QStringLiteral(" CORE-B "));
    const TPdaRequest sent = peer->Requests(kCoreCommit).value(0);
    QCOMPARE(sent.ftype, QStringLiteral("update"));
    QCOMPARE(sent.fparam, QStringLiteral("6020;AS-1;MD-1;CORE-B;mould7;"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Work}));
    QVERIFY(dialogs.Messages().isEmpty());
    // Success unlocks the number again; without that the next mould could not be scanned.
    QVERIFY(screen->editMoldNo->isEnabled() && screen->editMoldNo->text().isEmpty());
    QVERIFY(screen->lblAssetCode->text().isEmpty() && screen->editMoldCore->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editMoldNo);
  }

  void sameCoreIsNoTargetForModification() {
    // The answer is valid but reports zero changes, which the screen must treat as a failure and
    // not as a replacement.
    peer->Answer(kCoreCommit, {{"0"}});
    auto* screen = Open<TFrmRasMoldCoreChange>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
    Forget();
    ScanFor(screen->editMoldCore, QStringLiteral("CORE-A"));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages(), QStringList{"[0] There is no target for modification."});
    // The mould stays shown and locked, and only the core edit is emptied, so another core can be
    // scanned right away.
    QCOMPARE(screen->lblAssetCode->text(), QStringLiteral("AS-1"));
    QVERIFY(!screen->editMoldNo->isEnabled());
    QVERIFY(screen->editMoldCore->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editMoldCore);
  }

  void replacementChecks_data() {
    QTest::addColumn<QString>("moldNo");
    QTest::addColumn<bool>("lookUp");
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("message");
    // The rows follow the order of the checks: number, asset, core. This row lacks both number and
    // asset, and the message about the number wins.
    QTest::newRow("no mould number") << "" << false << "C-1"
                                     << "[info] The mold code is blank.";
    QTest::newRow("not looked up") << "MD-1" << false << "C-1"
                                   << "[info] Asset code is blank.";
    QTest::newRow("no core") << "MD-1" << true << ""
                             << "[info] The data to be entered is blank.";
  }

  void replacementChecks() {
    QFETCH(QString, moldNo);
    QFETCH(bool, lookUp);
    QFETCH(QString, core);
    auto* screen = Open<TFrmRasMoldCoreChange>();
    if (lookUp) {
      ScanFor(screen->editMoldNo, moldNo);
    } else {
      // An empty number types nothing, which gives the first row its case. A typed number without
      // Enter leaves the asset code blank.
      QTest::keyClicks(KeyboardTarget(), moldNo);  // typed, without Enter
      Tap(screen->editMoldCore);
    }
    QCOMPARE(KeyboardTarget(), screen->editMoldCore);
    QTest::keyClicks(KeyboardTarget(), core);
    // Placed after all input, so that the cue and the request of a look-up do not count against
    // the refusal.
    Forget();
    Click(screen->btnExecution);
    QTEST(dialogs.Messages().value(0), "message");
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests().isEmpty());
  }

  // The mould looked up is worked on until the replacement: a tap on its caption keeps it, and the
  // replacement goes out for it.
  void tapOnTheMouldCaptionKeepsTheMouldLookedUp() {
    auto* screen = Open<TFrmRasMoldCoreChange>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
    // On the storage screens a tap on the caption of the same name empties the number; here the
    // number is locked and must stay.
    auto* caption = screen->findChild<QLabel*>(QStringLiteral("lblCaptionMoldNo"));
    QVERIFY(caption);
    Tap(caption);
    QCOMPARE(screen->editMoldNo->text(), QStringLiteral("MD-1"));
    Forget();
    ScanFor(screen->editMoldCore, QStringLiteral("CORE-B"));
    QCOMPARE(Fparams(kCoreCommit), QStringList{"6020;AS-1;MD-1;CORE-B;mould7;"});
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(dialogs.Messages().isEmpty());
  }

  void divisionWithoutANameShowsItsCode() {
    auto* screen = Open<TFrmRasMoldCoreChange>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-9"));
    QCOMPARE(screen->lblMoldDivision->text(), QStringLiteral("ZZ"));
    // The detail label falls back to the code and is not left blank.
    QCOMPARE(screen->lblMoldDivisonDetail->text(), QStringLiteral("ZZ"));
  }

  void clearUnlocksTheMouldNumber() {
    auto* screen = Open<TFrmRasMoldCoreChange>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
    // Typed without Enter, so there is an unsent core for the button to clear as well.
    QTest::keyClicks(KeyboardTarget(), QStringLiteral("CORE-B"));
    Click(screen->btnClear);
    QVERIFY(screen->editMoldNo->isEnabled() && screen->editMoldNo->text().isEmpty());
    QVERIFY(screen->lblMountingCore->text().isEmpty() && screen->editMoldCore->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->editMoldNo);
  }

  void unknownMouldLeavesTheNumberOpen() {
    auto* screen = Open<TFrmRasMoldCoreChange>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-5"));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages(), QStringList{"[0] No data found."});
    // The lock comes only with a mould that was found. After a failure the edit stays open and
    // empty for the next scan.
    QVERIFY(screen->editMoldNo->isEnabled() && screen->editMoldNo->text().isEmpty());
  }

  void replacementDebugModeSendsNothing() {
    G_DEBUG_MODE = true;
    auto* screen = Open<TFrmRasMoldCoreChange>();
    ScanFor(screen->editMoldNo, QStringLiteral("MD-1"));
    dialogs.Clear();
    ScanFor(screen->editMoldCore, QStringLiteral("CORE-B"));
    // In debug mode the commit only shows the name of the action it would have run.
    QCOMPARE(dialogs.Messages(), QStringList{"Debug:ActMoldReplacementUpdateExecution"});
    // The demonstration mould of this screen has an asset code, so the replacement gets past its
    // checks, unlike outbound and inbound, which refuse at this point. The mould also stays shown
    // afterwards.
    QVERIFY(!screen->lblAssetCode->text().isEmpty());
    QVERIFY(peer->Requests().isEmpty());
  }
};

// Supplies main(); the .moc include has to follow the Q_OBJECT class, which is declared in this
// source file.
QTEST_MAIN(TestMouldScreens)
#include "test_mould_screens.moc"
