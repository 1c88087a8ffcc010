// The catalogue's functions, defined once for every operation that operations.h declares.
#include "client/operation_steps.h"

// The name serves twice, as property and as Param argument, so an argument must be spelled like
// its field; it is moved from and empty afterwards.
#define MV_SETTER_SET(record, name) record->name() = std::move(name);
// The paste reaches only the first token: LOT = x becomes record->P_LOT = x.
#define MV_SESSION_SET(record, assignment) record->P_##assignment;
#define MV_SENT(request, name) SentText(request.name())
#define MV_FIRST(first, ...) first
// MV_SENT_SHP appends its fallback twice, so a second argument exists even when the entry names no
// list: none gives fields, (A) gives (A), and (A), (B) gives (B).
#define MV_SECOND(first, second, ...) second
// The fields sent: the request fields unless the entry names others, for SHP the second list
// where it names two.
#define MV_SENT_INV(fields, ...) MV_FIRST(__VA_ARGS__ __VA_OPT__(, ) fields)
// clang-format off
#define MV_SENT_SHP(fields, ...) \
  MV_SECOND(__VA_ARGS__ __VA_OPT__(, ) MV_SENT_INV(fields, __VA_ARGS__), MV_SENT_INV(fields, __VA_ARGS__))

#define MV_RESULT_RECORD_DEFINE_Success(op, fields)
#define MV_RESULT_RECORD_DEFINE_Truth(op, fields)
// MV_CALL lets MV_UNPACK strip the parentheses first; called directly, MV_RECORD_FIELDS would take
// the whole list as one argument.
#define MV_RESULT_RECORD_DEFINE_Record(op, fields) MV_CALL(MV_RECORD_FIELDS, T##op##R, R_, MV_UNPACK fields)
// Without parameters of its own, this name is replaced first and the (op, fields) after it then
// feeds the Record form.
#define MV_RESULT_RECORD_DEFINE_Records MV_RESULT_RECORD_DEFINE_Record
#define MV_RESULT_RECORD_DEFINE_Texts(op, fields)

#define MV_DEFINE_DEMO_Success(op)
#define MV_DEFINE_DEMO_Truth(op)
// Texts answers get these two functions as well, although they have no result record.
#define MV_DEFINE_DEMO_Record(op)                                                         \
  Op::op::TResult Op::op::Demo(const TRequest& request) { return DemoAnswer<op>(request); } \
  Op::op::TResult Dmy##op(const T##op##P& request) { return Op::op::Demo(request); }
#define MV_DEFINE_DEMO_Records(op) MV_DEFINE_DEMO_Record(op)
#define MV_DEFINE_DEMO_Texts(op) MV_DEFINE_DEMO_Record(op)

// MV_RESULT_##Result has to expand to two arguments, the kind and its field list, to fill the
// eight parameters. MV_DEFINE_OPERATION uses MV_CALL itself, which would stay unexpanded inside
// its own expansion, hence MV_CALL_ENTRY.
#define MV_OPERATION(op, Categories, Function, Ftype, Fields, Setter, Session, Result, EmptyRule, ...) \
  MV_CALL_ENTRY(MV_DEFINE_OPERATION, op, Fields, Setter, Session, MV_RESULT_##Result,                 \
                MV_SENT_INV(Fields, __VA_ARGS__), MV_SENT_SHP(Fields, __VA_ARGS__))

// Param stores the record only once it is filled, session values last, so they win over an
// argument for the same field. The caller and the slot share that one object: later changes show
// through Current, until the next Param replaces it or Release leaves null.
#define MV_DEFINE_OPERATION(op, Fields, Setter, Session, Result, ResultFields, SentInv, SentShp)          \
  MV_CALL(MV_RECORD_FIELDS, T##op##P, P_, MV_UNPACK Fields)                                             \
  MV_RESULT_RECORD_DEFINE_##Result(op, ResultFields)                                                    \
  std::shared_ptr<T##op##P> Param##op(MV_CALL(MV_LIST, MV_SETTER_ARG, T##op##P, MV_UNPACK Setter)) {    \
    auto record = std::make_shared<T##op##P>(0);                                                        \
    MV_CALL(MV_EACH, MV_SETTER_SET, record, MV_UNPACK Setter)                                           \
    MV_CALL(MV_EACH, MV_SESSION_SET, record, MV_UNPACK Session)                                         \
    CurrentSlot<T##op##P>().store(record);                                                              \
    return record;                                                                                      \
  }                                                                                                     \
  std::shared_ptr<T##op##P> Current##op() { return CurrentSlot<T##op##P>().load(); }                    \
  std::shared_ptr<T##op##P> Op::op::Current() { return Current##op(); }                                 \
  void Op::op::Release() { CurrentSlot<TRequest>().store(nullptr); }                                    \
  QStringList Op::op::SentValues([[maybe_unused]] const TRequest& request, bool shp) {                  \
    if (shp) return {MV_CALL(MV_LIST, MV_SENT, request, MV_UNPACK SentShp)};                            \
    return {MV_CALL(MV_LIST, MV_SENT, request, MV_UNPACK SentInv)};                                     \
  }                                                                                                     \
  Op::op::TResult Op::op::Run(const TRequest& request) { return RunOperation<op>(request); }            \
  Op::op::TResult Run##op(const T##op##P& request) { return Op::op::Run(request); }                    \
  MV_DEFINE_DEMO_##Result(op)
// clang-format on

#include "client/operation_catalogue.inc"
