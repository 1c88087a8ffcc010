#pragma once
// What the catalogue says of one operation besides its records: how its server function is
// chosen, what kind of result it gives and how an empty answer is read. Screens name these when
// they are written once for several operations; the catalogue itself is in operations.h.

// OneFunction: one server function whatever the category. InvShp: the server function named in
// the catalogue serves category "INV"; "SHP" takes the same name with "_inv_" replaced by "_shp_".
enum class TCategoryRule { OneFunction, InvShp };
enum class TResultKind { Success, Truth, Record, Records, Texts };

constexpr bool ReturnsRows(TResultKind kind) {
  return kind == TResultKind::Record || kind == TResultKind::Records || kind == TResultKind::Texts;
}

// Tag and message key of a failure "[tag] text": for an empty answer, or for a truth value that
// is false. No key: zero rows are no failure. kRowTextTag: the answer's row itself is the tag.
inline constexpr const char* kRowTextTag = nullptr;
struct TAnswerRule {
  const char* tag = nullptr;
  const char* key = nullptr;
};

struct TOperationRow {
  const char* name;  // "WarehouseMoveSelectLot"
  TCategoryRule categories;
  const char* function;  // the server function ("fname"), the INV one where categories count
  const char* ftype;     // "select", "insert", "update", "delete" or "commit"
  TResultKind result;
  TAnswerRule emptyRule;  // for truth values: the rule of a false value
};
