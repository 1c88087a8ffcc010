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
