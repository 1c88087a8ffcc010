// The middle-server exchange over real HTTP against the test peer: the bytes on the wire, every
// failure text a worker can get, and the row texts the screens receive.
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtTest>
#include <functional>
#include <future>

#include "client/pda_protocol.h"
#include "core/handover.h"
#include "core/messages.h"
#include "core/session.h"
#include "support/pda_peer.h"

// Drives the client's exchange functions against an HTTP peer inside the test process and compares
// both directions: the request as the peer received it, and the rows, envelope fields or failure
// text that come back. A test typically registers an answer under a function name, runs the call
// through RunSelect or CallPda, and lets FailureText turn a thrown TFailure into a comparable
// string. Tables of TPdaAnswer values supply many of the cases, which is why that type is
// registered as a metatype here. Client settings are globals shared by the tests, so init has to
// run before each one to undo what the previous one changed.
Q_DECLARE_METATYPE(TPdaAnswer)

namespace {
// What a run function does with one call: exchange, read the envelope, fail on an exception.
TPdaResponse RunSelect(const QString& fname, const QString& fparam = QStringLiteral("6020;")) {
  // Only FIsException turns into a failure here; FIsError is left for the caller to look at.
  // Transport and envelope failures are thrown by CallPda itself, so they leave before this check.
  TPdaResponse response = CallPda(fname, fparam, QStringLiteral("select"));
  if (response.FIsException) throw TFailure{ServerFailureText(response)};
  return response;
}

// Catches TFailure and nothing else, so an exception of another type still fails the test instead
// of being compared as text.
QString FailureText(const std::function<void()>& action) {
  try {
    action();
  } catch (const TFailure& failure) {
    return failure.text;
  }
  // A marker instead of an empty string keeps "nothing was thrown" apart from a failure with an
  // empty text. Tables can also expect it, as the 511-level row of deeplyNestedAnswers_data does.
  return QStringLiteral("<no failure>");
}

// A port on this host where nobody listens.
quint16 ClosedPort() {
  // Port 0 lets the system pick a free port. The number is read while the probe still listens; the
  // probe's destructor closes the port on return, so a later connect is refused.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}
}  // namespace

// Qt Test runs the private slots as tests in the order they are declared, and a slot named with
// the suffix _data fills the table for the test of the same name. The one peer serves all of them.
class TestProtocol : public QObject {
  Q_OBJECT
  TPdaPeer peer;

 private slots:
  // Qt Test calls this before each test and again before each row of a table. Tests change the
  // language, the user and the server address without restoring them and rely on this reset.
  void init() {
    G_LANG = QStringLiteral("en");
    G_PDA_ID.clear();
    peer.UseAsMiddleServer();
    // Several tests compare the total number of requests, so those of earlier tests must not be
    // counted.
    peer.ClearRequests();
  }

  void urlHasPortInDecimalAndPathPda() {
    // The port is written even when it is 80, the HTTP default, and the path ends in a slash.
    QCOMPARE(PdaUrl(QStringLiteral("10.1.2.3"), 7654), QStringLiteral("http://10.1.2.3:7654/pda/"));
    QCOMPARE(PdaUrl(QStringLiteral("marvolt-mes"), 80), QStringLiteral("http://marvolt-mes:80/pda/"));
  }

  void requestBytes_data() {
    QTest::addColumn<QString>("fuser");
    QTest::addColumn<QString>("ftype");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("fparam");
    QTest::addColumn<QByteArray>("body");
    // Qt Test stores a plain string literal in a row as a QString, which matches the QString
    // columns; the body needs an explicit QByteArray.
    QTest::newRow("version check before login")
        << ""
        << "select"
        << "fn_pda_base_select_version"
        << "250605.1;"
        << QByteArray(R"({"fuser":"","ftype":"select","fname":"fn_pda_base_select_version","fparam":"250605.1;"})");
    // JSON allows a slash to stand unescaped, but the expected body has it as \/. With the quote
    // and the backslash, A/B;say "hi";C:\tmp becomes A\/B;say \"hi\";C:\\tmp.
    QTest::newRow("slash, quote and backslash escaped")
        << "PDA01"
        << "insert"
        << "fn_x"
        << "6020;A/B;say \"hi\";C:\\tmp;"
        << QByteArray(
               "{\"fuser\":\"PDA01\",\"ftype\":\"insert\",\"fname\":\"fn_x\","
               "\"fparam\":\"6020;A\\/B;say \\\"hi\\\";C:\\\\tmp;\"}");
    QTest::newRow("non-ASCII written as UTF-8")
        << "PDA01"
        << "select"
        << "fn_x" << QString::fromUtf8("창고 1;Kho hàng;")
        << QByteArray("{\"fuser\":\"PDA01\",\"ftype\":\"select\",\"fname\":\"fn_x\",\"fparam\":\"") +
               QString::fromUtf8("창고 1;Kho hàng;").toUtf8() + "\"}";
    QTest::newRow("control characters")
        << "PDA01"
        << "select"
        << "fn_x" << QString::fromLatin1("P1\x1dQ5\tS\r\n\b\f;")
        << QByteArray(R"({"fuser":"PDA01","ftype":"select","fname":"fn_x","fparam":"P1\u001dQ5\tS\r\n\b\f;"})");
  }
  void requestBytes() {
    QFETCH(QString, fuser);
    QFETCH(QString, ftype);
    QFETCH(QString, fname);
    QFETCH(QString, fparam);
    QFETCH(QByteArray, body);
    // The body is checked twice: first as the builder returns it, then as it arrives at the peer,
    // so a difference between the two points at the sending side.
    QCOMPARE(PdaRequestBody(fuser, ftype, fname, fparam), body);

    // CallPda takes no user argument; the "fuser" member of the sent body comes from this global.
    G_PDA_ID = fuser;
    CallPda(fname, fparam, ftype);
    const TPdaRequest request = peer.LastRequest();
    QCOMPARE(request.http.body, body);
    QVERIFY(request.http.raw.startsWith("POST /pda/ HTTP/1.1\r\n"));
    QCOMPARE(request.http.Header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    QVERIFY(request.wellFormed);
    // Comparing the parameter as the peer read it back shows that the escapes decode to the
    // original text, beyond the bytes matching the table.
    QCOMPARE(request.fparam, fparam);
  }

  // Also when the server would keep the connection for further requests: the client never
  // sends a second exchange on it.
  void everyExchangeOpensItsOwnConnection_data() {
    QTest::addColumn<bool>("serverKeepsConnections");
    QTest::newRow("server closes") << false;
    QTest::newRow("server keeps") << true;
  }
  void everyExchangeOpensItsOwnConnection() {
    QFETCH(bool, serverKeepsConnections);
    // The cell is JSON source text, so a string value needs its own quotes; JsonString adds them,
    // and other tests write them by hand as "\"A\"".
    TPdaAnswer answer{{JsonString("A")}};
    answer.keepAlive = serverKeepsConnections;
    peer.Answer("fn_x", answer);
    for (int i = 0; i < 3; ++i) CallPda("fn_x", "", "S");
    const QList<TPdaRequest> requests = peer.Requests();
    QCOMPARE(requests.size(), 3);
    // The set keeps distinct connection numbers: three requests over one reused connection would
    // leave one entry, so a size of 3 means that none was shared.
    QSet<int> connections;
    for (const TPdaRequest& request : requests) connections.insert(request.http.connection);
    QCOMPARE(connections.size(), 3);
  }

  void transportFailures_data() {
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("text");  // %url: the request URL
    QTest::newRow("HTTP 500") << TPdaAnswer::Status(500)
                              << "[fn_x] Error transferring %url - server replied: Internal Server Error";
    // The body is a complete envelope, so the row would come back as a success if the client
    // looked at the body before the status.
    TPdaAnswer notFound = TPdaAnswer::Status(404);
    notFound.rawBody = TPdaAnswer().Envelope("fn_x", {});  // a body on an error status is never read
    QTest::newRow("HTTP 404 with an envelope") << notFound << "[fn_x] Error transferring %url - server replied: Not Found";
    QTest::newRow("HTTP 302 not followed")
        << TPdaAnswer::Status(302) << "[fn_x] Error transferring %url - server replied: Found";
    QTest::newRow("empty body") << TPdaAnswer::Raw("") << "[fn_x] Failed to parse the JSON response.";
    QTest::newRow("HTML") << TPdaAnswer::Raw("<html>busy</html>") << "[fn_x] Failed to parse the JSON response.";
    QTest::newRow("cut JSON") << TPdaAnswer::Raw(R"({"Function Name":)") << "[fn_x] Failed to parse the JSON response.";
    QTest::newRow("JSON array") << TPdaAnswer::Raw("[1,2]")
                                << "[fn_x] Invalid class typecast: the answer is not a JSON object.";
    QTest::newRow("JSON text") << TPdaAnswer::Raw(R"("ok")")
                               << "[fn_x] Invalid class typecast: the answer is not a JSON object.";
    // Closing after 20 body bytes leaves a started but incomplete answer. It has to be reported as
    // a lost connection and not as unreadable JSON.
    TPdaAnswer cut({{"\"A\""}});
    cut.closeAfterBodyBytes = 20;
    QTest::newRow("connection closed mid-answer") << cut << "[fn_x] Connection closed";
  }
  void transportFailures() {
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, text);
    peer.Answer("fn_x", answer);
    // The peer's address is put in place of %url only here; rows without the placeholder pass
    // through unchanged.
    QCOMPARE(FailureText([] { RunSelect("fn_x"); }), text.replace("%url", peer.Url()));
    // One request shows that the client neither tried again after the failure nor followed the
    // redirect of the 302 row.
    QCOMPARE(peer.Requests().size(), 1);
  }

  // An answer is read whatever members it holds beside the envelope's, as deep as any server
  // nests them; past 512 levels it is refused as unreadable, and no depth breaks the program.
  void deeplyNestedAnswers_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("failure");
    // The envelope object is a level of its own: 511 arrays inside it make exactly 512 levels, the
    // deepest that is read, and 512 arrays make 513.
    QTest::newRow("511 levels") << 511 << "<no failure>";
    QTest::newRow("512 levels") << 512 << "[fn_x] Failed to parse the JSON response.";
    QTest::newRow("100000 levels") << 100000 << "[fn_x] Failed to parse the JSON response.";
  }
  void deeplyNestedAnswers() {
    QFETCH(int, depth);
    QFETCH(QString, failure);
    QByteArray body = TPdaAnswer{{JsonString("A")}}.Envelope("fn_x", {});
    // Inserts a member right after the opening brace of the envelope. With depth 2 the body starts
    // {"x":[[]], and goes on with the envelope's own members, which is why the trailing comma is
    // needed.
    body.insert(1, "\"x\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + ",");
    peer.Answer("fn_x", TPdaAnswer::Raw(body));
    QCOMPARE(FailureText([] { RunSelect("fn_x"); }), failure);
  }

  // Work sent whose answer is lost or cannot be read may have been saved: the worker is told to
  // check before doing it again, not handed the bare failure. A look-up can simply be repeated,
  // and a commit that never left, or that the server answered readably, says what happened.
  void sentWorkMayHaveBeenSaved_data() {
    QTest::addColumn<QString>("ftype");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("failure");  // what went wrong, as the worker reads it
    QTest::addColumn<bool>("lost");        // no answer came back at all
    TPdaAnswer cut({{"\"A\""}});
    cut.closeAfterBodyBytes = 20;
    TPdaAnswer gateway = TPdaAnswer::Status(504);
    gateway.rawBody = QByteArrayLiteral("<html>504 Gateway Time-out</html>");
    TPdaAnswer closed;
    closed.closeUnanswered = true;
    // Each of the three request types meets the same six endings, which gives 18 rows. The
    // expected text depends on the type and on the lost flag and is put together in the test.
    for (const QString ftype : {"select", "insert", "commit"}) {
      // The byte array has to stay in a named variable, because the pointer taken from it is used
      // by the addRow calls below.
      const QByteArray typeName = ftype.toUtf8();
      const char* type = typeName.constData();
      QTest::addRow("%s, connection closed unanswered", type) << ftype << closed << "Connection closed" << true;
      QTest::addRow("%s, connection closed mid-answer", type) << ftype << cut << "Connection closed" << true;
      // The 0.5 s in this text is the 500 ms deadline that the test sets; change both together.
      QTest::addRow("%s, no answer by the deadline", type)
          << ftype << TPdaAnswer::Hang() << "No complete answer within 0.5 s." << true;
      QTest::addRow("%s, HTTP 500", type) << ftype << TPdaAnswer::Status(500)
                                          << "Error transferring %url - server replied: Internal Server Error" << false;
      // The gateway's HTML page must not show up in the text: the status line alone decides, as
      // for any other error status. Since a reply did arrive, the row does not count as lost.
      QTest::addRow("%s, a proxy's 504", type)
          << ftype << gateway << "Error transferring %url - server replied: Gateway Timeout" << false;
      QTest::addRow("%s, a body that is not JSON", type)
          << ftype << TPdaAnswer::Raw("<html>saved</html>") << "Failed to parse the JSON response." << false;
    }
  }
  void sentWorkMayHaveBeenSaved() {
    QFETCH(QString, ftype);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, failure);
    QFETCH(bool, lost);
    peer.Answer("fn_x", answer);
    // Shortens the limit of the whole exchange so that the hanging rows end after half a second.
    SetExchangeDeadlineForTesting(500);
    const QString text = FailureText([&] { CallPda("fn_x", "6020;", ftype); });
    // Put back before the first check, because a failing QVERIFY or QCOMPARE returns from the test
    // at once and would leave the short deadline to the tests that follow.
    SetExchangeDeadlineForTesting(0);
    // Sent once, whatever became of the answer: the HTTP layer sends nothing again on its own.
    QVERIFY(!peer.WaitForRequests(2, 300));
    // The wait above gives a late second request 300 ms to show up; counting straight after the
    // failure could miss it.
    QCOMPARE(peer.Requests().size(), 1);
    failure.replace("%url", peer.Url());
    const QString saved = MessageText("MayHaveBeenSaved");
    // Three forms are expected. A select gets the bare failure. Lost work gets the unanswered
    // message, the warning and then the cause in brackets, as in "(Connection closed)". Work with
    // a reply that reports an error or cannot be read gets the failure first and the warning after
    // it, as with HTTP 500.
    if (ftype == QLatin1String("select"))
      QCOMPARE(text, "[fn_x] " + failure);
    else if (lost)
      QCOMPARE(text, QStringLiteral("[fn_x] %1 %2 (%3)").arg(MessageText("UnansweredCommit"), saved, failure));
    else
      QCOMPARE(text, QStringLiteral("[fn_x] %1 %2").arg(failure, saved));
  }

  // An envelope that cannot be read after work was sent says so too.
  void unreadableEnvelopeOfWork() {
    // The same missing key gives a select the plain text listed in envelopeFailures_data; for an
    // insert the warning is added after a space. Envelope failures carry no "[fn_x]" prefix in
    // either case.
    peer.Answer("fn_x", TPdaAnswer().Remove("Data"));
    QCOMPARE(FailureText([] { CallPda("fn_x", "6020;", "insert"); }),
             QStringLiteral(R"(Error parsing PDA response: Key "Data" not found in JSON object %1)")
                 .arg(MessageText("MayHaveBeenSaved")));
  }

  void refusedConnection() {
    // Only the port changes and the host stays the one set in init. The next init points the
    // client back at the peer.
    G_MIDDLE_PORT = ClosedPort();
    QCOMPARE(FailureText([] { RunSelect("fn_pda_base_select_version"); }),
             QStringLiteral("[fn_pda_base_select_version] Connection refused"));
  }

  void envelopeFailures_data() {
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("text");
    // Texts for a broken envelope start with this phrase where transport failures start with the
    // function name in brackets.
    const QString prefix = QStringLiteral("Error parsing PDA response: ");
    QTest::newRow("no Param List") << TPdaAnswer().Remove("Param List")
                                   << prefix + R"(Key "Param List" not found in JSON object)";
    // Two keys are missing and only one is named. "Message" is reported, so it is looked up before
    // "Param List"; changing the reading order of the parser would change this text.
    QTest::newRow("first missing key in reading order")
        << TPdaAnswer().Remove("Param List").Remove("Message") << prefix + R"(Key "Message" not found in JSON object)";
    QTest::newRow("no Data") << TPdaAnswer().Remove("Data") << prefix + R"(Key "Data" not found in JSON object)";
    // Set takes JSON source, so the quotes in R"("3")" make the value a string. A numeric string
    // is not converted to a number.
    QTest::newRow("Row Count as text") << TPdaAnswer().Set("Row Count", R"("3")")
                                       << prefix + R"(The value of key "Row Count" is not an integer)";
    QTest::newRow("Column Count with fraction")
        << TPdaAnswer().Set("Column Count", "3.5") << prefix + R"(The value of key "Column Count" is not an integer)";
    QTest::newRow("Is Exception as text") << TPdaAnswer().Set("Is Exception", R"("false")")
                                          << prefix + R"(The value of key "Is Exception" is not true or false)";
    QTest::newRow("Duration as text") << TPdaAnswer().Set("Duration", R"("0.1")")
                                      << prefix + R"(The value of key "Duration" is not a number)";
    QTest::newRow("Message null") << TPdaAnswer().Set("Message", "null")
                                  << prefix + R"(The value of key "Message" is not a string)";
    QTest::newRow("Param List of numbers") << TPdaAnswer().Set("Param List", "[6020]")
                                           << prefix + R"(The value of key "Param List" is not an array of strings)";
    QTest::newRow("Data an object") << TPdaAnswer().Set("Data", "{}")
                                    << prefix + R"(The value of key "Data" is not an array)";
    // The envelope is checked completely before its exception is considered: the missing key is
    // reported and the IntegrityError is not.
    QTest::newRow("exception answer without Param List")
        << TPdaAnswer::Exception("IntegrityError", "80003", "dup").Remove("Param List")
        << prefix + R"(Key "Param List" not found in JSON object)";
  }
  void envelopeFailures() {
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, text);
    peer.Answer("fn_x", answer);
    QCOMPARE(FailureText([] { RunSelect("fn_x"); }), text);
  }

  void serverExceptions_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("errorNameKey");  // message key of the error name; empty: the type itself
    QTest::addColumn<QString>("text");          // the text after "[name] "
    // A code with a message of its own replaces the server's text: 80003 gives "Data already
    // entered exists." and "duplicate key" is dropped. An unknown code such as 90001, or an empty
    // one, lets the server's text through.
    QTest::newRow("integrity, known code, en")
        << "en" << TPdaAnswer::Exception("IntegrityError", "80003", "duplicate key") << "ErrorIntegrity"
        << "Data already entered exists.";
    QTest::newRow("programming, unknown code, en")
        << "en" << TPdaAnswer::Exception("ProgrammingError", "90001", "function does not exist") << "ErrorProgramming"
        << "function does not exist";
    // Only the integrity and programming errors in this table have a translated name; other types
    // appear as the server sent them. An empty type leaves empty brackets, so the next row expects
    // "[] No data found."
    QTest::newRow("other type kept, en") << "en" << TPdaAnswer::Exception("OperationalError", "80064", "x") << ""
                                         << "This is a different process barcode.";
    QTest::newRow("empty type, en") << "en" << TPdaAnswer::Exception("", "80052", "x") << ""
                                    << "No data found.";
    QTest::newRow("80059 falls back, en") << "en" << TPdaAnswer::Exception("InternalError", "80059", "server text") << ""
                                          << "server text";
    QTest::newRow("integrity, known code, ko") << "ko" << TPdaAnswer::Exception("IntegrityError", "80001", "no id")
                                               << "ErrorIntegrity" << QString::fromUtf8("존재하지 않는 ID 입니다.");
    QTest::newRow("programming, unknown code, ko")
        << "ko" << TPdaAnswer::Exception("ProgrammingError", "", QString::fromUtf8("서버 오류")) << "ErrorProgramming"
        << QString::fromUtf8("서버 오류");
    QTest::newRow("80059 falls back, vi") << "vi" << TPdaAnswer::Exception("DataError", "80059", "server text") << ""
                                          << "server text";
    QTest::newRow("known code, vi") << "vi" << TPdaAnswer::Exception("DataError", "80002", "x") << ""
                                    << QString::fromUtf8("Mật khẩu của bạn khác.");
  }
  void serverExceptions() {
    QFETCH(QString, language);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, errorNameKey);
    QFETCH(QString, text);
    G_LANG = language;
    peer.Answer("fn_x", answer);
    // Looks the name up after the language has been set, so the expected name is in the row's
    // language. The message texts are written out in the table instead.
    const QString name = errorNameKey.isEmpty() ? answer.exceptionType : MessageText(errorNameKey);
    QCOMPARE(FailureText([] { RunSelect("fn_x"); }), "[" + name + "] " + text);
  }

  void isErrorAloneIsSuccess() {
    TPdaAnswer answer({{"\"A\""}});
    // The message and the error flag are both set while the exception flag stays off; RunSelect
    // must return the rows instead of throwing.
    answer.isError = true;
    answer.message = QStringLiteral("warning only");
    peer.Answer("fn_x", answer);
    const TPdaResponse response = RunSelect("fn_x");
    QVERIFY(response.FIsError);
    QVERIFY(!response.FIsException);
    QCOMPARE(response.FData, QList<QStringList>({{"A"}}));
  }

  void envelopeFields() {
    peer.Answer("fn_pda_lot_select", TPdaAnswer({{"\"L1\"", "3"}, {"\"L2\"", "4"}}));
    const TPdaResponse response = RunSelect("fn_pda_lot_select", "6020;L1;");
    QCOMPARE(response.FFunctionName, QStringLiteral("fn_pda_lot_select"));
    // The closing semicolon ends the last parameter and does not start an empty third one.
    QCOMPARE(response.FParamList, QStringList({"6020", "L1"}));
    QCOMPARE(response.FRequestTime, QStringLiteral("2025-06-05 08:30:00.000"));
    QCOMPARE(response.FDuration, 0.012);
    QCOMPARE(response.FRowCount, 2);
    QCOMPARE(response.FColumnCount, 2);
    QCOMPARE(response.FData, QList<QStringList>({{"L1", "3"}, {"L2", "4"}}));
  }

  void rowTexts_data() {
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QList<QStringList>>("data");
    QTest::addColumn<int>("rowCount");
    // Overrides the column count that the envelope declares without touching the cells, so that
    // the two can disagree.
    const auto withColumns = [](TPdaAnswer answer, int columns) {
      answer.columnCount = columns;
      return answer;
    };
    QTest::newRow("string, number as written, null")
        << TPdaAnswer({{"\"A\"", "12.50", "null"}}) << QList<QStringList>{{"A", "12.50", ""}} << 1;
    // The declared count decides how wide a row is: three cells with a count of 2 give two texts,
    // and the third is dropped without a failure.
    QTest::newRow("members beyond the column count ignored")
        << withColumns({{"\"A\"", "12.50", "null"}}, 2) << QList<QStringList>{{"A", "12.50"}} << 1;
    QTest::newRow("texts with null inside and with ;") << TPdaAnswer({{"\"NULLIFY\"", "\"Nullable\"", "\"a;b\"", "\"\""}})
                                                       << QList<QStringList>{{"NULLIFY", "Nullable", "a;b", ""}} << 1;
    // The whole text has to be null, in upper or lower case, to become empty. A leading space is
    // enough to keep it, and so are further letters, as in "NULLIFY" above.
    QTest::newRow("the text null in any case is empty")
        << TPdaAnswer({{"\"null\"", "\"NULL\"", "\"Null\"", "\" null\""}}) << QList<QStringList>{{"", "", "", " null"}} << 1;
    // Numbers are passed on as their source text. Going through a double would change
    // 123456789012345678, which lies above 2^53, and would lose the trailing zeros of -0.000100
    // and the form 1E3.
    QTest::newRow("numbers kept exactly") << TPdaAnswer({{"123456789012345678", "-0.000100", "1E3", "0"}})
                                          << QList<QStringList>{{"123456789012345678", "-0.000100", "1E3", "0"}} << 1;
    QTest::newRow("booleans and non-ASCII") << TPdaAnswer({{"true", "false", JsonString(QString::fromUtf8("창고 A/1"))}})
                                            << QList<QStringList>{{"True", "False", QString::fromUtf8("창고 A/1")}} << 1;
    // Neighbouring rows mix repeated and changed cells, so a value carried over from the row above
    // by mistake would show. The second row also changes a JSON null into the text "null", and
    // both must come out empty.
    QTest::newRow("values repeated from the row above, and changed")
        << TPdaAnswer({{"\"A\"", "1", "true", "null"}, {"\"A\"", "2", "true", "\"null\""}, {"\"B\"", "2", "false", "\"x\""}})
        << QList<QStringList>{{"A", "1", "True", ""}, {"A", "2", "True", ""}, {"B", "2", "False", "x"}} << 3;
    QTest::newRow("no rows") << TPdaAnswer() << QList<QStringList>{} << 0;
    QTest::newRow("column count 0 gives empty rows")
        << withColumns({{"\"A\""}, {"\"B\""}}, 0) << QList<QStringList>{{}, {}} << 2;
    // The second row has one cell where two are declared. The result is not cut to the good row:
    // all rows are dropped while FRowCount keeps the 2 from the envelope, so the count alone does
    // not prove that there are rows.
    QTest::newRow("missing column empties all rows, count stays")
        << withColumns({{"\"A\"", "1"}, {"\"B\""}}, 2) << QList<QStringList>{} << 2;
    // A cell that is itself an object or an array has no text form and empties the rows in the
    // same way, without a failure.
    QTest::newRow("object value") << TPdaAnswer({{"\"A\"", R"({"x":1})"}}) << QList<QStringList>{} << 1;
    QTest::newRow("array value") << TPdaAnswer({{"[1]"}}) << QList<QStringList>{} << 1;
    TPdaAnswer notObject;
    notObject.columnCount = 1;
    // "Row Count" and "Data" are written by hand because the second element is a bare string,
    // which a list of cells cannot express.
    notObject.Set("Row Count", "2").Set("Data", R"([{"FieldName_000":"A"},"B"])");
    QTest::newRow("row not an object") << notObject << QList<QStringList>{} << 2;
    TPdaAnswer otherMembers;
    otherMembers.columnCount = 2;
    // Cells are found by their key and not by their position: FieldName_001 stands first here but
    // ends up second. The array under "x" does no harm, because that key names no column.
    otherMembers.Set("Row Count", "1").Set("Data", R"([{"x":[1],"FieldName_001":2,"FieldName_000":"A"}])");
    QTest::newRow("other members and order ignored") << otherMembers << QList<QStringList>{{"A", "2"}} << 1;
  }
  void rowTexts() {
    QFETCH(TPdaAnswer, answer);
    QFETCH(QList<QStringList>, data);
    QFETCH(int, rowCount);
    peer.Answer("fn_x", answer);
    const TPdaResponse response = RunSelect("fn_x");
    QCOMPARE(response.FData, data);
    QCOMPARE(response.FRowCount, rowCount);
  }

  void columnKeysBeyondThreeDigits() {
    QStringList row;
    // Columns 0 to 1000 make 1001 cells, and the last is the first whose number needs four digits.
    // The checks on 7 and 1000 cover a padded number and one longer than the padding.
    for (int column = 0; column <= 1000; ++column) row.append(JsonString(QStringLiteral("v%1").arg(column)));
    peer.Answer("fn_x", TPdaAnswer({row}));
    const TPdaResponse response = RunSelect("fn_x");
    QCOMPARE(response.FData.size(), 1);
    QCOMPARE(response.FData[0].size(), 1001);
    QCOMPARE(response.FData[0][7], QStringLiteral("v7"));
    QCOMPARE(response.FData[0][1000], QStringLiteral("v1000"));
  }

  // Members the client does not read, and second members of a key, are passed over wherever they
  // stand; the first member of a key is the one read.
  void membersPassedOver_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QStringList>>("data");
    // Has no braces and ends with a comma, so that a row can add its own "Data" member and close
    // the object.
    const QByteArray head = R"("Function Name":"fn_x","Request Time":"","Write Time":"","Duration":0,"Is Error":false,)"
                            R"("Is Exception":false,"Exception Type":"","Exception Reason":"","Exception NumStr":"",)"
                            R"("Message":"","Row Count":1,"Column Count":1,"Param List":[],)";
    QTest::newRow("second Data ignored") << "{" + head + R"("Data":[{"FieldName_000":"A"}],"Data":[{"FieldName_000":"B"}]})"
                                         << QList<QStringList>{{"A"}};
    QTest::newRow("nested Data and keys ignored")
        << "{" + head + R"("x":{"Data":[{"FieldName_000":"B"}],"Column Count":9},"Data":[{"FieldName_000":"A"}]})"
        << QList<QStringList>{{"A"}};
    // The rows come before the count that says how many cells to take, so the parser cannot rely
    // on having seen the count first. Replacing works on a copy because head is const, and
    // chopped(1) drops the final comma so that the brace can follow.
    QTest::newRow("Data before Column Count")
        << R"({"Data":[{"FieldName_000":"A","FieldName_001":"1"}],)" +
               QByteArray(head).replace(R"("Column Count":1)", R"("Column Count":2)").chopped(1) + "}"
        << QList<QStringList>{{"A", "1"}};
    QTest::newRow("escaped key") << "{" + head + "\"\\u0044ata\":[{\"FieldName_000\":\"A\\\"B\"}]}"
                                 << QList<QStringList>{{"A\"B"}};
  }
  void membersPassedOver() {
    QFETCH(QByteArray, body);
    QFETCH(QList<QStringList>, data);
    // Calls the parser directly, since these bodies are written out in full and no exchange is
    // needed.
    QCOMPARE(ParsePdaResponse(body).FData, data);
  }

  // A "Column Count" no server function could answer (too large, or negative) is refused outright;
  // a count the rows do not carry finds a row without a column, however large the count.
  void implausibleColumnCounts_data() {
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("text");  // empty: no failure and no rows read
    const auto withColumns = [](TPdaAnswer answer, int columns) {
      answer.columnCount = columns;
      return answer;
    };
    const QString implausible =
        QStringLiteral(R"(Error parsing PDA response: The value of key "Column Count" is implausible: %1)");
    QTest::newRow("int max, no rows") << withColumns({}, 2147483647) << implausible.arg(2147483647);
    QTest::newRow("ten million, no rows") << withColumns({}, 10000000) << implausible.arg(10000000);
    // Together with the last row this pins the limit: kMaxColumnCount itself is accepted, and one
    // more is refused.
    QTest::newRow("just past the bound") << withColumns({{"\"A\""}}, kMaxColumnCount + 1)
                                         << implausible.arg(kMaxColumnCount + 1);
    QTest::newRow("negative") << withColumns({{"\"A\""}}, -1) << implausible.arg(-1);
    // Both rows have two cells, far fewer than declared, so reading ends at a missing column. That
    // empties the rows as in rowTexts_data and is not a failure.
    QTest::newRow("at the bound, rows of two columns")
        << withColumns({{"\"A\"", "1"}, {"\"B\"", "2"}}, kMaxColumnCount) << QString();
  }
  void implausibleColumnCounts() {
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, text);
    peer.Answer("fn_x", answer);
    if (text.isEmpty()) {
      const TPdaResponse response = RunSelect("fn_x");
      QVERIFY(response.FData.isEmpty());
      // The count of 2 shows that the envelope was read and that only its rows were dropped.
      QCOMPARE(response.FRowCount, 2);
    } else {
      QCOMPARE(FailureText([] { RunSelect("fn_x"); }), text);
    }
  }

  // An answer past the bound ends the exchange, whether its length is declared up front or only
  // known once that many bytes have come.
  void oversizedAnswers_data() {
    QTest::addColumn<bool>("declared");
    QTest::newRow("Content-Length") << true;
    QTest::newRow("chunked") << false;
  }
  void oversizedAnswers() {
    QFETCH(bool, declared);
    // A plain loopback server replaces the peer here, because the test writes the framing headers
    // itself. The client is pointed at it through the globals further down.
    TLoopbackHttpServer server;
    server.Handle("/pda/", [declared](const THttpRequest&) {
      THttpAnswer answer;
      if (declared) {
        // Declares one byte more than allowed but sends only two, so the refusal has to come from
        // the header and not from counting received bytes.
        answer.headers.append({QByteArray("Content-Length"), QByteArray::number(kMaxAnswerBytes + 1)});
        answer.body = "{}";
      } else {
        const qsizetype size = kMaxAnswerBytes + 1;
        answer.headers.append({QByteArray("Transfer-Encoding"), QByteArray("chunked")});
        // One chunk in HTTP's chunked form: the size in hexadecimal, the data, and then a chunk of
        // size 0 that ends the body. No total length is announced, so the client can notice the
        // excess only while it receives.
        answer.body = QByteArray::number(size, 16) + "\r\n" + QByteArray(size, ' ') + "\r\n0\r\n\r\n";
      }
      return answer;
    });
    G_MIDDLE_IP = server.Host();
    G_MIDDLE_PORT = server.Port();
    QCOMPARE(FailureText([] { RunSelect("fn_big"); }), QStringLiteral("[fn_big] The answer is larger than 64 MB."));
  }

  // A server that sends a byte at a time restarts the read time-out with each one; the deadline of
  // the whole exchange still ends it.
  void slowDripEndsAtTheDeadline() {
    TPdaAnswer drip({{"\"A\""}});
    // One byte every 100 ms stays far below the 9 s read time-out, and by the 1.5 s deadline only
    // about 15 bytes can have come, too few for an envelope.
    drip.dripEveryMs = 100;
    peer.Answer("fn_drip", drip);
    SetExchangeDeadlineForTesting(1500);
    QElapsedTimer clock;
    clock.start();
    const QString text = FailureText([] { RunSelect("fn_drip"); });
    const qint64 elapsed = clock.elapsed();
    SetExchangeDeadlineForTesting(0);
    QCOMPARE(text, QStringLiteral("[fn_drip] No complete answer within 1.5 s."));
    // The lower bound shows that the exchange ran until the deadline and did not fail early with
    // the same text.
    QVERIFY2(elapsed >= 1500, qPrintable(QString::number(elapsed)));
  }

  // The UI thread keeps handling its events (but not input) while an exchange waits, and knows
  // it is inside one.
  void exchangeMarksItsThread() {
    TPdaAnswer slow({{"\"A\""}});
    slow.delayMs = 300;
    peer.Answer("fn_slow", slow);
    bool runningDuringExchange = false;
    // Nothing in this test runs an event loop before RunSelect, so the timer can fire only if the
    // exchange itself handles events. It falls due after 100 ms, well within the 300 ms that the
    // answer is held back.
    QTimer::singleShot(100, [&] { runningDuringExchange = PdaExchangeRunning(); });
    QCOMPARE(RunSelect("fn_slow").FData, QList<QStringList>({{"A"}}));
    QVERIFY(runningDuringExchange);
    QVERIFY(!PdaExchangeRunning());
    // The mark must also be cleared when the exchange ends by throwing; an unreadable body takes
    // that path.
    peer.Answer("fn_bad", TPdaAnswer::Raw("x"));
    QVERIFY(FailureText([] { RunSelect("fn_bad"); }).startsWith("[fn_bad] "));
    QVERIFY(!PdaExchangeRunning());
  }

  void exchangeOnPoolThread() {
    peer.Answer("fn_x", TPdaAnswer({{"\"A\"", "1"}}));
    std::promise<QList<QStringList>> result;
    QThreadPool::globalInstance()->start(HandOver([&] {
      try {
        result.set_value(RunSelect("fn_x").FData);
      } catch (const TFailure& failure) {
        // The failure is handed back as a row, so the comparison below prints its text. An
        // exception must not leave the pool thread, as it would end the program.
        result.set_value({{failure.text}});
      }
    }));
    auto future = result.get_future();
    // Polls with a zero wait while qWaitFor keeps handling this thread's events; a plain
    // future.get() would block them.
    QVERIFY(QTest::qWaitFor([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    QCOMPARE(future.get(), QList<QStringList>({{"A", "1"}}));
  }

  // A peer that accepts and never answers, and a connect that never completes (a listener whose
  // backlog is full drops further connection attempts): both give up after 9 s. The connect runs
  // on a pool thread at the same time so that the test waits only once.
  void timeouts() {
    QTcpServer full;
    full.setListenBacklogSize(0);
    QVERIFY(full.listen(QHostAddress::LocalHost, 0));
    // The listener is never asked to accept, so the connection made next stays in its queue and
    // fills it. That socket has to live until the end of the test to hold the place.
    full.pauseAccepting();
    QTcpSocket queued;
    queued.connectToHost(QHostAddress::LocalHost, full.serverPort());
    QVERIFY(queued.waitForConnected(2000));

    const QString fullUrl = PdaUrl(QStringLiteral("127.0.0.1"), full.serverPort());
    std::promise<QPair<QString, qint64>> connectFailure;
    QThreadPool::globalInstance()->start(HandOver([&] {
      QElapsedTimer clock;
      clock.start();
      // PostPda takes the URL directly, so this call can go to the full listener while the globals
      // still point the other exchange at the peer. Its text has no "[fn_x]" prefix, unlike the
      // failures that come through CallPda.
      const QString text = FailureText([&] { PostPda(fullUrl, "", "select", "fn_x", ""); });
      connectFailure.set_value({text, clock.elapsed()});
    }));

    peer.Answer("fn_hang", TPdaAnswer::Hang());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(FailureText([] { RunSelect("fn_hang"); }), QStringLiteral("[fn_hang] Read timed out."));
    const qint64 readElapsed = clock.elapsed();
    // The lower bound shows that the full time-out was waited for. The upper bound of 15 s leaves
    // room for a slow machine but would catch a second attempt, since two waits of 9 s take 18 s.
    QVERIFY2(readElapsed >= kExchangeTimeoutMs && readElapsed < 15000, qPrintable(QString::number(readElapsed)));

    auto future = connectFailure.get_future();
    // The connect began before the read and should be almost done by now; the 10 s cover a late
    // start of the pool thread.
    QVERIFY(QTest::qWaitFor([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    const auto [connectText, connectElapsed] = future.get();
    QCOMPARE(connectText, QStringLiteral("Connect timed out."));
    QVERIFY2(connectElapsed >= kExchangeTimeoutMs && connectElapsed < 15000, qPrintable(QString::number(connectElapsed)));
  }
};

// Supplies a main with a QCoreApplication, so the tests need no display. The moc include below is
// required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
