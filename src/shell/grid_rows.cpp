/*
 * Finds the places of named fields in a record's field table, then makes rows by picking those
 * places, so the names need not be searched again for each row.
 */
#include "shell/grid_rows.h"

#include <algorithm>

// Each name must be in fields, since RecordRow indexes without a check.
std::vector<int> FieldPlaces(std::span<const TField> fields, std::span<const std::string_view> names) {
  std::vector<int> places;
  places.reserve(names.size());
  for (std::string_view name : names) {
    const auto field = std::ranges::find_if(fields, [name](const TField& f) { return name == f.name; });
    places.push_back(int(field - fields.begin()));
  }
  return places;
}

QStringList RecordRow(const TRecord& record, std::span<const int> fieldPlaces) {
  const std::span<const TField> fields = record.Fields();
  QStringList texts;
  texts.reserve(fieldPlaces.size());
  for (int place : fieldPlaces) texts << FieldText(record, fields[place]);
  return texts;
}
