/*
 * Runs a complete plant for one test: a server process on its own temporary database, a fresh
 * settings file that points at it, and the login screen. Start() must succeed before any gesture,
 * since the gestures act on the screens it opens. Each gesture finds its widget or checks the
 * focus, sends taps or keys, and all but Type() then wait for the tasks to end, so a test can
 * check results straight away. Rows() goes round the screens and reads the database file directly.
 * The checks inside the gestures by default return from the gesture alone, so the calling test
 * continues with the failure recorded.
 */
#include "e2e/plant_fixture.h"

#include <sys/prctl.h>

#include <csignal>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "core/session.h"
#include "core/settings.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/screen_harness.h"

bool TPlantFixture::Start() {
  // The comma expression stores the reason and then yields false; the other early exits below work
  // the same way.
  if (!FDir.isValid()) return FFault = QStringLiteral("no temporary folder"), false;
  FMiddle.setProgram(QStringLiteral(MARVOLT_MIDDLE_EXE));
  // Port 0 lets the system pick free ports, so several runs can share a machine; the numbers
  // chosen are read from the server's output.
  FMiddle.setArguments({QStringLiteral("--db"), DatabasePath(), QStringLiteral("--port"), QStringLiteral("0"),
                        QStringLiteral("--download-port"), QStringLiteral("0")});
  FMiddle.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // its request log, beside the test's
  // A test that crashes takes its server with it, instead of leaving it to hold the output open.
  FMiddle.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  FMiddle.start();
  if (!FMiddle.waitForStarted(5000)) return FFault = FMiddle.errorString(), false;
  // Output may arrive in pieces, so it is collected until two lines are complete or nothing more
  // comes within ten seconds.
  QByteArray banner;
  while (banner.count('\n') < 2 && FMiddle.waitForReadyRead(10000)) banner += FMiddle.readAllStandardOutput();
  // Yields 0 when the service's line is absent, because an empty capture converts to 0; the check
  // below then reports the whole output as the fault.
  const auto port = [&](const char* service) {
    return QRegularExpression(QStringLiteral("%1 http://127\\.0\\.0\\.1:(\\d+)/").arg(QLatin1String(service)))
        .match(QString::fromUtf8(banner))
        .captured(1)
        .toInt();
  };
  const int middlePort = port("middle server");
  const int downloadPort = port("downloads");
  if (middlePort <= 0 || downloadPort <= 0) return FFault = QString::fromUtf8(banner), false;
  FDownloadSite = QStringLiteral("http://127.0.0.1:%1").arg(downloadPort);

  // A fresh handheld (the test's own home): the settings file of the demo profile, no sounds.
  QFile::remove(SettingFilePath());
  QDir(SoundFolder()).removeRecursively();
  if (!WriteDefaultSettings(SettingFilePath())) return FFault = QStringLiteral("no settings file"), false;
  // These entries replace defaults just written, so they must come after WriteDefaultSettings and
  // before the login screen opens.
  WriteSettingString(SettingFilePath(), QStringLiteral("MIDDLE"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
  WriteSettingInteger(SettingFilePath(), QStringLiteral("MIDDLE"), QStringLiteral("PORT"), middlePort);
  WriteSettingString(SettingFilePath(), QStringLiteral("PDA"), QStringLiteral("LANG"), QStringLiteral("en"));

  FormManager();
  FLogin = TForm::Open<TFrmBase>();
  if (!WaitForTasks()) return FFault = QStringLiteral("the login screen's tasks did not end"), false;
  return true;
}

// May be called twice, by the test's cleanup and again by the destructor: the second call finds no
// running process and returns. Screens are closed while the server still answers, and only then is
// it asked to end.
void TPlantFixture::Stop() {
  if (FMiddle.state() == QProcess::NotRunning) return;
  CloseAllScreens();
  FMiddle.terminate();
  FMiddle.waitForFinished(5000);
}

void TPlantFixture::Login(const QString& id, const QString& password) const {
  for (auto [field, text] : {std::pair{FLogin->editId, id}, std::pair{FLogin->editPw, password}}) {
    // Text already in the field would otherwise end up in front of or behind what is typed.
    field->clear();
    Tap(field);
    QCOMPARE(KeyboardTarget(), field);
    QTest::keyClicks(KeyboardTarget(), text);
  }
  Tap(FLogin->btnLogin);
  QVERIFY(WaitForTasks());
}

// Only the screen in front is searched, by object name. A button scrolled out of sight still
// counts as visible to Qt, so the check rejects hidden or disabled buttons but not ones further
// down a menu.
void TPlantFixture::Click(const QString& buttonName) const {
  auto* found = TFormHost::Instance().TopForm()->findChild<QPushButton*>(buttonName);
  QVERIFY2(found, qPrintable(buttonName));
  QVERIFY2(found->isVisible() && found->isEnabled(), qPrintable(buttonName));
  // A button further down a menu is swiped into view before the finger comes down on it.
  for (QWidget* above = found->parentWidget(); above; above = above->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(above)) {
      area->ensureWidgetVisible(found);
      break;
    }
  }
  Tap(found);
  QVERIFY(WaitForTasks());
}

// Does not tap the field: the scan goes wherever the focus is, so the first check proves that the
// screen itself put it there.
void TPlantFixture::Scan(QWidget* awaited, const QString& label) const {
  QCOMPARE(KeyboardTarget(), awaited);
  ScanLabel(label);
  QVERIFY(WaitForTasks());
}

void TPlantFixture::Type(QWidget* field, const QString& text) const {
  Tap(field);
  QCOMPARE(KeyboardTarget(), field);
  QTest::keyClicks(KeyboardTarget(), text);
}

void TPlantFixture::Choose(QComboBox* combo, const QString& code) const {
  ChooseCode(combo, code);
  QVERIFY(WaitForTasks());  // a choice may start work (a count list of the warehouse chosen)
}

// Binds fill the question marks in order, and a NULL comes back as empty text. A database that
// does not open or a query that fails gives an empty list, not a test failure.
QList<QStringList> TPlantFixture::Rows(const QString& sql, const QVariantList& binds) const {
  QList<QStringList> rows;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plant"));
    db.setDatabaseName(DatabasePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery query(db);
      query.prepare(sql);
      for (const QVariant& value : binds) query.addBindValue(value);
      if (query.exec()) {
        while (query.next()) {
          QStringList row;
          for (int k = 0; k < query.record().count(); ++k) row << query.value(k).toString();
          rows << row;
        }
      }
    }
  }
  // The connection may be removed only once no QSqlDatabase or QSqlQuery uses it, which is why
  // both live in the inner block.
  QSqlDatabase::removeDatabase(QStringLiteral("plant"));
  return rows;
}

void TPlantTest::StartSignedIn(const QString& user, const QString& password) {
  ApplyHandheldStyle(*qApp);
  QVERIFY2(plant.Start(), qPrintable(plant.Fault()));
  // The network flag turns true some time after the start, so it is polled; signing in waits for
  // it.
  QTRY_VERIFY(G_NETWORK_OK);
  plant.Login(user, password);
  QVERIFY(FrontScreen<TFrmMenuMain>());
}
