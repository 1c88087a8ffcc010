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

  bool FOutExist = false;    // the line already has issued lots
  bool FOutKnown = false;    // the issued total has been read; until then every scan is refused
  double FOutFixQty = 0;     // their total quantity
  bool FUseFifo = true;      // first-in-first-out holds for the next scan
  QString FMoved;            // what Move has moved, in the words of the result line; empty before

  TBusyFlag B_ActMaterialMovementSelectRack{false};
  TBusyFlag B_ActMaterialMovementSelectFifo{false};
  TBusyFlag B_ActMaterialMovementSelectBarcode{false};
  TBusyFlag B_ActMaterialMovementSelectOut{false};
  TBusyFlag B_ActMaterialMovementInsertMove{false};

  // Columns of gridLocationList (stock) and gridOutList (issue): the fields of the rack and barcode
  // look-ups' records, in their order.
  enum { STOCK_MAKE_DATE, STOCK_SLCODE, STOCK_RACK, STOCK_PALLET, STOCK_MCODE, STOCK_QTY, STOCK_LOT, STOCK_PQS,
         STOCK_BPCODE, STOCK_LIFNR_TXT, STOCK_SPLCODE, STOCK_MGBN, STOCK_BOX_ID, STOCK_BOX_PQS_ID };
  enum { OUT_MAKE_DATE, OUT_SLCODE, OUT_TO_SLCODE, OUT_MCODE, OUT_QTY, OUT_LOT, OUT_PQS, OUT_BPCODE, OUT_LIFNR_TXT,
         OUT_SPLCODE, OUT_MGBN, OUT_BOX_ID, OUT_BOX_PQS_ID, OUT_STEP, OUT_EDIT_USER, OUT_EDIT_DT, OUT_GBN };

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
