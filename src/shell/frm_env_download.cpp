/*
 * Downloads the sound files and program packages on a background task and reports the outcome in a
 * message. A tap first claims the program's single download slot, then copies the site and folder,
 * and StartDownload runs the transfer. Its outcome is queued back to the UI thread, where the slot
 * is freed, the screen unlocked if it still exists, and the report shown. Only that last step
 * frees the slot, so a successful claim has to be followed by StartDownload.
 */
#include "shell/frm_env_download.h"

#include <QApplication>
#include <QPointer>

#include "client/downloads.h"
#include "core/cues.h"
#include "core/handover.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text.h"

namespace {
// Belongs to the program and not to a screen, so a download that outlives its screen still holds
// off one started from a newly opened screen.
bool gDownloadRunning = false;  // read and written on the UI thread only

// The platforms whose music folder keeps the sound cues: the handheld and the desktops the
// program is built for. Anywhere else the sound download says the platform is not supported.
#if defined(Q_OS_ANDROID) || defined(Q_OS_WIN) || defined(Q_OS_LINUX) || defined(Q_OS_MACOS)
constexpr bool kSoundFolderPlatform = true;
#else
constexpr bool kSoundFolderPlatform = false;
#endif

void ShowDownloadMessage(const QString& text) { Dialogs().ShowMessage(text); }
}  // namespace

TShowProgress ProgressOn(const QPointer<QProgressBar>& bar) {
  return [bar](int value, int maximum) {
    if (!bar) return;
    // The range goes first because QProgressBar ignores a value outside its range: with the
    // initial 0 to 100, a report of 500 out of 2000 would be dropped, while this order shows 25
    // percent.
    bar->setRange(0, maximum);
    bar->setValue(value);
  };
}

bool TEnvDownloadScreen::DownloadRunning() { return gDownloadRunning; }

TEnvDownloadScreen::TEnvDownloadScreen(const QMetaObject& screenClass, const QString& headerHint)
    : TEnvScreen(screenClass, headerHint) {
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
}

// Call it after the rows and buttons are in layContent: the stretch takes the spare height below
// them and pushes the bar down.
void TEnvDownloadScreen::AddProgressBar() {
  layContent->addStretch(1);
  layContent->addWidget(ProgressBar1);
  layContent->addSpacing(12);
}

bool TEnvDownloadScreen::ClaimDownload() {
  if (IsBlank(G_DOWN_SITE)) {
    Dialogs().ShowMessage(InfoMessage(QStringLiteral("NoWebsite"), G_MIDDLE_IP));
    return false;
  }
  if (gDownloadRunning) {
    Dialogs().ShowMessage(InfoMessage(QStringLiteral("DownloadRunning")));
    return false;
  }
  // Test and set need no lock, since both happen in one call on the UI thread. A refused claim
  // leaves the flag as it was.
  gDownloadRunning = true;
  return true;
}

void TEnvDownloadScreen::StartDownload(std::function<bool(const QPointer<QProgressBar>&)> download,
                                       std::function<QString(bool)> report) {
  // Both guards are made here, on the thread where the screen and its bar are deleted.
  const QPointer<TEnvDownloadScreen> screen(this);
  const QPointer<QProgressBar> bar(ProgressBar1);
  TTask::Start(this, [screen, bar, download = std::move(download), report = std::move(report)](TTask&) {
    bool DownloadSuccess = false;
    try {
      DownloadSuccess = download(bar);
    } catch (...) {
      // reported as a failed download below
    }
    // Queued, not waited for: it runs even when the screen has been closed meanwhile.
    QMetaObject::invokeMethod(qApp, HandOver([screen, report, DownloadSuccess] {
                                // This step hangs on qApp and not on the screen, because Qt drops
                                // calls queued to a deleted object and the flag would then stay
                                // set. The flag and the lock are released before the report is
                                // made.
                                gDownloadRunning = false;
                                if (screen) screen->Lock(false);
                                Dialogs().ShowMessage(report(DownloadSuccess));
                              }),
                              Qt::QueuedConnection);
  });
}

void TEnvDownloadScreen::DownloadFile(const QString& sFileNm, bool namesSiteOnFailure) {
  if (!ClaimDownload()) return;
  // Locks only after the claim, so a refused download leaves the buttons as they are.
  Lock(true);
  // Copied here because the network settings can change the download site while the task runs. The
  // two functions below hold copies and no pointer to the screen, and the failure text names the
  // site really used.
  const QString site = G_DOWN_SITE;
  const QString folder = DownloadsFolder();
  StartDownload(
      [=](const QPointer<QProgressBar>& bar) {
        return RunDownloadFile(site, folder, sFileNm, ProgressOn(bar), ShowDownloadMessage);
      },
      [=](bool success) {
        if (success)
          return MessageText(QStringLiteral("DownloadSuccess")) + QStringLiteral(": ") +
                 MessageText(QStringLiteral("DownloadInstall"));
        const QString fail = MessageText(QStringLiteral("DownloadFail"));
        return namesSiteOnFailure ? fail + QStringLiteral(": ") + site + QStringLiteral(", ") + sFileNm : fail;
      });
}

TFrmEnvDownload::TFrmEnvDownload() : TEnvDownloadScreen(staticMetaObject, QStringLiteral("Download File")) {
  layDownloadSoundFile = AddDownloadRow(QStringLiteral("layDownloadSoundFile"), btnDownloadSoundFile,
                                        QStringLiteral("btnDownloadSoundFile"), QStringLiteral("Download sound files"));
  layDownloadApkFile = AddDownloadRow(QStringLiteral("layDownloadApkFile"), btnDownloadApkFile,
                                      QStringLiteral("btnDownloadApkFile"), QStringLiteral("Download apk file"));
  layDownloadExeFile = AddDownloadRow(QStringLiteral("layDownloadExeFile"), btnDownloadExeFile,
                                      QStringLiteral("btnDownloadExeFile"), QStringLiteral("Download exe file"));
  AddProgressBar();

  connect(btnDownloadSoundFile, &QPushButton::clicked, this, [this] {
    if (ClaimDownload()) DownloadMusic();
    if (!kSoundFolderPlatform) Dialogs().ShowMessage(MessageText(QStringLiteral("NotSupportPlatform")));
  });
  connect(btnDownloadApkFile, &QPushButton::clicked, this, [this] { DownloadPackage(kAndroidPackage); });
  connect(btnDownloadExeFile, &QPushButton::clicked, this, [this] { DownloadPackage(kDesktopProgram); });
}

QWidget* TFrmEnvDownload::AddDownloadRow(const QString& rowName, QPushButton*& button, const QString& buttonName,
                                         const QString& hint) {
  auto* row = new QWidget(this);
  row->setObjectName(rowName);
  auto* layout = new QVBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Sets the caller's button member through the reference. The button is a child of the row, not
  // of the screen, so that FormShow can hide row and button together.
  button = AddLockedButton(buttonName, hint, row);
  layout->addWidget(button);
  layContent->addWidget(row);
  return row;
}

void TFrmEnvDownload::FormShow() {
  TEnvDownloadScreen::FormShow();
  // Each platform is offered its own package; debug mode shows every row.
  const bool apk = G_DEBUG_MODE || G_IS_ANDROID;
  const bool exe = G_DEBUG_MODE || G_IS_WINDOWS;
  // Worked out at each showing. The sound row is left out here, so it stays visible on all
  // platforms.
  layDownloadApkFile->setVisible(apk);
  btnDownloadApkFile->setVisible(apk);
  layDownloadExeFile->setVisible(exe);
  btnDownloadExeFile->setVisible(exe);
}

// The caller must have claimed the download already, unlike with DownloadFile, which claims for
// itself. A second tap meanwhile is turned away by ClaimDownload, not by a locked button.
void TFrmEnvDownload::DownloadMusic() {
  // The screen stays unlocked: the eight small files arrive while the worker goes on.
  const QString site = G_DOWN_SITE;
  const QString folder = SoundFolder();
  StartDownload(
      [=](const QPointer<QProgressBar>& bar) {
        return RunDownloadAryFile(site, folder, kCueFiles, ProgressOn(bar), ShowDownloadMessage);
      },
      [=](bool success) {
        return success ? MessageText(QStringLiteral("DownloadSuccess"))
                       : MessageText(QStringLiteral("DownloadFail")) + QStringLiteral(": ") + site;
      });
}

void TFrmEnvDownload::DownloadPackage(const QString& sFileNm) { DownloadFile(sFileNm, true); }

MARVOLT_SETTINGS_SCREEN(TFrmEnvDownload)
