// Renders every built screen in each language to PNG files (build/screenshots), so that a person
// can look at them; it checks only that each screen opened.
#include <QApplication>
#include <QtTest>

#include "core/captions.h"
#include "core/session.h"
#include "core/settings.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/screen_registry.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/pda_peer.h"
#include "support/screen_harness.h"

class TestScreenshots : public QObject {
  Q_OBJECT
  TRecordCues cues;
  TRecordDialogs dialogs;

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

    for (const QString& category : {QStringLiteral("INV"), QStringLiteral("SHP")}) {
      QVERIFY(OpenScreen(QStringLiteral("TFrmInvTranLotChangeStock"), category));
      QVERIFY(WaitForTasks());
      SaveScreenshot(QStringLiteral("FrmInvTranLotChangeStock-%1-%2").arg(category, language));
      CloseAllScreens();
    }
  }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
