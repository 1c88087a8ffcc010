/*
 * Builds the login screen and takes the worker from the start of the program to the main menu. The
 * first showing loads the settings; each activation then refreshes plant and language and, outside
 * debug mode, probes the middle server for the status line. A login runs as a task that checks the
 * inputs, then asks for the version, the login and the plant in that order, and opens the menu
 * only when all three pass. The task reaches the controls through task.Ui, and the screens share
 * their session values through the G_ globals.
 */
#include "shell/frm_base.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "client/operations.h"
#include "client/reachability.h"
#include "core/captions.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text.h"
#include "shell/caption_pass.h"
#include "shell/controls.h"
#include "shell/frm_env.h"
#include "shell/frm_env_update.h"
#include "shell/menus.h"

namespace {
// Each entry joins a language code and the language's own name with a dot. ChangeLanguage puts the
// code part into G_LANG and the settings file, so a changed code would no longer match a choice
// saved earlier.
const QStringList kLanguages = {QStringLiteral("en.English"), QStringLiteral("ko.\uD55C\uAE00"),
                                QStringLiteral("vi.Ti\u1EBFng Vi\u1EC7t")};

// Enter and Tab in the id edit move on to the password.
class TNextOnEnter : public QObject {
 public:
  // Parented to the edit it watches, so it is freed with it and the caller need not keep a
  // pointer.
  TNextOnEnter(QLineEdit* from, QWidget* to) : QObject(from), FTo(to) { from->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab) return false;
    FTo->setFocus();
    // Consumed, so the edit neither emits returnPressed nor lets Tab move the focus a second time.
    return true;
  }

 private:
  QWidget* FTo;
};

void OpenUpdateScreen() { TForm::Open<TFrmEnvUpdate>(); }

QLabel* ValueLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}
}  // namespace

TFrmBase::TFrmBase() : TScreen(staticMetaObject, QStringLiteral("PDA MES")) {
  btnEnv = AddHeaderButton(TSide::Left, QStringLiteral("btnEnv"), QStringLiteral("\u2699\uFE0F"));
  btnExit = AddHeaderButton(TSide::Right, QStringLiteral("btnExit"), QStringLiteral("\U0001F4F4"));

  editId = new QLineEdit;
  editId->setObjectName(QStringLiteral("editId"));
  editPw = new QLineEdit;
  editPw->setObjectName(QStringLiteral("editPw"));
  editPw->setEchoMode(QLineEdit::Password);
  AddFieldRow(QStringLiteral("lblCaptionId"), QStringLiteral("ID"), editId, editId);
  AddFieldRow(QStringLiteral("lblCaptionPw"), QStringLiteral("PW"), editPw, editPw);

  btnLogin = new QPushButton(QStringLiteral("Login"), this);
  btnLogin->setObjectName(QStringLiteral("btnLogin"));
  btnLogin->setProperty("primary", true);
  btnLogin->setMinimumHeight(48);
  SetHint(btnLogin, QStringLiteral("Login"));
  layContent->addWidget(btnLogin);

  lblPlant = ValueLabel(QStringLiteral("lblPlant"), this);
  lblVersion = ValueLabel(QStringLiteral("lblVersion"), this);
  AddFieldRow(QStringLiteral("Label1"), QStringLiteral("Plant"), lblPlant);
  // "Version" reads the same in every language.
  SetHint(AddFieldRow(QStringLiteral("Label3"), QStringLiteral("Version"), lblVersion), QString());
  lblStatus = ValueLabel(QStringLiteral("lblStatus"), this);
  lblStatus->setAlignment(Qt::AlignCenter);
  lblStatus->setWordWrap(true);
  layContent->addWidget(lblStatus);
  btnDebug = new QPushButton(QStringLiteral("btnDebug"), this);
  btnDebug->setObjectName(QStringLiteral("btnDebug"));
  layContent->addWidget(btnDebug);
  layContent->addStretch(1);

  pupLang = new QComboBox(recFooter);
  pupLang->setObjectName(QStringLiteral("pupLang"));
  pupLang->addItems(kLanguages);
  pupLang->setMinimumHeight(40);
  recFooter->layout()->addWidget(pupLang);
  AddSpinner();

  new TNextOnEnter(editId, editPw);
  connect(editPw, &QLineEdit::returnPressed, this, &TFrmBase::TaskBtnLoginClick);
  connect(btnLogin, &QPushButton::clicked, this, &TFrmBase::TaskBtnLoginClick);
  connect(btnExit, &QPushButton::clicked, qApp, &QApplication::quit);
  connect(btnEnv, &QPushButton::clicked, this, [] { TForm::Open<TFrmEnv>(); });
  connect(btnDebug, &QPushButton::clicked, this, [] {
    Dialogs().ShowMessage(QStringLiteral("btnDebugClick"));
    OpenUpdateScreen();
  });
  // Connected after addItems, which moves the index from -1 to 0 and would otherwise call
  // ChangeLanguage during construction.
  connect(pupLang, &QComboBox::currentIndexChanged, this, &TFrmBase::ChangeLanguage);

  // The session values the login screen owns from its creation on.
  LoadScreenCaptions(G_LANG);
  LoadGridCaptions(G_LANG);
  G_DEBUG_MODE = false;
  G_IS_WINDOWS = kBuiltForWindows;
  G_IS_ANDROID = kBuiltForAndroid;
  G_KEYBOARD_ON = false;
}

// The host calls FormShow only the first time it activates a form, and this form is not released
// on closing, so the start sequence is not repeated when the worker comes back here.
void TFrmBase::FormShow() {
  TScreen::FormShow();
  StartSequence();
}

void TFrmBase::StartSequence() {
  // Set before anything else, because the language and the user id are later written to this path.
  G_SETTING_FILE = SettingFilePath();
  const bool soundsMissing = !G_DEBUG_MODE && !SoundFilesPresent();
  if (LoadSessionSettings()) editId->setText(G_USER_ID);
  lblPlant->setText(G_PLANT);
  lblVersion->setText(G_VERSION);
  FNetworkState = TNetworkState::Unknown;
  ShowNetworkState();
  btnDebug->setVisible(G_DEBUG_MODE);
  // Until this point ChangeLanguage returns at once. From here on, the FormActivate that follows
  // can apply the loaded language by moving the combo's index.
  B_FORMSHOW = true;
  // Told over the finished screen, once the settings have given the worker's language.
  if (soundsMissing) Dialogs().ShowMessage(InfoMessage(QStringLiteral("NoSoundFile")));
}

void TFrmBase::FormActivate() {
  ApplyVirtualKeyboard(this, true);
  lblPlant->setText(G_PLANT);
  // A code that is not in the list leaves the selection alone. Otherwise the signal fires only if
  // the index really moves: with "ko" loaded and index 0 selected, ChangeLanguage runs, finds
  // G_LANG already "ko", renews the captions and returns before writing the file.
  const int language = PopupIndexOfCode(pupLang, G_LANG);
  if (language >= 0) pupLang->setCurrentIndex(language);
  TScreen::FormActivate();
  TaskWhenActivate();
}

void TFrmBase::ChangeLanguage() {
  if (!B_FORMSHOW) return;
  const QString previous = G_LANG;
  G_LANG = CodePart(pupLang->currentText());
  LoadScreenCaptions(G_LANG);
  LoadGridCaptions(G_LANG);
  ApplyScreenCaptions(this);
  // The status text comes from a message key, so it is built again from the stored state to follow
  // the new language.
  ShowNetworkState();
  if (G_LANG == previous) return;
  try {
    // The new language is already in use here; a failed write is told to the worker but does not
    // undo it for this session.
    WriteSettingString(G_SETTING_FILE, QStringLiteral("PDA"), QStringLiteral("LANG"), G_LANG);
  } catch (const TFailure& failure) {
    Dialogs().ShowMessage(failure.text);
  }
}

void TFrmBase::ShowNetworkState() {
  switch (FNetworkState) {
    case TNetworkState::Unknown:
      lblStatus->clear();
      break;
    case TNetworkState::Reachable:
      lblStatus->setText(MessageText(QStringLiteral("NetworkSuccess")));
      break;
    case TNetworkState::Unreachable:
      lblStatus->setText(WithDetail(MessageText(QStringLiteral("NetworkFail")), FTriedAddress));
      break;
  }
}

void TFrmBase::TaskWhenActivate() {
  // The debug address is a switch, not a server: nothing is probed there.
  if (G_DEBUG_MODE) return;
  TTask::Start(this, [this](TTask& task) {
    task.Ui([this] {
      // The address as it is now: the network settings may change it before the answer comes.
      const bool ipv6 = G_MIDDLE_IP.contains(QLatin1Char(':'));
      // Brackets keep the colons of an IPv6 address apart from the one before the port: host ::1
      // with port 8080 gives [::1]:8080, while a host without colons is joined as it is.
      const QString address = (ipv6 ? QLatin1Char('[') + G_MIDDLE_IP + QLatin1Char(']') : G_MIDDLE_IP) + QLatin1Char(':') +
                              QString::number(G_MIDDLE_PORT);
      CheckPort(G_MIDDLE_IP, G_MIDDLE_PORT, this, [this, address](bool reachable, const QString&) {
        RecordNetworkCheck(reachable);
        FNetworkState = reachable ? TNetworkState::Reachable : TNetworkState::Unreachable;
        FTriedAddress = address;
        ShowNetworkState();
        // A successful probe leaves the button and the spinner to a login that may be running;
        // only a failed one resets them, so that the worker can try again.
        if (reachable) return;
        PlayCue(Cue::Bad);
        btnLogin->setEnabled(true);
        if (laySpinner) laySpinner->Stop();
      });
    });
  });
}

// Reached from the button and from Enter in the password edit. Each step that returns false ends
// the login there, and a TFailure thrown between the steps is shown by the catch at the end.
void TFrmBase::TaskBtnLoginClick() {
  StartLockedTask([this](TTask& task) {
    QString id, password;
    // Capturing the locals by reference works because task.Ui hands back the lambda's result, so
    // id and password are filled before the next line runs. Trimming makes an input of blanks
    // count as empty.
    const bool inputsValid = task.Ui([&] {
      id = editId->text().trimmed();
      password = editPw->text().trimmed();
      if (id.isEmpty()) return Refuse(QStringLiteral("EmptyId"), editId);
      if (password.isEmpty()) return Refuse(QStringLiteral("EmptyPw"), editPw);
      // Refused here, without the value: a refusal further on names what it refuses, and a
      // password is never shown.
      if (!IsSendableParam(password)) return Refuse(QStringLiteral("ParamSeparator"), editPw);
      return true;
    });
    if (!inputsValid) return;
    try {
      // The id typed is remembered even when the login then fails.
      WriteSettingString(G_SETTING_FILE, QStringLiteral("PDA"), QStringLiteral("USER_ID"), id);
      task.Ui([&] { G_USER_ID = id; });
      // The Act methods take no arguments, so their parameters have to be set before they are
      // called.
      ParamBaseSelectVersion();
      ParamBaseSelectLogin(id, password);
      if (!task.Ui([this] { return ActBaseSelectVersion(); })) {
        // The update is offered only outside debug mode and while G_NETWORK_OK holds. Whatever the
        // worker answers, this login ends here and has to be started again.
        if (!G_DEBUG_MODE && G_NETWORK_OK)
          task.Ui([] {
            if (Dialogs().Confirm(MessageText(QStringLiteral("GoToUpdateWindow")))) OpenUpdateScreen();
          });
        return;
      }
      if (!task.Ui([this] { return ActBaseSelectLogin(); })) return;
      // The login names no plant: the settings file's plant is asked for its warehouses, so that a
      // plant the server does not know is told here rather than as "no data" on every screen.
      ParamCheckInventorySelectWarehouse(QStringLiteral("INV"));
      if (!task.Ui([this] { return ActPlantKnown(); })) return;
      task.Ui([this] {
        PlayCue(Cue::Work);
        // This screen stays open beneath the menu, so a password left in the edit would still be
        // there on return. The id is kept.
        editPw->clear();
        OpenMenu(QStringLiteral("FrmMenuMain"));
      });
    } catch (const TFailure& failure) {
      task.Ui([&] { Dialogs().ShowMessage(failure.text); });
    }
  });
}

bool TFrmBase::ActBaseSelectVersion() {
  // Any row accepts the version; none is refused by the operation itself ("BlockVersion").
  return Act<Op::BaseSelectVersion>(B_ActBaseSelectVersion, [](const auto&) { return true; });
}

bool TFrmBase::ActPlantKnown() {
  if (G_DEBUG_MODE) return true;  // the demonstration answers serve any plant
  // Without a valid request there is nothing to ask, and the login stops.
  const auto request = Op::CheckInventorySelectWarehouse::Current();
  if (!request) return false;
  return ActGuarded(B_ActPlantKnown, [&] {
    try {
      // The rows themselves are not used; that there are any shows that the server knows the
      // plant. Only the no-rows failure is reworded to name the plant, and other failures pass on
      // to ActGuarded unchanged.
      Op::CheckInventorySelectWarehouse::Run(*request);
    } catch (const TNoRowsFailure&) {
      throw TLocalFailure{InfoMessage(QStringLiteral("UnknownPlant"), G_PLANT)};
    }
    return true;
  });
}

bool TFrmBase::ActBaseSelectLogin() {
  // The session values are copied from the answer row, so a login that brings no row does not
  // overwrite them.
  return Act<Op::BaseSelectLogin>(B_ActBaseSelectLogin, [](const TBaseSelectLoginR& login) {
    G_PDA_ID = login.R_PDA_ID;
    G_PDA_USER_NAME = login.R_PDA_USER_NAME;
    G_PDA_GROUP = login.R_PDA_GROUP;
    return true;
  });
}
