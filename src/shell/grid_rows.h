#pragma once
// A grid's columns, declared once, and the rows made from result records.
//
// Each grid declares its columns left to right by name: the fields of the result record it shows
// (all of them in their order, or those it shows in the order it shows them), or names of its own
// where its rows are worked out on the screen. From that one declaration follow
// - the column indices the screen uses: columns["LOT"], worked out by the compiler, so that a name
//   the grid does not have fails to compile;
// - the row made from a record: GridRow<columns>(record), whose names the compiler checks against
//   the record's fields;
// - each column's caption key: the grid's name, "C" and the column's number, <grid>C01, <grid>C02
//   ... (a few older grids number with one digit: <grid>C1), which the caption table turns into
//   the heading in the session language (TGrid, ApplyGridCaptions).
//
//   static constexpr auto kLotColumns = RecordColumns<TWarehouseMoveSelectLotR>();
//   enum { COL_LOT = kLotColumns["LOT"], COL_SLCODE = kLotColumns["SLCODE"] };
//   gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
//   gridLotList->AppendRow(GridRow<kLotColumns>(lot));
#include <QStringList>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "client/operation_record.h"

// The names of a result record's own fields in declared order, as the compiler sees them: the
// result field lists of the catalogue's entries (the eighth argument of MV_OPERATION), read once
// more for their names.
template <class TResultRecord>
struct TRecordFields;

#define MV_GRID_RESULT_Success None, ()
#define MV_GRID_RESULT_Truth None, ()
#define MV_GRID_RESULT_Texts None, ()
#define MV_GRID_RESULT_Record(...) Rows, (__VA_ARGS__)
#define MV_GRID_RESULT_Records(...) Rows, (__VA_ARGS__)
#define MV_GRID_CALL(m, ...) m(__VA_ARGS__)
#define MV_GRID_FIELD_NAME(unused, name) std::string_view(#name)
#define MV_GRID_FIELDS(op, kind, fields) MV_GRID_FIELDS_##kind(op, fields)
#define MV_GRID_FIELDS_None(op, fields)
#define MV_GRID_FIELDS_Rows(op, fields)                                                               \
  struct T##op##R;                                                                                    \
  template <>                                                                                         \
  struct TRecordFields<T##op##R> {                                                                    \
    static constexpr auto kNames =                                                                    \
        std::to_array<std::string_view>({MV_CALL(MV_LIST, MV_GRID_FIELD_NAME, ~, MV_UNPACK fields)}); \
  };
#define MV_OPERATION(op, Categories, Function, Ftype, Fields, Setter, Session, Result, ...) \
  MV_GRID_CALL(MV_GRID_FIELDS, op, MV_GRID_RESULT_##Result)
#include "client/operation_catalogue.inc"
#undef MV_OPERATION
#undef MV_GRID_RESULT_Success
#undef MV_GRID_RESULT_Truth
#undef MV_GRID_RESULT_Texts
#undef MV_GRID_RESULT_Record
#undef MV_GRID_RESULT_Records
#undef MV_GRID_CALL
#undef MV_GRID_FIELD_NAME
#undef MV_GRID_FIELDS
#undef MV_GRID_FIELDS_None
#undef MV_GRID_FIELDS_Rows

// Digits of the column number in a grid's caption keys: <grid>C01, or <grid>C1 in a few older grids.
enum class TKeyDigits { Two = 2, One = 1 };

namespace grid_columns_detail {
// Called only where a column or field is not found: being no constant expression, it makes the
// look-up fail to compile, and names the reason in the compiler's message.
void ColumnNotDeclared();
void NotAFieldOfTheRecord();
void ColumnDeclaredTwice();
}  // namespace grid_columns_detail

template <std::size_t N>
struct TGridColumns {
  std::array<std::string_view, N> names;  // per column, left to right
  TKeyDigits digits = TKeyDigits::Two;

  static constexpr int Count() { return int(N); }
  // The column of name; -1 when the grid has no such column.
  constexpr int IndexOf(std::string_view name) const {
    for (std::size_t column = 0; column < N; ++column)
      if (names[column] == name) return int(column);
    return -1;
  }
  // The column of name, for the compiler: a name the grid does not have does not compile.
  consteval int operator[](std::string_view name) const {
    const int column = IndexOf(name);
    if (column < 0) grid_columns_detail::ColumnNotDeclared();
    return column;
  }
  // A row of empty cells, for a row the screen fills by column.
  QStringList EmptyRow() const { return QStringList(Count(), QString()); }
};

namespace grid_columns_detail {
template <std::size_t N>
consteval TGridColumns<N> Checked(TGridColumns<N> columns) {
  for (std::size_t column = 0; column < N; ++column)
    if (columns.IndexOf(columns.names[column]) != int(column)) ColumnDeclaredTwice();
  return columns;
}

template <class TResultRecord>
consteval bool IsFieldOf(std::string_view name) {
  for (std::string_view field : TRecordFields<TResultRecord>::kNames)
    if (field == name) return true;
  return false;
}

template <class TResultRecord, std::size_t N>
consteval bool AreFieldsOf(const TGridColumns<N>& columns) {
  for (std::string_view name : columns.names)
    if (!IsFieldOf<TResultRecord>(name)) NotAFieldOfTheRecord();
  return true;
}
}  // namespace grid_columns_detail

// The columns of a grid that shows every field of the record, in the record's order.
template <class TResultRecord>
consteval auto RecordColumns(TKeyDigits digits = TKeyDigits::Two) {
  return TGridColumns<TRecordFields<TResultRecord>::kNames.size()>{TRecordFields<TResultRecord>::kNames, digits};
}

// The columns of a grid that shows the named fields of the record, in the order named.
template <class TResultRecord, std::size_t N>
consteval TGridColumns<N> RecordColumns(const std::string_view (&fields)[N], TKeyDigits digits = TKeyDigits::Two) {
  TGridColumns<N> columns{std::to_array(fields), digits};
  for (std::string_view field : fields)
    if (!grid_columns_detail::IsFieldOf<TResultRecord>(field)) grid_columns_detail::NotAFieldOfTheRecord();
  return grid_columns_detail::Checked(columns);
}

// The columns of a grid whose rows the screen works out, named by the screen.
template <std::size_t N>
consteval TGridColumns<N> GridColumns(const std::string_view (&names)[N], TKeyDigits digits = TKeyDigits::Two) {
  return grid_columns_detail::Checked(TGridColumns<N>{std::to_array(names), digits});
}

// Where each named field stands in a record's field table.
std::vector<int> FieldPlaces(std::span<const TField> fields, std::span<const std::string_view> names);
// The row of a record's fields in the given places of its field table: texts as they are,
// numbers in the program's number format.
QStringList RecordRow(const TRecord& record, std::span<const int> fieldPlaces);

// The row a grid of the declared columns shows for a record: each column's field, in column
// order. The record needs every field the columns name (the compiler checks); it may be of
// another type than the one declared, where two answers share their fields. The fields are
// found in the record's field table once, on the first row.
template <const auto& kColumns, class TResultRecord>
QStringList GridRow(const TResultRecord& record) {
  static_assert(grid_columns_detail::AreFieldsOf<TResultRecord>(kColumns));
  static const std::vector<int> kPlaces = FieldPlaces(TResultRecord::FieldList(), kColumns.names);
  return RecordRow(record, kPlaces);
}
