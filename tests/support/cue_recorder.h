#pragma once
// A cue player for tests: it plays nothing and remembers which cues a screen asked for, in order,
// so that a test can check what the worker would have heard.
#include <QStringList>

#include "core/cues.h"

class TCueRecorder : public TCuePlayer {
 public:
  void Play(const QString& fileName) override;
  const QStringList& Played() const { return FPlayed; }
  void Clear() { FPlayed.clear(); }

 private:
  QStringList FPlayed;
};

// Installs a fresh recorder as the process-wide cue player for as long as it lives, and puts the
// real player back when it goes:
//   TRecordCues cues;  ...  QCOMPARE(cues.Played(), QStringList{Cue::Dding});
class TRecordCues {
 public:
  TRecordCues();
  ~TRecordCues();
  TRecordCues(const TRecordCues&) = delete;
  TRecordCues& operator=(const TRecordCues&) = delete;

  const QStringList& Played() const { return FRecorder->Played(); }
  void Clear() { FRecorder->Clear(); }

 private:
  TCueRecorder* FRecorder;  // owned by the cue player slot while installed
};
