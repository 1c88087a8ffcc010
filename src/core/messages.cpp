#include "core/messages.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include "core/session.h"

namespace {
// One catalogue: key -> texts in the column order of the resource file.
struct TCatalogue {
  QStringList languages;  // "en", "ko", "vi" as the header names them
  QHash<QString, QStringList> rows;

  explicit TCatalogue(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("missing resource %s", qPrintable(resource));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      if (line.isEmpty()) continue;
      const QStringList cells = line.split(QLatin1Char('\t'));
      if (line.startsWith(QLatin1Char('#'))) {
        if (languages.isEmpty()) languages = cells.mid(1);  // the header row
        continue;
      }
      rows.insert(cells.first(), cells.mid(1));
    }
  }

  // Null when the language or the key is unknown, or the cell is empty.
  QString Find(const QString& key, const QString& language) const {
    const int column = languages.indexOf(language);
    const auto row = rows.constFind(key);
    if (column < 0 || row == rows.constEnd() || column >= row->size()) return QString();
    return row->at(column).isEmpty() ? QString() : row->at(column);
  }
};

const TCatalogue& Messages() {
  static const TCatalogue catalogue(QStringLiteral(":/resources/messages.tsv"));
  return catalogue;
}

const TCatalogue& ServerErrors() {
  static const TCatalogue catalogue(QStringLiteral(":/resources/server_errors.tsv"));
  return catalogue;
}
}  // namespace

QString MessageText(const QString& key) {
  const QString text = Messages().Find(key, G_LANG);
  return text.isNull() ? key : text;
}

QString MessageTextPrefixed(const QString& code, const QString& prefix) {
  const QString key = prefix + code;
  const QString text = MessageText(key);
  return text == key ? code : text;
}

QString ServerErrorText(const QString& code, const QString& fallback) {
  const QString text = ServerErrors().Find(code, G_LANG);
  return text.isNull() ? fallback : text;
}
