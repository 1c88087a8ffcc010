#pragma once
// Process-wide session state: one instance of each value for the whole run. Plain variables,
// written by one action at a time (start sequence, a login, the network settings screen, the
// language popup); see the notes beside each for its owner. They are written on the UI thread
// only (in a background task, inside a UI step) and only read by the workers, which see them
// through the hand-over of the task's steps.
#include <QDateTime>
#include <QString>
#include <QStringList>

// Compiled-in configuration.
inline const QString G_VERSION = QStringLiteral("250605.1");
inline constexpr int kDefaultMiddlePort = 7654;
inline constexpr int kExchangeTimeoutMs = 9000;
inline const QString kDefaultPlant = QStringLiteral("6020");
inline const QString kDefaultLanguage = QStringLiteral("ko");
// The middle server a fresh installation points at: the plant's host name, resolved by the
// plant's name service. It has no download server of its own.
inline const QString kDefaultMiddleAddress = QStringLiteral("marvolt-middle");
// Middle servers whose host also runs the download server on port 9000: the plant's
// production server and a training server on the device itself.
inline const QStringList kPresetMiddleAddresses = {QStringLiteral("marvolt-mes"), QStringLiteral("127.0.0.1")};
// Entering this address turns on debug mode (demonstration answers, no server).
inline const QString kDebugMiddleAddress = QStringLiteral("9.1.8.6");
// Where debug mode downloads sound files and packages from.
inline const QString kDebugDownloadSite = QStringLiteral("https://downloads.marvolt.example/pda");

inline QString G_SETTING_FILE;
inline QString G_MIDDLE_IP;
inline int G_MIDDLE_PORT = 0;
inline QString G_USER_ID;  // the login id typed; stored in the settings file
inline QString G_LANG;
inline QString G_PLANT;
inline QString G_PDA_ID;  // returned by the login; sent as "fuser"
inline QString G_PDA_USER_NAME;
inline QString G_PDA_GROUP;
inline bool G_DEBUG_MODE = false;
// The platform the program was built for; the login screen puts them into G_IS_WINDOWS and
// G_IS_ANDROID when it is created.
#if defined(Q_OS_WIN)
inline constexpr bool kBuiltForWindows = true;
#else
inline constexpr bool kBuiltForWindows = false;
#endif
#if defined(Q_OS_ANDROID)
inline constexpr bool kBuiltForAndroid = true;
#else
inline constexpr bool kBuiltForAndroid = false;
#endif
inline bool G_IS_WINDOWS = false;
inline bool G_IS_ANDROID = false;
inline bool G_KEYBOARD_ON = false;
inline bool G_NETWORK_OK = false;
inline QDateTime G_NETWORK_CHECKED_AT;  // invalid until the first successful reachability check
inline QString G_DOWN_SITE;

// The clock the session reads; tests set a fixed time to age the network flag.
QDateTime SessionNow();
void SetSessionClockForTesting(const QDateTime& fixedNow);  // an invalid time restores the real clock
