#include "client/json_tree.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "core/failure.h"

namespace {
// Deeper answers are refused rather than risking the stack when the tree is released.
constexpr size_t kMaxDepth = 512;
}  // namespace

// SAX handler of the RapidJSON reader: builds the tree with a stack of the open containers. Only
// the innermost open container grows, so the pointers to the outer ones stay valid.
struct TJsonBuilder {
  TJson root;
  std::vector<TJson*> open;
  QString key;

  TJson& Add(TJson::TKind kind) {
    TJson* added;
    if (open.empty()) {
      added = &root;
    } else if (open.back()->kind_ == TJson::TKind::Array) {
      added = &open.back()->items_.emplace_back();
    } else {
      added = &open.back()->members_.emplace_back(key, TJson()).second;
    }
    added->kind_ = kind;
    return *added;
  }
  bool Value(TJson::TKind kind, QString text = QString(), bool value = false) {
    TJson& added = Add(kind);
    added.text_ = std::move(text);
    added.bool_ = value;
    return true;
  }
  bool Open(TJson::TKind kind) {
    if (open.size() >= kMaxDepth) return false;
    open.push_back(&Add(kind));
    return true;
  }
  bool Close() {
    open.pop_back();
    return true;
  }

  bool Null() { return Value(TJson::TKind::Null); }
  bool Bool(bool b) { return Value(TJson::TKind::Bool, QString(), b); }
  bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
    return Value(TJson::TKind::Number, QString::fromUtf8(str, length));
  }
  bool String(const char* str, rapidjson::SizeType length, bool) {
    return Value(TJson::TKind::String, QString::fromUtf8(str, length));
  }
  bool StartObject() { return Open(TJson::TKind::Object); }
  bool Key(const char* str, rapidjson::SizeType length, bool) {
    key = QString::fromUtf8(str, length);
    return true;
  }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(TJson::TKind::Array); }
  bool EndArray(rapidjson::SizeType) { return Close(); }
  // Never called: numbers arrive as RawNumber.
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(int64_t) { return false; }
  bool Uint64(uint64_t) { return false; }
  bool Double(double) { return false; }
};

TJson TJson::Parse(const QByteArray& text) {
  TJsonBuilder builder;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(text.constData(), size_t(text.size()));
  const rapidjson::ParseResult result =
      reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag>(stream, builder);
  if (result.IsError())
    throw TFailure{QStringLiteral("%1 (offset %2)")
                       .arg(QString::fromUtf8(rapidjson::GetParseError_En(result.Code())))
                       .arg(result.Offset())};
  return std::move(builder.root);
}

bool TJson::IsInt() const {
  if (kind_ != TKind::Number) return false;
  bool ok = false;
  text_.toInt(&ok);  // rejects a fraction or an exponent as well as an overflow
  return ok;
}

int TJson::Int() const { return IsInt() ? text_.toInt() : 0; }

double TJson::Double() const { return kind_ == TKind::Number ? text_.toDouble() : 0; }

const TJson* TJson::Find(const QString& key) const {
  for (const TMember& member : members_)
    if (member.first == key) return &member.second;
  return nullptr;
}
