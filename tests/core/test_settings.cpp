// The settings file and the session values the start fills from it, as a worker's device would
// have them: a file on disk, edited by hand, missing, broken or out of reach.
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/test_files.h"

namespace {
void ResetSession() {
  G_MIDDLE_IP.clear();
  G_MIDDLE_PORT = 0;
  G_USER_ID.clear();
  G_LANG.clear();
  G_PLANT.clear();
  G_DEBUG_MODE = false;
  G_DOWN_SITE.clear();
}
}  // namespace

Q_DECLARE_METATYPE(TCueVolume)

class TestSettings : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;

 private slots:
  // Each case starts on a device of its own.
  void init() {
    home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", home->path().toUtf8());
    ResetSession();
  }

  void firstStartWritesTheDefaults() {
    QVERIFY(!QFile::exists(SettingFilePath()));
    QVERIFY(LoadSessionSettings());
    QCOMPARE(SettingFilePath(), home->filePath("Documents/MARVOLT_SETTING.ini"));
    // The download site and the cue volume are written only where a plant or a worker sets them.
    QCOMPARE(FileBytes(SettingFilePath()),
             QByteArray("[MIDDLE]\nIP=marvolt-middle\nPORT=7654\n\n[PDA]\nUSER_ID=\nLANG=ko\nPLANT=6020\n"));
    QCOMPARE(G_MIDDLE_IP, QStringLiteral("marvolt-middle"));
    QCOMPARE(G_MIDDLE_PORT, 7654);
    QCOMPARE(G_USER_ID, QString());
    QCOMPARE(G_LANG, QStringLiteral("ko"));
    QCOMPARE(G_PLANT, QStringLiteral("6020"));
    QVERIFY(!G_DEBUG_MODE);
    QVERIFY(G_DOWN_SITE.isEmpty());
    QVERIFY(!kPresetMiddleAddresses.contains(kDefaultMiddleAddress));
    QCOMPARE(CueVolume(), TCueVolume::Full);
  }

  void addressDecidesDebugModeAndDownloadSite_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("site");
    QTest::newRow("debug switch") << "9.1.8.6" << true << kDebugDownloadSite;
    QTest::newRow("first preset") << kPresetMiddleAddresses[0] << false << "http://" + kPresetMiddleAddresses[0] + ":9000";
    QTest::newRow("second preset") << kPresetMiddleAddresses[1] << false << "http://" + kPresetMiddleAddresses[1] + ":9000";
    QTest::newRow("other server") << "10.1.2.3" << false << "";
    QTest::newRow("near the switch") << "9.1.8.60" << false << "";
  }

  void addressDecidesDebugModeAndDownloadSite() {
    QFETCH(QString, ip);
    QFETCH(bool, debug);
    QFETCH(QString, site);
    WriteFile(SettingFilePath(), "[MIDDLE]\nIP=" + ip.toUtf8() + "\nPORT=7654\n");
    QVERIFY(LoadSessionSettings());
    QCOMPARE(G_DEBUG_MODE, debug);
    QCOMPARE(G_DOWN_SITE, site);
  }

  // A plant names its download site in the file (MIDDLE/DOWN_SITE): it serves whatever the
  // address, also after another address is registered, and is never written back.
  void downloadSiteKey_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("site");               // after the start
    QTest::addColumn<QString>("siteAfterRegister");  // after the address 10.1.2.4 is registered
    QTest::newRow("server at any address")
        << "10.1.2.3" << QByteArray("DOWN_SITE=http://10.1.2.9:9000") << "http://10.1.2.9:9000"
        << "http://10.1.2.9:9000";
    QTest::newRow("preset address, site elsewhere")
        << kPresetMiddleAddresses[1] << QByteArray("down_site=https://files.plant.example/pda/")
        << "https://files.plant.example/pda"
        << "https://files.plant.example/pda";
    QTest::newRow("no scheme, blanks around")
        << "10.1.2.3" << QByteArray("DOWN_SITE =  10.1.2.9:9000  ") << "http://10.1.2.9:9000"
        << "http://10.1.2.9:9000";
    QTest::newRow("debug mode") << kDebugMiddleAddress << QByteArray("DOWN_SITE=http://10.1.2.9:9000")
                                << "http://10.1.2.9:9000"
                                << "http://10.1.2.9:9000";
    QTest::newRow("blank: the address decides")
        << kPresetMiddleAddresses[1] << QByteArray("DOWN_SITE=") << "http://" + kPresetMiddleAddresses[1] + ":9000"
        << "";
    QTest::newRow("blank, another address") << "10.1.2.3" << QByteArray("DOWN_SITE= ") << ""
                                            << "";
    QTest::newRow("in another section") << "10.1.2.3" << QByteArray("[PDA]\nDOWN_SITE=http://10.1.2.9:9000") << ""
                                        << "";
  }
  void downloadSiteKey() {
    QFETCH(QString, ip);
    QFETCH(QByteArray, key);
    QFETCH(QString, site);
    QFETCH(QString, siteAfterRegister);
    const QByteArray file = "[MIDDLE]\nIP=" + ip.toUtf8() + "\nPORT=7654\n" + key + "\n";
    WriteFile(SettingFilePath(), file);
    QVERIFY(LoadSessionSettings());
    QCOMPARE(G_DOWN_SITE, site);
    WriteSettingString(G_SETTING_FILE, "MIDDLE", "IP", "10.1.2.4");
    SetDownSite(QStringLiteral("10.1.2.4"));
    QCOMPARE(G_DOWN_SITE, siteAfterRegister);
    QVERIFY(FileBytes(G_SETTING_FILE).contains("\n" + key + "\n"));
  }

  // The cue volume a worker chose, as the file keeps it; a word the program does not know, or
  // none, plays the cues at full volume.
  void cueVolumeKey_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<TCueVolume>("volume");
    QTest::newRow("off") << QByteArray("CUE_VOLUME=off") << TCueVolume::Off;
    QTest::newRow("low, in capitals") << QByteArray("CUE_VOLUME=LOW") << TCueVolume::Low;
    QTest::newRow("medium, blanks around") << QByteArray("cue_volume = medium ") << TCueVolume::Medium;
    QTest::newRow("full") << QByteArray("CUE_VOLUME=full") << TCueVolume::Full;
    QTest::newRow("unknown word") << QByteArray("CUE_VOLUME=loud") << TCueVolume::Full;
    QTest::newRow("a number") << QByteArray("CUE_VOLUME=50") << TCueVolume::Full;
    QTest::newRow("no key") << QByteArray("LANG=en") << TCueVolume::Full;
  }
  void cueVolumeKey() {
    QFETCH(QByteArray, line);
    QFETCH(TCueVolume, volume);
    const QByteArray file = "[PDA]\n" + line + "\n";
    WriteFile(SettingFilePath(), file);
    SetCueVolume(TCueVolume::Low);  // what the last run left must not count
    QVERIFY(LoadSessionSettings());
    QCOMPARE(CueVolume(), volume);
    QCOMPARE(FileBytes(SettingFilePath()), file);
  }

  // The level chosen goes into the file and is the one the next start reads; a file that cannot
  // be written keeps the volume as it was.
  void cueVolumeKeptAcrossARestart() {
    WriteFile(SettingFilePath(), "[MIDDLE]\r\nIP=mes1\r\n[PDA]\r\nLANG=vi\r\n");
    QVERIFY(LoadSessionSettings());
    SaveCueVolume(TCueVolume::Low);
    QCOMPARE(CueVolume(), TCueVolume::Low);
    QCOMPARE(FileBytes(SettingFilePath()), QByteArray("[MIDDLE]\r\nIP=mes1\r\n[PDA]\r\nLANG=vi\r\nCUE_VOLUME=low\r\n"));
    SetCueVolume(TCueVolume::Full);  // a new run
    QVERIFY(LoadSessionSettings());
    QCOMPARE(CueVolume(), TCueVolume::Low);

    QFile::remove(SettingFilePath());
    QVERIFY(QDir().mkpath(SettingFilePath()));  // a folder where the file should be
    QVERIFY_THROWS_EXCEPTION(TFailure, SaveCueVolume(TCueVolume::Off));
    QCOMPARE(CueVolume(), TCueVolume::Low);
  }

  void registeringAnotherAddressKeepsDebugMode() {
    WriteFile(SettingFilePath(), "[MIDDLE]\nIP=9.1.8.6\n");
    QVERIFY(LoadSessionSettings());
    SetDownSite(kPresetMiddleAddresses[1]);
    QVERIFY(G_DEBUG_MODE);
    QCOMPARE(G_DOWN_SITE, kDebugDownloadSite);
  }

  // Files a worker may have: each is read with the per-key defaults and left exactly as it was.
  void oddFilesReadWithDefaultsAndStayUntouched_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("lang");
    QTest::newRow("port not a number") << QByteArray("[MIDDLE]\nIP=mes1\nPORT=abc\n[PDA]\nUSER_ID=u1\nLANG=en\nPLANT=6020\n")
                                       << "mes1" << 7654 << "u1"
                                       << "en";
    QTest::newRow("no PDA section") << QByteArray("[MIDDLE]\nIP=mes1\nPORT=8000\n") << "mes1" << 8000 << ""
                                    << "ko";
    QTest::newRow("no MIDDLE section") << QByteArray("[PDA]\nUSER_ID=u2\n") << "marvolt-middle" << 7654 << "u2"
                                       << "ko";
    QTest::newRow("garbage") << QByteArray("\x01\x02 not an ini file\n===\n[[[\n") << "marvolt-middle" << 7654 << ""
                             << "ko";
    QTest::newRow("empty") << QByteArray() << "marvolt-middle" << 7654 << ""
                           << "ko";
    QTest::newRow("Korean id") << QByteArray("[PDA]\nUSER_ID=김작업\n") << "marvolt-middle" << 7654 << "김작업"
                               << "ko";
    // A language the program does not speak would show message keys: the default is spoken.
    QTest::newRow("unknown language") << QByteArray("[PDA]\nLANG=zz\n") << "marvolt-middle" << 7654 << ""
                                      << "ko";
  }

  void oddFilesReadWithDefaultsAndStayUntouched() {
    QFETCH(QByteArray, file);
    QFETCH(QString, ip);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, lang);
    WriteFile(SettingFilePath(), file);
    QVERIFY(LoadSessionSettings());
    QCOMPARE(G_MIDDLE_IP, ip);
    QCOMPARE(G_MIDDLE_PORT, port);
    QCOMPARE(G_USER_ID, user);
    QCOMPARE(G_LANG, lang);
    QCOMPARE(G_PLANT, QStringLiteral("6020"));
    QCOMPARE(FileBytes(SettingFilePath()), file);
  }

  void unreadableFileFallsBackToDefaultsInMemory() {
    // A folder where the file should be cannot be read as a file (the tests run as root, for
    // whom permissions stop nothing).
    QVERIFY(QDir().mkpath(SettingFilePath()));
    G_DEBUG_MODE = false;
    SetCueVolume(TCueVolume::Off);
    QVERIFY(!LoadSessionSettings());
    QCOMPARE(G_MIDDLE_IP, kDefaultMiddleAddress);
    QCOMPARE(G_MIDDLE_PORT, 7654);
    QCOMPARE(G_LANG, QStringLiteral("ko"));
    QVERIFY(!G_DEBUG_MODE);
    QVERIFY(G_DOWN_SITE.isEmpty());
    QCOMPARE(CueVolume(), TCueVolume::Full);
  }

  // Something else than a plain settings file in its place is damaged, never read: a device that
  // never ends, a pipe nobody writes to, a file far too large.
  void notAPlainFileIsTakenAsDamaged_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to an endless device") << "device";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a file of 2 MB") << "large";
  }
  void notAPlainFileIsTakenAsDamaged() {
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(home->filePath("Documents")));
    const QString path = SettingFilePath();
    if (kind == "device") QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "large") WriteFile(path, "[MIDDLE]\nIP=mes1\n" + QByteArray(2 << 20, '#'));
    QVERIFY(!LoadSessionSettings());
    QCOMPARE(G_MIDDLE_IP, kDefaultMiddleAddress);
    QCOMPARE(G_LANG, QStringLiteral("ko"));
    // The next start begins from a fresh file; what the link pointed at is left alone.
    QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo::exists(QStringLiteral("/dev/zero")));
  }

  void unwritableFolderFallsBackToDefaultsInMemory() {
    // The documents folder cannot be created: a plain file stands where it should be.
    WriteFile(home->filePath("Documents"), "not a folder");
    QVERIFY(!LoadSessionSettings());
    QCOMPARE(G_MIDDLE_IP, kDefaultMiddleAddress);
    QCOMPARE(G_PLANT, QStringLiteral("6020"));
    QVERIFY(!QFileInfo(SettingFilePath()).exists());
    QCOMPARE(FileBytes(home->filePath("Documents")), QByteArray("not a folder"));
    QVERIFY_THROWS_EXCEPTION(TFailure, WriteSettingString(SettingFilePath(), "PDA", "USER_ID", "u1"));
  }

  void writesAreSeenByTheNextRead() {
    QVERIFY(LoadSessionSettings());
    WriteSettingString(G_SETTING_FILE, "PDA", "USER_ID", "worker9");
    WriteSettingInteger(G_SETTING_FILE, "MIDDLE", "PORT", 8123);
    // A hand edit while the program runs is seen too.
    QByteArray text = FileBytes(G_SETTING_FILE);
    text.replace("LANG=ko", "LANG=vi");
    WriteFile(G_SETTING_FILE, text);
    QVERIFY(ReadSettings(G_SETTING_FILE));
    QCOMPARE(G_USER_ID, QStringLiteral("worker9"));
    QCOMPARE(G_MIDDLE_PORT, 8123);
    QCOMPARE(G_LANG, QStringLiteral("vi"));
    QCOMPARE(G_MIDDLE_IP, kDefaultMiddleAddress);
  }

  // Files tidied or written by hand: whatever the program does not change stays byte for byte.
  void writesKeepTheRestOfTheFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");  // after USER_ID and PORT have been written
    QTest::newRow("CRLF, comments, spacing, letter case, a key of the site's own")
        << QByteArray("; plant 6020, line 3\r\n[middle]\r\nip = mes-line3\r\nPORT=7654\r\n[PDA]\r\nLANG=vi\r\nOTHER=1\r\n")
        << QByteArray(
               "; plant 6020, line 3\r\n[middle]\r\nip = mes-line3\r\nPORT=8123\r\n[PDA]\r\nLANG=vi\r\nOTHER=1\r\n"
               "USER_ID=worker9\r\n");
    QTest::newRow("comments in EUC-KR and Latin-1")
        << QByteArray("# \xb0\xf8\xc0\xe5 3\n[MIDDLE]\nPORT=7654\n; caf\xe9\n[PDA]\n")
        << QByteArray("# \xb0\xf8\xc0\xe5 3\n[MIDDLE]\nPORT=8123\n; caf\xe9\n[PDA]\nUSER_ID=worker9\n");
    QTest::newRow("byte-order mark, last line without a line end")
        << QByteArray("\xef\xbb\xbf[MIDDLE]\r\nPORT=7654\r\n[PDA]\r\nLANG=en")
        << QByteArray("\xef\xbb\xbf[MIDDLE]\r\nPORT=8123\r\n[PDA]\r\nLANG=en\r\nUSER_ID=worker9\r\n");
    QTest::newRow("sections added after a line without a line end")
        << QByteArray("; no sections yet")
        << QByteArray("; no sections yet\n\n[PDA]\nUSER_ID=worker9\n\n[MIDDLE]\nPORT=8123\n");
  }

  void writesKeepTheRestOfTheFile() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    WriteFile(SettingFilePath(), file);
    QVERIFY(LoadSessionSettings());
    WriteSettingString(G_SETTING_FILE, "PDA", "USER_ID", "worker9");
    WriteSettingInteger(G_SETTING_FILE, "MIDDLE", "PORT", 8123);
    QCOMPARE(FileBytes(G_SETTING_FILE), written);
    QVERIFY(ReadSettings(G_SETTING_FILE));
    QCOMPARE(G_USER_ID, QStringLiteral("worker9"));
    QCOMPARE(G_MIDDLE_PORT, 8123);
  }

  void networkFlagLapsesAfterHalfAnHour_data() {
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<bool>("stillOk");
    QTest::newRow("at once") << 0 << true;
    QTest::newRow("1800 s") << 1800 << true;
    QTest::newRow("1801 s") << 1801 << false;
  }

  void networkFlagLapsesAfterHalfAnHour() {
    QFETCH(int, secondsLater);
    QFETCH(bool, stillOk);
    const QDateTime checked(QDate(2026, 12, 14), QTime(8, 0));
    SetSessionClockForTesting(checked);
    RecordNetworkCheck(true);
    SetSessionClockForTesting(checked.addSecs(secondsLater));
    QCOMPARE(ExpireNetworkFlag(), stillOk);
    QCOMPARE(G_NETWORK_OK, stillOk);
    // A failed check clears the flag but keeps the time of the last success.
    RecordNetworkCheck(false);
    QCOMPARE(G_NETWORK_CHECKED_AT, checked);
    SetSessionClockForTesting(QDateTime());
  }

  void networkFlagIsOffUntilAServerAnswered() {
    G_NETWORK_CHECKED_AT = QDateTime();
    G_NETWORK_OK = true;
    QVERIFY(!ExpireNetworkFlag());
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
