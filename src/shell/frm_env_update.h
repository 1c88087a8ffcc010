#pragma once
// Update: downloads the Android program package and hands it to the system's package installer.
// Opened when the middle server refuses the program's version, or by the login screen's debug
// button; on any other platform it closes at once, except in debug mode.
#include "shell/frm_env_download.h"

class TFrmEnvUpdate : public TEnvDownloadScreen {
  Q_OBJECT
 public:
  TFrmEnvUpdate();

  QPushButton* btnDownloadApkFile;
  QPushButton* btnInstallApkFile;

  // Where the downloaded package lies.
  static QString PackagePath();

 protected:
  void FormShow() override;

 private:
  void InstallApkFile();
};
