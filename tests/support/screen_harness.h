#pragma once
// What screen tests need around a real screen: message boxes and confirmations recorded and
// answered by taps (confirmations from a script), the worker's scanner and finger, and a way to
// wait until every background task has run to its end.
#include <QFont>
#include <QList>
#include <QStringList>
#include <functional>

#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/forms.h"

// Records every box a screen shows and answers it as a worker does: the boxes are the program's
// own, shown offscreen, so a key typed while one is up reaches it as on the device (a scanned
// label waits behind it, Enter with nothing typed closes it). Once a box is up the worker reads it
// and taps its button: OK, or Yes or No as scripted (Yes unless told otherwise).
class TRecordDialogs {
 public:
  TRecordDialogs();
  ~TRecordDialogs();
  TRecordDialogs(const TRecordDialogs&) = delete;
  TRecordDialogs& operator=(const TRecordDialogs&) = delete;

  const QStringList& Messages() const { return FMessages; }
  const QStringList& Confirmations() const { return FConfirmations; }
  void AnswerNext(bool yes) { FAnswers.append(yes); }
  // Gestures made while the next box is up, before the worker taps its button (unless they
  // closed it themselves).
  void WhileNextBoxUp(std::function<void()> gestures) { FWhileUp.append(std::move(gestures)); }
  void Clear() {
    FMessages.clear();
    FConfirmations.clear();
    FAnswers.clear();
    FWhileUp.clear();
  }

 private:
  void Answer(class QDialog& box);
  QStringList FMessages;
  QStringList FConfirmations;
  QList<bool> FAnswers;  // answers to the next confirmations, in order
  QList<std::function<void()>> FWhileUp;
};

// What a scanner gun types into: the focus of the active window (a box, when one is up).
QWidget* KeyboardTarget();
// A scanner gun: the label's keys and Enter, each typed into the focus as the program reads it.
void ScanLabel(const QString& label);
// A finger on a widget: pressed and released at the centre of its rectangle.
void Tap(QWidget* widget);
// A finger choosing a combo's item: a tap on the combo, then on the item in the list it opens;
// checks that it was chosen. ChooseCode chooses the item of a code ("9220" of "9220.Sales").
void Choose(class QComboBox* combo, int index);
void ChooseCode(class QComboBox* combo, const QString& code);
// A field the worker taps and types into by hand (a comment, a rack): what it held is replaced.
void TypeInto(QWidget* field, const QString& text);

// Processes events until no background task runs any more; false on time-out.
bool WaitForTasks(int timeoutMs = 20000);

// The screen in front, as its class; nullptr when another kind of screen is in front.
template <class T>
T* FrontScreen() {
  return qobject_cast<T*>(TFormHost::Instance().TopForm());
}

// Closes every open screen except the login screen, and releases them.
void CloseAllScreens();

// A worker's tap on a grid cell: the cell swiped into view, then pressed and released at its
// centre. The grid must be shown.
void TapCell(TGrid* grid, int row, int col);

// The cells of a grid's column, top to bottom, and of a row, left to right.
QStringList Column(const TGrid* grid, int col);
// The headings of the columns whose cells of the first row do not lie wholly inside the grid's
// viewport as it stands: what a worker cannot read without scrolling sideways.
QStringList OutOfView(const TGrid* grid, const QList<int>& columns);
QStringList Row(const TGrid* grid, int row);

// A built screen with the category it opens with.
struct TScreenOpening {
  QString screen;
  QString category;
  bool operator==(const TScreenOpening&) const = default;
};

// Every built screen with each category a menu opens it with; screens no menu opens (a list to
// pick from, a screen for one line) come last with the material category, as their opener's.
QList<TScreenOpening> EveryScreenOpening();

// Renders the window to a PNG file under the build tree's "screenshots" folder.
QString SaveScreenshot(const QString& name);

// The handheld's own look (its fonts and style sheet) while it lives, where a test asks for it.
class THandheldLook {
 public:
  explicit THandheldLook(bool on = true);
  ~THandheldLook();
  THandheldLook(const THandheldLook&) = delete;
  THandheldLook& operator=(const THandheldLook&) = delete;

 private:
  const bool FOn;
  const QFont FFont;
};
