#pragma once
// Values as the server's log shows them: every request is one line, whatever its values hold.

#include <QString>

// The text with control characters (line breaks included) and the backslash escaped, so that
// no value can begin a line of its own.
QString LogText(const QString& text);

// LogText of a value, cut to its first kLogValueChars characters and its length when longer.
inline constexpr qsizetype kLogValueChars = 200;
QString LogValue(const QString& value);

// Writes the program's log lines to the file at path, appended, instead of standard error; the
// file is opened anew at the first line after a SIGHUP, so that a log rotation (which moves the
// file away and sends the signal) goes on in a new file. False when the file cannot be opened.
bool LogToFile(const QString& path);
