/*
 * Resolves a cue's file name to a sound source and gain, and hands cue names to one replaceable
 * player. The volume setting and the player are shared by the whole program; a volume change
 * reaches the next CueSound call.
 */
#include "core/cues.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/settings.h"

namespace {
class TSilence : public TCuePlayer {
 public:
  void Play(const QString&) override {}
};

std::unique_ptr<TCuePlayer>& InstalledPlayer() {
  // Starts silent, so PlayCue works before SetCuePlayer has been called.
  static std::unique_ptr<TCuePlayer> player = std::make_unique<TSilence>();
  return player;
}

// The program's own copy of the cues, compiled in from resources/cues.
const QString kBuiltInCues = QStringLiteral(":/resources/cues/");

TCueVolume gVolume = TCueVolume::Full;

struct TVolumeLevel {
  TCueVolume volume;
  const char* name;
  float gain;  // linear: low is about 14 dB and medium 6 dB below full
};
constexpr TVolumeLevel kLevels[] = {{TCueVolume::Off, "off", 0.0F},
                                    {TCueVolume::Low, "low", 0.2F},
                                    {TCueVolume::Medium, "medium", 0.5F},
                                    {TCueVolume::Full, "full", 1.0F}};

const TVolumeLevel& Level(TCueVolume volume) {
  for (const TVolumeLevel& level : kLevels)
    if (level.volume == volume) return level;
  // Falls back to full, as CueVolumeOfName does for an unknown name.
  return kLevels[3];
}
}  // namespace

TCueVolume CueVolume() { return gVolume; }

void SetCueVolume(TCueVolume volume) { gVolume = volume; }

QString CueVolumeName(TCueVolume volume) { return QString::fromLatin1(Level(volume).name); }

TCueVolume CueVolumeOfName(const QString& name) {
  for (const TVolumeLevel& level : kLevels)
    if (name.trimmed().compare(QLatin1String(level.name), Qt::CaseInsensitive) == 0) return level.volume;
  return TCueVolume::Full;
}

// A downloaded file wins over the built-in one of the same name; with neither, source stays as
// constructed. QFileInfo takes ":/resources/cues/x", QUrl the same path as
// "qrc:/resources/cues/x".
TCueSound CueSound(const QString& fileName) {
  TCueSound sound;
  sound.volume = Level(gVolume).gain;
  const QString downloaded = QDir(SoundFolder()).filePath(fileName);
  if (QFileInfo::exists(downloaded))
    sound.source = QUrl::fromLocalFile(downloaded);
  else if (QFileInfo::exists(kBuiltInCues + fileName))
    sound.source = QUrl(QStringLiteral("qrc") + kBuiltInCues + fileName);
  return sound;
}

TCuePlayer& CuePlayer() { return *InstalledPlayer(); }

// Destroys the previous player, so no reference from CuePlayer may be kept across this call.
void SetCuePlayer(std::unique_ptr<TCuePlayer> player) { InstalledPlayer() = std::move(player); }

void PlayCue(const QString& fileName) { CuePlayer().Play(fileName); }
