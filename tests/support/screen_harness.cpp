#include "support/screen_harness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>
#include <algorithm>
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

void PostSystemKeyPress(QWidget* widget, Qt::Key key, const QString& text) {
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
      widget->window()->windowHandle(), QEvent::KeyPress, key, Qt::NoModifier, text);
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
  QStringList unopened = RegisteredScreens();
  QList<TScreenOpening> openings;
  for (const TMenuLayout& layout : MenuTable()) {
    for (const TMenuEntry& entry : layout.entries) {
      if (!RegisteredScreens().contains(entry.opens)) continue;
      unopened.removeAll(entry.opens);
      const bool seen = std::any_of(openings.cbegin(), openings.cend(), [&](const TScreenOpening& o) {
        return o.screen == entry.opens && o.category == entry.category;
      });
      if (!seen) openings.append({entry.opens, entry.category});
    }
  }
  for (const QString& screen : unopened) openings.append({screen, QStringLiteral("INV")});
  return openings;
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
