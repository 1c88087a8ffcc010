#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/failure.h"

namespace {
// The section named by a "[name]" line; null for any other line.
QString SectionOf(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
    return QString();
  return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool IsComment(const QString& line) {
  const QString trimmed = line.trimmed();
  return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Visits the "key=value" lines of one section: index, key, value.
template <class F>
void ForEntries(const QStringList& lines, const QString& section, F visit) {
  bool inSection = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString name = SectionOf(lines[i]);
    if (!name.isNull()) {
      inSection = Same(name, section);
      continue;
    }
    const int equals = lines[i].indexOf(QLatin1Char('='));
    if (!inSection || equals < 0 || IsComment(lines[i])) continue;
    if (!visit(i, lines[i].left(equals).trimmed(), lines[i].mid(equals + 1).trimmed())) return;
  }
}
}  // namespace

TIniFile TIniFile::Read(const QString& path) {
  TIniFile ini;
  QFile file(path);
  if (!file.exists()) return ini;
  if (!file.open(QIODevice::ReadOnly))
    throw TFailure{QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
  QString text = QString::fromUtf8(file.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  ini.FLines = text.split(QLatin1Char('\n'));
  if (!ini.FLines.isEmpty() && ini.FLines.last().isEmpty()) ini.FLines.removeLast();
  return ini;
}

std::optional<QString> TIniFile::Value(const QString& section, const QString& key) const {
  std::optional<QString> found;
  ForEntries(FLines, section, [&](int, const QString& name, const QString& value) {
    if (Same(name, key)) found = value;
    return !found;
  });
  return found;
}

void TIniFile::SetValue(const QString& section, const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + value;
  int existing = -1;
  ForEntries(FLines, section, [&](int index, const QString& name, const QString&) {
    if (Same(name, key)) existing = index;
    return existing < 0;
  });
  if (existing >= 0) {
    FLines[existing] = line;
    return;
  }
  // After the last entry of the section, or a new section at the end.
  int sectionLine = -1;
  for (int i = 0; i < FLines.size(); ++i)
    if (Same(SectionOf(FLines[i]), section) && !SectionOf(FLines[i]).isNull()) sectionLine = i;
  if (sectionLine < 0) {
    if (!FLines.isEmpty() && !FLines.last().trimmed().isEmpty()) FLines.append(QString());
    FLines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    return;
  }
  int insertAt = sectionLine + 1;
  for (int i = sectionLine + 1; i < FLines.size() && SectionOf(FLines[i]).isNull(); ++i)
    if (!FLines[i].trimmed().isEmpty()) insertAt = i + 1;
  FLines.insert(insertAt, line);
}

void TIniFile::Write(const QString& path) const {
  const QString folder = QFileInfo(path).absolutePath();
  QSaveFile file(path);
  if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly))
    throw TFailure{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
  file.write((FLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  if (!file.commit()) throw TFailure{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
}
