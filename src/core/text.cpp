/*
 * Takes apart the texts that scans and entry fields deliver: labels of the form P item Q quantity
 * S serial, yyMMdd dates, code-and-name items and numbers. ParsePqs reads its quantity through
 * ReadNumber, which shares NumberLocale with NumberText, so numbers are written and read by the
 * same rules. The parsers that throw do so with a TFailure holding text for the worker, while the
 * Is... tests and ReadNumber report bad input by their result.
 */
#include "core/text.h"

#include <cmath>

#include "core/messages.h"
#include "core/session.h"

namespace {
const QString kRelabelPlant = QStringLiteral("6020");
const QString kRelabelInsert = QStringLiteral("88");
const QString kRelabelSuffix = QStringLiteral("116251");
constexpr int kSerialDateLength = 6;
constexpr int kNumberDigits = 15;

// Empty until SetNumberLocale is called; NumberLocale then uses the application's default locale.
std::optional<QLocale>& ChosenNumberLocale() {
  static std::optional<QLocale> locale;
  return locale;
}

// The integer of a text of digits only; nothing otherwise ("+4", " 4" and "-1" are no date parts).
std::optional<int> DigitsValue(QStringView text) {
  if (text.isEmpty()) return std::nullopt;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  // The callers pass at most two characters, so the conversion cannot overflow.
  return text.toInt();
}

TFailure Invalid(const QString& key) { return TFailure{MessageText(key)}; }
}  // namespace

// Tests the shape alone: "P1QxS2" passes here, and ParsePqs then refuses it because "x" is no
// number.
bool IsPqs(const QString& text) {
  const qsizetype q = text.indexOf(QLatin1Char('Q'));
  const qsizetype s = text.indexOf(QLatin1Char('S'));
  return text.size() >= 5 && text.startsWith(QLatin1Char('P')) && q >= 0 && s >= 0 && q < s;
}

TPqsBarcode ParsePqs(const QString& text) {
  if (text.size() < 6 || !text.startsWith(QLatin1Char('P'))) throw Invalid(QStringLiteral("BarcodeInvalid"));
  // The last Q is taken so that an item may hold a Q itself, and the first S after it so that a
  // serial may hold an S: "PAQ1Q25S250101" gives item "AQ1", quantity 25 and serial "250101".
  const qsizetype q = text.lastIndexOf(QLatin1Char('Q'));
  const qsizetype s = q < 0 ? -1 : text.indexOf(QLatin1Char('S'), q + 1);
  if (s < 0) throw Invalid(QStringLiteral("BarcodeInvalid"));

  TPqsBarcode barcode;
  barcode.item = text.mid(1, q - 1);
  const QString quantity = text.mid(q + 1, s - q - 1);
  barcode.serial = text.mid(s + 1);
  if (barcode.item.isEmpty() || quantity.isEmpty() || barcode.serial.isEmpty())
    throw Invalid(QStringLiteral("BarcodeInvalid"));

  const std::optional<double> value = ReadNumber(quantity);
  if (!value) throw Invalid(QStringLiteral("BarcodeNotNumber"));
  barcode.quantity = *value;
  return barcode;
}

// Rewrites a serial whose seventh character is 8: "2506018123" keeps "250601", the 8 becomes "88",
// "123" follows and the suffix ends it, giving "25060188123116251". The result has an 8 in seventh
// place again, so a second pass would change it once more; apply it once to a label.
QString NormalizePqs(const QString& text) {
  if (G_PLANT != kRelabelPlant) return text;
  const qsizetype s = text.lastIndexOf(QLatin1Char('S'));
  const qsizetype seventh = s + 7;
  if (s < 0 || seventh >= text.size() || text.at(seventh) != QLatin1Char('8')) return text;
  return text.left(s + 1) + text.mid(s + 1, 6) + kRelabelInsert + text.mid(seventh + 1) + kRelabelSuffix;
}

bool IsYymmdd(const QString& text) {
  if (text.size() != kSerialDateLength) return false;
  const auto year = DigitsValue(QStringView(text).mid(0, 2));
  const auto month = DigitsValue(QStringView(text).mid(2, 2));
  const auto day = DigitsValue(QStringView(text).mid(4, 2));
  // Rejects days the calendar lacks: "250230" is false, as February has no 30th.
  return year && month && day && QDate::isValid(2000 + *year, *month, *day);
}

// Reads the first six characters and ignores the rest, so a longer serial such as "250601812"
// gives 2025-06-01. Years fall in 2000 to 2099.
QDate DateOfYymmdd(const QString& text) {
  if (text.trimmed().size() < kSerialDateLength) throw TFailure{QStringLiteral("yyMMdd 형식 6글자 문자열이 아닙니다.")};
  int parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    const QString part = text.mid(2 * i, 2);
    const auto value = DigitsValue(part);
    if (!value) throw TFailure{QStringLiteral("'%1' is not a valid integer value").arg(part)};
    parts[i] = *value;
  }
  const QDate date(2000 + parts[0], parts[1], parts[2]);
  if (!date.isValid()) throw TFailure{QStringLiteral("'%1' is not a valid date").arg(text.left(kSerialDateLength))};
  return date;
}

QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString CodePart(const QString& text, const QString& separator) {
  const QString trimmed = text.trimmed();
  const qsizetype at = trimmed.indexOf(separator);
  return at < 0 ? trimmed : trimmed.left(at).trimmed();
}

// Splits at the first separator, as CodePart does: "A.B.C" with "." gives the code "A" and the
// name "B.C". Without a separator both return the whole trimmed text.
QString NamePart(const QString& text, const QString& separator) {
  const QString trimmed = text.trimmed();
  const qsizetype at = trimmed.indexOf(separator);
  return at < 0 ? trimmed : trimmed.mid(at + separator.size()).trimmed();
}

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

QString WithDetail(const QString& text, const QString& detail) {
  return text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QLocale NumberLocale() {
  QLocale locale = ChosenNumberLocale().value_or(QLocale());
  // Quantities are written and read without digit grouping, so "1.500" is never one and a half
  // thousand where "." groups digits.
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

void SetNumberLocale(const QLocale& locale) { ChosenNumberLocale() = locale; }

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3, with the locale's
// decimal sign.
QString NumberText(double value) { return NumberLocale().toString(value, 'g', kNumberDigits); }

// Where "," is the decimal sign, "1,5" reads as 1.5 and "1.500" gives nothing. Blank text gives
// nothing too, not zero.
std::optional<double> ReadNumber(const QString& text) {
  bool ok = false;
  const double value = NumberLocale().toDouble(text.trimmed(), &ok);
  // "nan" and "inf" are no quantity.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}
