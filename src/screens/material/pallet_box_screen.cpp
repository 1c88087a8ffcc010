/*
 * Keeps one current pallet and the list of its boxes. A scan in the pallet edit empties the old
 * pallet, asks which pallet the barcode belongs to, then loads that pallet's boxes. The derived
 * screen supplies the requests and handles a scanned box, after which ListAfterBoxChange brings
 * the grid up to date. The Param calls run on the pool thread, so widgets and FPalletId are
 * reached through task.Ui.
 */
#include "screens/material/pallet_box_screen.h"

#include "core/text.h"

TPalletBoxScreen::TPalletBoxScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category)
    : TWorkScreen(screenClass, baseTitle, category) {
  editPalletId = Named<QLineEdit>("editPalletId");
  editLotId = Named<QLineEdit>("editLotId");
  AddFieldRow(QStringLiteral("lblCaptionPalletId"), QStringLiteral("Pallet ID"), editPalletId, editPalletId);
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID/Box ID"), editLotId, editLotId);
  lblPalletId = Named<QLabel>("lblPalletId", this);
  lblPalletId->setAlignment(Qt::AlignCenter);
  lblPalletId->setMinimumHeight(32);
  layContent->addWidget(lblPalletId);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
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
    const std::optional<QString> barcode = ReadScan(
        task, {.edit = editPalletId, .emptyKey = QStringLiteral("EmptyPalletId"), .begin = [this] { ResetPallet(); }});
    if (!barcode) return;
    ParamSelectExist(*barcode);
    // The id comes from the answer and not from the barcode, because a box of the pallet may have
    // been scanned. It is copied out inside task.Ui, so the pool thread works on its own copy.
    const QString palletId = task.Ui([this] { return ActSelectExist() ? FPalletId : QString(); });
    // With no pallet found the id is empty, and the && keeps the boxes from being requested.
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
  // Once the boxes are listed FPalletId holds the pallet, so its edit can be emptied and the focus
  // moves on to the box edit.
  if (listed) {
    editPalletId->clear();
    ClearAndFocus(editLotId);
  } else {
    editLotId->clear();
    ClearAndFocus(editPalletId);
  }
}
