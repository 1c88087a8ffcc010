#pragma once
// The handheld's speaker for the sound cues (core/cues.h): the cue player of every program built
// with the shell, installed as its library loads.
#include "core/cues.h"

// Plays the cue's sound through Qt Multimedia; the UI keeps painting while it plays. A cue
// without a sound, or with the volume off, returns at once.
class TMediaCuePlayer : public TCuePlayer {
 public:
  void Play(const QString& fileName) override;

 protected:
  // Gives one sound to the audio output and returns when it has ended.
  virtual void Sound(const TCueSound& sound);
};
