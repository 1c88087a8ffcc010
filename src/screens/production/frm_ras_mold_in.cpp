/*
 * Plugs the inbound operations into the flow of TMoldStorageScreen. The base calls the Fill hooks
 * to install a request and the Act hooks to run it, and the mould number, asset code and rack
 * reach FillCommit as arguments.
 */
#include "screens/production/frm_ras_mold_in.h"

#include "client/operations.h"
#include "shell/screen_registry.h"

TFrmRasMoldIn::TFrmRasMoldIn(const QString& category)
    : TMoldStorageScreen(staticMetaObject, QStringLiteral("Mold Inbound"), category,
                         {"editSaveLocation", "lblCaptionSaveLocation", "Save location"}, B_ActMoldInboundSelectMoldNo,
                         B_ActMoldInboundInsertExecution) {
  // The input is made by the base from the names passed above; this member is a second pointer to
  // it, not another widget.
  editSaveLocation = SecondInput();
  // The rack scanned last: Enter stores the mould there.
  connect(editSaveLocation, &QLineEdit::returnPressed, this, [this] { StartCommit(); });
}

void TFrmRasMoldIn::FillLookUp(const QString& moldNo) { ParamMoldInboundSelectMoldNo(moldNo); }

void TFrmRasMoldIn::FillCommit(const QString& moldNo, const QString& assetCode, const QString& rack) {
  ParamMoldInboundInsertExecution(moldNo, assetCode, rack);
}

// ShowMold's result is returned from the callback, so the base has a say in whether the mould
// found is accepted.
bool TFrmRasMoldIn::ActMoldInboundSelectMoldNo() {
  return Act<Op::MoldInboundSelectMoldNo>(B_ActMoldInboundSelectMoldNo, [this](const auto& mold) { return ShowMold(mold); });
}

bool TFrmRasMoldIn::ActMoldInboundInsertExecution() {
  return Act<Op::MoldInboundInsertExecution>(B_ActMoldInboundInsertExecution);
}

MARVOLT_WORK_SCREEN(TFrmRasMoldIn)
