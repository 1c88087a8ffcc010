#include "screens/material/frm_wip_view_pallet_status.h"

#include <QHBoxLayout>

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "screens/material/pallet_box_screen.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
QLineEdit* ReadOnlyEdit(const QString& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}
}  // namespace

TFrmWipViewPalletStatus::TFrmWipViewPalletStatus(const QString& category)
    : TWorkScreen(QStringLiteral("FrmWipViewPalletStatus"), QStringLiteral("Pallet Status Inquiry"), category) {
  editBarcode = new QLineEdit;
  editBarcode->setObjectName(QStringLiteral("editBarcode"));
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Barcode"), editBarcode, editBarcode);
  // The read-only edits only show; Enter in them starts nothing.
  editPalletId = ReadOnlyEdit(QStringLiteral("editPalletId"));
  AddFieldRow(QStringLiteral("lblCaptionPalletId"), QStringLiteral("Pallet ID"), editPalletId);
  for (int i = 0; i < 3; ++i) {
    const QString item = QStringLiteral("Item%1").arg(i + 1);
    editItem[i] = ReadOnlyEdit(QStringLiteral("edit") + item);
    editItemQty[i] = ReadOnlyEdit(QStringLiteral("edit") + item + QStringLiteral("Qty"));
    editItemQty[i]->setAlignment(Qt::AlignRight);
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(editItem[i], 3);
    row->addWidget(editItemQty[i], 2);
    AddFieldRow(QStringLiteral("lblCaption") + item, item, pair);
  }
  gridLotList = new TGrid(QStringLiteral("gridLotList"),
                          {"PQS", "BOX PQS", "Qty", "Item No", "MES Item No", "Lot ID", "Step", "Warehouse Code",
                           "Supplier Material Code", "Rack", "Item type", "User ID", "Processing date",
                           "Processing time", "Pallet ID"},
                          this);
  layContent->addWidget(gridLotList, 1);

  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmWipViewPalletStatus::TaskEditBarcodeKeyDown);
}

void TFrmWipViewPalletStatus::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editBarcode);
}

void TFrmWipViewPalletStatus::ResetPallet() {
  ClearGrid(gridLotList);
  FPalletId.clear();
  editPalletId->clear();
  for (int i = 0; i < 3; ++i) {
    editItem[i]->clear();
    editItemQty[i]->clear();
  }
}

void TFrmWipViewPalletStatus::ClearScreen() {
  ResetPallet();
  ClearAndFocus(editBarcode);
}

void TFrmWipViewPalletStatus::TaskEditBarcodeKeyDown() {
  StartLockedTask([this](TTask& task) {
    QString barcode = task.Ui([this] {
      ResetPallet();
      return editBarcode->text().trimmed();
    });
    if (IsPqs(barcode)) barcode = NormalizePqs(barcode);
    if (barcode.isEmpty()) {
      task.Ui([this] { Refuse(QStringLiteral("EmptyData"), editBarcode); });
      return;
    }
    ParamPalletStatusInquirySelectBarcode(FCategory, barcode);
    const QString palletId = task.Ui([this] { return ActPalletStatusInquirySelectBarcode() ? FPalletId : QString(); });
    bool listed = false;
    if (!palletId.isEmpty()) {
      ParamPalletStatusInquirySelectList(FCategory, palletId);
      listed = task.Ui([this] { return ActPalletStatusInquirySelectList(); });
    }
    task.Ui([&] {
      if (listed) ReportTaken(TakenText(palletId));
      ClearAndFocus(editBarcode);
    });
  });
}

bool TFrmWipViewPalletStatus::ActPalletStatusInquirySelectBarcode() {
  return Act<Op::PalletStatusInquirySelectBarcode>(B_ActPalletStatusInquirySelectBarcode, [this](const auto& found) {
    FPalletId = found.R_PALLET_ID;
    editPalletId->setText(FPalletId);
    return true;
  });
}

// A pallet whose boxes have all been taken off is still a pallet: it shows with no rows.
bool TFrmWipViewPalletStatus::ActPalletStatusInquirySelectList() {
  return ActRowsOrNone<Op::PalletStatusInquirySelectList>(B_ActPalletStatusInquirySelectList, [this](const auto& lots) {
    ClearGrid(gridLotList);
    for (const auto& lot : lots) {
      QStringList row = GridRow(lot);
      row[COL_ZPTYPE] = ValueName(row[COL_ZPTYPE]);
      gridLotList->AppendRow(row);
    }
    FitColumns(gridLotList, 1.5);
    ShowItemSummary();
    return true;
  });
}

// The first three items in grid order, each with the sum of its quantities.
void TFrmWipViewPalletStatus::ShowItemSummary() {
  const QStringList items = DistinctColumn(gridLotList, COL_MCODE, 0);
  for (int i = 0; i < 3 && i < items.size(); ++i) {
    editItem[i]->setText(items[i]);
    editItemQty[i]->setText(NumberText(SumColumnRows(gridLotList, COL_QTY, RowsEqual(gridLotList, COL_MCODE, items[i]))));
  }
}

MARVOLT_WORK_SCREEN(TFrmWipViewPalletStatus)
