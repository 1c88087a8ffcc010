/*
 * Expands a Markdown template built into the program: ordinary lines pass through unchanged, while
 * each table block is replaced by the rows its query returns from the given database.
 */
#include "label_sheet.h"

#include "plant_database.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The header alone fixes the width: "A | B" splits into two columns, so two values are read from
// each row, in the order the query selects them.
QString Table(const QSqlDatabase& db, const QString& header, const QString& sql) {
  const QStringList columns = header.split(u'|');
  QStringList lines;
  lines << QStringLiteral("| ") + header.trimmed() + QStringLiteral(" |");
  lines << QStringLiteral("|") + QStringLiteral("---|").repeated(columns.size());
  QSqlQuery query(db);
  if (!query.exec(sql)) throw TDatabaseError{QStringLiteral("label sheet: ") + query.lastError().text()};
  while (query.next()) {
    QStringList cells;
    for (int i = 0; i < columns.size(); ++i) cells << query.value(i).toString();
    lines << QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
  }
  return lines.join(u'\n');
}

}  // namespace

QString LabelSheet(const QSqlDatabase& db) {
  QFile file(QStringLiteral(":/data/label_sheet.md"));
  if (!file.open(QIODevice::ReadOnly)) throw TDatabaseError{QStringLiteral("missing label sheet template")};
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  QStringList sheet;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(QStringLiteral("@table "))) {
      sheet << lines[i];
      continue;
    }
    const QString header = lines[i].mid(7);
    // The inner loop moves i past the query but stops before the blank line, which the outer loop
    // then copies, ending the Markdown table.
    QStringList sql;
    while (i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty()) sql << lines[++i];
    sheet << Table(db, header, sql.join(u'\n'));
  }
  return sheet.join(u'\n');
}
