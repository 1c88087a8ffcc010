#pragma once
// The login screen: the program's main form. It runs the start sequence when first shown, shows
// the plant, the version and whether the middle server answers, switches the language and logs
// the worker in (version check, then login), after which the main menu opens on top of it.
#include <QComboBox>

#include "shell/screen.h"

class TFrmBase : public TScreen {
  Q_OBJECT
 public:
  TFrmBase();

  QPushButton* btnEnv;
  QPushButton* btnExit;
  QLineEdit* editId;
  QLineEdit* editPw;
  QPushButton* btnLogin;
  QLabel* lblPlant;
  QLabel* lblVersion;
  QLabel* lblStatus;
  QPushButton* btnDebug;
  QComboBox* pupLang;

  bool B_FORMSHOW = false;
  TBusyFlag B_ActBaseSelectVersion{false};
  TBusyFlag B_ActBaseSelectLogin{false};
  TBusyFlag B_ActPlantKnown{false};

 protected:
  void FormShow() override;
  void FormActivate() override;
  bool ReleasedOnClose() const override { return false; }

 private:
  // The last answer of the reachability check, which lblStatus shows in the session language:
  // none yet, the server answered, or it did not at the address and port tried.
  enum class TNetworkState { Unknown, Reachable, Unreachable };
  TNetworkState FNetworkState = TNetworkState::Unknown;
  QString FTriedAddress;
  void ShowNetworkState();

  void StartSequence();
  void ChangeLanguage();
  void TaskWhenActivate();
  void TaskBtnLoginClick();
  bool ActBaseSelectVersion();
  bool ActBaseSelectLogin();
  bool ActPlantKnown();
};
