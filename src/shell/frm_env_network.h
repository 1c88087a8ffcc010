#pragma once
// Network settings: the middle server's address and port, kept in the settings file and taken by
// the session at once (the next request goes to the new address).
#include "shell/frm_env.h"

class TFrmEnvNetwork : public TEnvScreen {
  Q_OBJECT
 public:
  TFrmEnvNetwork();

  QLabel* lblCaptionMiddleIp;
  QLineEdit* editMiddleIp;
  QLabel* lblCaptionMiddlePort;
  QLineEdit* editMiddlePort;
  QPushButton* btnRegister;
  QLabel* lblStatus;

 protected:
  void FormShow() override;
  void FormActivate() override;

 private:
  void TaskBtnRegisterClick();
};
