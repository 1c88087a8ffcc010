// Figures for starting the program, headless: the time from starting the process to the login
// screen painted, and the resident memory once every built screen has been opened once.
//
// Without arguments it starts itself again as the program would start (a new process with its own
// profile folder) and reads what that process reports:
//   --start    starts the program and says "shown" when the login screen is first painted;
//   --memory   then opens every built screen once, as a worker going through the menus would,
//              and says the resident memory.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/session.h"
#include "core/settings.h"
#include "shell/frm_base.h"
#include "shell/program.h"
#include "shell/screen_registry.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
// The resident set of this process now, from the kernel's own account.
double ResidentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return -1;
}

// Runs once, when the first form of the program has been painted.
class TFirstPaint : public QObject {
 public:
  explicit TFirstPaint(std::function<void()> then) : then_(std::move(then)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<TFrmBase*>(watched) && then_) {
      // After this paint has been handled, as the worker would see it.
      QTimer::singleShot(0, std::exchange(then_, nullptr));
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

// Every built screen, each closed before the next.
void OpenEveryScreen() {
  for (const auto& [screen, category] : EveryScreenOpening()) {
    if (!OpenScreen(screen, category)) std::printf("not opened: %s\n", qPrintable(screen));
    WaitForTasks();
    CloseAllScreens();
  }
}

int RunProgram(int argc, char** argv, bool openScreens) {
  QApplication app(argc, argv);
  TRecordDialogs dialogs;  // the login screen's server check finds no server: its box is recorded
  TRecordCues cues;
  TFirstPaint firstPaint([openScreens] {
    std::printf("shown\n");
    std::fflush(stdout);
    if (!openScreens) std::_Exit(0);
    G_DEBUG_MODE = true;  // demonstration rows fill the screens, as after a login
    OpenEveryScreen();
    std::printf("memory %.1f\n", ResidentMb());
    std::fflush(stdout);
    std::_Exit(0);
  });
  app.installEventFilter(&firstPaint);
  StartProgram(app);
  return app.exec();
}

// Starts this program in a mode and returns the milliseconds until it said "shown", and its last line.
QPair<double, QByteArray> RunChild(const QString& program, const QString& home, const QString& mode) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  child.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  child.start(program, {mode});
  double shownMs = -1;
  QByteArray last;
  while (child.waitForReadyRead(60000) || child.canReadLine()) {
    while (child.canReadLine()) {
      last = child.readLine().trimmed();
      if (last == "shown" && shownMs < 0) shownMs = timer.nsecsElapsed() / 1e6;
    }
    if (child.state() == QProcess::NotRunning && !child.canReadLine()) break;
  }
  child.waitForFinished(60000);
  return {shownMs, last};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && qstrcmp(argv[1], "--start") == 0) return RunProgram(argc, argv, false);
  if (argc > 1 && qstrcmp(argv[1], "--memory") == 0) return RunProgram(argc, argv, true);

  QCoreApplication app(argc, argv);
  const QString program = QCoreApplication::applicationFilePath();
  QTemporaryDir home;
  // A profile that points at a port on this machine where nothing listens, so that the login
  // screen's server check ends at once.
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  QFile settings(home.path() + QStringLiteral("/Documents/MARVOLT_SETTING.ini"));
  if (!settings.open(QIODevice::WriteOnly)) return 1;
  settings.write("[MIDDLE]\nIP=127.0.0.1\nPORT=1\n\n[PDA]\nUSER_ID=demo\nLANG=en\nPLANT=6020\n");
  settings.close();

  RunChild(program, home.path(), QStringLiteral("--start"));  // the files in the system's caches
  QList<double> times;
  for (int i = 0; i < 11; ++i) times.append(RunChild(program, home.path(), QStringLiteral("--start")).first);
  std::sort(times.begin(), times.end());
  std::printf("start to login screen, 11 starts: fastest %.1f ms, slowest %.1f ms\n", times.first(), times.last());
  std::printf("P4 start ms: %.1f\n", times[times.size() / 2]);

  const QByteArray memory = RunChild(program, home.path(), QStringLiteral("--memory")).second;
  std::printf("P4 memory MB: %s\n", memory.startsWith("memory ") ? memory.mid(7).constData() : "failed");
  return 0;
}
