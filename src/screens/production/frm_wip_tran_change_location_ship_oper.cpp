/*
 * Lets the worker store finished products into a warehouse chosen from a combo, building on the
 * shared inbound screen. Showing the form starts a task that loads the warehouses; the overrides
 * then supply the lot look-up, the target warehouse and the storing. For each exchange the Param
 * call comes first and its Act method runs after it.
 */
#include "screens/production/frm_wip_tran_change_location_ship_oper.h"

#include "client/operations.h"
#include "shell/screen_registry.h"

TFrmWipTranChangeLocationShipOper::TFrmWipTranChangeLocationShipOper(const QString& category)
    : TInboundScreen(staticMetaObject, QStringLiteral("Product Inbound"), category, Named<QComboBox>("cmbToWarehouse")) {
  // The combo is created in the base constructor's argument and taken back from FToWarehouse, so
  // both pointers name one widget.
  cmbToWarehouse = FToWarehouse;
  AttachKeyboardSpacer(editMoveRack, editBarcode);
}

void TFrmWipTranChangeLocationShipOper::FormShow() {
  TInboundScreen::FormShow();
  // Set before TaskViewOper, whose task reads it: category SHP gives S004, any other an empty
  // string.
  FFlowCode = FCategory == QLatin1String("SHP") ? QStringLiteral("S004") : QString();
  TaskViewOper();
}

void TFrmWipTranChangeLocationShipOper::TaskViewOper() {
  StartLoadTask([this] { ParamCreatePalletSelectWarehouse(FCategory, FFlowCode); },
                [this] { return ActCreatePalletSelectWarehouse(); });
}

void TFrmWipTranChangeLocationShipOper::ParamSelectLot(const QString& barcode) { ParamProductInboundSelectLot(barcode); }

bool TFrmWipTranChangeLocationShipOper::ActSelectLot() { return ActProductInboundSelectLot(); }

// A blank combo gives an empty string; otherwise only the code part of the shown text is returned.
QString TFrmWipTranChangeLocationShipOper::TargetWarehouse() const {
  return IsComboBlank(cmbToWarehouse) ? QString() : CodePart(cmbToWarehouse->currentText());
}

bool TFrmWipTranChangeLocationShipOper::Warehousing(const QString& warehouse, const QString& rack, const QString& lots) {
  ParamProductInboundInsertWarehousing(warehouse, rack, lots);
  return ActProductInboundInsertWarehousing();
}

bool TFrmWipTranChangeLocationShipOper::ActCreatePalletSelectWarehouse() {
  return Act<Op::CreatePalletSelectWarehouse>(B_ActCreatePalletSelectWarehouse, [this](const QStringList& warehouses) {
    FillItems(cmbToWarehouse, warehouses, false);
    return true;
  });
}

bool TFrmWipTranChangeLocationShipOper::ActProductInboundSelectLot() {
  return Act<Op::ProductInboundSelectLot>(B_ActProductInboundSelectLot, [this](const auto& lots) { return ShowLots(lots); });
}

bool TFrmWipTranChangeLocationShipOper::ActProductInboundInsertWarehousing() {
  return Act<Op::ProductInboundInsertWarehousing>(B_ActProductInboundInsertWarehousing);
}

MARVOLT_WORK_SCREEN(TFrmWipTranChangeLocationShipOper)
