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
//                             operations: kRow, kName, kKind, kReturnsRows, Param, Current,
//                             Release, Run, Demo
//
//   const auto request = ParamWarehouseMoveSelectLot(QStringLiteral("INV"), lotId);
//   const QList<TWarehouseMoveSelectLotR> lots = RunWarehouseMoveSelectLot(*request);
//
// Failures are thrown as TFailure carrying the complete text the worker reads; a value that cannot
// be sent is refused before anything is sent, as TLocalFailure.
//
// This header only declares: the functions are defined once, in operation_catalogue.cpp, so that
// a file that names a few operations does not compile the exchange code of all of them.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "client/operation_record.h"
#include "client/operation_row.h"

// The list format of LOTS, BARCODES and PQSS: every non-empty item followed by ":!". Throws
// TLocalFailure for an item holding ":!" or ";", which the server would split.
QString JoinList(const QStringList& items);
// True when value can go as one parameter: it holds no ";", which the server would split on. A
// value that cannot is refused before anything is sent, with the value named, so a secret (a
// password) is checked by its screen first and refused without it.
bool IsSendableParam(const QString& value);

// --- Declaring the catalogue ---------------------------------------------------------------------
#define MV_SETTER_ARG(Record, name) std::remove_cvref_t<decltype(std::declval<Record&>().name())> name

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
#define MV_DEMO_Success static TResult Demo(const TRequest&) = delete;
#define MV_DEMO_Truth MV_DEMO_Success
#define MV_DEMO_Record static TResult Demo(const TRequest& request);
#define MV_DEMO_Records MV_DEMO_Record
#define MV_DEMO_Texts MV_DEMO_Record
#define MV_DMY_Success(op)
#define MV_DMY_Truth(op)
#define MV_DMY_Record(op) Op::op::TResult Dmy##op(const T##op##P& request);
#define MV_DMY_Records(op) MV_DMY_Record(op)
#define MV_DMY_Texts(op) MV_DMY_Record(op)
#define MV_RESULT_RECORD_DECLARE_Success(op, fields)
#define MV_RESULT_RECORD_DECLARE_Truth(op, fields)
#define MV_RESULT_RECORD_DECLARE_Record(op, fields) MV_CALL(MV_RECORD, T##op##R, R_, MV_UNPACK fields)
#define MV_RESULT_RECORD_DECLARE_Records MV_RESULT_RECORD_DECLARE_Record
#define MV_RESULT_RECORD_DECLARE_Texts(op, fields)

// The result of a catalogue entry as its kind and its (fields): Records(LOT, QTY) gives
// Records, (LOT, QTY); Success gives Success, ().
#define MV_RESULT_Success Success, ()
#define MV_RESULT_Truth Truth, ()
#define MV_RESULT_Texts Texts, ()
#define MV_RESULT_Record(...) Record, (__VA_ARGS__)
#define MV_RESULT_Records(...) Records, (__VA_ARGS__)
// MV_CALL for the entry itself, whose expansion calls MV_CALL again: a macro does not expand
// inside its own expansion.
#define MV_CALL_ENTRY(m, ...) m(__VA_ARGS__)

// MV_OPERATION: one catalogue entry (operation_catalogue.inc explains its arguments).
// clang-format off
#define MV_OPERATION(op, Categories, Function, Ftype, Fields, Setter, Session, Result, EmptyRule, ...) \
  MV_CALL_ENTRY(MV_DECLARE_OPERATION, op, Categories, Function, Ftype, Fields, Setter, MV_RESULT_##Result, EmptyRule)

#define MV_DECLARE_OPERATION(op, Categories, Function, Ftype, Fields, Setter, Result, ResultFields, EmptyRule) \
  MV_CALL(MV_RECORD, T##op##P, P_, MV_UNPACK Fields)                                                    \
  MV_RESULT_RECORD_DECLARE_##Result(op, ResultFields)                                                    \
  std::shared_ptr<T##op##P> Param##op(MV_CALL(MV_LIST, MV_SETTER_ARG, T##op##P, MV_UNPACK Setter));     \
  std::shared_ptr<T##op##P> Current##op();                                                               \
  namespace Op {                                                                                         \
  struct op {                                                                                            \
    using TRequest = T##op##P;                                                                           \
    using TResultRecord = MV_RESULT_RECORD_##Result(op);                                                 \
    using TResult = MV_RESULT_TYPE_##Result(op);                                                         \
    static constexpr TOperationRow kRow{#op,   TCategoryRule::Categories, Function, Ftype,               \
                                        TResultKind::Result, TAnswerRule{MV_UNPACK EmptyRule}};           \
    static constexpr const char* kName = kRow.name;                                                      \
    static constexpr const char* kKind = kRow.ftype;                                                     \
    static constexpr bool kReturnsRows = ReturnsRows(kRow.result);                                       \
    static constexpr auto Param = &Param##op;                                                            \
    static std::shared_ptr<TRequest> Current();                                                          \
    static void Release();                                                                               \
    static QStringList SentValues(const TRequest& request, bool shp);                                    \
    static TResult Run(const TRequest& request);                                                         \
    MV_DEMO_##Result                                                                                     \
  };                                                                                                     \
  }                                                                                                      \
  Op::op::TResult Run##op(const T##op##P& request);                                                      \
  MV_DMY_##Result(op)
// clang-format on

#include "client/operation_catalogue.inc"

#undef MV_OPERATION

// Calls visit (Op::<Op>{}) for every operation, in catalogue order.
template <class F>
void ForEachOperation(F&& visit) {
#define MV_OPERATION(op, ...) visit(Op::op{});
#include "client/operation_catalogue.inc"
#undef MV_OPERATION
}
