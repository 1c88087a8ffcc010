#include "shell/frm_env_network.h"

#include "core/messages.h"
#include "core/settings.h"
#include "core/text.h"
#include "shell/controls.h"

namespace {
const QString kSaveSuccess = QStringLiteral("[save ini] Success!");
const QString kSaveFail = QStringLiteral("[save ini] Fail: ");

// The port typed, as a TCP port number. A text that is no port number at all would only make
// every later request fail, so it is refused here.
int PortOfText(const QString& text) {
  bool isInteger = false;
  const int port = text.toInt(&isInteger);
  if (!isInteger || port < 1 || port > 65535) throw TFailure{WithDetail(MessageText(QStringLiteral("NotValidPort")), text)};
  return port;
}
}  // namespace

TFrmEnvNetwork::TFrmEnvNetwork() : TEnvScreen(staticMetaObject, QStringLiteral("Network Settings")) {
  editMiddleIp = new QLineEdit;
  editMiddleIp->setObjectName(QStringLiteral("editMiddleIp"));
  editMiddleIp->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhUrlCharactersOnly);
  editMiddlePort = new QLineEdit;
  editMiddlePort->setObjectName(QStringLiteral("editMiddlePort"));
  editMiddlePort->setInputMethodHints(Qt::ImhPreferNumbers);
  lblCaptionMiddleIp =
      AddFieldRow(QStringLiteral("lblCaptionMiddleIp"), QStringLiteral("Middle IP"), editMiddleIp, editMiddleIp);
  lblCaptionMiddlePort =
      AddFieldRow(QStringLiteral("lblCaptionMiddlePort"), QStringLiteral("Middle Port"), editMiddlePort, editMiddlePort);
  btnRegister = AddLockedButton(QStringLiteral("btnRegister"), QStringLiteral("Register"));
  layContent->addWidget(btnRegister);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAlignment(Qt::AlignCenter);
  lblStatus->setWordWrap(true);
  layContent->addWidget(lblStatus);
  layContent->addStretch(1);

  connect(btnRegister, &QPushButton::clicked, this, &TFrmEnvNetwork::TaskBtnRegisterClick);
}

void TFrmEnvNetwork::FormShow() {
  TEnvScreen::FormShow();
  editMiddleIp->setText(G_MIDDLE_IP);
  editMiddlePort->setText(QString::number(G_MIDDLE_PORT));
  lblStatus->clear();
  editMiddleIp->setFocus();
}

void TFrmEnvNetwork::FormActivate() {
  // The address is typed, so the system shows its keyboard whenever an edit has the focus.
  setAttribute(Qt::WA_InputMethodEnabled, true);
  TEnvScreen::FormActivate();
}

void TFrmEnvNetwork::TaskBtnRegisterClick() {
  TTask::Start(this, [this](TTask& task) {
    task.Ui([this] { Lock(true); });
    QString address;
    int port = 0;
    try {
      task.Ui([&] {
        address = editMiddleIp->text().trimmed();
        port = PortOfText(editMiddlePort->text().trimmed());
      });
      WriteSettingString(G_SETTING_FILE, QStringLiteral("MIDDLE"), QStringLiteral("IP"), address);
      WriteSettingInteger(G_SETTING_FILE, QStringLiteral("MIDDLE"), QStringLiteral("PORT"), port);
      task.Ui([&] {
        // Debug mode stays as the start decided it; only the address and the download site change.
        G_MIDDLE_IP = address;
        G_MIDDLE_PORT = port;
        SetDownSite(G_MIDDLE_IP);
        lblStatus->setText(kSaveSuccess);
      });
    } catch (const TFailure& failure) {
      task.Ui([&] { lblStatus->setText(kSaveFail + failure.text); });
    }
    task.Ui([this] { Lock(false); });
  });
}

MARVOLT_SETTINGS_SCREEN(TFrmEnvNetwork)
