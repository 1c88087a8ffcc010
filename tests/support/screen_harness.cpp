/*
 * Plays a worker at the program's real windows: synthetic taps and keys go to the focus, message
 * boxes are answered from inside the box listener, and WaitForTasks lets background work and
 * deferred deletions settle between gestures. The gestures rely on a shown and active window,
 * since keys follow the focus and taps use widget rectangles. The QVERIFY and QCOMPARE checks in
 * the helpers return from the helper alone, so its caller carries on after a failure is recorded.
 */
#include "support/screen_harness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <memory>

#include "shell/menus.h"
#include "shell/screen_registry.h"
#include "shell/style.h"
#include "shell/tasks.h"

TRecordDialogs::TRecordDialogs() {
  SetDialogService(nullptr);  // the program's own boxes
  SetBoxListener([this](QDialog& box) { Answer(box); });
}

TRecordDialogs::~TRecordDialogs() {
  // The listener holds this, so it is taken away before the lists it appends to are destroyed.
  SetBoxListener(nullptr);
  SetDialogService(nullptr);
}

void TRecordDialogs::Answer(QDialog& box) {
  // The gestures below may close or destroy the box; the pointer turns null when it is gone, which
  // the reference could not show.
  const QPointer<QDialog> up(&box);
  auto* yes = box.findChild<QPushButton*>(QStringLiteral("btnYes"));
  QString text = box.findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
  text.remove(QChar(0x200B));  // the places a long word may wrap
  (yes ? FConfirmations : FMessages).append(text);
  // Taken off the list before it runs, so a gesture that brings up another box starts that box
  // with the following gesture, not with itself.
  if (!FWhileUp.isEmpty()) FWhileUp.takeFirst()();
  // A box closed by its gesture uses up no scripted answer.
  if (!up || !up->isVisible()) return;
  // Messages leave the script alone: after AnswerNext(false), a message is closed with OK and the
  // next confirmation still gets No.
  const bool answer = yes && (FAnswers.isEmpty() || FAnswers.takeFirst());
  Tap(box.findChild<QPushButton*>(!yes     ? QStringLiteral("btnOk")
                                  : answer ? QStringLiteral("btnYes")
                                           : QStringLiteral("btnNo")));
}

QWidget* KeyboardTarget() {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  QWidget* window = QApplication::activeModalWidget();
  if (!window) window = QApplication::activeWindow();
  if (!window) window = &TFormHost::Instance();
  return window->focusWidget() ? window->focusWidget() : window;
}

void ScanLabel(const QString& label) {
  for (const QChar c : label) QTest::keyClicks(KeyboardTarget(), QString(c));
  QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
}

void Tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

void Choose(QComboBox* combo, int index) {
  QVERIFY2(index >= 0 && index < combo->count(), qPrintable(combo->objectName()));
  Tap(combo);
  QCoreApplication::processEvents();  // the list's window is up and active, as on the device
  QAbstractItemView* list = combo->view();
  QVERIFY2(list->isVisible(), qPrintable(combo->objectName()));
  const QModelIndex choice = list->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
  list->scrollTo(choice);
  // The finger comes down on the choice, away from where it opened the list: the list takes the
  // tap as a new one, not as the end of the press that opened it.
  const QPoint at = list->visualRect(choice).center();
  QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(list->viewport(), &move);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  QVERIFY(!list->isVisible());
  QCOMPARE(QApplication::activeWindow(), combo->window());
  QCOMPARE(combo->currentIndex(), index);
}

void ChooseCode(QComboBox* combo, const QString& code) {
  const int index = PopupIndexOfCode(combo, code);
  QVERIFY2(index >= 0, qPrintable(code));
  Choose(combo, index);
}

void TypeInto(QWidget* field, const QString& text) {
  Tap(field);
  QCOMPARE(KeyboardTarget(), field);
  // Selecting and deleting by keys makes the field react as to typing; an empty text leaves it
  // empty.
  QTest::keyClick(KeyboardTarget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(KeyboardTarget(), Qt::Key_Backspace);
  QTest::keyClicks(KeyboardTarget(), text);
}

bool WaitForTasks(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Deferred deletions are sent by hand, because processEvents outside a running event loop
    // leaves them waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (TTask::Running() == 0) {
      // A first zero is not enough: handling a finished task's result in this round may start
      // another, so the count is read twice.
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
      // The same screen and category from two menus count once, while one screen under two
      // categories gives two openings.
      if (!entry.openScreen || openings.contains(opening)) continue;
      unopened.removeAll(opening.screen);
      openings.append(opening);
    }
  }
  for (const QString& screen : unopened) openings.append({screen, QStringLiteral("INV")});
  return openings;
}

void TapCell(TGrid* grid, int row, int col) {
  const QModelIndex cell = grid->model()->index(row, col);
  // visualRect is relative to the viewport, so a cell outside it would be clicked outside the
  // grid.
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

QStringList OutOfView(const TGrid* grid, const QList<int>& columns) {
  QStringList out;
  for (int col : columns)
    if (!grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(0, col))))
      out << grid->horizontalHeaderItem(col)->text();
  return out;
}

// FFont is copied in the initialiser list, before the style in the body replaces the application's
// font.
THandheldLook::THandheldLook(bool on) : FOn(on), FFont(QApplication::font()) {
  if (FOn) ApplyHandheldStyle(*qApp);
}

THandheldLook::~THandheldLook() {
  if (!FOn) return;
  qApp->setStyleSheet(QString());
  qApp->setFont(FFont);
}
