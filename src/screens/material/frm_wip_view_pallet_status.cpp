/*
 * Shows the pallet that a scanned label belongs to, with its lots and a short summary per item.
 * One locked task makes two requests: the first turns the label into a pallet id, the second lists
 * that pallet's lots. FPalletId carries the id between them and is emptied before each new lookup.
 * The summary is worked out from the filled grid, not from the server's records.
 */
#include "screens/material/frm_wip_view_pallet_status.h"

#include <QHBoxLayout>

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "screens/material/pallet_box_screen.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
// Without a focus policy, a tap on such a field does not take the focus away from the barcode
// field.
QLineEdit* ReadOnlyEdit(const QString& name) {
  auto* edit = Named<QLineEdit>(name);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}
}  // namespace

TFrmWipViewPalletStatus::TFrmWipViewPalletStatus(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Pallet Status Inquiry"), category) {
  editBarcode = Named<QLineEdit>("editBarcode");
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Barcode"), editBarcode, editBarcode);
  // The read-only edits only show; Enter in them starts nothing.
  editPalletId = ReadOnlyEdit(QStringLiteral("editPalletId"));
  AddFieldRow(QStringLiteral("lblCaptionPalletId"), QStringLiteral("Pallet ID"), editPalletId);
  // The object names count from 1 and the arrays from 0: i = 0 gives editItem1, editItem1Qty and
  // lblCaptionItem1. Item and quantity share the row's width 3 to 2.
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
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  layContent->addWidget(gridLotList, 1);

  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmWipViewPalletStatus::TaskEditBarcodeKeyDown);
}

void TFrmWipViewPalletStatus::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editBarcode);
}

// Forgets the pallet but leaves editBarcode alone, since a scan in progress runs this too;
// ClearScreen empties that field itself.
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
    const std::optional<QString> barcode =
        ReadScan(task, {.edit = editBarcode, .emptyKey = QStringLiteral("EmptyData"), .begin = [this] { ResetPallet(); }});
    if (!barcode) return;
    ParamPalletStatusInquirySelectBarcode(FCategory, *barcode);
    // A failed lookup gives an empty id, which skips the list request below and leaves listed
    // false.
    const QString palletId = task.Ui([this] { return ActPalletStatusInquirySelectBarcode() ? FPalletId : QString(); });
    bool listed = false;
    if (!palletId.isEmpty()) {
      ParamPalletStatusInquirySelectList(FCategory, palletId);
      listed = task.Ui([this] { return ActPalletStatusInquirySelectList(); });
    }
    // Success is reported only when the list was read, but the field is emptied and focused either
    // way, so the next label can be scanned at once.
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
      QStringList row = GridRow<kLotColumns>(lot);
      // The type's code is replaced by its name for display, so later reads of this cell get the
      // name.
      row[COL_ZPTYPE] = ValueName(row[COL_ZPTYPE]);
      gridLotList->AppendRow(row);
    }
    // This has to follow the loop, because the summary reads the rows just appended.
    ShowItemSummary();
    return true;
  });
}

// The first three items in grid order, each with the sum of its quantities.
void TFrmWipViewPalletStatus::ShowItemSummary() {
  // Rows of A 5, B 3 and A 2 give A with 7 and B with 3. The third pair is not written and stays
  // blank from ResetPallet; a fourth item would be in the grid only.
  const QStringList items = DistinctColumn(gridLotList, COL_MCODE, 0);
  for (int i = 0; i < 3 && i < items.size(); ++i) {
    editItem[i]->setText(items[i]);
    editItemQty[i]->setText(NumberText(SumColumnRows(gridLotList, COL_QTY, RowsEqual(gridLotList, COL_MCODE, items[i]))));
  }
}

MARVOLT_WORK_SCREEN(TFrmWipViewPalletStatus)
