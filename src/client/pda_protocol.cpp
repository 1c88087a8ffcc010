#include "client/pda_protocol.h"

#include <rapidjson/reader.h>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadStorage>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/handover.h"
#include "core/messages.h"
#include "core/session.h"

namespace {
thread_local int tExchangesRunning = 0;
thread_local quint64 tExchangeSerial = 0;
std::atomic<int> gDeadlineForTestingMs = 0;
std::atomic<void (*)(bool)> gExchangeListener = nullptr;

// Marks this thread as inside an exchange for as long as it lives.
struct TExchangeMark {
  TExchangeMark() {
    if (tExchangesRunning++ == 0) Tell(true);
  }
  ~TExchangeMark() {
    if (--tExchangesRunning == 0) Tell(false);
  }
  static void Tell(bool running) {
    if (const auto listener = gExchangeListener.load()) listener(running);
  }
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
      case '"':
        out += QLatin1String("\\\"");
        break;
      case '\\':
        out += QLatin1String("\\\\");
        break;
      case '/':
        out += QLatin1String("\\/");
        break;
      case '\b':
        out += QLatin1String("\\b");
        break;
      case '\t':
        out += QLatin1String("\\t");
        break;
      case '\n':
        out += QLatin1String("\\n");
        break;
      case '\f':
        out += QLatin1String("\\f");
        break;
      case '\r':
        out += QLatin1String("\\r");
        break;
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

// The request body as a device that can be read once. The HTTP layer sends a request again on its
// own when the connection closes before any byte of the answer; from this body it cannot, and it
// fails the request instead: work the server may already have done is never sent twice.
class TBodyReadOnce : public QIODevice {
 public:
  explicit TBodyReadOnce(QByteArray bytes) : FBytes(std::move(bytes)) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return FBytes.size() - FRead; }
  bool atEnd() const override { return FRead >= FBytes.size(); }
  bool reset() override { return false; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 count = qMin(maxSize, FBytes.size() - FRead);
    if (count <= 0) return -1;
    memcpy(data, FBytes.constData() + FRead, size_t(count));
    FRead += count;
    return count;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  const QByteArray FBytes;
  qint64 FRead = 0;
};

QString TransportFailureText(const QNetworkReply& reply) {
  if (reply.error() != QNetworkReply::NoError) return reply.errorString();
  // A status the client does not count as an error (1xx, 3xx): the same wording it uses.
  return QStringLiteral("Error transferring %1 - server replied: %2")
      .arg(reply.url().toString(), reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
}

// --- Reading an answer ---------------------------------------------------------------------------
// One pass of the JSON reader over the body, in place: the envelope's members are kept as views
// into the body and no tree of the answer is built. A row's members become its column texts as
// they are read when "Column Count" came first, else once the whole answer is known (TRows); then
// the envelope is checked member by member.

enum class TKind : quint8 { Null, Bool, Number, String, Array, Object };

// Equal bytes. Written out, as a list compares a key and a value for every cell it reads, and
// nearly all are short: compared a word at a time, the last word overlapping the one before.
template <class TWord>
TWord WordAt(const char* at) {
  TWord word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
inline bool SameBytes(QByteArrayView a, QByteArrayView b) {
  const qsizetype size = a.size();
  if (size != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (size > 32) return std::memcmp(x, y, size_t(size)) == 0;
  if (size >= 8) {
    for (qsizetype at = 0; at + 8 < size; at += 8)
      if (WordAt<quint64>(x + at) != WordAt<quint64>(y + at)) return false;
    return WordAt<quint64>(x + size - 8) == WordAt<quint64>(y + size - 8);
  }
  if (size >= 4)
    return WordAt<quint32>(x) == WordAt<quint32>(y) && WordAt<quint32>(x + size - 4) == WordAt<quint32>(y + size - 4);
  for (qsizetype at = 0; at < size; ++at)
    if (x[at] != y[at]) return false;
  return true;
}

struct TValue {
  TKind kind = TKind::Null;
  bool flag = false;    // a Bool's value
  QByteArrayView text;  // a String's value (unescaped) or a Number as written, in UTF-8

  explicit TValue(TKind kind = TKind::Null, bool flag = false, QByteArrayView text = {})
      : kind(kind), flag(flag), text(text) {}
  bool operator==(const TValue& other) const {
    return kind == other.kind && flag == other.flag && SameBytes(text, other.text);
  }
};

// The envelope members the client reads, in the order it checks them.
enum TMemberId {
  FunctionName,
  RequestTime,
  WriteTime,
  Duration,
  IsError,
  IsException,
  ExceptionType,
  ExceptionReason,
  ExceptionNumStr,
  Message,
  RowCount,
  ColumnCount,
  ParamList,
  Data,
  MemberCount
};
constexpr const char* kMemberKeys[MemberCount] = {
    "Function Name",    "Request Time",     "Write Time", "Duration",  "Is Error",     "Is Exception", "Exception Type",
    "Exception Reason", "Exception NumStr", "Message",    "Row Count", "Column Count", "Param List",   "Data"};

struct TCell {
  QByteArrayView key;
  TValue value;
};

// A number written without fraction or exponent that fits an int.
std::optional<int> IntValue(const TValue& value) {
  bool ok = false;
  const int number = value.kind == TKind::Number ? value.text.toInt(&ok) : 0;
  return ok ? std::optional<int>(number) : std::nullopt;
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

// The text of a column's value; nullopt for an object or array, which no column can hold.
std::optional<QString> ValueText(const TValue& value) {
  switch (value.kind) {
    // The database's empty value sometimes arrives as the text "null".
    case TKind::String:
      return IsNullText(value.text) ? QString() : QString::fromUtf8(value.text);
    case TKind::Number:
      return QString::fromUtf8(value.text);
    case TKind::Bool:
      return value.flag ? QStringLiteral("True") : QStringLiteral("False");
    case TKind::Null:
      return QString();
    case TKind::Array:
    case TKind::Object:
      break;
  }
  return std::nullopt;
}

// The value a column held in the row before, and its text: a list repeats most of its values
// (plant, warehouse, item, date) from row to row, and an equal value shares the text above it
// rather than making one more string.
struct TAbove {
  TValue value;
  QString text;
};

// The rows of "Data" as their column texts. The server sends "Column Count" first: then each
// member of a row is taken as it is read, and only the row being read is held. Otherwise the
// members of every row are kept until the envelope has been read, and then taken the same way.
//
// Rows list their columns in order. While a row does, a column's member is the one at the
// column's own position, and the first with its key (the members before it carry the other
// columns' keys). From the first member out of place on, the row's members are kept, and the
// columns not yet taken are searched among them when the row closes: the work is bounded by what
// the answer carries. A row is unreadable when a column is missing or holds an object or array.
struct TRows {
  bool readable = true;           // every row so far an object whose columns could be read
  bool streaming = false;         // members taken as they are read
  QList<QByteArray> keys;         // the column keys, once the column count is known
  QList<QStringList> texts;       // the rows read
  std::vector<TAbove> above;      // each column's value in the row read last
  std::vector<TCell> kept;        // not streaming: the members of every row
  std::vector<size_t> rowStarts;  // not streaming: where each row's members begin in kept

  // The row being read.
  QStringList row;
  QString* rowTexts = nullptr;    // its texts, by column
  qsizetype members = 0;          // its members so far
  qsizetype taken = 0;            // its columns taken in order
  bool inOrder = true;            // every member so far at its own column's position
  std::vector<TCell> outOfPlace;  // its members from the first out of place on

  void Unreadable() {
    readable = false;
    texts = {};
  }

  void Stream(int columnCount) {
    streaming = true;
    keys = ColumnKeys(columnCount);
    above.assign(size_t(columnCount), TAbove());
  }

  void BeginRow() {
    if (!readable) return;
    if (!streaming) {
      rowStarts.push_back(kept.size());
      return;
    }
    row = QStringList(keys.size());
    rowTexts = row.data();
    members = 0;
    taken = 0;
    inOrder = true;
    outOfPlace.clear();
  }

  void Member(QByteArrayView key, const TValue& value) {
    if (!readable) return;
    if (!streaming) {
      kept.push_back({key, value});
      return;
    }
    const qsizetype position = members++;
    if (inOrder) {
      if (position >= keys.size()) return;  // every column taken: the rest is passed over
      if (SameBytes(key, keys[position])) {
        if (Take(position, value))
          taken = position + 1;
        else
          Unreadable();
        return;
      }
      inOrder = false;
    }
    outOfPlace.push_back({key, value});
  }

  void EndRow() {
    if (!readable || !streaming) return;
    for (qsizetype column = taken; column < keys.size(); ++column) {
      const QByteArrayView key = keys[column];
      const auto cell = std::find_if(outOfPlace.begin(), outOfPlace.end(),
                                     [key](const TCell& member) { return SameBytes(member.key, key); });
      if (cell == outOfPlace.end() || !Take(column, cell->value)) return Unreadable();
    }
    texts.append(std::move(row));
  }

  // The column texts of every row; the empty list when any row cannot be read.
  QList<QStringList> Texts(int columnCount) {
    if (readable && !streaming) {
      Stream(columnCount);
      for (size_t start = 0; start < rowStarts.size() && readable; ++start) {
        const size_t end = start + 1 < rowStarts.size() ? rowStarts[start + 1] : kept.size();
        BeginRow();
        for (size_t k = rowStarts[start]; k < end; ++k) Member(kept[k].key, kept[k].value);
        EndRow();
      }
    }
    if (!readable) return {};
    return std::move(texts);
  }

 private:
  // The column's text from its member's value; false for an object or array.
  bool Take(qsizetype column, const TValue& value) {
    TAbove& previous = above[size_t(column)];
    if (!(value == previous.value) && !NewValue(previous, value)) return false;
    // A copy made and moved in: both inline, where assigning a copy is a call into Qt.
    rowTexts[column] = QString(previous.text);
    return true;
  }
  // A value other than the one above: its own text. Apart, so that the common case stays small.
  Q_NEVER_INLINE static bool NewValue(TAbove& previous, const TValue& value) {
    std::optional<QString> text = ValueText(value);
    if (!text) return false;
    previous = {value, std::move(*text)};
    return true;
  }
};

struct TAnswerScan {
  QByteArray body;  // the text every view points into
  bool isObject = false;
  // The first member of each key; an absent member has no value.
  std::optional<TValue> members[MemberCount];
  std::vector<QByteArrayView> paramList;
  bool paramListTexts = true;  // every item of "Param List" a string
  TRows rows;
};

// Containers open at most this deep. The reader goes one call deeper for each, and an answer
// nests three deep (the envelope, "Data", a row): deeper answers are refused rather than risking
// the stack of the thread that reads them.
constexpr size_t kMaxDepth = 512;

// SAX handler of the JSON reader, filling a TAnswerScan.
class TAnswerHandler {
 public:
  explicit TAnswerHandler(TAnswerScan& scan) : scan_(scan), rows_(scan.rows) {}

  bool Null() { return Value(TValue(TKind::Null)); }
  bool Bool(bool b) { return Value(TValue(TKind::Bool, b)); }
  bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
    return Value(TValue(TKind::Number, false, QByteArrayView(str, qsizetype(length))));
  }
  bool String(const char* str, rapidjson::SizeType length, bool) {
    return Value(TValue(TKind::String, false, QByteArrayView(str, qsizetype(length))));
  }
  bool Key(const char* str, rapidjson::SizeType length, bool) {
    key_ = QByteArrayView(str, qsizetype(length));
    return true;
  }
  bool StartObject() { return Open(TKind::Object); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(TKind::Array); }
  bool EndArray(rapidjson::SizeType) { return Close(); }
  // Never called: numbers arrive as RawNumber.
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(int64_t) { return false; }
  bool Uint64(uint64_t) { return false; }
  bool Double(double) { return false; }

 private:
  // Where a value stands; everything outside the members the client reads is passed over.
  enum class TPlace : quint8 { Envelope, ParamList, Data, Row, Elsewhere };

  // The member of the envelope the current key names, when it is the first of that key.
  std::optional<TValue>* FirstMember() {
    for (int id = 0; id < MemberCount; ++id)
      if (key_ == QByteArrayView(kMemberKeys[id])) return scan_.members[id] ? nullptr : &scan_.members[id];
    return nullptr;
  }

  bool Value(const TValue& value) {
    if (open_.empty()) return true;  // the whole answer one plain value: not an object
    switch (open_.back()) {
      case TPlace::Envelope:
        if (auto* member = FirstMember()) *member = value;
        break;
      case TPlace::ParamList:
        if (value.kind == TKind::String)
          scan_.paramList.push_back(value.text);
        else
          scan_.paramListTexts = false;
        break;
      case TPlace::Data:
        rows_.Unreadable();
        break;
      case TPlace::Row:
        rows_.Member(key_, value);
        break;
      case TPlace::Elsewhere:
        break;
    }
    return true;
  }

  bool Open(TKind kind) {
    if (open_.size() >= kMaxDepth) return false;
    TPlace place = TPlace::Elsewhere;
    if (open_.empty()) {
      scan_.isObject = kind == TKind::Object;
      if (scan_.isObject) place = TPlace::Envelope;
    } else {
      switch (open_.back()) {
        case TPlace::Envelope:
          if (auto* member = FirstMember()) {
            *member = TValue(kind);
            if (kind == TKind::Array && member == &scan_.members[ParamList]) place = TPlace::ParamList;
            if (kind == TKind::Array && member == &scan_.members[Data]) {
              place = TPlace::Data;
              StreamRowsIfColumnCountKnown();
            }
          }
          break;
        case TPlace::ParamList:
          scan_.paramListTexts = false;
          break;
        case TPlace::Data:
          if (kind != TKind::Object) {
            rows_.Unreadable();
          } else {
            place = TPlace::Row;
            rows_.BeginRow();
          }
          break;
        case TPlace::Row:
          rows_.Member(key_, TValue(kind));
          break;
        case TPlace::Elsewhere:
          break;
      }
    }
    open_.push_back(place);
    return true;
  }

  bool Close() {
    const TPlace closed = open_.back();
    open_.pop_back();
    if (closed == TPlace::Row) rows_.EndRow();
    return true;
  }

  // A "Column Count" the envelope will be read with (the first, a plausible integer) is known.
  void StreamRowsIfColumnCountKnown() {
    const std::optional<TValue>& count = scan_.members[ColumnCount];
    const std::optional<int> columns = count ? IntValue(*count) : std::nullopt;
    if (!columns || *columns < 0 || *columns > kMaxColumnCount) return;
    rows_.Stream(*columns);
  }

  TAnswerScan& scan_;
  TRows& rows_;
  std::vector<TPlace> open_;  // the containers open, innermost last
  QByteArrayView key_;
};

// The body read once; throws TFailure when it is not JSON (or nests deeper than kMaxDepth), or not
// a JSON object.
TAnswerScan ScanAnswer(QByteArray body) {
  TAnswerScan scan;
  scan.body = std::move(body);
  TAnswerHandler handler(scan);
  rapidjson::Reader reader;
  // data() makes the text the scan's own (it copies a text shared with the caller) before the
  // reader unescapes strings inside it.
  rapidjson::InsituStringStream stream(scan.body.data());
  const rapidjson::ParseResult result =
      reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
  if (result.IsError()) throw TFailure{QStringLiteral("Failed to parse the JSON response.")};
  if (!scan.isObject) throw TFailure{QStringLiteral("Invalid class typecast: the answer is not a JSON object.")};
  return scan;
}

// The envelope's member, required and of one JSON type.
const TValue& Member(const TAnswerScan& scan, TMemberId id) {
  if (!scan.members[id])
    throw TFailure{QStringLiteral("Key \"%1\" not found in JSON object").arg(QLatin1String(kMemberKeys[id]))};
  return *scan.members[id];
}

[[noreturn]] void WrongType(TMemberId id, const char* expected) {
  throw TFailure{
      QStringLiteral("The value of key \"%1\" is not %2").arg(QLatin1String(kMemberKeys[id]), QLatin1String(expected))};
}

QString StringMember(const TAnswerScan& scan, TMemberId id) {
  const TValue& value = Member(scan, id);
  if (value.kind != TKind::String) WrongType(id, "a string");
  return QString::fromUtf8(value.text);
}

bool BoolMember(const TAnswerScan& scan, TMemberId id) {
  const TValue& value = Member(scan, id);
  if (value.kind != TKind::Bool) WrongType(id, "true or false");
  return value.flag;
}

double NumberMember(const TAnswerScan& scan, TMemberId id) {
  const TValue& value = Member(scan, id);
  if (value.kind != TKind::Number) WrongType(id, "a number");
  return value.text.toDouble();
}

int IntMember(const TAnswerScan& scan, TMemberId id) {
  const std::optional<int> number = IntValue(Member(scan, id));
  if (!number) WrongType(id, "an integer");
  return *number;
}

QStringList StringListMember(const TAnswerScan& scan, TMemberId id) {
  const TValue& value = Member(scan, id);
  if (value.kind != TKind::Array || !scan.paramListTexts) WrongType(id, "an array of strings");
  QStringList texts;
  texts.reserve(qsizetype(scan.paramList.size()));
  for (const QByteArrayView item : scan.paramList) texts.append(QString::fromUtf8(item));
  return texts;
}

// The envelope of a scanned answer; throws TFailure "Error parsing PDA response: ..." for a
// missing member or a wrong type.
TPdaResponse ReadEnvelope(TAnswerScan& scan) {
  try {
    TPdaResponse response;
    response.FFunctionName = StringMember(scan, FunctionName);
    response.FRequestTime = StringMember(scan, RequestTime);
    response.FWriteTime = StringMember(scan, WriteTime);
    response.FDuration = NumberMember(scan, Duration);
    response.FIsError = BoolMember(scan, IsError);
    response.FIsException = BoolMember(scan, IsException);
    response.FExceptionType = StringMember(scan, ExceptionType);
    response.FExceptionReason = StringMember(scan, ExceptionReason);
    response.FExceptionNumStr = StringMember(scan, ExceptionNumStr);
    response.FMessage = StringMember(scan, Message);
    response.FRowCount = IntMember(scan, RowCount);
    response.FColumnCount = IntMember(scan, ColumnCount);
    if (response.FColumnCount < 0 || response.FColumnCount > kMaxColumnCount)
      throw TFailure{QStringLiteral("The value of key \"Column Count\" is implausible: %1").arg(response.FColumnCount)};
    response.FParamList = StringListMember(scan, ParamList);
    if (Member(scan, Data).kind != TKind::Array) WrongType(Data, "an array");
    response.FData = scan.rows.Texts(response.FColumnCount);
    return response;
  } catch (const TFailure& failure) {
    throw TFailure{QStringLiteral("Error parsing PDA response: %1").arg(failure.text)};
  }
}

QString SecondsText(int milliseconds) { return QString::number(milliseconds / 1000.0); }
}  // namespace

QString PdaUrl(const QString& host, int port) { return QStringLiteral("http://%1:%2/pda/").arg(host).arg(port); }

QByteArray PdaRequestBody(const QString& fuser, const QString& ftype, const QString& fname, const QString& fparam) {
  return QStringLiteral("{\"fuser\":%1,\"ftype\":%2,\"fname\":%3,\"fparam\":%4}")
      .arg(JsonStringLiteral(fuser), JsonStringLiteral(ftype), JsonStringLiteral(fname), JsonStringLiteral(fparam))
      .toUtf8();
}

QByteArray PostPda(const QString& url, const QString& fuser, const QString& ftype, const QString& fname,
                   const QString& fparam) {
  const TExchangeMark mark;
  // The loop first: it gives a thread without an event loop of its own (a pool thread) one.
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

  TBodyReadOnce requestBody(PdaRequestBody(fuser, ftype, fname, fparam));
  request.setHeader(QNetworkRequest::ContentLengthHeader, requestBody.bytesAvailable());
  request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  const std::unique_ptr<QNetworkReply> reply(ThreadNetworkManager().post(request, &requestBody));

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
  QObject::connect(&deadline, &QTimer::timeout, &loop,
                   [&] { fail(QStringLiteral("No complete answer within %1 s.").arg(SecondsText(deadlineMs))); });
  // The reply's signals come through Qt's network thread, which may also free these connections.
  bool requestSent = false;
  QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, HandOver([&] {
                     requestSent = true;
                     timeoutText = QStringLiteral("Read timed out.");
                     timer.start(kExchangeTimeoutMs);
                   }));
  const auto bytesArrived = [&] { timer.start(kExchangeTimeoutMs); };
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, HandOver(bytesArrived));

  // The body is taken as it arrives, so that it is held once, within the bound.
  QByteArray body;
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, HandOver([&] {
                     bytesArrived();
                     const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                     if (declared > kMaxAnswerBytes)
                       fail(tooLarge);
                     else if (declared > body.capacity())
                       body.reserve(declared);
                   }));
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, HandOver([&] {
                     if (body.size() + reply->bytesAvailable() > kMaxAnswerBytes)
                       fail(tooLarge);
                     else
                       body += reply->readAll();
                   }));
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, HandOver([&loop] { loop.quit(); }));
  timer.start(kExchangeTimeoutMs);
  deadline.start(deadlineMs);
  // Input is taken meanwhile, not held back by the loop: the program's type-ahead keeps what is
  // typed for the screen, in order.
  if (!reply->isFinished()) loop.exec();
  timer.stop();
  deadline.stop();

  // Once the request is out, whatever goes wrong leaves open whether the server did the work: a
  // time-out or a dropped connection lost the answer, anything else made it unreadable.
  const auto failAfterSending = [&](const QString& text, bool lost) {
    if (!requestSent) throw TFailure{text};
    if (lost) throw TAnswerLostFailure{{text}};
    throw TAnswerUnreadableFailure{{text}};
  };
  if (!failure.isNull()) failAfterSending(failure, failure != tooLarge);
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool networkError =
      reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ProxyConnectionRefusedError;
  if (networkError) failAfterSending(TransportFailureText(*reply), true);
  // The connection closed before a byte of the answer, and the body could not be sent again.
  if (reply->error() == QNetworkReply::ContentReSendError) failAfterSending(QStringLiteral("Connection closed"), true);
  // An HTTP status means the request was taken, whether or not Qt said it went out.
  requestSent = requestSent || status != 0;
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
    failAfterSending(TransportFailureText(*reply), false);
  if (body.size() + reply->bytesAvailable() > kMaxAnswerBytes) failAfterSending(tooLarge, false);
  body += reply->readAll();
  return body;
}

QString MayHaveBeenSaved(const QString& text) {
  return text + QLatin1Char(' ') + MessageText(QStringLiteral("MayHaveBeenSaved"));
}

TPdaResponse CallPda(const QString& fname, const QString& fparam, const QString& ftype) {
  // A look-up can simply be repeated; work sent whose answer is lost or cannot be read must be
  // checked first, or it may be booked twice.
  const auto sentWork = [&](const QString& text) { return SendsWork(ftype) ? MayHaveBeenSaved(text) : text; };
  QByteArray body;
  try {
    body = PostPda(PdaUrl(G_MIDDLE_IP, G_MIDDLE_PORT), G_PDA_ID, ftype, fname, fparam);
  } catch (const TAnswerLostFailure& lost) {
    if (!SendsWork(ftype)) throw TFailure{QStringLiteral("[%1] %2").arg(fname, lost.text)};
    throw TFailure{QStringLiteral("[%1] %2 (%3)")
                       .arg(fname, MayHaveBeenSaved(MessageText(QStringLiteral("UnansweredCommit"))), lost.text)};
  } catch (const TAnswerUnreadableFailure& unreadable) {
    throw TFailure{QStringLiteral("[%1] %2").arg(fname, sentWork(unreadable.text))};
  } catch (const TFailure& failure) {
    throw TFailure{QStringLiteral("[%1] %2").arg(fname, failure.text)};
  }
  // From here on the request was answered, with something that may not be readable.
  TAnswerScan scan;
  try {
    scan = ScanAnswer(std::move(body));
  } catch (const TFailure& failure) {
    throw TFailure{QStringLiteral("[%1] %2").arg(fname, sentWork(failure.text))};
  }
  try {
    return ReadEnvelope(scan);
  } catch (const TFailure& failure) {
    throw TFailure{sentWork(failure.text)};
  }
}

TPdaResponse ParsePdaResponse(QByteArray body) {
  TAnswerScan scan = ScanAnswer(std::move(body));
  return ReadEnvelope(scan);
}

QString ServerFailureText(const TPdaResponse& response) {
  QString name = response.FExceptionType;
  if (name == QLatin1String("IntegrityError"))
    name = MessageText(QStringLiteral("ErrorIntegrity"));
  else if (name == QLatin1String("ProgrammingError"))
    name = MessageText(QStringLiteral("ErrorProgramming"));
  return QStringLiteral("[%1] %2").arg(name, ServerErrorText(response.FExceptionNumStr, response.FMessage));
}

bool PdaExchangeRunning() { return tExchangesRunning > 0; }

void SetExchangeListener(void (*listener)(bool running)) { gExchangeListener = listener; }

void SetExchangeDeadlineForTesting(int milliseconds) { gDeadlineForTestingMs = milliseconds; }
