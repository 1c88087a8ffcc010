#pragma once
// The preferences screen and the skeleton of the settings screens it leads to (network settings,
// file download, update). They need no login and no work area: they set the middle server's
// address and fetch the sound files and program packages.
#include <QList>

#include "shell/screen.h"
#include "shell/screen_registry.h"

// Settings screens have no category; they register by class name all the same, so that the login
// screen can open them. Put at the end of the screen's source file.
#define MARVOLT_SETTINGS_SCREEN(Class)  \
  static const bool Class##Registered = \
      RegisterScreen(QStringLiteral(#Class), [](const QString&) -> TForm* { return TForm::Open<Class>(); });

class TFrmEnv : public TScreen {
  Q_OBJECT
 public:
  TFrmEnv();

  QPushButton* btnBack;
  QPushButton* btnEnvNetwork;
  QPushButton* btnEnvDownload;
  // The cue volume: four large buttons, one of them down, each a speaker of its loudness. A tap
  // keeps the level in the settings file and plays the scan cue at it.
  QLabel* lblCaptionCueVolume;
  QPushButton* btnCueVolumeOff;
  QPushButton* btnCueVolumeLow;
  QPushButton* btnCueVolumeMedium;
  QPushButton* btnCueVolumeFull;

 protected:
  void FormShow() override;

 private:
  QPushButton* VolumeButton(TCueVolume volume) const;
  void ChooseCueVolume(TCueVolume volume);
};

// Network settings, file download and update: back, home straight to the login screen, the
// spinner, and the buttons a running task locks.
class TEnvScreen : public TScreen {
  Q_OBJECT
 public:
  TEnvScreen(const QMetaObject& screenClass, const QString& headerHint);

  QPushButton* btnBack;
  QPushButton* btnHome;

 protected:
  // A full-width button of the content area, locked while a task runs.
  QPushButton* AddLockedButton(const QString& name, const QString& hint, QWidget* parent = nullptr);
  // Disables the buttons and shows the spinner, or the reverse.
  void Lock(bool locked);

 private:
  QList<QPushButton*> FLockedButtons;
};
