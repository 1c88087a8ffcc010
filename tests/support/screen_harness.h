#pragma once
// What screen tests need around a real screen: message boxes and confirmations recorded instead
// of shown (confirmations answered from a script), and a way to wait until every background task
// has run to its end.
#include <QList>
#include <QStringList>

#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/forms.h"

class TDialogRecorder : public TDialogService {
 public:
  void ShowMessage(const QString& text) override { FMessages.append(text); }
  bool Confirm(const QString& text) override {
    FConfirmations.append(text);
    return FAnswers.isEmpty() ? FDefaultAnswer : FAnswers.takeFirst();
  }

  QStringList FMessages;
  QStringList FConfirmations;
  QList<bool> FAnswers;      // answers to the next confirmations, in order
  bool FDefaultAnswer = true;
};

// Installs a recorder as the dialog service for as long as it lives.
class TRecordDialogs {
 public:
  TRecordDialogs();
  ~TRecordDialogs();
  TRecordDialogs(const TRecordDialogs&) = delete;
  TRecordDialogs& operator=(const TRecordDialogs&) = delete;

  const QStringList& Messages() const { return FRecorder->FMessages; }
  const QStringList& Confirmations() const { return FRecorder->FConfirmations; }
  void AnswerNext(bool yes) { FRecorder->FAnswers.append(yes); }
  void Clear() {
    FRecorder->FMessages.clear();
    FRecorder->FConfirmations.clear();
    FRecorder->FAnswers.clear();
  }

 private:
  TDialogRecorder* FRecorder;  // owned by the dialog service slot while installed
};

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
