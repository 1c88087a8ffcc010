/*
 * Plays the middle server for tests on top of TLoopbackHttpServer. One handler on "/" turns a
 * request's JSON body into a TPdaRequest, records it and chooses its answer: first from the queue
 * for that function name, then the standing answer, then the one for all others. Envelope() builds
 * the JSON reply from that answer. The test sets up answers and reads requests on its own thread
 * while Serve() runs on the server's, so both go through FMutex.
 */
#include "support/pda_peer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <QCoreApplication>
#include <QMutexLocker>
#include <future>

#include "core/failure.h"
#include "core/handover.h"
#include "core/session.h"
#include "support/json_tree.h"

QString JsonString(const QString& text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  const QByteArray utf8 = text.toUtf8();
  writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
  return QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize()));
}

QStringList JsonStrings(const QStringList& texts) {
  QStringList snippets;
  for (const QString& text : texts) snippets << JsonString(text);
  return snippets;
}

TPdaAnswer TPdaAnswer::Exception(const QString& type, const QString& numStr, const QString& message) {
  TPdaAnswer answer;
  answer.isError = true;
  answer.isException = true;
  answer.exceptionType = type;
  answer.exceptionNumStr = numStr;
  answer.message = message;
  return answer;
}

TPdaAnswer TPdaAnswer::Status(int httpStatus) {
  TPdaAnswer answer;
  answer.httpStatus = httpStatus;
  return answer;
}

TPdaAnswer TPdaAnswer::Raw(const QByteArray& body) {
  TPdaAnswer answer;
  answer.rawBody = body;
  return answer;
}

TPdaAnswer TPdaAnswer::Hang() {
  TPdaAnswer answer;
  answer.hang = true;
  return answer;
}

// The snippet is JSON text, so a string must come through JsonString() first. Changes are kept in
// order and applied by Envelope(), where the last one for a key wins.
TPdaAnswer& TPdaAnswer::Set(const QString& key, const QByteArray& snippet) {
  members.append({key, snippet});
  return *this;
}

TPdaAnswer& TPdaAnswer::Remove(const QString& key) {
  // A null array marks removal; an empty one would not, as Envelope() tests isNull().
  members.append({key, QByteArray()});
  return *this;
}

QByteArray TPdaAnswer::Envelope(const QString& fname, const QStringList& paramList) const {
  const auto text = [](const QString& value) { return JsonString(value).toUtf8(); };
  QByteArray params;
  for (const QString& param : paramList) params += (params.isEmpty() ? "" : ",") + text(param);
  QByteArray data;
  // Cells are JSON snippets already and only the names are quoted here: a row of 7 and "x" becomes
  // {"FieldName_000":7,"FieldName_001":"x"}.
  for (const QStringList& row : rows) {
    QByteArray object;
    for (int column = 0; column < row.size(); ++column)
      object += (column ? "," : "") + text(QStringLiteral("FieldName_%1").arg(column, 3, 10, QLatin1Char('0'))) + ':' +
                row[column].toUtf8();
    data += (data.isEmpty() ? "{" : ",{") + object + '}';
  }
  // The width of the first row stands for all rows unless columnCount overrides it.
  const int columns = columnCount.value_or(rows.isEmpty() ? 0 : int(rows.first().size()));
  QList<QPair<QString, QByteArray>> envelope = {
      {"Function Name", text(fname)},
      {"Param List", '[' + params + ']'},
      {"Request Time", text(QStringLiteral("2025-06-05 08:30:00.000"))},
      {"Write Time", text(QStringLiteral("2025-06-05 08:30:00.012"))},
      {"Duration", "0.012"},
      {"Is Error", isError ? "true" : "false"},
      {"Is Exception", isException ? "true" : "false"},
      {"Exception Type", text(exceptionType)},
      {"Exception Reason", text(isException ? message : QString())},
      {"Exception NumStr", text(exceptionNumStr)},
      {"Message", text(message)},
      {"Row Count", QByteArray::number(rowCount.value_or(int(rows.size())))},
      {"Column Count", QByteArray::number(columns)},
      {"Data", '[' + data + ']'},
  };
  for (const QPair<QString, QByteArray>& member : members) {
    const auto found =
        std::find_if(envelope.begin(), envelope.end(), [&](const auto& m) { return m.first == member.first; });
    if (member.second.isNull()) {
      if (found != envelope.end()) envelope.erase(found);
    } else if (found != envelope.end()) {
      found->second = member.second;
    } else {
      envelope.append(member);
    }
  }
  QByteArray body = "{";
  for (const auto& [key, snippet] : envelope) body += (body.size() > 1 ? "," : "") + text(key) + ':' + snippet;
  return body + '}';
}

TPdaPeer::TPdaPeer(bool becomeMiddleServer) {
  FServer.Handle(QStringLiteral("/"), [this](const THttpRequest& request) { return Serve(request); });
  if (becomeMiddleServer) UseAsMiddleServer();
}

void TPdaPeer::UseAsMiddleServer() const {
  G_MIDDLE_IP = FServer.Host();
  G_MIDDLE_PORT = FServer.Port();
}

QString TPdaPeer::Url() const { return FServer.Url(QStringLiteral("/pda/")).toString(); }

void TPdaPeer::Answer(const QString& fname, const TPdaAnswer& answer) {
  AnswerWith(fname, [answer](const TPdaRequest&) { return answer; });
}

void TPdaPeer::AnswerNext(const QString& fname, const TPdaAnswer& answer) {
  // Queued answers are used up in order, one per request for fname, and go before the standing
  // one.
  QMutexLocker lock(&FMutex);
  FQueued[fname].append(answer);
}

void TPdaPeer::AnswerWith(const QString& fname, std::function<TPdaAnswer(const TPdaRequest&)> compute) {
  QMutexLocker lock(&FMutex);
  FStanding.insert(fname, std::move(compute));
}

void TPdaPeer::HoldNextRequest(std::function<void()> whileHeld) {
  QMutexLocker lock(&FMutex);
  // There is one slot: a second call before a request arrives replaces the first, and the next
  // request takes it whatever its fname.
  FNextHold = std::move(whileHeld);
}

void TPdaPeer::AnswerOthersWith(std::function<TPdaAnswer(const TPdaRequest&)> compute) {
  QMutexLocker lock(&FMutex);
  FOthers = std::move(compute);
}

QList<TPdaRequest> TPdaPeer::Requests() const {
  QMutexLocker lock(&FMutex);
  // A list of its own: one shared with the server thread's would be grown in place there once
  // this copy is dropped, with nothing ordering this thread's reads before those writes.
  return QList<TPdaRequest>(FRequests.cbegin(), FRequests.cend());
}

QList<TPdaRequest> TPdaPeer::Requests(const QString& fname) const {
  QList<TPdaRequest> matching;
  for (const TPdaRequest& request : Requests())
    if (request.fname == fname) matching.append(request);
  return matching;
}

TPdaRequest TPdaPeer::LastRequest() const {
  const QList<TPdaRequest> all = Requests();
  return all.isEmpty() ? TPdaRequest() : all.last();
}

bool TPdaPeer::WaitForRequests(int count, int timeoutMs) const { return FServer.WaitForRequests(count, timeoutMs); }

void TPdaPeer::ClearRequests() {
  // The server's own mutex is taken inside this one. Serve() is called with that mutex free, so
  // the two are not locked the other way round.
  QMutexLocker lock(&FMutex);
  FRequests.clear();
  FServer.ClearRequests();
}

THttpAnswer TPdaPeer::Serve(const THttpRequest& http) {
  TPdaRequest request;
  request.http = http;
  try {
    const TJson body = TJson::Parse(http.body);
    QString* fields[] = {&request.fuser, &request.ftype, &request.fname, &request.fparam};
    const char* keys[] = {"fuser", "ftype", "fname", "fparam"};
    // Exactly four members, with all four keys found below, leaves no room for an extra or
    // repeated one. A number still lands in its field as text, but wellFormed turns false.
    request.wellFormed = body.IsObject() && body.Members().size() == 4;
    for (int i = 0; i < 4; ++i) {
      const TJson* value = body.Find(QLatin1String(keys[i]));
      request.wellFormed = request.wellFormed && value && value->IsString();
      if (value) *fields[i] = value->Text();
    }
  } catch (const TFailure&) {
    // A body that does not parse is still recorded and answered, with its fname empty.
    request.wellFormed = false;
  }

  std::function<TPdaAnswer(const TPdaRequest&)> compute;
  std::optional<TPdaAnswer> next;
  std::function<void()> hold;
  {
    // Under the lock the answer is only picked; compute and the holds run after it is released, so
    // they may call this peer again.
    QMutexLocker lock(&FMutex);
    FRequests.append(request);
    hold = std::exchange(FNextHold, nullptr);
    auto queued = FQueued.find(request.fname);
    if (queued != FQueued.end() && !queued->isEmpty())
      next = queued->takeFirst();
    else
      compute = FStanding.value(request.fname, FOthers);
  }
  // Settled before the holds run, so answers they register take effect from the next request on.
  const TPdaAnswer answer = next ? *next : compute ? compute(request) : TPdaAnswer();
  for (const auto& whileHeld : {hold, answer.whileHeld}) {
    if (!whileHeld) continue;
    // Run on the UI thread while this request waits; what the gestures did is seen here after.
    std::promise<void> done;
    // Queued to the application's thread, which must be running its event loop or done is never
    // set. The lambda can refer to locals because this function waits for it.
    QMetaObject::invokeMethod(qApp, HandOver([&] {
                                whileHeld();
                                done.set_value();
                              }),
                              Qt::QueuedConnection);
    // Blocks the server's single thread: other connections get no answer until the gesture is
    // over.
    done.get_future().wait();
  }

  // "a;b;" splits into "a", "b" and an empty string, which is dropped. An empty fparam splits into
  // one empty string, so last() has an element to look at and the list ends up empty.
  QStringList params = request.fparam.split(QLatin1Char(';'));
  if (params.last().isEmpty()) params.removeLast();  // every parameter ends with ";"
  THttpAnswer httpAnswer =
      THttpAnswer::Ok(answer.rawBody.value_or(answer.Envelope(request.fname, params)), "application/json; charset=UTF-8");
  // Any other status goes out without an envelope: the body is rawBody, or nothing.
  if (answer.httpStatus != 200) {
    httpAnswer.status = answer.httpStatus;
    httpAnswer.body = answer.rawBody.value_or(QByteArray());
  }
  httpAnswer.keepAlive = true;  // as a real server would; a client that pooled would be seen reusing it
  httpAnswer.delayMs = answer.delayMs;
  httpAnswer.neverAnswer = answer.hang;
  httpAnswer.closeUnanswered = answer.closeUnanswered;
  httpAnswer.dripEveryMs = answer.dripEveryMs;
  httpAnswer.closeAfterBodyBytes = answer.closeAfterBodyBytes;
  httpAnswer.keepAlive = answer.keepAlive;
  return httpAnswer;
}
