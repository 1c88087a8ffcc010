// The answer reader on any bytes a middle server could send: the envelope, its rows, and every
// operation's result.
// Any failure must be a TFailure with a text; nothing may crash, leak or run away.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/operation_steps.h"
#include "core/session.h"

namespace {
template <class O>
void Answer(const TPdaResponse& envelope, const QString& category) {
  typename O::TRequest request(0);
  request.M_CATEGORY = category;
  try {
    const typename O::TResult result = AnswerOf<O>(request, envelope);
    (void)result;
  } catch (const TFailure& failure) {
    if (failure.text.isEmpty()) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  G_LANG = QStringLiteral("en");
  G_PLANT = QStringLiteral("6020");
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  TPdaResponse envelope;
  try {
    envelope = ParsePdaResponse(body);
  } catch (const TFailure& failure) {
    if (failure.text.isEmpty()) std::abort();
    return 0;
  }
  // The rows are all read or none: a row of another width would shift the fields of a record.
  for (const QStringList& row : envelope.FData)
    if (row.size() != std::max(envelope.FColumnCount, 0)) std::abort();

  const QString category = size % 2 ? QStringLiteral("SHP") : QStringLiteral("INV");
  ForEachOperation([&](auto operation) { Answer<decltype(operation)>(envelope, category); });
  return 0;
}
