/*
 * Gathers scanned lots in a grid and returns them together under one return type, then shows the
 * receipt number the server gave. A lot is identified by its PQS throughout: for spotting
 * duplicates, and in the joined list that is sent. After a successful save only the list and the
 * type are reset, so the number stays readable until the next scan; ClearScreen removes it as
 * well.
 */
#include "screens/production/frm_inv_tran_lot_return.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
// Return of a remainder quantity, return of defective material.
const QStringList kReturnTypes = {QStringLiteral("R.우수리반품"), QStringLiteral("F.불량반품")};
}  // namespace

TFrmInvTranLotReturn::TFrmInvTranLotReturn(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Return Material"), category) {
  editPqs = Named<QLineEdit>("editPqs");
  AddFieldRow(QStringLiteral("lblCaptionPqs"), QStringLiteral("Lot ID"), editPqs, editPqs);
  lblReturnRequestNo = Named<QLabel>("lblReturnRequestNo");
  AddFieldRow(QStringLiteral("lblCaptionReturnRequestNo"), QStringLiteral("Return request No"), lblReturnRequestNo);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  gridLotList->FRefusedColumns = {COL_PQS};
  // Beside each label, whole, how much of it goes back; its item follows.
  gridLotList->SetLeadingColumns({COL_PQS, COL_QTY});
  layContent->addWidget(gridLotList, 1);
  cmbReturnType = Named<QComboBox>("cmbReturnType");
  AddFieldRow(QStringLiteral("lblCaptionReturnType"), QStringLiteral("Return Type"), cmbReturnType);
  btnSave = AddActionButton(QStringLiteral("btnSave"), QStringLiteral("Save"));

  connect(editPqs, &QLineEdit::returnPressed, this, &TFrmInvTranLotReturn::TaskEditPqsKeyDown);
  connect(btnSave, &QPushButton::clicked, this, &TFrmInvTranLotReturn::TaskBtnSaveClick);
}

void TFrmInvTranLotReturn::FormShow() {
  TWorkScreen::FormShow();
  // The items are filled before ClearScreen, whose ClearList then sets the index to -1, so the
  // screen opens with no type chosen.
  FillItems(cmbReturnType, ValueNames(kReturnTypes), false);  // each name keeps its code
  ClearScreen();
}

void TFrmInvTranLotReturn::ClearScreen() {
  lblReturnRequestNo->clear();
  ClearList();
}

// The receipt number of the last return stays shown.
void TFrmInvTranLotReturn::ClearList() {
  ClearGrid(gridLotList);
  // With no item chosen, Save is refused with NoSelectCmb, so the type has to be picked anew for
  // each return and is not carried over from the last one.
  cmbReturnType->setCurrentIndex(-1);
  ClearAndFocus(editPqs);
}

void TFrmInvTranLotReturn::TaskEditPqsKeyDown() {
  StartScanTask({.edit = editPqs,
                 .check =
                     [this](const QString& pqs) {
                       // The first scan of a new return removes the number of the one before, so
                       // that it is not taken for the number of the lots now being listed. This
                       // happens even if the scan is then refused as a duplicate.
                       lblReturnRequestNo->clear();
                       if (FindRowEqual(gridLotList, COL_PQS, pqs) >= 0)
                         return Refuse(QStringLiteral("ExistBarcode"), editPqs);
                       return true;
                     },
                 .lookup =
                     [this](TTask& task, const QString& pqs) {
                       ParamReturnMaterialSelectLot(pqs);
                       return task.Ui([this] { return ActReturnMaterialSelectLot(); });
                     },
                 .emptyKey = QStringLiteral("EmptyData")});
}

void TFrmInvTranLotReturn::TaskBtnSaveClick() {
  StartCommitTask({.check =
                       [this] {
                         // The checks run from the list to the type to the text to be sent, and
                         // each refusal names the control concerned: the scan edit for the lots,
                         // the combo box for the type.
                         if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("NoScanBarcode"), editPqs);
                         if (IsComboBlank(cmbReturnType)) return Refuse(QStringLiteral("NoSelectCmb"), cmbReturnType);
                         if (JoinColumn(gridLotList, COL_PQS).isEmpty())
                           return Refuse(QStringLiteral("FailMakeData"), editPqs);
                         return true;
                       },
                   .commit =
                       [this] {
                         // Only the code before the dot is sent as the type, so "R.우수리반품" goes out
                         // as R, along with the PQS of the listed lots joined into one text.
                         ParamReturnMaterialSelectSave(CodePart(cmbReturnType->currentText()),
                                                       JoinColumn(gridLotList, COL_PQS));
                         return ActReturnMaterialSelectSave();
                       },
                   .success = [this] { ClearList(); }});
}

bool TFrmInvTranLotReturn::ActReturnMaterialSelectLot() {
  return Act<Op::ReturnMaterialSelectLot>(B_ActReturnMaterialSelectLot, [this](const auto& lots) {
    // A lot without a PQS could not be named in the return: the whole label is refused.
    for (const auto& lot : lots)
      if (IsBlank(lot.R_PQS)) throw TFailure{TitledMessage(QStringLiteral("0"), MessageText(QStringLiteral("NoData")))};
    // Rows are added only after the whole answer has passed the loop above. If the third of three
    // lots has no PQS, the first two are not listed either and the grid stays as it was.
    for (const auto& lot : lots) {
      // One label can bring several lots, some of them listed by an earlier scan; the check in
      // TaskEditPqsKeyDown compares only the scanned text, so each lot is compared again here.
      if (FindRowEqual(gridLotList, COL_PQS, lot.R_PQS) >= 0) continue;  // listed already
      gridLotList->AppendRow(GridRow<kLotColumns>(lot));
    }
    return true;
  });
}

bool TFrmInvTranLotReturn::ActReturnMaterialSelectSave() {
  return Act<Op::ReturnMaterialSelectSave>(B_ActReturnMaterialSelectSave, [this](const auto& saved) {
    // An answer without a receipt number counts as a failure, and the throw comes before the label
    // is set, so no empty number is shown as a result.
    if (IsBlank(saved.R_RECEIPT_NO))
      throw TFailure{TitledMessage(QStringLiteral("0"), MessageText(QStringLiteral("NoData")))};
    lblReturnRequestNo->setText(saved.R_RECEIPT_NO);
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotReturn)
