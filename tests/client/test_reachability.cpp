/*
 * Runs CheckPort against a real listener on the loopback address and checks the success flag, the
 * text and the thread its callback reports. Recorder copies each answer into a TAnswer owned by
 * the test, which then spins the event loop until called turns true. A second test destroys the
 * context object before the event loop can deliver the answer.
 */
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "client/reachability.h"

namespace {
enum TPort { Open, Closed, OutOfRange };

struct TAnswer {
  bool called = false;
  bool success = false;
  QString response;
  QThread* thread = nullptr;
};

// The callback holds a reference, so the TAnswer must outlive every check that may still call it.
TCheckCallback Recorder(TAnswer& answer) {
  return [&answer](bool success, const QString& response) { answer = {true, success, response, QThread::currentThread()}; };
}
}  // namespace

class TestReachability : public QObject {
  Q_OBJECT
 private slots:
  void answers_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("response");  // the whole text, or its beginning when it ends in ": "
    QTest::newRow("open") << int(Open) << true << "Port is open";
    QTest::newRow("closed") << int(Closed) << false << "Port is closed: ";
    QTest::newRow("beyond the TCP range") << int(OutOfRange) << false << "Port is closed: ";
  }
  void answers() {
    QFETCH(int, port);
    QTcpServer middle;
    QVERIFY(middle.listen(QHostAddress::LocalHost));
    // Read before close(), since a closed server reports port 0.
    int number = middle.serverPort();
    if (port == Closed) middle.close();       // a port nobody listens on any more
    // For example 50000 + 65536 = 115536, whose low 16 bits are again 50000, where middle still
    // listens.
    if (port == OutOfRange) number += 65536;  // must not wrap round to the open port

    QObject screen;
    TAnswer answer;
    CheckPort(QStringLiteral("127.0.0.1"), number, &screen, Recorder(answer));
    // A callback run inside CheckPort itself would already have set called here.
    QVERIFY2(!answer.called, "the check must not block its caller");
    QTRY_VERIFY_WITH_TIMEOUT(answer.called, 12000);

    QTEST(answer.success, "success");
    QFETCH(QString, response);
    if (response.endsWith(QStringLiteral(": "))) {
      QVERIFY2(answer.response.startsWith(response) && answer.response.size() > response.size(),
               qPrintable(answer.response));
    } else {
      QCOMPARE(answer.response, response);
    }
    QCOMPARE(answer.thread, QThread::currentThread());

    if (port == Open) {  // the server saw a connection that closed without a byte
      QTRY_VERIFY(middle.hasPendingConnections());
      QTcpSocket* peer = middle.nextPendingConnection();
      QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
      QCOMPARE(peer->readAll(), QByteArray());
    }
  }

  // A login screen that has gone before the answer is not called back.
  void screenGoneBeforeTheAnswer() {
    QTcpServer middle;
    QVERIFY(middle.listen(QHostAddress::LocalHost));
    TAnswer gone, staying;
    auto screen = std::make_unique<QObject>();
    QObject nextScreen;
    CheckPort(QStringLiteral("127.0.0.1"), middle.serverPort(), screen.get(), Recorder(gone));
    screen.reset();
    // The later check serves as a clock for the earlier one, and the 200 ms after it leave room
    // for a late callback.
    CheckPort(QStringLiteral("127.0.0.1"), middle.serverPort(), &nextScreen, Recorder(staying));
    QTRY_VERIFY_WITH_TIMEOUT(staying.called, 12000);
    QTest::qWait(200);
    QVERIFY(!gone.called);
  }
};

QTEST_GUILESS_MAIN(TestReachability)
#include "test_reachability.moc"
