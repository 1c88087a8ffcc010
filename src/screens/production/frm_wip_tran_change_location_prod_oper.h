/*
 * Declares the inbound variant for semi-finished lots, which fixes the target warehouse and
 * supplies the look-up and storing steps.
 */
#pragma once
// Inbound Semi-finished: semi-finished production lots are stored into the semi-finished goods
// warehouse.
#include "screens/production/inbound_screen.h"

class TFrmWipTranChangeLocationProdOper : public TInboundScreen {
  Q_OBJECT
 public:
  explicit TFrmWipTranChangeLocationProdOper(const QString& category);

  // Initialised after the base constructor has finished, so TargetWarehouse must not be relied on
  // while the base is being built.
  const QString FToOper = QStringLiteral("9200");
  TBusyFlag B_ActInboundSemiFinishedSelectLot{false};
  TBusyFlag B_ActInboundSemiFinishedInsertWarehousing{false};

 protected:
  bool SendsAsScanned() const override { return true; }
  void ParamSelectLot(const QString& barcode) override;
  bool ActSelectLot() override;
  QString TargetWarehouse() const override { return FToOper; }
  bool Warehousing(const QString& warehouse, const QString& rack, const QString& lots) override;

 private:
  bool ActInboundSemiFinishedSelectLot();
  bool ActInboundSemiFinishedInsertWarehousing();
};
