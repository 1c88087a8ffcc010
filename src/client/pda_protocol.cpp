#include "client/pda_protocol.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

#include "core/messages.h"
#include "core/session.h"

namespace {
thread_local int tExchangesRunning = 0;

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

QString TransportFailureText(const QNetworkReply& reply) {
  if (reply.error() != QNetworkReply::NoError) return reply.errorString();
  // A status the client does not count as an error (1xx, 3xx): the same wording it uses.
  return QStringLiteral("Error transferring %1 - server replied: %2")
      .arg(reply.url().toString(), reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
}

// The envelope's member key, required and of one JSON type.
const TJson& Member(const TJson& answer, const QString& key) {
  const TJson* value = answer.Find(key);
  if (!value) throw TFailure{QStringLiteral("Key \"%1\" not found in JSON object").arg(key)};
  return *value;
}

[[noreturn]] void WrongType(const QString& key, const char* expected) {
  throw TFailure{QStringLiteral("The value of key \"%1\" is not %2").arg(key, QLatin1String(expected))};
}

QString StringMember(const TJson& answer, const QString& key) {
  const TJson& value = Member(answer, key);
  if (!value.IsString()) WrongType(key, "a string");
  return value.Text();
}

bool BoolMember(const TJson& answer, const QString& key) {
  const TJson& value = Member(answer, key);
  if (!value.IsBool()) WrongType(key, "true or false");
  return value.Bool();
}

double NumberMember(const TJson& answer, const QString& key) {
  const TJson& value = Member(answer, key);
  if (!value.IsNumber()) WrongType(key, "a number");
  return value.Double();
}

int IntMember(const TJson& answer, const QString& key) {
  const TJson& value = Member(answer, key);
  if (!value.IsInt()) WrongType(key, "an integer");
  return value.Int();
}

QStringList StringListMember(const TJson& answer, const QString& key) {
  const TJson& value = Member(answer, key);
  if (!value.IsArray()) WrongType(key, "an array of strings");
  QStringList texts;
  for (const TJson& item : value.Items()) {
    if (!item.IsString()) WrongType(key, "an array of strings");
    texts.append(item.Text());
  }
  return texts;
}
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
  QNetworkAccessManager manager;
  // The middle server sits on the plant network; no proxy of the device or environment applies.
  manager.setProxy(QNetworkProxy::NoProxy);

  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=UTF-8"));
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  const std::unique_ptr<QNetworkReply> reply(manager.post(request, PdaRequestBody(fuser, ftype, fname, fparam)));

  // Connect time-out until the request is out, then a read time-out that every arriving byte
  // starts again.
  QString timeoutText = QStringLiteral("Connect timed out.");
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, [&] {
    timeoutText = QStringLiteral("Read timed out.");
    timer.start(kExchangeTimeoutMs);
  });
  const auto bytesArrived = [&] { timer.start(kExchangeTimeoutMs); };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, bytesArrived);
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, bytesArrived);
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(kExchangeTimeoutMs);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  timer.stop();

  if (timedOut) throw TFailure{timeoutText};
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
    throw TFailure{TransportFailureText(*reply)};

  TJson answer;
  try {
    answer = TJson::Parse(reply->readAll());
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
    TPdaResponse response;
    response.FFunctionName = StringMember(answer, QStringLiteral("Function Name"));
    response.FRequestTime = StringMember(answer, QStringLiteral("Request Time"));
    response.FWriteTime = StringMember(answer, QStringLiteral("Write Time"));
    response.FDuration = NumberMember(answer, QStringLiteral("Duration"));
    response.FIsError = BoolMember(answer, QStringLiteral("Is Error"));
    response.FIsException = BoolMember(answer, QStringLiteral("Is Exception"));
    response.FExceptionType = StringMember(answer, QStringLiteral("Exception Type"));
    response.FExceptionReason = StringMember(answer, QStringLiteral("Exception Reason"));
    response.FExceptionNumStr = StringMember(answer, QStringLiteral("Exception NumStr"));
    response.FMessage = StringMember(answer, QStringLiteral("Message"));
    response.FRowCount = IntMember(answer, QStringLiteral("Row Count"));
    response.FColumnCount = IntMember(answer, QStringLiteral("Column Count"));
    response.FParamList = StringListMember(answer, QStringLiteral("Param List"));
    const TJson& data = Member(answer, QStringLiteral("Data"));
    if (!data.IsArray()) WrongType(QStringLiteral("Data"), "an array");
    response.FData = RowsToTexts(data, response.FColumnCount);
    return response;
  } catch (const TFailure& failure) {
    throw TFailure{QStringLiteral("Error parsing PDA response: %1").arg(failure.text)};
  }
}

QList<QStringList> RowsToTexts(const TJson& rows, int columnCount) {
  QList<QStringList> texts;
  try {
    for (const TJson& row : rows.Items()) {
      if (!row.IsObject()) return {};
      QStringList columns;
      for (int column = 0; column < columnCount; ++column)
        columns.append(JsonValueText(row, QStringLiteral("FieldName_%1").arg(column, 3, 10, QLatin1Char('0'))));
      texts.append(columns);
    }
  } catch (const TFailure&) {
    return {};
  }
  return texts;
}

QString JsonValueText(const TJson& row, const QString& key) {
  const TJson* value = row.Find(key);
  if (!value) throw TFailure{QStringLiteral("Key \"%1\" not found in JSON object").arg(key)};
  switch (value->Kind()) {
    case TJson::TKind::String:
      // The database's empty value sometimes arrives as the text "null".
      return value->Text().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ? QString() : value->Text();
    case TJson::TKind::Number: return value->Text();
    case TJson::TKind::Bool: return value->Bool() ? QStringLiteral("True") : QStringLiteral("False");
    case TJson::TKind::Null: return QString();
    case TJson::TKind::Array:
    case TJson::TKind::Object: break;
  }
  throw TFailure{QStringLiteral("Unsupported JSON value type for key \"%1\"").arg(key)};
}

QString ServerFailureText(const TPdaResponse& response) {
  QString name = response.FExceptionType;
  if (name == QLatin1String("IntegrityError")) name = MessageText(QStringLiteral("ErrorIntegrity"));
  else if (name == QLatin1String("ProgrammingError")) name = MessageText(QStringLiteral("ErrorProgramming"));
  return QStringLiteral("[%1] %2").arg(name, ServerErrorText(response.FExceptionNumStr, response.FMessage));
}

bool PdaExchangeRunning() { return tExchangesRunning > 0; }
