/*
 * Connects the semi-finished inbound operations to the flow of TInboundScreen. A barcode goes
 * through ParamSelectLot and then ActSelectLot, whose lots are handed to ShowLots; Warehousing
 * later sends the warehouse, rack and lots in one request.
 */
#include "screens/production/frm_wip_tran_change_location_prod_oper.h"

#include "client/operations.h"
#include "shell/screen_registry.h"

TFrmWipTranChangeLocationProdOper::TFrmWipTranChangeLocationProdOper(const QString& category)
    : TInboundScreen(staticMetaObject, QStringLiteral("Inbound Semi-finished"), category) {
  // A rack scanned or typed ends with Enter; the next label is a lot or box for the list, never
  // more text for the rack.
  connect(editMoveRack, &QLineEdit::returnPressed, editBarcode, [this] { editBarcode->setFocus(); });
}

void TFrmWipTranChangeLocationProdOper::ParamSelectLot(const QString& barcode) {
  ParamInboundSemiFinishedSelectLot(barcode);
}

bool TFrmWipTranChangeLocationProdOper::ActSelectLot() { return ActInboundSemiFinishedSelectLot(); }

// The request has to be installed before the operation runs, and the result tells the base whether
// the storing succeeded.
bool TFrmWipTranChangeLocationProdOper::Warehousing(const QString& warehouse, const QString& rack, const QString& lots) {
  ParamInboundSemiFinishedInsertWarehousing(warehouse, rack, lots);
  return ActInboundSemiFinishedInsertWarehousing();
}

bool TFrmWipTranChangeLocationProdOper::ActInboundSemiFinishedSelectLot() {
  // ShowLots decides the callback's result, so lots that were received can still be turned down by
  // the base.
  return Act<Op::InboundSemiFinishedSelectLot>(B_ActInboundSemiFinishedSelectLot,
                                               [this](const auto& lots) { return ShowLots(lots); });
}

bool TFrmWipTranChangeLocationProdOper::ActInboundSemiFinishedInsertWarehousing() {
  return Act<Op::InboundSemiFinishedInsertWarehousing>(B_ActInboundSemiFinishedInsertWarehousing);
}

MARVOLT_WORK_SCREEN(TFrmWipTranChangeLocationProdOper)
