#include <QtTest>

#include "core/session.h"
#include "core/settings.h"

class TestSettings : public QObject {
  Q_OBJECT
 private slots:
  void firstStartCreatesDefaults() {
    QFile::remove(SettingFilePath());
    QVERIFY(LoadSessionSettings());
    QCOMPARE(G_MIDDLE_IP, kDefaultMiddleAddress);
    QCOMPARE(G_MIDDLE_PORT, 7654);
    QVERIFY(!G_DEBUG_MODE);
    QVERIFY(G_DOWN_SITE.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
