#pragma once
// The settings file's format: "[SECTION]" lines and "KEY=value" lines below them. A file is read
// whole each time and written whole, so a hand edit made while the program runs is seen by the
// next read; lines the program does not change (comments, other keys) are written back byte for
// byte, whatever their encoding and line ends. Keys and values are read and written as UTF-8; new
// lines take the line end the file already uses. Sections and keys are matched without regard to
// letter case, as the handhelds' INI files always were.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class TIniFile {
 public:
  // An absent file reads as empty; a file that exists but cannot be read, or is no plain file of
  // at most kMaxFileBytes, throws TFailure.
  static TIniFile Read(const QString& path);
  static constexpr qint64 kMaxFileBytes = 1 << 20;
  // The same from the file's bytes, and the bytes the file would be written with.
  static TIniFile FromBytes(const QByteArray& bytes);
  QByteArray Bytes() const;

  std::optional<QString> Value(const QString& section, const QString& key) const;
  // Replaces the key's value where it stands, or adds the key at the end of its section (the
  // section at the end of the file).
  void SetValue(const QString& section, const QString& key, const QString& value);
  // Replaces the file at once (never half-written), creating its folder; throws TFailure.
  void Write(const QString& path) const;

 private:
  // Inserts a line before position at, ending the line before it first if it had no line end.
  void InsertLine(qsizetype at, const QString& text);

  // The lines as they stand in the file, each with its own line end ("\n", "\r\n", or none for a
  // last line without one).
  QList<QByteArray> FLines;
};
