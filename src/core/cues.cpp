#include "core/cues.h"

#include <QAudioOutput>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "core/settings.h"

namespace {
std::unique_ptr<TCuePlayer>& InstalledPlayer() {
  static std::unique_ptr<TCuePlayer> player = std::make_unique<TMediaCuePlayer>();
  return player;
}
// A cue never holds the screen longer than this, even if the audio back end never reports the
// end of the sound (no audio device, a broken file).
constexpr int kLongestCueMs = 5000;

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

void SetCuePlayer(std::unique_ptr<TCuePlayer> player) { InstalledPlayer() = std::move(player); }

void PlayCue(const QString& fileName) { CuePlayer().Play(fileName); }

void TMediaCuePlayer::Play(const QString& fileName) {
  const TCueSound sound = CueSound(fileName);
  if (sound.source.isEmpty() || sound.volume <= 0) return;
  Sound(sound);
}

void TMediaCuePlayer::Sound(const TCueSound& sound) {
  QMediaPlayer player;
  QAudioOutput output;
  output.setVolume(sound.volume);
  player.setAudioOutput(&output);
  QEventLoop loop;
  QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &loop, [&](QMediaPlayer::PlaybackState state) {
    if (state == QMediaPlayer::StoppedState) loop.quit();
  });
  QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(kLongestCueMs, &loop, &QEventLoop::quit);
  player.setSource(sound.source);
  player.play();
  // Keep painting and taking input while the cue plays: keys held back until its end would reach
  // whatever has the focus by then. A screen running a task holds them for their field itself.
  if (player.playbackState() == QMediaPlayer::PlayingState || player.error() == QMediaPlayer::NoError)
    loop.exec();
  player.stop();
  player.setSource(QUrl());
}
