// Renders every built screen in each language to PNG files (build/screenshots), with a message
// box, a confirmation and an open combo list, so that a person can look at them; it checks that
// each screen opened and that every list heading is shown whole.
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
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

  void screens_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "ko", "vi"}) QTest::newRow(language) << QString::fromLatin1(language);
  }

  void screens() {
    QFETCH(QString, language);
    G_LANG = language;
    LoadScreenCaptions(language);
    LoadGridCaptions(language);
    auto* login = FrontScreen<TFrmBase>();
    QVERIFY(login);
    login->pupLang->setCurrentIndex(PopupIndexOfCode(login->pupLang, language));
    SaveScreenshot(QStringLiteral("login-") + language);

    for (const TMenuLayout& layout : MenuTable()) {
      QVERIFY(OpenMenu(layout.formName));
      SaveScreenshot(layout.formName + QLatin1Char('-') + language);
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
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
