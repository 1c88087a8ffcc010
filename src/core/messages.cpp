/*
 * Turns keys, codes and plant values into text of the language in G_LANG, which is read at each
 * call, so a language change shows in the next lookup. Each catalogue is loaded at its first use
 * and kept for the run. A lookup that finds nothing gives back the key, the value or the caller's
 * fallback.
 */
#include "core/messages.h"

#include "core/language_table.h"
#include "core/session.h"

namespace {
const TLanguageTable& Messages() {
  static const TLanguageTable catalogue(QStringLiteral(":/resources/messages.tsv"));
  return catalogue;
}

const TLanguageTable& ServerErrors() {
  static const TLanguageTable catalogue(QStringLiteral(":/resources/server_errors.tsv"));
  return catalogue;
}
const TLanguageTable& ValueNames() {
  static const TLanguageTable catalogue(QStringLiteral(":/resources/value_names.tsv"));
  return catalogue;
}
}  // namespace

QString ValueName(const QString& value) {
  const QString name = ValueNames().Text(value, G_LANG);
  return name.isNull() ? value : name;
}

QStringList ValueNames(const QStringList& values) {
  QStringList names;
  for (const QString& value : values) names << ValueName(value);
  return names;
}

QString MessageText(const QString& key) {
  const QString text = Messages().Text(key, G_LANG);
  return text.isNull() ? key : text;
}

QString MessageTextPrefixed(const QString& code, const QString& prefix) {
  const QString key = prefix + code;
  const QString text = MessageText(key);
  // MessageText returns the key itself when it finds no text, so with prefix "ST_" and code "9" a
  // result of "ST_9" means unknown, and the bare "9" is returned.
  return text == key ? code : text;
}

QString ServerErrorText(const QString& code, const QString& fallback) {
  const QString text = ServerErrors().Text(code, G_LANG);
  return text.isNull() ? fallback : text;
}

bool IsKnownLanguage(const QString& language) { return Messages().Languages().contains(language); }
