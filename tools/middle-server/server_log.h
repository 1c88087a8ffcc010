#pragma once
// Values as the server's log shows them: every request is one line, whatever its values hold.

#include <QString>

// The text with control characters (line breaks included) and the backslash escaped, so that
// no value can begin a line of its own.
QString LogText(const QString &text);

// LogText of a value, cut to its first kLogValueChars characters and its length when longer.
inline constexpr qsizetype kLogValueChars = 200;
QString LogValue(const QString &value);
