/*
 * Declares an inbound screen that adds a warehouse combo, a flow code and three exchanges of its
 * own to TInboundScreen, reached through the protected overrides.
 */
#pragma once
// Product Inbound: finished products are stored into the sales warehouse the worker chooses.
#include "screens/production/inbound_screen.h"

class TFrmWipTranChangeLocationShipOper : public TInboundScreen {
  Q_OBJECT
 public:
  explicit TFrmWipTranChangeLocationShipOper(const QString& category);

  // The same widget as the base's FToWarehouse, not a second combo.
  QComboBox* cmbToWarehouse;
  QString FFlowCode;
  // Each exchange has its own busy flag, passed to Act.
  TBusyFlag B_ActCreatePalletSelectWarehouse{false};
  TBusyFlag B_ActProductInboundSelectLot{false};
  TBusyFlag B_ActProductInboundInsertWarehousing{false};

 protected:
  void FormShow() override;
  void ParamSelectLot(const QString& barcode) override;
  bool ActSelectLot() override;
  QString TargetWarehouse() const override;
  bool Warehousing(const QString& warehouse, const QString& rack, const QString& lots) override;

 private:
  void TaskViewOper();
  bool ActCreatePalletSelectWarehouse();
  bool ActProductInboundSelectLot();
  bool ActProductInboundInsertWarehousing();
};
