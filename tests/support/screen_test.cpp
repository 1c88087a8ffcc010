/*
 * Sets the session globals, starts the scripted middle server and lets each gesture wait for the
 * tasks it started; StartSession comes first, because Forget and Fparams read peer, which is null
 * until then.
 */
#include "support/screen_test.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/captions.h"
#include "core/session.h"

void TScreenTest::StartSession(const QString& user) {
  G_LANG = QStringLiteral("en");
  G_PLANT = QStringLiteral("6020");
  G_USER_ID = user;
  LoadScreenCaptions(G_LANG);
  LoadGridCaptions(G_LANG);
  peer = std::make_unique<TPdaPeer>();
}

void TScreenTest::Forget() {
  peer->ClearRequests();
  cues.Clear();
  dialogs.Clear();
}

QStringList TScreenTest::Fparams(const QString& fname) const {
  QStringList sent;
  for (const TPdaRequest& request : peer->Requests(fname)) sent << request.fparam;
  return sent;
}

void TScreenTest::Scan(const QString& label) {
  ScanLabel(label);
  QVERIFY(WaitForTasks());
}

void TScreenTest::ScanFor(QWidget* awaited, const QString& label) {
  // A wrong focus returns here, so the label is not typed into another field.
  QCOMPARE(KeyboardTarget(), awaited);
  Scan(label);
}

void TScreenTest::ScanInto(QWidget* field, const QString& label) {
  Tap(field);
  ScanFor(field, label);
}

void TScreenTest::Click(QPushButton* button) {
  Tap(button);
  QVERIFY(WaitForTasks());
}
