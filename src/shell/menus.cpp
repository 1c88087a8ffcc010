/*
 * Builds the menu screens from the layouts in MenuTable(): each entry becomes a row whose button
 * opens a work screen or another menu. The rows are made once, in the constructor; what depends on
 * the signed-in user is set at each activation. OpenMenu turns a form name into a screen and is
 * also what a menu entry's click falls back on.
 */
#include "shell/menus.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include "core/ini_file.h"
#include "shell/caption_pass.h"

namespace {
const QString kShipmentMenu = QStringLiteral("FrmMainShp");
const QString kOtherOutboundButton = QStringLiteral("btnInvTranLotEtcOut");
const QStringList kDefaultOtherOutboundUsers = {QStringLiteral("6020000001"), QStringLiteral("1")};
constexpr int kCodeWidth = 45;
constexpr int kRowHeight = 47;
}  // namespace

TFrmMenu::TFrmMenu(const TMenuLayout& layout) : TScreen(layout.formName, layout.title) {
  btnBack = AddBackButton();
  // Without a home button a disabled blank one of the same width balances the back button, so the
  // title stays centred.
  if (layout.hasHome)
    btnHome = AddHomeButton(QStringLiteral("FrmMenuMain"));
  else
    AddHeaderFiller();

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("VertScrollBox1"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  FRows = new QVBoxLayout(list);
  FRows->setContentsMargins(0, 10, 0, 0);
  FRows->setSpacing(4);
  for (const TMenuEntry& entry : layout.entries) {
    auto* row = new QWidget(list);
    row->setObjectName(QStringLiteral("row") + entry.code);
    row->setFixedHeight(kRowHeight);
    // Hides the constructor's parameter of the same name until the end of the loop body.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* code = new QLabel(entry.code, row);
    code->setFixedWidth(kCodeWidth);
    code->setAlignment(Qt::AlignCenter);
    auto* button = new QPushButton(entry.caption, row);
    // EntryRow finds the row by this name, through the button's parent.
    button->setObjectName(entry.button);
    button->setProperty("menuEntry", true);
    button->setMinimumHeight(kRowHeight - 6);
    SetHint(button, entry.caption);
    layout->addWidget(code);
    layout->addWidget(button, 1);
    FRows->addWidget(row);
    // The entry is captured by value because the click comes long after the loop. Without an
    // openScreen function its form name goes to OpenMenu, whose null for an unknown name leads to
    // the message.
    connect(button, &QPushButton::clicked, this, [entry] {
      const bool opened = entry.openScreen ? entry.openScreen(entry.category) != nullptr : OpenMenu(entry.opens) != nullptr;
      if (!opened) Dialogs().ShowMessage(InfoMessage(QStringLiteral("NotAvailableYet")));
    });
  }
  // Takes up the spare height, so that a short menu keeps its rows at the top.
  FRows->addStretch(1);
  scroll->setWidget(list);
  layContent->addWidget(scroll);
}

QWidget* TFrmMenu::EntryRow(const QString& button) const {
  auto* found = findChild<QPushButton*>(button);
  return found ? found->parentWidget() : nullptr;
}

void TFrmMenu::FormActivate() {
  TScreen::FormActivate();
  // The list is read from the settings again at each activation, so a change of user or setting
  // shows without building the menu anew.
  if (objectName() == kShipmentMenu) EntryRow(kOtherOutboundButton)->setVisible(OtherOutboundUsers().contains(G_USER_ID));
}

TFrmMenuMain::TFrmMenuMain() : TFrmMenu(MenuTable().first()) {
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("User"), this);
  caption->setObjectName(QStringLiteral("lblCaptionUser"));
  SetHint(caption, QStringLiteral("User"));
  caption->setFixedWidth(kCodeWidth * 2);
  lblUser = new QLabel(this);
  lblUser->setObjectName(QStringLiteral("lblUser"));
  row->addWidget(caption);
  row->addWidget(lblUser, 1);
  // Index 0 puts the user line above the scroll area the base constructor has already added.
  layContent->insertLayout(0, row);
}

void TFrmMenuMain::FormActivate() {
  TFrmMenu::FormActivate();
  lblUser->setText(G_PDA_USER_NAME);
}

TFrmMenu* OpenMenu(const QString& formName) {
  // The main menu needs its own class for the user line, so it is told apart before the general
  // search.
  if (formName == MenuTable().first().formName) return TForm::Open<TFrmMenuMain>();
  for (const TMenuLayout& layout : MenuTable())
    if (layout.formName == formName) return TForm::Open<TFrmMenu>(layout);
  return nullptr;
}

QStringList OtherOutboundUsers() {
  QStringList users;
  try {
    const QString listed = TIniFile::Read(G_SETTING_FILE)
                               .Value(QStringLiteral("PDA"), QStringLiteral("OTHER_OUTBOUND_USERS"))
                               .value_or(QString());
    // Blank parts are dropped after trimming: "12, ,7" gives 12 and 7.
    for (const QString& id : listed.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!id.trimmed().isEmpty()) users << id.trimmed();
  } catch (const TFailure&) {
    // An unreadable file leaves the defaults.
  }
  // A list of nothing but commas and blanks also ends in the defaults, so the setting cannot hide
  // the entry from everyone that way.
  return users.isEmpty() ? kDefaultOtherOutboundUsers : users;
}
