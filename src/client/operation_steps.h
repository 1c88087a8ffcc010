#pragma once
// The steps every operation's functions are made of, and the templates that put them together
// for one operation. Read by the code that defines the catalogue (operation_catalogue.cpp), the
// demonstration answers and the answer-reading fuzz target; screens name operations through
// operations.h only.
#include <QDateTime>
#include <atomic>
#include <span>

#include "client/operations.h"
#include "client/pda_protocol.h"
#include "core/failure.h"
#include "core/session.h"

// The server function for the category; throws "[e] " + text of "NoCategory".
QString ServerFunction(const TOperationRow& row, const QString& category);
// Every value followed by ";"; throws TLocalFailure for a value that holds ";".
QString FparamText(const QStringList& values);
// Category choice, "fparam", the exchange and the reading of the envelope.
TPdaResponse ExchangeOperation(const TOperationRow& row, const QString& category, const QStringList& sentValues);
// A server exception, an empty answer, rows reported but none readable.
void CheckAnswer(const TOperationRow& row, const QString& category, const TPdaResponse& answer);
// The first row as a truth value; throws for false and for a text that is no truth value.
bool TruthOfAnswer(const TOperationRow& row, const TPdaResponse& answer);
// The first column of every row.
QStringList TextsOfRows(const TOperationRow& row, const QString& category, const QList<QStringList>& rows, int columnCount);
// A row that has not the columns of the record: the whole answer is refused.
[[noreturn]] void FailUnreadableAnswer(const TOperationRow& row, const QString& category);
// The text of a sent field: texts as they are, integers in decimal.
inline QString SentText(const QString& value) { return value; }
QString SentText(int value);
QString SentText(double value);

// The demonstration rows of an operation as column texts, one column per field (one for texts);
// throws "[e] " + text of "NoCategory" where the answer checks the category (demo_answers.cpp).
QList<QStringList> DemoRows(const TOperationRow& row, const QString& category, std::span<const TField> fields);

// --- Current request records -------------------------------------------------------------------
// One per operation, shared by the pool thread that fills it and the UI step that sends it: a setter
// installs a new record and never touches one that a running operation still holds.
template <class TRequest>
std::atomic<std::shared_ptr<TRequest>>& CurrentSlot() {
  static std::atomic<std::shared_ptr<TRequest>> slot;
  return slot;
}

// --- Results -------------------------------------------------------------------------------------
// Rows to the operation's result: one record with recordIndex, records with their row numbers, or
// texts. Shared by the exchange and the demonstration answers.
template <class O>
typename O::TResult RowsToResult(QList<QStringList> rows, int columnCount, int recordIndex, const QString& category) {
  using R = typename O::TResultRecord;
  if constexpr (O::kRow.result == TResultKind::Record) {
    R record(recordIndex);
    if (rows.isEmpty()) return std::nullopt;
    // A row that cannot be read is no answer to pass over: the server may have done the work.
    if (!FillRecord(record, std::move(rows.first()), columnCount)) FailUnreadableAnswer(O::kRow, category);
    return record;
  } else if constexpr (O::kRow.result == TResultKind::Records) {
    const QDateTime created = SessionNow();
    QList<R> records;
    records.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
      if (!FillRecord(records.emplaceBack(int(i), created), std::move(rows[i]), columnCount))
        FailUnreadableAnswer(O::kRow, category);
    return records;
  } else {
    static_assert(O::kRow.result == TResultKind::Texts);
    return TextsOfRows(O::kRow, category, rows, columnCount);
  }
}

// The answer to a request, once the envelope has been read. An answer handed over (std::move)
// gives its texts to the records; a kept one is shared until a record takes a text.
template <class O>
typename O::TResult AnswerOf(const typename O::TRequest& request, TPdaResponse answer) {
  CheckAnswer(O::kRow, request.M_CATEGORY, answer);
  if constexpr (O::kRow.result == TResultKind::Success)
    return true;
  else if constexpr (O::kRow.result == TResultKind::Truth)
    return TruthOfAnswer(O::kRow, answer);
  else
    return RowsToResult<O>(std::move(answer.FData), answer.FColumnCount, request.M_INDEX, request.M_CATEGORY);
}

template <class O>
typename O::TResult RunOperation(const typename O::TRequest& request) {
  const QString& category = request.M_CATEGORY;
  const bool shp = category == QLatin1String("SHP");
  return AnswerOf<O>(request, ExchangeOperation(O::kRow, category, O::SentValues(request, shp)));
}

template <class O>
typename O::TResult DemoAnswer(const typename O::TRequest& request) {
  std::span<const TField> fields;
  if constexpr (O::kRow.result != TResultKind::Texts) fields = O::TResultRecord::FieldList();
  const int columnCount = O::kRow.result == TResultKind::Texts ? 1 : int(fields.size());
  return RowsToResult<O>(DemoRows(O::kRow, request.M_CATEGORY, fields), columnCount, 0, request.M_CATEGORY);
}
