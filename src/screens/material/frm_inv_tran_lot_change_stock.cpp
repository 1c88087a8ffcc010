/*
 * Collects scanned lots in a grid and sends them in one request to a chosen warehouse. Showing the
 * screen loads the target warehouses; each scan then looks up its lots and appends those not yet
 * listed, and the Move button checks, asks and commits. Every server step is a pair: a Param call
 * stores the request, then the Act method of the same name runs it and puts any answer into the
 * widgets, so the Param call has to come first.
 */
#include "screens/material/frm_inv_tran_lot_change_stock.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

TFrmInvTranLotChangeStock::TFrmInvTranLotChangeStock(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Warehouse Move"), category) {
  editBarcode = Named<QLineEdit>("editBarcode");
  cmbToWarehouse = Named<QComboBox>("cmbToWarehouse");
  editToRack = Named<QLineEdit>("editToRack");
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID"), editBarcode, editBarcode);
  AddFieldRow(QStringLiteral("lblCaptionToWarehouse"), QStringLiteral("To Warehouse"), cmbToWarehouse);
  AddFieldRow(QStringLiteral("lblCaptionToRack"), QStringLiteral("To Rack"), editToRack, editToRack);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  gridLotList->FRefusedColumns = {COL_LOT};
  // The warehouse the lots leave, which the target must differ from, beside what they are.
  gridLotList->SetLeadingColumns({COL_MCODE, COL_QTY, COL_SLCODE});
  layContent->addWidget(gridLotList, 1);
  btnMove = AddActionButton(QStringLiteral("btnMove"), QStringLiteral("Move"));

  // Finishing the rack text hands the input back to the barcode box, so the next label scanned
  // does not land in the rack.
  AttachKeyboardSpacer(editToRack, editBarcode);
  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmInvTranLotChangeStock::TaskEditBarcodeKeyDown);
  connect(btnMove, &QPushButton::clicked, this, &TFrmInvTranLotChangeStock::TaskBtnMoveClick);
}

void TFrmInvTranLotChangeStock::FormShow() {
  TWorkScreen::FormShow();
  // Set before TaskViewOper, whose load sends it: SHP asks with S004, any other category with
  // T002.
  FFlowCode = FCategory == QLatin1String("SHP") ? QStringLiteral("S004") : QStringLiteral("T002");
  TaskViewOper();
  ClearAndFocus(editBarcode);
}

void TFrmInvTranLotChangeStock::ClearScreen() {
  ClearGrid(gridLotList);
  editToRack->clear();
  // Only the choice is dropped; the items loaded by FormShow stay, so clearing needs no reload.
  cmbToWarehouse->setCurrentIndex(-1);
  ClearAndFocus(editBarcode);
}

void TFrmInvTranLotChangeStock::TaskViewOper() {
  StartLoadTask([this] { ParamWarehouseMoveSelectToOper(FCategory, FFlowCode); },
                [this] { return ActWarehouseMoveSelectToOper(); });
}

void TFrmInvTranLotChangeStock::TaskEditBarcodeKeyDown() {
  StartScanTask({.edit = editBarcode, .lookup = [this](TTask& task, const QString& barcode) {
                   ParamWarehouseMoveSelectLot(FCategory, barcode);
                   // The answer fills the grid, so it is handled through task.Ui, while the Param
                   // call before it touches no widget.
                   return task.Ui([this] { return ActWarehouseMoveSelectLot(); });
                 }});
}

void TFrmInvTranLotChangeStock::TaskBtnMoveClick() {
  StartCommitTask(
      {.check =
           [this] {
             if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("EmptyGrid"), editBarcode);
             // An entry is code and name in one text, so one that is not blank but yields no code
             // is refused too.
             if (IsComboBlank(cmbToWarehouse) || IsBlank(CodePart(cmbToWarehouse->currentText())))
               return Refuse(QStringLiteral("EmptyData"), cmbToWarehouse);
             // Refused when no listed lot lies outside the target. With the lots in A, target A
             // finds no differing row (-1) and stops, while target B finds row 0 and passes.
             if (FindRowDiffering(gridLotList, COL_SLCODE, CodePart(cmbToWarehouse->currentText())) < 0)
               return Refuse(QStringLiteral("MoveSameProcess"), cmbToWarehouse);
             return true;
           },
       .question =
           [this] {
             return MessageText(QStringLiteral("WouldMove")) + QLatin1Char(' ') + NamePart(cmbToWarehouse->currentText());
           },
       .commit =
           [this] {
             // The rack is not checked above, so a blank box goes out as an empty string. The
             // warehouse is sent by its code, though the question showed its name.
             ParamWarehouseMoveInsertMove(FCategory, editToRack->text().trimmed(), CodePart(cmbToWarehouse->currentText()),
                                          JoinColumn(gridLotList, COL_LOT));
             return ActWarehouseMoveInsertMove();
           }});
}

bool TFrmInvTranLotChangeStock::ActWarehouseMoveSelectToOper() {
  return Act<Op::WarehouseMoveSelectToOper>(B_ActWarehouseMoveSelectToOper, [this](const QStringList& warehouses) {
    FillItems(cmbToWarehouse, warehouses, false);
    return true;
  });
}

bool TFrmInvTranLotChangeStock::ActWarehouseMoveSelectLot() {
  return Act<Op::WarehouseMoveSelectLot>(B_ActWarehouseMoveSelectLot, [this](const auto& lots) {
    const QString slcode = lots.first().R_SLCODE;
    // An empty list takes the scan whatever its warehouse. After that, a scan whose first lot lies
    // elsewhere throws before any row is added, which leaves the list as it was.
    if (!IsGridEmpty(gridLotList) && FindRowDiffering(gridLotList, COL_SLCODE, slcode) >= 0)
      throw TFailure{InfoMessage(QStringLiteral("DifferentProcessBarcode"), slcode)};
    for (const auto& lot : lots) {
      // The grid is searched again after each append, so repeats within one answer are skipped
      // too: with L1 listed, an answer of L1, L2, L2 adds L2 once.
      if (FindRowEqual(gridLotList, COL_LOT, lot.R_LOT) >= 0) continue;  // listed already
      gridLotList->AppendRow(GridRow<kLotColumns>(lot));
    }
    return true;
  });
}

bool TFrmInvTranLotChangeStock::ActWarehouseMoveInsertMove() {
  return Act<Op::WarehouseMoveInsertMove>(B_ActWarehouseMoveInsertMove);
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotChangeStock)
