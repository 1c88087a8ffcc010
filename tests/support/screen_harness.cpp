#include "support/screen_harness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <memory>

#include "shell/menus.h"
#include "shell/screen_registry.h"
#include "shell/tasks.h"

TRecordDialogs::TRecordDialogs() {
  auto recorder = std::make_unique<TDialogRecorder>();
  FRecorder = recorder.get();
  SetDialogService(std::move(recorder));
}

TRecordDialogs::~TRecordDialogs() { SetDialogService(nullptr); }

bool WaitForTasks(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (TTask::Running() == 0) {
      QCoreApplication::processEvents();
      if (TTask::Running() == 0) return true;
    }
    QThread::msleep(2);
  }
  return false;
}

void CloseAllScreens() {
  FormManager().ReturnToForm(QStringLiteral("FrmBase"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString SaveScreenshot(const QString& name) {
  const QString folder = QDir(QStringLiteral(MARVOLT_SCREENSHOT_DIR)).absolutePath();
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  TFormHost::Instance().grab().save(path);
  return path;
}

QList<TScreenOpening> EveryScreenOpening() {
  const QStringList registered = RegisteredScreens();
  QStringList unopened = registered;
  QList<TScreenOpening> openings;
  for (const TMenuLayout& layout : MenuTable()) {
    for (const TMenuEntry& entry : layout.entries) {
      const TScreenOpening opening{entry.opens, entry.category};
      if (!registered.contains(opening.screen) || openings.contains(opening)) continue;
      unopened.removeAll(opening.screen);
      openings.append(opening);
    }
  }
  for (const QString& screen : unopened) openings.append({screen, QStringLiteral("INV")});
  return openings;
}

void TapCell(TGrid* grid, int row, int col) {
  const QModelIndex cell = grid->model()->index(row, col);
  grid->scrollTo(cell);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

QStringList Column(const TGrid* grid, int col) {
  QStringList cells;
  for (int row = 0; row < grid->rowCount(); ++row) cells << grid->Cell(row, col);
  return cells;
}

QStringList Row(const TGrid* grid, int row) {
  QStringList cells;
  for (int col = 0; col < grid->columnCount(); ++col) cells << grid->Cell(row, col);
  return cells;
}
