/*
 * Turns each POST to "/pda/" into one function call and its JSON envelope. Answer checks the body
 * and replies at once to what needs no database; other calls go to the thread pool LaneOf picks,
 * where Run makes the call, sending logins through the throttle. Answered then logs the outcome
 * and builds the envelope, with secret parameters masked in both. The finished envelope returns to
 * the server's thread to be written, so sockets are touched there alone.
 */
#include "pda_server.h"

#include "server_log.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace {

// Each of these must be present as a string, or the request is refused with status 400.
const char* const kRequestKeys[] = {"fuser", "ftype", "fname", "fparam"};
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

// SQL NULL becomes JSON null, not an empty string. Integers keep their integer form, and types not
// listed here go out as their text.
QJsonValue JsonOf(const QVariant& value) {
  if (value.isNull()) return QJsonValue::Null;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return QJsonValue(value.toLongLong());
    case QMetaType::Double:
      return QJsonValue(value.toDouble());
    default:
      return QJsonValue(value.toString());
  }
}

// Column 0 is "FieldName_000", column 12 "FieldName_012". The zeros make the order of the names
// that of the columns, up to 999, in a JSON object sorted by key.
QString FieldName(int column) { return QStringLiteral("FieldName_%1").arg(column, 3, 10, QLatin1Char('0')); }

// The parameters as they may be echoed and logged: passwords never leave the server, and the
// values of a function the server does not know are not shown at all (any could be one).
QStringList ShownParams(const TFunctionRunner& runner, const QString& fname, const QStringList& values) {
  const TServerFunction* function = runner.Catalogue().Find(fname);
  QStringList shown;
  for (qsizetype i = 0; i < values.size(); ++i) {
    // A value beyond the declared parameters has no name to judge it by, so it is masked too. The
    // bound is tested before params[i] is read.
    const bool secret =
        !function || i >= function->params.size() || function->params[i].name.contains(QStringLiteral("PASSWORD"));
    shown << (secret ? QStringLiteral("********") : values[i]);
  }
  return shown;
}

QString Summary(const TCallOutcome& outcome) {
  switch (outcome.kind) {
    case TCallOutcome::TKind::Answered:
      return QStringLiteral("%1 row(s)").arg(outcome.rows.size());
    case TCallOutcome::TKind::Refused:
      return QStringLiteral("refused %1 (%2)").arg(outcome.code, outcome.reason);
    // Leaves the switch for the line after it, which words a failure by its exception type and
    // message.
    case TCallOutcome::TKind::Failed:
      break;
  }
  return QStringLiteral("%1: %2").arg(outcome.exceptionType, outcome.message);
}

// The note is for the log alone: Envelope does not carry it to the client.
QString Logged(const TCallOutcome& outcome) {
  return outcome.note.isEmpty() ? Summary(outcome) : QStringLiteral("%1 [%2]").arg(Summary(outcome), outcome.note);
}

// The address a peer is known by, an IPv4 peer of an IPv6 socket as the IPv4 address.
QString PeerText(const QHostAddress& peer) {
  bool v4 = false;
  const quint32 ipv4 = peer.toIPv4Address(&v4);
  return v4 ? QHostAddress(ipv4).toString() : peer.toString();
}

}  // namespace

// Expects parameters already masked by ShownParams, as it copies them unchanged. A refusal and a
// failure both set the two error flags; the code, reason and exception type tell them apart.
QJsonObject Envelope(const QString& fname, const QStringList& shownParams, const TCallOutcome& outcome,
                     const QDateTime& requestTime, double seconds) {
  const bool exception = outcome.kind != TCallOutcome::TKind::Answered;
  QJsonArray data;
  for (const QVariantList& row : outcome.rows) {
    QJsonObject fields;
    // Fields are named by position, so the client depends on the column order of the function's
    // result.
    for (int column = 0; column < row.size(); ++column) fields.insert(FieldName(column), JsonOf(row[column]));
    data.append(fields);
  }
  return QJsonObject{
      {QStringLiteral("Function Name"), fname},
      {QStringLiteral("Param List"), QJsonArray::fromStringList(shownParams)},
      {QStringLiteral("Request Time"), requestTime.toString(kTimeFormat)},
      {QStringLiteral("Write Time"), QDateTime::currentDateTime().toString(kTimeFormat)},
      {QStringLiteral("Duration"), seconds},
      {QStringLiteral("Is Error"), exception},
      {QStringLiteral("Is Exception"), exception},
      {QStringLiteral("Exception Type"), outcome.exceptionType},
      {QStringLiteral("Exception Reason"), outcome.reason},
      {QStringLiteral("Exception NumStr"), outcome.code},
      {QStringLiteral("Message"), exception ? outcome.message : QStringLiteral("OK")},
      {QStringLiteral("Row Count"), qint64(outcome.rows.size())},
      {QStringLiteral("Column Count"), qint64(exception ? 0 : outcome.columnCount)},
      {QStringLiteral("Data"), data},
  };
}

// The runner and the throttle are kept by reference and must outlive the server, including the
// calls still running in its lanes.
TPdaServer::TPdaServer(const TFunctionRunner& runner, TLoginThrottle& throttle, const TCallLanes& lanes)
    : FRunner(runner), FThrottle(throttle) {
  const std::pair<QThreadPool*, int> sizes[] = {{&FReads, lanes.reads}, {&FWrites, lanes.writes}, {&FLogins, lanes.logins}};
  for (const auto& [lane, threads] : sizes) {
    lane->setMaxThreadCount(threads);
    lane->setExpiryTimeout(-1);  // a thread keeps its database connection for the server's life
  }
  FServer.route(QStringLiteral("/pda/"), QHttpServerRequest::Method::Post,
                [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                  Answer(request, std::move(responder));
                });
}

// A login waits out the throttle before its password is checked; its verdict counts for its id
// (the first parameter) and for the address it came from.
TCallOutcome TPdaServer::Login(const QString& fuser, const QString& ftype, const QStringList& values,
                               const QString& address) const {
  // Gives an empty string when there are no parameters, so such a login is still counted, under
  // the empty id.
  const QString id = values.value(0);
  QString why;
  // Any wait but 0 means the login was not admitted, so this branch returns without Settle.
  // Settling here would take away the place of another login under way.
  if (const qint64 waitMs = FThrottle.Admit(id, address, why)) {
    TCallOutcome outcome;
    outcome.kind = TCallOutcome::TKind::Refused;
    outcome.exceptionType = QStringLiteral("IntegrityError");
    // Rounded up to whole seconds: 1 ms reads as 1 s and 1001 ms as 2 s, so a client that waits as
    // told is not too early.
    outcome.message = QStringLiteral("Too many failed logins: try again in %1 s.").arg((waitMs + 999) / 1000);
    outcome.reason = QStringLiteral("%1: too many failed logins in a row; not checked").arg(kLoginFunction);
    // Whose failures caused the wait goes into the note, not into the message the client sees.
    outcome.note = QStringLiteral("not checked: %1, %2 ms to wait").arg(why).arg(waitMs);
    return outcome;
  }
  const TCallOutcome outcome = FRunner.Call(fuser, kLoginFunction, ftype, values, address);
  // Stays so for a failure, or for a refusal with another code than kLoginRefused: neither says
  // the password was wrong, so neither counts as a guess.
  TLoginVerdict verdict = TLoginVerdict::Unchecked;
  if (outcome.kind == TCallOutcome::TKind::Answered)
    verdict = TLoginVerdict::Accepted;
  else if (outcome.kind == TCallOutcome::TKind::Refused && outcome.code == kLoginRefused)
    verdict = TLoginVerdict::Refused;
  // Closes the Admit above. Without it the login would remain under way and, near the limit, hold
  // back later ones of the same id or address.
  FThrottle.Settle(id, address, verdict);
  return outcome;
}

quint16 TPdaServer::Listen(const QHostAddress& address, quint16 port, const TConnectionLimits& limits) {
  return ListenGuarded(FServer, address, port, limits);
}

QThreadPool& TPdaServer::LaneOf(const QString& fname) {
  // Tested before the catalogue is asked, so a login keeps to its own lane even if its function is
  // one that writes.
  if (fname == kLoginFunction) return FLogins;
  const TServerFunction* function = FRunner.Catalogue().Find(fname);
  // A function the catalogue does not know falls to the reads.
  return function && TFunctionRunner::Writes(*function) ? FWrites : FReads;
}

// Runs on the server's thread, so it must stay short: new requests are not read while it works.
void TPdaServer::Answer(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
  const QDateTime requestTime = QDateTime::currentDateTime();
  QElapsedTimer sinceArrival;
  sinceArrival.start();
  // Text that is not JSON gives a null document and an empty object, which the loop below refuses
  // like a missing member.
  const QJsonDocument document = QJsonDocument::fromJson(request.body());
  const QJsonObject body = document.object();
  for (const char* key : kRequestKeys) {
    if (!document.isObject() || !body.value(QLatin1String(key)).isString()) {
      // Names the first member found wanting; for a body that is no object, that is "fuser".
      qWarning().noquote() << "bad request: the body is not an object with the string member" << key;
      responder.write(QByteArrayLiteral("The body must be a JSON object with the string members "
                                        "fuser, ftype, fname and fparam.\n"),
                      QByteArrayLiteral("text/plain"), QHttpServerResponder::StatusCode::BadRequest);
      return;
    }
  }
  TCall call{body.value(QStringLiteral("fuser")).toString(),
             body.value(QStringLiteral("ftype")).toString(),
             body.value(QStringLiteral("fname")).toString(),
             {},
             PeerText(request.remoteAddress())};

  // What needs no database is answered here and now, however busy the lanes are.
  std::optional<TCallOutcome> outcome;
  // Fills call.values, which both Precheck and the call itself use.
  if (!SplitParams(body.value(QStringLiteral("fparam")).toString(), call.values)) {
    outcome = TCallOutcome();
    outcome->kind = TCallOutcome::TKind::Failed;
    outcome->exceptionType = QStringLiteral("ProgrammingError");
    outcome->message = outcome->reason = QStringLiteral("every parameter in fparam must end with \";\"");
  } else {
    // An empty optional means there is nothing to answer yet and the call must go to a lane.
    outcome = FRunner.Precheck(call.fname, call.ftype, call.values);
  }
  if (outcome) {
    // Goes through Answered like a call that ran, so it is logged and timed the same way. The
    // responder is still usable here, as it is moved away only further down.
    responder.write(QJsonDocument(Answered(call, *outcome, requestTime, sinceArrival)));
    return;
  }

  // The responder only writes to its socket, on this thread, once the call is done; the socket
  // may be gone by then (the handheld gave up).
  auto answer = std::make_shared<QHttpServerResponder>(std::move(responder));
  // Taken before the job starts; it turns null when the socket is destroyed.
  QPointer<QTcpSocket> socket = answer->socket();
  // Everything is captured by value, since the request and these locals are gone when the job
  // runs. The responder can be moved but not copied, hence the shared pointer. The copied timer
  // keeps its start, so the duration includes the time spent queued.
  LaneOf(call.fname).start([this, call, answer, socket, requestTime, sinceArrival] {
    const QJsonObject envelope = Answered(call, Run(call), requestTime, sinceArrival);
    // FServer as the context queues the write to its thread, as this runs on a lane's thread.
    QMetaObject::invokeMethod(&FServer, [answer, socket, envelope] {
      // Tested on the socket's own thread, so it cannot vanish between the test and the write.
      if (socket) answer->write(QJsonDocument(envelope));
    });
  });
}

// The one place where logins part from other calls: calling FRunner directly for a login would
// bypass the throttle.
TCallOutcome TPdaServer::Run(const TCall& call) const {
  return call.fname == kLoginFunction ? Login(call.fuser, call.ftype, call.values, call.peer)
                                      : FRunner.Call(call.fuser, call.fname, call.ftype, call.values, call.peer);
}

// Called on the server's thread for early answers and on a lane's thread for the rest, possibly
// several at once, so it must not change members of the server.
QJsonObject TPdaServer::Answered(const TCall& call, const TCallOutcome& outcome, const QDateTime& requestTime,
                                 const QElapsedTimer& sinceArrival) const {
  const QStringList shown = ShownParams(FRunner, call.fname, call.values);
  // 12,500,000 ns give 0.0125 in the envelope, in seconds, and 12.5 in the log, in milliseconds.
  const double seconds = sinceArrival.nsecsElapsed() / 1e9;
  QStringList logged;
  for (const QString& value : shown) logged << LogValue(value);
  qInfo().noquote() << QStringLiteral("[%1] %2 %3 (%4) -> %5, %6 ms")
                           .arg(LogValue(call.fuser), LogValue(call.ftype), LogValue(call.fname), logged.join(u';'),
                                LogValue(Logged(outcome)))
                           .arg(seconds * 1000, 0, 'f', 1);
  return Envelope(call.fname, shown, outcome, requestTime, seconds);
}
