#include "shell/cue_speaker.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {
// A cue never holds the screen longer than this, even if the audio back end never reports the
// end of the sound (no audio device, a broken file).
constexpr int kLongestCueMs = 5000;

// The speaker plays from the first cue on, before any screen is made.
const bool kSpeakerInstalled = [] {
  SetCuePlayer(std::make_unique<TMediaCuePlayer>());
  return true;
}();
}  // namespace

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
  if (player.playbackState() == QMediaPlayer::PlayingState || player.error() == QMediaPlayer::NoError) loop.exec();
  player.stop();
  player.setSource(QUrl());
}
