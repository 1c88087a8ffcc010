/*
 * Runs a two-step exchange. Enter in editMoldNo looks the mould up and fills the labels, then
 * Enter in editMoldCore or the execution button sends the update. The labels are also the screen's
 * state: the asset code sent with the update is read back from lblAssetCode, so the look-up has to
 * succeed first. After a successful look-up the mould number is disabled, which keeps it matched
 * to the asset code shown. ClearScreen undoes all of this and runs on show, on clear and after a
 * recorded replacement.
 */
#include "screens/production/frm_ras_mold_core_change.h"

#include "client/operations.h"
#include "core/messages.h"
#include "shell/content_rows.h"
#include "shell/controls.h"
#include "shell/screen_registry.h"

TFrmRasMoldCoreChange::TFrmRasMoldCoreChange(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Mold Replacement"), category) {
  editMoldNo = Named<QLineEdit>("editMoldNo");
  editMoldCore = Named<QLineEdit>("editMoldCore");
  lblAssetCode = NewValueLabel(QStringLiteral("lblAssetCode"));
  lblAssetDesc = NewValueLabel(QStringLiteral("lblAssetDesc"));
  lblAssetDesc->setWordWrap(true);
  lblMoldDivision = NewValueLabel(QStringLiteral("lblMoldDivision"));
  lblMoldDivisonDetail = NewValueLabel(QStringLiteral("lblMoldDivisonDetail"));
  lblMountingCore = NewValueLabel(QStringLiteral("lblMountingCore"));

  AddFieldRow(QStringLiteral("lblCaptionMoldNo"), QStringLiteral("Mold No"), editMoldNo, editMoldNo);
  AddFieldRow(QStringLiteral("lblCaptionAssetCode"), QStringLiteral("Asset Code"), lblAssetCode);
  lblAssetDesc->setParent(this);
  layContent->addWidget(lblAssetDesc);  // the mould's name, full width under its asset code
  AddFieldRow(QStringLiteral("lblCaptionMoldDivision"), QStringLiteral("Mold Division"),
              SideBySide(lblMoldDivisonDetail, lblMoldDivision));
  AddFieldRow(QStringLiteral("lblCaptionMountingCore"), QStringLiteral("Mounting Core"), lblMountingCore);
  AddFieldRow(QStringLiteral("lblCaptionMoldCore"), QStringLiteral("Core"), editMoldCore, editMoldCore);
  btnExecution = NewExecutionButton(this);
  layContent->addWidget(btnExecution);
  layContent->addStretch(1);

  AttachKeyboardSpacer(editMoldCore, nullptr);
  connect(editMoldNo, &QLineEdit::returnPressed, this, &TFrmRasMoldCoreChange::TaskEditMoldNoKeyDown);
  connect(editMoldCore, &QLineEdit::returnPressed, this, &TFrmRasMoldCoreChange::TaskBtnExecutionClick);
  connect(btnExecution, &QPushButton::clicked, this, &TFrmRasMoldCoreChange::TaskBtnExecutionClick);
}

void TFrmRasMoldCoreChange::FormShow() {
  TWorkScreen::FormShow();
  ClearScreen();
}

void TFrmRasMoldCoreChange::ClearScreen() {
  ClearMoldData();
  editMoldCore->clear();
  // Enabled before the focus call below, because Qt gives no keyboard focus to a disabled widget.
  editMoldNo->setEnabled(true);
  ClearAndFocus(editMoldNo);
}

// Leaves both edits alone, since it also runs at the start of a mould scan, when the text of
// editMoldNo is still needed.
void TFrmRasMoldCoreChange::ClearMoldData() {
  ClearLabels({lblAssetCode, lblAssetDesc, lblMoldDivision, lblMoldDivisonDetail, lblMountingCore});
}

void TFrmRasMoldCoreChange::TaskEditMoldNoKeyDown() {
  StartLockedTask([this](TTask& task) {
    // Clearing the old mould at the start means that a failed look-up leaves lblAssetCode empty,
    // and CheckExecution then refuses to go on with the previous mould's asset code.
    const std::optional<QString> moldNo = ReadScan(task, {.edit = editMoldNo,
                                                          .emptyKey = QStringLiteral("EmptyData"),
                                                          .begin = [this] { ClearMoldData(); },
                                                          .asScanned = true});
    if (!moldNo) return;
    ParamMoldReplacementSelectMoldNo(*moldNo);
    task.Ui([this] {
      if (!ActMoldReplacementSelectMoldNo()) return ClearAndFocus(editMoldNo);
      ReportTaken(TakenText(editMoldNo->text().trimmed()));
      editMoldNo->setEnabled(false);  // this mould is worked on until Clear or the replacement
      ClearAndFocus(editMoldCore);
    });
  });
}

// Checks in the order the worker fills the screen and stops at the first gap, so one run gives one
// refusal.
bool TFrmRasMoldCoreChange::CheckExecution() {
  if (editMoldNo->text().trimmed().isEmpty()) return Refuse(QStringLiteral("EmptyMoldNo"), editMoldNo);
  // A mould number that was typed but not looked up gets this far with no asset code and is
  // stopped here.
  if (lblAssetCode->text().isEmpty()) return Refuse(QStringLiteral("EmptyAssetCode"), nullptr);
  if (editMoldCore->text().trimmed().isEmpty()) return Refuse(QStringLiteral("EmptyInsertData"), editMoldCore);
  return true;
}

void TFrmRasMoldCoreChange::TaskBtnExecutionClick() {
  StartLockedTask([this](TTask& task) {
    // Check, request and update share one UI step, so the values checked are the values sent.
    task.Ui([this] {
      if (!CheckExecution()) return;
      ParamMoldReplacementUpdateExecution(lblAssetCode->text(), editMoldNo->text().trimmed(),
                                          editMoldCore->text().trimmed());
      // A failed update keeps the mould and its labels, so only the core has to be entered again.
      if (!ActMoldReplacementUpdateExecution()) return ClearAndFocus(editMoldCore);
      // Reported before ClearScreen, because the message takes its mould and core numbers from the
      // edits that ClearScreen empties.
      ReportDone(
          MessageText(QStringLiteral("CoreMounted")).arg(editMoldNo->text().trimmed(), editMoldCore->text().trimmed()));
      ClearScreen();
    });
  });
}

bool TFrmRasMoldCoreChange::ActMoldReplacementSelectMoldNo() {
  return Act<Op::MoldReplacementSelectMoldNo>(B_ActMoldReplacementSelectMoldNo, [this](const auto& mold) {
    lblAssetCode->setText(mold.R_ASSET_CODE);
    lblAssetDesc->setText(mold.R_ASSET_DESC);
    lblMoldDivision->setText(mold.R_DIVISION);
    // The division code goes unchanged into lblMoldDivision, while this label shows the message
    // text found for the same code under the prefix.
    lblMoldDivisonDetail->setText(MessageTextPrefixed(mold.R_DIVISION, QStringLiteral("ET_MST_MOLD:DIVISION:")));
    lblMountingCore->setText(mold.R_MOLD_CORE);
    return true;
  });
}

bool TFrmRasMoldCoreChange::ActMoldReplacementUpdateExecution() {
  return Act<Op::MoldReplacementUpdateExecution>(B_ActMoldReplacementUpdateExecution);
}

MARVOLT_WORK_SCREEN(TFrmRasMoldCoreChange)
