#include "shell/grid_rows.h"

#include <algorithm>

#include "client/operation_record.h"

QStringList GridRow(const TRecord& record) {
  QStringList texts;
  texts.reserve(record.Fields().size());
  for (const TField& field : record.Fields()) texts << FieldText(record, field);
  return texts;
}

QStringList GridRow(const TRecord& record, std::span<const char* const> fieldNames) {
  const std::span<const TField> fields = record.Fields();
  QStringList texts;
  texts.reserve(fieldNames.size());
  for (const char* name : fieldNames) {
    const auto field = std::ranges::find_if(fields, [name](const TField& f) { return qstrcmp(f.name, name) == 0; });
    Q_ASSERT_X(field != fields.end(), "GridRow", name);
    texts << (field != fields.end() ? FieldText(record, *field) : QString());
  }
  return texts;
}
