// The answer reader on any bytes a middle server could send: the JSON tree, the envelope (read
// from a tree kept and from a tree handed over, which must agree), and every operation's result.
// Any failure must be a TFailure with a text; nothing may crash, leak or run away.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/operations.h"
#include "core/session.h"

namespace {
template <class O> void Answer(const TPdaResponse& envelope, const QString& category) {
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
  TJson kept;
  try {
    kept = TJson::Parse(body);
  } catch (const TFailure&) {
    return 0;
  }
  TPdaResponse envelope;
  try {
    envelope = ParsePdaResponse(kept);
  } catch (const TFailure& failure) {
    try {
      ParsePdaResponse(TJson::Parse(body));
    } catch (const TFailure& again) {
      if (again.text != failure.text) std::abort();
      return 0;
    }
    std::abort();
  }
  const TPdaResponse taken = ParsePdaResponse(TJson::Parse(body));
  if (taken.FData != envelope.FData || taken.FRowCount != envelope.FRowCount) std::abort();

  const QString category = size % 2 ? QStringLiteral("SHP") : QStringLiteral("INV");
  ForEachOperation([&](auto operation) { Answer<decltype(operation)>(envelope, category); });
  return 0;
}
