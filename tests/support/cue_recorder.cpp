/*
 * Swaps a recording cue player in; destruction installs a new TMediaCuePlayer, whatever player was
 * there before.
 */
#include "support/cue_recorder.h"

#include <memory>

#include "shell/cue_speaker.h"

void TCueRecorder::Play(const QString& fileName) { FPlayed.append(fileName); }

TRecordCues::TRecordCues() {
  auto recorder = std::make_unique<TCueRecorder>();
  FRecorder = recorder.get();
  SetCuePlayer(std::move(recorder));
}

TRecordCues::~TRecordCues() { SetCuePlayer(std::make_unique<TMediaCuePlayer>()); }
