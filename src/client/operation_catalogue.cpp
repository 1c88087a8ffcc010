// The catalogue's functions, defined once for every operation that operations.h declares.
#include "client/operation_steps.h"

#define MV_SETTER_SET(record, name) record->name() = std::move(name);
#define MV_SESSION_SET(record, assignment) record->P_##assignment;
#define MV_SENT(request, name) SentText(request.name())
#define MV_FIRST(first, ...) first
// The SHP list of sent fields where the catalogue gives one, else the INV list.
#define MV_SHP_FPARAM(fparam, ...) MV_FIRST(__VA_ARGS__ __VA_OPT__(, ) fparam)

#define MV_DEFINE_DEMO_Success(op)
#define MV_DEFINE_DEMO_Truth(op)
#define MV_DEFINE_DEMO_Record(op)                                                         \
  Op::op::TResult Op::op::Demo(const TRequest& request) { return DemoAnswer<op>(request); } \
  Op::op::TResult Dmy##op(const T##op##P& request) { return Op::op::Demo(request); }
#define MV_DEFINE_DEMO_Records(op) MV_DEFINE_DEMO_Record(op)
#define MV_DEFINE_DEMO_Texts(op) MV_DEFINE_DEMO_Record(op)

#define MV_REQUEST(op, fields, setter, ...)                                                          \
  MV_CALL(MV_RECORD_FIELDS, T##op##P, P_, MV_UNPACK fields)                                          \
  std::shared_ptr<T##op##P> Param##op(MV_CALL(MV_LIST, MV_SETTER_ARG, T##op##P, MV_UNPACK setter)) { \
    auto record = std::make_shared<T##op##P>(0);                                                     \
    MV_CALL(MV_EACH, MV_SETTER_SET, record, MV_UNPACK setter)                                        \
    MV_EACH(MV_SESSION_SET, record, __VA_ARGS__)                                                     \
    CurrentSlot<T##op##P>().store(record);                                                           \
    return record;                                                                                   \
  }                                                                                                  \
  std::shared_ptr<T##op##P> Current##op() { return CurrentSlot<T##op##P>().load(); }

#define MV_RESULT(op, ...) MV_RECORD_FIELDS(T##op##R, R_, __VA_ARGS__)

#define MV_OPERATION(op, Categories, Function, Ftype, Sent, Result, EmptyRule, ...)                 \
  std::shared_ptr<T##op##P> Op::op::Current() { return Current##op(); }                               \
  void Op::op::Release() { CurrentSlot<TRequest>().store(nullptr); }                                  \
  QStringList Op::op::SentValues([[maybe_unused]] const TRequest& request, bool shp) {                \
    if (shp) return {MV_CALL(MV_LIST, MV_SENT, request, MV_UNPACK MV_SHP_FPARAM(Sent, __VA_ARGS__))}; \
    return {MV_CALL(MV_LIST, MV_SENT, request, MV_UNPACK Sent)};                                    \
  }                                                                                                   \
  Op::op::TResult Op::op::Run(const TRequest& request) { return RunOperation<op>(request); }          \
  Op::op::TResult Run##op(const T##op##P& request) { return Op::op::Run(request); }                  \
  MV_DEFINE_DEMO_##Result(op)

#include "client/operation_catalogue.inc"
