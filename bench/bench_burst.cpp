// The figure for a scanner gun firing labels back to back: Warehouse Move against the real
// middle-server stand-in (marvolt-middle) with a fresh sample plant, the demo worker signed in,
// 50 labels typed into the scan edit 20 ms apart while the event loop runs, so that a label
// arriving while an earlier look-up runs is held for its turn. The figure is the lag the worker
// sees: from the last Enter to the screen painted once the last look-up has ended, every lot
// listed once, in the order scanned. The median of a few bursts, each on an emptied list.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/session.h"
#include "e2e/plant_fixture.h"
#include "headless.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"
#include "timing.h"

namespace {
constexpr int kLabels = 50;
constexpr int kLabelGapMs = 20;
constexpr int kBursts = 5;

// The lots one Warehouse Move list can hold, as lot id, warehouse and PQS label: material lots in
// stock, all of one warehouse (the screen refuses a lot of another warehouse than those listed),
// the warehouse with the most of them. Ordered by label, so that the list's order is the scan's
// and not the lot ids'.
QList<QStringList> ListableLots(const TPlantFixture& plant) {
  return plant.Rows(QStringLiteral(
      "SELECT lot_id, slcode, pqs FROM lot_info WHERE category = 'INV' AND in_stock AND pqs <> '' AND slcode = "
      "(SELECT slcode FROM lot_info WHERE category = 'INV' AND in_stock GROUP BY slcode ORDER BY COUNT(*) DESC LIMIT 1) "
      "ORDER BY pqs"));
}

// Processes events until done() holds; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.hasExpired(timeoutMs)) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Calls then once a paint of the screen (or of a widget on it) has been handled, the first one
// after Arm.
class TPaintWatch : public QObject {
 public:
  explicit TPaintWatch(QWidget* screen) : FScreen(screen) { qApp->installEventFilter(this); }
  void Arm(std::function<void()> then) { FThen = std::move(then); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !FThen) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (widget == FScreen || FScreen->isAncestorOf(widget)))
      QTimer::singleShot(0, std::exchange(FThen, nullptr));  // after the whole pass has painted
    return false;
  }

 private:
  QWidget* FScreen;
  std::function<void()> FThen;
};

// One burst of labels into the scan edit, timed from its first key.
struct TBurst {
  double typedMs = 0;       // to the last Enter
  double paintedMs = -1;    // to the screen painted after the last look-up; -1: not all ended
  int heldOnArrival = 0;    // labels that arrived while a look-up ran
  int toGoAtLastEnter = 0;  // look-ups not ended at the last Enter, its own included
  double LagMs() const { return paintedMs - typedMs; }
};

TBurst Burst(TFrmInvTranLotChangeStock* screen, const QStringList& labels) {
  TBurst burst;
  QEventLoop loop;
  QElapsedTimer clock;
  int typed = 0, finished = 0;
  TPaintWatch paints(screen);
  const QMetaObject::Connection finishing = QObject::connect(screen, &TScreen::TaskFinished, [&] {
    if (++finished == labels.size())
      paints.Arm([&] {
        burst.paintedMs = clock.nsecsElapsed() / 1e6;
        loop.quit();
      });
  });
  QTimer gun;
  gun.setTimerType(Qt::PreciseTimer);
  gun.setInterval(kLabelGapMs);
  QObject::connect(&gun, &QTimer::timeout, [&] {
    if (typed == 0) clock.start();
    if (screen->TaskRunning()) ++burst.heldOnArrival;
    // The gun types into whatever has the focus, as on the device.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : screen->focusWidget();
    QTest::keyClicks(focus, labels[typed]);
    if (++typed == labels.size()) {
      gun.stop();
      burst.typedMs = clock.nsecsElapsed() / 1e6;
      burst.toGoAtLastEnter = int(labels.size()) - finished;
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen->focusWidget(), Qt::Key_Return);
  });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  gun.start();
  loop.exec();
  QObject::disconnect(finishing);
  return burst;
}

int Fail(const QString& why) {
  std::fprintf(stderr, "P5 burst failed: %s\n", qPrintable(why));
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  UseHeadlessPlatform();
  // A handheld of its own: the plant fixture writes the settings file into the documents folder.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
  // The server's log, a line per request, stays out of the figures.
  if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) qputenv("QT_LOGGING_RULES", "default.info=false");
  QApplication app(argc, argv);
  ApplyHandheldStyle(app);
  TRecordCues cues;  // the sound cues recorded, not played
  TRecordDialogs dialogs;
  TPlantFixture plant;

  if (!plant.Start()) return Fail(QStringLiteral("the plant did not start: ") + plant.Fault());
  if (!WaitUntil([] { return G_NETWORK_OK; }, 10000)) return Fail(QStringLiteral("the login screen found no server"));
  plant.Login(QStringLiteral("demo"), QStringLiteral("demo1234"));
  if (!FrontScreen<TFrmMenuMain>()) return Fail(QStringLiteral("the demo worker was not signed in"));
  plant.Click(QStringLiteral("btnMainInv"));
  plant.Click(QStringLiteral("btnInvTranLotChangeStock"));
  auto* screen = FrontScreen<TFrmInvTranLotChangeStock>();
  if (!screen) return Fail(QStringLiteral("Warehouse Move did not open"));

  // The sample plant may hold fewer such lots than a burst has labels: the labels then go round
  // the lots again, and a lot scanned again is looked up but not listed twice.
  const QList<QStringList> lots = ListableLots(plant);
  if (lots.isEmpty()) return Fail(QStringLiteral("the plant has no lot to move"));
  QStringList labels, expected;
  for (int i = 0; i < kLabels; ++i) {
    const QStringList& lot = lots[i % lots.size()];
    labels << lot[2];
    if (i < lots.size()) expected << lot[0];
  }

  QList<double> lags, totals;
  int fewestHeld = kLabels, mostHeld = 0, mostToGo = 0;
  for (int run = 0; run < kBursts; ++run) {
    screen->btnClear->click();
    dialogs.Clear();
    const TBurst burst = Burst(screen, labels);
    if (burst.paintedMs < 0) return Fail(QStringLiteral("not every look-up ended within a minute"));
    if (!WaitForTasks()) return Fail(QStringLiteral("a task did not end"));
    if (!dialogs.Messages().isEmpty()) return Fail(QStringLiteral("a scan was refused: ") + dialogs.Messages().join(" | "));
    const QStringList listed = Column(screen->gridLotList, screen->COL_LOT);
    if (listed != expected)
      return Fail(
          QStringLiteral("listed %1, scanned %2").arg(listed.join(QLatin1Char(',')), expected.join(QLatin1Char(','))));
    lags << burst.LagMs();
    totals << burst.paintedMs;
    fewestHeld = std::min(fewestHeld, burst.heldOnArrival);
    mostHeld = std::max(mostHeld, burst.heldOnArrival);
    mostToGo = std::max(mostToGo, burst.toGoAtLastEnter);
  }

  std::printf(
      "Warehouse Move (INV): %d bursts of %d labels %d ms apart over the %lld lots of warehouse %s, %lld listed "
      "each time; first key to all painted median %.0f ms; labels arriving while a look-up ran %d to %d, "
      "look-ups still to end at the last Enter at most %d; lag fastest %.1f ms, slowest %.1f ms\n",
      kBursts, kLabels, kLabelGapMs, qlonglong(expected.size()), qPrintable(lots.first()[1]), qlonglong(expected.size()),
      Median(totals), fewestHeld, mostHeld, mostToGo, *std::min_element(lags.begin(), lags.end()),
      *std::max_element(lags.begin(), lags.end()));
  std::printf("P5 burst lag ms: %.1f\n", Median(lags));
  return 0;
}
