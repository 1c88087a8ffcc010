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

  enum { COL_LOT, COL_PQS, COL_BOX_PQS_ID, COL_QTY, COL_MCODE, COL_SLCODE, COL_LGORT_TXT, COL_TO_SLCODE,
         COL_TO_LGORT_TXT, COL_OUT_NO, COL_OUT_SEQ, COL_OUT_QTY, COL_RECEIVE_QTY, COL_EDIT_USER, COL_EDIT_DT };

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
