#pragma once
// A small read-only JSON value tree. Numbers keep the text they were written with ("12.50" stays
// "12.50", an 18-digit id stays whole) while still being known as numbers, so that the texts the
// server sends reach the screens unchanged.
#include <QString>
#include <utility>
#include <vector>

class TJson {
 public:
  enum class TKind { Null, Bool, Number, String, Array, Object };
  using TMember = std::pair<QString, TJson>;

  TJson() = default;  // null

  // Throws TFailure with the JSON reader's text (and the offset) when text is not one JSON value.
  static TJson Parse(const QByteArray& text);

  TKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == TKind::Null; }
  bool IsBool() const { return kind_ == TKind::Bool; }
  bool IsNumber() const { return kind_ == TKind::Number; }
  bool IsString() const { return kind_ == TKind::String; }
  bool IsArray() const { return kind_ == TKind::Array; }
  bool IsObject() const { return kind_ == TKind::Object; }
  // A number written without fraction or exponent that fits an int.
  bool IsInt() const;

  bool Bool() const { return bool_; }
  // The value of a string, the text of a number as written; empty for the other kinds.
  const QString& Text() const { return text_; }
  int Int() const;        // 0 unless IsInt()
  double Double() const;  // 0 unless a number

  const std::vector<TJson>& Items() const { return items_; }        // array elements
  const std::vector<TMember>& Members() const { return members_; }  // object members, in order
  // The first member called key; nullptr when there is none or this is not an object.
  const TJson* Find(const QString& key) const;

 private:
  friend struct TJsonBuilder;
  TKind kind_ = TKind::Null;
  bool bool_ = false;
  QString text_;
  std::vector<TJson> items_;
  std::vector<TMember> members_;
};
