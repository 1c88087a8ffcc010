#include "shell/type_ahead.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>

#include "core/cues.h"
#include "shell/forms.h"

namespace {
bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }
// What a scanner types: Enter or a printable character.
bool IsTyped(const QKeyEvent& key) { return IsEnter(key) || (!key.text().isEmpty() && key.text().front().isPrint()); }

QWidget* ProgramWindow() { return &TFormHost::Instance(); }
}  // namespace

TTypeAhead& TTypeAhead::Instance() {
  static auto* typeAhead = new TTypeAhead;
  return *typeAhead;
}

TTypeAhead::TTypeAhead() { qApp->installEventFilter(this); }

void TTypeAhead::TaskStarted() { ++FTasks; }

void TTypeAhead::TaskEnded() {
  --FTasks;
  Deliver();
}

void TTypeAhead::BoxOpened(QWidget* box) { FBoxes.push_back({box, false}); }

void TTypeAhead::BoxClosed() {
  FBoxes.pop_back();
  Deliver();
}

bool TTypeAhead::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool tap =
      type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
  const bool typing = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
  if ((!tap && !typing) || event == FGiven || !watched->isWidgetType()) return false;
  auto* receiver = static_cast<QWidget*>(watched);
  if (typing) {
    // A key the focus ignored goes on to its parents: it was let through where it first arrived
    // (an Enter that started a task), and the rest of its way is its own.
    if (event == FPassed && FPassedTo && receiver != FPassedTo && receiver->isAncestorOf(FPassedTo)) return false;
    FPassed = event;
    FPassedTo = receiver;
  }
  QWidget* window = receiver->window();
  if (type == QEvent::KeyPress && window->windowType() == Qt::Popup && TakeFromComboList(window, event)) return true;
  if (!Holding()) return false;
  // Another window of its own (a combo's list) is left alone.
  if (window != ProgramWindow() && (FBoxes.empty() || window != FBoxes.back().box)) return false;
  // While a box is up, the keys are the box's, even where the window system has not yet made it
  // the active window.
  QWidget* box = FBoxes.empty() ? nullptr : FBoxes.back().box.data();
  // A tap on a screen while work runs is dropped; a box takes its taps.
  if (tap) return window == ProgramWindow() && FTasks > 0;

  if (type == QEvent::InputMethod) {
    const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
    if (!text.isEmpty()) Keep({nullptr, text});
    return true;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Back) return false;  // the screen's own answer to it
  if (type == QEvent::KeyRelease) return true;   // the kept press gets a release of its own
  // The handheld's OK key closes a box, unless a label is being scanned behind it.
  if (box && IsEnter(*key) && !FBoxes.back().typedSince) {
    if (receiver == box) return false;
    Give(box, {std::unique_ptr<QKeyEvent>(key->clone()), {}});
    return true;
  }
  if (key->matches(QKeySequence::Paste)) {
    Keep({nullptr, QGuiApplication::clipboard()->text()});
  } else if (IsTyped(*key)) {
    Keep({std::unique_ptr<QKeyEvent>(key->clone()), {}});
  } else {
    return receiver != box;  // a box answers Escape; a busy screen takes no other key
  }
  return true;
}

bool TTypeAhead::TakeFromComboList(QWidget* list, QEvent* event) {
  // A combo's open list searches its items by what is typed, and Enter chooses: a label scanned
  // there would change the choice. The list closes, and the label goes where labels go.
  auto* combo = qobject_cast<QComboBox*>(list->parentWidget());
  auto* key = static_cast<QKeyEvent*>(event);
  if (!combo || combo->window() != ProgramWindow() || !IsTyped(*key)) return false;
  combo->hidePopup();
  if (QWidget* focus = ProgramWindow()->focusWidget()) {
    const std::unique_ptr<QKeyEvent> again(key->clone());
    QCoreApplication::sendEvent(focus, again.get());
  }
  return true;
}

void TTypeAhead::Keep(TKept kept) {
  if (!kept.key && kept.text.isEmpty()) return;
  if (!FBoxes.empty()) FBoxes.back().typedSince = true;
  FKept.push_back(std::move(kept));
}

bool TTypeAhead::AwaitsInput(const QWidget* widget) {
  // A combo typed into (a supplier search) has the focus for its field.
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  const auto* field = combo ? combo->lineEdit() : qobject_cast<const QLineEdit*>(widget);
  const TForm* front = TFormHost::Instance().TopForm();
  return field && widget->isEnabled() && !field->isReadOnly() && widget->isVisible() && front && front->isAncestorOf(widget);
}

void TTypeAhead::Deliver() {
  if (FDelivering) return;  // a box opened and closed by what is being given: the loop below goes on
  FDelivering = true;
  while (!FKept.empty() && Ready()) {
    QWidget* focus = ProgramWindow()->focusWidget();
    if (!AwaitsInput(focus)) {
      FKept.clear();
      PlayCue(Cue::Bad);
      break;
    }
    const TKept kept = std::move(FKept.front());
    FKept.erase(FKept.begin());
    Give(focus, kept);
  }
  FDelivering = false;
}

void TTypeAhead::Give(QWidget* target, const TKept& kept) {
  const QPointer<QWidget> alive(target);
  const auto send = [&](QEvent& event) {
    if (!alive) return;
    FGiven = &event;
    QCoreApplication::sendEvent(target, &event);
    FGiven = nullptr;
  };
  if (!kept.key) {
    QInputMethodEvent commit;
    commit.setCommitString(kept.text);
    send(commit);
    return;
  }
  std::unique_ptr<QKeyEvent> press(kept.key->clone());
  QKeyEvent release(QEvent::KeyRelease, press->key(), press->modifiers(), press->text());
  send(*press);
  send(release);
}

void KeepFocusOnFields(QWidget* form) {
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    const auto* combo = qobject_cast<QComboBox*>(widget);
    const auto* field = qobject_cast<QLineEdit*>(widget);
    // A combo's own list and field are the combo's to handle.
    const bool insideCombo = qobject_cast<QComboBox*>(widget->parentWidget()) ||
                             (widget->parentWidget() && qobject_cast<QComboBox*>(widget->parentWidget()->parentWidget()));
    if (insideCombo) continue;
    const bool tappedOnly = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
                            qobject_cast<QTabBar*>(widget) || (combo && !combo->isEditable()) ||
                            (field && field->isReadOnly());
    if (tappedOnly) widget->setFocusPolicy(Qt::NoFocus);
  }
}
