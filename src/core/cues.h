#pragma once
// The eight sound cues and the player that plays them. The program carries a copy of each
// (resources/cues), so that a fresh device is heard from its first scan; a file of the same name
// in the sound folder, downloaded from the plant's site, is played instead.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace Cue {
inline const QString Work = QStringLiteral("1_work.wav");    // a commit or a login succeeded
inline const QString Dding = QStringLiteral("2_dding.wav");  // a scan was accepted
inline const QString Warn = QStringLiteral("3_warn.wav");
inline const QString Pass1 = QStringLiteral("4_pass1.wav");
inline const QString Pass2 = QStringLiteral("5_pass2.wav");
inline const QString Bad = QStringLiteral("6_bad.wav");  // a local check failed
inline const QString Ng1 = QStringLiteral("7_ng1.wav");  // an operation failed
inline const QString Ng2 = QStringLiteral("8_ng2.wav");  // two labels of different items
}  // namespace Cue

// The whole set, in the order it is checked and downloaded.
inline const QStringList kCueFiles = {Cue::Work,  Cue::Dding, Cue::Warn, Cue::Pass1,
                                      Cue::Pass2, Cue::Bad,   Cue::Ng1,  Cue::Ng2};

// How loud every cue plays, as the worker chose on the preferences screen. Full until the
// settings file says otherwise; read and set on the UI thread.
enum class TCueVolume { Off, Low, Medium, Full };
inline const QList<TCueVolume> kCueVolumes = {TCueVolume::Off, TCueVolume::Low, TCueVolume::Medium, TCueVolume::Full};
TCueVolume CueVolume();
void SetCueVolume(TCueVolume volume);
// The settings file's word for a level ("off", "low", "medium", "full"), and the level of a word
// in any letter case; any other word, or none, is Full.
QString CueVolumeName(TCueVolume volume);
TCueVolume CueVolumeOfName(const QString& name);

// What the speaker is given for one cue.
struct TCueSound {
  QUrl source;         // the file to play; empty when the cue has no sound at all
  float volume = 1.0;  // the gain of the volume chosen: 0 (off) to 1 (full)
  bool operator==(const TCueSound&) const = default;
};
// The sound of a cue as it would play now: the file of that name in the sound folder where there
// is one, otherwise the program's own copy; at the volume chosen.
TCueSound CueSound(const QString& fileName);

class TCuePlayer {
 public:
  virtual ~TCuePlayer() = default;
  // Plays one cue file by name and returns when it has ended.
  virtual void Play(const QString& fileName) = 0;
};

// The player every screen uses: the speaker (shell/cue_speaker.h) in the program, which installs it
// as its library loads; a player that plays nothing in a program without the shell; tests
// install a recorder.
TCuePlayer& CuePlayer();
void SetCuePlayer(std::unique_ptr<TCuePlayer> player);

// Called on the UI thread only.
void PlayCue(const QString& fileName);
