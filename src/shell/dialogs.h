#pragma once
// Message boxes and Yes/No confirmations go through one service, so that tests can record what
// a worker would read and answer confirmations.
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class TDialogService {
 public:
  virtual ~TDialogService() = default;
  // A plain message box with an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // A Yes/No confirmation with No as the default; true for Yes.
  virtual bool Confirm(const QString& text) = 0;
};

TDialogService& Dialogs();
// Told of every box once it is up, from the box's own event loop: tests read the box and answer it
// with the taps and keys a worker would use. Null stops it.
void SetBoxListener(std::function<void(class QDialog& box)> listener);
// Null puts the message boxes back.
void SetDialogService(std::unique_ptr<TDialogService> service);

// "[title] text" and "[title] text (detail)".
QString TitledMessage(const QString& title, const QString& text);
QString TitledMessage(const QString& title, const QString& text, const QString& detail);
// The titled message of a screen's own check: title "info", the text of a message key.
QString InfoMessage(const QString& key);
QString InfoMessage(const QString& key, const QString& detail);

// How a failure is told to the worker: a value refused on the device like a screen's own check
// ("6_bad.wav"), a failure of the exchange or the server as it arrived ("7_ng1.wav"), anything
// unexpected as "[error] " + the text of "UnexpectedFailure" and what is known of it ("7_ng1.wav").
void ReportFailure(std::exception_ptr failure);
// The text ReportFailure shows for a failure.
QString FailureText(std::exception_ptr failure);
