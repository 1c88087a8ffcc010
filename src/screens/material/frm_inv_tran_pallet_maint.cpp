/*
 * Puts one scanned box on the current pallet per scan. The selection overrides only tie the steps
 * of TPalletBoxScreen to this screen's own operations and busy flags. The insert is this class's
 * own step: a locked task checks the label, sends it, and passes the outcome to
 * ListAfterBoxChange.
 */
#include "screens/material/frm_inv_tran_pallet_maint.h"

#include "client/operations.h"
#include "core/text.h"
#include "shell/screen_registry.h"

TFrmInvTranPalletMaint::TFrmInvTranPalletMaint(const QString& category)
    : TPalletBoxScreen(staticMetaObject, QStringLiteral("Add Pallet Box"), category) {}

void TFrmInvTranPalletMaint::ParamSelectExist(const QString& barcode) { ParamAddPalletBoxSelectExist(FCategory, barcode); }

bool TFrmInvTranPalletMaint::ActSelectExist() {
  return ActPalletOf<Op::AddPalletBoxSelectExist>(B_ActAddPalletBoxSelectExist);
}

void TFrmInvTranPalletMaint::ParamSelectPallet(const QString& palletId) {
  ParamAddPalletBoxSelectPallet(FCategory, palletId);
}

bool TFrmInvTranPalletMaint::ActSelectPallet() {
  return ActPalletBoxes<Op::AddPalletBoxSelectPallet>(B_ActAddPalletBoxSelectPallet);
}

bool TFrmInvTranPalletMaint::ActAddPalletBoxInsertAdd() {
  return Act<Op::AddPalletBoxInsertAdd>(B_ActAddPalletBoxInsertAdd);
}

void TFrmInvTranPalletMaint::TaskEditLotIdKeyDown() {
  StartLockedTask([this](TTask& task) {
    const std::optional<QString> scanned = ReadScan(task, {.edit = editLotId, .emptyKey = QStringLiteral("EmptyLotId")});
    if (!scanned) return;
    const QString& barcode = *scanned;
    const QString palletId = task.Ui([&] {
      const auto refuse = [this](const QString& key, QWidget* focus) {
        Refuse(key, focus);
        return QString();
      };
      // The label is looked for in both columns, so a box already listed is refused under either
      // value. A missing pallet is still reported before a duplicate.
      int listed = FindRowEqual(gridLotList, COL_LOT, barcode);
      if (listed < 0) listed = FindRowEqual(gridLotList, COL_PQS, barcode);
      if (FPalletId.isEmpty()) return refuse(QStringLiteral("EmptyPalletId"), editPalletId);
      if (listed >= 0) return refuse(QStringLiteral("GridDataExist"), editLotId);
      return FPalletId;
    });
    // An empty id means the step above refused the scan, so nothing is sent.
    if (palletId.isEmpty()) return;
    ParamAddPalletBoxInsertAdd(FCategory, barcode, palletId);
    // The rows are cleared only after a successful insert; a failure returns false before the
    // message and the clearing.
    const bool added = task.Ui([&] {
      if (!ActAddPalletBoxInsertAdd()) return false;
      ReportDone(MessageText(QStringLiteral("AddedToPallet")).arg(barcode, palletId));
      ClearGrid(gridLotList);
      return true;
    });
    ListAfterBoxChange(task, added, palletId);
  });
}

MARVOLT_WORK_SCREEN(TFrmInvTranPalletMaint)
