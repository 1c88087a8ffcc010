#include "client/operation_record.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/session.h"
#include "core/text.h"

TRecord::TRecord(int AM_INDEX) : M_INDEX(AM_INDEX), M_DATETIME(SessionNow()) {}

QString TRecord::Print() const {
  QString text = QStringLiteral("Index:\t%1\r\nDateTime:\t%2")
                     .arg(M_INDEX)
                     .arg(M_DATETIME.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  for (const TField& field : Fields())
    text += QStringLiteral("\r\n%1:\t%2").arg(QLatin1String(field.name), FieldText(*this, field));
  return text;
}

QString FieldText(const TRecord& record, const TField& field) {
  // The table hands out writable places; this only reads through them.
  const TFieldRef place = field.in(const_cast<TRecord&>(record));
  if (const auto* text = std::get_if<QString*>(&place)) return **text;
  if (const auto* number = std::get_if<double*>(&place)) return NumberText(**number);
  return QString::number(*std::get<int*>(place));
}

double ReadAnswerNumber(const QString& text) {
  // Answers carry JSON numbers, written with "." whatever the device's region; reading them in the
  // regional format first would turn 1.250 into 1250 where "." groups thousands. A plain number
  // is read straight from its characters (a long list holds tens of thousands); anything else
  // goes through Qt's reader, then the regional one.
  std::array<char, 64> ascii;
  if (!text.isEmpty() && text.size() <= qsizetype(ascii.size())) {
    char* end = ascii.data();
    for (const QChar c : text) *end++ = c.unicode() < 0x80 ? char(c.unicode()) : '\0';
    double value = 0;
    const auto read = std::from_chars(ascii.data(), end, value);
    if (read.ec == std::errc() && read.ptr == end && std::isfinite(value)) return value;
  }
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (ok && std::isfinite(value)) return value;
  return ReadNumber(text).value_or(0.0);
}

void SetFieldText(TRecord& record, const TField& field, QString text) {
  std::visit([&text](auto* place) { TakeText(*place, std::move(text)); }, field.in(record));
}

bool FillRecord(TRecord& record, QStringList columns, int columnCount) {
  if (columns.size() != columnCount) return false;
  // A server newer than the device may send more columns, an older one fewer: the fields that
  // have a column take it, extra columns are left, missing fields keep their defaults.
  record.TakeTexts(columns.data(), columns.size());
  return true;
}
