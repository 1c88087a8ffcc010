#pragma once
// The operations: one request/response exchange with one server function each. The catalogue in
// operation_catalogue.inc declares every operation once; from it follow, per operation <Op>:
//
//   T<Op>P, T<Op>R            request record, result record (where rows come back as records)
//   Param<Op>(args...)        installs and returns a new current request record; arguments in the
//                             setter order, category first where there is one
//   Current<Op>()             the current request record, null while there is none
//   Run<Op>(request)          the exchange; bool (success, truth value), std::optional<T<Op>R>
//                             (one record), QList<T<Op>R> (list of records) or QStringList (texts)
//   Dmy<Op>(request)          the demonstration answer of debug mode, where rows come back
//   Op::<Op>                  the same as one descriptor type, for code written once for all
//                             operations: kName, kKind, kReturnsRows, Param, Current, Release,
//                             Run, Demo
//
//   const auto request = ParamWarehouseMoveSelectLot(QStringLiteral("INV"), lotId);
//   const QList<TWarehouseMoveSelectLotR> lots = RunWarehouseMoveSelectLot(*request);
//
// Failures are thrown as TFailure carrying the complete text the worker reads; a value that cannot
// be sent is refused before anything is sent, as TLocalFailure.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

#include "client/operation_record.h"
#include "client/pda_protocol.h"
#include "core/failure.h"
#include "core/session.h"


// --- One row of the catalogue ------------------------------------------------------------------
// OneFunction: one server function whatever the category. InvShp: the server function named in
// the catalogue serves category "INV"; "SHP" takes the same name with "_inv_" replaced by "_shp_".
enum class TCategoryRule { OneFunction, InvShp };
enum class TResultKind { Success, Truth, Record, Records, Texts };

constexpr bool ReturnsRows(TResultKind kind) {
  return kind == TResultKind::Record || kind == TResultKind::Records || kind == TResultKind::Texts;
}

// Tag and message key of a failure "[tag] text": for an empty answer, or for a truth value that
// is false. No key: zero rows are no failure. kRowTextTag: the answer's row itself is the tag.
inline constexpr const char* kRowTextTag = nullptr;
struct TAnswerRule {
  const char* tag = nullptr;
  const char* key = nullptr;
};

struct TOperationRow {
  const char* name;       // "WarehouseMoveSelectLot"
  TCategoryRule categories;
  const char* function;   // the server function ("fname"), the INV one where categories count
  const char* ftype;      // "select", "insert", "update", "delete" or "commit"
  TResultKind result;
  TAnswerRule emptyRule;  // for truth values: the rule of a false value
};

// --- The steps of every run function (operations.cpp) ------------------------------------------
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
QStringList TextsOfRows(const TOperationRow& row, const QString& category, const QList<QStringList>& rows,
                        int columnCount);
// A row that has not the columns of the record: the whole answer is refused.
[[noreturn]] void FailUnreadableAnswer(const TOperationRow& row, const QString& category);
// The text of a sent field: texts as they are, integers in decimal.
inline QString SentText(const QString& value) { return value; }
QString SentText(int value);
QString SentText(double value);

// The list format of LOTS, BARCODES and PQSS: every non-empty item followed by ":!". Throws
// TLocalFailure for an item holding ":!" or ";", which the server would split.
QString JoinList(const QStringList& items);

// The demonstration rows of an operation as column texts, one column per field (one for texts);
// throws "[e] " + text of "NoCategory" where the answer checks the category (demo_answers.cpp).
QList<QStringList> DemoRows(const TOperationRow& row, const QString& category, std::span<const TField> fields);

// --- Current request records -------------------------------------------------------------------
// One per operation, shared by the worker that fills it and the UI step that sends it: a setter
// installs a new record and never touches one that a running operation still holds.
template <class TRequest> std::atomic<std::shared_ptr<TRequest>>& CurrentSlot() {
  static std::atomic<std::shared_ptr<TRequest>> slot;
  return slot;
}
template <class TRequest> std::shared_ptr<TRequest> CurrentRequest() { return CurrentSlot<TRequest>().load(); }
template <class TRequest> std::shared_ptr<TRequest> InstallCurrent(std::shared_ptr<TRequest> request) {
  CurrentSlot<TRequest>().store(request);
  return request;
}
template <class TRequest> void ReleaseCurrent() { CurrentSlot<TRequest>().store(nullptr); }

// --- Results -------------------------------------------------------------------------------------
// Rows to the operation's result: one record with recordIndex, records with their row numbers, or
// texts. Shared by the exchange and the demonstration answers.
template <class O>
typename O::TResult RowsToResult(QList<QStringList> rows, int columnCount, int recordIndex,
                                 const QString& category) {
  using R = typename O::TResultRecord;
  if constexpr (O::kRow.result == TResultKind::Record) {
    R record(recordIndex);
    if (rows.isEmpty() || !FillRecord(record, std::move(rows.first()), columnCount)) return std::nullopt;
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
  if constexpr (O::kRow.result == TResultKind::Success) return true;
  else if constexpr (O::kRow.result == TResultKind::Truth) return TruthOfAnswer(O::kRow, answer);
  else return RowsToResult<O>(std::move(answer.FData), answer.FColumnCount, request.M_INDEX, request.M_CATEGORY);
}

template <class O> typename O::TResult RunOperation(const typename O::TRequest& request) {
  const QString& category = request.M_CATEGORY;
  const bool shp = category == QLatin1String("SHP");
  return AnswerOf<O>(request, ExchangeOperation(O::kRow, category, O::SentValues(request, shp)));
}

template <class O> typename O::TResult DemoAnswer(const typename O::TRequest& request) {
  std::span<const TField> fields;
  if constexpr (O::kRow.result != TResultKind::Texts) fields = O::TResultRecord::FieldList();
  const int columnCount = O::kRow.result == TResultKind::Texts ? 1 : int(fields.size());
  return RowsToResult<O>(DemoRows(O::kRow, request.M_CATEGORY, fields), columnCount, 0, request.M_CATEGORY);
}

// --- Declaring the catalogue ---------------------------------------------------------------------
#define MV_SETTER_ARG(Record, name) std::remove_cvref_t<decltype(std::declval<Record&>().name())> name
#define MV_SETTER_SET(record, name) record->name() = std::move(name);
#define MV_SESSION_SET(record, assignment) record->P_##assignment;
#define MV_SENT(request, name) SentText(request.name())
#define MV_FIRST(first, ...) first
// The SHP list of sent fields where the catalogue gives one, else the INV list.
#define MV_SHP_FPARAM(fparam, ...) MV_FIRST(__VA_ARGS__ __VA_OPT__(, ) fparam)

#define MV_RESULT_RECORD_Success(op) void
#define MV_RESULT_RECORD_Truth(op) void
#define MV_RESULT_RECORD_Record(op) T##op##R
#define MV_RESULT_RECORD_Records(op) T##op##R
#define MV_RESULT_RECORD_Texts(op) void
#define MV_RESULT_TYPE_Success(op) bool
#define MV_RESULT_TYPE_Truth(op) bool
#define MV_RESULT_TYPE_Record(op) std::optional<T##op##R>
#define MV_RESULT_TYPE_Records(op) QList<T##op##R>
#define MV_RESULT_TYPE_Texts(op) QStringList
#define MV_DEMO_Success(op) static TResult Demo(const TRequest&) = delete;
#define MV_DEMO_Truth(op) static TResult Demo(const TRequest&) = delete;
#define MV_DEMO_Rows(op) \
  static TResult Demo(const TRequest& request) { return DemoAnswer<op>(request); }
#define MV_DEMO_Record(op) MV_DEMO_Rows(op)
#define MV_DEMO_Records(op) MV_DEMO_Rows(op)
#define MV_DEMO_Texts(op) MV_DEMO_Rows(op)
#define MV_DMY_Success(op)
#define MV_DMY_Truth(op)
#define MV_DMY_Rows(op) \
  inline Op::op::TResult Dmy##op(const T##op##P& request) { return Op::op::Demo(request); }
#define MV_DMY_Record(op) MV_DMY_Rows(op)
#define MV_DMY_Records(op) MV_DMY_Rows(op)
#define MV_DMY_Texts(op) MV_DMY_Rows(op)

// MV_REQUEST (op, (own fields), (setter arguments), field = session value...)
#define MV_REQUEST(op, fields, setter, ...)                                                           \
  MV_CALL(MV_RECORD, T##op##P, P_, MV_UNPACK fields)                                                  \
  inline std::shared_ptr<T##op##P> Param##op(MV_CALL(MV_LIST, MV_SETTER_ARG, T##op##P, MV_UNPACK setter)) { \
    auto record = std::make_shared<T##op##P>(0);                                                      \
    MV_CALL(MV_EACH, MV_SETTER_SET, record, MV_UNPACK setter)                                         \
    MV_EACH(MV_SESSION_SET, record, __VA_ARGS__)                                                      \
    return InstallCurrent(std::move(record));                                                         \
  }                                                                                                   \
  inline std::shared_ptr<T##op##P> Current##op() { return CurrentRequest<T##op##P>(); }

// MV_RESULT (op, own fields in column order...)
#define MV_RESULT(op, ...) MV_RECORD(T##op##R, R_, __VA_ARGS__)

// MV_OPERATION (op, categories, server function, ftype, (sent fields), result, (empty-answer
// tag, key) [, (sent fields for SHP)])
#define MV_OPERATION(op, Categories, Function, Ftype, Sent, Result, EmptyRule, ...)                  \
  namespace Op {                                                                                       \
  struct op {                                                                                          \
    using TRequest = T##op##P;                                                                         \
    using TResultRecord = MV_RESULT_RECORD_##Result(op);                                               \
    using TResult = MV_RESULT_TYPE_##Result(op);                                                       \
    static constexpr TOperationRow kRow{#op,   TCategoryRule::Categories, Function, Ftype,             \
                                        TResultKind::Result, TAnswerRule{MV_UNPACK EmptyRule}};        \
    static constexpr const char* kName = kRow.name;                                                    \
    static constexpr const char* kKind = kRow.ftype;                                                   \
    static constexpr bool kReturnsRows = ReturnsRows(kRow.result);                                     \
    static constexpr auto Param = &Param##op;                                                          \
    static std::shared_ptr<TRequest> Current() { return CurrentRequest<TRequest>(); }                  \
    static void Release() { ReleaseCurrent<TRequest>(); }                                              \
    static QStringList SentValues([[maybe_unused]] const TRequest& request, bool shp) {                \
      if (shp) return {MV_CALL(MV_LIST, MV_SENT, request, MV_UNPACK MV_SHP_FPARAM(Sent, __VA_ARGS__))}; \
      return {MV_CALL(MV_LIST, MV_SENT, request, MV_UNPACK Sent)};                                   \
    }                                                                                                  \
    static TResult Run(const TRequest& request) { return RunOperation<op>(request); }                  \
    MV_DEMO_##Result(op)                                                                               \
  };                                                                                                   \
  }                                                                                                    \
  inline Op::op::TResult Run##op(const T##op##P& request) { return Op::op::Run(request); }            \
  MV_DMY_##Result(op)

#include "client/operation_catalogue.inc"

#undef MV_REQUEST
#undef MV_RESULT
#undef MV_OPERATION

// Calls visit (Op::<Op>{}) for every operation, in catalogue order.
template <class F> void ForEachOperation(F&& visit) {
#define MV_REQUEST(...)
#define MV_RESULT(...)
#define MV_OPERATION(op, ...) visit(Op::op{});
#include "client/operation_catalogue.inc"
#undef MV_REQUEST
#undef MV_RESULT
#undef MV_OPERATION
}
