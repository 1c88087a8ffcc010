#pragma once
// The settings file MARVOLT_SETTING.ini, the folders the program uses, and the session steps of
// the start sequence. Every routine opens the file, does its work and closes it again, so a hand
// edit made while the program runs is seen by the next read.
#include <QString>

#include "core/failure.h"

enum class TCueVolume;  // core/cues.h

QString DocumentsFolder();
QString SettingFilePath();
QString SoundFolder();
QString DownloadsFolder();
// True when every one of the eight cues has a sound to play: its file in the sound folder or,
// failing that, the program's own copy. A fresh device is complete.
bool SoundFilesPresent();

bool WriteDefaultSettings(const QString& path);
bool ReadSettings(const QString& path);
// Both throw TFailure when the file cannot be written.
void WriteSettingString(const QString& path, const QString& section, const QString& key, const QString& value);
void WriteSettingInteger(const QString& path, const QString& section, const QString& key, int value);

// The download site: the optional key MIDDLE/DOWN_SITE of the settings file where it is set
// (read at start), otherwise derived from the middle server's address.
void SetDownSite(const QString& address);
bool ExpireNetworkFlag();
// The reachability callback's half of the network flag.
void RecordNetworkCheck(bool reachable);

// Settings steps of the first showing of the login screen: locate, create or read the file,
// fill the session, decide debug mode and the download site. Returns true when the file served;
// false when the session runs on the in-memory defaults.
bool LoadSessionSettings();

// Keeps the cue volume in the settings file (PDA/CUE_VOLUME), then plays every cue at it. Throws
// TFailure when the file cannot be written; the volume then stays as it was.
void SaveCueVolume(TCueVolume volume);
