// Renders every built screen in each language to PNG files (build/screenshots), with a message
// box, a confirmation and an open combo list, so that a person can look at them; it checks that
// each screen opened and that every list heading, caption and button text is shown whole. The
// pictures are taken at the window's size, so they cannot show a screen that needs more: what
// every screen asks of the window is checked against the handheld's screen, and the window is
// checked to keep that size.
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include "core/captions.h"
#include "core/session.h"
#include "core/settings.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/screen_registry.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/pda_peer.h"
#include "support/screen_harness.h"

namespace {
// The handheld's screen, which the program's window fills.
const QSize kHandheldScreen(370, 560);
// A label as the scanner types it; debug mode answers every look-up with its demonstration rows.
const QString kScannedLabel = QStringLiteral("P910088Q100S250315010003116300");
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("ko"), QStringLiteral("vi")};

// The language the worker chooses on the login screen.
void UseLanguage(const QString& language) {
  G_LANG = language;
  LoadScreenCaptions(language);
  LoadGridCaptions(language);
  auto* login = qobject_cast<TFrmBase*>(FormManager().GetActiveForms().value(0));
  QVERIFY(login);
  login->pupLang->setCurrentIndex(PopupIndexOfCode(login->pupLang, language));
}

// Opens the screen the way the worker reaches it: the login screen is always there, a menu by
// its form name, any other screen by its class with the category.
TForm* OpenAnyScreen(const QString& screen, const QString& category) {
  if (screen == QLatin1String("FrmBase")) return FrontScreen<TFrmBase>();
  for (const TMenuLayout& layout : MenuTable())
    if (layout.formName == screen) return OpenMenu(screen);
  return OpenScreen(screen, category);
}

// The least size a screen asks of the window: its layout's least size, and the height its wrapped
// texts take at the handheld's width.
QSize Needs(QWidget* screen) {
  QSize needed = screen->minimumSizeHint().expandedTo(screen->minimumSize());
  if (screen->hasHeightForWidth())
    needed.setHeight(qMax(needed.height(), screen->layout()->totalMinimumHeightForWidth(kHandheldScreen.width())));
  return needed;
}

// The texts of a screen's labels and buttons that their control cuts off as the screen is laid
// out in the window, each as "name: text".
QStringList CutOffTexts(QWidget* screen) {
  QStringList cut;
  for (QLabel* label : screen->findChildren<QLabel*>()) {
    if (label->text().isEmpty() || !label->isVisibleTo(screen)) continue;
    const bool whole = label->wordWrap() ? label->minimumSizeHint().width() <= label->width() &&
                                               label->heightForWidth(label->width()) <= label->height()
                                         : label->sizeHint().width() <= label->width() &&
                                               label->sizeHint().height() <= label->height();
    if (!whole) cut << label->objectName() + QStringLiteral(": ") + label->text();
  }
  for (QPushButton* button : screen->findChildren<QPushButton*>()) {
    if (button->text().isEmpty() || !button->isVisibleTo(screen)) continue;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (button->fontMetrics().horizontalAdvance(button->text()) > room.width())
      cut << button->objectName() + QStringLiteral(": ") + button->text();
  }
  return cut;
}

// The program's window with a window of its own (a box, a list) painted where it stands.
void SaveWindowsScreenshot(const QString& name, QWidget* over) {
  QWidget& host = TFormHost::Instance();
  QPixmap picture = host.grab();
  QPainter painter(&picture);
  painter.drawPixmap(over->frameGeometry().topLeft() - host.geometry().topLeft(), over->grab());
  painter.end();
  picture.save(SaveScreenshot(name));  // over the plain window first saved there
}

// Saves the next message box with the screen beneath, then answers it with Enter.
void ScreenshotNextBox(const QString& name) {
  QTimer::singleShot(0, [name] {
    QWidget* box = QApplication::activeModalWidget();
    QVERIFY(box);
    SaveWindowsScreenshot(name, box);
    QTest::keyClick(box, Qt::Key_Return);
  });
}
}  // namespace

class TestScreenshots : public QObject {
  Q_OBJECT
  TRecordCues cues;
  std::unique_ptr<TRecordDialogs> dialogs = std::make_unique<TRecordDialogs>();

 private slots:
  void initTestCase() {
    ApplyHandheldStyle(*qApp);
    // A middle server on this machine that does not answer: the pictures show the refusal.
    QVERIFY(WriteDefaultSettings(SettingFilePath()));
    WriteSettingString(SettingFilePath(), "MIDDLE", "IP", "127.0.0.1");
    WriteSettingInteger(SettingFilePath(), "MIDDLE", "PORT", 1);
    TForm::Open<TFrmBase>();
    QVERIFY(WaitForTasks());
    G_DEBUG_MODE = true;  // demonstration rows fill the screens
    G_PDA_USER_NAME = QStringLiteral("Demo Worker");
  }

  void screensFitTheHandheld_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("category");
    QList<TScreenOpening> openings = {{QStringLiteral("FrmBase"), QString()}};
    for (const TMenuLayout& layout : MenuTable()) openings.append({layout.formName, QString()});
    openings.append(EveryScreenOpening());
    for (const QString& language : kLanguages)
      for (const auto& [screen, category] : openings)
        QTest::newRow(qPrintable((QStringList() << screen << category << language).join(QLatin1Char(' ')).simplified()))
            << language << screen << category;
  }

  // What a screen asks of the window is at most the handheld's screen, in each language: once
  // opened (debug mode fills its lists), while the worker types in any of its edits with the
  // on-screen keyboard up, and with what a label scanned there brings.
  void screensFitTheHandheld() {
    QFETCH(QString, language);
    QFETCH(QString, screen);
    QFETCH(QString, category);
    UseLanguage(language);
    TForm* opened = OpenAnyScreen(screen, category);
    QVERIFY2(opened, qPrintable(screen));
    QVERIFY(WaitForTasks());
    QSize needed = Needs(opened);
    G_KEYBOARD_ON = true;
    for (QLineEdit* edit : opened->findChildren<QLineEdit*>()) {
      if (!edit->isVisibleTo(opened) || !edit->isEnabled() || edit->isReadOnly()) continue;
      edit->setFocus();
      QVERIFY(edit->hasFocus());
      QCoreApplication::processEvents();  // the layouts take in the keyboard's room
      needed = needed.expandedTo(Needs(opened));
      edit->setText(kScannedLabel);
      QTest::keyClick(edit, Qt::Key_Return);
      QVERIFY(WaitForTasks());
      needed = needed.expandedTo(Needs(opened));
    }
    G_KEYBOARD_ON = false;
    CloseAllScreens();
    const bool fits = needed.width() <= kHandheldScreen.width() && needed.height() <= kHandheldScreen.height();
    QVERIFY2(fits, qPrintable(QStringLiteral("%1 needs %2 x %3").arg(QTest::currentDataTag()).arg(needed.width()).arg(needed.height())));
  }

  void screens_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages) QTest::newRow(qPrintable(language)) << language;
  }

  void screens() {
    QFETCH(QString, language);
    UseLanguage(language);
    const auto checkTextsWhole = [&](QWidget* screen) {
      const QStringList cut = CutOffTexts(screen);
      QVERIFY2(cut.isEmpty(), qPrintable(screen->objectName() + QStringLiteral(" cuts off ") + cut.join(QStringLiteral(", "))));
    };
    SaveScreenshot(QStringLiteral("login-") + language);
    checkTextsWhole(FrontScreen<TFrmBase>());

    for (const TMenuLayout& layout : MenuTable()) {
      TFrmMenu* menu = OpenMenu(layout.formName);
      QVERIFY(menu);
      SaveScreenshot(layout.formName + QLatin1Char('-') + language);
      checkTextsWhole(menu);
    }
    CloseAllScreens();

    for (const auto& [screen, category] : EveryScreenOpening()) {
      TForm* opened = OpenScreen(screen, category);
      QVERIFY2(opened, qPrintable(screen));
      QVERIFY(WaitForTasks());
      for (const TGrid* grid : opened->findChildren<TGrid*>()) {
        const QFontMetrics metrics(grid->horizontalHeader()->font());
        for (int col = 0; col < grid->columnCount(); ++col) {
          const QString heading = grid->horizontalHeaderItem(col)->text();
          QVERIFY2(grid->columnWidth(col) >= metrics.horizontalAdvance(heading),
                   qPrintable(QStringLiteral("%1 %2: %3").arg(screen, grid->objectName(), heading)));
        }
      }
      SaveScreenshot(QStringLiteral("%1-%2-%3").arg(screen.mid(1), category, language));
      checkTextsWhole(opened);
      CloseAllScreens();
    }

    // The boxes as the worker sees them, over a work screen with an open combo list beneath.
    auto* screen = qobject_cast<TWorkScreen*>(OpenScreen(QStringLiteral("TFrmInvTranLotChangeStock"), QStringLiteral("INV")));
    QVERIFY(screen && WaitForTasks());
    auto* combo = screen->findChild<QComboBox*>();
    combo->showPopup();
    QTRY_VERIFY(combo->view()->window()->isVisible());
    SaveWindowsScreenshot(QStringLiteral("combo-list-") + language, combo->view()->window());
    combo->hidePopup();
    dialogs.reset();
    ScreenshotNextBox(QStringLiteral("message-box-") + language);
    Dialogs().ShowMessage(InfoMessage(QStringLiteral("ExistFifo"), QStringLiteral("P910088Q100S250315010003116300")));
    ScreenshotNextBox(QStringLiteral("confirmation-") + language);
    Dialogs().Confirm(InfoMessage(QStringLiteral("WantToClose")));
    dialogs = std::make_unique<TRecordDialogs>();
    CloseAllScreens();
  }

  // After the walk through every menu and screen in every language, the window is still the
  // handheld's screen: no screen made it grow.
  void windowKeepsTheHandheldSize() {
    QCoreApplication::processEvents();
    QCOMPARE(TFormHost::Instance().size(), kHandheldScreen);
  }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
