#pragma once
// The eight sound cues and the routine that plays them.
#include <QString>
#include <QStringList>
#include <memory>

namespace Cue {
inline const QString Work = QStringLiteral("1_work.wav");    // a commit or a login succeeded
inline const QString Dding = QStringLiteral("2_dding.wav");  // a scan was accepted
inline const QString Warn = QStringLiteral("3_warn.wav");
inline const QString Pass1 = QStringLiteral("4_pass1.wav");
inline const QString Pass2 = QStringLiteral("5_pass2.wav");
inline const QString Bad = QStringLiteral("6_bad.wav");      // a local check failed
inline const QString Ng1 = QStringLiteral("7_ng1.wav");      // an operation failed
inline const QString Ng2 = QStringLiteral("8_ng2.wav");      // two labels of different items
}  // namespace Cue

// The whole set, in the order it is checked and downloaded.
inline const QStringList kCueFiles = {Cue::Work, Cue::Dding, Cue::Warn, Cue::Pass1,
                                      Cue::Pass2, Cue::Bad,   Cue::Ng1,  Cue::Ng2};

class TCuePlayer {
 public:
  virtual ~TCuePlayer() = default;
  // Plays one cue file by name and returns when it has ended.
  virtual void Play(const QString& fileName) = 0;
};

// Plays the WAV file from the sound folder through Qt Multimedia; the UI keeps painting while it
// plays, and a missing file is skipped silently.
class TMediaCuePlayer : public TCuePlayer {
 public:
  void Play(const QString& fileName) override;
};

// The player every screen uses; tests install a recorder.
TCuePlayer& CuePlayer();
void SetCuePlayer(std::unique_ptr<TCuePlayer> player);

// Called on the UI thread only.
void PlayCue(const QString& fileName);
