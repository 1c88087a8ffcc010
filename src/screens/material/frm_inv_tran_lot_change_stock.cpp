#include "screens/material/frm_inv_tran_lot_change_stock.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/screen_registry.h"

TFrmInvTranLotChangeStock::TFrmInvTranLotChangeStock(const QString& category)
    : TWorkScreen(QStringLiteral("FrmInvTranLotChangeStock"), QStringLiteral("Warehouse Move"), category) {
  editBarcode = new QLineEdit;
  editBarcode->setObjectName(QStringLiteral("editBarcode"));
  cmbToWarehouse = new QComboBox;
  cmbToWarehouse->setObjectName(QStringLiteral("cmbToWarehouse"));
  editToRack = new QLineEdit;
  editToRack->setObjectName(QStringLiteral("editToRack"));
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID"), editBarcode, editBarcode);
  AddFieldRow(QStringLiteral("lblCaptionToWarehouse"), QStringLiteral("To Warehouse"), cmbToWarehouse);
  AddFieldRow(QStringLiteral("lblCaptionToRack"), QStringLiteral("To Rack"), editToRack, editToRack);
  gridLotList = new TGrid(QStringLiteral("gridLotList"),
                          {"Item No", "Qty", "Lot ID", "PQS", "Step", "Warehouse Code", "Supplier Material Code", "Rack"},
                          this);
  gridLotList->FRefusedColumns = {COL_LOT};
  layContent->addWidget(gridLotList, 1);
  btnMove = AddActionButton(QStringLiteral("btnMove"), QStringLiteral("Move"));

  AttachKeyboardSpacer(editToRack, btnMove);
  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmInvTranLotChangeStock::TaskEditBarcodeKeyDown);
  connect(btnMove, &QPushButton::clicked, this, &TFrmInvTranLotChangeStock::TaskBtnMoveClick);
}

void TFrmInvTranLotChangeStock::FormShow() {
  TWorkScreen::FormShow();
  FFlowCode = FCategory == QLatin1String("SHP") ? QStringLiteral("S004") : QStringLiteral("T002");
  TaskViewOper();
  ClearAndFocus(editBarcode);
}

void TFrmInvTranLotChangeStock::ClearScreen() {
  ClearGrid(gridLotList);
  editToRack->clear();
  cmbToWarehouse->setCurrentIndex(-1);
  ClearAndFocus(editBarcode);
}

void TFrmInvTranLotChangeStock::TaskViewOper() {
  TTask::Start(this, [this](TTask& task) {
    try {
      ParamWarehouseMoveSelectToOper(FCategory, FFlowCode);
      task.Ui([this] { ActWarehouseMoveSelectToOper(); });
    } catch (const TFailure& failure) {
      task.Ui([&] { Dialogs().ShowMessage(failure.text); });
    }
  });
}

void TFrmInvTranLotChangeStock::TaskEditBarcodeKeyDown() {
  StartScanTask(editBarcode, {&B_ActWarehouseMoveSelectLot, &B_ActWarehouseMoveInsertMove},
                [this](TTask& task, const QString& barcode) {
                  ParamWarehouseMoveSelectLot(FCategory, barcode);
                  return task.Ui([this] { return ActWarehouseMoveSelectLot(); });
                });
}

void TFrmInvTranLotChangeStock::TaskBtnMoveClick() {
  TTask::Start(this, [this](TTask& task) {
    if (TTask::AnyBusy({&B_ActWarehouseMoveSelectLot, &B_ActWarehouseMoveInsertMove})) return;
    QString sSlcode, sSlname;
    const bool bVerifyBtnMoveClick = task.Ui([&] {
      BeginWork();
      if (!IsComboBlank(cmbToWarehouse)) {
        sSlcode = CodePart(cmbToWarehouse->currentText());
        sSlname = NamePart(cmbToWarehouse->currentText());
      }
      if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("EmptyGrid"), editBarcode);
      if (IsBlank(sSlcode)) return Refuse(QStringLiteral("EmptyData"), cmbToWarehouse);
      if (FindRowDiffering(gridLotList, COL_SLCODE, sSlcode) < 0)
        return Refuse(QStringLiteral("MoveSameProcess"), cmbToWarehouse);
      return true;
    });
    if (!bVerifyBtnMoveClick) return task.Ui([this] { EndWork(); });
    const QString LSlcode = sSlcode, LSlname = sSlname;
    task.Ui([&] {
      if (Dialogs().Confirm(MessageText(QStringLiteral("WouldMove")) + QLatin1Char(' ') + LSlname))
        MoveAfterConfirmation(LSlcode);
      EndWork();
    });
  });
}

void TFrmInvTranLotChangeStock::MoveAfterConfirmation(const QString& slcode) {
  try {
    ParamWarehouseMoveInsertMove(FCategory, editToRack->text().trimmed(), slcode, JoinColumn(gridLotList, COL_LOT));
  } catch (const TFailure& failure) {
    Dialogs().ShowMessage(failure.text);
    return;
  }
  if (!ActWarehouseMoveInsertMove()) return;
  PlayCue(Cue::Work);
  Dialogs().ShowMessage(InfoMessage(QStringLiteral("TaskSuccess")));
  ClearScreen();
}

bool TFrmInvTranLotChangeStock::ActWarehouseMoveSelectToOper() {
  const auto request = CurrentWarehouseMoveSelectToOper();
  if (!request) return false;
  return ActGuarded(B_ActWarehouseMoveSelectToOper, [&] {
    const QStringList warehouses =
        G_DEBUG_MODE ? DmyWarehouseMoveSelectToOper(*request) : RunWarehouseMoveSelectToOper(*request);
    if (warehouses.isEmpty()) return false;
    FillItems(cmbToWarehouse, warehouses, false);
    return true;
  });
}

bool TFrmInvTranLotChangeStock::ActWarehouseMoveSelectLot() {
  const auto request = CurrentWarehouseMoveSelectLot();
  if (!request) return false;
  return ActGuarded(B_ActWarehouseMoveSelectLot, [&] {
    const auto lots = G_DEBUG_MODE ? DmyWarehouseMoveSelectLot(*request) : RunWarehouseMoveSelectLot(*request);
    if (lots.isEmpty()) return false;
    const QString slcode = lots.first().R_SLCODE;
    if (!IsGridEmpty(gridLotList) && FindRowDiffering(gridLotList, COL_SLCODE, slcode) >= 0)
      throw TFailure{InfoMessage(QStringLiteral("DifferentProcessBarcode"), slcode)};
    for (const auto& lot : lots) {
      if (FindRowEqual(gridLotList, COL_LOT, lot.R_LOT) >= 0) continue;  // listed already
      gridLotList->AppendRow({lot.R_MCODE, NumberText(lot.R_QTY), lot.R_LOT, lot.R_PQS, lot.R_STEP, lot.R_SLCODE,
                              lot.R_SPLCODE, lot.R_RACK});
    }
    FitColumns(gridLotList, 1.5);
    return true;
  });
}

bool TFrmInvTranLotChangeStock::ActWarehouseMoveInsertMove() {
  const auto request = CurrentWarehouseMoveInsertMove();
  if (!request) return false;
  return ActGuarded(B_ActWarehouseMoveInsertMove, [&] {
    if (G_DEBUG_MODE) return ActDebugCommit(QStringLiteral("ActWarehouseMoveInsertMove"));
    return RunWarehouseMoveInsertMove(*request);
  });
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotChangeStock)
