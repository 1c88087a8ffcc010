#pragma once
// Request and result records of the operations. Every record begins with the index, the moment it
// was made and the category, then holds its own fields: public members with the prefix P_
// (request) or R_ (result), each also reachable as a property of the name without the prefix
// (record.LOT() for P_LOT). The field table of a record lists its own fields in declared order, so
// that the request text and the conversion of answer rows are written once for all records.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// A field of the catalogue holds text unless its name is listed here; a name has the same type in
// every record that has it.
inline constexpr std::string_view kDoubleFields[] = {"QTY",         "STOCK_QTY",   "RACK_QTY",  "SCAN_QTY",
                                                     "OUT_QTY",     "CONFIRM_QTY", "LOTQTY",    "PLAN_QTY",
                                                     "PICKING_QTY", "RACK1_QTY",   "RACK2_QTY", "RACK3_QTY"};
inline constexpr std::string_view kIntegerFields[] = {"RECEIPT_SEQ", "OUT_SEQ", "QTY_LIST", "QTY_COUNT"};

enum class TFieldKind { Text, Double, Integer };

consteval TFieldKind FieldKindOf(std::string_view name) {
  for (std::string_view field : kDoubleFields)
    if (field == name) return TFieldKind::Double;
  for (std::string_view field : kIntegerFields)
    if (field == name) return TFieldKind::Integer;
  return TFieldKind::Text;
}

template <TFieldKind>
struct TFieldStorage {
  using type = QString;
};
template <>
struct TFieldStorage<TFieldKind::Double> {
  using type = double;
};
template <>
struct TFieldStorage<TFieldKind::Integer> {
  using type = int;
};

struct TRecord;
using TFieldRef = std::variant<QString*, double*, int*>;

// One own field of a record: its property name and where it lives in a given record.
struct TField {
  const char* name;
  TFieldRef (*in)(TRecord& record);
};

struct TRecord {
  int M_INDEX = 0;
  QDateTime M_DATETIME;
  QString M_CATEGORY;

  // Create (AM_INDEX): every other field empty, 0 or 0.0.
  explicit TRecord(int AM_INDEX = 0);
  // The records of one answer share the moment it was read: the clock is read once, not per row.
  TRecord(int AM_INDEX, const QDateTime& created) : M_INDEX(AM_INDEX), M_DATETIME(created) {}
  virtual ~TRecord() = default;
  TRecord(const TRecord&) = default;
  TRecord& operator=(const TRecord&) = default;
  TRecord(TRecord&&) = default;
  TRecord& operator=(TRecord&&) = default;

  int& Index() { return M_INDEX; }
  int Index() const { return M_INDEX; }
  QDateTime& DateTime() { return M_DATETIME; }
  const QDateTime& DateTime() const { return M_DATETIME; }
  QString& CATEGORY() { return M_CATEGORY; }
  const QString& CATEGORY() const { return M_CATEGORY; }

  // The record's own fields in declared order (the common three are not among them).
  virtual std::span<const TField> Fields() const = 0;
  // Field k takes texts[k] as SetFieldText would, for every k below count that has a field: a
  // whole answer row at once.
  virtual void TakeTexts(QString* texts, qsizetype count) = 0;
  // "Index:\t<index>\r\nDateTime:\t<date and time>", then one such line per own field.
  QString Print() const;
};

// The text of a field: texts as they are, numbers in decimal (doubles in the number format of
// quantities).
QString FieldText(const TRecord& record, const TField& field);
// Sets a field from a text of an answer row: doubles read as numbers, integers as integers, 0 when
// the text is none.
void SetFieldText(TRecord& record, const TField& field, QString text);
// Part k of the row goes to field k, when the row has as many parts as the answer said it has
// columns (otherwise the record is left as it was); extra parts are ignored, fields without a part
// keep their defaults.
// The texts are taken: hand over rows that are not needed any more with std::move.
bool FillRecord(TRecord& record, QStringList columns, int columnCount);
// A number as the answers write it ("12.50"), or else in the regional number format; 0 when it is
// neither.
double ReadAnswerNumber(const QString& text);
// A text of an answer row taken into a field of its type, as SetFieldText reads it.
inline void TakeText(QString& field, QString&& text) { field = std::move(text); }
inline void TakeText(double& field, QString&& text) { field = ReadAnswerNumber(text); }
inline void TakeText(int& field, QString&& text) { field = text.toInt(); }

// --- Declaring records ---------------------------------------------------------------------------
// MV_EACH (m, x, a, b) gives m(x, a) m(x, b); MV_LIST (m, x, a, b) gives m(x, a), m(x, b).
// Each rescan of MV_EXPAND takes one item: there are enough for the longest field list (17) with
// room to spare, and few enough that every file reading the catalogue preprocesses it quickly. A
// list too long for them leaves MV_EACH_AGAIN in the code, which fails to compile.
#define MV_PARENS ()
#define MV_EXPAND(...) MV_EXPAND2(MV_EXPAND2(MV_EXPAND2(MV_EXPAND2(MV_EXPAND2(MV_EXPAND2(__VA_ARGS__))))))
#define MV_EXPAND2(...) MV_EXPAND1(MV_EXPAND1(MV_EXPAND1(MV_EXPAND1(__VA_ARGS__))))
#define MV_EXPAND1(...) __VA_ARGS__
#define MV_EACH(m, x, ...) __VA_OPT__(MV_EXPAND(MV_EACH_STEP(m, x, __VA_ARGS__)))
#define MV_EACH_STEP(m, x, first, ...) m(x, first) __VA_OPT__(MV_EACH_AGAIN MV_PARENS(m, x, __VA_ARGS__))
#define MV_EACH_AGAIN() MV_EACH_STEP
#define MV_LIST(m, x, ...) __VA_OPT__(MV_EXPAND(MV_LIST_STEP(m, x, __VA_ARGS__)))
#define MV_LIST_STEP(m, x, first, ...) m(x, first) __VA_OPT__(, MV_LIST_AGAIN MV_PARENS(m, x, __VA_ARGS__))
#define MV_LIST_AGAIN() MV_LIST_STEP
#define MV_UNPACK(...) __VA_ARGS__
#define MV_CALL(m, ...) m(__VA_ARGS__)

#define MV_RECORD_MEMBER(prefix, name) TFieldStorage<FieldKindOf(#name)>::type prefix##name{};
// clang-format off
#define MV_RECORD_PROPERTY(prefix, name) \
  auto& name() { return prefix##name; }  \
  const auto& name() const { return prefix##name; }
#define MV_RECORD_FIELD(prefix, name) \
  TField{#name, [](TRecord& record) -> TFieldRef { return &static_cast<TSelf&>(record).prefix##name; }},
#define MV_RECORD_TAKE(prefix, name) \
  if (k < count) TakeText(prefix##name, std::move(texts[k++]));

// One record class: MV_RECORD (TWarehouseMoveSelectLotR, R_, MCODE, QTY, LOT) declares the members
// R_MCODE, R_QTY, R_LOT, the properties MCODE(), QTY(), LOT(), the field table and TakeTexts,
// which MV_RECORD_FIELDS with the same arguments defines in one source file.
#define MV_RECORD(Name, prefix, ...)                                        \
  struct Name final : TRecord {                                             \
    using TSelf = Name;                                                     \
    using TRecord::TRecord;                                                 \
    MV_EACH(MV_RECORD_MEMBER, prefix, __VA_ARGS__)                          \
    MV_EACH(MV_RECORD_PROPERTY, prefix, __VA_ARGS__)                        \
    static std::span<const TField> FieldList();                             \
    std::span<const TField> Fields() const override;                        \
    void TakeTexts(QString* texts, qsizetype count) override;               \
  };
#define MV_RECORD_FIELDS(Name, prefix, ...)                                  \
  std::span<const TField> Name::FieldList() {                               \
    static constexpr std::initializer_list<TField> kFields{                 \
        MV_EACH(MV_RECORD_FIELD, prefix, __VA_ARGS__)};                     \
    return {kFields.begin(), kFields.size()};                               \
  }                                                                         \
  std::span<const TField> Name::Fields() const { return FieldList(); }      \
  void Name::TakeTexts([[maybe_unused]] QString* texts, [[maybe_unused]] qsizetype count) { \
    [[maybe_unused]] qsizetype k = 0;                                       \
    MV_EACH(MV_RECORD_TAKE, prefix, __VA_ARGS__)                            \
  }
// clang-format on
