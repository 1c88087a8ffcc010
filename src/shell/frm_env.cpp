#include "shell/frm_env.h"

#include "core/captions.h"
#include "shell/frm_env_download.h"
#include "shell/frm_env_network.h"

namespace {
constexpr int kButtonHeight = 48;

QPushButton* ContentButton(const QString& name, const QString& hint, const char* look, QWidget* parent) {
  auto* button = new QPushButton(hint, parent);
  button->setObjectName(name);
  button->setProperty(look, true);
  button->setMinimumHeight(kButtonHeight);
  SetHint(button, hint);
  return button;
}
}  // namespace

TFrmEnv::TFrmEnv() : TScreen(QStringLiteral("FrmEnv"), QStringLiteral("Preferences")) {
  btnBack = AddBackButton();
  AddHeaderFiller();  // no home button here
  btnEnvNetwork = ContentButton(QStringLiteral("btnEnvNetwork"), QStringLiteral("Network Settings"), "menuEntry", this);
  btnEnvDownload = ContentButton(QStringLiteral("btnEnvDownload"), QStringLiteral("Download File"), "menuEntry", this);
  layContent->addSpacing(4);
  layContent->addWidget(btnEnvNetwork);
  layContent->addWidget(btnEnvDownload);
  layContent->addStretch(1);

  connect(btnEnvNetwork, &QPushButton::clicked, this, [] { TForm::Open<TFrmEnvNetwork>(); });
  connect(btnEnvDownload, &QPushButton::clicked, this, [] { TForm::Open<TFrmEnvDownload>(); });
}

TEnvScreen::TEnvScreen(const QString& formName, const QString& headerHint) : TScreen(formName, headerHint) {
  btnBack = AddBackButton();
  btnHome = AddHomeButton(QStringLiteral("FrmBase"));
  AddSpinner();
}

QPushButton* TEnvScreen::AddLockedButton(const QString& name, const QString& hint, QWidget* parent) {
  auto* button = ContentButton(name, hint, "primary", parent ? parent : this);
  FLockedButtons.append(button);
  return button;
}

void TEnvScreen::Lock(bool locked) {
  if (locked)
    BeginWork();
  else
    EndWork();
  for (QPushButton* button : FLockedButtons) button->setEnabled(!locked);
}

MARVOLT_SETTINGS_SCREEN(TFrmEnv)
