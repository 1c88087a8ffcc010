#include "core/captions.h"

#include <QHash>

#include "core/language_table.h"

namespace {
using TCaptionTable = QHash<QString, QString>;

// Both tables live for the whole run and are refilled at each language change.
TCaptionTable& ScreenTable() {
  static TCaptionTable table;
  return table;
}

TCaptionTable& GridTable() {
  static TCaptionTable table;
  return table;
}

// Fills the table with one language of a caption resource. Korean and Vietnamese are taken as
// asked, every other language reads English.
void LoadTable(TCaptionTable& table, const QString& resource, const QString& language) {
  const bool translated = language == QLatin1String("ko") || language == QLatin1String("vi");
  table = TLanguageTable(resource).Column(translated ? language : QStringLiteral("en"));
}
}  // namespace

void LoadScreenCaptions(const QString& language) {
  LoadTable(ScreenTable(), QStringLiteral(":/resources/screen_captions.tsv"), language);
}

void LoadGridCaptions(const QString& language) {
  LoadTable(GridTable(), QStringLiteral(":/resources/grid_captions.tsv"), language);
}

QString ScreenCaption(const QString& key) { return key.isEmpty() ? QString() : ScreenTable().value(key); }

QString GridCaption(const QString& formName, const QString& gridName, const QString& columnName) {
  return GridTable().value(formName + QLatin1Char(';') + gridName + QLatin1Char(';') + columnName);
}
