// The middle-server stand-in, driven over HTTP as the handheld drives it: the real executable on
// free ports with a fresh sample plant.

#include <QDate>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPasswordDigestor>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sodium.h>

#include "tools/middle_server_calls.h"

namespace {

// Status stays 0 when the request had not finished by the time-out in Http or no HTTP status came
// back, so a comparison with 200, 400 or 413 fails by value.
struct THttpAnswer {
  int status = 0;
  QByteArray body;
};

// One row of a walk through the sample plant: what is sent and what must come back.
struct TExpect {
  // walkThroughThePlant tells the kinds apart by the text alone: whatever begins with "80" is
  // taken as a refusal, so a count of 80 rows could not be written here.
  QString outcome;   // "80011": refused with that code; "N": N rows; "+": at least one row
  // A prefix, so a row may state just the cells it cares about: "Y;F0000013" would also accept a
  // date after the lot. Left empty, the row's content is not looked at.
  QString firstRow;  // the first row's cells joined with ";" must begin with this
};

QString CellText(const QJsonValue& value) {
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
  return value.toString();
}

// Starts the real executable on free ports with the database at dbPath; empty URLs when it did
// not come up.
struct TMiddleUrls {
  QUrl pda;
  QUrl downloads;
};
// Port 0 lets the system pick free ports, so several servers can run side by side; the addresses
// are then known from nothing but the lines the server prints at its start, which are parsed
// below.
TMiddleUrls StartMiddle(QProcess& server, const QString& dbPath, const QStringList& options = {}) {
  server.setProgram(QStringLiteral(MARVOLT_MIDDLE_EXE));
  server.setArguments(QStringList{QStringLiteral("--db"), dbPath, QStringLiteral("--port"), QStringLiteral("0"),
                                  QStringLiteral("--download-port"), QStringLiteral("0")} +
                      options);
  server.start();
  if (!server.waitForStarted(5000)) return {};
  // Output arrives in pieces of any size, so they are joined until two line ends are in. The 10
  // seconds count anew for each piece, and a server that ends or stays silent leaves a short
  // banner for the check below.
  QByteArray banner;
  while (banner.count('\n') < 2 && server.waitForReadyRead(10000)) banner += server.readAllStandardOutput();
  const QRegularExpressionMatch pda =
      QRegularExpression(QStringLiteral("middle server (\\S+)")).match(QString::fromUtf8(banner));
  const QRegularExpressionMatch downloads =
      QRegularExpression(QStringLiteral("downloads (\\S+)")).match(QString::fromUtf8(banner));
  // Both addresses or neither: a caller that finds pda filled can count on downloads as well, and
  // tests check pda alone.
  if (!pda.hasMatch() || !downloads.hasMatch()) {
    qWarning() << banner << server.readAllStandardError();
    return {};
  }
  return {QUrl(pda.captured(1)), QUrl(downloads.captured(1))};
}

// The wait matters where a test edits the database next or starts the same QProcess again, as a
// QProcess does not start while its process still runs.
void StopMiddle(QProcess& server) {
  server.terminate();
  server.waitForFinished(5000);
}

}  // namespace

// QFETCH and addColumn carry TExpect inside a QVariant, which needs the type declared to the
// meta-type system. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TExpect)

class TestMiddleServer : public QObject {
  Q_OBJECT

 private:
  // Holds the databases of all the servers started here. Declared before FServer and so destroyed
  // after it: the folder is removed once the process object is gone.
  QTemporaryDir FDir;
  // The server shared by the tests that start none of their own. They see one another's writes,
  // and QtTest runs the slots in the order they are declared, so moving a test or changing its
  // lots can alter what a later one finds.
  QProcess FServer;
  QNetworkAccessManager FNet;
  QUrl FPdaUrl;
  QUrl FDownloadUrl;
  // Read once per run, so that the look-ups by date and the count lists all name the same day.
  QString FToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

  // One blocking HTTP exchange: a POST when a body is given, even an empty one, and a GET when the
  // pointer is null.
  THttpAnswer Http(const QUrl& url, const QByteArray* postBody = nullptr) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=UTF-8"));
    QNetworkReply* reply = postBody ? FNet.post(request, *postBody) : FNet.get(request);
    // The network access manager works through the event loop, so a local loop runs until the
    // reply is finished or 5 seconds are over. Timers started by a test before the call fire in
    // this loop too.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when the reply came early
    // ends with the loop instead of calling into it later.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    THttpAnswer answer;
    // A reply cut off by the timer is not read; its answer keeps status 0 and an empty body.
    if (reply->isFinished()) {
      answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      answer.body = reply->readAll();
    }
    reply->deleteLater();
    return answer;
  }

  QJsonObject CallAt(const QUrl& url, const QString& fuser, const QString& ftype, const QString& fname,
                     const QStringList& params) {
    // CallBody joins the parameters and closes the last one with ";", so {"6020", "M0000004"} goes
    // out as "6020;M0000004;".
    const QByteArray body = CallBody(fuser, ftype, fname, params);
    const THttpAnswer answer = Http(url, &body);
    // The warning names the function, since a body that is no JSON object comes back as an empty
    // envelope and would otherwise fail later without a cause.
    if (answer.status != 200) qWarning() << fname << "answered HTTP" << answer.status << answer.body;
    return QJsonDocument::fromJson(answer.body).object();
  }

  // A call from the handheld of the demo login.
  QJsonObject Call(const QString& ftype, const QString& fname, const QStringList& params) {
    // PDA-0001 is the id that the demo login hands out; initTestCase logs in before any test
    // relies on it.
    return CallAt(FPdaUrl, QStringLiteral("PDA-0001"), ftype, fname, params);
  }

  QJsonObject Login(const QUrl& url, const QString& id, const QString& password) {
    // The user member is empty because the PDA id is what this call is there to obtain.
    return CallAt(url, QString(), QStringLiteral("commit"), QStringLiteral("fn_pda_base_select_login"), {id, password});
  }

  static QStringList Row(const QJsonObject& envelope, int row) {
    // A row past the end gives an undefined value and so an empty object: the cells then come back
    // as empty strings, as many as "Column Count" says, and not as a crash.
    const QJsonObject fields = envelope.value(QStringLiteral("Data")).toArray().at(row).toObject();
    QStringList cells;
    // The members are fetched by name in column order, three digits wide: column 2 is
    // FieldName_002. Iterating over the object itself would tie the order to the sorting of its
    // keys.
    for (int column = 0; column < envelope.value(QStringLiteral("Column Count")).toInt(); ++column)
      cells << CellText(fields.value(QStringLiteral("FieldName_%1").arg(column, 3, 10, QLatin1Char('0'))));
    return cells;
  }

  // The refusal code of an answer; the exception type when it failed without one; empty for
  // an answer.
  static QString Refusal(const QJsonObject& envelope) {
    // The empty object of a call that got no envelope has no such key and gives an empty string
    // here as well; Rows gives -1 for it.
    if (!envelope.value(QStringLiteral("Is Exception")).toBool()) return QString();
    // A refusal by the plant's rules carries a code such as "80011". A failure without one, such
    // as a locked database, is told by its type, for example "DatabaseError".
    const QString code = envelope.value(QStringLiteral("Exception NumStr")).toString();
    return code.isEmpty() ? envelope.value(QStringLiteral("Exception Type")).toString() : code;
  }

  // The default of -1 keeps a missing count apart from an answer with 0 rows.
  static int Rows(const QJsonObject& envelope) { return envelope.value(QStringLiteral("Row Count")).toInt(-1); }

  // Rows of a query on the plant database of the tests' shared server.
  QList<QStringList> PlantRows(const QString& sql, const QVariantList& binds = {}) {
    // Reads the file through a connection of its own, past the server, so a test sees what was
    // really stored and not what an answer says.
    return DbRows(FDir.filePath(QStringLiteral("plant.db")), sql, binds);
  }

  // A server of its own on a fresh sample plant at path, with the demo user logged in; an empty
  // address when it did not come up.
  QUrl StartOwnPlant(QProcess& server, const QString& path) {
    // The login belongs to the start, because the server takes calls only from a PDA id that a
    // login has handed out, and a fresh database has none.
    const QUrl pda = StartMiddle(server, path).pda;
    if (pda.isEmpty() || !Refusal(Login(pda, QStringLiteral("demo"), QStringLiteral("demo1234"))).isEmpty()) return QUrl();
    return pda;
  }

  // The lot rows a warehouse-move scan finds for a label, lot or box id.
  QList<QStringList> StockRows(const QString& category, const QString& label) {
    const QJsonObject answer =
        Call(QStringLiteral("select"), QStringLiteral("fn_pda_warehouse_move_%1_select_lot_250604").arg(category),
             {QStringLiteral("6020"), label});
    // As the tests read these rows, cell 0 is the item, 1 the quantity, 2 the lot id, 4 the step,
    // 5 the warehouse and 7 the rack.
    QList<QStringList> rows;
    // A refused scan has no rows either, so an empty list means no stock or a refusal; a test that
    // must know which calls the function itself and asks Refusal.
    for (int i = 0; i < Rows(answer); ++i) rows << Row(answer, i);
    return rows;
  }

 private slots:
  void initTestCase() {
    // A proxy configured on the machine must not come between the test and the loopback address.
    FNet.setProxy(QNetworkProxy::NoProxy);
    QVERIFY(FDir.isValid());
    // libsodium has to be initialised before the Argon2id hash of a later data function is made.
    // It returns 1 when that was done already, hence the comparison with 0 instead of equality.
    QVERIFY(sodium_init() >= 0);
    const TMiddleUrls urls = StartMiddle(FServer, FDir.filePath(QStringLiteral("plant.db")));
    QVERIFY(!urls.pda.isEmpty());
    FPdaUrl = urls.pda;
    FDownloadUrl = urls.downloads;
    QCOMPARE(FPdaUrl.path(), QStringLiteral("/pda/"));
    // Writes are taken only from a PDA id a login has handed out.
    QCOMPARE(Refusal(Login(FPdaUrl, QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
  }

  void cleanupTestCase() { StopMiddle(FServer); }

  // Three kinds of answer that must share one shape: rows, a refusal by the function, and a call
  // of a function the server does not have.
  void envelopeHasEveryKeyWithItsType_data() {
    QTest::addColumn<QString>("ftype");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QStringList>("params");
    QTest::newRow("rows") << "select"
                          << "fn_pda_warehouse_move_inv_select_lot_250604"
                          << QStringList{"6020", "P910088Q100S250301010001116300"};
    QTest::newRow("refusal") << "commit"
                             << "fn_pda_base_select_login" << QStringList{"nobody", "x"};
    // Even a name the server does not know is answered with the full envelope, with the name it
    // was asked for in "Function Name".
    QTest::newRow("unknown function") << "select"
                                      << "fn_pda_no_such_function" << QStringList{"6020"};
  }

  void envelopeHasEveryKeyWithItsType() {
    QFETCH(QString, ftype);
    QFETCH(QString, fname);
    QFETCH(QStringList, params);
    const QJsonObject envelope = Call(ftype, fname, params);
    // The type of each member is fixed as well as its presence: value() gives Undefined for an
    // absent key, which equals none of the types listed.
    const QList<std::pair<const char*, QJsonValue::Type>> keys = {
        {"Function Name", QJsonValue::String},    {"Param List", QJsonValue::Array},
        {"Request Time", QJsonValue::String},     {"Write Time", QJsonValue::String},
        {"Duration", QJsonValue::Double},         {"Is Error", QJsonValue::Bool},
        {"Is Exception", QJsonValue::Bool},       {"Exception Type", QJsonValue::String},
        {"Exception Reason", QJsonValue::String}, {"Exception NumStr", QJsonValue::String},
        {"Message", QJsonValue::String},          {"Row Count", QJsonValue::Double},
        {"Column Count", QJsonValue::Double},     {"Data", QJsonValue::Array}};
    for (const auto& [key, type] : keys) QVERIFY2(envelope.value(QLatin1String(key)).type() == type, key);
    QCOMPARE(envelope.value(QStringLiteral("Function Name")).toString(), fname);
    // JSON has a single number type, so a whole number is shown by a trip through qint64: 8 comes
    // back as 8, while 2.5 would come back as 2 and differ.
    for (const char* integer : {"Row Count", "Column Count"}) {
      const double value = envelope.value(QLatin1String(integer)).toDouble();
      QCOMPARE(value, double(qint64(value)));
    }
    // Holds for the refusal too, where the count must agree with whatever "Data" holds.
    QCOMPARE(envelope.value(QStringLiteral("Data")).toArray().size(), Rows(envelope));
  }

  // Row members are FieldName_000...; numeric data travels as JSON numbers, codes as strings.
  void rowsCarryNumbersAsNumbers() {
    const QJsonObject envelope =
        Call(QStringLiteral("select"), QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604"),
             {QStringLiteral("6020"), QStringLiteral("M0000004")});
    // Fixes the width of this look-up, which Row and StockRows depend on: a column put in front
    // would shift every cell the tests read by number.
    QCOMPARE(envelope.value(QStringLiteral("Column Count")).toInt(), 8);
    const QJsonObject row = envelope.value(QStringLiteral("Data")).toArray().at(0).toObject();
    // keys() returns the names sorted, so this compares the whole set: a missing member, an extra
    // one or another padding of the number fails.
    QCOMPARE(row.keys(), (QStringList{"FieldName_000", "FieldName_001", "FieldName_002", "FieldName_003", "FieldName_004",
                                      "FieldName_005", "FieldName_006", "FieldName_007"}));
    QVERIFY(row.value(QStringLiteral("FieldName_001")).isDouble());  // QTY
    QCOMPARE(row.value(QStringLiteral("FieldName_001")).toDouble(), 250.0);
    // A warehouse code looks like a number but must stay a string, or a code with leading zeros
    // would lose them.
    QVERIFY(row.value(QStringLiteral("FieldName_005")).isString());  // SLCODE "1000"
    QCOMPARE(row.value(QStringLiteral("FieldName_005")).toString(), QStringLiteral("1000"));
  }

  // The one version accepted here is the one the later tests use to ask whether a server still
  // answers.
  void versionCheck_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("rows");
    QTest::newRow("accepted") << "250605.1" << 1;
    QTest::newRow("older") << "250604.1" << 0;
  }

  void versionCheck() {
    QFETCH(QString, version);
    QFETCH(int, rows);
    const QJsonObject envelope = Call(QStringLiteral("select"), QStringLiteral("fn_pda_base_select_version"), {version});
    // An older version is told by an answer without rows; it is not a refusal, so both data rows
    // expect an empty code.
    QCOMPARE(Refusal(envelope), QString());
    QCOMPARE(Rows(envelope), rows);
    if (rows) QCOMPARE(Row(envelope, 0), QStringList{version});
  }

  // Every refused login expects the same code 80002, whichever of the two values is wrong.
  void login_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("demo") << "demo"
                          << "demo1234"
                          << "";
    // An unknown id is refused as a wrong password is: ids cannot be listed by guessing.
    QTest::newRow("wrong password") << "demo"
                                    << "demo12345"
                                    << "80002";
    QTest::newRow("unknown id") << "nobody"
                                << "demo1234"
                                << "80002";
    // Pasted into the text of a query, this id would make its condition true for any user; bound
    // as a value it names nobody. The password is a distinct text, so the log check in login has
    // something to look for.
    QTest::newRow("quoted id") << "' OR '1'='1"
                               << "secret-x1"
                               << "80002";
    // The same text in the password's place, beside an id that does exist.
    QTest::newRow("quoted password") << "demo"
                                     << "' OR '1'='1"
                                     << "80002";
  }

  void login() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    // Empties the pipe first, so the check at the end sees what this call logged and nothing
    // older.
    FServer.readAllStandardError();
    const QJsonObject envelope = Call(QStringLiteral("commit"), QStringLiteral("fn_pda_base_select_login"), {id, password});
    QCOMPARE(Refusal(envelope), refusal);
    if (refusal.isEmpty()) {
      // The row a login answers with: the PDA id for all further calls, the user's name and the
      // group.
      QCOMPARE(Row(envelope, 0), (QStringList{"PDA-0001", "Demo Worker", "WH"}));
    } else {
      // A refused login is still an answered call: the type and a message for the worker stand
      // beside the code.
      QCOMPARE(envelope.value(QStringLiteral("Exception Type")).toString(), QStringLiteral("IntegrityError"));
      QVERIFY(!envelope.value(QStringLiteral("Message")).toString().isEmpty());
    }
    // The password is neither echoed nor logged.
    QVERIFY(!envelope.value(QStringLiteral("Param List")).toArray().contains(password));
    // The log comes through the pipe of another process and may arrive after the HTTP answer;
    // qWait runs the event loop, in which QProcess collects it.
    QTest::qWait(50);
    QVERIFY(!FServer.readAllStandardError().contains(password.toUtf8()));
  }

  void receiveTurnsLabelsIntoStock() {
    // Three labels of one item, 100 each. The item code 910088 and the supplier 116300 inside them
    // are the values the barcode look-up below is given beside the label.
    const QStringList labels = {"P910088Q100S250520010001116300", "P910088Q100S250520010002116300",
                                "P910088Q100S250520010003116300"};
    const auto call = [this](const char* ftype, const char* fname, const QStringList& params) {
      return Call(QLatin1String(ftype), QLatin1String(fname), params);
    };
    // One delivery, then its two lines: the receive below has to spread three labels over these
    // two.
    QCOMPARE(Rows(call("select", "fn_pda_inbound_registration_inv_select_plan", {"6020", "181700101"})), 1);
    QCOMPARE(Rows(call("select", "fn_pda_inbound_registration_inv_select_delivery_250421", {"6020", "181700101"})), 2);
    const QJsonObject barcode = call("select", "fn_pda_inbound_registration_inv_select_barcode",
                                     {"6020", labels[0], "910088", "KM-C30002", "116300"});
    QCOMPARE(Row(barcode, 0), (QStringList{"KM-C30002", "910088", "116300", "Hanbit Components"}));

    // The handheld names the first line of the item for every label; the server fills the
    // delivery's two lines of this item in order.
    QString list;
    // An entry is line number, label, item, quantity, date and "01", parted by ":" and closed by
    // ":!", so entries can simply be strung together. The three make 300 of KM-C30002.
    for (const QString& label : labels) list += QStringLiteral("1:%1:KM-C30002:100:2025-05-20:01:!").arg(label);
    const QJsonObject receive =
        call("insert", "fn_pda_inbound_registration_inv_insert_receive", {"6020", "PDA-0001", "181700101", list});
    QCOMPARE(Refusal(receive), QString());

    // Each label must have become exactly one lot with its own quantity; the scan finds it by the
    // text of the label.
    for (const QString& label : labels) {
      const QList<QStringList> stock = StockRows(QStringLiteral("inv"), label);
      QCOMPARE(stock.size(), 1);
      QCOMPARE(stock[0][0], QStringLiteral("KM-C30002"));
      QCOMPARE(stock[0][1], QStringLiteral("100"));
      QVERIFY(stock[0][2].startsWith(u'M'));  // a new lot id
      QCOMPARE(stock[0][4], QStringLiteral("MI"));
      QCOMPARE(stock[0][5], QStringLiteral("1000"));
    }
    // The list is asked for today alone, and other deliveries may stand in it.
    const QJsonObject deliveries =
        call("select", "fn_pda_check_delivery_order_inv_select_delivery", {"6020", FToday, FToday, ""});
    bool complete = false;
    // Cells 1 and 2 are the state and the delivery number; "A" is the state of a delivery received
    // in full. One match anywhere in the list is enough, hence the |=.
    for (int i = 0; i < Rows(deliveries); ++i) complete |= Row(deliveries, i).mid(1, 2) == QStringList{"A", "181700101"};
    QVERIFY(complete);
    // A label already turned into stock is refused by itself with 80036, before any list is sent.
    QCOMPARE(Refusal(call("select", "fn_pda_inbound_registration_inv_select_barcode",
                          {"6020", labels[0], "910088", "KM-C30002", "116300"})),
             QStringLiteral("80036"));
    // The whole list sent again meets a delivery that is complete, which answers 80026, the code
    // the walk expects for the complete delivery 181600001 as well.
    QCOMPARE(
        Refusal(call("insert", "fn_pda_inbound_registration_inv_insert_receive", {"6020", "PDA-0001", "181700101", list})),
        QStringLiteral("80026"));
  }

  // A refusal in the middle of a list undoes the items before it.
  void refusedCommitChangesNothing() {
    const QString good = QStringLiteral("P920145Q250S250519010001116004");
    // The first entry could be received; the second carries a label the plant does not know, with
    // its date left empty. The order matters: the valid one has to be worked on before the refusal
    // for the undoing to show.
    const QString list =
        QStringLiteral("1:%1:KM-T10045:250:2025-05-19:01:!1:P920145Q250S250519019999116004:KM-T10045:250::01:!").arg(good);
    const QJsonObject receive =
        Call(QStringLiteral("insert"), QStringLiteral("fn_pda_inbound_registration_inv_insert_receive"),
             {QStringLiteral("6020"), QStringLiteral("PDA-0001"), QStringLiteral("181700102"), list});
    QCOMPARE(Refusal(receive), QStringLiteral("80037"));
    // Two views of the undone entry: no lot came of its label, and the barcode look-up below still
    // offers the label for receiving, which it would refuse with 80036 had it been taken.
    QVERIFY(StockRows(QStringLiteral("inv"), good).isEmpty());
    QCOMPARE(Rows(Call(QStringLiteral("select"), QStringLiteral("fn_pda_inbound_registration_inv_select_barcode"),
                       {QStringLiteral("6020"), good, QStringLiteral("920145"), QStringLiteral("KM-T10045"), QString()})),
             1);

    // The same rule for a move: M0000005 exists and M9999999 does not, so neither goes to 8240.
    const QJsonObject move = Call(QStringLiteral("insert"), QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522"),
                                  {QStringLiteral("6020"), QStringLiteral("8240"), QString(),
                                   QStringLiteral("M0000005:!M9999999:!"), QStringLiteral("demo")});
    QCOMPARE(Refusal(move), QStringLiteral("80011"));
    // value() gives an empty string where a row or cell is missing, so a lot that vanished fails
    // the comparison instead of ending the program.
    QCOMPARE(StockRows(QStringLiteral("inv"), QStringLiteral("M0000005")).value(0).value(5), QStringLiteral("1000"));
  }

  void warehouseMoveChangesWarehouse() {
    // On the shared server this stays: M0000003 is in 8220 from here on, and the walk's "add lot
    // of other warehouse" expects to be refused for it.
    const QJsonObject move = Call(QStringLiteral("insert"), QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522"),
                                  {QStringLiteral("6020"), QStringLiteral("8220"), QStringLiteral("L1-01"),
                                   QStringLiteral("M0000003:!"), QStringLiteral("demo")});
    QCOMPARE(Refusal(move), QString());
    // The move named the lot by its id; here it is found by its label, so both must lead to the
    // same lot.
    const QStringList lot = StockRows(QStringLiteral("inv"), QStringLiteral("P910088Q100S250315010003116300")).value(0);
    QCOMPARE(lot.value(5), QStringLiteral("8220"));
    QCOMPARE(lot.value(7), QStringLiteral("L1-01"));
  }

  void sqlMetacharactersAreData_data() {
    QTest::addColumn<QString>("text");
    // Quotes of both kinds, a comment mark and a slash, as a worker might type them in a remark.
    QTest::newRow("quote") << "Press 7 'left' -- \"slow\" /x";
    QTest::newRow("always true") << "x' OR '1'='1";
    // Taken as a LIKE pattern this would match any text with at least one character, so a look-up
    // that finds nothing shows that the signs were matched as they stand.
    QTest::newRow("like wildcards") << "%_%";
  }

  // A comment goes out with a mould and comes back as written; as a lookup key it finds nothing.
  void sqlMetacharactersAreData() {
    QFETCH(QString, text);
    const QStringList mould = {QStringLiteral("6020"), QStringLiteral("AS-100540"), QStringLiteral("MD-28036-01")};
    // The text is stored as the comment of the mould's way out, next to the user.
    QCOMPARE(Refusal(Call(QStringLiteral("insert"), QStringLiteral("fn_pda_mold_outbound_insert_execution"),
                          mould + QStringList{QStringLiteral("demo"), text})),
             QString());
    const QJsonObject shown = Call(QStringLiteral("select"), QStringLiteral("fn_pda_mold_inbound_select_moldno"),
                                   {QStringLiteral("6020"), QStringLiteral("MD-28036-01")});
    // Cell 6 of the inbound look-up is the comment given at the way out; it has to be the same
    // text, character for character.
    QCOMPARE(Row(shown, 0).value(6), text);
    // Brings the mould back, so that the next data row can send it out again: a mould that is out
    // is refused with 80020. Later tests also count on MD-28036-01 being in.
    QCOMPARE(Refusal(Call(QStringLiteral("insert"), QStringLiteral("fn_pda_mold_inbound_insert_execution"),
                          mould + QStringList{QStringLiteral("demo"), QStringLiteral("MR-04")})),
             QString());

    QCOMPARE(Rows(Call(QStringLiteral("select"), QStringLiteral("fn_pda_item_lookup_select_item"),
                       {QStringLiteral("6020"), text, QString()})),
             0);
    QVERIFY(StockRows(QStringLiteral("inv"), text).isEmpty());
    // The lots are still there, so the empty results above come from the text and not from an
    // emptied table.
    QCOMPARE(StockRows(QStringLiteral("inv"), QStringLiteral("M0000001")).size(), 1);
  }

  void malformedRequests() {
    // A form body in place of JSON: there is no function name to answer for, so the refusal is an
    // HTTP status and not an envelope.
    const QByteArray notJson = "fuser=&ftype=select";
    QCOMPARE(Http(FPdaUrl, &notJson).status, 400);
    // Valid JSON with "fparam" left out gets the same status.
    const QByteArray missing = R"({"fuser":"","ftype":"select","fname":"fn_pda_base_select_version"})";
    QCOMPARE(Http(FPdaUrl, &missing).status, 400);
    // Without a body Http sends a GET, which the address does not serve; any status of the error
    // ranges will do.
    QVERIFY(Http(FPdaUrl).status >= 400);

    // All four members are there, but the parameter lacks the ";" that CallBody puts after the
    // last value. That is a fault of the call, not of the request, so it is answered in an
    // envelope with a type.
    const QByteArray unterminated =
        R"({"fuser":"","ftype":"select","fname":"fn_pda_base_select_version","fparam":"250605.1"})";
    const QJsonObject answer = QJsonDocument::fromJson(Http(FPdaUrl, &unterminated).body).object();
    QCOMPARE(answer.value(QStringLiteral("Exception Type")).toString(), QStringLiteral("ProgrammingError"));

    // The version check under a kind of call it does not belong to, then with one parameter too
    // many: both are told from an ordinary refusal by the type ProgrammingError.
    for (const auto& [ftype, params] :
         {std::pair{"commit", QStringList{"250605.1"}}, std::pair{"select", QStringList{"250605.1", "x"}}}) {
      const QJsonObject wrong = Call(QLatin1String(ftype), QStringLiteral("fn_pda_base_select_version"), params);
      QCOMPARE(wrong.value(QStringLiteral("Exception Type")).toString(), QStringLiteral("ProgrammingError"));
    }
    // An empty label is refused with 80004; it must not be taken as a condition left out, which
    // would list the whole stock.
    QCOMPARE(Refusal(Call(QStringLiteral("select"), QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604"),
                          {QStringLiteral("6020"), QString()})),
             QStringLiteral("80004"));
  }

  // A call is taken only from a PDA id a login handed out; the version check and the login
  // stay open.
  void callsNeedAHandedOutPdaId_data() {
    // Ids the server must not take. The third has the form of a real one, so the form alone must
    // not be enough, and the last is a valid user id in the wrong place.
    QTest::addColumn<QString>("fuser");
    QTest::newRow("empty") << "";
    QTest::newRow("made up") << "NOBODY";
    QTest::newRow("id of a user who never logged in") << "PDA-0000";
    QTest::newRow("user id instead of PDA id") << "demo";
  }

  void callsNeedAHandedOutPdaId() {
    QFETCH(QString, fuser);
    // A complete and otherwise valid call, for a mould that is in, so the id is the one thing left
    // to refuse.
    const QStringList mould = {QStringLiteral("6020"), QStringLiteral("AS-100540"), QStringLiteral("MD-28036-01"),
                               QStringLiteral("demo"), QStringLiteral("forged")};
    const QJsonObject refused =
        CallAt(FPdaUrl, fuser, QStringLiteral("insert"), QStringLiteral("fn_pda_mold_outbound_insert_execution"), mould);
    // The code, the type and the message are all fixed, since they must be the same for each of
    // the four ids.
    QCOMPARE(Refusal(refused), QStringLiteral("80001"));
    QCOMPARE(refused.value(QStringLiteral("Exception Type")).toString(), QStringLiteral("IntegrityError"));
    QCOMPARE(refused.value(QStringLiteral("Message")).toString(), QStringLiteral("This ID does not exist."));
    // Look-ups are refused in the same way as writes.
    const QStringList lookUp = {QStringLiteral("6020"), QStringLiteral("MD-28036-01")};
    QCOMPARE(Refusal(CallAt(FPdaUrl, fuser, QStringLiteral("select"), QStringLiteral("fn_pda_mold_outbound_select_moldno"),
                            lookUp)),
             QStringLiteral("80001"));
    // Nothing was written: the mould is still in.
    const QJsonObject mouldIn = Call(QStringLiteral("select"), QStringLiteral("fn_pda_mold_outbound_select_moldno"), lookUp);
    // Asked under the demo login's id: the outbound look-up offers the mould, which it could not
    // do had the refused call sent it out.
    QCOMPARE(Refusal(mouldIn), QString());
    QCOMPARE(Rows(mouldIn), 1);
    // The version check is answered for the same id, because it is asked before anybody has logged
    // in.
    const QJsonObject version = CallAt(FPdaUrl, fuser, QStringLiteral("select"),
                                       QStringLiteral("fn_pda_base_select_version"), {QStringLiteral("250605.1")});
    QCOMPARE(Rows(version), 1);
  }

  // One request is one line of the log, however its values are made; long values are cut.
  void logLinesCannotBeForged() {
    FServer.readAllStandardError();
    // A user value with a line feed in the middle and a carriage return at the end; what follows
    // the line feed is shaped like a log line of PDA-0001.
    const QString forged = QStringLiteral("PDA-9\n2025-06-05 08:30:00.000 [PDA-0001] insert fn_pda_forged\r");
    const QString huge = QString(5000, u'x');
    // The third parameter is U+2028, a line separator that some programs also show as a line end.
    // The call need not succeed, it is logged all the same.
    CallAt(FPdaUrl, forged, QStringLiteral("select"), QStringLiteral("fn_pda_item_lookup_select_item"),
           {QStringLiteral("6020"), huge, QStringLiteral("\u2028")});
    // Gives the log time to come through the pipe before it is read.
    QTest::qWait(100);
    // Split at real line feeds: an unescaped one in the user value would cut the entry in two
    // here.
    const QList<QByteArray> lines = FServer.readAllStandardError().split('\n');
    QByteArray line;
    for (const QByteArray& logged : lines)
      if (logged.contains("fn_pda_item_lookup_select_item")) line = logged;
    QVERIFY2(line.contains(R"([PDA-9\u000a2025-06-05 08:30:00.000 [PDA-0001] insert fn_pda_forged\u000d])"), line);
    // Of the 5000 characters 200 are kept, followed by the full length, so the log tells that the
    // value was cut and how long it was.
    QVERIFY2(line.contains(QByteArray(200, 'x') + "... (5000 characters)"), line);
    QVERIFY2(line.contains(R"(;\u2028)"), line);
    // Bounds the whole line: 200 characters of the long value, the escaped user and the rest have
    // to fit in less than 1000 bytes.
    QVERIFY(line.size() < 1000);
    // The forged name may stand inside the one genuine line; any other line with it would be an
    // entry of its own.
    for (const QByteArray& logged : lines) QVERIFY2(!logged.contains("fn_pda_forged") || logged == line, logged);
  }

  // A request past the cap is answered 413, whether its length is declared up front or not; the
  // server answers the next call as before.
  void oversizedRequestsAreRefused() {
    // A raw socket, because QNetworkAccessManager would send the length of the real body.
    // 300,000,000 bytes are announced and a few are sent.
    QTcpSocket declared;
    declared.connectToHost(FPdaUrl.host(), quint16(FPdaUrl.port()));
    QVERIFY(declared.waitForConnected(5000));
    declared.write(
        "POST /pda/ HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Content-Length: 300000000\r\n\r\n{\"fuser\":\"");
    // The answer has to come on the header alone: the rest of the body is never sent, so a server
    // waiting for it would run into this time-out.
    QVERIFY(declared.waitForReadyRead(5000));
    QVERIFY(declared.readAll().startsWith("HTTP/1.1 413 "));

    // 2 << 20 is 2,097,152, so this body really is two mebibytes long, with its true length
    // declared.
    const QByteArray big =
        CallBody(QStringLiteral("PDA-0001"), QStringLiteral("select"), QStringLiteral("fn_pda_item_lookup_select_item"),
                 {QStringLiteral("6020"), QString(2 << 20, u'x'), QString()});
    QCOMPARE(Http(FPdaUrl, &big).status, 413);

    // With chunked encoding no length is declared and the server has to count what it receives.
    QTcpSocket chunked;
    chunked.connectToHost(FPdaUrl.host(), quint16(FPdaUrl.port()));
    QVERIFY(chunked.waitForConnected(5000));
    chunked.write("POST /pda/ HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Up to 40 chunks of 0x10000 (65,536) bytes, 2,621,440 in all. The loop stops as soon as an
    // answer is there or the connection is closed, since writing on after that would serve
    // nothing.
    for (int i = 0; i < 40 && chunked.state() == QAbstractSocket::ConnectedState && !chunked.bytesAvailable(); ++i) {
      // The size in front of a chunk is hexadecimal, so "10000" announces the same 65,536 bytes
      // that follow.
      chunked.write("10000\r\n" + QByteArray(0x10000, 'x') + "\r\n");
      chunked.waitForBytesWritten(1000);
      // A pause of at most 50 ms in which the answer may come before the next chunk goes out.
      chunked.waitForReadyRead(50);
    }
    QVERIFY(chunked.readAll().startsWith("HTTP/1.1 413 "));

    QCOMPARE(
        Rows(Call(QStringLiteral("select"), QStringLiteral("fn_pda_base_select_version"), {QStringLiteral("250605.1")})), 1);
  }

  // Idle and half-sent connections are closed after the idle time-out, and a burst of them
  // beyond the cap makes room for a real call instead of keeping it out.
  void idleConnectionsCannotStarveCalls() {
    // A server of its own with a time-out of 1 second and room for 4 connections, so the limits
    // are reached quickly and the shared server keeps its defaults.
    QProcess guarded;
    const TMiddleUrls urls = StartMiddle(
        guarded, FDir.filePath(QStringLiteral("guarded.db")),
        {QStringLiteral("--idle-timeout"), QStringLiteral("1"), QStringLiteral("--max-connections"), QStringLiteral("4")});
    QVERIFY(!urls.pda.isEmpty());
    // Sockets cannot be copied or moved, so the vector holds pointers; it also keeps the
    // connections open until the test ends.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // Eight connections, twice the cap. Those with an odd number declare 100 bytes and send 8, the
    // others send nothing at all.
    for (int i = 0; i < 8; ++i) {
      auto& socket = idle.emplace_back(std::make_unique<QTcpSocket>());
      socket->connectToHost(urls.pda.host(), quint16(urls.pda.port()));
      QVERIFY(socket->waitForConnected(5000));
      if (i % 2)  // half a request
        socket->write("POST /pda/ HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"fuser\"");
    }
    // Sent while the burst is still held: it must get through within the 5 seconds that Http
    // waits.
    const QJsonObject version = CallAt(urls.pda, QString(), QStringLiteral("select"),
                                       QStringLiteral("fn_pda_base_select_version"), {QStringLiteral("250605.1")});
    QCOMPARE(Rows(version), 1);
    // The state is asked first because a socket the server has closed already cannot be waited on
    // for disconnecting.
    for (const auto& socket : idle)
      QVERIFY(socket->state() == QAbstractSocket::UnconnectedState || socket->waitForDisconnected(5000));
    StopMiddle(guarded);
  }

  // Another process on the plant database: its readers never block the server (write-ahead
  // log); its writer makes a write wait for the lock a while, then refuses it; once it lets go
  // the server answers at once, with nothing left open by the refused call.
  void anotherProcessOnTheDatabase() {
    const QString path = FDir.filePath(QStringLiteral("shared.db"));
    QProcess server;
    const TMiddleUrls urls = StartMiddle(server, path);
    QVERIFY(!urls.pda.isEmpty());
    QCOMPARE(Refusal(Login(urls.pda, QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    const auto call = [&](const QString& ftype, const QString& fname, const QStringList& params) {
      return CallAt(urls.pda, QStringLiteral("PDA-0001"), ftype, fname, params);
    };
    // This connection has a busy time-out of 0, so a lock held by the server shows at once as an
    // error and is not waited out.
    QSqlDatabase other = OtherConnection(QStringLiteral("other"), path);
    QVERIFY(other.isOpen());
    // The same move is sent four times in this test; a lot that is in 8240 already is accepted
    // there again, so the refusal in between can come from the lock alone.
    const QStringList move = {QStringLiteral("6020"), QStringLiteral("8240"), QString(), QStringLiteral("M0000004:!"),
                              QStringLiteral("demo")};
    const QString moveFunction = QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522");
    {
      QSqlQuery reader(other);
      // BEGIN by itself takes no lock in SQLite; the SELECT after it opens the read snapshot that
      // is then held across the server's write.
      QVERIFY(reader.exec(QStringLiteral("BEGIN")));
      QVERIFY(reader.exec(QStringLiteral("SELECT count(*) FROM pda_user")) && reader.next());
      QCOMPARE(Refusal(call(QStringLiteral("insert"), moveFunction, move)), QString());
      QVERIFY(reader.exec(QStringLiteral("COMMIT")));
    }
    {
      QSqlQuery writer(other);
      // BEGIN IMMEDIATE takes the write lock at once, without waiting for the first change.
      QVERIFY(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
      QVERIFY(writer.exec(QStringLiteral("UPDATE pda_user SET user_group = user_group")));
      // Reading goes on beside another process's writer.
      QCOMPARE(
          Rows(call(QStringLiteral("select"), QStringLiteral("fn_pda_base_select_version"), {QStringLiteral("250605.1")})),
          1);
      // Here the lock is not released. The server has to stop waiting before the 5 seconds of Http
      // are over, or no envelope would come back at all.
      const QJsonObject locked = call(QStringLiteral("insert"), moveFunction, move);
      // There is no code of the plant's rules for this, so Refusal returns the exception type.
      QCOMPARE(Refusal(locked), QStringLiteral("DatabaseError"));
      QVERIFY2(locked.value(QStringLiteral("Message")).toString().contains(QStringLiteral("locked")),
               qPrintable(locked.value(QStringLiteral("Message")).toString()));
      // Let go while the next write waits for the lock: it goes through.
      QTimer::singleShot(500, [&writer] { writer.exec(QStringLiteral("ROLLBACK")); });
      // The timer above fires in the event loop that Http runs during this call, so the lock goes
      // after about half a second, while the server is waiting for it.
      QCOMPARE(Refusal(call(QStringLiteral("insert"), moveFunction, move)), QString());
    }
    QCOMPARE(Refusal(call(QStringLiteral("insert"), moveFunction, move)), QString());
    QSqlQuery writer(other);
    // With no waiting allowed, taking the write lock works only when the server has no transaction
    // left open from the refused call.
    QVERIFY2(writer.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(writer.lastError().text()));
    QVERIFY(writer.exec(QStringLiteral("ROLLBACK")));
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    StopMiddle(server);
  }

  // Each row gives the salt and hash as an older database holds them, and the salt expected after
  // the server has started on it but before any login.
  void olderPasswordHashesAreRenewedAtLogin_data() {
    QTest::addColumn<int>("schema");
    QTest::addColumn<QString>("salt");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<QString>("saltAtStart");  // as the server's start leaves it
    // Used as the 32 characters of text that it is, not as the 16 bytes they spell: the same text
    // goes into the derivation and into the column.
    const QByteArray salt = "00112233445566778899aabbccddeeff";
    // A derived key of 32 bytes, stored as 64 hexadecimal digits.
    const auto pbkdf2 = [&salt](int iterations) {
      return QString::fromLatin1(
          QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "demo1234", salt, iterations, 32).toHex());
    };
    // Schema 1 keeps no iteration count, so the start puts "10000$" in front of the salt; without
    // it the count would be lost once other counts are in use. The hash itself stays.
    QTest::newRow("PBKDF2 of schema 1, 10,000 iterations")
        << 1 << QString::fromLatin1(salt) << pbkdf2(10000) << QStringLiteral("10000$") + QString::fromLatin1(salt);
    // Schema 2 has its count in the salt already, so the start changes nothing here.
    QTest::newRow("PBKDF2 of schema 2, count in the salt")
        << 2 << QStringLiteral("20000$") + QString::fromLatin1(salt) << pbkdf2(20000)
        << QStringLiteral("20000$") + QString::fromLatin1(salt);
    char weak[crypto_pwhash_STRBYTES];
    // The lowest costs libsodium allows, below those the server uses today; 8 is the length of the
    // password.
    QVERIFY(crypto_pwhash_str(weak, "demo1234", 8, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) == 0);
    // An Argon2id string holds its own salt and costs, so the salt column is empty before and
    // after.
    QTest::newRow("Argon2id of lower costs") << 3 << QStringLiteral("") << QString::fromLatin1(weak) << QStringLiteral("");
  }

  // A hash of an older kind or of lower costs still lets its user in, and is made anew as
  // today's Argon2id hash at that login; a wrong password changes nothing.
  void olderPasswordHashesAreRenewedAtLogin() {
    QFETCH(int, schema);
    QFETCH(QString, salt);
    QFETCH(QString, hash);
    QFETCH(QString, saltAtStart);
    // One database for each data row, named after it without the blanks.
    const QString path = FDir.filePath(QStringLiteral("older-%1.db").arg(QTest::currentDataTag()).remove(u' '));
    QProcess server;
    // The first start is there to create the sample plant; the server is stopped before the file
    // is taken back to an older state.
    QVERIFY(!StartMiddle(server, path).pda.isEmpty());
    StopMiddle(server);
    // The database as a server of that schema left it.
    QVERIFY(DbExec(path, QStringLiteral("UPDATE pda_user SET salt = ?, hash = ? WHERE user_id = 'demo'"), {salt, hash}));
    // These two columns are dropped for all three data rows, so a database of schema 3 lacks them
    // too.
    for (const char* later : {"ALTER TABLE pda_user DROP COLUMN login_address", "ALTER TABLE pda_user DROP COLUMN disabled"})
      QVERIFY(DbExec(path, QLatin1String(later)));
    // Schemas 1 and 2 in addition lack the view, the table of mould racks and the time of the last
    // activity.
    if (schema < 3) {
      for (const char* older :
           {"DROP VIEW out_line_issued", "DROP TABLE mold_rack", "ALTER TABLE pda_user DROP COLUMN last_active"})
        QVERIFY(DbExec(path, QLatin1String(older)));
    }
    QVERIFY(DbExec(path, QStringLiteral("PRAGMA user_version = %1").arg(schema)));
    // Opens the file anew at each call, so it shows what is stored at that moment while the server
    // runs.
    const auto stored = [&path] {
      return DbRows(path, QStringLiteral("SELECT salt, hash FROM pda_user WHERE user_id = 'demo'")).value(0);
    };

    const TMiddleUrls urls = StartMiddle(server, path);
    QVERIFY(!urls.pda.isEmpty());
    // The start brings the tables up to date but cannot renew a hash, because for that it needs
    // the password.
    QCOMPARE(stored(), (QStringList{saltAtStart, hash}));
    // A wrong password must be refused under the old kind of hash as well, and leave the stored
    // pair as it was.
    QCOMPARE(Refusal(Login(urls.pda, QStringLiteral("demo"), QStringLiteral("demo12345"))), QStringLiteral("80002"));
    QCOMPARE(stored(), (QStringList{saltAtStart, hash}));
    QCOMPARE(Refusal(Login(urls.pda, QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    const QStringList renewed = stored();
    // After the right password the salt column is empty, also for the two PBKDF2 rows, since the
    // new string brings its salt along.
    QCOMPARE(renewed.value(0), QString());
    // The prefix names the kind and the costs: m=65536 is the memory in KiB, 64 MiB, and t=2 the
    // number of passes.
    QVERIFY2(renewed.value(1).startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,")), qPrintable(renewed.value(1)));
    QCOMPARE(Refusal(Login(urls.pda, QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    // Each new Argon2id hash gets a random salt, so an unchanged string shows that the second
    // login did not make another one.
    QCOMPARE(stored(), renewed);
    // The sample plant's own users start with today's hashes.
    QCOMPARE(DbRows(path, QStringLiteral("SELECT count(*) FROM pda_user WHERE hash LIKE '$argon2id$v=19$m=65536,t=2,%'")),
             QList<QStringList>{{QStringLiteral("3")}});
    StopMiddle(server);
  }

  // Writes are taken from a PDA id only while its last login or write is recent, kept in the
  // database: an idle handheld logs in again, a restart of the server logs nobody out, and
  // every write keeps its login current.
  void writesNeedACurrentLogin() {
    const QString path = FDir.filePath(QStringLiteral("logins.db"));
    QProcess server;
    // Not const: the restart further down gets another free port, and the lambdas read this
    // variable by reference.
    QUrl pda = StartOwnPlant(server, path);
    QVERIFY(!pda.isEmpty());
    const QStringList mould = {QStringLiteral("6020"), QStringLiteral("AS-100540"), QStringLiteral("MD-28036-01"),
                               QStringLiteral("demo")};
    // The two writes of this test, each returning its refusal code. They take the same mould out
    // and in, so they have to alternate to be accepted.
    const auto mouldOut = [&] {
      return Refusal(CallAt(pda, QStringLiteral("PDA-0001"), QStringLiteral("insert"),
                            QStringLiteral("fn_pda_mold_outbound_insert_execution"), mould + QStringList{QString()}));
    };
    const auto mouldIn = [&] {
      return Refusal(CallAt(pda, QStringLiteral("PDA-0001"), QStringLiteral("insert"),
                            QStringLiteral("fn_pda_mold_inbound_insert_execution"),
                            mould + QStringList{QStringLiteral("MR-04")}));
    };
    // Sets the last activity back by the given hours in the database, in place of waiting; SQLite
    // accepts fractions, as in "-7.9 hours".
    const auto idleFor = [&](const char* hours) {
      return DbExec(path, QStringLiteral("UPDATE pda_user SET last_active = datetime('now', ?) WHERE pda_id = 'PDA-0001'"),
                    {QStringLiteral("-%1 hours").arg(QLatin1String(hours))});
    };
    const auto mouldState = [&] {
      return DbRows(path, QStringLiteral("SELECT state FROM mold WHERE asset_code = 'AS-100540'")).value(0).value(0);
    };

    // 7.9 hours pass and 8.1 do not, so the limit lies between the two.
    QVERIFY(idleFor("7.9"));
    QCOMPARE(mouldOut(), QString());
    // The accepted write has itself moved the time to now: SQLite answers 1 for a comparison that
    // holds.
    QCOMPARE(DbRows(path, QStringLiteral(
                              "SELECT last_active > datetime('now', '-1 minute') FROM pda_user WHERE pda_id = 'PDA-0001'")),
             QList<QStringList>{{QStringLiteral("1")}});
    QVERIFY(idleFor("8.1"));
    // Refused with the same code as an id nobody handed out, so the handheld has one case to deal
    // with.
    QCOMPARE(mouldIn(), QStringLiteral("80001"));
    // The mould went out with the first write and is still out, so the refused one stored nothing.
    QCOMPARE(mouldState(), QStringLiteral("OUT"));

    // Within the limit again before the restart, so that the restart is the one thing under test.
    QVERIFY(idleFor("1"));
    StopMiddle(server);
    pda = StartMiddle(server, path).pda;
    QVERIFY(!pda.isEmpty());
    // No login since the restart: the server has to take the id from the database.
    QCOMPARE(mouldIn(), QString());
    QCOMPARE(mouldState(), QStringLiteral("IN"));

    QVERIFY(idleFor("9"));
    // Nine hours is past the limit, and a fresh login alone makes the id good for the next write.
    QCOMPARE(Refusal(Login(pda, QStringLiteral("demo"), QStringLiteral("demo1234"))), QString());
    QCOMPARE(mouldOut(), QString());
    StopMiddle(server);
  }

  // Labels of 150 and 150 on a delivery of one item in lines of 200 and 100: the server judges
  // the item's total and books it by filling the lines in order, 200 and 100, as the handheld
  // shows them; each lot is recorded on the line the handheld names for its label (the line
  // that takes the most of it), which must be a line of its item on the delivery. A label
  // printed for another delivery of the item is refused with its whole list.
  void receivingJudgesTheItemOverItsLines() {
    const QString delivery = QStringLiteral("181700106");
    const QString receive = QStringLiteral("fn_pda_inbound_registration_inv_insert_receive");
    // Builds one entry of the list; the line number is the one the handheld names for the label.
    const auto item = [](int seq, const char* label, int qty) {
      return QStringLiteral("%1:%2:KM-T10045:%3:2025-06-05:01:!").arg(seq).arg(QLatin1String(label)).arg(qty);
    };
    const auto received = [&](const QString& barcodes) {
      return Refusal(
          Call(QStringLiteral("insert"), receive, {QStringLiteral("6020"), QStringLiteral("PDA-0001"), delivery, barcodes}));
    };
    const QString first = item(1, "P920145Q150S250605010005116004", 150);
    const QString ours = item(2, "P920145Q150S250605010006116004", 150) + first;   // the newest label first
    const QString otherDelivery = item(1, "P920145Q250S250519010002116004", 250);  // printed for 181700102
    const QString noSuchLine = item(3, "P920145Q150S250605010006116004", 150);

    // In both refused lists one entry is good, first in this one and last in the next.
    QCOMPARE(received(first + otherDelivery), QStringLiteral("80063"));
    QCOMPARE(received(noSuchLine + first), QStringLiteral("80057"));
    // Neither list has marked a label of the item as received. This also needs the undone receive
    // of refusedCommitChangesNothing, which names a label of the same item on the shared server.
    QCOMPARE(PlantRows(QStringLiteral("SELECT count(*) FROM label WHERE received = 1 AND mcode = 'KM-T10045'")),
             QList<QStringList>{{QStringLiteral("0")}});

    QCOMPARE(received(ours), QString());
    QCOMPARE(PlantRows(QStringLiteral(
                           "SELECT receipt_seq, received_qty FROM receipt_line WHERE receipt_no = ? ORDER BY receipt_seq"),
                       {delivery}),
             (QList<QStringList>{{"1", "200"}, {"2", "100"}}));
    // All of the 300 is in, so the delivery has the state of a complete one.
    QCOMPARE(PlantRows(QStringLiteral("SELECT step FROM receipt_plan WHERE receipt_no = ?"), {delivery}),
             QList<QStringList>{{QStringLiteral("A")}});
    QCOMPARE(
        PlantRows(QStringLiteral("SELECT pqs, qty, step, slcode, receipt_seq FROM lot WHERE receipt_no = ? ORDER BY pqs"),
                  {delivery}),
        (QList<QStringList>{{"P920145Q150S250605010005116004", "150", "MI", "1000", "1"},
                            {"P920145Q150S250605010006116004", "150", "MI", "1000", "2"}}));
  }

  // A lot counted alone, then its box by another worker: only the box's other lot is stamped.
  void countingABoxKeepsEarlierCounts() {
    const QString count = QStringLiteral("fn_pda_count_inventory_shp_select_count_lot_250528");
    // Draws up today's count list of warehouse 9240, without which the counts below would have
    // nothing to stamp.
    QCOMPARE(Refusal(Call(
                 QStringLiteral("commit"), QStringLiteral("fn_pda_count_inventory_shp_select_list_250528"),
                 {QStringLiteral("6020"), FToday, QStringLiteral("9240"), QStringLiteral("COUNT"), QStringLiteral("demo")})),
             QString());
    // The other worker counts from a handheld of their own: the server records the login's user.
    QCOMPARE(Refusal(Login(FPdaUrl, QStringLiteral("qc"), QStringLiteral("qc1234"))), QString());
    // The id handed to qc goes with qc's name in the parameters; sent under PDA-0001 the count
    // would be recorded for demo.
    QCOMPARE(Refusal(CallAt(FPdaUrl, QStringLiteral("PDA-0002"), QStringLiteral("commit"), count,
                            {QStringLiteral("6020"), FToday, QStringLiteral("9240"),
                             QStringLiteral("P280338Q50S250601010002116251"), QStringLiteral("qc")})),
             QString());
    // Puts the first count far into the past. Both counts happen within moments, and a second
    // stamp on the same lot could not be told from the first by its time.
    QVERIFY(DbExec(FDir.filePath(QStringLiteral("plant.db")),
                   QStringLiteral("UPDATE count_list SET count_dt = '2000-01-01 06:00:00' WHERE count_user = 'qc'")));
    // The label of the box, counted by demo: it stands for both lots, 50 each.
    QCOMPARE(Refusal(Call(QStringLiteral("commit"), count,
                          {QStringLiteral("6020"), FToday, QStringLiteral("9240"),
                           QStringLiteral("P280338Q100S250601019011116251"), QStringLiteral("demo")})),
             QString());
    // The third column is a comparison and gives 1 while the old time is still there and 0 for a
    // lot stamped now.
    const QList<QStringList> counted = PlantRows(QStringLiteral(
        "SELECT l.pqs, c.count_user, c.count_dt = '2000-01-01 06:00:00' FROM count_list c JOIN lot l ON l.lot_id = c.lot_id "
        "WHERE c.list_slcode = '9240' AND c.count_yn = 'Y' ORDER BY l.pqs"));
    // Lot ...0002 keeps qc and its old time; lot ...0003, which was open, gets demo and a new one.
    QCOMPARE(counted, (QList<QStringList>{{"P280338Q50S250601010002116251", "qc", "1"},
                                          {"P280338Q50S250601010003116251", "demo", "0"}}));
  }

  // The move of a request line on a plant of its own, as the handheld sends it after its own
  // checks: the server caps the line and keeps first in, first out, whatever the handheld
  // counted, for the items issued that way.
  void moveIsCappedAndFirstInFirstOut() {
    const QString path = FDir.filePath(QStringLiteral("issue.db"));
    QProcess server;
    const QUrl pda = StartOwnPlant(server, path);
    QVERIFY(!pda.isEmpty());
    // One move of the series: a name for the failure text, the lots in list form, the request
    // line, and the expected code, empty when the move is accepted.
    struct TMove {
      const char* name;
      QString lots;
      QString outNo;
      QString outSeq;
      QString refusal;
    };
    // KM-C30002 in 1000: M0000001 2025-03-01, M0000002 2025-03-10, M0000003 2025-03-15,
    // M0000040 without a make date. O6020-0002/1 asks 200 of it, O6020-0003/3 asks 100.
    const TMove moves[] = {
        {"a lot past the line's quantity", "M0000001:!M0000002:!", "O6020-0003", "3", "80009"},
        {"a younger lot while an older waits", "M0000002:!", "O6020-0002", "1", "80051"},
        {"a lot without a make date while dated lots wait", "M0000040:!", "O6020-0002", "1", "80051"},
        {"a younger lot of an item issued without first in, first out", "M0000007:!", "O6020-0003", "1", ""},
        {"the oldest lots, up to the quantity", "M0000001:!M0000002:!", "O6020-0002", "1", ""},
        {"a line issued in full", "M0000003:!", "O6020-0002", "1", "80009"},
    };
    // The moves run on one plant in this order. The first asks 100 + 100 = 200 on a line of 100
    // and is refused; so are the two that pass over older lots. M0000001 and M0000002 then fill
    // the line of 200, after which even one more lot is too much.
    for (const TMove& move : moves) {
      // Issues get rising ids, so the rows above the highest one so far belong to this move.
      const QString before = DbRows(path, QStringLiteral("SELECT MAX(id) FROM issue")).value(0).value(0);
      const QJsonObject answer =
          CallAt(pda, QStringLiteral("PDA-0001"), QStringLiteral("insert"),
                 QStringLiteral("fn_pda_material_movement_insert_move_250416"),
                 {QStringLiteral("6020"), move.lots, move.outNo, move.outSeq, QStringLiteral("demo")});
      QVERIFY2(Refusal(answer) == move.refusal, move.name);
      QStringList issued;
      // Each lot is read back with ":!" behind it, the form in which it was sent, so the joined
      // rows can be compared with the list itself, order included.
      for (const QStringList& row :
           DbRows(path, QStringLiteral("SELECT lot_id || ':!' FROM issue WHERE id > ? ORDER BY id"), {before}))
        issued << row.value(0);
      // A refused move must have added no issue at all, not even for the lots before the one it
      // was refused for.
      QVERIFY2(issued.join(QString()) == (move.refusal.isEmpty() ? move.lots : QString()), move.name);
    }
    // The two lots that were named in refused moves alone have stayed in their warehouse.
    QCOMPARE(DbRows(path, QStringLiteral(
                              "SELECT lot_id, slcode FROM lot WHERE lot_id IN ('M0000003', 'M0000040') ORDER BY lot_id")),
             (QList<QStringList>{{"M0000003", "1000"}, {"M0000040", "1000"}}));
    StopMiddle(server);
  }

  // Picking SO-250006 (300 of D280338-BL) on a plant of its own. The first-in-first-out look-up
  // of one label names the oldest lot of its item when that is older; which lots go out with it
  // only the registration knows, and it refuses a list that leaves an older lot waiting, naming
  // that lot: BX000012 (2025-06-01, as BX000011) while BX000013 (2025-06-02) goes with BX000011
  // alone. Nothing is changed by the refusal; the list with BX000012 is registered.
  void pickingRegistrationNamesTheLotThatWaits() {
    const QString path = FDir.filePath(QStringLiteral("picking.db"));
    QProcess server;
    const QUrl pda = StartOwnPlant(server, path);
    QVERIFY(!pda.isEmpty());
    // One helper for look-ups and for the registration: a select gets the plant and the text,
    // anything else also the order, the customer and the user.
    const auto call = [&](const char* ftype, const char* fname, const QString& lots) {
      return CallAt(pda, QStringLiteral("PDA-0001"), QLatin1String(ftype), QLatin1String(fname),
                    QLatin1String(ftype) == u"select" ? QStringList{QStringLiteral("6020"), lots}
                                                      : QStringList{QStringLiteral("6020"), QStringLiteral("SO-250006"),
                                                                    lots, QStringLiteral("C200"), QStringLiteral("demo")});
    };
    // The look-up's single row in one text: "N;;" when nothing older waits, or "Y" with the older
    // lot and its date.
    const auto fifo = [&](const QString& label) {
      return Row(call("select", "fn_pda_picking_lot_select_fifo", label), 0).join(u';');
    };
    // The two lots in each of the boxes 11 to 14, already in the list form of the registration;
    // each lot holds 50.
    const QString lotsOf11 = QStringLiteral("F0000044:!F0000045:!"), lotsOf12 = QStringLiteral("F0000046:!F0000047:!");
    const QString lotsOf13 = QStringLiteral("F0000048:!F0000049:!"), lotsOf14 = QStringLiteral("F0000050:!F0000051:!");
    // Box 11 is among the oldest, so nothing goes before it; box 13 is a day younger and is
    // pointed to F0000044, the first lot of box 11.
    QCOMPARE(fifo(QStringLiteral("P280338Q100S250601019011116251")), QStringLiteral("N;;"));
    QCOMPARE(fifo(QStringLiteral("P280338Q100S250602019013116251")), QStringLiteral("Y;F0000044;2025-06-01"));

    // The lots' steps together with the picking rows: a refusal may change neither.
    const auto untouched = [&path] {
      return DbRows(path, QStringLiteral("SELECT lot_id, step FROM lot WHERE mcode = 'D280338-BL' ORDER BY lot_id")) +
             DbRows(path, QStringLiteral("SELECT * FROM picking ORDER BY ship_order, lot_id"));
    };
    const QList<QStringList> before = untouched();
    // 11, 13 and 14 are six lots of 50 and make the 300 of the order exactly, so the quantity
    // cannot be the reason for the refusal; box 12, older than 13, is.
    const QJsonObject refused = call("insert", "fn_pda_picking_lot_insert_execution", lotsOf11 + lotsOf13 + lotsOf14);
    QCOMPARE(Refusal(refused), QStringLiteral("80066"));
    // The message has to name the lot and its date, because the code alone does not tell the
    // worker which box to fetch.
    QCOMPARE(refused.value(QStringLiteral("Message")).toString(),
             QStringLiteral("An older lot of the item must go out first. (F0000046, 2025-06-01)"));
    QCOMPARE(untouched(), before);
    // Box 12 stands last in this list, after the younger 13, and the list is accepted: what counts
    // is which lots are left behind, not the order in which they were scanned.
    QCOMPARE(Refusal(call("insert", "fn_pda_picking_lot_insert_execution", lotsOf11 + lotsOf13 + lotsOf12)), QString());
    QCOMPARE(DbRows(path, QStringLiteral("SELECT lot_id, qty FROM picking WHERE ship_order = 'SO-250006' ORDER BY lot_id")),
             (QList<QStringList>{{"F0000044", "50"},
                                 {"F0000045", "50"},
                                 {"F0000046", "50"},
                                 {"F0000047", "50"},
                                 {"F0000048", "50"},
                                 {"F0000049", "50"}}));
    StopMiddle(server);
  }

  // A lot returned from the line is no longer issued: the complete request O6020-0004 opens
  // again, its line shows nothing issued and takes a lot again.
  void returnReopensTheLine() {
    const QString path = FDir.filePath(QStringLiteral("return.db"));
    QProcess server;
    const QUrl pda = StartOwnPlant(server, path);
    QVERIFY(!pda.isEmpty());
    const auto call = [&](const char* ftype, const char* fname, const QStringList& params) {
      return CallAt(pda, QStringLiteral("PDA-0001"), QLatin1String(ftype), QLatin1String(fname), params);
    };
    // Plant and request number, the common beginning of the calls below; some add the line number.
    const QStringList request = {QStringLiteral("6020"), QStringLiteral("O6020-0004")};
    // The starting point: while the request is complete its look-up is refused with 80058.
    QCOMPARE(Refusal(call("select", "fn_pda_dispensing_materials_select_plan", request)), QStringLiteral("80058"));
    // The lot is named by its label here, not by its lot id as in the issue.
    QCOMPARE(Refusal(call("commit", "fn_pda_return_material_select_save",
                          {"6020", "R", "P960001Q100S250512010002116300:!", "demo"})),
             QString());
    // One returned lot is enough to take the request out of the complete state, which is "A" as
    // the end of this test shows.
    QCOMPARE(DbRows(path, QStringLiteral("SELECT step FROM out_plan WHERE out_no = 'O6020-0004'")),
             QList<QStringList>{{"I"}});

    QCOMPARE(Rows(call("select", "fn_pda_dispensing_materials_select_plan", request)), 1);
    // The item, its code, the quantity asked, 100, and the quantity issued, which is back to 0.
    QCOMPARE(Row(call("select", "fn_pda_dispensing_materials_select_item_250416", request), 0).mid(0, 4),
             (QStringList{"KM-P60001", "960001", "100", "0"}));
    QCOMPARE(Rows(call("select", "fn_pda_material_movement_select_out_250416", request + QStringList{"1"})), 0);
    QCOMPARE(Refusal(call("insert", "fn_pda_material_movement_insert_move_250416",
                          {"6020", "M0000054:!", "O6020-0004", "1", "demo"})),
             QString());
    // The 100 asked are issued again, and the request closes by itself.
    QCOMPARE(DbRows(path, QStringLiteral("SELECT step FROM out_plan WHERE out_no = 'O6020-0004'")),
             QList<QStringList>{{"A"}});
    QCOMPARE(Row(call("select", "fn_pda_material_movement_select_out_250416", request + QStringList{"1"}), 0).value(5),
             QStringLiteral("M0000054"));
    StopMiddle(server);
  }

  // The box of M0000041 and M0000042, issued and not yet confirmed by the line, can neither be
  // scanned nor sent on by Warehouse Move, Other Outbound or Cancel Material, not even behind a
  // lot free to go; once confirmed it can.
  void issuedLotInTransitStays() {
    const QString path = FDir.filePath(QStringLiteral("transit.db"));
    QProcess server;
    const QUrl pda = StartOwnPlant(server, path);
    QVERIFY(!pda.isEmpty());
    const auto refusal = [&](const char* ftype, const char* fname, const QStringList& params) {
      return Refusal(CallAt(pda, QStringLiteral("PDA-0001"), QLatin1String(ftype), QLatin1String(fname), params));
    };
    // edit_dt is read along, so a lot that was written back with the same values would still show
    // as touched.
    const auto lots = [&path] {
      return DbRows(path, QStringLiteral("SELECT lot_id, step, slcode, rack, edit_dt FROM lot "
                                         "WHERE lot_id IN ('M0000003', 'M0000041', 'M0000042') ORDER BY lot_id"));
    };
    const QList<QStringList> before = lots();
    const QString box = QStringLiteral("P910088Q100S250225019002116300");
    const char* const move = "fn_pda_warehouse_move_inv_insert_move_250522";
    const char* const outbound = "fn_pda_other_outbound_material_inv_insert_execution";
    const char* const cancel = "fn_pda_cancel_material_insert_return";
    // The box is tried at the scan of all three screens; the refusal comes there already, not
    // first when the list is sent.
    for (const char* scan : {"fn_pda_warehouse_move_inv_select_lot_250604",
                             "fn_pda_other_outbound_material_inv_select_lot_250604", "fn_pda_cancel_material_select_lot"})
      QVERIFY2(refusal("select", scan, {"6020", box}) == QStringLiteral("80051"), scan);
    // M0000003 is free to move and stands first, so this also shows that the list is taken whole
    // or not at all. The two calls below name a lot of the box directly, as if the scan had been
    // passed by.
    QCOMPARE(refusal("insert", move, {"6020", "1000", "", "M0000003:!M0000041:!", "demo"}), QStringLiteral("80051"));
    QCOMPARE(refusal("insert", outbound, {"6020", "M0000041:!", "116300", "901", "", "demo"}), QStringLiteral("80051"));
    QCOMPARE(refusal("insert", cancel, {"6020", "M0000042:!", "116300", "R01", "", "demo"}), QStringLiteral("80051"));
    QCOMPARE(lots(), before);
    // Ordered by lot id, row 1 is M0000041: it is booked in 8220 already although its line has not
    // confirmed it, so the warehouse alone does not tell that it is under way.
    QCOMPARE(before.value(1).mid(1, 2), (QStringList{"MI", "8220"}));

    // The confirmation takes both lots in one list; from here on the same calls are expected to
    // succeed.
    QCOMPARE(
        refusal("insert", "fn_pda_confirmation_of_material_issue_insert_confirm", {"6020", "demo", "M0000041:!M0000042:!"}),
        QString());
    // M0000041 is moved and then sent out, M0000042 is cancelled, so each of the three ways is
    // used once.
    QCOMPARE(refusal("insert", move, {"6020", "8240", "", "M0000041:!", "demo"}), QString());
    QCOMPARE(refusal("insert", outbound, {"6020", "M0000041:!", "116300", "901", "", "demo"}), QString());
    QCOMPARE(refusal("insert", cancel, {"6020", "M0000042:!", "116300", "R01", "", "demo"}), QString());
    // Each lot has left once, with the kind of its own screen.
    QCOMPARE(DbRows(path, QStringLiteral("SELECT lot_id, kind FROM outbound ORDER BY lot_id")),
             (QList<QStringList>{{"M0000041", "ETC"}, {"M0000042", "CANCEL"}}));
    StopMiddle(server);
  }

  // A lot has at most one open issue. M0000001 issued to O6020-0002 / 1 cannot be moved back to
  // 1000 before its line confirms it; confirmed and moved back, it is refused by Material
  // Movement's scan and move, on any line, alone or behind other lots, and nothing changes; once
  // returned it is issued again.
  void aLotHasAtMostOneOpenIssue() {
    const QString path = FDir.filePath(QStringLiteral("one-issue.db"));
    QProcess server;
    const QUrl pda = StartOwnPlant(server, path);
    QVERIFY(!pda.isEmpty());
    const auto refusal = [&](const char* ftype, const char* fname, const QStringList& params) {
      return Refusal(CallAt(pda, QStringLiteral("PDA-0001"), QLatin1String(ftype), QLatin1String(fname), params));
    };
    // What a refused call must leave as it was: the issues, the lots and the requests.
    const auto plant = [&path] {
      // Whole rows of three tables one after the other, in a fixed order, so two snapshots can be
      // compared as they are.
      QList<QStringList> rows;
      for (const char* sql :
           {"SELECT * FROM issue ORDER BY id", "SELECT * FROM lot ORDER BY id", "SELECT * FROM out_plan ORDER BY out_no"})
        rows += DbRows(path, QLatin1String(sql));
      return rows;
    };
    // An issue is open while it is not returned, whether confirmed or not; the last column tells
    // which of the two it is.
    const auto openIssues = [&path](const char* lot) {
      return DbRows(path, QStringLiteral("SELECT out_no, out_seq, confirm_yn FROM issue WHERE lot_id = ? AND returned = 0"),
                    {QLatin1String(lot)});
    };
    const QString label = QStringLiteral("P910088Q100S250301010001116300");  // M0000001, 1000, the oldest
    const char* const issue = "fn_pda_material_movement_insert_move_250416";
    const char* const move = "fn_pda_warehouse_move_inv_insert_move_250522";

    QCOMPARE(refusal("insert", issue, {"6020", "M0000001:!", "O6020-0002", "1", "demo"}), QString());
    // Taken after the issue, since that is the state the refused calls have to preserve.
    QList<QStringList> before = plant();
    // Before the confirmation both the scan and the move are refused with 80051, even though 1000
    // is where the lot came from.
    QCOMPARE(refusal("select", "fn_pda_warehouse_move_inv_select_lot_250604", {"6020", label}), QStringLiteral("80051"));
    QCOMPARE(refusal("insert", move, {"6020", "1000", "", "M0000001:!", "demo"}), QStringLiteral("80051"));
    QCOMPARE(plant(), before);

    QCOMPARE(refusal("insert", "fn_pda_confirmation_of_material_issue_insert_confirm", {"6020", "demo", "M0000001:!"}),
             QString());
    // Confirmed, the lot may go back to 1000, and there it looks like free stock: same warehouse,
    // a rack, step MI. Nothing in the lot's row shows the open issue.
    QCOMPARE(refusal("insert", move, {"6020", "1000", "A-01-01", "M0000001:!", "demo"}), QString());
    QCOMPARE(DbRows(path, QStringLiteral("SELECT slcode, rack, step FROM lot WHERE lot_id = 'M0000001'")),
             (QList<QStringList>{{"1000", "A-01-01", "MI"}}));

    // The confirmation and the move have changed the plant, so the state to compare with is taken
    // again.
    before = plant();
    // Material Movement has to look at the issues and not at the warehouse; its code for an issue
    // still open is 80044.
    QCOMPARE(refusal("select", "fn_pda_material_movement_select_barcode_250604", {"6020", label, "KM-C30002", "1000"}),
             QStringLiteral("80044"));
    struct TIssueAgain {
      const char* name;
      QStringList params;
    };
    // The line the lot is already issued to, the line of another request, and a list that begins
    // with a lot that has no open issue.
    const TIssueAgain again[] = {
        {"the same line", {"6020", "M0000001:!", "O6020-0002", "1", "demo"}},
        {"another request", {"6020", "M0000001:!", "O6020-0003", "3", "demo"}},
        {"behind a lot free to go", {"6020", "M0000040:!M0000001:!", "O6020-0002", "1", "demo"}},
    };
    for (const TIssueAgain& call : again) {
      QVERIFY2(refusal("insert", issue, call.params) == QStringLiteral("80044"), call.name);
      QVERIFY2(plant() == before, call.name);
    }
    // One lot named twice in one list is issued once, or not at all.
    const QString boxLot =
        DbRows(path, QStringLiteral("SELECT lot_id FROM lot WHERE pqs = 'P920145Q100S250420010011116004'"))
            .value(0)
            .value(0);
    // The first mention would open an issue and the second would meet it, so the list is refused
    // with the same code and undone as a whole.
    QCOMPARE(refusal("insert", issue, {"6020", boxLot + ":!" + boxLot + ":!", "O6020-0002", "2", "demo"}),
             QStringLiteral("80044"));
    QCOMPARE(plant(), before);
    // After all the refusals the first issue still stands alone, confirmed.
    QCOMPARE(openIssues("M0000001"), (QList<QStringList>{{"O6020-0002", "1", "Y"}}));

    // The return closes the issue and frees the lot for the call after it.
    QCOMPARE(refusal("commit", "fn_pda_return_material_select_save", {"6020", "R", label + ":!", "demo"}), QString());
    QCOMPARE(openIssues("M0000001"), QList<QStringList>{});
    QCOMPARE(refusal("insert", issue, {"6020", "M0000001:!", "O6020-0002", "1", "demo"}), QString());
    // The new issue starts unconfirmed; the earlier one is not open any more and so not listed.
    QCOMPARE(openIssues("M0000001"), (QList<QStringList>{{"O6020-0002", "1", "N"}}));
    // The rule for the plant as a whole: grouped by lot, no group of open issues has more than one
    // row.
    QCOMPARE(DbRows(path, QStringLiteral("SELECT lot_id FROM issue WHERE returned = 0 GROUP BY lot_id HAVING count(*) > 1")),
             QList<QStringList>{});
    // The line has had the lot twice, 100 each time, and counts 100: a returned issue does not add
    // to what was issued.
    QCOMPARE(
        DbRows(path, QStringLiteral("SELECT issued_qty FROM out_line_issued WHERE out_no = 'O6020-0002' AND out_seq = 1")),
        QList<QStringList>{{QStringLiteral("100")}});
    StopMiddle(server);
  }

  // The screens' work in the order a worker does it; each call sees what the calls before it did.
  void walkThroughThePlant_data() {
    QTest::addColumn<QString>("ftype");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<TExpect>("expect");
    const QString today = FToday;
    // Adds one step of the walk. The cells go through fromUtf8 so that Korean text in an expected
    // row compares correctly; the name is the tag under which a failure is reported.
    const auto row = [](const char* name, const char* ftype, const char* fname, const QStringList& params,
                        const char* outcome, const char* firstRow = "") {
      QTest::newRow(name) << QString::fromLatin1(ftype) << QString::fromLatin1(fname) << params
                          << TExpect{QString::fromLatin1(outcome), QString::fromUtf8(firstRow)};
    };

    // Closed deliveries; the old-format label of the shipment delivery arrives normalised.
    row("plan complete", "select", "fn_pda_inbound_registration_inv_select_plan", {"6020", "181600001"}, "80026");
    row("plan cancelled", "select", "fn_pda_inbound_registration_inv_select_plan", {"6020", "181600002"}, "80027");
    // 181700102 is a delivery of the other area: refusedCommitChangesNothing uses it through the
    // inv functions.
    row("plan of the other area", "select", "fn_pda_inbound_registration_shp_select_plan", {"6020", "181700102"}, "80024");
    // qPrintable points into a temporary that lives until the end of this statement; row has
    // copied the text by then.
    row("delivery list", "select", "fn_pda_check_delivery_order_shp_select_delivery", {"6020", today, today, "S"}, "1",
        qPrintable(today + ";R;181700201;4800;"));
    row("normalised label", "select", "fn_pda_inbound_registration_shp_select_barcode",
        {"6020", "P280337Q50S25052188002116251", "280337", "D280337-GY", "116251"}, "1", "D280337-GY;280337;116251");
    // The label names 280337 while the item to be received is 280336.
    row("label of another item", "select", "fn_pda_inbound_registration_shp_select_barcode",
        {"6020", "P280337Q50S250521010001116251", "280336", "D280336-BK", ""}, "80032");

    // Pallets.
    row("pallet of a box", "select", "fn_pda_add_pallet_box_inv_select_exist", {"6020", "P930011Q200S250410020001116165"},
        "1", "PLT000001");
    row("label on no pallet", "select", "fn_pda_remove_pallet_box_inv_select_exist_250422", {"6020", "M0000005"}, "80012");
    row("lot already on a pallet", "select", "fn_pda_create_pallet_inv_select_lot_250520", {"6020", "M0000006"}, "80003");
    // Creates the pallet that the rows below name, from two lots. Its number is the next one in
    // the sample plant, so a pallet created earlier on this server would shift it.
    row("create pallet", "commit", "fn_pda_create_pallet_inv_select_create", {"6020", "", "M0000001:!M0000002:!", "demo"},
        "1", "PLT000005");
    // M0000003 was sent to 8220 by warehouseMoveChangesWarehouse, while the pallet's lots are in
    // 1000.
    row("add lot of other warehouse", "insert", "fn_pda_add_pallet_box_inv_insert_add",
        {"6020", "PLT000005", "M0000003", "PDA-0001"}, "80055");
    // A write that has nothing to report answers without rows, hence the outcome "0" here and in
    // many rows below.
    row("add lot", "insert", "fn_pda_add_pallet_box_inv_insert_add", {"6020", "PLT000005", "M0000004", "PDA-0001"}, "0");
    // The two lots of the creation and the one just added.
    row("pallet boxes", "select", "fn_pda_remove_pallet_box_inv_select_pallet_250422", {"6020", "PLT000005"}, "3");
    row("remove lot", "delete", "fn_pda_remove_pallet_box_inv_delete_remove", {"6020", "PLT000005", "M0000004", "PDA-0001"},
        "1", "1");
    // The row's cell is the number of lots removed: 1 the first time and 0 now. Removing a lot
    // that is not there is no refusal.
    row("remove it again", "delete", "fn_pda_remove_pallet_box_inv_delete_remove",
        {"6020", "PLT000005", "M0000004", "PDA-0001"}, "1", "0");
    // 3 - 1 = 2 after the removal, seen through another screen's function.
    row("pallet status", "select", "fn_pda_pallet_status_inquiry_select_inv_list_250422", {"6020", "PLT000005"}, "2");
    row("pallet warehouses", "select", "fn_pda_create_pallet_shp_select_warehouse", {"6020", "S004"}, "2",
        "9220.Sales warehouse A");

    // Racks.
    row("item rack", "select", "fn_pda_register_rack_location_inv_select_mcode_250414", {"6020", "KM-T10045"}, "1",
        "A-01-02;2025-04-20");
    // M0000005 is tried at a rack with another item, at one in another warehouse, and then at
    // A-01-02, the rack the look-up above gave for KM-T10045, which takes it.
    row("rack of another item", "insert", "fn_pda_register_rack_location_inv_insert_execution_250422",
        {"6020", "A-01-01", "M0000005:!", "PDA-0001"}, "80062");
    row("rack of another warehouse", "insert", "fn_pda_register_rack_location_inv_insert_execution_250422",
        {"6020", "B-01-01", "M0000005:!", "PDA-0001"}, "80055");
    row("register rack", "insert", "fn_pda_register_rack_location_inv_insert_execution_250422",
        {"6020", "A-01-02", "M0000005:!", "PDA-0001"}, "0");
    row("rack lots", "select", "fn_pda_register_rack_location_inv_select_rack_250414", {"6020", "A-01-02"}, "4");
    // 9220 exists but is not a warehouse this lot may go to directly, which is a refusal of its
    // own, 80065.
    row("move outside the flow", "insert", "fn_pda_warehouse_move_inv_insert_move_250522",
        {"6020", "9220", "", "M0000005:!", "demo"}, "80065");
    row("move targets", "select", "fn_pda_warehouse_move_shp_select_to_oper_250522", {"6020", "S004"}, "4",
        "4800.Shipping inspection warehouse");

    // Counting.
    row("count list of another day", "commit", "fn_pda_count_inventory_inv_select_list_250528",
        {"6020", "2020-01-01", "", "COUNT", "demo"}, "80017");
    // Four lots are on the list of 9220; the counters further down start from this number.
    row("count list", "commit", "fn_pda_count_inventory_shp_select_list_250528", {"6020", today, "9220", "COUNT", "demo"},
        "4");
    // The label of a box answers with its two lots, the first being F0000013 with 50.
    row("count a box", "commit", "fn_pda_count_inventory_shp_select_count_lot_250528",
        {"6020", today, "9220", "P280336Q100S250501019001116251", "demo"}, "2", "D280336-BK;50;F0000013");
    // Counted a moment ago through its box, the lot is refused when it is scanned by its own id.
    row("count it again", "commit", "fn_pda_count_inventory_shp_select_count_lot_250528",
        {"6020", today, "9220", "F0000013", "demo"}, "80019");
    row("count a lot not listed", "commit", "fn_pda_count_inventory_shp_select_count_lot_250528",
        {"6020", today, "9220", "F0000016", "demo"}, "80018");
    // Four listed, two counted: neither refused scan has moved the counters.
    row("counters", "select", "fn_pda_count_inventory_shp_select_qty_250528", {"6020", today, "9220"}, "1", "4;2");

    // Inquiries.
    row("item of a label", "select", "fn_pda_check_inventory_inv_select_item_250422",
        {"6020", "P920145Q250S250502010001116004"}, "1", "KM-T10045");
    row("stock by rack", "select", "fn_pda_check_inventory_shp_select_inquiry_250421", {"6020", "D280336-BK", "9220"}, "3",
        "F0000013;50;B-01-01;9220;;P280336Q50S250501010001116251;100");
    row("stock total", "select", "fn_pda_check_inventory_shp_select_stock", {"6020", "D280336-BK", ""}, "1", "400");
    // A single character is refused with 80014, which is another thing than a search without a
    // match.
    row("item search too short", "select", "fn_pda_item_lookup_select_item", {"6020", "K", ""}, "80014");
    row("item search", "select", "fn_pda_item_lookup_select_item", {"6020", "harness", "생산제품"}, "3");
    row("lot status", "select", "fn_pda_lot_status_inquiry_select_inv_lot_250528", {"6020", "M0000008"}, "1",
        "KM-C30002;910088;N;;100;;원재료;8220;;mm_out");
    row("warehouses", "select", "fn_pda_check_inventory_inv_select_warehouse", {"6020"}, "4");

    // Issue to production, confirmation and return.
    row("request list", "select", "fn_pda_check_request_list_select_plan", {"6020", today, today, "S"}, "3", "O6020-0002;R");
    row("completed request", "select", "fn_pda_dispensing_materials_select_plan", {"6020", "O6020-0001"}, "80058");
    // The warehouse the material comes from and the one it goes to; the lot to confirm further
    // down shows the same pair.
    row("request", "select", "fn_pda_dispensing_materials_select_plan", {"6020", "O6020-0002"}, "1", "1000;8220");
    row("request lines", "select", "fn_pda_dispensing_materials_select_item_250416", {"6020", "O6020-0002"}, "2",
        "KM-C30002;910088;200;0;RESIN;O6020-0002;1;Connector housing 30P");
    // Eight lots before anything is issued; "returned lot is back" counts again.
    row("stock to issue", "select", "fn_pda_material_movement_select_rack_250416", {"6020", "KM-C30002", "1000"}, "8");
    // Here "Y" says that the item is issued first in, first out. In the picking look-up further
    // down the same letter says that an older lot waits.
    row("fifo item", "select", "fn_pda_material_movement_select_fifo_250520", {"6020", "M0000001"}, "1", "Y");
    row("issue another item", "insert", "fn_pda_material_movement_insert_move_250416",
        {"6020", "M0000004:!", "O6020-0002", "1", "demo"}, "80005");
    // The two oldest lots, 100 each, fill the 200 of the line. The rows down to the confirmation
    // work on these two.
    row("issue", "insert", "fn_pda_material_movement_insert_move_250416",
        {"6020", "M0000001:!M0000002:!", "O6020-0002", "1", "demo"}, "0");
    row("issued lots", "select", "fn_pda_material_movement_select_out_250416", {"6020", "O6020-0002", "1"}, "2");
    row("line issued in full", "insert", "fn_pda_material_movement_insert_move_250416",
        {"6020", "M0000003:!", "O6020-0002", "1", "demo"}, "80009");
    // The expected text is written as two literals that the compiler joins; it ends with the
    // request, its line, 200 asked and 0 confirmed so far.
    row("lot to confirm", "select", "fn_pda_confirmation_of_material_issue_select_lot_250513",
        {"6020", "P910088Q100S250301010001116300"}, "1",
        "M0000001;P910088Q100S250301010001116300;;100;KM-C30002;1000;Raw material warehouse;8220;Line 1 material "
        "store;O6020-0002;1;200;0");
    row("confirm", "insert", "fn_pda_confirmation_of_material_issue_insert_confirm",
        {"6020", "demo", "M0000001:!M0000002:!"}, "0");
    // One lot of the two confirmed above is enough for the refusal 80038.
    row("confirm again", "insert", "fn_pda_confirmation_of_material_issue_insert_confirm", {"6020", "demo", "M0000001:!"},
        "80038");
    row("lot to return", "select", "fn_pda_return_material_select_lot", {"6020", "P910088Q100S250221010005116300"}, "1",
        "P910088Q100S250221010005116300;KM-C30002;100;8220");
    // The type has to be a known one, and it is checked before the lot is touched: the next row
    // returns the same label.
    row("return without type", "commit", "fn_pda_return_material_select_save",
        {"6020", "X", "P910088Q100S250221010005116300:!", "demo"}, "80035");
    row("return", "commit", "fn_pda_return_material_select_save", {"6020", "F", "P910088Q100S250221010005116300:!", "demo"},
        "1", "RT");
    // 8 lots at first, less the 2 issued, plus the 1 returned: 7. The returned lot has no rack
    // yet, so its row begins with an empty cell.
    row("returned lot is back", "select", "fn_pda_material_movement_select_rack_250416", {"6020", "KM-C30002", "1000"}, "7",
        ";1000");

    // Other outbound and cancel.
    row("cost centers", "select", "fn_pda_other_outbound_material_select_erp_cost_center", {}, "4",
        "CC1100;Production line 1");
    // Without parameters CallBody sends an empty text and not a lone ";".
    row("return reasons", "select", "fn_pda_cancel_material_select_terminate_code", {}, "3");
    row("suppliers", "select", "fn_pda_cancel_material_select_erp_purchase_group", {}, "4");
    row("outbound lot", "select", "fn_pda_other_outbound_material_shp_select_lot_250604", {"6020", "F0000020"}, "1",
        "F0000020;P280337Q100S250514010002116251;D280337-GY;Wire harness D28 grey;HARNESS;100;9220;Sales warehouse A");
    // Refused for the cost center, so F0000020 is still in stock for the next row.
    row("unknown cost center", "insert", "fn_pda_other_outbound_material_shp_insert_execution",
        {"6020", "F0000020:!", "CC9999", "901", "", "demo"}, "80052");
    row("other outbound", "insert", "fn_pda_other_outbound_material_shp_insert_execution",
        {"6020", "F0000020:!", "CC3100", "902", "sample", "demo"}, "0");
    // A lot that has gone out is not found any more: an answer without rows, not a refusal.
    row("gone from stock", "select", "fn_pda_other_outbound_material_shp_select_lot_250604", {"6020", "F0000020"}, "0");
    row("cancel material", "insert", "fn_pda_cancel_material_insert_return",
        {"6020", "M0000007:!", "116165", "R01", "", "demo"}, "0");

    // Production output into stock.
    row("semi-finished box", "select", "fn_pda_inbound_semi_finished_select_lot", {"6020", "P830002Q400S250520019001116251"},
        "2");
    // The two screens take only their own kind of goods and each has its own code for the other
    // kind.
    row("product on the semi screen", "select", "fn_pda_inbound_semi_finished_select_lot", {"6020", "F0000018"}, "80046");
    row("semi on the product screen", "select", "fn_pda_product_inbound_select_lot", {"6020", "H0000011"}, "80047");
    row("store semi-finished", "insert", "fn_pda_inbound_semi_finished_insert_warehousing",
        {"6020", "9200", "S-01", "H0000011:!H0000012:!", "demo"}, "0");
    row("store products", "insert", "fn_pda_product_inbound_insert_warehousing",
        {"6020", "9240", "C-01-02", "F0000018:!F0000019:!", "demo"}, "0");

    // Picking: the oldest lot first, never beyond the order.
    row("item of a label", "select", "fn_pda_lot_picking_select_box", {"6020", "F0000015"}, "1", "D280336-BK;F0000015");
    // The total was 400 in "stock total" and is 600 here; in between, F0000018 and F0000019 were
    // stored at C-01-02, the rack now listed first.
    row("racks", "select", "fn_pda_lot_picking_select_location", {"6020", "D280336-BK"}, "1", "600;C-01-02;300;B-01-01;100");
    // Three open orders of the item; the first wants 100 and has 0 picked.
    row("open orders", "select", "fn_pda_lot_picking_select_list", {"6020", "D280336-BK"}, "3",
        "SO-250001;C100;Hanul Motors;D01;Ulsan assembly plant;100;0");
    // F0000015 is pointed to the older F0000013, which lies in the box of the next row, where
    // nothing older is found.
    row("younger lot", "select", "fn_pda_picking_lot_select_fifo", {"6020", "F0000015"}, "1", "Y;F0000013;2025-05-01");
    row("oldest box", "select", "fn_pda_picking_lot_select_fifo", {"6020", "P280336Q100S250501019001116251"}, "1", "N;;");
    row("box lots", "select", "fn_pda_picking_lot_select_barcode", {"6020", "BX000001"}, "2");
    // The lots are right and the customer is not: the order belongs to C100.
    row("wrong customer", "insert", "fn_pda_picking_lot_insert_execution",
        {"6020", "SO-250001", "F0000013:!F0000014:!", "C200", "demo"}, "80007");
    // F0000013 and F0000014 make the 100 of the order, so any third lot is too much.
    row("too much", "insert", "fn_pda_picking_lot_insert_execution",
        {"6020", "SO-250001", "F0000013:!F0000014:!F0000015:!", "C100", "demo"}, "80009");
    row("pick", "insert", "fn_pda_picking_lot_insert_execution",
        {"6020", "SO-250001", "F0000013:!F0000014:!", "C100", "demo"}, "0");
    row("picked lots", "select", "fn_pda_picking_lot_select_list", {"6020", "SO-250001"}, "2", "D280336-BK;F0000013");
    row("picked again", "select", "fn_pda_picking_lot_select_barcode", {"6020", "F0000013"}, "80015");
    // SO-250001 is picked in full and has left the list, which shrinks from 3 to 2 and now begins
    // with the next order.
    row("order done", "select", "fn_pda_lot_picking_select_list", {"6020", "D280336-BK"}, "2", "SO-250002");

    // Label check and incoming inspection.
    row("reference label", "select", "fn_pda_check_label_items_select_lot", {"6020", "P280336Q100S250508010003116251"}, "1",
        "D280336-BK;D280336");
    row("label to check", "select", "fn_pda_check_label_items_select_to_lot", {"6020", "F0000017"}, "1",
        "D280337-GY;D280336");
    // BX000015 holds a lot of D280338-BL and one of D280337-GY: its label names 280338, the
    // BL item, which answers; scanned by its id, which names no item, the lowest item answers.
    row("box of two items", "select", "fn_pda_check_label_items_select_lot", {"6020", "P280338Q100S250603019015116251"}, "1",
        "D280338-BL;D280338");
    row("box of two items by its id", "select", "fn_pda_check_label_items_select_to_lot", {"6020", "BX000015"}, "1",
        "D280337-GY;D280336");
    row("lot for IQC", "select", "fn_pda_lot_designation_for_iqc_shp_select_lot", {"6020", "F0000017"}, "1",
        "6020;F0000017;P280337Q100S250512010001116251;181500201;1;D280337-GY;4800;2025-05-13;10:20:40;100;RW");
    // The values are those the look-up above has just shown, sent back with the inspector's id;
    // the same call a second time is refused.
    row("designate", "update", "fn_pda_lot_designation_for_iqc_shp_update_register",
        {"6020", "F0000017", "P280337Q100S250512010001116251", "qc", "181500201", "1", "D280337-GY"}, "0");
    row("designate again", "update", "fn_pda_lot_designation_for_iqc_shp_update_register",
        {"6020", "F0000017", "P280337Q100S250512010001116251", "qc", "181500201", "1", "D280337-GY"}, "80051");

    // Moulds.
    row("mould out already", "insert", "fn_pda_mold_outbound_insert_execution",
        {"6020", "AS-100232", "MD-30002-02", "demo", ""}, "80020");
    // The mould is out and can come in at a mould rack alone: an empty rack, a rack for lots and a
    // mould's own number are all refused with 80055, and the mould stays out for the row that
    // names MR-02.
    row("mould in without a rack", "insert", "fn_pda_mold_inbound_insert_execution",
        {"6020", "AS-100232", "MD-30002-02", "demo", ""}, "80055");
    row("mould in at a lot rack", "insert", "fn_pda_mold_inbound_insert_execution",
        {"6020", "AS-100232", "MD-30002-02", "demo", "A-01-01"}, "80055");
    row("mould in at a mould number", "insert", "fn_pda_mold_inbound_insert_execution",
        {"6020", "AS-100232", "MD-30002-02", "demo", "MD-30002-02"}, "80055");
    row("mould in", "insert", "fn_pda_mold_inbound_insert_execution", {"6020", "AS-100232", "MD-30002-02", "demo", "MR-02"},
        "0");
    // The counterpart of "mould out already": a mould that is in cannot come in again, 80021.
    row("mould in again", "insert", "fn_pda_mold_inbound_insert_execution",
        {"6020", "AS-100232", "MD-30002-02", "demo", "MR-02"}, "80021");
    row("mould", "select", "fn_pda_mold_replacement_select_moldno", {"6020", "MD-30002-01"}, "1",
        "AS-100231;Housing 30P injection mould;YS;CORE-A");
    // The cell is the number of changes. CORE-A becomes CORE-B and gives 1; the same call repeated
    // finds CORE-B in place and gives 0.
    row("change core", "update", "fn_pda_mold_replacement_update_execution",
        {"6020", "AS-100231", "MD-30002-01", "CORE-B", "demo"}, "1", "1");
    row("same core", "update", "fn_pda_mold_replacement_update_execution",
        {"6020", "AS-100231", "MD-30002-01", "CORE-B", "demo"}, "1", "0");
    row("unknown core", "update", "fn_pda_mold_replacement_update_execution",
        {"6020", "AS-100231", "MD-30002-01", "CORE-Z", "demo"}, "80052");
  }

  void walkThroughThePlant() {
    QFETCH(QString, ftype);
    QFETCH(QString, fname);
    QFETCH(QStringList, params);
    QFETCH(TExpect, expect);
    const QJsonObject envelope = Call(ftype, fname, params);
    // Asked first: an empty object would pass for an answer without a refusal below and fail on
    // the row count with nothing to explain it.
    QVERIFY2(!envelope.isEmpty(), "no envelope");
    const QString refusal = Refusal(envelope);
    // The type, the message and the reason in one text, shown when a step that should succeed is
    // refused.
    const QString reason = envelope.value(QStringLiteral("Exception Type")).toString() + u' ' +
                           envelope.value(QStringLiteral("Message")).toString() + u' ' +
                           envelope.value(QStringLiteral("Exception Reason")).toString();
    // For a refusal the code is all that counts; rows and cells are not looked at.
    if (expect.outcome.startsWith(QStringLiteral("80"))) {
      QCOMPARE(refusal, expect.outcome);
      return;
    }
    // A failure without a code lands here as well, so a step that expects rows cannot pass on an
    // exception.
    QVERIFY2(!envelope.value(QStringLiteral("Is Exception")).toBool(), qPrintable(reason));
    if (expect.outcome == u"+")
      QVERIFY(Rows(envelope) > 0);
    else
      QCOMPARE(Rows(envelope), expect.outcome.toInt());
    // Joined with ";" like the expectation, and shown whole when it does not begin as expected.
    if (!expect.firstRow.isEmpty())
      QVERIFY2(Row(envelope, 0).join(u';').startsWith(expect.firstRow), qPrintable(Row(envelope, 0).join(u';')));
  }

  void downloadsServeEightCues() {
    const QStringList cues = {"1_work.wav",  "2_dding.wav", "3_warn.wav", "4_pass1.wav",
                              "5_pass2.wav", "6_bad.wav",   "7_ng1.wav",  "8_ng2.wav"};
    // Collects the contents, so that one sound served under several names is noticed at the end.
    QSet<QByteArray> distinct;
    for (const QString& name : cues) {
      const THttpAnswer answer = Http(FDownloadUrl.resolved(QUrl(name)));
      QCOMPARE(answer.status, 200);
      const QByteArray& wav = answer.body;
      // 44 bytes is the length of the plain header, so a longer file has at least one byte of
      // sound. The eight bytes from 8 on take in "WAVE" and the name of the format chunk.
      QVERIFY2(wav.size() > 44 && wav.startsWith("RIFF") && wav.mid(8, 8) == "WAVEfmt ", qPrintable(name));
      // WAV numbers are little-endian; reading them this way gives the same result on any machine.
      const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
      const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
      // The size at byte 4 leaves out itself and the four letters before it, hence 8 less than the
      // file.
      QCOMPARE(u32(4), quint32(wav.size() - 8));
      QCOMPARE(u16(20), quint16(1));   // PCM
      QCOMPARE(u16(22), quint16(1));   // mono
      QCOMPARE(u16(34), quint16(16));  // bits
      // The sound has to follow the format chunk directly: with another chunk in between, the
      // offsets used here would point elsewhere.
      QCOMPARE(wav.mid(36, 4), QByteArray("data"));
      QCOMPARE(u32(40), quint32(wav.size() - 44));
      // Bytes of sound divided by the bytes per second at offset 28. At 44,100 samples of 16 bits
      // in mono that rate would be 88,200, and 44,100 bytes would last 0.5 seconds.
      const double seconds = double(u32(40)) / u32(28);
      QVERIFY2(seconds >= 0.2 && seconds <= 0.6, qPrintable(QStringLiteral("%1: %2 s").arg(name).arg(seconds)));
      distinct << wav;
    }
    // Eight names and eight different contents.
    QCOMPARE(distinct.size(), cues.size());
    // The two program packages have to be there and hold something; what is in them is not looked
    // at.
    for (const char* package : {"Marvolt.apk", "Marvolt.exe"}) {
      const THttpAnswer answer = Http(FDownloadUrl.resolved(QUrl(QLatin1String(package))));
      QCOMPARE(answer.status, 200);
      QVERIFY(!answer.body.isEmpty());
    }
    // A name that does not exist must give 404, not an empty file with status 200.
    QCOMPARE(Http(FDownloadUrl.resolved(QUrl(QStringLiteral("9_none.wav")))).status, 404);
  }
};

// Runs with a QCoreApplication: the sockets, timers and processes need its event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(TestMiddleServer)
#include "test_middle_server.moc"
