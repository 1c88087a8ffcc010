/*
 * Plugs the outbound operations into the flow of TMoldStorageScreen, with a comment as the second
 * input. The look-up and the commit each have a Fill method that installs the request and an Act
 * method that runs it, so Fill has to come first.
 */
#include "screens/production/frm_ras_mold_out.h"

#include "client/operations.h"
#include "shell/screen_registry.h"

TFrmRasMoldOut::TFrmRasMoldOut(const QString& category)
    : TMoldStorageScreen(staticMetaObject, QStringLiteral("Mold Outbound"), category,
                         {"editComment", "lblCaptionComment", "Comment"}, B_ActMoldOutboundSelectMoldNo,
                         B_ActMoldOutboundInsertExecution) {
  // Points at the input the base made. Unlike a last field that commits, Enter here does not take
  // the mould out.
  editComment = SecondInput();
  // Enter in the comment looks the mould up again and keeps the comment.
  connect(editComment, &QLineEdit::returnPressed, this, [this] { StartLookUp(true); });
}

void TFrmRasMoldOut::FillLookUp(const QString& moldNo) { ParamMoldOutboundSelectMoldNo(moldNo); }

void TFrmRasMoldOut::FillCommit(const QString& moldNo, const QString& assetCode, const QString& comment) {
  ParamMoldOutboundInsertExecution(moldNo, assetCode, comment);
}

bool TFrmRasMoldOut::ActMoldOutboundSelectMoldNo() {
  return Act<Op::MoldOutboundSelectMoldNo>(B_ActMoldOutboundSelectMoldNo,
                                           [this](const auto& mold) { return ShowMold(mold); });
}

// No callback is passed, so the screen takes no data from the reply to the commit.
bool TFrmRasMoldOut::ActMoldOutboundInsertExecution() {
  return Act<Op::MoldOutboundInsertExecution>(B_ActMoldOutboundInsertExecution);
}

MARVOLT_WORK_SCREEN(TFrmRasMoldOut)
