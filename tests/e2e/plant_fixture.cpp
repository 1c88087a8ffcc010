#include "e2e/plant_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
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
  if (!FDir.isValid()) return FFault = QStringLiteral("no temporary folder"), false;
  FMiddle.setProgram(QStringLiteral(MARVOLT_MIDDLE_EXE));
  FMiddle.setArguments({QStringLiteral("--db"), DatabasePath(), QStringLiteral("--port"), QStringLiteral("0"),
                        QStringLiteral("--download-port"), QStringLiteral("0")});
  FMiddle.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // its request log, beside the test's
  FMiddle.start();
  if (!FMiddle.waitForStarted(5000)) return FFault = FMiddle.errorString(), false;
  QByteArray banner;
  while (banner.count('\n') < 2 && FMiddle.waitForReadyRead(10000)) banner += FMiddle.readAllStandardOutput();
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
  WriteSettingString(SettingFilePath(), QStringLiteral("MIDDLE"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
  WriteSettingInteger(SettingFilePath(), QStringLiteral("MIDDLE"), QStringLiteral("PORT"), middlePort);
  WriteSettingString(SettingFilePath(), QStringLiteral("PDA"), QStringLiteral("LANG"), QStringLiteral("en"));

  FormManager();
  FLogin = TForm::Open<TFrmBase>();
  if (!WaitForTasks()) return FFault = QStringLiteral("the login screen's tasks did not end"), false;
  return true;
}

void TPlantFixture::Stop() {
  if (FMiddle.state() == QProcess::NotRunning) return;
  CloseAllScreens();
  FMiddle.terminate();
  FMiddle.waitForFinished(5000);
}

void TPlantFixture::Login(const QString& id, const QString& password) const {
  FLogin->editId->clear();
  FLogin->editPw->clear();
  QTest::keyClicks(FLogin->editId, id);
  QTest::keyClicks(FLogin->editPw, password);
  FLogin->btnLogin->click();
  QVERIFY(WaitForTasks());
}

void TPlantFixture::Click(const QString& buttonName) const {
  auto* found = TFormHost::Instance().TopForm()->findChild<QPushButton*>(buttonName);
  QVERIFY2(found, qPrintable(buttonName));
  QVERIFY2(found->isVisible() && found->isEnabled(), qPrintable(buttonName));
  found->click();
  QVERIFY(WaitForTasks());
}

void TPlantFixture::Scan(QLineEdit* edit, const QString& label) const {
  QTest::keyClicks(edit, label);
  QTest::keyClick(edit, Qt::Key_Return);
  QVERIFY(WaitForTasks());
}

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
  QSqlDatabase::removeDatabase(QStringLiteral("plant"));
  return rows;
}

void TPlantTest::StartSignedIn(const QString& user, const QString& password) {
  ApplyHandheldStyle(*qApp);
  QVERIFY2(plant.Start(), qPrintable(plant.Fault()));
  QTRY_VERIFY(G_NETWORK_OK);
  plant.Login(user, password);
  QVERIFY(FrontScreen<TFrmMenuMain>());
}
