#pragma once
// Add Pallet Box: a pallet is scanned, then each box scanned is put on it at once.
#include "screens/material/pallet_box_screen.h"

class TFrmInvTranPalletMaint : public TPalletBoxScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranPalletMaint(const QString& category);

  TBusyFlag B_ActAddPalletBoxSelectExist{false};
  TBusyFlag B_ActAddPalletBoxSelectPallet{false};
  TBusyFlag B_ActAddPalletBoxInsertAdd{false};

 protected:
  void ParamSelectExist(const QString& barcode) override;
  bool ActSelectExist() override;
  void ParamSelectPallet(const QString& palletId) override;
  bool ActSelectPallet() override;
  void TaskEditLotIdKeyDown() override;

 private:
  bool ActAddPalletBoxInsertAdd();
};
