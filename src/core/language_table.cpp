/*
 * Loads a tab-separated catalogue once, in the constructor, and answers lookups from memory by
 * joining a header column to a key's row; a resource that cannot be opened ends the program
 * through qFatal.
 */
#include "core/language_table.h"

#include <QFile>

TLanguageTable::TLanguageTable(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("missing resource %s", qPrintable(resource));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (line.startsWith(QLatin1Char('#'))) {
      if (FLanguages.isEmpty()) FLanguages = cells.mid(1);
      continue;
    }
    // The header and the rows both drop their first cell, so an index means the same language in
    // each: with en, ko, vi, index 1 is ko. A repeated key keeps its last row.
    FRows.insert(cells.first(), cells.mid(1));
  }
}

QString TLanguageTable::Text(const QString& key, const QString& language) const {
  const int column = FLanguages.indexOf(language);
  const auto row = FRows.constFind(key);
  if (column < 0 || row == FRows.constEnd() || column >= row->size() || row->at(column).isEmpty()) return QString();
  return row->at(column);
}

QHash<QString, QString> TLanguageTable::Column(const QString& language) const {
  QHash<QString, QString> texts;
  for (auto row = FRows.constBegin(); row != FRows.constEnd(); ++row) {
    const QString text = Text(row.key(), language);
    if (!text.isNull()) texts.insert(row.key(), text);
  }
  return texts;
}
