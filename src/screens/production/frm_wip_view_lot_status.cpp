#include "screens/production/frm_wip_view_lot_status.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/screen_registry.h"

namespace {
// The ten read-only results are lower than an edit the worker taps, so that the eleven rows fit
// the handheld's screen.
constexpr int kResultHeight = 30;
}  // namespace

TFrmWipViewLotStatus::TFrmWipViewLotStatus(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Lot Status Inquiry"), category) {
  editLotId = Named<QLineEdit>("editLotId");
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID"), editLotId, editLotId);
  const struct {
    QLineEdit*& field;
    const char* name;
    const char* caption;
  } results[] = {{editResultLotId, "editResultLotId", "Lot/Box ID"},
                 {editItemNo, "editItemNo", "Item No"},
                 {editMesItemNo, "editMesItemNo", "MES Item No"},
                 {editCurrentProcess, "editCurrentProcess", "Current process"},
                 {editRackLocation, "editRackLocation", "Rack Location"},
                 {editQty, "editQty", "Qty"},
                 {editPallet, "editPallet", "PALLET"},
                 {editItemType, "editItemType", "Item type"}};
  for (const auto& result : results) {
    result.field = Named<QLineEdit>(result.name);
    const QString field = QLatin1String(result.name).mid(4);
    AddFieldRow(QStringLiteral("lblCaption") + field, QLatin1String(result.caption), result.field);
  }
  // The status name, often long, takes the whole width below the step code.
  editStep = Named<QLineEdit>("editStep");
  AddFieldRow(QStringLiteral("lblCaptionStep"), QStringLiteral("Step"), editStep);
  editStepMsg = Named<QLineEdit>("editStepMsg");
  editStepMsg->setParent(this);
  layContent->addWidget(editStepMsg);
  layContent->addStretch(1);

  connect(editLotId, &QLineEdit::returnPressed, this, &TFrmWipViewLotStatus::TaskEditLotIdKeyDown);
  // The results are read, never typed into: they take no focus, so every scan goes to the lot edit.
  for (QLineEdit* result : ResultEdits()) {
    result->setReadOnly(true);
    result->setMinimumHeight(kResultHeight);
  }
}

QList<QLineEdit*> TFrmWipViewLotStatus::ResultEdits() const {
  return {editResultLotId, editItemNo, editMesItemNo, editCurrentProcess, editRackLocation,
          editQty,         editPallet, editItemType,  editStep,           editStepMsg};
}

void TFrmWipViewLotStatus::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editLotId);
}

void TFrmWipViewLotStatus::ClearScreen() {
  for (QLineEdit* result : ResultEdits()) result->clear();
  ClearAndFocus(editLotId);
}

void TFrmWipViewLotStatus::TaskEditLotIdKeyDown() {
  if (B_ActLotStatusInquirySelectLot) return;
  for (QLineEdit* result : ResultEdits()) result->clear();
  StartScanTask({.edit = editLotId, .lookup = [this](TTask& task, const QString& lot) {
                   ParamLotStatusInquirySelectLot(FCategory, lot);
                   return task.Ui([this, lot] {
                     FLookedUpLot = lot;
                     return ActLotStatusInquirySelectLot();
                   });
                 }});
}

bool TFrmWipViewLotStatus::ActLotStatusInquirySelectLot() {
  return Act<Op::LotStatusInquirySelectLot>(B_ActLotStatusInquirySelectLot, [this](const auto& lot) {
    // The answer does not name the lot: the results are shown with what was asked for.
    editResultLotId->setText(FLookedUpLot);
    editItemNo->setText(lot.R_MCODE);
    editMesItemNo->setText(lot.R_ZBISMT);
    editCurrentProcess->setText(lot.R_SLCODE);
    editRackLocation->setText(lot.R_RACK);
    editQty->setText(NumberText(lot.R_QTY));
    editPallet->setText(lot.R_PALLET_ID);
    editItemType->setText(ValueName(lot.R_ZPTYPE));
    editStep->setText(lot.R_STEP);
    // The status name is kept by area, table and step; an unknown one shows as its key.
    editStepMsg->setText(MessageText(FCategory + QLatin1Char(':') + lot.R_TABLE_NAME + QLatin1Char(':') + lot.R_STEP));
    for (QLineEdit* result : ResultEdits()) result->setCursorPosition(0);  // the start of a long text shows
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmWipViewLotStatus)
