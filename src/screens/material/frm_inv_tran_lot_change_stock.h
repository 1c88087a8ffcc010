#pragma once
// Warehouse Move: lots already in stock are scanned into a list and moved together into another
// warehouse, optionally into a rack there.
#include <QComboBox>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranLotChangeStock : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranLotChangeStock(const QString& category);

  QLineEdit* editBarcode;
  QComboBox* cmbToWarehouse;
  QLineEdit* editToRack;
  TGrid* gridLotList;
  QPushButton* btnMove;

  QString FFlowCode;
  TBusyFlag B_ActWarehouseMoveSelectToOper{false};
  TBusyFlag B_ActWarehouseMoveSelectLot{false};
  TBusyFlag B_ActWarehouseMoveInsertMove{false};

  // Columns of gridLotList: the lot's fields.
  static constexpr auto kLotColumns = RecordColumns<TWarehouseMoveSelectLotR>();
  enum {
    COL_MCODE = kLotColumns["MCODE"],
    COL_QTY = kLotColumns["QTY"],
    COL_LOT = kLotColumns["LOT"],
    COL_SLCODE = kLotColumns["SLCODE"],
    COL_RACK = kLotColumns["RACK"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskViewOper();
  void TaskEditBarcodeKeyDown();
  void TaskBtnMoveClick();
  bool ActWarehouseMoveSelectToOper();
  bool ActWarehouseMoveSelectLot();
  bool ActWarehouseMoveInsertMove();
};
