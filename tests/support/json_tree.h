#pragma once
// A small read-only JSON value tree, with which the test peers read what the client sends.
// Numbers keep the text they were written with ("12.50" stays "12.50", an 18-digit id stays
// whole) while still being known as numbers, so that a test sees the bytes the client wrote.
//
// The tree owns the parsed text, and keys and values are views into it (UTF-8). Nodes therefore cannot be copied, only
// referred to while the tree lives.
#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TJson {
 public:
  enum class TKind { Null, Bool, Number, String, Array, Object };
  using TMember = std::pair<QByteArrayView, TJson>;  // the key in UTF-8

  TJson() = default;  // null
  TJson(TJson&&) noexcept = default;
  TJson& operator=(TJson&&) noexcept = default;
  TJson(const TJson&) = delete;
  TJson& operator=(const TJson&) = delete;

  // Throws TFailure with the JSON reader's text (and the offset) when text is not one JSON value.
  // The tree keeps text: hand it over with std::move (or as a temporary) to spare a copy.
  static TJson Parse(QByteArray text);

  TKind Kind() const { return FKind; }
  bool IsNull() const { return FKind == TKind::Null; }
  bool IsBool() const { return FKind == TKind::Bool; }
  bool IsNumber() const { return FKind == TKind::Number; }
  bool IsString() const { return FKind == TKind::String; }
  bool IsArray() const { return FKind == TKind::Array; }
  bool IsObject() const { return FKind == TKind::Object; }
  // A number written without fraction or exponent that fits an int.
  bool IsInt() const;

  bool Bool() const { return FBool; }
  // The value of a string, the text of a number as written; empty for the other kinds.
  QString Text() const { return QString::fromUtf8(FText); }
  QByteArrayView Utf8() const { return FText; }  // the same in UTF-8
  int Int() const;                               // 0 unless IsInt()
  double Double() const;                         // 0 unless a number

  const std::vector<TJson>& Items() const;      // array elements
  const std::vector<TMember>& Members() const;  // object members, in order
  // The first member called key (given in any encoding); nullptr when there is none or this is not
  // an object.
  const TJson* Find(QAnyStringView key) const;
  TJson* Find(QAnyStringView key);

  // Moves the elements out of an array, leaving it empty: the owner of a large tree can release
  // each element as soon as it has been read.
  std::vector<TJson> TakeItems();

 private:
  friend struct TJsonBuilder;
  // The elements of an array or an object, held apart so that the many plain values stay small.
  struct TContainer {
    std::vector<TJson> items;
    std::vector<TMember> members;
  };
  TKind FKind = TKind::Null;
  bool FBool = false;
  QByteArrayView FText;  // UTF-8
  std::unique_ptr<TContainer> FContainer;
  std::unique_ptr<const QByteArray> FSource;  // the root's: the parsed text every view points into
};
