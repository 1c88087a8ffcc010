#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "core/cues.h"
#include "core/session.h"

namespace {
const QString kSettingFileName = QStringLiteral("MARVOLT_SETTING.ini");
const QString kMiddle = QStringLiteral("MIDDLE");
const QString kPda = QStringLiteral("PDA");

#ifdef Q_OS_ANDROID
const QString kAndroidStorage = QStringLiteral("/storage/emulated/0");
#endif

QDateTime& FixedNow() {
  static QDateTime fixed;
  return fixed;
}

QString Key(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// Writes pending values and reports whether the file took them.
void Commit(QSettings& file) {
  file.sync();
  if (file.status() == QSettings::AccessError)
    throw TFailure{QStringLiteral("Cannot write %1").arg(file.fileName())};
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
  const QDir folder(SoundFolder());
  for (const QString& name : kCueFiles)
    if (!QFileInfo::exists(folder.filePath(name))) return false;
  return true;
}

bool WriteDefaultSettings(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSettings file(path, QSettings::IniFormat);
  file.setValue(Key(kMiddle, "IP"), kDefaultMiddleAddress);
  file.setValue(Key(kMiddle, "PORT"), kDefaultMiddlePort);
  file.setValue(Key(kPda, "USER_ID"), QString());
  file.setValue(Key(kPda, "LANG"), kDefaultLanguage);
  file.setValue(Key(kPda, "PLANT"), kDefaultPlant);
  Commit(file);
  return true;
}

bool ReadSettings(const QString& path) {
  QFile probe(path);
  // A file that exists but cannot be opened is a failure of the read, not an empty file.
  if (!probe.open(QIODevice::ReadOnly)) throw TFailure{probe.errorString()};
  probe.close();

  const QSettings file(path, QSettings::IniFormat);
  G_MIDDLE_IP = file.value(Key(kMiddle, "IP"), kDefaultMiddleAddress).toString();
  bool isInteger = false;
  const int port = file.value(Key(kMiddle, "PORT")).toString().toInt(&isInteger);
  G_MIDDLE_PORT = isInteger ? port : kDefaultMiddlePort;
  G_USER_ID = file.value(Key(kPda, "USER_ID"), QString()).toString();
  G_LANG = file.value(Key(kPda, "LANG"), kDefaultLanguage).toString();
  G_PLANT = file.value(Key(kPda, "PLANT"), kDefaultPlant).toString();
  return true;
}

void WriteSettingString(const QString& path, const QString& section, const QString& key, const QString& value) {
  QSettings file(path, QSettings::IniFormat);
  file.setValue(Key(section, key), value);
  Commit(file);
}

void WriteSettingInteger(const QString& path, const QString& section, const QString& key, int value) {
  QSettings file(path, QSettings::IniFormat);
  file.setValue(Key(section, key), value);
  Commit(file);
}

void SetDownSite(const QString& address) {
  if (G_DEBUG_MODE)
    G_DOWN_SITE = kDebugDownloadSite;
  else if (kPresetMiddleAddresses.contains(address))
    G_DOWN_SITE = QStringLiteral("http://") + address + QStringLiteral(":9000");
  else
    G_DOWN_SITE.clear();
}

bool ExpireNetworkFlag() {
  if (!G_NETWORK_CHECKED_AT.isValid() || G_NETWORK_CHECKED_AT.secsTo(SessionNow()) > 1800) G_NETWORK_OK = false;
  return G_NETWORK_OK;
}

void RecordNetworkCheck(bool reachable) {
  G_NETWORK_OK = reachable;
  if (reachable) G_NETWORK_CHECKED_AT = SessionNow();
}

bool LoadSessionSettings() {
  G_SETTING_FILE = SettingFilePath();
  bool ok = false;
  try {
    ok = QFileInfo::exists(G_SETTING_FILE) || WriteDefaultSettings(G_SETTING_FILE);
    ok = ok && ReadSettings(G_SETTING_FILE);
  } catch (const TFailure&) {
    ok = false;
  }
  if (ok) {
    G_DEBUG_MODE = G_MIDDLE_IP == kDebugMiddleAddress;
    SetDownSite(G_MIDDLE_IP);
    return true;
  }
  // The next start tries again from a fresh file.
  QFile::remove(G_SETTING_FILE);
  G_MIDDLE_IP = kDefaultMiddleAddress;
  G_MIDDLE_PORT = kDefaultMiddlePort;
  G_USER_ID.clear();
  G_LANG = kDefaultLanguage;
  G_PLANT = kDefaultPlant;
  return false;
}
