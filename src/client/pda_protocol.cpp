#include "client/pda_protocol.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadStorage>
#include <QTimer>
#include <atomic>
#include <memory>
#include <span>

#include "core/messages.h"
#include "core/session.h"

namespace {
thread_local int tExchangesRunning = 0;
thread_local quint64 tExchangeSerial = 0;
std::atomic<int> gDeadlineForTestingMs = 0;

// Marks this thread as inside an exchange for as long as it lives.
struct TExchangeMark {
  TExchangeMark() { ++tExchangesRunning; }
  ~TExchangeMark() { --tExchangesRunning; }
  TExchangeMark(const TExchangeMark&) = delete;
  TExchangeMark& operator=(const TExchangeMark&) = delete;
};

// A JSON string literal as the server expects it. Control characters other than the five with
// short escapes go out as \u00xx: a scanner's GS1 group separator inside a barcode would
// otherwise make the body invalid JSON.
QString JsonStringLiteral(const QString& value) {
  QString out;
  out.reserve(value.size() + 2);
  out += QLatin1Char('"');
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '/': out += QLatin1String("\\/"); break;
      case '\b': out += QLatin1String("\\b"); break;
      case '\t': out += QLatin1String("\\t"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\f': out += QLatin1String("\\f"); break;
      case '\r': out += QLatin1String("\\r"); break;
      default:
        if (c.unicode() < 0x20)
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

// The network access manager of this thread, made at its first exchange and kept until the thread
// ends: making one per exchange (and the HTTP thread it starts) cost most of an exchange's time.
QNetworkAccessManager& ThreadNetworkManager() {
  static QThreadStorage<QNetworkAccessManager*> managers;
  if (!managers.hasLocalData()) {
    auto* manager = new QNetworkAccessManager;
    // The middle server sits on the plant network; no proxy of the device or environment applies.
    manager->setProxy(QNetworkProxy::NoProxy);
    managers.setLocalData(manager);
  }
  return *managers.localData();
}

QString TransportFailureText(const QNetworkReply& reply) {
  if (reply.error() != QNetworkReply::NoError) return reply.errorString();
  // A status the client does not count as an error (1xx, 3xx): the same wording it uses.
  return QStringLiteral("Error transferring %1 - server replied: %2")
      .arg(reply.url().toString(), reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
}

// The envelope's member key, required and of one JSON type.
const TJson& Member(const TJson& answer, const char* key) {
  const TJson* value = answer.Find(key);
  if (!value) throw TFailure{QStringLiteral("Key \"%1\" not found in JSON object").arg(QLatin1String(key))};
  return *value;
}

[[noreturn]] void WrongType(const char* key, const char* expected) {
  throw TFailure{QStringLiteral("The value of key \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected))};
}

QString StringMember(const TJson& answer, const char* key) {
  const TJson& value = Member(answer, key);
  if (!value.IsString()) WrongType(key, "a string");
  return value.Text();
}

bool BoolMember(const TJson& answer, const char* key) {
  const TJson& value = Member(answer, key);
  if (!value.IsBool()) WrongType(key, "true or false");
  return value.Bool();
}

double NumberMember(const TJson& answer, const char* key) {
  const TJson& value = Member(answer, key);
  if (!value.IsNumber()) WrongType(key, "a number");
  return value.Double();
}

int IntMember(const TJson& answer, const char* key) {
  const TJson& value = Member(answer, key);
  if (!value.IsInt()) WrongType(key, "an integer");
  return value.Int();
}

QStringList StringListMember(const TJson& answer, const char* key) {
  const TJson& value = Member(answer, key);
  if (!value.IsArray()) WrongType(key, "an array of strings");
  QStringList texts;
  texts.reserve(qsizetype(value.Items().size()));
  for (const TJson& item : value.Items()) {
    if (!item.IsString()) WrongType(key, "an array of strings");
    texts.append(item.Text());
  }
  return texts;
}

// The member keys of a row's columns: "FieldName_000", "FieldName_001", ..., "FieldName_1000".
QList<QByteArray> ColumnKeys(int columnCount) {
  QList<QByteArray> keys;
  keys.reserve(columnCount);
  for (int column = 0; column < columnCount; ++column)
    keys.append("FieldName_" + QByteArray::number(column).rightJustified(3, '0'));
  return keys;
}

// "null" in any case.
bool IsNullText(QByteArrayView utf8) { return utf8.size() == 4 && qstrnicmp(utf8.data(), 4, "null", 4) == 0; }

// The text of a row's member value (nullptr: no member called key); throws TFailure for a missing
// member or an object or array value.
QString ValueText(const TJson* value, QAnyStringView key) {
  if (!value) throw TFailure{QStringLiteral("Key \"%1\" not found in JSON object").arg(key.toString())};
  switch (value->Kind()) {
    case TJson::TKind::String:
      // The database's empty value sometimes arrives as the text "null".
      return IsNullText(value->Utf8()) ? QString() : value->Text();
    case TJson::TKind::Number: return value->Text();
    case TJson::TKind::Bool: return value->Bool() ? QStringLiteral("True") : QStringLiteral("False");
    case TJson::TKind::Null: return QString();
    case TJson::TKind::Array:
    case TJson::TKind::Object: break;
  }
  throw TFailure{QStringLiteral("Unsupported JSON value type for key \"%1\"").arg(key.toString())};
}

// The column texts of every row; the empty list when any row cannot be converted. Rows the reader
// owns (TRow not const) are released as soon as they have been read. The work is bounded by what
// the answer carries: a row with fewer members than the column count lacks a column.
template <class TRow>
QList<QStringList> ReadRows(std::span<TRow> rows, int columnCount) {
  if (rows.empty()) return {};
  const size_t columns = size_t(std::max(columnCount, 0));
  for (const TJson& row : rows)
    if (!row.IsObject() || row.Members().size() < columns) return {};
  const QList<QByteArray> keys = ColumnKeys(int(columns));
  QList<QStringList> texts;
  texts.reserve(qsizetype(rows.size()));
  try {
    for (TRow& row : rows) {
      // Rows list their columns in order. While they do, a column's member is the one at the
      // column's own position, and the first with its key (the members before it carry the other
      // columns' keys); a row in another order is searched.
      const std::vector<TJson::TMember>& members = row.Members();
      bool inOrder = true;
      QStringList& columnTexts = texts.emplaceBack();
      columnTexts.reserve(keys.size());
      for (qsizetype column = 0; column < keys.size(); ++column) {
        const QByteArray& key = keys[column];
        inOrder = inOrder && members[column].first == key;
        columnTexts.append(ValueText(inOrder ? &members[column].second : row.Find(key), key));
      }
      if constexpr (!std::is_const_v<TRow>) row = TJson();
    }
  } catch (const TFailure&) {
    return {};
  }
  return texts;
}

// The envelope without its rows, then its "Data" array; throws TFailure with the inner text.
TPdaResponse ReadEnvelopeHead(const TJson& answer) {
  TPdaResponse response;
  response.FFunctionName = StringMember(answer, "Function Name");
  response.FRequestTime = StringMember(answer, "Request Time");
  response.FWriteTime = StringMember(answer, "Write Time");
  response.FDuration = NumberMember(answer, "Duration");
  response.FIsError = BoolMember(answer, "Is Error");
  response.FIsException = BoolMember(answer, "Is Exception");
  response.FExceptionType = StringMember(answer, "Exception Type");
  response.FExceptionReason = StringMember(answer, "Exception Reason");
  response.FExceptionNumStr = StringMember(answer, "Exception NumStr");
  response.FMessage = StringMember(answer, "Message");
  response.FRowCount = IntMember(answer, "Row Count");
  response.FColumnCount = IntMember(answer, "Column Count");
  if (response.FColumnCount > kMaxColumnCount)
    throw TFailure{QStringLiteral("The value of key \"Column Count\" is implausible: %1").arg(response.FColumnCount)};
  response.FParamList = StringListMember(answer, "Param List");
  const TJson& data = Member(answer, "Data");
  if (!data.IsArray()) WrongType("Data", "an array");
  return response;
}

[[noreturn]] void FailEnvelope(const TFailure& failure) {
  throw TFailure{QStringLiteral("Error parsing PDA response: %1").arg(failure.text)};
}

QString SecondsText(int milliseconds) { return QString::number(milliseconds / 1000.0); }
}  // namespace

QString PdaUrl(const QString& host, int port) {
  return QStringLiteral("http://%1:%2/pda/").arg(host).arg(port);
}

QByteArray PdaRequestBody(const QString& fuser, const QString& ftype, const QString& fname, const QString& fparam) {
  return QStringLiteral("{\"fuser\":%1,\"ftype\":%2,\"fname\":%3,\"fparam\":%4}")
      .arg(JsonStringLiteral(fuser), JsonStringLiteral(ftype), JsonStringLiteral(fname), JsonStringLiteral(fparam))
      .toUtf8();
}

TJson PostPda(const QString& url, const QString& fuser, const QString& ftype, const QString& fname,
              const QString& fparam) {
  const TExchangeMark mark;
  // The loop first: it gives a thread without an event loop of its own (a pool worker) one.
  QEventLoop loop;

  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=UTF-8"));
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // Every exchange on a TCP connection of its own, as the server expects, with the headers
  // unchanged: a name of its own keeps the manager from handing it a kept connection (the name
  // is part of the connection's cache key and only checked against certificates, which plain
  // HTTP has none of), and a zero expiry closes the connection once the answer is in.
  request.setPeerVerifyName(QStringLiteral("exchange-%1").arg(++tExchangeSerial));
  request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);

  const std::unique_ptr<QNetworkReply> reply(
      ThreadNetworkManager().post(request, PdaRequestBody(fuser, ftype, fname, fparam)));

  // The first guard to fire ends the exchange with its text.
  QString failure;
  const auto fail = [&](const QString& text) {
    if (!failure.isNull()) return;
    failure = text;
    reply->abort();
  };
  const QString tooLarge = QStringLiteral("The answer is larger than %1 MB.").arg(kMaxAnswerBytes >> 20);

  // Connect time-out until the request is out, then a read time-out that every arriving byte
  // starts again; over both, the deadline of the whole exchange.
  QString timeoutText = QStringLiteral("Connect timed out.");
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] { fail(timeoutText); });
  const int deadlineForTestingMs = gDeadlineForTestingMs;
  const int deadlineMs = deadlineForTestingMs > 0 ? deadlineForTestingMs : kExchangeDeadlineMs;
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    fail(QStringLiteral("No complete answer within %1 s.").arg(SecondsText(deadlineMs)));
  });
  QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, [&] {
    timeoutText = QStringLiteral("Read timed out.");
    timer.start(kExchangeTimeoutMs);
  });
  const auto bytesArrived = [&] { timer.start(kExchangeTimeoutMs); };
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, bytesArrived);

  // The body is taken as it arrives, so that it is held once, within the bound.
  QByteArray body;
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
    bytesArrived();
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (declared > kMaxAnswerBytes) fail(tooLarge);
    else if (declared > body.capacity()) body.reserve(declared);
  });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
    if (body.size() + reply->bytesAvailable() > kMaxAnswerBytes) fail(tooLarge);
    else body += reply->readAll();
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(kExchangeTimeoutMs);
  deadline.start(deadlineMs);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  timer.stop();
  deadline.stop();

  if (!failure.isNull()) throw TFailure{failure};
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
    throw TFailure{TransportFailureText(*reply)};
  if (body.size() + reply->bytesAvailable() > kMaxAnswerBytes) throw TFailure{tooLarge};
  body += reply->readAll();

  TJson answer;
  try {
    answer = TJson::Parse(std::move(body));
  } catch (const TFailure&) {
    throw TFailure{QStringLiteral("Failed to parse the JSON response.")};
  }
  if (!answer.IsObject()) throw TFailure{QStringLiteral("Invalid class typecast: the answer is not a JSON object.")};
  return answer;
}

TJson CallPda(const QString& fname, const QString& fparam, const QString& ftype) {
  try {
    return PostPda(PdaUrl(G_MIDDLE_IP, G_MIDDLE_PORT), G_PDA_ID, ftype, fname, fparam);
  } catch (const TFailure& failure) {
    throw TFailure{QStringLiteral("[%1] %2").arg(fname, failure.text)};
  }
}

TPdaResponse ParsePdaResponse(const TJson& answer) {
  try {
    TPdaResponse response = ReadEnvelopeHead(answer);
    response.FData = RowsToTexts(*answer.Find("Data"), response.FColumnCount);
    return response;
  } catch (const TFailure& failure) {
    FailEnvelope(failure);
  }
}

TPdaResponse ParsePdaResponse(TJson&& answer) {
  try {
    TPdaResponse response = ReadEnvelopeHead(answer);
    std::vector<TJson> rows = answer.Find("Data")->TakeItems();
    response.FData = ReadRows(std::span<TJson>(rows), response.FColumnCount);
    return response;
  } catch (const TFailure& failure) {
    FailEnvelope(failure);
  }
}

QList<QStringList> RowsToTexts(const TJson& rows, int columnCount) {
  return ReadRows(std::span<const TJson>(rows.Items()), columnCount);
}

QString JsonValueText(const TJson& row, QAnyStringView key) { return ValueText(row.Find(key), key); }

QString ServerFailureText(const TPdaResponse& response) {
  QString name = response.FExceptionType;
  if (name == QLatin1String("IntegrityError")) name = MessageText(QStringLiteral("ErrorIntegrity"));
  else if (name == QLatin1String("ProgrammingError")) name = MessageText(QStringLiteral("ErrorProgramming"));
  return QStringLiteral("[%1] %2").arg(name, ServerErrorText(response.FExceptionNumStr, response.FMessage));
}

bool PdaExchangeRunning() { return tExchangesRunning > 0; }

void SetExchangeDeadlineForTesting(int milliseconds) { gDeadlineForTestingMs = milliseconds; }
