#pragma once
// What every screen test shares: a worker signed in, a scripted middle server on loopback, boxes
// and sound cues recorded, and the worker's gestures, each of which waits until the tasks it
// started have ended.
#include <QObject>
#include <QStringList>
#include <memory>

#include "shell/forms.h"
#include "support/cue_recorder.h"
#include "support/pda_peer.h"
#include "support/screen_harness.h"

class QLineEdit;
class QPushButton;

class TScreenTest : public QObject {
  Q_OBJECT

 protected:
  // Signs user in at plant 6020 in English, with the screen and grid captions loaded, and starts
  // the middle server. Called from the test's initTestCase.
  void StartSession(const QString& user = QStringLiteral("worker7"));

  // Opens a screen with the category its menu gives it; nullptr when its start did not end.
  template <class T>
  T* Open(const QString& category) {
    auto* opened = TForm::Open<T>(category);
    return WaitForTasks() ? opened : nullptr;
  }

  // Forgets the requests, sound cues and boxes so far.
  void Forget();

  // The texts sent as "fparam" to a server function, oldest first.
  QStringList Fparams(const QString& fname) const;

  // The worker's gestures, each waiting for the work it started: a label scanned into whatever has
  // the focus; the same where the test expects the focus in awaited (the field the screen readied
  // for the label), which it checks first; a label scanned into a field the worker taps first; a
  // tap on a button.
  static void Scan(const QString& label);
  static void ScanFor(QWidget* awaited, const QString& label);
  static void ScanInto(QWidget* field, const QString& label);
  static void Click(QPushButton* button);

  TRecordCues cues;
  TRecordDialogs dialogs;
  std::unique_ptr<TPdaPeer> peer;
};
