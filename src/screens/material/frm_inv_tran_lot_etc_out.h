#pragma once
// Other Outbound: scanned lots leave stock for another reason (scrap, samples ...), charged to a
// supplier (material) or to a cost center (shipment).
#include "screens/material/lot_out_list.h"

class TFrmInvTranLotEtcOut : public TLotOutScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranLotEtcOut(const QString& category);

  QComboBox* cmbReason;
  QComboBox* cmbCostCenter;
  QPushButton* btnExecution;

  TBusyFlag B_ActOtherOutboundMaterialSelectErpCostCenter{false};
  TBusyFlag B_ActOtherOutboundMaterialSelectErpEtcOutType{false};
  TBusyFlag B_ActOtherOutboundMaterialSelectErpSupplierCode{false};
  TBusyFlag B_ActOtherOutboundMaterialSelectLot{false};
  TBusyFlag B_ActOtherOutboundMaterialInsertExecution{false};

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  bool IsShipment() const { return FCategory == QLatin1String("SHP"); }
  void TaskEditBarcodeKeyDown();
  void TaskBtnExecutionClick();
  bool ActOtherOutboundMaterialSelectErpCostCenter();
  bool ActOtherOutboundMaterialSelectErpEtcOutType();
  bool ActOtherOutboundMaterialSelectErpSupplierCode();
  bool ActOtherOutboundMaterialSelectLot();
  bool ActOtherOutboundMaterialInsertExecution();
};
