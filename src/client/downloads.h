#pragma once
// Files fetched over HTTP from the download site: a program package, or the set of sound cues.
// Each file is GET <site>/<name> into <folder>/<name>. A file is written to a temporary file
// beside the target and only replaces it once the whole answer has arrived with status 200 (as
// long as announced, when announced), so a failed or broken download never costs the worker the
// copy they already had. Each kind of file has a largest size and a longest time (a package
// 256 MB in 15 minutes, a sound cue 8 MB in a minute); memory stays bounded whatever the disk's
// speed.
#include <QString>
#include <QStringList>
#include <functional>

// Shows a failure to the worker; called on the UI thread (the screens pass their message box).
using TShowMessage = std::function<void(const QString& text)>;
// Shows how far a download has come, value of maximum; called on the UI thread (the screens pass
// their progress bar's, which skips a bar that has gone meanwhile).
using TShowProgress = std::function<void(int value, int maximum)>;

// Both run the download as a task on the default pool and wait for it, handing their steps to
// the UI thread meanwhile: call them from a background task, never on the UI thread. The
// progress (may be empty) is shown on the UI thread. Messages are queued there and may arrive
// after the call has returned.

// One file. The progress is bytes against the answer's length. A status other than 200 answers
// false without a message; a network or file failure answers false and shows "Error: " + reason.
bool RunDownloadFile(const QString& sDownSite, const QString& sSavePath, const QString& sFileNm,
                     const TShowProgress& showProgress, const TShowMessage& showMessage);

// Several files in order; the progress is files done against files asked for. The first failure
// shows "Error: " + name + CR LF + reason ("Failed to download file: " + name for a status other
// than 200), answers false and leaves the later names unasked.
bool RunDownloadAryFile(const QString& sDownSite, const QString& sSavePath, const QStringList& aryFileNm,
                        const TShowProgress& showProgress, const TShowMessage& showMessage);

// Shortens the whole-download deadline of every download that starts from now on; 0 restores it.
void SetDownloadDeadlineForTesting(int milliseconds);
