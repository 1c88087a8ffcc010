#pragma once
// Remove Pallet Box: a pallet is scanned, then a box scanned (or the lot of a row chosen and
// deleted) is taken off it at once.
#include "screens/material/pallet_box_screen.h"

class TFrmInvTranPalletDeleteItem : public TPalletBoxScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranPalletDeleteItem(const QString& category);

  QPushButton* btnDelete;

  TBusyFlag B_ActRemovePalletBoxSelectPallet{false};
  TBusyFlag B_ActRemovePalletBoxSelectExist{false};
  TBusyFlag B_ActRemovePalletBoxDeleteRemove{false};

 protected:
  void ParamSelectExist(const QString& barcode) override;
  bool ActSelectExist() override;
  void ParamSelectPallet(const QString& palletId) override;
  bool ActSelectPallet() override;
  void TaskEditLotIdKeyDown() override;

 private:
  void TaskBtnDeleteClick();
  // The checks before a removal; the pallet is the one shown.
  bool VerifyRemoval(const QString& barcode, int row, const QString& palletId);
  // Takes lot (a lot id or a box PQS) off the pallet and lists the pallet again.
  void RemoveAndReload(TTask& task, const QString& lot, const QString& palletId);
  bool ActRemovePalletBoxDeleteRemove();
};
