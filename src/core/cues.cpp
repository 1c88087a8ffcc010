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
}  // namespace

TCuePlayer& CuePlayer() { return *InstalledPlayer(); }

void SetCuePlayer(std::unique_ptr<TCuePlayer> player) { InstalledPlayer() = std::move(player); }

void PlayCue(const QString& fileName) { CuePlayer().Play(fileName); }

void TMediaCuePlayer::Play(const QString& fileName) {
  const QString path = QDir(SoundFolder()).filePath(fileName);
  if (!QFileInfo::exists(path)) return;

  QMediaPlayer player;
  QAudioOutput output;
  player.setAudioOutput(&output);
  QEventLoop loop;
  QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &loop, [&](QMediaPlayer::PlaybackState state) {
    if (state == QMediaPlayer::StoppedState) loop.quit();
  });
  QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(kLongestCueMs, &loop, &QEventLoop::quit);
  player.setSource(QUrl::fromLocalFile(path));
  player.play();
  // Keep painting and taking input while the cue plays: keys held back until its end would reach
  // whatever has the focus by then. A screen running a task holds them for their field itself.
  if (player.playbackState() == QMediaPlayer::PlayingState || player.error() == QMediaPlayer::NoError)
    loop.exec();
  player.stop();
  player.setSource(QUrl());
}
