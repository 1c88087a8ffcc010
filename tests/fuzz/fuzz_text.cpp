// The text helpers on any text a scanner or a worker could enter, in the regional number formats
// of the plants: PQS recognition, split and normalisation, label dates, code and name items, and
// quantities, whose text must read back as the same number.
#include <QLocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/session.h"
#include "core/text.h"

namespace {
const QLocale kLocales[] = {QLocale::c(), QLocale(QLocale::Korean, QLocale::SouthKorea),
                            QLocale(QLocale::Vietnamese, QLocale::Vietnam), QLocale(QLocale::German, QLocale::Germany)};

// Any quantity a label can carry: its text reads back as the same number.
void CheckNumber(double value) {
  if (!std::isfinite(value) || std::abs(value) > 1e15) return;
  const std::optional<double> back = ReadNumber(NumberText(value));
  if (!back || std::abs(*back - value) > std::abs(value) * 1e-14) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  G_LANG = QStringLiteral("en");
  SetNumberLocale(kLocales[data[0] % std::size(kLocales)]);
  G_PLANT = data[0] & 0x80 ? QStringLiteral("6020") : QStringLiteral("7010");
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);

  const bool pqs = IsPqs(text);
  try {
    const TPqsBarcode barcode = ParsePqs(text);
    if (barcode.item.isEmpty() || barcode.serial.isEmpty()) std::abort();
    CheckNumber(barcode.quantity);
  } catch (const TFailure& failure) {
    if (failure.text.isEmpty()) std::abort();
  }
  const QString normal = NormalizePqs(text);
  // A relabelled serial loses its "8" and gains "88" and the six-digit suffix.
  if (normal != text && (normal.size() != text.size() + 7 || IsPqs(normal) != pqs)) std::abort();

  if (IsYymmdd(text)) {
    const QDate date = DateOfYymmdd(text);
    if (DateText(date).mid(2).remove(QLatin1Char('-')) != text) std::abort();
  } else {
    try {
      DateOfYymmdd(text);
    } catch (const TFailure&) {
    }
  }

  const QString code = CodePart(text);
  const QString name = NamePart(text);
  if (!text.contains(QLatin1Char('.')) && (code != name || code != text.trimmed())) std::abort();
  if (IsBlank(text) != text.trimmed().isEmpty()) std::abort();

  if (const std::optional<double> number = ReadNumber(text)) CheckNumber(*number);
  return 0;
}
