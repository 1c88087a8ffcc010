#pragma once
// Background tasks: a fixed sequence of steps run on a pool thread, whose UI steps
// are handed to the UI thread one at a time and waited for. Steps of one task therefore run
// strictly in order; UI steps of different tasks never interleave, even when one of them waits
// for a message box, a sound or an exchange with the middle server.
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

// A busy flag of an operation method: written on the UI thread, read by pool threads.
using TBusyFlag = std::atomic_bool;

class TTask {
 public:
  // Starts body on the task pool. The task belongs to the screen: once the screen is gone, its
  // remaining UI steps are skipped and the task ends.
  static void Start(QObject* screen, std::function<void(TTask&)> body);

  // Runs step on the UI thread and waits for it; returns what it returns.
  template <class F>
  auto Ui(F step) -> decltype(step()) {
    if constexpr (std::is_void_v<decltype(step())>) {
      RunOnUi(step);
    } else {
      decltype(step()) result{};
      RunOnUi([&] { result = step(); });
      return result;
    }
  }

  // Number of tasks not yet finished; tests wait for it to reach 0.
  static int Running();

 private:
  explicit TTask(QObject* screen) : FScreen(screen) {}
  void RunOnUi(const std::function<void()>& step);
  QPointer<QObject> FScreen;
};

// Thrown inside a task when its screen has gone; the task ends quietly.
struct TTaskCancelled {};
