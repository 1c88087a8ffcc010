#pragma once
// Material Movement: the lots of one request line. The stock of the item in the source warehouse
// is listed; lots are scanned oldest first into the issue list and moved together against the
// line. Opened as a child of Dispensing Materials, which reloads the request when it closes.
#include "shell/controls.h"
#include "shell/screen.h"

// The request line handed over by Dispensing Materials.
struct TRequestLine {
  QString outRequestNo;
  int outRequestSeq = 0;
  double outRequestQty = 0;
  QString mcode;
  QString slcodeFrom;
  QString slcodeTo;
};

class TFrmInvTranLotTransfer : public TWorkScreen {
  Q_OBJECT
 public:
  TFrmInvTranLotTransfer(const QString& category, const TRequestLine& line = {});

  QLineEdit* editBarcode;
  QLabel* lblRequestQty;
  QLabel* lblOutQty;
  TGrid* gridLocationList;
  TGrid* gridOutList;
  QPushButton* btnMove;
  QPushButton* btnDelete;

  const QString FTossOutRequestNo;
  const int FTossOutRequestSeq;
  const double FTossOutRequestQty;
  const QString FTossMcode, FTossSlcodeFrom, FTossSlcodeTo;

  bool FOutExist = false;  // the line already has issued lots
  bool FOutKnown = false;  // the issued total has been read; until then every scan is refused
  double FOutFixQty = 0;   // their total quantity
  bool FUseFifo = true;    // first-in-first-out holds for the next scan
  QString FMoved;          // what Move has moved, in the words of the result line; empty before

  TBusyFlag B_ActMaterialMovementSelectRack{false};
  TBusyFlag B_ActMaterialMovementSelectFifo{false};
  TBusyFlag B_ActMaterialMovementSelectBarcode{false};
  TBusyFlag B_ActMaterialMovementSelectOut{false};
  TBusyFlag B_ActMaterialMovementInsertMove{false};

  // Columns of gridLocationList (stock) and gridOutList (issue): the fields of the rack and barcode
  // look-ups' records.
  static constexpr auto kStockColumns = RecordColumns<TMaterialMovementSelectRackR>();
  static constexpr auto kOutColumns = RecordColumns<TMaterialMovementSelectBarcodeR>();
  enum {
    STOCK_MAKE_DATE = kStockColumns["MAKE_DATE"],
    STOCK_QTY = kStockColumns["QTY"],
    STOCK_LOT = kStockColumns["LOT"],
    STOCK_PQS = kStockColumns["PQS"],
    STOCK_BOX_PQS_ID = kStockColumns["BOX_PQS_ID"]
  };
  enum {
    OUT_QTY = kOutColumns["QTY"],
    OUT_LOT = kOutColumns["LOT"],
    OUT_PQS = kOutColumns["PQS"],
    OUT_BOX_PQS_ID = kOutColumns["BOX_PQS_ID"],
    OUT_GBN = kOutColumns["OUT_GBN"]
  };

  // Issued before plus scanned here.
  double OutQty() const;

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskViewGrid();
  void TaskEditBarcodeKeyDown();
  void TaskBtnDeleteClick();
  void TaskBtnMoveClick();
  bool CheckStockRow(const QString& barcode);
  void ShowOutQty();
  bool ActMaterialMovementSelectRack();
  bool ActMaterialMovementSelectOut();
  bool ActMaterialMovementSelectFifo();
  bool ActMaterialMovementSelectBarcode();
  bool ActMaterialMovementInsertMove();
};
