// The menus as a worker goes through them: signed in, a tap on an area of the main menu, a tap on
// an entry there, and the entry's work screen in front with the entry's category. Every entry of
// every area is tapped; the one without a screen says so.
#include <QApplication>
#include <QScrollArea>
#include <QtTest>

#include "core/session.h"
#include "core/settings.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/screen.h"
#include "shell/screen_registry.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
const QString kUser = QStringLiteral("demo");

QStringList FormNames() {
  QStringList names;
  for (TForm* form : FormManager().GetActiveForms()) names << form->objectName();
  return names;
}

// A finger on a button of the screen in front, which must show it: the list it is on swiped until
// the button is in view, then the tap.
void TapButton(const QString& name) {
  TForm* front = TFormHost::Instance().TopForm();
  auto* button = front->findChild<QPushButton*>(name);
  QVERIFY2(button && button->isVisibleTo(front), qPrintable(name));
  for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(button);
  Tap(button);
  QVERIFY(WaitForTasks());
}
}  // namespace

class TestMenus : public QObject {
  Q_OBJECT
  TRecordCues cues;
  TRecordDialogs dialogs;
  TFrmBase* login = nullptr;

  // The login screen again, the worker's id and password typed, Login tapped: the main menu.
  void SignIn() {
    CloseAllScreens();
    TypeInto(login->editId, kUser);
    TypeInto(login->editPw, QStringLiteral("any"));
    Tap(login->btnLogin);
    QVERIFY(WaitForTasks());
    QVERIFY(FrontScreen<TFrmMenuMain>());
  }

 private slots:
  void initTestCase() {
    // Debug mode: every screen opens on its demonstration rows, without a middle server.
    QVERIFY(WriteDefaultSettings(SettingFilePath()));
    WriteSettingString(SettingFilePath(), "MIDDLE", "IP", kDebugMiddleAddress);
    WriteSettingString(SettingFilePath(), "PDA", "LANG", "en");
    // The worker is one of those who see Other Outbound on the shipment menu.
    WriteSettingString(SettingFilePath(), "PDA", "OTHER_OUTBOUND_USERS", kUser);
    login = TForm::Open<TFrmBase>();
    QVERIFY(WaitForTasks());
    QVERIFY(G_DEBUG_MODE);
  }

  void everyEntryOpensItsScreen_data() {
    QTest::addColumn<QString>("area");  // the main-menu button of the entry's menu; empty: none
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("screen");  // the class of the screen it opens; empty: none
    QTest::addColumn<QString>("category");
    for (const TMenuLayout& menu : MenuTable().mid(1)) {
      QString area;
      for (const TMenuEntry& entry : MenuTable().first().entries)
        if (entry.opens == menu.formName) area = entry.button;
      for (const TMenuEntry& entry : menu.entries)
        QTest::addRow("%s", qPrintable(entry.code))
            << area << entry.button << entry.caption << (entry.openScreen ? entry.opens : QString()) << entry.category;
    }
  }

  void everyEntryOpensItsScreen() {
    QFETCH(QString, area);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, screen);
    QFETCH(QString, category);
    QVERIFY2(!area.isEmpty(), "the entry's menu is on the main menu");
    SignIn();
    TapButton(area);
    auto* menu = FrontScreen<TFrmMenu>();
    QVERIFY(menu && menu != FrontScreen<TFrmMenuMain>());
    dialogs.Clear();
    cues.Clear();
    TapButton(button);

    if (screen.isEmpty()) {
      // Other Outbound of the process menu has no screen, and is the only entry without one.
      QCOMPARE(QString::fromLatin1(QTest::currentDataTag()), QStringLiteral("P03"));
      QCOMPARE(FrontScreen<TFrmMenu>(), menu);
      QCOMPARE(dialogs.Messages(), QStringList{"[info] This screen is not available yet."});
      return;
    }
    auto* opened = FrontScreen<TWorkScreen>();
    QVERIFY2(opened, qPrintable(screen));
    // Named after its class (its captions are kept under that name), with the entry's category,
    // which its header shows beside the caption tapped (the quality entries name theirs already).
    QCOMPARE(opened->objectName(), screen.mid(1));
    QCOMPARE(opened->Category(), category);
    const QString withCategory = QStringLiteral(" (%1)").arg(category);
    QCOMPARE(opened->lblHeader->text(), caption.endsWith(withCategory) ? caption : caption + withCategory);
    QCOMPARE(dialogs.Messages(), QStringList());
    QCOMPARE(cues.Played(), QStringList());
    // Listed with every screen, for what goes through them all by name.
    QVERIFY2(RegisteredScreens().contains(screen), qPrintable(screen));

    // Home leads back to the main menu, the screen and its area menu closed.
    Tap(opened->btnHome);
    QVERIFY(WaitForTasks());
    QCOMPARE(FormNames(), (QStringList{"FrmBase", "FrmMenuMain"}));
  }
};

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
