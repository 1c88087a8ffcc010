// Looking after the middle-server stand-in as plant IT does: an online backup while handhelds
// write, logins added, re-passworded and withdrawn from the command line, and a log file that a
// log rotation can move away. The real executable, its database read back.

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include "tools/middle_server_calls.h"

namespace {

const QString kMove = QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522");

QString Refusal(const QJsonObject& envelope) {
  if (!envelope.value(QStringLiteral("Is Exception")).toBool()) return QString();
  const QString code = envelope.value(QStringLiteral("Exception NumStr")).toString();
  return code.isEmpty() ? envelope.value(QStringLiteral("Exception Type")).toString() : code;
}

// Runs one command of the executable on the database at path, with input on standard input;
// its exit code and what it printed.
struct TCommand {
  int exitCode = -1;
  QString out;
  QString err;
};
TCommand Run(const QString& path, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(QStringLiteral(MARVOLT_MIDDLE_EXE), QStringList{QStringLiteral("--db"), path} + arguments);
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(30000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

QStringList MoveOf(const QString& lot, const QString& slcode) {
  return {QStringLiteral("6020"), slcode, QString(), lot + QStringLiteral(":!"), QStringLiteral("someone")};
}

}  // namespace

class TestMiddleServerAdmin : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir FDir;

 private slots:
  void initTestCase() { QVERIFY(FDir.isValid()); }

  // A backup taken while the server runs holds every table and every answered write; the
  // server, started on the copy, serves it as it was.
  void backupIsWholeWhileTheServerWrites() {
    const QString path = FDir.filePath(QStringLiteral("live.db"));
    const QString copy = FDir.filePath(QStringLiteral("copy.db"));
    {
      TMiddle middle(path, {});
      QVERIFY(middle.Up());
      QCOMPARE(Refusal(middle.Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
      QCOMPARE(Refusal(middle.Call(QStringLiteral("PDA-0001"), QStringLiteral("insert"), kMove,
                                   MoveOf(QStringLiteral("M0000004"), QStringLiteral("8240")))),
               QString());
      // Another write under way while the copy is made.
      QNetworkReply* during = middle.Send(QStringLiteral("PDA-0001"), QStringLiteral("insert"), kMove,
                                          MoveOf(QStringLiteral("M0000005"), QStringLiteral("8240")));
      const TCommand backup = Run(path, {QStringLiteral("--backup"), copy});
      QCOMPARE(backup.exitCode, 0);
      QCOMPARE(Refusal(middle.Envelope(during)), QString());
      QVERIFY(!QFile::exists(copy + QStringLiteral(".part")));
    }
    QCOMPARE(DbRows(copy, QStringLiteral("PRAGMA integrity_check")), QList<QStringList>{{QStringLiteral("ok")}});
    QCOMPARE(DbRows(copy, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")),
             DbRows(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")));
    QCOMPARE(DbRows(copy, QStringLiteral("SELECT slcode FROM lot WHERE lot_id = 'M0000004'")),
             QList<QStringList>{{QStringLiteral("8240")}});
    // Restored: the copy is a plant database the server opens as it is.
    TMiddle restored(copy, {});
    QVERIFY(restored.Up());
    QCOMPARE(Refusal(restored.Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    QCOMPARE(Run(path, {QStringLiteral("--backup"), FDir.filePath(QStringLiteral("no/such/folder/x.db"))}).exitCode, 1);
  }

  // A user added from the command line logs in from a handheld and is the user its writes
  // record; a new password replaces the old; a withdrawn login ends at once and cannot be made
  // again. The password never appears on the command line.
  void usersAreLookedAfterFromTheCommandLine() {
    const QString path = FDir.filePath(QStringLiteral("users.db"));
    TMiddle middle(path, {});
    QVERIFY(middle.Up());
    const TCommand added = Run(
        path,
        {QStringLiteral("--add-user"), QStringLiteral("kim"), QStringLiteral("--user-name"), QStringLiteral("Kim Worker")},
        "first-pass\n");
    QCOMPARE(added.exitCode, 0);
    QCOMPARE(added.out.trimmed(), QStringLiteral("added kim with PDA id PDA-0003"));
    const QJsonObject login = middle.Login(QStringLiteral("kim"), QStringLiteral("first-pass"));
    QCOMPARE(Refusal(login), QString());
    QCOMPARE(
        login.value(QStringLiteral("Data")).toArray().at(0).toObject().value(QStringLiteral("FieldName_001")).toString(),
        QStringLiteral("Kim Worker"));
    QCOMPARE(Refusal(middle.Call(QStringLiteral("PDA-0003"), QStringLiteral("insert"), kMove,
                                 MoveOf(QStringLiteral("M0000004"), QStringLiteral("8240")))),
             QString());
    QCOMPARE(DbRows(path, QStringLiteral("SELECT edit_user FROM lot WHERE lot_id = 'M0000004'")),
             QList<QStringList>{{QStringLiteral("kim")}});

    // Refused, the database as it was: a second kim, a password no handheld can send.
    QCOMPARE(Run(path, {QStringLiteral("--add-user"), QStringLiteral("kim")}, "other\n").exitCode, 1);
    const TCommand unsendable = Run(path, {QStringLiteral("--set-password"), QStringLiteral("kim")}, "new;pass\n");
    QCOMPARE(unsendable.exitCode, 1);
    QVERIFY2(!unsendable.err.contains(QStringLiteral("new;pass")), qPrintable(unsendable.err));
    QCOMPARE(Run(path, {QStringLiteral("--set-password"), QStringLiteral("nobody")}, "whatever\n").exitCode, 1);

    QCOMPARE(Run(path, {QStringLiteral("--set-password"), QStringLiteral("kim")}, "second-pass\n").exitCode, 0);
    QCOMPARE(Refusal(middle.Login(QStringLiteral("kim"), QStringLiteral("first-pass"))), QStringLiteral("80002"));
    QCOMPARE(Refusal(middle.Login(QStringLiteral("kim"), QStringLiteral("second-pass"))), QString());

    QCOMPARE(Run(path, {QStringLiteral("--disable-user"), QStringLiteral("kim")}).exitCode, 0);
    QCOMPARE(Refusal(middle.Call(QStringLiteral("PDA-0003"), QStringLiteral("insert"), kMove,
                                 MoveOf(QStringLiteral("M0000004"), QStringLiteral("1000")))),
             QStringLiteral("80001"));
    QCOMPARE(Refusal(middle.Login(QStringLiteral("kim"), QStringLiteral("second-pass"))), QStringLiteral("80002"));
    QCOMPARE(Refusal(middle.Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
  }

  // A plant started empty holds no sample data: its first login is added from the command line,
  // which creates the database.
  void anEmptyPlantStartsWithItsFirstLogin() {
    const QString path = FDir.filePath(QStringLiteral("empty.db"));
    QCOMPARE(Run(path, {QStringLiteral("--set-password"), QStringLiteral("kim")}, "first-pass\n").exitCode, 1);
    QVERIFY(!QFile::exists(path));
    const TCommand added =
        Run(path, {QStringLiteral("--empty"), QStringLiteral("--add-user"), QStringLiteral("kim")}, "first-pass\n");
    QCOMPARE(added.exitCode, 0);
    QCOMPARE(added.out.trimmed(), QStringLiteral("added kim with PDA id PDA-0001"));
    QCOMPARE(DbRows(path, QStringLiteral("SELECT (SELECT count(*) FROM pda_user), (SELECT count(*) FROM lot), "
                                         "(SELECT count(*) FROM warehouse)")),
             (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}}));
    TMiddle middle(path, {QStringLiteral("--empty")});
    QVERIFY(middle.Up());
    QCOMPARE(Refusal(middle.Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QStringLiteral("80002"));
    QCOMPARE(Refusal(middle.Login(QStringLiteral("kim"), QStringLiteral("first-pass"))), QString());
  }

  // The log goes to its file, a line per call and no password; after the file is moved away
  // and the server is sent SIGHUP, the next lines go to a new file at the same path.
  void logFileFollowsARotation() {
    const QString log = FDir.filePath(QStringLiteral("middle.log"));
    const QString rotated = log + QStringLiteral(".1");
    TMiddle middle(FDir.filePath(QStringLiteral("logged.db")), {QStringLiteral("--log"), log});
    QVERIFY(middle.Up());
    QCOMPARE(Refusal(middle.Login(QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    const auto text = [](const QString& file) {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QTRY_VERIFY(text(log).contains(QStringLiteral("fn_pda_base_select_login (demo;********)")));
    QVERIFY(!text(log).contains(QStringLiteral("demo1234")));

    QVERIFY(QFile::rename(log, rotated));
    ::kill(pid_t(middle.ProcessId()), SIGHUP);
    QCOMPARE(Refusal(middle.Login(QStringLiteral("qc"), QStringLiteral("qc1234"))), QString());
    QTRY_VERIFY(text(log).contains(QStringLiteral("fn_pda_base_select_login (qc;********)")));
    QVERIFY(!text(log).contains(QStringLiteral("(demo;")));
    QVERIFY(!text(rotated).contains(QStringLiteral("(qc;")));
  }
};

QTEST_GUILESS_MAIN(TestMiddleServerAdmin)
#include "test_middle_server_admin.moc"
