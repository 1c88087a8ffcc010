/*
 * Carries values between the settings file and the session's global variables. LoadSessionSettings
 * creates the file when it is absent, has ReadSettings copy its keys into the globals, then
 * derives debug mode and the download site from them. The file's own download site waits in
 * gConfiguredDownSite, so SetDownSite has to run after ReadSettings. Later changes read the file
 * afresh, change one key and write the whole file back. The network flag is kept in memory alone
 * and ages by the session clock.
 */
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/cues.h"
#include "core/ini_file.h"
#include "core/messages.h"
#include "core/session.h"

namespace {
const QString kSettingFileName = QStringLiteral("MARVOLT_SETTING.ini");
const QString kMiddle = QStringLiteral("MIDDLE");
const QString kPda = QStringLiteral("PDA");

const QString kDownSiteKey = QStringLiteral("DOWN_SITE");
const QString kCueVolumeKey = QStringLiteral("CUE_VOLUME");

#ifdef Q_OS_ANDROID
const QString kAndroidStorage = QStringLiteral("/storage/emulated/0");
#endif

// The download site the settings file names, if any; read at start with the other keys.
QString gConfiguredDownSite;

// A site as the file may give it: blanks around it, a slash at its end, no scheme ("10.2.0.5:9000"
// is plain HTTP). File names are joined to it with a slash of their own.
QString NormalisedSite(QString site) {
  site = site.trimmed();
  while (site.endsWith(QLatin1Char('/'))) site.chop(1);
  if (!site.isEmpty() && !site.contains(QLatin1String("://"))) site.prepend(QStringLiteral("http://"));
  return site;
}

// An invalid time, the initial state, means the real clock.
QDateTime& FixedNow() {
  static QDateTime fixed;
  return fixed;
}

}  // namespace

QDateTime SessionNow() { return FixedNow().isValid() ? FixedNow() : QDateTime::currentDateTime(); }

void SetSessionClockForTesting(const QDateTime& fixedNow) { FixedNow() = fixedNow; }

QString DocumentsFolder() {
#ifdef Q_OS_ANDROID
  return kAndroidStorage + QStringLiteral("/Documents");
#else
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

QString SettingFilePath() { return QDir(DocumentsFolder()).filePath(kSettingFileName); }

QString SoundFolder() {
#ifdef Q_OS_ANDROID
  const QString music = kAndroidStorage + QStringLiteral("/Music");
#else
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
#endif
  return QDir(music).filePath(QStringLiteral("PDA"));
}

QString DownloadsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

bool SoundFilesPresent() {
  for (const QString& name : kCueFiles)
    if (CueSound(name).source.isEmpty()) return false;
  return true;
}

// Starts from an empty TIniFile, so whatever stood at the path is replaced. A failed write leaves
// as TFailure, not as a false result.
bool WriteDefaultSettings(const QString& path) {
  TIniFile file;
  file.SetValue(kMiddle, QStringLiteral("IP"), kDefaultMiddleAddress);
  file.SetValue(kMiddle, QStringLiteral("PORT"), QString::number(kDefaultMiddlePort));
  file.SetValue(kPda, QStringLiteral("USER_ID"), QString());
  file.SetValue(kPda, QStringLiteral("LANG"), kDefaultLanguage);
  file.SetValue(kPda, QStringLiteral("PLANT"), kDefaultPlant);
  file.Write(path);
  return true;
}

bool ReadSettings(const QString& path) {
  // Read throws before any global is touched, so a damaged file leaves the session as it was.
  const TIniFile file = TIniFile::Read(path);
  const auto text = [&](const QString& section, const char* key, const QString& fallback) {
    // The fallback serves an absent key; a key present without a value, such as "PLANT=", gives an
    // empty text.
    return file.Value(section, QLatin1String(key)).value_or(fallback);
  };
  G_MIDDLE_IP = text(kMiddle, "IP", kDefaultMiddleAddress);
  bool isInteger = false;
  const int port = text(kMiddle, "PORT", QString()).toInt(&isInteger);
  // An absent, empty or non-numeric PORT leaves isInteger false and gives the default 7654.
  G_MIDDLE_PORT = isInteger ? port : kDefaultMiddlePort;
  G_USER_ID = text(kPda, "USER_ID", QString());
  // A language the program does not speak would show message keys instead of texts.
  G_LANG = text(kPda, "LANG", kDefaultLanguage);
  if (!IsKnownLanguage(G_LANG)) G_LANG = kDefaultLanguage;
  G_PLANT = text(kPda, "PLANT", kDefaultPlant);
  // Keys a plant adds only where it wants them: none is written with the defaults.
  gConfiguredDownSite = NormalisedSite(file.Value(kMiddle, kDownSiteKey).value_or(QString()));
  SetCueVolume(CueVolumeOfName(file.Value(kPda, kCueVolumeKey).value_or(QString())));
  return true;
}

void WriteSettingString(const QString& path, const QString& section, const QString& key, const QString& value) {
  // Reading again just before the change keeps hand edits and other keys. An absent file reads as
  // empty, so the new file then holds this one key. Read can throw TFailure too, before anything
  // is written.
  TIniFile file = TIniFile::Read(path);
  file.SetValue(section, key, value);
  file.Write(path);
}

void WriteSettingInteger(const QString& path, const QString& section, const QString& key, int value) {
  WriteSettingString(path, section, key, QString::number(value));
}

void SetDownSite(const QString& address) {
  if (!gConfiguredDownSite.isEmpty())
    G_DOWN_SITE = gConfiguredDownSite;
  else if (G_DEBUG_MODE)
    G_DOWN_SITE = kDebugDownloadSite;
  else if (kPresetMiddleAddresses.contains(address))
    G_DOWN_SITE = QStringLiteral("http://") + address + QStringLiteral(":9000");
  else
    G_DOWN_SITE.clear();
}

// Can clear the flag but never sets it. A successful check counts for 1800 seconds: at 1800 the
// flag still stands, at 1801 it falls.
bool ExpireNetworkFlag() {
  if (!G_NETWORK_CHECKED_AT.isValid() || G_NETWORK_CHECKED_AT.secsTo(SessionNow()) > 1800) G_NETWORK_OK = false;
  return G_NETWORK_OK;
}

void RecordNetworkCheck(bool reachable) {
  G_NETWORK_OK = reachable;
  // A failed check keeps the time of the last success; the flag, already false, is what callers
  // get.
  if (reachable) G_NETWORK_CHECKED_AT = SessionNow();
}

bool LoadSessionSettings() {
  G_SETTING_FILE = SettingFilePath();
  bool ok = false;
  try {
    // A newly written file is read back like an existing one, so both cases fill the globals by
    // the same path.
    ok = QFileInfo::exists(G_SETTING_FILE) || WriteDefaultSettings(G_SETTING_FILE);
    ok = ok && ReadSettings(G_SETTING_FILE);
  } catch (const TFailure&) {
    ok = false;
  }
  if (ok) {
    // Has to come before SetDownSite, which reads G_DEBUG_MODE.
    G_DEBUG_MODE = G_MIDDLE_IP == kDebugMiddleAddress;
    SetDownSite(G_MIDDLE_IP);
    return true;
  }
  // The next start tries again from a fresh file.
  QFile::remove(G_SETTING_FILE);
  // When Read throws, ReadSettings has assigned nothing; without these lines a first start would
  // go on with empty texts and port 0.
  G_MIDDLE_IP = kDefaultMiddleAddress;
  G_MIDDLE_PORT = kDefaultMiddlePort;
  G_USER_ID.clear();
  G_LANG = kDefaultLanguage;
  G_PLANT = kDefaultPlant;
  gConfiguredDownSite.clear();
  SetCueVolume(TCueVolume::Full);
  return false;
}

void SaveCueVolume(TCueVolume volume) {
  // Needs the path LoadSessionSettings put into G_SETTING_FILE. Writing comes first, so a throw
  // skips SetCueVolume.
  WriteSettingString(G_SETTING_FILE, kPda, kCueVolumeKey, CueVolumeName(volume));
  SetCueVolume(volume);
}
