#pragma once
// File download: the sound cue files into the sound folder, and the program package of the
// platform into the downloads folder. TEnvDownloadScreen is what it shares with the update
// screen: the progress bar and the download of one package.
#include <QPointer>
#include <QProgressBar>

#include "client/downloads.h"
#include "shell/frm_env.h"

// The program packages on the download site.
inline const QString kAndroidPackage = QStringLiteral("Marvolt.apk");
inline const QString kDesktopProgram = QStringLiteral("Marvolt.exe");

// A download's progress shown on the bar. The bar's guard is made on the UI thread, where the bar
// may be deleted at any moment; a bar that has gone is skipped.
TShowProgress ProgressOn(const QPointer<QProgressBar>& bar);

class TEnvDownloadScreen : public TEnvScreen {
  Q_OBJECT
 public:
  QProgressBar* ProgressBar1;

  // True while a download runs anywhere in the program. Downloads share the one progress bar
  // and may write the same files, so one runs at a time.
  static bool DownloadRunning();

 protected:
  TEnvDownloadScreen(const QMetaObject& screenClass, const QString& headerHint);
  // Closes the content area: the progress bar near the bottom.
  void AddProgressBar();

  // Refuses a download without a download site ("NoWebsite") or while another runs; otherwise
  // marks a download as running. Call on the UI thread.
  static bool ClaimDownload();
  // Runs download on a background task, handing it the progress bar (null once the screen has
  // gone); then, queued to the UI thread, shows the text that report gives for its outcome, lets
  // other downloads start and unlocks the screen (if it is still there: a download goes on when
  // its screen closes). Call on the UI thread.
  void StartDownload(std::function<bool(const QPointer<QProgressBar>& bar)> download,
                     std::function<QString(bool success)> report);

  // The package sFileNm from the download site into the downloads folder; the screen is locked
  // meanwhile. A failure reads "DownloadFail", followed by the site and the file name where
  // namesSiteOnFailure is set.
  void DownloadFile(const QString& sFileNm, bool namesSiteOnFailure);
};

class TFrmEnvDownload : public TEnvDownloadScreen {
  Q_OBJECT
 public:
  TFrmEnvDownload();

  QWidget* layDownloadSoundFile;
  QPushButton* btnDownloadSoundFile;
  QWidget* layDownloadApkFile;
  QPushButton* btnDownloadApkFile;
  QWidget* layDownloadExeFile;
  QPushButton* btnDownloadExeFile;

 protected:
  void FormShow() override;

 private:
  QWidget* AddDownloadRow(const QString& rowName, QPushButton*& button, const QString& buttonName, const QString& hint);
  void DownloadMusic();
  void DownloadPackage(const QString& sFileNm);
};
