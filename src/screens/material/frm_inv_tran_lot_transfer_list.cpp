/*
 * Loads one material request into a grid and hands a chosen line to the child screen that moves
 * its lots. Typed, picked and reloaded numbers go through LoadRequest, a locked task in which each
 * look-up gets its parameter first and then runs in a Ui step. The item look-up only parks its
 * rows in FLines; ShowLines moves them to the grid once both look-ups have succeeded.
 * FOutRequestNo is set after that, so while it is filled the listed lines belong to it, and
 * opening the child depends on it.
 */
#include "screens/material/frm_inv_tran_lot_transfer_list.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "screens/material/frm_inv_tran_lot_transfer.h"
#include "screens/material/frm_inv_view_request_list.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
const QColor kNoStockColour = QColor::fromRgba(0xFFFF0000);

// Code "A1" and name "Main" give "A1.Main"; the dot stays even when the name is empty.
QString WarehouseText(const QString& code, const QString& name) { return code + QLatin1Char('.') + name; }
}  // namespace

TFrmInvTranLotTransferList::TFrmInvTranLotTransferList(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Dispensing Materials"), category) {
  editOutRequestNo = Named<QLineEdit>("editOutRequestNo");
  btnOutRequestNo = Named<QPushButton>("btnOutRequestNo", QStringLiteral("..."));
  btnOutRequestNo->setFixedWidth(48);
  btnOutRequestNo->setFocusPolicy(Qt::NoFocus);
  AddFieldRow(QStringLiteral("lblCaptionOutRequestNo"), QStringLiteral("Out request No"),
              EditWithPicker(editOutRequestNo, btnOutRequestNo), editOutRequestNo);
  lblSlcodeFrom = Named<QLabel>("lblSlcodeFrom");
  AddFieldRow(QStringLiteral("lblCaptionSlcodeFrom"), QStringLiteral("Warehouse"), lblSlcodeFrom);
  lblSlcodeTo = Named<QLabel>("lblSlcodeTo");
  AddFieldRow(QStringLiteral("lblCaptionSlcodeTo"), QStringLiteral("Move Warehouse"), lblSlcodeTo);
  gridReqMatList = new TGrid(QStringLiteral("gridReqMatList"), kLineColumns, this);
  layContent->addWidget(gridReqMatList, 1);
  btnMaterialMovement = AddActionButton(QStringLiteral("btnMaterialMovement"), QStringLiteral("Material Movement"));

  // The lines shown belong to the number in the edit: any other text there, typed or handed back
  // after a task, takes them away.
  connect(editOutRequestNo, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Outer spaces do not count: with "R1" loaded, "R1 " keeps the lines and "R12" drops them.
    if (text.trimmed() != FOutRequestNo) ClearRequest();
  });
  connect(editOutRequestNo, &QLineEdit::returnPressed, this, &TFrmInvTranLotTransferList::TaskEditOutRequestNoKeyDown);
  connect(btnOutRequestNo, &QPushButton::clicked, this, &TFrmInvTranLotTransferList::BtnOutRequestNoClick);
  connect(btnMaterialMovement, &QPushButton::clicked, this, &TFrmInvTranLotTransferList::BtnMaterialMovementClick);
}

void TFrmInvTranLotTransferList::FormShow() {
  TWorkScreen::FormShow();
  ClearScreen();
}

void TFrmInvTranLotTransferList::ClearScreen() {
  // Has to come before the edit is emptied: FOutRequestNo is then empty too, so the textChanged
  // handler sees no difference and does not clear a second time.
  ClearRequest();
  ClearAndFocus(editOutRequestNo);
}

void TFrmInvTranLotTransferList::ClearRequest() {
  ClearGrid(gridReqMatList);
  gridReqMatList->FHighlightRows.clear();
  FOutRequestNo.clear();
  lblSlcodeFrom->clear();
  lblSlcodeTo->clear();
}

void TFrmInvTranLotTransferList::TaskEditOutRequestNoKeyDown() { LoadRequest(false); }

// After Material Movement the request is read again, its lines first: when every line has now
// been issued in full, the move has completed the request, which the server no longer opens, and
// the screen ends it with its own message.
void TFrmInvTranLotTransferList::ReloadRequest() {
  if (!IsBlank(editOutRequestNo->text())) LoadRequest(true);
}

// Runs the same two reads in either order and stops at the first that fails. FOutRequestNo is set
// only in the last step, so a load broken off half way does not mark the new request as listed.
void TFrmInvTranLotTransferList::LoadRequest(bool afterIssue) {
  StartLockedTask([this, afterIssue](TTask& task) {
    const std::optional<QString> typed = ReadScan(task, {.edit = editOutRequestNo,
                                                         .emptyKey = QStringLiteral("NoInputDelivery"),
                                                         .begin = [this] { ClearRequest(); },
                                                         .asScanned = true});
    if (!typed) return;
    const QString& outRequestNo = *typed;
    // The Act methods take no argument, so the request number must be set through the Param call
    // before the Ui step runs.
    const auto readPlan = [&] {
      ParamDispensingMaterialsSelectPlan(outRequestNo);
      return task.Ui([this] { return ActDispensingMaterialsSelectPlan(); });
    };
    const auto readLines = [&] {
      ParamDispensingMaterialsSelectItem(outRequestNo);
      return task.Ui([this] { return ActDispensingMaterialsSelectItem(); });
    };
    if (afterIssue) {
      if (!readLines()) return;
      // Testing the flag and clearing the screen share one Ui step; its result stops the task
      // before it asks for the plan of a finished request.
      const bool completed = task.Ui([&] {
        const bool issuedInFull = FLinesIssuedInFull;
        if (issuedInFull) EndCompletedRequest(outRequestNo);
        return issuedInFull;
      });
      if (completed) return;
      if (!readPlan()) return;
    } else if (!readPlan() || !readLines()) {
      return;
    }
    task.Ui([&] {
      ShowLines();
      FOutRequestNo = outRequestNo;
      if (afterIssue)
        PlayCue(Cue::Dding);
      else
        ReportTaken(TakenText(outRequestNo));
    });
  });
}

void TFrmInvTranLotTransferList::EndCompletedRequest(const QString& outRequestNo) {
  // outRequestNo refers to the task's own text, not to FOutRequestNo or the edit, so it survives
  // this clearing and can still be named in the message.
  ClearScreen();
  Dialogs().ShowMessage(InfoMessage(QStringLiteral("RequestIssuedInFull"), outRequestNo));
}

void TFrmInvTranLotTransferList::ShowLines() {
  QList<int> aryHighlightLot;
  // The exchange leaves FLines empty, so the same lines cannot be listed twice. A stock cell that
  // does not read as a number counts as 0 and is highlighted like 0 or a negative stock.
  for (const QStringList& line : std::exchange(FLines, {})) {
    const int row = gridReqMatList->AppendRow(line);
    // A line without stock in the source warehouse stands out; it can still be opened.
    if (ReadNumber(gridReqMatList->Cell(row, COL_STOCK_QTY)).value_or(0) <= 0) aryHighlightLot.append(row);
  }
  DrawHighlightCell(gridReqMatList, aryHighlightLot, kNoStockColour);
}

void TFrmInvTranLotTransferList::BtnOutRequestNoClick() {
  OpenChild<TFrmInvViewRequestList>(
      [this](TFrmInvViewRequestList& list, int modalResult) {
        // Back without a click on a request leaves the screen as it was.
        if (modalResult != 1 || IsBlank(list.FTossRequestNo)) return;
        // Must precede the labels: a changed text fires textChanged, whose ClearRequest would wipe
        // them.
        editOutRequestNo->setText(list.FTossRequestNo);
        lblSlcodeFrom->setText(WarehouseText(list.FTossSlcodeFrom, list.FTossLgortTxtFrom));
        lblSlcodeTo->setText(WarehouseText(list.FTossSlcodeTo, list.FTossLgortTxtTo));
        TaskEditOutRequestNoKeyDown();
      },
      FCategory);
}

void TFrmInvTranLotTransferList::BtnMaterialMovementClick() {
  const int row = gridReqMatList->FSelectedRow;
  // The tests go from no request to no lines to no valid row, so the message names the first thing
  // lacking. With three lines listed, rows 0 to 2 pass.
  if (IsBlank(FOutRequestNo)) return void(RefuseQuietly(InfoMessage(QStringLiteral("EmptyData"))));
  if (IsGridEmpty(gridReqMatList)) return void(RefuseQuietly(InfoMessage(QStringLiteral("EmptyGrid"))));
  if (row < 0 || row >= gridReqMatList->rowCount()) return void(RefuseQuietly(InfoMessage(QStringLiteral("NoSelectRow"))));
  // The initialisers must keep the member order of TRequestLine. A sequence or quantity cell that
  // does not read as a number becomes 0.
  TRequestLine line{.outRequestNo = FOutRequestNo,
                    .outRequestSeq = gridReqMatList->Cell(row, COL_OUT_SEQ).trimmed().toInt(),
                    .outRequestQty = ReadNumber(gridReqMatList->Cell(row, COL_QTY)).value_or(0),
                    .mcode = gridReqMatList->Cell(row, COL_MCODE),
                    .slcodeFrom = gridReqMatList->Cell(row, COL_FROM_SLCODE),
                    .slcodeTo = gridReqMatList->Cell(row, COL_TO_SLCODE)};
  OpenChild<TFrmInvTranLotTransfer>(
      [this](TFrmInvTranLotTransfer& movement, int modalResult) {
        if (modalResult != 1) return;
        // What was moved is the outcome the worker reads here; the request read again says nothing.
        if (!movement.FMoved.isEmpty()) ShowOutcome(TOutcome::Done, movement.FMoved);
        ReloadRequest();
      },
      FCategory, line);
}

bool TFrmInvTranLotTransferList::ActDispensingMaterialsSelectPlan() {
  return Act<Op::DispensingMaterialsSelectPlan>(B_ActDispensingMaterialsSelectPlan, [this](const auto& plan) {
    lblSlcodeFrom->setText(WarehouseText(plan.R_FROM_SLCODE, plan.R_LGORT_TXT_FROM));
    lblSlcodeTo->setText(WarehouseText(plan.R_TO_SLCODE, plan.R_LGORT_TXT_TO));
    return true;
  });
}

// The lines are read here and shown by ShowLines once the request is known to be open.
bool TFrmInvTranLotTransferList::ActDispensingMaterialsSelectItem() {
  return Act<Op::DispensingMaterialsSelectItem>(B_ActDispensingMaterialsSelectItem, [this](const auto& lines) {
    // Drops rows parked by a load that ended before ShowLines, as happens when a request turns out
    // to be complete.
    FLines.clear();
    // Holds until one line falls short: 10 of 10 and 4 of 5 make it false, while 12 of 10 counts
    // as issued in full.
    FLinesIssuedInFull = true;
    for (const auto& line : lines) {
      FLines.append(GridRow<kLineColumns>(line));
      if (line.R_SCAN_QTY < line.R_QTY) FLinesIssuedInFull = false;
    }
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotTransferList)
