#include "support/json_tree.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <iterator>

#include "core/failure.h"

namespace {
// Deeper answers are refused rather than risking the stack when the tree is released.
constexpr size_t kMaxDepth = 512;

QByteArrayView View(const char* str, rapidjson::SizeType length) { return QByteArrayView(str, qsizetype(length)); }
}  // namespace

// SAX handler of the RapidJSON reader. Every value goes on a stack as it arrives; when a
// container closes, its elements (the last ones on the stack) move into it at once, so each
// container is allocated once and at its final size.
struct TJsonBuilder {
  std::vector<TJson::TMember> stack;  // key (objects only) and value, innermost last
  size_t depth = 0;
  QByteArrayView key;

  TJson& Add(TJson::TKind kind) {
    TJson& added = stack.emplace_back(key, TJson()).second;
    added.FKind = kind;
    return added;
  }
  bool Value(TJson::TKind kind, QByteArrayView text = {}, bool value = false) {
    TJson& added = Add(kind);
    added.FText = text;
    added.FBool = value;
    return true;
  }
  bool Open(TJson::TKind kind) {
    if (depth >= kMaxDepth) return false;
    ++depth;
    Add(kind);
    return true;
  }
  bool Close(rapidjson::SizeType count) {
    --depth;
    const auto first = stack.end() - count;
    TJson& closed = std::prev(first)->second;
    closed.FContainer = std::make_unique<TJson::TContainer>();
    if (closed.FKind == TJson::TKind::Array) {
      closed.FContainer->items.reserve(count);
      for (auto element = first; element != stack.end(); ++element)
        closed.FContainer->items.push_back(std::move(element->second));
    } else {
      closed.FContainer->members.assign(std::make_move_iterator(first), std::make_move_iterator(stack.end()));
    }
    stack.erase(first, stack.end());
    return true;
  }

  bool Null() { return Value(TJson::TKind::Null); }
  bool Bool(bool b) { return Value(TJson::TKind::Bool, {}, b); }
  bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
    return Value(TJson::TKind::Number, View(str, length));
  }
  bool String(const char* str, rapidjson::SizeType length, bool) { return Value(TJson::TKind::String, View(str, length)); }
  bool StartObject() { return Open(TJson::TKind::Object); }
  bool Key(const char* str, rapidjson::SizeType length, bool) {
    key = View(str, length);
    return true;
  }
  bool EndObject(rapidjson::SizeType count) { return Close(count); }
  bool StartArray() { return Open(TJson::TKind::Array); }
  bool EndArray(rapidjson::SizeType count) { return Close(count); }
  // Never called: numbers arrive as RawNumber.
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(int64_t) { return false; }
  bool Uint64(uint64_t) { return false; }
  bool Double(double) { return false; }
};

TJson TJson::Parse(QByteArray text) {
  // Parsed in place: strings are unescaped inside the text the tree keeps, and every key and value
  // is a view into it. data() makes the text the tree's own (it copies a text shared with the caller).
  TJsonBuilder builder;
  rapidjson::Reader reader;
  rapidjson::InsituStringStream stream(text.data());
  const rapidjson::ParseResult result =
      reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag>(
          stream, builder);
  if (result.IsError())
    throw TFailure{QStringLiteral("%1 (offset %2)")
                       .arg(QString::fromUtf8(rapidjson::GetParseError_En(result.Code())))
                       .arg(result.Offset())};
  TJson root = std::move(builder.stack.front().second);
  root.FSource = std::make_unique<const QByteArray>(std::move(text));  // the same buffer: the views stay valid
  return root;
}

bool TJson::IsInt() const {
  if (FKind != TKind::Number) return false;
  bool ok = false;
  (void)FText.toInt(&ok);  // rejects a fraction or an exponent as well as an overflow
  return ok;
}

int TJson::Int() const { return IsInt() ? FText.toInt() : 0; }

double TJson::Double() const { return FKind == TKind::Number ? FText.toDouble() : 0; }

const std::vector<TJson>& TJson::Items() const {
  static const std::vector<TJson> none;
  return FKind == TKind::Array && FContainer ? FContainer->items : none;
}

const std::vector<TJson::TMember>& TJson::Members() const {
  static const std::vector<TMember> none;
  return FKind == TKind::Object && FContainer ? FContainer->members : none;
}

const TJson* TJson::Find(QAnyStringView key) const {
  for (const TMember& member : Members())
    if (QAnyStringView::equal(QUtf8StringView(member.first.data(), member.first.size()), key)) return &member.second;
  return nullptr;
}

TJson* TJson::Find(QAnyStringView key) { return const_cast<TJson*>(std::as_const(*this).Find(key)); }

std::vector<TJson> TJson::TakeItems() {
  if (FKind != TKind::Array || !FContainer) return {};
  return std::exchange(FContainer->items, {});
}
