#include "shell/tasks.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>

#include "core/handover.h"
#include "shell/dialogs.h"

namespace {
std::atomic_int gRunning{0};

struct TUiStep {
  QPointer<QObject> screen;
  std::function<void()> body;
  // The step's end, and all it wrote, reach the waiting pool thread through this.
  std::binary_semaphore done{0};
  std::exception_ptr failure;
  bool skipped = false;
};

// Lives on the UI thread; runs handed-over steps one at a time, in the order they arrived. A
// step that arrives while another is running (inside a message box, a sound or an exchange)
// waits until that one has finished.
class TUiStepRunner : public QObject {
 public:
  TUiStepRunner() { moveToThread(QCoreApplication::instance()->thread()); }

  ~TUiStepRunner() override {
    for (const auto& step : FQueue) Finish(*step, true);
  }

  void Post(std::shared_ptr<TUiStep> step) {
    {
      std::lock_guard lock(FMutex);
      FQueue.push_back(std::move(step));
    }
    CallRunNext();
  }

 private:
  // A queued call, not an event made on the pool thread: the application's event filters read every
  // event before its receiver does, while the event of a queued call is made inside Qt and the
  // call itself is handed over (core/handover.h).
  void CallRunNext() {
    QMetaObject::invokeMethod(this, HandOver([this] { RunNext(); }), Qt::QueuedConnection);
  }

  void RunNext() {
    if (FRunning) return;  // the running step's end calls the next one
    std::shared_ptr<TUiStep> step;
    {
      std::lock_guard lock(FMutex);
      if (FQueue.empty()) return;
      step = FQueue.front();
      FQueue.pop_front();
    }
    if (!step->screen) {
      Finish(*step, true);
    } else {
      FRunning = true;
      try {
        step->body();
      } catch (...) {
        step->failure = std::current_exception();
      }
      FRunning = false;
      Finish(*step, false);
    }
    std::lock_guard lock(FMutex);
    if (!FQueue.empty()) CallRunNext();
  }

  static void Finish(TUiStep& step, bool skipped) {
    step.skipped = skipped;
    step.done.release();
  }

  std::mutex FMutex;
  std::deque<std::shared_ptr<TUiStep>> FQueue;
  bool FRunning = false;
};

TUiStepRunner& Runner() {
  static auto* runner = new TUiStepRunner;
  return *runner;
}

// Tasks spend most of their life waiting for the UI thread, so they get a pool of their own
// rather than the few threads of the global pool.
QThreadPool& TaskPool() {
  static auto* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(32);
    return p;
  }();
  return *pool;
}
}  // namespace

void TTask::Start(QObject* screen, std::function<void(TTask&)> body) {
  Runner();  // created on the UI thread before the first pool thread needs it
  ++gRunning;
  TaskPool().start(HandOver([screen = QPointer<QObject>(screen), body = std::move(body)] {
    TTask task(screen);
    try {
      body(task);
    } catch (const TTaskCancelled&) {
    } catch (...) {
      // A failure no step caught must not end the program from a pool thread: it is told.
      const std::exception_ptr failure = std::current_exception();
      try {
        task.Ui([&] { ReportFailure(failure); });
      } catch (...) {
      }
    }
    --gRunning;
  }));
}

int TTask::Running() { return gRunning.load(); }

void TTask::RunOnUi(const std::function<void()>& body) {
  auto step = std::make_shared<TUiStep>();
  step->screen = FScreen;
  step->body = body;
  Runner().Post(step);
  step->done.acquire();
  if (step->skipped) throw TTaskCancelled{};
  if (step->failure) std::rethrow_exception(step->failure);
}
