/*
 * Takes scanned lots out of stock with a reason, a comment and one charge target that depends on
 * the category. The base screen supplies the barcode box, lot grid, supplier box and comment,
 * together with the scan and commit checks; this class adds the reason and cost center boxes and
 * its own server operations. FormShow loads the choices, scans fill the grid, and Execution sends
 * the grid's lots with the chosen codes. IsShipment decides which charge box is shown, loaded and
 * sent, and these three places must agree.
 */
#include "screens/material/frm_inv_tran_lot_etc_out.h"

#include "client/operations.h"
#include "core/text.h"
#include "shell/screen_registry.h"

TFrmInvTranLotEtcOut::TFrmInvTranLotEtcOut(const QString& category)
    : TLotOutScreen(staticMetaObject, QStringLiteral("Other Outbound"), category) {
  cmbReason = Named<QComboBox>("cmbReason");
  cmbCostCenter = Named<QComboBox>("cmbCostCenter");
  AddFieldRow(QStringLiteral("lblCaptionReason"), QStringLiteral("Reason"), cmbReason);
  // The charge line of the category: the supplier under material, the cost center under shipment.
  QLabel* supplierCaption = AddFieldRow(QStringLiteral("lblCaptionSupplier"), QStringLiteral("Supplier"), cmbEditSupplier);
  QLabel* costCenterCaption =
      AddFieldRow(QStringLiteral("lblCaptionCostCenter"), QStringLiteral("Cost Center"), cmbCostCenter);
  // Both charge lines are built under either category and only their visibility differs, so both
  // combo pointers are valid everywhere. The casts give the braced list a single element type,
  // without which the loop would not compile.
  for (QWidget* line : {static_cast<QWidget*>(supplierCaption), static_cast<QWidget*>(cmbEditSupplier)})
    line->setVisible(!IsShipment());
  for (QWidget* line : {static_cast<QWidget*>(costCenterCaption), static_cast<QWidget*>(cmbCostCenter)})
    line->setVisible(IsShipment());
  btnExecution = AddActionButton(QStringLiteral("btnExecution"), QStringLiteral("Execution"));

  AttachKeyboardSpacer(editComment, editBarcode);
  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmInvTranLotEtcOut::TaskEditBarcodeKeyDown);
  connect(btnExecution, &QPushButton::clicked, this, &TFrmInvTranLotEtcOut::TaskBtnExecutionClick);
}

void TFrmInvTranLotEtcOut::FormShow() {
  TLotOutScreen::FormShow();
  // Only the list behind the visible charge line is requested; the reasons below are needed under
  // both categories.
  if (IsShipment())
    StartLoadTask([this] { ParamOtherOutboundMaterialSelectErpCostCenter(FCategory); },
                  [this] { return ActOtherOutboundMaterialSelectErpCostCenter(); });
  else
    StartLoadTask([this] { ParamOtherOutboundMaterialSelectErpSupplierCode(FCategory); },
                  [this] { return ActOtherOutboundMaterialSelectErpSupplierCode(); });
  StartLoadTask([this] { ParamOtherOutboundMaterialSelectErpEtcOutType(FCategory); },
                [this] { return ActOtherOutboundMaterialSelectErpEtcOutType(); });
  ClearAndFocus(editBarcode);
}

void TFrmInvTranLotEtcOut::ClearScreen() {
  ClearGrid(gridLotList);
  ClearSupplier();
  // Index -1 drops the choice but keeps the loaded reasons for the next batch.
  cmbReason->setCurrentIndex(-1);
  editComment->clear();
  ClearAndFocus(editBarcode);
}

void TFrmInvTranLotEtcOut::TaskEditBarcodeKeyDown() {
  // The base class runs the scan; this screen supplies only the lookup, whose result tells it
  // whether the lots were taken.
  StartLotScan([this](TTask& task, const QString& barcode) {
    ParamOtherOutboundMaterialSelectLot(FCategory, barcode);
    return task.Ui([this] { return ActOtherOutboundMaterialSelectLot(); });
  });
}

void TFrmInvTranLotEtcOut::TaskBtnExecutionClick() {
  StartCommitTask(
      {.check = [this] { return CheckCommit(); },
       .commit =
           [this] {
             // Cost center comes before supplier, and both are plain strings, so swapping them
             // would still compile. The one that does not apply goes out empty: under SHP the
             // chosen cost center and no supplier, otherwise the supplier and no cost center.
             ParamOtherOutboundMaterialInsertExecution(
                 FCategory, JoinColumn(gridLotList, COL_LOT), IsShipment() ? ChosenCode(cmbCostCenter) : QString(),
                 IsShipment() ? QString() : SupplierCode(), ChosenCode(cmbReason), editComment->text().trimmed());
             return ActOtherOutboundMaterialInsertExecution();
           },
       .success = [this] { ClearScreen(); },
       .done = [this] { return MessageText(QStringLiteral("TakenOutOfStock")).arg(LotsText(gridLotList, COL_LOT)); }});
}

bool TFrmInvTranLotEtcOut::ActOtherOutboundMaterialSelectErpCostCenter() {
  return Act<Op::OtherOutboundMaterialSelectErpCostCenter>(
      B_ActOtherOutboundMaterialSelectErpCostCenter, [this](const auto& rows) {
        // Each entry is built from the code and name members of a row, and ChosenCode gets the
        // code back from the chosen entry at commit.
        FillChoosingBlank(cmbCostCenter, CodeTexts(rows, &TOtherOutboundMaterialSelectErpCostCenterR::R_CODE,
                                                   &TOtherOutboundMaterialSelectErpCostCenterR::R_CODE_NM));
        return true;
      });
}

bool TFrmInvTranLotEtcOut::ActOtherOutboundMaterialSelectErpEtcOutType() {
  return Act<Op::OtherOutboundMaterialSelectErpEtcOutType>(
      B_ActOtherOutboundMaterialSelectErpEtcOutType, [this](const auto& rows) {
        FillChoosingBlank(cmbReason, CodeTexts(rows, &TOtherOutboundMaterialSelectErpEtcOutTypeR::R_CODE,
                                               &TOtherOutboundMaterialSelectErpEtcOutTypeR::R_CODE_NM));
        return true;
      });
}

bool TFrmInvTranLotEtcOut::ActOtherOutboundMaterialSelectErpSupplierCode() {
  return Act<Op::OtherOutboundMaterialSelectErpSupplierCode>(
      B_ActOtherOutboundMaterialSelectErpSupplierCode, [this](const auto& rows) {
        // The supplier box belongs to the base class, so it is filled through FillSuppliers and
        // read back through SupplierCode.
        FillSuppliers(CodeTexts(rows, &TOtherOutboundMaterialSelectErpSupplierCodeR::R_LIFNR,
                                &TOtherOutboundMaterialSelectErpSupplierCodeR::R_LIFNR_TXT));
        return true;
      });
}

bool TFrmInvTranLotEtcOut::ActOtherOutboundMaterialSelectLot() {
  // AddLots decides whether the lots join the list, and its result becomes the result of the scan.
  return Act<Op::OtherOutboundMaterialSelectLot>(B_ActOtherOutboundMaterialSelectLot,
                                                 [this](const auto& lots) { return AddLots(lots); });
}

bool TFrmInvTranLotEtcOut::ActOtherOutboundMaterialInsertExecution() {
  // No handler is passed because only success or failure matters here; the lots are still in the
  // grid for the message.
  return Act<Op::OtherOutboundMaterialInsertExecution>(B_ActOtherOutboundMaterialInsertExecution);
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotEtcOut)
