// The preferences, network settings, file download and update screens, driven through their
// widgets against a download site on loopback: what the worker reads, what lands on disk and in
// the settings file.
#include <QApplication>
#include <QProgressBar>
#include <QTcpServer>
#include <QtTest>
#include "core/ini_file.h"

#include "core/captions.h"
#include "core/cues.h"
#include "core/settings.h"
#include "shell/frm_base.h"
#include "shell/frm_env.h"
#include "shell/frm_env_download.h"
#include "shell/frm_env_network.h"
#include "shell/frm_env_update.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/loopback_http.h"
#include "support/screen_harness.h"
#include "support/test_files.h"

namespace {
// Distinct bytes for each file, so that a file holding another one's bytes is caught.
QByteArray Content(const QString& name) { return "RIFF " + name.toUtf8() + QByteArray(4000, '.'); }

// A download site on loopback: every name under /pda/ is there, except the one it lacks; each
// answer may be held back a while.
class TSite {
 public:
  explicit TSite(const QString& lacking = QString(), int delayMs = 0) {
    // The handler runs long after the constructor has returned, so it captures the missing name
    // and the delay by copy.
    FServer.Handle(QStringLiteral("/pda/"), [=](const THttpRequest& request) {
      // "/pda/" is five characters long, so "/pda/3_warn.wav" leaves "3_warn.wav".
      const QString name = request.Path().mid(5);
      THttpAnswer answer = name == lacking ? THttpAnswer::Status(404, "Not Found") : THttpAnswer::Ok(Content(name));
      answer.delayMs = delayMs;
      return answer;
    });
  }
  // The address carries the port the server was given and no closing slash. Tests put it into
  // G_DOWN_SITE and into the expected messages, so it is read only while the site lives.
  QString Address() const { return FServer.Url(QStringLiteral("/pda")).toString(); }
  // The names come in the order asked, which lets a test see both where a series stopped and that
  // nothing else was fetched.
  QStringList Asked() const {
    QStringList names;
    for (const THttpRequest& request : FServer.Requests()) names << request.Path().mid(5);
    return names;
  }

 private:
  TLoopbackHttpServer FServer;
};

// Written to a target before a download, so that a file replaced, left alone or half overwritten
// can be told apart by its bytes.
const QByteArray kEarlierCopy = "the copy from last week";
}  // namespace

// One login screen lives through the whole run and the other screens open above it. The program
// keeps its addresses, platform and mode in globals, so init sets them anew for each test, and
// cleanup lets every running task end before the next begins.
class TestEnvScreens : public QObject {
  Q_OBJECT
  TRecordCues cues;
  TRecordDialogs dialogs;
  QTcpServer middle;  // answers the login screen's reachability check at once
  TFrmBase* login = nullptr;

  template <class T>
  T* Open(const QString& className) {
    OpenScreen(className, QString());
    return FrontScreen<T>();
  }

  // Found by name, so that a data row can say which button it means on either download screen.
  static QPushButton* Button(QWidget* screen, const QString& name) { return screen->findChild<QPushButton*>(name); }

  static QString PackagePath(const QString& name) { return QDir(DownloadsFolder()).filePath(name); }

  // Every control a one-file download locks is locked, the spinner shows (or all the reverse).
  template <class T>
  static bool Locked(T* screen, bool locked) {
    // A button whose enabled state equals the lock contradicts it: enabled while locked, or
    // disabled while free. The first such button settles the answer. The Back button is also
    // hidden during a lock, not merely disabled.
    for (QPushButton* button : screen->template findChildren<QPushButton*>())
      if (button->isEnabled() == locked) return false;
    return screen->laySpinner->isVisible() == locked && screen->btnBack->isVisible() != locked;
  }

  // Used before a test and again after it, since the login screen contacts this address whenever
  // it comes back to the front.
  void PointAtMiddle() {
    G_MIDDLE_IP = QStringLiteral("127.0.0.1");
    G_MIDDLE_PORT = middle.serverPort();
  }

 private slots:
  void initTestCase() {
    // Listening without a port takes any free one, so the number is known only now and has to go
    // into the settings file before the login screen reads it.
    QVERIFY(middle.listen(QHostAddress::LocalHost));
    WriteDefaultSettings(SettingFilePath());
    WriteSettingString(SettingFilePath(), QStringLiteral("MIDDLE"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    WriteSettingInteger(SettingFilePath(), QStringLiteral("MIDDLE"), QStringLiteral("PORT"), middle.serverPort());
    // Removed before the login screen opens, so that the start really meets a device without the
    // folder.
    QDir(SoundFolder()).removeRecursively();
    login = TForm::Open<TFrmBase>();
    QVERIFY(WaitForTasks());
    // A device without a sound folder has the program's own cues: the start tells of nothing
    // missing.
    QCOMPARE(dialogs.Messages(), QStringList());
  }

  void init() {
    G_LANG = QStringLiteral("en");
    G_DEBUG_MODE = false;
    // The platform is a pair of variables, not a matter of the build, so one build can show the
    // screens as Windows, Android or neither.
    G_IS_WINDOWS = true;
    G_IS_ANDROID = false;
    G_SETTING_FILE = SettingFilePath();
    PointAtMiddle();
    // The download site follows from the debug switch and the middle address, so it is set after
    // both.
    SetDownSite(G_MIDDLE_IP);
    QDir(SoundFolder()).removeRecursively();
    // Packages left by an earlier test would make the install test find a file where it expects
    // none.
    QFile::remove(PackagePath(kAndroidPackage));
    QFile::remove(PackagePath(kDesktopProgram));
    dialogs.Clear();
    cues.Clear();
  }

  void cleanup() {
    // A download may outlive its screen, so it is waited for while the test's globals are still as
    // it needs them.
    QVERIFY(WaitForTasks());
    // The address must be right before the screens close, because closing them brings the login
    // screen forward and starts its check.
    PointAtMiddle();
    CloseAllScreens();
    // The login screen checks its middle server again; let it start here, not in the next test.
    QVERIFY(WaitForTasks());
    // The running download is known to the class and not to one screen. If it were still on, the
    // next test's download would be refused.
    QVERIFY(!TEnvDownloadScreen::DownloadRunning());
  }

  void navigation() {
    login->btnEnv->click();
    auto* env = FrontScreen<TFrmEnv>();
    QVERIFY(env);
    // The preferences are one step from the login screen and have just Back; the screens behind
    // them have Home too.
    QVERIFY(!env->findChild<QPushButton*>(QStringLiteral("btnHome")));

    env->btnEnvNetwork->click();
    auto* network = FrontScreen<TFrmEnvNetwork>();
    QVERIFY(network);
    QCOMPARE(network->editMiddleIp->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(network->editMiddlePort->text(), QString::number(middle.serverPort()));
    QCOMPARE(network->lblStatus->text(), QString());
    QCOMPARE(network->focusWidget(), network->editMiddleIp);
    // A tap on a caption empties its field and moves the keyboard there, so the worker can type a
    // new value at once.
    QTest::mouseClick(network->lblCaptionMiddlePort, Qt::LeftButton);
    QCOMPARE(network->editMiddlePort->text(), QString());
    QCOMPARE(network->focusWidget(), network->editMiddlePort);

    // Home goes straight back to the login screen, past the preferences.
    network->btnHome->click();
    QCOMPARE(FrontScreen<TFrmBase>(), login);
    // The list of active forms shows that the screens in between were closed, not just covered by
    // the login screen.
    QCOMPARE(FormManager().GetActiveForms(), QList<TForm*>{login});

    login->btnEnv->click();
    FrontScreen<TFrmEnv>()->btnEnvDownload->click();
    auto* download = FrontScreen<TFrmEnvDownload>();
    QVERIFY(download);
    download->btnBack->click();
    QVERIFY(FrontScreen<TFrmEnv>());
    FrontScreen<TFrmEnv>()->btnBack->click();
    QCOMPARE(FrontScreen<TFrmBase>(), login);
    QCOMPARE(FormManager().GetActiveForms(), QList<TForm*>{login});

    // The debug button leads to the update screen, which stays in debug mode.
    G_DEBUG_MODE = true;
    login->btnDebug->click();
    auto* update = FrontScreen<TFrmEnvUpdate>();
    QVERIFY(update);
    update->btnHome->click();
    QCOMPARE(FrontScreen<TFrmBase>(), login);
    // The one box of the whole walk comes from the debug button; the other steps show none.
    QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("btnDebugClick")});
  }

  // The screen stays on Android, and on a desktop in debug mode alone.
  void updateScreenElsewhere_data() {
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("android");
    QTest::addColumn<bool>("stays");
    QTest::newRow("desktop") << false << false << false;
    QTest::newRow("desktop in debug mode") << true << false << true;
    QTest::newRow("android") << false << true << true;
  }
  void updateScreenElsewhere() {
    QFETCH(bool, debug);
    QFETCH(bool, android);
    QFETCH(bool, stays);
    G_DEBUG_MODE = debug;
    G_IS_ANDROID = android;
    G_IS_WINDOWS = !android;
    OpenScreen(QStringLiteral("TFrmEnvUpdate"), QString());
    if (stays) {
      QVERIFY(FrontScreen<TFrmEnvUpdate>());
      QCOMPARE(dialogs.Messages(), QStringList());
    } else {
      // The screen opens and gives itself up at once: the worker reads why and is back at the
      // login screen, with nothing left open behind it.
      QCOMPARE(FrontScreen<TFrmBase>(), login);
      QCOMPARE(FormManager().GetActiveForms(), QList<TForm*>{login});
      QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("This platform is not supported.")});
    }
  }

  // The apk row belongs to Android and the exe row to Windows. Debug mode shows both whatever the
  // platform, and without a known platform just the sound files are offered.
  void downloadRows_data() {
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<bool>("android");
    QTest::addColumn<bool>("apkRow");
    QTest::addColumn<bool>("exeRow");
    QTest::newRow("desktop") << false << true << false << false << true;
    QTest::newRow("android") << false << false << true << true << false;
    QTest::newRow("other platform") << false << false << false << false << false;
    QTest::newRow("debug mode") << true << true << false << true << true;
  }
  void downloadRows() {
    QFETCH(bool, debug);
    QFETCH(bool, windows);
    QFETCH(bool, android);
    QFETCH(bool, apkRow);
    QFETCH(bool, exeRow);
    G_DEBUG_MODE = debug;
    G_IS_WINDOWS = windows;
    G_IS_ANDROID = android;
    auto* screen = Open<TFrmEnvDownload>(QStringLiteral("TFrmEnvDownload"));
    QVERIFY(screen);
    QVERIFY(screen->layDownloadSoundFile->isVisible());
    QCOMPARE(screen->layDownloadApkFile->isVisible(), apkRow);
    QCOMPARE(screen->btnDownloadApkFile->isVisible(), apkRow);
    QCOMPARE(screen->layDownloadExeFile->isVisible(), exeRow);
    QCOMPARE(screen->btnDownloadExeFile->isVisible(), exeRow);
  }

  void registerAddress_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("status");    // the beginning of lblStatus
    QTest::addColumn<QString>("downSite");  // afterwards; "-" for unchanged
    // The failures share this beginning. They leave the file and the session alone, which the "-"
    // in the last column says.
    const QString fail = QStringLiteral("[save ini] Fail: ");
    // The site's port is 9000 although 9100 is registered for the middle server: it comes with the
    // known address, not from what was typed.
    QTest::newRow("preset address, blanks around") << " 127.0.0.1 "
                                                   << " 9100 " << false << true << "[save ini] Success!"
                                                   << "http://127.0.0.1:9000";
    // An address the program knows no site for leaves the site empty, which the downloads later
    // report as no website.
    QTest::newRow("address without download site") << "127.0.0.40"
                                                   << "7654" << false << true << "[save ini] Success!"
                                                   << "";
    QTest::newRow("debug mode stays on") << "127.0.0.40"
                                         << "7654" << true << true << "[save ini] Success!" << kDebugDownloadSite;
    // The port is taken whole or not at all: "80a" is refused and not cut down to 80. The message
    // repeats what was typed.
    QTest::newRow("port not a number") << "127.0.0.40"
                                       << "80a" << false << true
                                       << fail + "The port must be a whole number from 1 to 65535. (80a)"
                                       << "-";
    QTest::newRow("port out of range") << "127.0.0.40"
                                       << "70000" << false << true
                                       << fail + "The port must be a whole number from 1 to 65535. (70000)"
                                       << "-";
    QTest::newRow("port empty") << "127.0.0.40"
                                << "" << false << true << fail + "The port must be a whole number from 1 to 65535. ()"
                                << "-";
    QTest::newRow("settings file not writable") << "127.0.0.40"
                                                << "7654" << false << false << fail + "Cannot "
                                                << "-";
  }
  void registerAddress() {
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(bool, debug);
    QFETCH(bool, writable);
    QFETCH(QString, status);
    QFETCH(QString, downSite);
    G_DEBUG_MODE = debug;
    // Init set the site before this row's debug switch was known, so it is set once more.
    SetDownSite(G_MIDDLE_IP);
    if (!writable) {
      // A folder where the file should be: nothing can be written there.
      G_SETTING_FILE = QDir(DocumentsFolder()).filePath(QStringLiteral("blocked.ini"));
      QDir().mkpath(G_SETTING_FILE);
    }
    const QByteArray fileBefore = FileBytes(G_SETTING_FILE);
    // Kept for the rows that must change nothing, where file and session are compared with what
    // they were.
    const QString ipBefore = G_MIDDLE_IP, siteBefore = G_DOWN_SITE;
    const int portBefore = G_MIDDLE_PORT;

    auto* screen = Open<TFrmEnvNetwork>(QStringLiteral("TFrmEnvNetwork"));
    QVERIFY(screen);
    screen->editMiddleIp->clear();
    // Typed key by key, as the worker does it, so the fields receive their blanks and letters
    // through the keyboard.
    QTest::keyClicks(screen->editMiddleIp, ip);
    screen->editMiddlePort->clear();
    QTest::keyClicks(screen->editMiddlePort, port);
    screen->btnRegister->click();
    QVERIFY(WaitForTasks());

    QVERIFY2(screen->lblStatus->text().startsWith(status), qPrintable(screen->lblStatus->text()));
    QVERIFY(Locked(screen, false));
    QCOMPARE(G_DEBUG_MODE, debug);
    if (downSite == QLatin1String("-")) {
      // A refusal changes neither side. If just one of them moved on, the program would work with
      // one address now and another after the next start.
      QCOMPARE(FileBytes(G_SETTING_FILE), fileBefore);
      QCOMPARE(G_MIDDLE_IP, ipBefore);
      QCOMPARE(G_MIDDLE_PORT, portBefore);
      QCOMPARE(G_DOWN_SITE, siteBefore);
    } else {
      const TIniFile file = TIniFile::Read(G_SETTING_FILE);
      // The file and the session both get the value without its blanks: " 9100 " is stored as
      // 9100.
      QCOMPARE(file.Value("MIDDLE", "IP"), ip.trimmed());
      QCOMPARE(file.Value("MIDDLE", "PORT"), port.trimmed());
      QCOMPARE(file.Value("PDA", "PLANT"), QStringLiteral("6020"));  // the rest stays
      QCOMPARE(G_MIDDLE_IP, ip.trimmed());
      QCOMPARE(G_MIDDLE_PORT, port.trimmed().toInt());
      QCOMPARE(G_DOWN_SITE, downSite);
    }
    QCOMPARE(cues.Played(), QStringList());
    // Put the login screen's own address back into the file for the tests that follow.
    if (writable) {
      WriteSettingString(G_SETTING_FILE, QStringLiteral("MIDDLE"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
      WriteSettingInteger(G_SETTING_FILE, QStringLiteral("MIDDLE"), QStringLiteral("PORT"), middle.serverPort());
    }
  }

  void noWebsite_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::newRow("sound files") << "TFrmEnvDownload"
                                 << "btnDownloadSoundFile";
    QTest::newRow("exe file") << "TFrmEnvDownload"
                              << "btnDownloadExeFile";
    QTest::newRow("apk file") << "TFrmEnvDownload"
                              << "btnDownloadApkFile";
    QTest::newRow("update: apk file") << "TFrmEnvUpdate"
                                      << "btnDownloadApkFile";
  }
  void noWebsite() {
    QFETCH(QString, screen);
    QFETCH(QString, button);
    // Needed for the update screen to stay open on a desktop, too.
    G_DEBUG_MODE = true;  // every row shows
    G_MIDDLE_IP = QStringLiteral("127.0.0.7");
    // Emptied directly, with an address that appears in the message. The worker is told the middle
    // server's address, since there is no site to name.
    G_DOWN_SITE.clear();
    QWidget* form = OpenScreen(screen, QString());
    QVERIFY(form);
    Button(form, button)->click();
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("[info] There is no website. (127.0.0.7)")});
    // The refusal comes before the download starts, so the bar has not moved and the button is
    // free for another try.
    QCOMPARE(form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value(), 0);
    QVERIFY(Button(form, button)->isEnabled());
  }

  void soundFiles_data() {
    QTest::addColumn<QString>("lacking");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QStringList>("messages");  // "%1" stands for the site
    QTest::addColumn<int>("fetched");           // files fetched whole, from the first
    QTest::newRow("whole set") << "" << true << QStringList{"Download Success!"} << 8;
    // The files come in a fixed order and the series stops at the first failure. Two arrive, the
    // third fails, and the worker reads one box for the file and one for the whole download.
    QTest::newRow("3_warn.wav missing") << Cue::Warn << true
                                        << QStringList{"Error: 3_warn.wav\r\nFailed to download file: 3_warn.wav",
                                                       "Download Fail!: %1"}
                                        << 2;
    // A desktop other than Windows (this build's own) keeps its cues in its music folder too:
    // the download ends with its success alone.
    QTest::newRow("neither android nor windows") << "" << false << QStringList{"Download Success!"} << 8;
  }
  void soundFiles() {
    QFETCH(QString, lacking);
    QFETCH(bool, windows);
    QFETCH(QStringList, messages);
    QFETCH(int, fetched);
    G_IS_WINDOWS = windows;
    TSite site(lacking);
    G_DOWN_SITE = site.Address();
    const QDir folder(SoundFolder());
    // Each cue has an older copy beforehand, so the test can see which files were replaced and
    // which were spared.
    for (const QString& name : kCueFiles) WriteFile(folder.filePath(name), kEarlierCopy);

    auto* screen = Open<TFrmEnvDownload>(QStringLiteral("TFrmEnvDownload"));
    screen->btnDownloadSoundFile->click();
    // The eight files come while the screen stays as it is.
    QVERIFY(Locked(screen, false));
    QVERIFY(WaitForTasks());

    // The site's port is known only once it runs, so the address is filled in here and not in the
    // data rows.
    for (QString& message : messages) message.replace(QStringLiteral("%1"), site.Address());
    QCOMPARE(dialogs.Messages(), messages);
    // The failed file was asked for as well, hence the one added: 3_warn.wav is at index 2, so
    // three names were asked. With nothing missing it is all eight.
    const QStringList asked = kCueFiles.mid(0, lacking.isEmpty() ? 8 : kCueFiles.indexOf(lacking) + 1);
    QCOMPARE(site.Asked(), asked);
    // Files fetched are complete; a file that failed and those never asked keep the earlier copy.
    for (int index = 0; index < kCueFiles.size(); ++index)
      QCOMPARE(FileBytes(folder.filePath(kCueFiles[index])), index < fetched ? Content(kCueFiles[index]) : kEarlierCopy);
    // Hidden files are counted too, so that a partial file left behind by a failed download would
    // show.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), kCueFiles.size());
    QCOMPARE(screen->ProgressBar1->maximum(), 8);
    // The bar counts whole files, so it stands at 2 of 8 after the failure.
    QCOMPARE(screen->ProgressBar1->value(), fetched);
    QVERIFY(Locked(screen, false));
    // These screens play nothing; the next cue anywhere sounds its file in the sound folder.
    QCOMPARE(cues.Played(), QStringList());
    QVERIFY(SoundFilesPresent());
    QCOMPARE(CueSound(Cue::Work).source, QUrl::fromLocalFile(folder.filePath(Cue::Work)));
  }

  // Until the download the cues sound the program's own copies; afterwards the files fetched.
  void soundFilesFromEmptyFolder() {
    TSite site;
    G_DOWN_SITE = site.Address();
    // Init has removed the sound folder, so each cue must come from the program's resources, under
    // the qrc scheme.
    for (const QString& name : kCueFiles) QCOMPARE(CueSound(name).source.scheme(), QStringLiteral("qrc"));
    // The built-in copies count as present; otherwise the start would report missing sounds on
    // each new device.
    QVERIFY(SoundFilesPresent());
    Open<TFrmEnvDownload>(QStringLiteral("TFrmEnvDownload"))->btnDownloadSoundFile->click();
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("Download Success!")});
    for (const QString& name : kCueFiles)
      QCOMPARE(CueSound(name).source, QUrl::fromLocalFile(QDir(SoundFolder()).filePath(name)));
  }

  // A plant whose middle server has an address of its own names its download site in the
  // settings file: the next start downloads from there, also after another address is registered.
  void downloadSiteOfThePlant() {
    TSite site;
    const QByteArray settingsBefore = FileBytes(G_SETTING_FILE);
    // The test changes the file and then the session read from it, so both are put back. The guard
    // does this also when a failed comparison returns early.
    const auto restore = qScopeGuard([&] {
      WriteFile(G_SETTING_FILE, settingsBefore);
      LoadSessionSettings();
    });
    // On its own this address has no download site, so a download can succeed only through the
    // DOWN_SITE entry.
    WriteSettingString(G_SETTING_FILE, QStringLiteral("MIDDLE"), QStringLiteral("IP"), QStringLiteral("127.0.0.40"));
    WriteSettingString(G_SETTING_FILE, QStringLiteral("MIDDLE"), QStringLiteral("DOWN_SITE"), site.Address());
    QVERIFY(LoadSessionSettings());  // the next start
    G_LANG = QStringLiteral("en");   // the file's own is Korean

    login->btnEnv->click();
    FrontScreen<TFrmEnv>()->btnEnvNetwork->click();
    auto* network = FrontScreen<TFrmEnvNetwork>();
    QCOMPARE(network->editMiddleIp->text(), QStringLiteral("127.0.0.40"));
    network->editMiddleIp->clear();
    QTest::keyClicks(network->editMiddleIp, QStringLiteral("127.0.0.41"));
    network->btnRegister->click();
    // Registering works out the download site again. It must keep to the entry in the file, for
    // the new address has no site of its own either.
    QVERIFY(WaitForTasks());
    network->btnBack->click();

    FrontScreen<TFrmEnv>()->btnEnvDownload->click();
    FrontScreen<TFrmEnvDownload>()->btnDownloadSoundFile->click();
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("Download Success!")});
    // The files were fetched from the named site, and its entry is still in the file after the
    // registration.
    QCOMPARE(site.Asked(), kCueFiles);
    QCOMPARE(TIniFile::Read(G_SETTING_FILE).Value("MIDDLE", "DOWN_SITE"), site.Address());
  }

  // The worker turns the cues down on the preferences screen: each tap keeps the level in the
  // settings file and sounds the scan cue at it; the next start plays every cue at it.
  void cueVolume() {
    // The volume belongs to the program and not to a screen, so a level left low would reach the
    // tests that follow.
    const auto restore = qScopeGuard([] { SetCueVolume(TCueVolume::Full); });
    login->btnEnv->click();
    auto* env = FrontScreen<TFrmEnv>();
    // The level buttons that are down.
    const auto down = [&] {
      QStringList names;
      for (QPushButton* level : {env->btnCueVolumeOff, env->btnCueVolumeLow, env->btnCueVolumeMedium, env->btnCueVolumeFull})
        if (level->isChecked()) names << level->objectName();
      return names;
    };
    QCOMPARE(down(), QStringList{"btnCueVolumeFull"});

    Tap(env->btnCueVolumeLow);
    QCOMPARE(down(), QStringList{"btnCueVolumeLow"});
    QCOMPARE(TIniFile::Read(G_SETTING_FILE).Value("PDA", "CUE_VOLUME"), QStringLiteral("low"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    // The level holds for every cue, not only for the one sounded by the tap.
    QCOMPARE(CueSound(Cue::Ng1).volume, 0.2F);

    // The next start reads it; the preferences show it.
    env->btnBack->click();
    // Moves the level away from the stored one first. Otherwise the reading below could do nothing
    // and the test would still pass.
    SetCueVolume(TCueVolume::Full);
    QVERIFY(LoadSessionSettings());
    G_LANG = QStringLiteral("en");
    for (const QString& name : kCueFiles) QCOMPARE(CueSound(name).volume, 0.2F);
    login->btnEnv->click();
    env = FrontScreen<TFrmEnv>();
    QCOMPARE(down(), QStringList{"btnCueVolumeLow"});

    cues.Clear();
    Tap(env->btnCueVolumeOff);
    QCOMPARE(TIniFile::Read(G_SETTING_FILE).Value("PDA", "CUE_VOLUME"), QStringLiteral("off"));
    QCOMPARE(CueSound(Cue::Work).volume, 0.0F);
    Tap(env->btnCueVolumeFull);
    QCOMPARE(TIniFile::Read(G_SETTING_FILE).Value("PDA", "CUE_VOLUME"), QStringLiteral("full"));
    QCOMPARE(CueSound(Cue::Work).volume, 1.0F);
    // Off and Full each played the scan cue once. Off plays it too, at volume 0, so the number of
    // cues does not depend on the level.
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
    QCOMPARE(dialogs.Messages(), QStringList());

    // A settings file that cannot be written: the worker is told, the level stays as it was.
    G_SETTING_FILE = QDir(DocumentsFolder()).filePath(QStringLiteral("blocked.ini"));
    // A folder stands where the file should be, so writing fails. Init points the setting back at
    // the real file for the next test.
    QDir().mkpath(G_SETTING_FILE);
    cues.Clear();
    Tap(env->btnCueVolumeMedium);
    QCOMPARE(dialogs.Messages().size(), 1);
    QVERIFY2(dialogs.Messages()[0].startsWith(QStringLiteral("[save ini] Fail: ")), qPrintable(dialogs.Messages()[0]));
    // The tapped button does not stay down: screen, session and file agree on the old level, and
    // no cue suggests that the new one was taken.
    QCOMPARE(down(), QStringList{"btnCueVolumeFull"});
    QCOMPARE(CueVolume(), TCueVolume::Full);
    QCOMPARE(cues.Played(), QStringList());
  }

  void package_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("there");
    QTest::addColumn<QString>("message");  // "%1" stands for the site
    const QString success = QStringLiteral("Download Success!: Install the downloaded file.");
    QTest::newRow("exe") << "TFrmEnvDownload"
                         << "btnDownloadExeFile" << kDesktopProgram << true << success;
    // The download screen's failure names the site and the file; the update screen's is the short
    // text alone.
    QTest::newRow("exe not there") << "TFrmEnvDownload"
                                   << "btnDownloadExeFile" << kDesktopProgram << false << "Download Fail!: %1, Marvolt.exe";
    QTest::newRow("apk") << "TFrmEnvDownload"
                         << "btnDownloadApkFile" << kAndroidPackage << true << success;
    QTest::newRow("update: apk") << "TFrmEnvUpdate"
                                 << "btnDownloadApkFile" << kAndroidPackage << true << success;
    QTest::newRow("update: apk not there") << "TFrmEnvUpdate"
                                           << "btnDownloadApkFile" << kAndroidPackage << false << "Download Fail!";
  }
  void package() {
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(bool, there);
    QFETCH(QString, message);
    G_DEBUG_MODE = true;  // the update screen stays and every row shows
    // The delay of 300 milliseconds keeps the download running past the click, so that the lock
    // can be seen before the answer arrives.
    TSite site(there ? QString() : file, 300);
    G_DOWN_SITE = site.Address();
    WriteFile(PackagePath(file), kEarlierCopy);

    // Both screens derive from this class, which lets one test body serve either of them.
    auto* form = qobject_cast<TEnvDownloadScreen*>(OpenScreen(screen, QString()));
    QVERIFY(form);
    Button(form, button)->click();
    // Fetching a single package locks the screen, while the series of sound files leaves it free.
    QVERIFY(Locked(form, true));
    QVERIFY(WaitForTasks());

    QCOMPARE(dialogs.Messages(), QStringList{message.replace(QStringLiteral("%1"), site.Address())});
    QCOMPARE(site.Asked(), QStringList{file});
    // A failed download must not cost the worker the package already there, so the earlier bytes
    // are still in place.
    QCOMPARE(FileBytes(PackagePath(file)), there ? Content(file) : kEarlierCopy);
    if (there) {
      // The bar shows the bytes against the answer's length.
      QCOMPARE(form->ProgressBar1->maximum(), Content(file).size());
      QCOMPARE(form->ProgressBar1->value(), Content(file).size());
    }
    QVERIFY(Locked(form, false));
    QCOMPARE(cues.Played(), QStringList());
  }

  void oneDownloadAtATime() {
    // With 150 milliseconds for each answer, the first file is still on its way when the next two
    // clicks come.
    TSite site(QString(), 150);
    G_DOWN_SITE = site.Address();
    auto* screen = Open<TFrmEnvDownload>(QStringLiteral("TFrmEnvDownload"));
    screen->btnDownloadSoundFile->click();
    screen->btnDownloadExeFile->click();
    screen->btnDownloadSoundFile->click();
    QVERIFY(WaitForTasks());
    const QString running = QStringLiteral("[info] A download is still running. Please wait until it ends.");
    // The second and third clicks are refused at once, which puts their boxes before the success
    // of the first.
    QCOMPARE(dialogs.Messages(), (QStringList{running, running, QStringLiteral("Download Success!")}));
    // The exe is not among the names asked and no cue was asked for twice: a refused download is
    // dropped, not put in a queue.
    QCOMPARE(site.Asked(), kCueFiles);

    // Once it has ended, the next one starts.
    dialogs.Clear();
    screen->btnDownloadExeFile->click();
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("Download Success!: Install the downloaded file.")});
  }

  void downloadGoesOnWhenScreenCloses() {
    TSite site(QString(), 100);
    G_DOWN_SITE = site.Address();
    auto* screen = Open<TFrmEnvDownload>(QStringLiteral("TFrmEnvDownload"));
    screen->btnDownloadSoundFile->click();
    // The screen is closed with files still to come. The download must not depend on its widgets,
    // and its result appears over the login screen.
    screen->btnHome->click();
    QCOMPARE(FrontScreen<TFrmBase>(), login);
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Messages(), QStringList{QStringLiteral("Download Success!")});
    QVERIFY(SoundFilesPresent());
  }

  void install_data() {
    QTest::addColumn<bool>("packageThere");
    QTest::newRow("no package") << false;
    QTest::newRow("package downloaded") << true;
  }
  void install() {
    QFETCH(bool, packageThere);
    // Keeps the update screen open on this desktop, so that its install button can be reached.
    G_DEBUG_MODE = true;
    // Only the file's presence matters here, so any bytes will do.
    if (packageThere) WriteFile(PackagePath(kAndroidPackage), kEarlierCopy);
    auto* screen = Open<TFrmEnvUpdate>(QStringLiteral("TFrmEnvUpdate"));
    QVERIFY(screen);
    screen->btnInstallApkFile->click();
    // The file is looked for first: without it the message gives the path, and with it the install
    // goes on to the platform, which refuses.
    const QString expected = packageThere
                                 ? QStringLiteral("This platform is not supported.")
                                 : QStringLiteral("[info] There is no file. (%1)").arg(PackagePath(kAndroidPackage));
    QCOMPARE(dialogs.Messages(), QStringList{expected});
    QVERIFY(QDir::isAbsolutePath(TFrmEnvUpdate::PackagePath()));
  }

  // Renders the four screens in each language to build/screenshots for a person to look at.
  void screenshots_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "ko", "vi"}) QTest::newRow(language) << QString::fromLatin1(language);
  }
  void screenshots() {
    QFETCH(QString, language);
    // The style is set on the application and so reaches the screens opened after it; the captions
    // are likewise loaded before the first screen opens.
    ApplyHandheldStyle(*qApp);
    G_LANG = language;
    LoadScreenCaptions(language);
    // Layouts settle in the event loop, as they would on the device before the worker looks.
    const auto save = [&](const QString& name) {
      QCoreApplication::processEvents();
      SaveScreenshot(name + QLatin1Char('-') + language);
    };
    const auto shoot = [&](const QString& className, const QString& name) {
      QVERIFY(OpenScreen(className, QString()));
      save(name);
    };
    shoot(QStringLiteral("TFrmEnv"), QStringLiteral("FrmEnv"));
    shoot(QStringLiteral("TFrmEnvNetwork"), QStringLiteral("FrmEnvNetwork"));
    auto* network = FrontScreen<TFrmEnvNetwork>();
    network->editMiddlePort->setText(QStringLiteral("80a"));
    // The port 80a is refused, which puts the failure text on the screen for the picture without
    // changing the settings.
    network->btnRegister->click();
    QVERIFY(WaitForTasks());
    save(QStringLiteral("FrmEnvNetwork-failed"));
    shoot(QStringLiteral("TFrmEnvDownload"), QStringLiteral("FrmEnvDownload"));
    // Set by hand, so the picture shows a bar part of the way without a download running.
    FrontScreen<TFrmEnvDownload>()->ProgressBar1->setValue(40);
    save(QStringLiteral("FrmEnvDownload-progress"));
    // Shows both package rows and lets the update screen stay open; on a desktop it would
    // otherwise return to the login screen.
    G_DEBUG_MODE = true;
    shoot(QStringLiteral("TFrmEnvDownload"), QStringLiteral("FrmEnvDownload-debug"));
    shoot(QStringLiteral("TFrmEnvUpdate"), QStringLiteral("FrmEnvUpdate"));
    // Init sets the language back but loads no captions, so the English ones are restored here.
    LoadScreenCaptions(QStringLiteral("en"));
  }
};

QTEST_MAIN(TestEnvScreens)
#include "test_env_screens.moc"
