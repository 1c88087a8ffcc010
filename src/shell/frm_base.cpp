#include "shell/frm_base.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"

TFrmBase::TFrmBase(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmBase"));
  lblVersion = new QLabel(this);
  lblPlant = new QLabel(this);
  lblStatus = new QLabel(this);
  editUserId = new QLineEdit(this);
  editPassword = new QLineEdit(this);
  editPassword->setEchoMode(QLineEdit::Password);
  btnLogin = new QPushButton(QStringLiteral("Login"), this);
  btnDebug = new QPushButton(QStringLiteral("Debug"), this);
  btnExit = new QPushButton(QStringLiteral("Exit"), this);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{lblPlant, editUserId, editPassword, btnLogin, btnDebug, btnExit,
                                                    lblStatus, lblVersion})
    layout->addWidget(w);
  connect(btnExit, &QPushButton::clicked, qApp, &QApplication::quit);

  G_DEBUG_MODE = false;
  G_IS_WINDOWS = true;  // the desktop build takes the values of the Windows desktop
  G_IS_ANDROID = false;
  G_KEYBOARD_ON = false;
  resize(370, 560);
}

void TFrmBase::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!B_FORMSHOW) StartSequence();
  lblPlant->setText(G_PLANT);
  ExpireNetworkFlag();
}

void TFrmBase::StartSequence() {
  G_SETTING_FILE = SettingFilePath();
  if (!G_DEBUG_MODE && !SoundFilesPresent())
    QMessageBox::information(this, QStringLiteral("info"), QStringLiteral("[info] ") + MessageText("NoSoundFile"));
  if (LoadSessionSettings()) editUserId->setText(G_USER_ID);
  lblVersion->setText(G_VERSION);
  lblStatus->clear();
  btnDebug->setVisible(G_DEBUG_MODE);
  B_FORMSHOW = true;
}
