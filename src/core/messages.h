#pragma once
// The message catalogue (message keys and status names) and the server error-text table, each in
// English, Korean and Vietnamese. Both are kept as data in resources/messages.tsv and
// resources/server_errors.tsv, one row per key with the three languages side by side.
#include <QString>

// The text of a message key in the session language; the key itself when the key or the
// language is unknown.
QString MessageText(const QString& key);
// True for a language the program speaks (a column of the message catalogue).
bool IsKnownLanguage(const QString& language);
// MessageText(prefix + code), or the bare code when that key is unknown.
QString MessageTextPrefixed(const QString& code, const QString& prefix);
// The text of a server error code in the session language; the fallback when the code or the
// language is unknown.
QString ServerErrorText(const QString& code, const QString& fallback);

// The name a worker reads, in the session language, of a value the plant's data and the protocol
// carry in Korean whatever the language: the item types ("원재료") and the code-and-name items of
// the in, out and return types ("R.우수리반품"). The value itself when it has none. Only the name
// shown changes: what is sent and compared stays the value. Kept in resources/value_names.tsv.
QString ValueName(const QString& value);
QStringList ValueNames(const QStringList& values);
