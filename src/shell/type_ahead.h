#pragma once
// The program's type-ahead. A scanner gun is a keyboard: it types a label and Enter into whatever
// has the focus when the program reads the keys, at any pace. What is typed while the program is
// not ready for it (a task runs, a box is up) is kept, in the order typed (keys, Enter, pastes,
// input-method commits), and given to the program once it is ready again, into the widget that
// has the focus then: the field the finished work readied. Delivery pauses whenever a delivered
// Enter starts a task or opens a box, and goes on after it. Where no text field of the screen in
// front awaits input (a menu came up, the field is closed) what is kept is dropped with
// "6_bad.wav".
//
// A box closes only by a tap on its button or by Enter pressed with nothing typed since it
// opened; a label scanned while it is up waits behind it.
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

class TTypeAhead : public QObject {
 public:
  static TTypeAhead& Instance();

  // The program is busy from the start of a task until its end (counted: a task of one screen may
  // end while another's runs).
  void TaskStarted();
  void TaskEnded();
  // A task whose screen went before its end: nothing is given to a screen going away.
  void TaskAbandoned() { --FTasks; }
  // A box (message or question) is up from BoxOpened until BoxClosed.
  void BoxOpened(QWidget* box);
  void BoxClosed();

  // True when what is typed goes straight to the focus: no task runs, no box is up, nothing
  // waits to be given.
  bool Ready() const { return FTasks == 0 && FBoxes.empty(); }
  bool Holding() const { return !Ready() || !FKept.empty(); }

  // Gives what waits to the focus, as far as the program is ready for it.
  void Deliver();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TTypeAhead();
  struct TKept {
    std::unique_ptr<QKeyEvent> key;  // a key press kept as it came (its release is made anew)
    QString text;                    // or text pasted or committed by an input method
  };
  struct TBox {
    QPointer<QWidget> box;
    bool typedSince = false;  // something was typed since it opened
  };
  void Keep(TKept kept);
  bool TakeFromComboList(QWidget* list, QEvent* event);
  static bool AwaitsInput(const QWidget* widget);
  void Give(QWidget* target, const TKept& kept);

  int FTasks = 0;
  std::vector<TBox> FBoxes;  // the boxes up, innermost last
  std::vector<TKept> FKept;  // in the order typed
  bool FDelivering = false;
  const QEvent* FGiven = nullptr;  // the event being given, which passes the filter
  // The key event last seen and where it arrived first.
  const QEvent* FPassed = nullptr;
  QPointer<QWidget> FPassedTo;
};

// Taps never take the keyboard focus from the field where the next scan belongs: buttons, grids,
// combo boxes that are not typed into, and read-only fields take no focus.
void KeepFocusOnFields(QWidget* form);
