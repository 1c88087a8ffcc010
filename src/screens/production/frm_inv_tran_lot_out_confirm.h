#pragma once
// Confirmation of Material issue: the shop floor scans the lots that arrived from a material
// request and confirms them together; each request line shows what it has received so far.
#include <QHash>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranLotOutConfirm : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranLotOutConfirm(const QString& category);

  QLineEdit* editBarcode;
  QLabel* lblOutNo;
  QLabel* lblMcode;
  QLabel* lblScanCount;
  QLabel* lblScanQty;
  TGrid* gridLotList;
  QPushButton* btnConfirm;
  QPushButton* btnDelete;

  TBusyFlag B_ActConfirmationOfMaterialIssueSelectLot{false};
  TBusyFlag B_ActConfirmationOfMaterialIssueInsertConfirm{false};

  // Columns of gridLotList: the fields of the issued lots; Receive Qty shows the quantity confirmed
  // on each one's line.
  static constexpr auto kLotColumns = RecordColumns<TConfirmationOfMaterialIssueSelectLotR>();
  enum {
    COL_LOT = kLotColumns["LOT"],
    COL_PQS = kLotColumns["PQS"],
    COL_BOX_PQS_ID = kLotColumns["BOX_PQS_ID"],
    COL_QTY = kLotColumns["QTY"],
    COL_MCODE = kLotColumns["MCODE"],
    COL_OUT_NO = kLotColumns["OUT_NO"],
    COL_OUT_SEQ = kLotColumns["OUT_SEQ"],
    COL_RECEIVE_QTY = kLotColumns["CONFIRM_QTY"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  // Told without a sound: "[info] " + the text of key.
  bool Tell(const QString& key);
  void ShowReceivedQty();
  void ShowCounts();
  void TaskEditBarcodeKeyDown();
  void TaskBtnDeleteClick();
  void TaskBtnConfirmClick();
  bool ActConfirmationOfMaterialIssueSelectLot();
  bool ActConfirmationOfMaterialIssueInsertConfirm();

  // The quantity confirmed earlier per request line ("OUT_NO" + ":" + "OUT_SEQ").
  QHash<QString, double> FConfirmedQty;
};
