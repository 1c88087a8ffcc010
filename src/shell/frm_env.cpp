/*
 * Builds the preferences screen, which leads to the network and download screens and sets how loud
 * the cues are, and a base class for screens that lock their buttons while they work. The four
 * level buttons are mutually exclusive, so the checked one shows the level in use. A click saves
 * the level and then plays a cue. The base class adds back, home and a spinner, and collects the
 * buttons that Lock switches off and on together.
 */
#include "shell/frm_env.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

#include "core/settings.h"
#include "shell/caption_pass.h"
#include "shell/frm_env_download.h"
#include "shell/frm_env_network.h"

namespace {
constexpr int kButtonHeight = 48;

// The level buttons are large enough for a gloved finger; the level in use stands out in the
// program's blue.
const char* const kVolumeRowStyle = R"(
QPushButton { background: #f4f7fa; border: 1px solid #c3ccd6; border-radius: 6px; }
QPushButton:checked { background: #add8e6; border: 3px solid #1f4e79; }
)";
constexpr QSize kVolumeIconSize(60, 32);

// A speaker with as many rising bars as the level has (1 to 3), crossed out for off (0): the same
// in every language, and each level told from the next at a glance.
QIcon VolumeIcon(int bars) {
  constexpr qreal kScale = 2;  // sharp on the handheld's dense screen
  // The pixmap is 120 x 64 real pixels. With the ratio set before the painter opens, the drawing
  // below still counts in 60 x 32 units.
  QPixmap pixmap(kVolumeIconSize * kScale);
  pixmap.setDevicePixelRatio(kScale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1d, 0x27, 0x33));
  painter.drawPolygon(QPolygonF({{2, 11}, {9, 11}, {18, 3}, {18, 29}, {9, 21}, {2, 21}}));
  // The bars stand on y = 30 and grow by 8: heights 10, 18 and 26 at x = 26, 37 and 48. The third
  // ends at x = 55 and y = 4, so a fourth, 34 high, would not fit the icon.
  for (int bar = 0; bar < bars; ++bar) {
    const qreal height = 10 + 8 * bar;
    painter.drawRoundedRect(QRectF(26 + 11 * bar, 30 - height, 7, height), 1.5, 1.5);
  }
  // With no bars drawn, the cross takes their place beside the speaker.
  if (bars == 0) {
    painter.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(28, 8), QPointF(46, 26));
    painter.drawLine(QPointF(46, 8), QPointF(28, 26));
  }
  return QIcon(pixmap);
}

// look names a boolean property, "menuEntry" or "primary" in the calls here, which a style sheet
// can select on. The hint is both the first text and the value given to SetHint. The caller places
// the button in a layout.
QPushButton* ContentButton(const QString& name, const QString& hint, const char* look, QWidget* parent) {
  auto* button = new QPushButton(hint, parent);
  button->setObjectName(name);
  button->setProperty(look, true);
  button->setMinimumHeight(kButtonHeight);
  SetHint(button, hint);
  return button;
}
}  // namespace

TFrmEnv::TFrmEnv() : TScreen(staticMetaObject, QStringLiteral("Preferences")) {
  btnBack = AddBackButton();
  AddHeaderFiller();  // no home button here
  btnEnvNetwork = ContentButton(QStringLiteral("btnEnvNetwork"), QStringLiteral("Network Settings"), "menuEntry", this);
  btnEnvDownload = ContentButton(QStringLiteral("btnEnvDownload"), QStringLiteral("Download File"), "menuEntry", this);
  layContent->addSpacing(4);
  layContent->addWidget(btnEnvNetwork);
  layContent->addWidget(btnEnvDownload);

  layContent->addSpacing(12);
  lblCaptionCueVolume = NewCaptionLabel(QStringLiteral("lblCaptionCueVolume"), QStringLiteral("Sound volume"), this);
  lblCaptionCueVolume->setMinimumHeight(32);
  layContent->addWidget(lblCaptionCueVolume);
  auto* volumeRow = new QWidget(this);
  volumeRow->setObjectName(QStringLiteral("layCueVolume"));
  volumeRow->setStyleSheet(QString::fromUtf8(kVolumeRowStyle));
  auto* volumeLayout = new QHBoxLayout(volumeRow);
  volumeLayout->setContentsMargins(0, 0, 0, 0);
  // A button group is exclusive by default: checking one level unchecks the one before, and a
  // click on the checked level cannot clear it.
  auto* levels = new QButtonGroup(this);
  // bars only chooses the picture. Which level a button stands for is decided by its place in
  // VolumeButton.
  const auto levelButton = [&](const QString& name, int bars) {
    auto* button = new QPushButton(volumeRow);
    button->setObjectName(name);
    button->setIcon(VolumeIcon(bars));
    button->setIconSize(kVolumeIconSize);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);  // the focus stays where the worker left it
    button->setMinimumHeight(kButtonHeight + 8);
    levels->addButton(button);
    volumeLayout->addWidget(button);
    return button;
  };
  btnCueVolumeOff = levelButton(QStringLiteral("btnCueVolumeOff"), 0);
  btnCueVolumeLow = levelButton(QStringLiteral("btnCueVolumeLow"), 1);
  btnCueVolumeMedium = levelButton(QStringLiteral("btnCueVolumeMedium"), 2);
  btnCueVolumeFull = levelButton(QStringLiteral("btnCueVolumeFull"), 3);
  layContent->addWidget(volumeRow);
  layContent->addStretch(1);

  connect(btnEnvNetwork, &QPushButton::clicked, this, [] { TForm::Open<TFrmEnvNetwork>(); });
  connect(btnEnvDownload, &QPushButton::clicked, this, [] { TForm::Open<TFrmEnvDownload>(); });
  // The four buttons must exist by now, since VolumeButton reads the members. clicked comes from a
  // tap and not from setChecked, so marking a level from code neither saves it nor plays a cue.
  for (const TCueVolume volume : kCueVolumes)
    connect(VolumeButton(volume), &QPushButton::clicked, this, [this, volume] { ChooseCueVolume(volume); });
}

void TFrmEnv::FormShow() {
  TScreen::FormShow();
  VolumeButton(CueVolume())->setChecked(true);
}

// The level's number is the index, so 0 gives the off button and 3 the full one. at() accepts only
// 0 to 3: a further level needs its button in this list, and the order must match the enum.
QPushButton* TFrmEnv::VolumeButton(TCueVolume volume) const {
  // In the order of the levels, from off to full.
  return QList{btnCueVolumeOff, btnCueVolumeLow, btnCueVolumeMedium, btnCueVolumeFull}.at(int(volume));
}

void TFrmEnv::ChooseCueVolume(TCueVolume volume) {
  try {
    SaveCueVolume(volume);
  } catch (const TFailure& failure) {
    // The tap has already moved the mark to the new button, so it is set again from the level
    // CueVolume reports, and the group unchecks the other.
    VolumeButton(CueVolume())->setChecked(true);
    Dialogs().ShowMessage(QStringLiteral("[save ini] Fail: ") + failure.text);
    return;
  }
  // The worker hears the level chosen, as the most frequent cue sounds.
  PlayCue(Cue::Dding);
}

TEnvScreen::TEnvScreen(const QMetaObject& screenClass, const QString& headerHint) : TScreen(screenClass, headerHint) {
  btnBack = AddBackButton();
  // Home is given the login screen's form name here, not that of a menu.
  btnHome = AddHomeButton(QStringLiteral("FrmBase"));
  AddSpinner();
}

// Without a parent the button belongs to the screen itself. It is also listed for Lock, so a
// derived class need not disable it on its own.
QPushButton* TEnvScreen::AddLockedButton(const QString& name, const QString& hint, QWidget* parent) {
  auto* button = ContentButton(name, hint, "primary", parent ? parent : this);
  FLockedButtons.append(button);
  return button;
}

// Calls come in pairs, true before the work and false after it, on failure too, or the buttons
// stay disabled. Unlocking enables every listed button, including one that a derived class had
// disabled for its own reasons. Back and home are not added to the list here.
void TEnvScreen::Lock(bool locked) {
  if (locked)
    BeginWork();
  else
    EndWork();
  for (QPushButton* button : FLockedButtons) button->setEnabled(!locked);
}

MARVOLT_SETTINGS_SCREEN(TFrmEnv)
