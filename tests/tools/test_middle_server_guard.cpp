// The middle-server stand-in against a client that guesses logins or sends lists no handheld
// sends: the real executable on free ports with a fresh sample plant, driven over HTTP, its log
// and its database read back.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "tools/middle_server_calls.h"

namespace {

const QString kLogin = QStringLiteral("fn_pda_base_select_login");
const QString kMove = QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522");

int Rows(const QJsonObject& envelope) { return envelope.value(QStringLiteral("Row Count")).toInt(-1); }

// What a caller learns from an answer: every member of the envelope but the echo of its
// parameters and its times.
const char* const kAnswerKeys[] = {"Is Error",         "Is Exception",     "Exception Type",
                                   "Exception Reason", "Exception NumStr", "Message",
                                   "Row Count",        "Column Count",     "Data"};

QJsonObject AnswerPart(const QJsonObject& envelope) {
  QJsonObject answer;
  for (const char* key : kAnswerKeys) answer.insert(QLatin1String(key), envelope.value(QLatin1String(key)));
  return answer;
}

// The refusal code of an answer; "unchecked" for a login refused before its password was looked
// at (it carries no code); the exception type of a failure; empty for an answer.
QString Refusal(const QJsonObject& envelope) {
  if (!envelope.value(QStringLiteral("Is Exception")).toBool()) return QString();
  const QString code = envelope.value(QStringLiteral("Exception NumStr")).toString();
  if (!code.isEmpty()) return code;
  const QString type = envelope.value(QStringLiteral("Exception Type")).toString();
  return type == QStringLiteral("IntegrityError") ? QStringLiteral("unchecked") : type;
}

// Asks again and again, for at most 5 s, while the login is made to wait; the first answer that
// is not a wait.
QJsonObject LoginAfterTheWait(TMiddle& middle, const QString& id, const QString& password) {
  QElapsedTimer waited;
  waited.start();
  QJsonObject answer = middle.Login(id, password);
  while (Refusal(answer) == QStringLiteral("unchecked") && waited.elapsed() < 5000) {
    QTest::qWait(20);
    answer = middle.Login(id, password);
  }
  return answer;
}

// The wait a refused login was told of in the log: the failures in a row and the milliseconds.
std::pair<int, int> LoggedWait(const QByteArray& line) {
  const QRegularExpressionMatch wait =
      QRegularExpression(QStringLiteral("not checked: the id failed (\\d+) times in a row, (\\d+) ms to wait"))
          .match(QString::fromUtf8(line));
  return wait.hasMatch() ? std::pair{wait.captured(1).toInt(), wait.captured(2).toInt()} : std::pair{-1, -1};
}

// One call over a connection of its own from the local address source (any loopback address
// reaches the server), as a handheld elsewhere on the network would send it; the empty object
// when no answer came.
QJsonObject CallFrom(const QHostAddress& source, const QUrl& pda, const QString& fuser, const QString& ftype,
                     const QString& fname, const QStringList& params) {
  QTcpSocket socket;
  if (!socket.bind(source)) return {};
  socket.connectToHost(pda.host(), quint16(pda.port()));
  if (!socket.waitForConnected(5000)) return {};
  const QByteArray body = CallBody(fuser, ftype, fname, params);
  socket.write(
      "POST /pda/ HTTP/1.1\r\nHost: middle\r\nContent-Type: application/json\r\nConnection: close\r\n"
      "Content-Length: " +
      QByteArray::number(body.size()) + "\r\n\r\n" + body);
  // The answer is whole when its body is as long as its head says.
  QByteArray answer;
  const auto whole = [&answer] {
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("content-length: *(\\d+)"), QRegularExpression::CaseInsensitiveOption)
            .match(QString::fromLatin1(answer.left(headEnd)));
    return headEnd >= 0 && length.hasMatch() && answer.size() - headEnd - 4 >= length.captured(1).toLongLong();
  };
  while (!whole() && socket.waitForReadyRead(10000)) answer += socket.readAll();
  return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

// The plant database's write lock, held by another process on the server's host until released.
class TWriteLock {
 public:
  explicit TWriteLock(const QString& path) : FDb(OtherConnection(QStringLiteral("locker"), path)) {
    FHeld = QSqlQuery(FDb).exec(QStringLiteral("BEGIN IMMEDIATE"));
  }
  ~TWriteLock() { Release(); }
  bool Held() const { return FHeld; }
  void Release() {
    if (!FDb.isValid()) return;
    QSqlQuery(FDb).exec(QStringLiteral("ROLLBACK"));
    FDb.close();
    FDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    FHeld = false;
  }

 private:
  QSqlDatabase FDb;
  bool FHeld = false;
};

// Whether reply finishes within ms (the event loop runs meanwhile).
bool FinishesWithin(QNetworkReply* reply, int ms) {
  if (!reply->isFinished()) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return reply->isFinished();
}

}  // namespace

class TestMiddleServerGuard : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir FDir;
  int FPlants = 0;

  std::unique_ptr<TMiddle> StartPlant(const QStringList& options = {}) {
    return std::make_unique<TMiddle>(FDir.filePath(QStringLiteral("plant-%1.db").arg(++FPlants)), options);
  }

 private slots:
  void initTestCase() { QVERIFY(FDir.isValid()); }

  // An unknown id and a wrong password get one answer, in as long a time, and so do their
  // waits once guessed at: nothing tells which ids exist. The server's own log says which it was.
  void loginTellsNoIdFromAnother() {
    const auto middle = StartPlant();
    QVERIFY(middle->Up());
    const QJsonObject wrongPassword = middle->Login(QStringLiteral("demo"), QStringLiteral("demo12345"));
    QCOMPARE(Refusal(wrongPassword), QStringLiteral("80002"));
    QVERIFY2(middle->LastCallLine().contains("[wrong password]"), middle->LastCallLine());
    const double checkTime = wrongPassword.value(QStringLiteral("Duration")).toDouble();
    for (const QString& id : {QStringLiteral("nobody"), QStringLiteral("DEMO"), QStringLiteral("' OR '1'='1")}) {
      const QJsonObject unknown = middle->Login(id, QStringLiteral("demo1234"));
      QCOMPARE(AnswerPart(unknown), AnswerPart(wrongPassword));
      QVERIFY2(middle->LastCallLine().contains("[unknown id]"), middle->LastCallLine());
      // Without a password check of its own an unknown id is answered a hundred times sooner.
      QVERIFY2(
          unknown.value(QStringLiteral("Duration")).toDouble() > checkTime / 5,
          qPrintable(
              QStringLiteral("%1 s against %2 s").arg(unknown.value(QStringLiteral("Duration")).toDouble()).arg(checkTime)));
    }

    for (int guess = 1; guess < 5; ++guess)
      QCOMPARE(Refusal(middle->Login(QStringLiteral("demo"), QStringLiteral("guess-%1").arg(guess))),
               QStringLiteral("80002"));
    for (int guess = 0; guess < 4; ++guess)
      QCOMPARE(Refusal(middle->Login(QStringLiteral("nobody"), QStringLiteral("guess-%1").arg(guess))),
               QStringLiteral("80002"));
    const QJsonObject knownWaits = middle->Login(QStringLiteral("demo"), QStringLiteral("demo1234"));
    const QJsonObject unknownWaits = middle->Login(QStringLiteral("nobody"), QStringLiteral("demo1234"));
    QCOMPARE(Refusal(knownWaits), QStringLiteral("unchecked"));
    QCOMPARE(AnswerPart(unknownWaits), AnswerPart(knownWaits));
  }

  void guessingMakesTheLoginWait_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("guessedIds");  // one wrong password each
    QTest::addColumn<bool>("othersLogIn");        // another id from the same address gets in meanwhile
    QTest::newRow("one id guessed at") << QStringList{} << QStringList(5, QStringLiteral("demo")) << true;
    QTest::newRow("one address guessing") << QStringList{QStringLiteral("--login-address-failures"), QStringLiteral("3")}
                                          << QStringList{QStringLiteral("qc"), QStringLiteral("admin"),
                                                         QStringLiteral("nobody")}
                                          << false;
  }

  // After the failures in a row the right password is refused, unchecked, until the wait is
  // over; asking again meanwhile does not lengthen it, and once it is over the login gets in.
  void guessingMakesTheLoginWait() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, guessedIds);
    QFETCH(bool, othersLogIn);
    const auto middle = StartPlant(options + QStringList{QStringLiteral("--login-delay-ms"), QStringLiteral("1000")});
    QVERIFY(middle->Up());
    for (const QString& id : guessedIds)
      QCOMPARE(Refusal(middle->Login(id, QStringLiteral("guess"))), QStringLiteral("80002"));
    QElapsedTimer sinceLastFailure;
    sinceLastFailure.start();

    const QJsonObject waits = middle->Login(QStringLiteral("demo"), QStringLiteral("demo1234"));
    QCOMPARE(Refusal(waits), QStringLiteral("unchecked"));
    QCOMPARE(waits.value(QStringLiteral("Message")).toString(), QStringLiteral("Too many failed logins: try again in 1 s."));
    QCOMPARE(waits.value(QStringLiteral("Row Count")).toInt(), 0);
    QVERIFY2(middle->LastCallLine().contains("not checked: "), middle->LastCallLine());
    if (othersLogIn) QCOMPARE(Refusal(middle->Login(QStringLiteral("qc"), QStringLiteral("qc1234"))), QString());

    QCOMPARE(Refusal(LoginAfterTheWait(*middle, QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    // Not let in before the wait was over (the wait began a little before this clock).
    QVERIFY2(sinceLastFailure.elapsed() >= 900, qPrintable(QString::number(sinceLastFailure.elapsed())));
    QCOMPARE(DbRows(middle->DbPath(), QStringLiteral("SELECT last_login <> '' FROM pda_user WHERE user_id = 'demo'")),
             QList<QStringList>{{QStringLiteral("1")}});
  }

  // The wait doubles with each failure past the count, up to its most; a login that gets in
  // ends the row.
  void waitGrowsWithTheFailures() {
    const auto middle = StartPlant({QStringLiteral("--login-delay-ms"), QStringLiteral("300"),
                                    QStringLiteral("--login-max-delay-ms"), QStringLiteral("600")});
    QVERIFY(middle->Up());
    const QString demo = QStringLiteral("demo");
    for (int guess = 0; guess < 5; ++guess)
      QCOMPARE(Refusal(middle->Login(demo, QStringLiteral("guess"))), QStringLiteral("80002"));
    // Each row: the failures in a row, the longest wait then and the least it can have left.
    for (const auto& [failures, most, least] : {std::tuple{5, 300, 150}, {6, 600, 300}, {7, 600, 300}}) {
      QCOMPARE(Refusal(middle->Login(demo, QStringLiteral("guess"))), QStringLiteral("unchecked"));
      const auto [logged, waitMs] = LoggedWait(middle->LastCallLine());
      QCOMPARE(logged, failures);
      QVERIFY2(waitMs <= most && waitMs > least, qPrintable(QString::number(waitMs)));
      // The next guess once the wait is over is checked again.
      QCOMPARE(Refusal(LoginAfterTheWait(*middle, demo, QStringLiteral("guess"))), QStringLiteral("80002"));
    }
    QCOMPARE(Refusal(LoginAfterTheWait(*middle, demo, QStringLiteral("demo1234"))), QString());
    for (int guess = 0; guess < 4; ++guess)
      QCOMPARE(Refusal(middle->Login(demo, QStringLiteral("guess"))), QStringLiteral("80002"));
    QCOMPARE(Refusal(middle->Login(demo, QStringLiteral("demo1234"))), QString());
  }

  // Guesses sent all at once get no more password checks than guesses sent in turn.
  void aBurstOfGuessesGetsNoMoreChecks() {
    const auto middle = StartPlant();
    QVERIFY(middle->Up());
    QList<QNetworkReply*> burst;
    for (int guess = 0; guess < 12; ++guess)
      burst << middle->Send(QString(), QStringLiteral("commit"), kLogin,
                            {QStringLiteral("demo"), QStringLiteral("guess-%1").arg(guess)});
    QStringList refusals;
    for (QNetworkReply* reply : burst) refusals << Refusal(middle->Envelope(reply));
    QCOMPARE(refusals.count(QStringLiteral("80002")), 5);
    QCOMPARE(refusals.count(QStringLiteral("unchecked")), 7);
  }

  // A PDA id is taken only from the address its login came from, and records its login's user
  // whatever the call names; a handheld that moved to another address logs in again.
  void callsBelongToTheLoginsAddress() {
    const auto middle = StartPlant();
    QVERIFY(middle->Up());
    const QHostAddress here(QStringLiteral("127.0.0.1"));
    const QHostAddress elsewhere(QStringLiteral("127.0.0.2"));
    const QUrl pda = middle->PdaUrl();
    const QStringList lookUp = {QStringLiteral("6020"), QStringLiteral("M0000004")};
    const QString lotLookUp = QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604");
    const QStringList move = {QStringLiteral("6020"), QStringLiteral("8240"), QString(), QStringLiteral("M0000004:!"),
                              QStringLiteral("admin")};
    QCOMPARE(Refusal(CallFrom(here, pda, QString(), QStringLiteral("commit"), kLogin,
                              {QStringLiteral("demo"), QStringLiteral("demo1234")})),
             QString());
    for (const auto& [ftype, fname, params] :
         {std::tuple{QStringLiteral("select"), lotLookUp, lookUp}, {QStringLiteral("insert"), kMove, move}})
      QCOMPARE(Refusal(CallFrom(elsewhere, pda, QStringLiteral("PDA-0001"), ftype, fname, params)), QStringLiteral("80001"));
    QCOMPARE(DbRows(middle->DbPath(), QStringLiteral("SELECT slcode FROM lot WHERE lot_id = 'M0000004'")),
             QList<QStringList>{{QStringLiteral("1000")}});

    QCOMPARE(Refusal(CallFrom(here, pda, QStringLiteral("PDA-0001"), QStringLiteral("insert"), kMove, move)), QString());
    QCOMPARE(DbRows(middle->DbPath(), QStringLiteral("SELECT slcode, edit_user FROM lot WHERE lot_id = 'M0000004'")),
             (QList<QStringList>{{QStringLiteral("8240"), QStringLiteral("demo")}}));

    // Logged in again from elsewhere: the old address is no longer taken.
    QCOMPARE(Refusal(CallFrom(elsewhere, pda, QString(), QStringLiteral("commit"), kLogin,
                              {QStringLiteral("demo"), QStringLiteral("demo1234")})),
             QString());
    QCOMPARE(Refusal(CallFrom(elsewhere, pda, QStringLiteral("PDA-0001"), QStringLiteral("select"), lotLookUp, lookUp)),
             QString());
    QCOMPARE(Refusal(CallFrom(here, pda, QStringLiteral("PDA-0001"), QStringLiteral("select"), lotLookUp, lookUp)),
             QStringLiteral("80001"));
  }

  // Calls are answered side by side: a handheld's look-up does not wait for a write that waits
  // for the database (another process holds its lock), nor for a burst of password guesses, nor
  // does a refusal that needs no database.
  void aLookUpWaitsForNoOtherCall() {
    const auto middle = StartPlant();
    QVERIFY(middle->Up());
    QCOMPARE(Refusal(middle->Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    const QStringList lookUp = {QStringLiteral("6020"), QStringLiteral("M0000004")};
    const QString lotLookUp = QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604");

    TWriteLock lock(middle->DbPath());
    QVERIFY(lock.Held());
    QNetworkReply* write = middle->Send(
        QStringLiteral("PDA-0001"), QStringLiteral("insert"), kMove,
        {QStringLiteral("6020"), QStringLiteral("8240"), QString(), QStringLiteral("M0000004:!"), QStringLiteral("demo")});
    QList<QNetworkReply*> guesses;
    for (int guess = 0; guess < 4; ++guess)
      guesses << middle->Send(QString(), QStringLiteral("commit"), kLogin,
                              {QStringLiteral("qc"), QStringLiteral("guess-%1").arg(guess)});
    QNetworkReply* scan = middle->Send(QStringLiteral("PDA-0001"), QStringLiteral("select"), lotLookUp, lookUp);
    // A list over the cap is refused at once, never queued behind the writes.
    QNetworkReply* overlong = middle->Send(QStringLiteral("PDA-0001"), QStringLiteral("insert"), kMove,
                                           {QStringLiteral("6020"), QStringLiteral("8240"), QString(),
                                            QStringLiteral("M0000004:!").repeated(2001), QStringLiteral("demo")});
    // The write waits up to 3 s for the lock, which is held until the look-up has its answer.
    QVERIFY(FinishesWithin(scan, 2500));
    QVERIFY(FinishesWithin(overlong, 500));
    QVERIFY(!write->isFinished());
    QCOMPARE(Refusal(middle->Envelope(overlong)), QStringLiteral("80090"));
    const QJsonObject scanned = middle->Envelope(scan);
    QCOMPARE(Rows(scanned), 1);
    lock.Release();
    QCOMPARE(Refusal(middle->Envelope(write)), QString());
    for (QNetworkReply* guess : guesses) QCOMPARE(Refusal(middle->Envelope(guess)), QStringLiteral("80002"));
  }

  // At the cap on connections, a connection whose request has come is never cut off to make
  // room: new connections wait for one to be done, and every request is answered.
  void theCapCutsOffNoSentRequest() {
    const auto middle = StartPlant({QStringLiteral("--max-connections"), QStringLiteral("2")});
    QVERIFY(middle->Up());
    QCOMPARE(Refusal(middle->Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    TWriteLock lock(middle->DbPath());
    QVERIFY(lock.Held());
    // Handhelds of their own (a connection each), every one writing while the lock is held.
    std::vector<std::unique_ptr<QNetworkAccessManager>> handhelds;
    QList<QNetworkReply*> writes;
    for (const char* lot : {"M0000003", "M0000005", "M0000040"}) {
      handhelds.push_back(std::make_unique<QNetworkAccessManager>());
      handhelds.back()->setProxy(QNetworkProxy::NoProxy);
      QNetworkRequest request(middle->PdaUrl());
      request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
      writes << handhelds.back()->post(request,
                                       CallBody(QStringLiteral("PDA-0001"), QStringLiteral("insert"), kMove,
                                                {QStringLiteral("6020"), QStringLiteral("8240"), QString(),
                                                 QString::fromLatin1(lot) + QStringLiteral(":!"), QStringLiteral("demo")}));
    }
    QTest::qWait(300);
    lock.Release();
    for (QNetworkReply* write : writes) {
      QVERIFY(FinishesWithin(write, 10000));
      QCOMPARE(write->error(), QNetworkReply::NoError);
      QCOMPARE(Refusal(QJsonDocument::fromJson(write->readAll()).object()), QString());
    }
    QCOMPARE(DbRows(middle->DbPath(), QStringLiteral("SELECT count(*) FROM lot WHERE slcode = '8240' AND lot_id IN "
                                                     "('M0000003', 'M0000005', 'M0000040')")),
             QList<QStringList>{{QStringLiteral("3")}});
  }

  void overlongListsAreRefusedBeforeAnySql_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("slcode");  // of the lot afterwards
    QTest::newRow("as many as a call takes") << 2000 << ""
                                             << "8240";
    QTest::newRow("one more") << 2001 << "80090"
                              << "1000";
    QTest::newRow("a megabyte") << 100000 << "80090"
                                << "1000";
  }

  // A list longer than a handheld ever sends is refused at once, its items untouched.
  void overlongListsAreRefusedBeforeAnySql() {
    QFETCH(int, items);
    QFETCH(QString, refusal);
    QFETCH(QString, slcode);
    const auto middle = StartPlant();
    QVERIFY(middle->Up());
    QCOMPARE(Refusal(middle->Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    QString lots;
    for (int i = 0; i < items; ++i) lots += QStringLiteral("M0000004:!");
    const QJsonObject move =
        middle->Call(QStringLiteral("PDA-0001"), QStringLiteral("insert"), kMove,
                     {QStringLiteral("6020"), QStringLiteral("8240"), QString(), lots, QStringLiteral("demo")});
    QCOMPARE(Refusal(move), refusal);
    if (!refusal.isEmpty()) {
      QCOMPARE(move.value(QStringLiteral("Message")).toString(),
               QStringLiteral("The list holds more items than one call takes."));
      QCOMPARE(move.value(QStringLiteral("Exception Reason")).toString(),
               QStringLiteral("%1: LOTS holds %2 items; one call takes at most 2000").arg(kMove).arg(items));
      // Moving them item by item would take seconds.
      QVERIFY2(move.value(QStringLiteral("Duration")).toDouble() < 1,
               qPrintable(QString::number(move.value(QStringLiteral("Duration")).toDouble())));
    }
    QCOMPARE(DbRows(middle->DbPath(), QStringLiteral("SELECT slcode FROM lot WHERE lot_id = 'M0000004'")),
             QList<QStringList>{{slcode}});
  }
};

QTEST_GUILESS_MAIN(TestMiddleServerGuard)
#include "test_middle_server_guard.moc"
