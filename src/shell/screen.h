#pragma once
// The skeleton every screen shares: a header toolbar with the title between two buttons, the
// content area, a footer toolbar and, on screens that talk to the middle server, the spinner.
// TWorkScreen adds what every work screen has: the category, back and home, the keyboard switch
// and spacer, the hardware back key, the task shapes and the operation methods.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "core/cues.h"
#include "core/failure.h"
#include "core/session.h"
#include "shell/dialogs.h"
#include "shell/forms.h"
#include "shell/spinner.h"
#include "shell/tasks.h"

class TCaptionLabel;

class TScreen : public TForm {
  Q_OBJECT
 public:
  TScreen(const QString& formName, const QString& headerHint);

  QLabel* lblHeader;
  QVBoxLayout* layContent;
  TSpinner* laySpinner = nullptr;

  // UI steps begin and end of a task: disable the buttons and show the spinner, and back.
  void BeginWork();
  void EndWork();

 protected:
  enum class TSide { Left, Right };
  QPushButton* AddHeaderButton(TSide side, const QString& name, const QString& text);
  // The header's back button (closes this screen), home button (returns to the screens whose
  // name holds homeForm) and, where a side has no button, an empty one that keeps the title centred.
  QPushButton* AddBackButton();
  QPushButton* AddHomeButton(const QString& homeForm);
  void AddHeaderFiller();
  QPushButton* AddFooterButton(TSide side, const QString& name, const QString& text, const QString& hint = {});
  void AddSpinner();
  // A row of the content area: a clickable caption label (lblCaption<Field>, 125 wide) beside its
  // field; clicking the label empties and focuses the edit it names.
  QLabel* AddFieldRow(const QString& labelName, const QString& hint, QWidget* field, QLineEdit* clearedByLabel = nullptr);
  void FormShow() override;

  // The screen's own check failed: "6_bad.wav", "[info] text (detail)", the focus on the control
  // to correct (an edit is also emptied). Returns false, the result of the check.
  bool Refuse(const QString& key, QWidget* focus, const QString& detail = {});

  // Runs an operation method's body under its busy flag with the failure rule of every operation
  // method: "7_ng1.wav" and the failure text, false. In debug mode an operation that only
  // reports success shows "Debug:" + the method name instead of reaching the server.
  bool ActGuarded(TBusyFlag& busy, const std::function<bool()>& body);
  bool ActDebugCommit(const QString& methodName);

  QWidget* recHeader;
  QWidget* recFooter;

 private:
  QList<QPushButton*> FHeaderButtons;  // hidden while the spinner shows
  QList<QPushButton*> FFooterButtons;  // disabled while a task runs
  class QHBoxLayout* FHeaderLayout;
  class QHBoxLayout* FFooterLayout;
  int FFooterRightIndex = 0;
};

class TWorkScreen : public TScreen {
  Q_OBJECT
  Q_PROPERTY(QString Category READ Category)
 public:
  TWorkScreen(const QString& formName, const QString& baseTitle, const QString& category);
  QString Category() const { return FCategory; }

  const QString FCategory;
  QPushButton* btnBack;
  QPushButton* btnHome;
  QPushButton* btnKeyboard;
  QPushButton* btnClear;
  QWidget* layKeyboard = nullptr;
  int FLayKeyboardHeight = 10;

 protected:
  QPushButton* AddActionButton(const QString& name, const QString& hint);
  void FormCreate() override;
  void FormShow() override;
  void FormActivate() override;
  void keyPressEvent(QKeyEvent* event) override;

  // btnClear: empties the screen's lists and inputs and readies the scan edit.
  virtual void ClearScreen() = 0;

  // The scan task: ends at once while one of the flags is set; locks the screen and reads the
  // trimmed scan; turns a PQS label into its normal form; refuses an empty scan with emptyKey;
  // then lookup (on the worker: fill requests, run operation methods in UI steps) tells whether
  // the scan was accepted: "2_dding.wav". The scan edit is readied and the screen unlocked in
  // every case.
  using TLookup = std::function<bool(TTask&, const QString& barcode)>;
  void StartScanTask(QLineEdit* edit, std::vector<const TBusyFlag*> busy, TLookup lookup,
                     const QString& emptyKey = QStringLiteral("EmptyLotId"));

  // A typed (not scanned) edit grows layKeyboard while it has the focus, so that the on-screen
  // keyboard does not cover it; Enter gives the focus to next.
  void AttachKeyboardSpacer(QLineEdit* edit, QWidget* next);


 private:
  void ApplyKeyboardSwitch();
  void SetKeyboardSpace(bool growing);
};
