#pragma once
// Work that Qt runs on another thread (a queued call, a thread pool's runnable, a connection
// whose signal another thread emits) is ordered by Qt's own locks: everything its sender did
// before handing it over happens before it runs, and its run before Qt frees it. Those locks live
// in Qt's libraries, built without ThreadSanitizer, so in the ThreadSanitizer build
// (MARVOLT_TSAN) the sanitizer cannot see that order and takes the work's every value for a race.
// HandOver wraps the work so that the sanitizer is told the order Qt keeps; in every other build
// it is the work itself.
//
//   QMetaObject::invokeMethod(qApp, HandOver([text] { Show(text); }), Qt::QueuedConnection);
//   QThreadPool::globalInstance()->start(HandOver([request] { Fetch(request); }));
#include <utility>

#ifdef MARVOLT_TSAN
#include <sanitizer/tsan_interface.h>

// The work's own address is the sanitizer's sync point: Qt keeps the work where it was last
// copied or moved to (in a slot object, or on the heap behind a std::function, since the wrapper
// is not trivially copyable), and the receiving thread knows it without reading anything the
// sender wrote.
template <class F>
class THandedOver {
 public:
  explicit THandedOver(F work) : FWork(std::move(work)) { __tsan_release(this); }
  // Copies and moves are made on the sending side, before Qt hands the work over.
  THandedOver(const THandedOver& other) : FWork(other.FWork) { __tsan_release(this); }
  THandedOver(THandedOver&& other) noexcept : FWork(std::move(other.FWork)) { __tsan_release(this); }
  // Work dropped unrun (its receiver gone) is still destroyed on the receiving thread; work that
  // ran is destroyed where Qt pleases.
  ~THandedOver() { __tsan_acquire(this); }

  decltype(auto) operator()() {
    __tsan_acquire(this);
    struct TReleaseAfter {
      THandedOver* work;
      ~TReleaseAfter() { __tsan_release(work); }
    } releaseAfter{this};
    return FWork();
  }

 private:
  F FWork;
};

template <class F>
THandedOver<F> HandOver(F work) {
  return THandedOver<F>(std::move(work));
}
#else
template <class F>
F HandOver(F work) {
  return work;
}
#endif
