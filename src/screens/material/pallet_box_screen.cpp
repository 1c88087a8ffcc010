#include "screens/material/pallet_box_screen.h"

#include "core/text.h"

TPalletBoxScreen::TPalletBoxScreen(const QString& formName, const QString& baseTitle, const QString& category,
                                   const QString& boxPqsCaption)
    : TWorkScreen(formName, baseTitle, category) {
  editPalletId = new QLineEdit;
  editPalletId->setObjectName(QStringLiteral("editPalletId"));
  editLotId = new QLineEdit;
  editLotId->setObjectName(QStringLiteral("editLotId"));
  AddFieldRow(QStringLiteral("lblCaptionPalletId"), QStringLiteral("Pallet ID"), editPalletId, editPalletId);
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID/Box ID"), editLotId, editLotId);
  lblPalletId = new QLabel(this);
  lblPalletId->setObjectName(QStringLiteral("lblPalletId"));
  lblPalletId->setAlignment(Qt::AlignCenter);
  lblPalletId->setMinimumHeight(32);
  layContent->addWidget(lblPalletId);
  gridLotList = new TGrid(QStringLiteral("gridLotList"),
                          {"Item No", "Qty", "Lot ID", "PQS", "Step", "Warehouse Code", "Supplier Material Code",
                           "User ID", "Processing date", "Processing time", "Pallet ID", boxPqsCaption},
                          this);
  gridLotList->FRefusedColumns = {COL_LOT, COL_PQS, COL_PALLET_ID};
  layContent->addWidget(gridLotList, 1);

  AttachKeyboardSpacer(editLotId, nullptr);  // Enter looks the box up, which readies the edit again
  connect(editPalletId, &QLineEdit::returnPressed, this, &TPalletBoxScreen::TaskEditPalletIdKeyDown);
  connect(editLotId, &QLineEdit::returnPressed, this, [this] { TaskEditLotIdKeyDown(); });
}

void TPalletBoxScreen::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editPalletId);
}

void TPalletBoxScreen::ResetPallet() {
  ClearGrid(gridLotList);
  FPalletId.clear();
  lblPalletId->clear();
  editLotId->clear();
}

void TPalletBoxScreen::ClearScreen() {
  ResetPallet();
  ClearAndFocus(editPalletId);
}

void TPalletBoxScreen::TaskEditPalletIdKeyDown() {
  StartLockedTask([this](TTask& task) {
    QString barcode = task.Ui([this] {
      ResetPallet();
      return editPalletId->text().trimmed();
    });
    if (IsPqs(barcode)) barcode = NormalizePqs(barcode);
    if (barcode.isEmpty()) {
      task.Ui([this] { Refuse(QStringLiteral("EmptyPalletId"), editPalletId); });
      return;
    }
    ParamSelectExist(barcode);
    const QString palletId = task.Ui([this] { return ActSelectExist() ? FPalletId : QString(); });
    const bool listed = !palletId.isEmpty() && ReloadPallet(task, palletId);
    task.Ui([&] {
      if (listed) ShowOutcome(TOutcome::Taken, TakenText(palletId));
      ReadyForNext(listed);
    });
  });
}

bool TPalletBoxScreen::ReloadPallet(TTask& task, const QString& palletId) {
  ParamSelectPallet(palletId);
  return task.Ui([this] { return ActSelectPallet(); });
}

void TPalletBoxScreen::ListAfterBoxChange(TTask& task, bool changed, const QString& palletId) {
  // A refused box leaves the pallet as it is listed: the next box goes into the box edit.
  if (!changed) return task.Ui([this] { ClearAndFocus(editLotId); });
  const bool listed = ReloadPallet(task, palletId);
  task.Ui([this, listed] { ReadyForNext(listed); });
}

void TPalletBoxScreen::ReadyForNext(bool listed) {
  if (listed) {
    editPalletId->clear();
    ClearAndFocus(editLotId);
  } else {
    editLotId->clear();
    ClearAndFocus(editPalletId);
  }
}
