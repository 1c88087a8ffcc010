/*
 * Collects scanned lots in gridLotList and returns them to a supplier in one request, with one
 * reason and one comment for all. Showing the screen loads the suppliers and the reasons; a scan
 * asks the server for its lot and lists the answer. In each exchange a Param call fills the
 * request and the Act method of the same name then sends it, so the two must stay in this order.
 * Scanning, the lot list, the supplier box and the commit check come from TLotOutScreen.
 */
#include "screens/material/frm_inv_tran_inventory_return_by_order.h"

#include "client/operations.h"
#include "core/text.h"
#include "shell/screen_registry.h"

TFrmInvTranInventoryReturnByOrder::TFrmInvTranInventoryReturnByOrder(const QString& category)
    : TLotOutScreen(staticMetaObject, QStringLiteral("Cancel Material"), category) {
  // cmbEditSupplier already exists when this constructor body runs and is only given its row here,
  // unlike the reason box, which is created below.
  AddFieldRow(QStringLiteral("lblCaptionSupplier"), QStringLiteral("Supplier"), cmbEditSupplier);
  cmbReasonForReturn = Named<QComboBox>("cmbReasonForReturn");
  AddFieldRow(QStringLiteral("lblCaptionReasonForReturn"), QStringLiteral("Reason for return"), cmbReasonForReturn);
  btnDelete = AddActionButton(QStringLiteral("btnDelete"), QStringLiteral("Delete"));
  btnReturn = AddActionButton(QStringLiteral("btnReturn"), QStringLiteral("Return"));

  AttachKeyboardSpacer(editComment, editBarcode);
  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmInvTranInventoryReturnByOrder::TaskEditLotIdKeyDown);
  connect(btnDelete, &QPushButton::clicked, this, &TFrmInvTranInventoryReturnByOrder::TaskBtnDeleteClick);
  connect(btnReturn, &QPushButton::clicked, this, &TFrmInvTranInventoryReturnByOrder::TaskBtnReturnClick);
}

void TFrmInvTranInventoryReturnByOrder::FormShow() {
  TLotOutScreen::FormShow();
  // Two separate load tasks, so neither list waits for the other's result in this code.
  StartLoadTask([this] { ParamCancelMaterialSelectErpPurchaseGroup(FCategory); },
                [this] { return ActCancelMaterialSelectErpPurchaseGroup(); });
  StartLoadTask([this] { ParamCancelMaterialSelectTerminateCode(FCategory); },
                [this] { return ActCancelMaterialSelectTerminateCode(); });
  ClearAndFocus(editBarcode);
}

// The comment stays: returns of one delivery usually share it.
void TFrmInvTranInventoryReturnByOrder::ClearScreen() {
  ClearGrid(gridLotList);
  ClearSupplier();
  // Index -1 leaves no reason chosen, so the last return's reason is not carried over to the next
  // by accident.
  cmbReasonForReturn->setCurrentIndex(-1);
  ClearAndFocus(editBarcode);
}

void TFrmInvTranInventoryReturnByOrder::TaskEditLotIdKeyDown() {
  // The bool handed back to StartLotScan is that of AddLots when the look-up succeeds.
  StartLotScan([this](TTask& task, const QString& barcode) {
    ParamCancelMaterialSelectLot(FCategory, barcode);
    return task.Ui([this] { return ActCancelMaterialSelectLot(); });
  });
}

void TFrmInvTranInventoryReturnByOrder::TaskBtnDeleteClick() {
  StartLockedTask([this](TTask& task) {
    task.Ui([this] {
      // The cast drops Refuse's result: the lambda ends without a value on its normal path, so
      // every return in it must be void.
      if (IsGridEmpty(gridLotList)) return void(Refuse(QStringLiteral("EmptyGridScan"), nullptr));
      if (gridLotList->FSelectedRow < 0) return void(Refuse(QStringLiteral("NoSelectRow"), nullptr));
      DeleteRow(gridLotList, gridLotList->FSelectedRow);
      // Without the reset the index would point at the lot that moved up, and a second tap would
      // delete it as well.
      gridLotList->FSelectedRow = -1;
    });
  });
}

void TFrmInvTranInventoryReturnByOrder::TaskBtnReturnClick() {
  // The done text names the lots in gridLotList, which the success step empties through
  // ClearScreen, so it has to be built before that step.
  StartCommitTask(
      {.check = [this] { return CheckCommit(); },
       .commit =
           [this] {
             // Everything is read from the screen at this moment, after the check has passed, and
             // the comment is trimmed at both ends.
             ParamCancelMaterialInsertReturn(FCategory, JoinColumn(gridLotList, COL_LOT), SupplierCode(),
                                             ChosenCode(cmbReasonForReturn), editComment->text().trimmed());
             return ActCancelMaterialInsertReturn();
           },
       .success = [this] { ClearScreen(); },
       .done = [this] { return MessageText(QStringLiteral("ReturnedToSupplier")).arg(LotsText(gridLotList, COL_LOT)); }});
}

bool TFrmInvTranInventoryReturnByOrder::ActCancelMaterialSelectTerminateCode() {
  return Act<Op::CancelMaterialSelectTerminateCode>(B_ActCancelMaterialSelectTerminateCode, [this](const auto& rows) {
    // Fills the box that ChosenCode reads when the return is sent.
    FillChoosingBlank(cmbReasonForReturn, CodeTexts(rows, &TCancelMaterialSelectTerminateCodeR::R_CODE,
                                                    &TCancelMaterialSelectTerminateCodeR::R_CODE_NM));
    return true;
  });
}

bool TFrmInvTranInventoryReturnByOrder::ActCancelMaterialSelectErpPurchaseGroup() {
  return Act<Op::CancelMaterialSelectErpPurchaseGroup>(B_ActCancelMaterialSelectErpPurchaseGroup, [this](const auto& rows) {
    // Fills the supplier choice from the R_LIFNR and R_LIFNR_TXT of each row.
    FillSuppliers(CodeTexts(rows, &TCancelMaterialSelectErpPurchaseGroupR::R_LIFNR,
                            &TCancelMaterialSelectErpPurchaseGroupR::R_LIFNR_TXT));
    return true;
  });
}

bool TFrmInvTranInventoryReturnByOrder::ActCancelMaterialSelectLot() {
  return Act<Op::CancelMaterialSelectLot>(B_ActCancelMaterialSelectLot, [this](const auto& lots) { return AddLots(lots); });
}

bool TFrmInvTranInventoryReturnByOrder::ActCancelMaterialInsertReturn() {
  // The answer needs no handling here; clearing the screen is left to the commit's success step.
  return Act<Op::CancelMaterialInsertReturn>(B_ActCancelMaterialInsertReturn);
}

MARVOLT_WORK_SCREEN(TFrmInvTranInventoryReturnByOrder)
