#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/failure.h"

namespace {
// The line end of a raw line: "\r\n", "\n" or nothing.
QByteArray LineEnd(const QByteArray& raw) {
  if (!raw.endsWith('\n')) return {};
  return raw.endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// A raw line as text, without its line end (and without a byte-order mark before it).
QString LineText(const QByteArray& raw) {
  QString text = QString::fromUtf8(raw.first(raw.size() - LineEnd(raw).size()));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

// The section named by a "[name]" line; null for any other line.
QString SectionOf(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']'))) return QString();
  return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool IsComment(const QString& line) {
  const QString trimmed = line.trimmed();
  return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Visits the "key=value" lines of one section: index, key, value; stops when visit returns false.
template <class F>
void ForEntries(const QList<QByteArray>& lines, const QString& section, F visit) {
  bool inSection = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = LineText(lines[i]);
    const QString name = SectionOf(line);
    if (!name.isNull()) {
      inSection = Same(name, section);
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!inSection || equals < 0 || IsComment(line)) continue;
    if (!visit(i, line.left(equals).trimmed(), line.mid(equals + 1).trimmed())) return;
  }
}
}  // namespace

TIniFile TIniFile::Read(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return TIniFile();
  // Only a plain file of a settings file's size is read: a device, a pipe or a huge file in its
  // place (through a link, say) would hang or exhaust the handheld; it counts as damaged.
  const auto cannotRead = [&path](const QString& why) {
    return TFailure{QStringLiteral("Cannot read %1: %2").arg(path, why)};
  };
  const QString notSettings = QStringLiteral("not a settings file");
  if (!info.isFile() || info.size() > kMaxFileBytes) throw cannotRead(notSettings);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw cannotRead(file.errorString());
  const QByteArray bytes = file.read(kMaxFileBytes + 1);  // a file that grew meanwhile is still bounded
  if (bytes.size() > kMaxFileBytes) throw cannotRead(notSettings);
  return FromBytes(bytes);
}

TIniFile TIniFile::FromBytes(const QByteArray& bytes) {
  TIniFile ini;
  for (qsizetype start = 0; start < bytes.size();) {
    const qsizetype newline = bytes.indexOf('\n', start);
    const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
    ini.FLines.append(bytes.sliced(start, end - start));
    start = end;
  }
  return ini;
}

QByteArray TIniFile::Bytes() const { return FLines.join(); }

std::optional<QString> TIniFile::Value(const QString& section, const QString& key) const {
  std::optional<QString> found;
  ForEntries(FLines, section, [&](qsizetype, const QString& name, const QString& value) {
    if (Same(name, key)) found = value;
    return !found;
  });
  return found;
}

void TIniFile::SetValue(const QString& section, const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + value;
  qsizetype existing = -1;
  ForEntries(FLines, section, [&](qsizetype index, const QString& name, const QString&) {
    if (Same(name, key)) existing = index;
    return existing < 0;
  });
  if (existing >= 0) {
    FLines[existing] = line.toUtf8() + LineEnd(FLines[existing]);
    return;
  }
  // After the last entry of the section, or a new section at the end.
  qsizetype sectionLine = -1;
  for (qsizetype i = 0; i < FLines.size(); ++i) {
    const QString name = SectionOf(LineText(FLines[i]));
    if (!name.isNull() && Same(name, section)) sectionLine = i;
  }
  if (sectionLine < 0) {
    if (!FLines.isEmpty() && !LineText(FLines.last()).trimmed().isEmpty()) InsertLine(FLines.size(), QString());
    InsertLine(FLines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
    InsertLine(FLines.size(), line);
    return;
  }
  qsizetype insertAt = sectionLine + 1;
  for (qsizetype i = sectionLine + 1; i < FLines.size() && SectionOf(LineText(FLines[i])).isNull(); ++i)
    if (!LineText(FLines[i]).trimmed().isEmpty()) insertAt = i + 1;
  InsertLine(insertAt, line);
}

void TIniFile::InsertLine(qsizetype at, const QString& text) {
  QByteArray lineEnd = "\n";
  for (const QByteArray& raw : FLines) {
    if (!LineEnd(raw).isEmpty()) {
      lineEnd = LineEnd(raw);
      break;
    }
  }
  if (at > 0 && LineEnd(FLines[at - 1]).isEmpty()) FLines[at - 1] += lineEnd;
  FLines.insert(at, text.toUtf8() + lineEnd);
}

void TIniFile::Write(const QString& path) const {
  const QString folder = QFileInfo(path).absolutePath();
  QSaveFile file(path);
  if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly))
    throw TFailure{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
  file.write(Bytes());
  if (!file.commit()) throw TFailure{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
}
