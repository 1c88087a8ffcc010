/*
 * Takes a lot or a whole box off the pallet shown, by scan or by the selected row. Both handlers
 * choose and check the lot in one Ui step, copy the pallet id there, and hand the two to
 * RemoveAndReload, so removal and reload concern the same pallet. An empty lot coming back from
 * that step ends the task with nothing sent. The Param and Act overrides give the base class this
 * screen's own look-ups.
 */
#include "screens/material/frm_inv_tran_pallet_delete_item.h"

#include "client/operations.h"
#include "core/text.h"
#include "shell/screen_registry.h"

TFrmInvTranPalletDeleteItem::TFrmInvTranPalletDeleteItem(const QString& category)
    : TPalletBoxScreen(staticMetaObject, QStringLiteral("Remove Pallet Box"), category) {
  // Inserted rather than assigned, so that columns already in the set stay there.
  gridLotList->FRefusedColumns.insert(COL_BOX_PQS);
  btnDelete = AddActionButton(QStringLiteral("btnDelete"), QStringLiteral("Delete"));
  connect(btnDelete, &QPushButton::clicked, this, &TFrmInvTranPalletDeleteItem::TaskBtnDeleteClick);
}

void TFrmInvTranPalletDeleteItem::ParamSelectExist(const QString& barcode) {
  ParamRemovePalletBoxSelectExist(FCategory, barcode);
}

bool TFrmInvTranPalletDeleteItem::ActSelectExist() {
  return ActPalletOf<Op::RemovePalletBoxSelectExist>(B_ActRemovePalletBoxSelectExist);
}

void TFrmInvTranPalletDeleteItem::ParamSelectPallet(const QString& palletId) {
  ParamRemovePalletBoxSelectPallet(FCategory, palletId);
}

bool TFrmInvTranPalletDeleteItem::ActSelectPallet() {
  return ActPalletBoxes<Op::RemovePalletBoxSelectPallet>(B_ActRemovePalletBoxSelectPallet);
}

bool TFrmInvTranPalletDeleteItem::ActRemovePalletBoxDeleteRemove() {
  return Act<Op::RemovePalletBoxDeleteRemove>(B_ActRemovePalletBoxDeleteRemove);
}

bool TFrmInvTranPalletDeleteItem::VerifyRemoval(const QString& barcode, int row, const QString& palletId) {
  // The order picks the message: a scan on an empty grid finds no row either, yet the worker is
  // told EmptyGrid, not GridDataNotFound. The barcode is tested here too because Delete passes a
  // grid cell, which may be blank.
  if (barcode.isEmpty()) return Refuse(QStringLiteral("EmptyLotId"), editLotId);
  if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("EmptyGrid"), editPalletId);
  if (palletId.isEmpty()) return Refuse(QStringLiteral("EmptyPalletId"), editPalletId);
  if (row < 0) return Refuse(QStringLiteral("GridDataNotFound"), editLotId);
  return true;
}

// A scanned box PQS is sent as scanned (the whole box goes); a lot or its PQS as the row's lot id.
void TFrmInvTranPalletDeleteItem::TaskEditLotIdKeyDown() {
  StartLockedTask([this](TTask& task) {
    const std::optional<QString> scanned = ReadScan(task, {.edit = editLotId, .emptyKey = QStringLiteral("EmptyLotId")});
    if (!scanned) return;
    const QString& barcode = *scanned;
    QString palletId;
    const QString lot = task.Ui([&] {
      palletId = lblPalletId->text();
      bool boxPqs = false;
      // The box column is tried last: "B7" found only as the box PQS of rows 2 to 4 gives row 2
      // and is sent as "B7", while a barcode found as the PQS of row 1 is sent as that row's lot.
      int row = FindRowEqual(gridLotList, COL_LOT, barcode);
      if (row < 0) row = FindRowEqual(gridLotList, COL_PQS, barcode);
      if (row < 0) boxPqs = (row = FindRowEqual(gridLotList, COL_BOX_PQS, barcode)) >= 0;
      // Must precede reading the cell, as row is still negative when no column matched.
      if (!VerifyRemoval(barcode, row, palletId)) return QString();
      return boxPqs ? barcode : gridLotList->Cell(row, COL_LOT);
    });
    if (!lot.isEmpty()) RemoveAndReload(task, lot, palletId);
  });
}

// Delete takes the selected row's lot off the pallet, after the worker has confirmed which; a
// whole box goes by scanning its box PQS.
void TFrmInvTranPalletDeleteItem::TaskBtnDeleteClick() {
  StartLockedTask([this](TTask& task) {
    QString palletId;
    const QString lot = task.Ui([&] {
      const int row = gridLotList->FSelectedRow;
      const bool emptyGrid = IsGridEmpty(gridLotList);
      if (emptyGrid || row < 0 || row >= gridLotList->rowCount()) {
        Refuse(emptyGrid ? QStringLiteral("EmptyGrid") : QStringLiteral("NoSelectRow"), nullptr);
        return QString();
      }
      palletId = lblPalletId->text();
      const QString selected = gridLotList->Cell(row, COL_LOT);
      if (!VerifyRemoval(selected, row, palletId)) return QString();
      // Asked last, so the question comes up only for a removal that has passed the checks.
      if (!Dialogs().Confirm(WithDetail(MessageText(QStringLiteral("WouldRemoveFromPallet")), selected + " / " + palletId)))
        return QString();
      return selected;
    });
    if (!lot.isEmpty()) RemoveAndReload(task, lot, palletId);
  });
}

void TFrmInvTranPalletDeleteItem::RemoveAndReload(TTask& task, const QString& lot, const QString& palletId) {
  ParamRemovePalletBoxDeleteRemove(FCategory, lot, palletId);
  const bool removed = task.Ui([&] {
    if (!ActRemovePalletBoxDeleteRemove()) return false;
    ReportDone(MessageText(QStringLiteral("RemovedFromPallet")).arg(lot, palletId));
    // The rows still include what was just removed, so they go before the pallet is listed again;
    // a failed removal returns earlier and keeps them.
    ClearGrid(gridLotList);
    return true;
  });
  ListAfterBoxChange(task, removed, palletId);
}

MARVOLT_WORK_SCREEN(TFrmInvTranPalletDeleteItem)
