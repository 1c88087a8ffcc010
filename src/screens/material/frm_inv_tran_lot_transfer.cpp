#include "screens/material/frm_inv_tran_lot_transfer.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/content_rows.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
const QString kScanned = QStringLiteral("SCAN");

// The row whose first listed column equals the text, trying the columns in order.
int FindRowInColumns(const TGrid* grid, std::initializer_list<int> cols, const QString& text) {
  for (int col : cols)
    if (const int row = FindRowEqual(grid, col, text); row >= 0) return row;
  return -1;
}

// The oldest make date of the stock; lots without a make date do not take part. Many lots share
// a make date, so the distinct dates are few.
QString OldestMakeDate(const TGrid* grid, int col) {
  QString oldest;
  for (const QString& text : grid->TextsOf(col)) {
    const QString date = text.trimmed();
    if (!date.isEmpty() && (oldest.isEmpty() || date < oldest)) oldest = date;
  }
  return oldest;
}

// How a lot's make date shows in the first-in-first-out refusal; a lot without one shows a dash.
QString MakeDateText(const QString& date) { return date.isEmpty() ? QStringLiteral("-") : date; }
}  // namespace

TFrmInvTranLotTransfer::TFrmInvTranLotTransfer(const QString& category, const TRequestLine& line)
    : TWorkScreen(staticMetaObject, QStringLiteral("Material Movement"), category),
      FTossOutRequestNo(line.outRequestNo),
      FTossOutRequestSeq(line.outRequestSeq),
      FTossOutRequestQty(line.outRequestQty),
      FTossMcode(line.mcode),
      FTossSlcodeFrom(line.slcodeFrom),
      FTossSlcodeTo(line.slcodeTo) {
  editBarcode = Named<QLineEdit>("editBarcode");
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Lot/Box ID"), editBarcode, editBarcode);

  auto* layBottom1 = new TQuarterLine;
  lblRequestQty = layBottom1->AddFigure(this, QStringLiteral("lblCaptionRequestQty"), QStringLiteral("Request Qty"),
                                        QStringLiteral("lblRequestQty"));
  lblOutQty = layBottom1->AddFigure(this, QStringLiteral("lblCaptionOutQty"), QStringLiteral("Out Qty"),
                                    QStringLiteral("lblOutQty"));
  layContent->addLayout(layBottom1);

  gridLocationList = new TGrid(QStringLiteral("gridLocationList"), kStockColumns, this);
  gridLocationList->FRefusedColumns = {STOCK_MAKE_DATE, STOCK_QTY, STOCK_LOT};
  gridOutList = new TGrid(QStringLiteral("gridOutList"), kOutColumns, this);
  for (int col = 0; col < gridOutList->columnCount(); ++col)
    if (col != OUT_PQS) gridOutList->FRefusedColumns.insert(col);
  // The stock takes two fifths of the lists' height, the issue list the rest.
  layContent->addWidget(gridLocationList, 2);
  layContent->addWidget(gridOutList, 3);

  btnMove = AddActionButton(QStringLiteral("btnMove"), QStringLiteral("Move"));
  btnDelete = AddActionButton(QStringLiteral("btnDelete"), QStringLiteral("Delete"));

  // However the screen closes, Dispensing Materials reloads the request.
  ModalResult = 1;
  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmInvTranLotTransfer::TaskEditBarcodeKeyDown);
  connect(btnDelete, &QPushButton::clicked, this, &TFrmInvTranLotTransfer::TaskBtnDeleteClick);
  connect(btnMove, &QPushButton::clicked, this, &TFrmInvTranLotTransfer::TaskBtnMoveClick);
}

void TFrmInvTranLotTransfer::FormShow() {
  TWorkScreen::FormShow();
  lblRequestQty->setText(NumberText(FTossOutRequestQty));
  TaskViewGrid();
  ClearAndFocus(editBarcode);
}

void TFrmInvTranLotTransfer::ClearScreen() {
  ClearAndFocus(editBarcode);
  TaskViewGrid();
}

double TFrmInvTranLotTransfer::OutQty() const { return (FOutExist ? FOutFixQty : 0) + SumColumn(gridOutList, OUT_QTY); }

void TFrmInvTranLotTransfer::ShowOutQty() { lblOutQty->setText(NumberText(OutQty())); }

void TFrmInvTranLotTransfer::TaskViewGrid() {
  ClearGrid(gridLocationList);
  ClearGrid(gridOutList);
  FOutExist = false;
  FOutKnown = false;
  FOutFixQty = 0;
  lblOutQty->setText(QStringLiteral("0"));
  StartLoadTask([this] { ParamMaterialMovementSelectRack(FTossMcode, FTossSlcodeFrom); },
                [this] { return ActMaterialMovementSelectRack(); });
  StartLoadTask([this] { ParamMaterialMovementSelectOut(FTossOutRequestNo, FTossOutRequestSeq); },
                [this] {
                  FOutKnown = ActMaterialMovementSelectOut();
                  ShowOutQty();
                  return FOutKnown;
                });
}

void TFrmInvTranLotTransfer::TaskEditBarcodeKeyDown() {
  StartScanTask({.edit = editBarcode,
                 .check =
                     [this](const QString& barcode) {
                       if (IsGridEmpty(gridLocationList)) return Refuse(QStringLiteral("EmptyGrid"), editBarcode);
                       // Without the line's issued total no scan can be held to the request.
                       if (!FOutKnown) return Refuse(QStringLiteral("OutQtyUnknown"), editBarcode);
                       if (FindRowInColumns(gridOutList, {OUT_PQS, OUT_LOT, OUT_BOX_PQS_ID}, barcode) >= 0)
                         return Refuse(QStringLiteral("ExistBarcode"), editBarcode);
                       // The line is issued in full: the server would refuse the move. A line exactly full
                       // is not "greater than" its request, and the worker is told so.
                       if (OutQty() >= FTossOutRequestQty)
                         return Refuse(
                             OutQty() > FTossOutRequestQty ? QStringLiteral("MoreQty") : QStringLiteral("LineIssuedInFull"),
                             editBarcode, NumberText(OutQty()) + QLatin1String(" / ") + NumberText(FTossOutRequestQty));
                       return true;
                     },
                 .lookup =
                     [this](TTask& task, const QString& barcode) {
                       ParamMaterialMovementSelectFifo(barcode);
                       // Without the lot's rule the scan cannot be judged: it stops.
                       if (!task.Ui([this] { return ActMaterialMovementSelectFifo(); })) return false;
                       if (!task.Ui([&] { return CheckStockRow(barcode); })) return false;
                       ParamMaterialMovementSelectBarcode(barcode, FTossMcode, FTossSlcodeFrom);
                       return task.Ui([this] { return ActMaterialMovementSelectBarcode(); });
                     },
                 .emptyKey = QStringLiteral("EmptyBarcode"),
                 .listedIn = gridOutList,
                 .listedColumn = OUT_LOT});
}

// The scanned lot must be in the stock list and, where the item is issued first-in-first-out,
// no lot of the list may be older. A lot without a make date cannot be shown to be older than
// any: it goes after every dated lot of the list.
bool TFrmInvTranLotTransfer::CheckStockRow(const QString& barcode) {
  const int found = FindRowInColumns(gridLocationList, {STOCK_PQS, STOCK_LOT, STOCK_BOX_PQS_ID}, barcode);
  if (found < 0) return Refuse(QStringLiteral("NotExistInStockList"), editBarcode);
  if (!FUseFifo) return true;
  const QString scanned = gridLocationList->Cell(found, STOCK_MAKE_DATE).trimmed();
  const QString oldest = OldestMakeDate(gridLocationList, STOCK_MAKE_DATE);
  if (!oldest.isEmpty() && (scanned.isEmpty() || scanned > oldest))
    return Refuse(QStringLiteral("Fifo"), editBarcode,
                  QStringLiteral("Scan: ") + MakeDateText(scanned) + QStringLiteral(", Small: ") + oldest);
  return true;
}

void TFrmInvTranLotTransfer::TaskBtnDeleteClick() {
  StartLockedTask([this](TTask& task) {
    const bool deleted = task.Ui([this] {
      const int row = gridOutList->FSelectedRow;
      if (IsGridEmpty(gridOutList)) return Refuse(QStringLiteral("EmptyGrid"), editBarcode);
      if (row < 0 || row >= gridOutList->rowCount()) return Refuse(QStringLiteral("NoSelectRow"), editBarcode);
      if (gridOutList->Cell(row, OUT_GBN) != kScanned) return Refuse(QStringLiteral("OnlyScanBarcode"), editBarcode);
      DeleteRow(gridOutList, row);
      gridOutList->FSelectedRow = -1;
      ShowOutQty();
      ClearGrid(gridLocationList);
      return true;
    });
    if (!deleted) return;
    ParamMaterialMovementSelectRack(FTossMcode, FTossSlcodeFrom);
    task.Ui([this] {
      ActMaterialMovementSelectRack();
      ClearAndFocus(editBarcode);
    });
  });
}

void TFrmInvTranLotTransfer::TaskBtnMoveClick() {
  StartCommitTask({.check =
                       [this] {
                         if (IsGridEmpty(gridOutList)) return Refuse(QStringLiteral("EmptyGrid"), editBarcode);
                         if (FindRowEqual(gridOutList, OUT_GBN, kScanned) < 0)
                           return Refuse(QStringLiteral("NoTarget"), editBarcode);
                         if (JoinColumnWhere(gridOutList, OUT_LOT, OUT_GBN, kScanned).isEmpty())
                           return Refuse(QStringLiteral("FailMakeData"), editBarcode);
                         return true;
                       },
                   .commit =
                       [this] {
                         ParamMaterialMovementInsertMove(JoinColumnWhere(gridOutList, OUT_LOT, OUT_GBN, kScanned),
                                                         FTossOutRequestNo, FTossOutRequestSeq);
                         return ActMaterialMovementInsertMove();
                       },
                   // Dispensing Materials shows the new figures of the line, and what was moved.
                   .success = [this] { CloseForm(); },
                   .done =
                       [this] {
                         QStringList moved;
                         for (int row : RowsEqual(gridOutList, OUT_GBN, kScanned)) moved << gridOutList->Cell(row, OUT_LOT);
                         return FMoved = MessageText(QStringLiteral("MovedTo")).arg(LotsText(moved), FTossSlcodeTo);
                       }});
}

bool TFrmInvTranLotTransfer::ActMaterialMovementSelectRack() {
  return Act<Op::MaterialMovementSelectRack>(B_ActMaterialMovementSelectRack, [this](const auto& lots) {
    for (const auto& lot : lots) {
      if (FindRowEqual(gridOutList, OUT_LOT, lot.R_LOT) >= 0) continue;  // scanned for issue already
      gridLocationList->AppendRow(GridRow<kStockColumns>(lot));
    }
    return true;
  });
}

// The lots issued on the line so far; none is an answer too (nothing issued yet). The total is
// known only once this has answered.
bool TFrmInvTranLotTransfer::ActMaterialMovementSelectOut() {
  return ActRowsOrNone<Op::MaterialMovementSelectOut>(B_ActMaterialMovementSelectOut, [this](const auto& issued) {
    FOutFixQty = 0;
    for (const auto& lot : issued) FOutFixQty += lot.R_QTY;
    FOutExist = !issued.isEmpty();
    return true;
  });
}

bool TFrmInvTranLotTransfer::ActMaterialMovementSelectFifo() {
  return Act<Op::MaterialMovementSelectFifo>(B_ActMaterialMovementSelectFifo, [this](const auto& rule) {
    FUseFifo = rule.R_FIRST_IN_OUT == QLatin1String("Y");
    return true;
  });
}

// The label's lots join the issue list whole or not at all. They are sent after the lots listed,
// in the order they come, and the server takes each only while the line is still short before
// it: the last may take the line over, none may come after it. A label whose later lot would
// find the line issued is refused here, as the move would be.
bool TFrmInvTranLotTransfer::ActMaterialMovementSelectBarcode() {
  return Act<Op::MaterialMovementSelectBarcode>(B_ActMaterialMovementSelectBarcode, [this](const auto& lots) {
    double out = OutQty();
    bool overfills = false;
    for (const auto& lot : lots) {
      if (FindRowEqual(gridOutList, OUT_LOT, lot.R_LOT) >= 0) continue;
      overfills |= out >= FTossOutRequestQty;
      out += lot.R_QTY;
    }
    if (overfills)
      return Refuse(QStringLiteral("MoreQty"), editBarcode,
                    NumberText(out) + QLatin1String(" / ") + NumberText(FTossOutRequestQty));
    for (const auto& lot : lots) {
      if (FindRowEqual(gridOutList, OUT_LOT, lot.R_LOT) >= 0) continue;
      if (const int stock = FindRowEqual(gridLocationList, STOCK_LOT, lot.R_LOT); stock >= 0)
        DeleteRow(gridLocationList, stock);
      gridOutList->AppendRow(GridRow<kOutColumns>(lot));
    }
    ShowOutQty();
    return true;
  });
}

bool TFrmInvTranLotTransfer::ActMaterialMovementInsertMove() {
  return Act<Op::MaterialMovementInsertMove>(B_ActMaterialMovementInsertMove);
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotTransfer)
