/*
 * Extends the shared lot-out screen with a reason box and the delete and return buttons, its work
 * split into Task methods for the worker's actions and Act methods for single operations.
 */
#pragma once
// Cancel Material: scanned material lots go back to their supplier with a reason code.
#include "screens/material/lot_out_list.h"

class TFrmInvTranInventoryReturnByOrder : public TLotOutScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranInventoryReturnByOrder(const QString& category);

  QComboBox* cmbReasonForReturn;
  QPushButton* btnDelete;
  QPushButton* btnReturn;

  // One flag per Act method below, paired by name; a new operation needs its own.
  TBusyFlag B_ActCancelMaterialSelectTerminateCode{false};
  TBusyFlag B_ActCancelMaterialSelectErpPurchaseGroup{false};
  TBusyFlag B_ActCancelMaterialSelectLot{false};
  TBusyFlag B_ActCancelMaterialInsertReturn{false};

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskEditLotIdKeyDown();
  void TaskBtnDeleteClick();
  void TaskBtnReturnClick();
  bool ActCancelMaterialSelectTerminateCode();
  bool ActCancelMaterialSelectErpPurchaseGroup();
  bool ActCancelMaterialSelectLot();
  bool ActCancelMaterialInsertReturn();
};
