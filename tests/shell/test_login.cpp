// The login screen, the menus and the navigation between screens, through the real widgets,
// against the test middle server over HTTP.
#include <QApplication>
#include <QTcpServer>
#include <QtTest>

#include "core/cues.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/settings.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "support/cue_recorder.h"
#include "support/pda_peer.h"
#include "support/screen_harness.h"

namespace {
const QString kVersion = QStringLiteral("fn_pda_base_select_version");
const QString kLogin = QStringLiteral("fn_pda_base_select_login");
// The plant's warehouses, asked for after the login.
const QString kWarehouses = QStringLiteral("fn_pda_check_inventory_inv_select_warehouse");
// PDA id, user name, group (the login answer's columns).
const TPdaAnswer kLoginRow{{JsonString("PDA-07"), JsonString("Kim Worker"), JsonString("WH")}};

QString SettingValue(const QString& section, const QString& key) {
  return TIniFile::Read(SettingFilePath()).Value(section, key).value_or("<none>");
}

// Reads the whole file, changes one value and writes it back, so the other settings survive.
void SetSettingValue(const QString& section, const QString& key, const QString& value) {
  TIniFile file = TIniFile::Read(SettingFilePath());
  file.SetValue(section, key, value);
  file.Write(SettingFilePath());
}

// The open screens in the form manager's order. The tests compare the whole list, so a second menu
// opened by mistake shows up as well as a missing one.
QStringList FormNames() {
  QStringList names;
  for (TForm* form : FormManager().GetActiveForms()) names << form->objectName();
  return names;
}

// Looks in the front screen alone and gives null when it has no such child, so each call depends
// on the screen reached by then.
template <class T>
T* Child(const QString& name) {
  return TFormHost::Instance().TopForm()->findChild<T*>(name);
}
}  // namespace

// All tests share one login screen, one test server and the program's global session values. The
// slots run in the order declared, and some expectations depend on it, such as the empty user of
// the first login.
class TestLogin : public QObject {
  Q_OBJECT
  TRecordCues cues;
  TRecordDialogs dialogs;
  std::unique_ptr<TPdaPeer> peer;
  // Set once in initTestCase and used by every test: closing all screens leads back to this same
  // form, so the pointer stays good.
  TFrmBase* login = nullptr;
  // A copy taken when the start is over, because init clears the recorded dialogs before the first
  // test can look at them.
  QStringList startMessages;

  // Fills the fields directly, without key presses, then waits until the requests started by the
  // click are done, so callers can check the results at once.
  void Login(const QString& id, const QString& password) {
    login->editId->setText(id);
    login->editPw->setText(password);
    login->btnLogin->click();
    QVERIFY(WaitForTasks());
  }

  // Finds the button by name on the front screen, so clicks must follow the path through the
  // menus. A missing name fails with that name before the pointer is used.
  void Click(const QString& button) {
    auto* found = Child<QPushButton>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
    QVERIFY(WaitForTasks());
  }

 private slots:
  void initTestCase() {
    // The server comes first because its host and port go into the settings file, and the file
    // must be complete before the login screen opens and tries the connection.
    peer = std::make_unique<TPdaPeer>(false);
    // A worker's settings file that points at the test server, in English.
    QVERIFY(WriteDefaultSettings(SettingFilePath()));
    WriteSettingString(SettingFilePath(), "MIDDLE", "IP", peer->Server().Host());
    WriteSettingInteger(SettingFilePath(), "MIDDLE", "PORT", peer->Server().Port());
    WriteSettingString(SettingFilePath(), "PDA", "LANG", "en");
    login = TForm::Open<TFrmBase>();
    QVERIFY(WaitForTasks());
    QTRY_VERIFY(G_NETWORK_OK);  // the reachability check of the first activation
    // Taken after the wait above, so that messages told during the first check would be included.
    startMessages = dialogs.Messages();
  }

  // No sound files yet: the built-in cues serve, and nothing is told.
  void startShowsTheSession() {
    QCOMPARE(startMessages, QStringList());
    QCOMPARE(login->lblVersion->text(), QStringLiteral("250605.1"));
    QCOMPARE(login->lblPlant->text(), QStringLiteral("6020"));
    QCOMPARE(login->pupLang->currentText(), QStringLiteral("en.English"));
    QCOMPARE(login->lblStatus->text(), QStringLiteral("Network connection successful"));
    QVERIFY(!login->btnDebug->isVisible());
  }

  // Runs before each test and before each row of a data table, so a test may change answers or
  // leave screens open without cleaning up.
  void init() {
    // Every return to the login screen checks the server anew; wait for its answer.
    login->lblStatus->clear();
    CloseAllScreens();
    // The status line was emptied before the return, so any text in it now comes from the new
    // check. Without this wait a late result could overwrite the network state a test sets, as the
    // refused version test does.
    QTRY_VERIFY(!login->lblStatus->text().isEmpty());
    // The three answers of a successful login are set again each time, since tests replace single
    // ones to provoke a refusal.
    peer->Answer(kVersion, {{JsonString("250605.1")}});
    peer->Answer(kLogin, kLoginRow);
    peer->Answer(kWarehouses, {{JsonString("1000"), JsonString("Raw Material Warehouse")}});
    // The records are cleared last, so nothing from the return to the login screen counts towards
    // the test's own requests, cues and messages.
    peer->ClearRequests();
    cues.Clear();
    dialogs.Clear();
  }

  void blankInputIsRefusedLocally_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no id") << ""
                           << "pw"
                           << "[info] ID is blank."
                           << "editId";
    // Spaces count as blank, and the id is checked first: with both fields blank, one message
    // about the id appears and the focus goes there.
    QTest::newRow("blank id before blank password") << "   "
                                                    << "  "
                                                    << "[info] ID is blank."
                                                    << "editId";
    QTest::newRow("blank password") << "demo"
                                    << "   "
                                    << "[info] PW is blank."
                                    << "editPw";
  }

  void blankInputIsRefusedLocally() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Login(id, password);
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests().isEmpty());
    // The application has no focus widget while none of its windows is active, as can happen in a
    // test run. The login form's own focus widget is then compared instead.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : login->focusWidget()->objectName(),
             focus);
    QVERIFY(login->btnLogin->isEnabled());
  }

  void successOpensTheMainMenu() {
    // The spaces around the id are cut off: the request carries "demo;" and the settings file
    // stores "demo".
    Login(QStringLiteral(" demo "), QStringLiteral("secret"));
    const QList<TPdaRequest> sent = peer->Requests();
    QCOMPARE(sent.size(), 3);
    // The user is empty because no earlier test has logged in. The PDA id outlives a return to the
    // login screen, as the end of this test shows, so a successful login placed before this test
    // would break the comparison.
    QCOMPARE(sent[0].http.body,
             QByteArray(R"({"fuser":"","ftype":"select","fname":"fn_pda_base_select_version","fparam":"250605.1;"})"));
    QCOMPARE(sent[1].fname, kLogin);
    // The login is sent as a commit, while the version and warehouse requests around it are
    // selects.
    QCOMPARE(sent[1].ftype, QStringLiteral("commit"));
    QCOMPARE(sent[1].fparam, QStringLiteral("demo;secret;"));
    // This request already carries the PDA id from the first column of the login answer, together
    // with the plant 6020.
    QCOMPARE(
        sent[2].http.body,
        QByteArray(
            R"({"fuser":"PDA-07","ftype":"select","fname":"fn_pda_check_inventory_inv_select_warehouse","fparam":"6020;"})"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QCOMPARE(G_PDA_ID, QStringLiteral("PDA-07"));
    auto* menu = FrontScreen<TFrmMenuMain>();
    QVERIFY(menu);
    QCOMPARE(menu->lblUser->text(), QStringLiteral("Kim Worker"));
    QVERIFY(login->editPw->text().isEmpty());
    QCOMPARE(SettingValue("PDA", "USER_ID"), QStringLiteral("demo"));

    // Back to the login screen and in again: the next requests carry the PDA id just returned.
    menu->btnBack->click();
    QCOMPARE(TFormHost::Instance().TopForm(), login);
    peer->ClearRequests();
    Login(QStringLiteral("demo"), QStringLiteral("secret"));
    // The first request is the version check, which had an empty user the first time.
    QCOMPARE(peer->Requests().first().fuser, QStringLiteral("PDA-07"));
  }

  void gloveTapsDuringTheLoginLogInOnce() {
    login->editId->setText(QStringLiteral("demo"));
    login->editPw->setText(QStringLiteral("secret"));
    // While the server is asked for the version: Login tapped again, Enter in the password.
    peer->HoldNextRequest([this] {
      // Runs while the first request is still unanswered, the moment at which a second tap could
      // start a second login.
      QTest::mouseClick(login->btnLogin, Qt::LeftButton);
      QTest::keyClick(login->editPw, Qt::Key_Return);
    });
    QTest::mouseClick(login->btnLogin, Qt::LeftButton);
    QVERIFY(WaitForTasks());
    // Version, login and warehouses, once each. A tap that had got through would add requests here
    // and a second menu to the list of forms below.
    QCOMPARE(peer->Requests().size(), 3);
    QCOMPARE(peer->Requests(kLogin).size(), 1);
    // The Enter typed meanwhile finds no field on the main menu: dropped, and the worker hears it.
    QCOMPARE(cues.Played(), (QStringList{Cue::Work, Cue::Bad}));
    QCOMPARE(FormNames(), (QStringList{"FrmBase", "FrmMenuMain"}));
  }

  // Enter pressed twice in the password: one version check, one login, one main menu; the second
  // Enter finds no field on the menu and is dropped with a sound.
  void passwordEnteredTwiceLogsInOnce() {
    login->editId->setText(QStringLiteral("demo"));
    Tap(login->editPw);
    // The keyboard target is asked for at each use instead of being kept, because the Enter sent
    // during the held request must go wherever the keys go at that moment.
    QTest::keyClicks(KeyboardTarget(), QStringLiteral("secret"));
    peer->HoldNextRequest([] { QTest::keyClick(KeyboardTarget(), Qt::Key_Return); });
    QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
    QVERIFY(WaitForTasks());
    QCOMPARE(peer->Requests(kVersion).size(), 1);
    QCOMPARE(peer->Requests(kLogin).size(), 1);
    QCOMPARE(cues.Played(), (QStringList{Cue::Work, Cue::Bad}));
    QCOMPARE(FormNames(), (QStringList{"FrmBase", "FrmMenuMain"}));
  }

  // The login names no plant; a plant the server does not know (it has no warehouses there) is
  // told at the login, which then goes no further.
  void aPlantTheServerDoesNotKnowIsToldAtTheLogin() {
    // No rows at all stands for an unknown plant. The version and the login are still accepted, so
    // the refusal comes at the third request.
    peer->Answer(kWarehouses, TPdaAnswer{});
    Login(QStringLiteral("demo"), QStringLiteral("secret"));
    QCOMPARE(dialogs.Messages(),
             QStringList{"[info] The server does not know this plant: check PLANT in the settings file. (6020)"});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QCOMPARE(FormNames(), QStringList{"FrmBase"});
    QVERIFY(login->btnLogin->isEnabled());
  }

  // A password the protocol cannot carry is refused before anything is sent, and never shown.
  void unsendablePasswordIsRefusedWithoutShowingIt() {
    login->editId->setText(QStringLiteral("demo"));
    // The semicolon ends each value in the request text, as in "demo;secret;", so this password
    // would arrive as two values.
    login->editPw->setText(QStringLiteral("Secret;Pw1"));
    Tap(login->btnLogin);
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Messages(), QStringList{"[info] A value holds a character that cannot be sent (; or :!)."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests().isEmpty());
    // The field is emptied here, unlike after a refusal by the server, where the typed password
    // stays.
    QVERIFY(login->editPw->text().isEmpty());
  }

  void refusedVersionOffersTheUpdateOnlyOnline_data() {
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
  }

  void refusedVersionOffersTheUpdateOnlyOnline() {
    QFETCH(bool, online);
    // An answer without rows means that the version is refused.
    peer->Answer(kVersion, {});
    // Set after init has waited for the connection check, which would otherwise be free to change
    // it again.
    G_NETWORK_OK = online;
    // Queued before the login because the question comes up while Login is still waiting. In the
    // offline row no question is asked.
    dialogs.AnswerNext(false);
    Login(QStringLiteral("newbie"), QStringLiteral("pw"));
    QCOMPARE(dialogs.Messages(), QStringList{"[0] This version is unusable. Please update to the latest APP."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Confirmations(), online ? QStringList{"Do you go to the update window?"} : QStringList{});
    QVERIFY(peer->Requests(kLogin).isEmpty());
    // The id was stored before the server was asked.
    QCOMPARE(SettingValue("PDA", "USER_ID"), QStringLiteral("newbie"));
    QCOMPARE(TFormHost::Instance().TopForm(), login);
    QVERIFY(login->btnLogin->isEnabled());
  }

  void refusedLoginShowsTheServerText() {
    // The message shows the kind of error in brackets and a sentence of the program's own for it,
    // not the raw text "password mismatch".
    peer->Answer(kLogin, TPdaAnswer::Exception("DatabaseError", "80002", "password mismatch"));
    Login(QStringLiteral("demo"), QStringLiteral("wrong"));
    QCOMPARE(dialogs.Messages(), QStringList{"[DatabaseError] The password is different."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    // The password stays in the field after a refusal by the server, and no menu opens.
    QCOMPARE(login->editPw->text(), QStringLiteral("wrong"));
    QCOMPARE(TFormHost::Instance().TopForm(), login);
  }

  void languageChangeRewritesCaptionsAndTheFileOnlyOnChange() {
    // A note the worker wrote into the file shows whether the file was rewritten.
    SetSettingValue("PDA", "NOTE", "kept");
    // The choice takes effect at once: captions, the status line already shown, later messages and
    // the settings file all change without the screen being opened again.
    login->pupLang->setCurrentIndex(PopupIndexOfCode(login->pupLang, "ko"));
    QCOMPARE(G_LANG, QStringLiteral("ko"));
    QCOMPARE(SettingValue("PDA", "LANG"), QStringLiteral("ko"));
    QCOMPARE(login->btnLogin->text(), QStringLiteral("로그인"));
    QCOMPARE(login->findChild<QLabel*>("Label3")->text(), QStringLiteral("Version"));  // the same in every language
    QCOMPARE(login->lblStatus->text(), QStringLiteral("네트워크에 연결되었습니다."));
    Login(QString(), QStringLiteral("pw"));
    QCOMPARE(dialogs.Messages().last(), QStringLiteral("[info] ID가 비어 있습니다."));

    // With the file gone, any write would create it anew, so its absence after choosing Korean a
    // second time proves that nothing was written.
    QFile::remove(SettingFilePath());
    login->pupLang->setCurrentIndex(PopupIndexOfCode(login->pupLang, "ko"));
    QVERIFY2(!QFile::exists(SettingFilePath()), "choosing the active language writes nothing");

    // The file is rebuilt with the test server's address for the tests that follow, and the change
    // back to English must be written into it.
    QVERIFY(WriteDefaultSettings(SettingFilePath()));
    WriteSettingString(SettingFilePath(), "MIDDLE", "IP", peer->Server().Host());
    WriteSettingInteger(SettingFilePath(), "MIDDLE", "PORT", peer->Server().Port());
    login->pupLang->setCurrentIndex(PopupIndexOfCode(login->pupLang, "en"));
    QCOMPARE(SettingValue("PDA", "LANG"), QStringLiteral("en"));
    QCOMPARE(login->btnLogin->text(), QStringLiteral("Login"));
  }

  // A middle server that does not answer is named by the address and port tried, and the line
  // follows a change of language as the captions do.
  void unreachableServerIsNamedInTheSessionLanguage() {
    // Listening on a port the system picks and closing it again gives a number at which nothing
    // answers, without fixing one in the test.
    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost));
    const QString port = QString::number(gone.serverPort());
    gone.close();
    const QString tried = QStringLiteral("(%1:%2)").arg(peer->Server().Host(), port);
    // The worker points the handheld at it in the network settings, then goes back.
    Click("btnEnv");
    Click("btnEnvNetwork");
    TypeInto(Child<QLineEdit>("editMiddlePort"), port);
    Click("btnRegister");
    // Emptied so that the wait below ends with the result for the new port and not with the text
    // of the earlier check.
    login->lblStatus->clear();
    CloseAllScreens();
    QTRY_VERIFY(!login->lblStatus->text().isEmpty());
    QCOMPARE(login->lblStatus->text(), "Network connection attempt failed " + tried);
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});

    // No new connection is tried for this: the text already shown is put into the other language
    // and keeps the address and port.
    ChooseCode(login->pupLang, "vi");
    QCOMPARE(login->lblStatus->text(), "Kết nối mạng thất bại. " + tried);
    ChooseCode(login->pupLang, "en");
    QCOMPARE(login->lblStatus->text(), "Network connection attempt failed " + tried);

    // The test server again for the tests that follow.
    G_MIDDLE_PORT = peer->Server().Port();
    // Registering changed both the running value and the file, so both get the test server's port
    // back.
    WriteSettingInteger(SettingFilePath(), "MIDDLE", "PORT", G_MIDDLE_PORT);
  }

  void menusOpenScreensWithTheirCategory_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("header");
    // Both areas have an entry with the same button name, so the category has to come from the
    // area menu it was opened from.
    QTest::newRow("material") << "btnMainInv"
                              << "btnInvTranLotChangeStock"
                              << "Warehouse Move (INV)";
    QTest::newRow("shipment") << "btnMainShp"
                              << "btnInvTranLotChangeStock"
                              << "Warehouse Move (SHP)";
  }

  void menusOpenScreensWithTheirCategory() {
    QFETCH(QString, area);
    QFETCH(QString, entry);
    QFETCH(QString, header);
    Login(QStringLiteral("demo"), QStringLiteral("secret"));
    Click(area);
    Click(entry);
    auto* screen = FrontScreen<TFrmInvTranLotChangeStock>();
    QVERIFY(screen);
    QCOMPARE(screen->lblHeader->text(), header);
    // Takes the category out of the expected header: the part after the bracket is "INV)", and
    // without its last character "INV".
    QCOMPARE(screen->Category(), header.section('(', 1).chopped(1));
    // The login screen, the main menu, the area menu and the work screen.
    QCOMPARE(FormNames().size(), 4);

    // Home closes the work screen and the area menu; the login screen stays underneath.
    screen->btnHome->click();
    QVERIFY(FrontScreen<TFrmMenuMain>());
    QCOMPARE(FormNames(), (QStringList{"FrmBase", "FrmMenuMain"}));
  }

  void eachOpeningGivesAFreshScreen() {
    // One lot row, so that the first screen has something in its grid that a reused screen would
    // still show.
    peer->Answer("fn_pda_warehouse_move_inv_select_lot_250604",
                 {{JsonString("M"), "1", JsonString("L1"), JsonString("P"), JsonString("MI"), JsonString("8220"),
                   JsonString("S"), JsonString("R")}});
    Login(QStringLiteral("demo"), QStringLiteral("secret"));
    Click("btnMainInv");
    Click("btnInvTranLotChangeStock");
    auto* first = FrontScreen<TFrmInvTranLotChangeStock>();
    first->editBarcode->setText("L1");
    QTest::keyClick(first->editBarcode, Qt::Key_Return);
    QVERIFY(WaitForTasks());
    QCOMPARE(first->gridLotList->rowCount(), 1);
    // The first screen is closed here, and its pointer is not used again.
    first->btnBack->click();
    QVERIFY(FrontScreen<TFrmMenu>());
    Click("btnInvTranLotChangeStock");
    auto* second = FrontScreen<TFrmInvTranLotChangeStock>();
    QVERIFY(second);
    // The empty grid is the proof of a fresh screen. Comparing the two pointers would not do, as a
    // new form may get the address of a deleted one.
    QCOMPARE(second->gridLotList->rowCount(), 0);
  }

  void hardwareBackKeyAsksFirst() {
    Login(QStringLiteral("demo"), QStringLiteral("secret"));
    Click("btnMainInv");
    Click("btnInvTranLotChangeStock");
    auto* screen = FrontScreen<TFrmInvTranLotChangeStock>();
    // The answer must be queued before the key press, because the question is asked while the key
    // is handled. Refusing keeps the very same screen in front.
    dialogs.AnswerNext(false);
    QTest::keyClick(screen->editBarcode, Qt::Key_Back);
    QCOMPARE(dialogs.Confirmations(), QStringList{"[info] Do you really want to close this screen?"});
    QCOMPARE(FrontScreen<TFrmInvTranLotChangeStock>(), screen);
    dialogs.AnswerNext(true);
    QTest::keyClick(screen->editBarcode, Qt::Key_Back);
    QVERIFY(FrontScreen<TFrmMenu>());
    QVERIFY(!FormNames().contains("FrmInvTranLotChangeStock"));
  }

  void shipmentMenuShowsOtherOutboundOnlyToItsUsers_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("visible");
    // Both rows get the same login answer, so the typed id decides. "7" is the second entry of the
    // list "6020000099,7", and "demo" is not in it.
    QTest::newRow("listed user") << "7" << true;
    QTest::newRow("other user") << "demo" << false;
  }

  void shipmentMenuShowsOtherOutboundOnlyToItsUsers() {
    QFETCH(QString, user);
    QFETCH(bool, visible);
    // Written before the login, so the setting is in the file by the time the shipment menu is
    // built.
    SetSettingValue("PDA", "OTHER_OUTBOUND_USERS", "6020000099,7");
    Login(user, QStringLiteral("secret"));
    Click("btnMainShp");
    auto* menu = FrontScreen<TFrmMenu>();
    // Asks whether the entry would show if the menu did, so the result does not depend on the menu
    // being on display. The entry checked next must show for both users.
    QCOMPARE(menu->EntryRow("btnInvTranLotEtcOut")->isVisibleTo(menu), visible);
    QVERIFY(menu->EntryRow("btnWipTranChangeLocationShipOper")->isVisibleTo(menu));
  }

  void entriesWithoutAScreenDoNothing() {
    Login(QStringLiteral("demo"), QStringLiteral("secret"));
    Click("btnMainWip");
    auto* menu = FrontScreen<TFrmMenu>();
    // This entry has no screen behind it: the click must leave the same menu in front.
    Click("btnWipTranLotEtcOut");
    QCOMPARE(FrontScreen<TFrmMenu>(), menu);
  }
};

// Supplies main with the QApplication that widgets need and runs the private slots. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
