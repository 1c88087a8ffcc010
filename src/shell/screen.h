#pragma once
// The skeleton every screen shares: a header toolbar with the title between two buttons, the
// content area, a footer toolbar and, on screens that talk to the middle server, the spinner.
// TWorkScreen adds what every work screen has: the category, back and home, the result line, the
// keyboard switch and spacer, the hardware back key, the task shapes and the operation methods.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "client/operation_row.h"
#include "core/cues.h"
#include "core/failure.h"
#include "core/messages.h"
#include "core/session.h"
#include "shell/dialogs.h"
#include "shell/forms.h"
#include "shell/spinner.h"
#include "shell/tasks.h"

// A caption label: its hint the English caption, which the caption pass puts in the session
// language; a caption too long for its width goes on to a second line.
QLabel* NewCaptionLabel(const QString& name, const QString& hint, QWidget* parent);

// A control made and named at once, by the name its captions, its style and the tests find it by;
// the arguments after the name are the control's own:
//   editBarcode = Named<QLineEdit>("editBarcode");
//   btnPick = Named<QPushButton>("btnPick", QStringLiteral("..."));
template <class W, class... TArgs>
W* Named(QAnyStringView name, TArgs&&... args) {
  auto* control = new W(std::forward<TArgs>(args)...);
  control->setObjectName(name);
  return control;
}

class TGrid;

class TScreen : public TForm {
  Q_OBJECT
 public:
  // A screen named after its class (TFrmEnv is the form "FrmEnv"), or by a name of its own where
  // one class serves several forms (the menus).
  TScreen(const QMetaObject& screenClass, const QString& headerHint);
  TScreen(const QString& formName, const QString& headerHint);
  ~TScreen() override;

  QLabel* lblHeader;
  QVBoxLayout* layContent;
  TSpinner* laySpinner = nullptr;

  // The visual lock of the settings screens, whose downloads show the spinner from start to end:
  // header and footer buttons disabled, the header buttons hidden behind the spinner.
  void BeginWork();
  void EndWork();

  // True from a task's start until its last step has ended.
  bool TaskRunning() const { return FTaskRunning; }

  // The line under the header of a work screen (null elsewhere): the outcome of the last scan or
  // commit in words and colour, beside the cue and the boxes, so that a worker on a silent device
  // sees what became of the label. Its property "outcome" is "taken" (a scan was accepted), "done"
  // (work was saved), "failed" (a refusal or a failure, in the box's own words) or empty.
  QLabel* lblResult = nullptr;
  enum class TOutcome { Taken, Done, Failed };
  void ShowOutcome(TOutcome outcome, const QString& text);
  void ClearOutcome();

 signals:
  // A task has ended and the screen is unlocked (the benchmarks time a burst of scans by it).
  void TaskFinished();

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
  // field; clicking the label empties and focuses the edit it names, unless that edit is disabled
  // or read-only. The screen never grows for what a field shows: a label field puts a long text (a
  // warehouse's name) on two lines, a combo box field asks no more width than a short item needs.
  QLabel* AddFieldRow(const QString& labelName, const QString& hint, QWidget* field, QLineEdit* clearedByLabel = nullptr);
  void FormShow() override;

  // The screen's own check failed: "6_bad.wav", "[info] text (detail)", the focus on the control
  // to correct (an edit is also emptied). Returns false, the result of the check.
  bool Refuse(const QString& key, QWidget* focus, const QString& detail = {});
  // The same for a check whose text is made already ("[info] ..." with what it found).
  bool RefuseWith(const QString& text, QWidget* focus);
  // A check a screen tells without a sound: the box and the result line only; the focus stays.
  bool RefuseQuietly(const QString& text);
  // A failure told as every operation method tells it (shell/dialogs.h), on the result line too.
  void ReportFailure(std::exception_ptr failure);

  // --- Operation methods ------------------------------------------------------------------------
  // The body of every operation method Act<Op>, written once from the operation's descriptor:
  // nothing without a current request or while busy is set; busy is set for the call and cleared
  // on every way out. An operation that returns rows reads them from the server (from the
  // demonstration rows in debug mode) and, when there are some, hands them to apply, which puts
  // them on the screen and answers true; no rows answers false. An operation that only reports
  // success reaches the server only outside debug mode; in debug mode it shows "Debug:Act<Op>" and
  // answers false. Failures are reported (ReportFailure) and answer false.
  //
  //   bool ActWarehouseMoveSelectLot() {
  //     return Act<Op::WarehouseMoveSelectLot>(B_ActWarehouseMoveSelectLot, [&](const auto& lots) { ... });
  //   }
  //   bool ActWarehouseMoveInsertMove() { return Act<Op::WarehouseMoveInsertMove>(B_ActWarehouseMoveInsertMove); }
  template <class O, class F = std::nullptr_t>
  bool Act(TBusyFlag& busy, F&& apply = nullptr);

  // The rows of a listing where no rows is a valid answer (a pallet with no box left): an empty
  // result instead of the "no data" failure; every other failure is passed on.
  template <class O>
  static typename O::TResult RowsOrNone(const typename O::TRequest& request) {
    try {
      return G_DEBUG_MODE ? O::Demo(request) : O::Run(request);
    } catch (const TNoRowsFailure&) {
      return {};
    }
  }

  // Act for a listing where no rows is a valid answer: apply takes the rows, none included, and
  // answers the method's result; failures as Act.
  //
  //   bool ActPalletStatusInquirySelectList() {
  //     return ActRowsOrNone<Op::PalletStatusInquirySelectList>(B_..., [&](const auto& lots) { ... });
  //   }
  template <class O, class F>
  bool ActRowsOrNone(TBusyFlag& busy, F&& apply) {
    const auto request = O::Current();  // held for the call, as in Act
    if (!request) return false;
    return ActGuarded(busy, [&] { return apply(RowsOrNone<O>(*request)); });
  }

  // Runs body under the busy flag with the failure rule of every operation method.
  bool ActGuarded(TBusyFlag& busy, const std::function<bool()>& body);
  // A commit in debug mode: "Debug:" + the method name instead of the server; answers false.
  bool ActDebugCommit(const QString& methodName);

  // --- Tasks ------------------------------------------------------------------------------------
  // One task at a time per screen. A task locks the whole screen from the moment it is started
  // until its last step has ended: every button, combo and grid is disabled (the focus stays
  // where it is), taps, the back key and home are ignored, and what is typed meanwhile waits in
  // the program's type-ahead (shell/type_ahead.h) for the field the task readies. The spinner
  // shows only while an exchange with the middle server runs. The screen is not released before
  // its task has ended, even when it is closed meanwhile. Anything thrown in body is reported
  // (ReportFailure) before the screen is unlocked.
  //
  // A task started while another runs (by the screen itself: no gesture reaches it) waits for its
  // turn.
  void StartLockedTask(std::function<void(TTask&)> body);
  // The load task of a screen being shown: fill installs the request records on the pool thread, act
  // runs the operation method in a UI step.
  void StartLoadTask(std::function<void()> fill, std::function<bool()> act);

  // A closed screen is released once its task has ended.
  void Release() override;

  QWidget* recHeader;
  QWidget* recFooter;

 private:
  QList<QPushButton*> FHeaderButtons;  // hidden while the spinner shows
  QList<QPushButton*> FFooterButtons;  // disabled while a task runs
  class QHBoxLayout* FHeaderLayout;
  class QHBoxLayout* FFooterLayout;
  int FFooterRightIndex = 0;

  void RunTask(std::function<void(TTask&)> body);
  void EndTask();
  void LockControls(bool locked);
  bool FTaskRunning = false;
  bool FReleaseWhenIdle = false;
  std::vector<std::function<void(TTask&)>> FWaitingTasks;  // in the order started
  QList<QPointer<QWidget>> FLockedControls;

  friend void ShowExchangeOnTopScreen(bool running);
};

class TWorkScreen : public TScreen {
  Q_OBJECT
  Q_PROPERTY(QString Category READ Category)
 public:
  // A work screen is named after its class: TWorkScreen(staticMetaObject, QStringLiteral("Warehouse
  // Move"), category) in the screen's constructor gives "FrmInvTranLotChangeStock" (FormNameOf).
  TWorkScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category);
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
  // The hardware back key asks "WantToClose"; Yes closes the screen.
  void FormKeyUp(QKeyEvent* event) override;

  // btnClear: empties the screen's lists and inputs and readies the scan edit.
  virtual void ClearScreen() = 0;

  // The scan task, started by Enter in a scan edit:
  //   StartScanTask({.edit = editBarcode,
  //                  .lookup = [this](TTask& task, const QString& barcode) {
  //                    ParamWarehouseMoveSelectLot(FCategory, barcode);       // pool thread
  //                    return task.Ui([this] { return ActWarehouseMoveSelectLot(); });
  //                  }});
  // The scan is read when Enter is pressed and the screen locked and takes its ScannedLabel form; an empty
  // scan is refused with emptyKey, then check (UI, optional: Refuse(...) and false to stop);
  // lookup fills the requests on the pool thread and runs the operation methods in UI steps, chained
  // as the screen needs. Accepted: "2_dding.wav". The scan edit is emptied and focused and the
  // screen unlocked on every way out.
  struct TScan {
    QLineEdit* edit = nullptr;
    std::function<bool(const QString& barcode)> check{};
    std::function<bool(TTask& task, const QString& barcode)> lookup{};
    QString emptyKey = QStringLiteral("EmptyLotId");
    // The result line's text once the scan is accepted (UI, after the lookup): taken's, or else
    // the rows the scan added to listedIn, by their cell of listedColumn ("M0000003 listed"), or
    // else the label and "accepted".
    std::function<QString(const QString& barcode)> taken{};
    TGrid* listedIn = nullptr;
    int listedColumn = 0;
  };
  void StartScanTask(TScan scan);

  // A scanned label as every scan task takes it: the text trimmed and, unless the screen sends
  // labels as they were scanned (asScanned), a PQS label in its normal form.
  static QString ScannedLabel(const QString& text, bool asScanned = false);

  // The first steps of a scan task that runs its steps itself, where StartScanTask does not fit:
  //   const std::optional<QString> barcode = ReadScan(task, {.edit = editBarcode,
  //                                                          .emptyKey = QStringLiteral("EmptyData"),
  //                                                          .begin = [this] { ResetPallet(); }});
  //   if (!barcode) return;
  // A UI step runs begin (when given: what the screen empties at every scan) and reads the edit;
  // the label takes its ScannedLabel form on the pool thread; an empty label is refused with emptyKey
  // in a UI step (the edit emptied and focused) and nothing is answered. Without emptyKey an empty
  // label is answered, for a screen whose own checks tell it in their order.
  struct TReadScan {
    QLineEdit* edit = nullptr;
    QString emptyKey{};
    std::function<void()> begin{};
    bool asScanned = false;
  };
  std::optional<QString> ReadScan(TTask& task, const TReadScan& read);

  // The commit task, started by an action button:
  //   StartCommitTask({.check = [this] { return IsGridEmpty(gridLotList) ? Refuse("EmptyGrid", editBarcode) : true; },
  //                    .question = [this] { return MessageText("WouldMove"); },
  //                    .commit = [this] { ParamWarehouseMoveInsertMove(...); return ActWarehouseMoveInsertMove(); }});
  // All steps run on the UI thread with the screen locked. check reads the inputs and refuses
  // (Refuse(...), false); question, when given and not empty, is asked as a Yes/No confirmation
  // and No ends the task with the screen as it was; commit fills the request records and runs the
  // commit operation method(s). On success the result line says done's text, "1_work.wav" plays,
  // then success runs (by default the "TaskSuccess" message and a reset as btnClear does). The
  // screen is unlocked on every way out; focus, when given, is emptied and focused at the end of a
  // successful commit. done is read as soon as the commit has succeeded, before anything is reset
  // (the screen still shows what was sent); without it the line says the text of "TaskSuccess".
  struct TCommit {
    std::function<bool()> check{};
    std::function<QString()> question{};
    std::function<bool()> commit{};
    std::function<void()> success{};
    QLineEdit* focus = nullptr;
    std::function<QString()> done{};
  };
  void StartCommitTask(TCommit commit);

  // The end of a successful commit unless the screen says otherwise: "[info] " + the text of
  // "TaskSuccess", then the screen reset as btnClear does.
  void ReportSuccess();

  // The ends of a screen's own tasks that take no StartScanTask or StartCommitTask: a scan
  // accepted ("2_dding.wav", the line says text) and work saved ("1_work.wav", the line says text,
  // by default the text of "TaskSuccess").
  void ReportTaken(const QString& text);
  void ReportDone(const QString& text = {});
  // Texts of the result line: "<label> accepted"; "<lots> listed"; lots by their ids, or by their
  // count when there are more than two ("M0000003", "M0000003, M0000004", "3 lots"), also those of
  // a grid's column; "1 lot", "<n> lots".
  static QString TakenText(const QString& barcode);
  static QString ListedText(const QStringList& lots);
  static QString LotsText(const QStringList& lots);
  static QString LotsText(const TGrid* grid, int col);
  static QString LotCountText(int count);
  // An inquiry's rows: "<count> found".
  static QString FoundText(int count);
  // The text of a scan that listed grid's rows from rowsBefore on: "<their cells of col> listed",
  // or the label's "accepted" when it listed none.
  static QString ListedSince(const TGrid* grid, int col, int rowsBefore, const QString& barcode);

  // A typed (not scanned) edit grows layKeyboard while it has the focus, so that the on-screen
  // keyboard does not cover it; Enter gives the focus to next, the field the next scan goes to
  // (never a button: a scanner's Enter or Space would press it), or leaves it where it is.
  void AttachKeyboardSpacer(QLineEdit* edit, QLineEdit* next);

 private:
  void ApplyKeyboardSwitch();
  void SetKeyboardSpace(bool growing);
};

// --- Template definitions --------------------------------------------------------------------------
template <class O, class F>
bool TScreen::Act(TBusyFlag& busy, F&& apply) {
  const auto request = O::Current();  // held for the call, whatever a pool thread installs meanwhile
  if (!request) return false;
  return ActGuarded(busy, [&]() -> bool {
    if constexpr (O::kReturnsRows) {
      const typename O::TResult result = G_DEBUG_MODE ? O::Demo(*request) : O::Run(*request);
      if constexpr (O::kRow.result == TResultKind::Record) {
        return result.has_value() && apply(*result);
      } else {
        return !result.isEmpty() && apply(result);
      }
    } else {
      if (G_DEBUG_MODE) return ActDebugCommit(QStringLiteral("Act") + QLatin1String(O::kName));
      if (!O::Run(*request)) return false;
      // Saved: the line says so, in the screen's own words once its task has them.
      ShowOutcome(TOutcome::Done, MessageText(QStringLiteral("TaskSuccess")));
      if constexpr (std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>)
        return true;
      else
        return apply();
    }
  });
}
