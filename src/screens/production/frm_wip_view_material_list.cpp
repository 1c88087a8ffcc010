/*
 * Searches items by a typed text and an optional item type, and hands one chosen item to the
 * opening screen. An inquiry clears the old list and choice, reads the inputs, sends the request
 * and fills the grid. Selecting a row copies its number and name into the toss fields, and Pick
 * then closes the form with ModalResult 1.
 */
#include "screens/production/frm_wip_view_material_list.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/grid_rows.h"

namespace {
// The item types of the plant's item master; the blank first item means all of them.
const QStringList kItemTypes{QStringLiteral("원재료"),   QStringLiteral("반제품"),   QStringLiteral("부산물"),
                             QStringLiteral("생산제품"), QStringLiteral("상품제품"), QStringLiteral("구매상품")};
}  // namespace

TFrmWipViewMaterialList::TFrmWipViewMaterialList(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Item Lookup"), category) {
  editItemNo = Named<QLineEdit>("editItemNo");
  AddFieldRow(QStringLiteral("lblCaptionItemNo"), QStringLiteral("Item No"), editItemNo, editItemNo);
  cmbItemType = Named<QComboBox>("cmbItemType");
  AddFieldRow(QStringLiteral("lblCaptionItemType"), QStringLiteral("Item type"), cmbItemType);
  gridMaterialList = new TGrid(QStringLiteral("gridMaterialList"), kItemColumns, this);
  gridMaterialList->FRefusedColumns = {COL_MCODE, COL_MAKTX};
  layContent->addWidget(gridMaterialList, 1);
  lblSelectedItemNo = Named<QLabel>("lblSelectedItemNo");
  AddFieldRow(QStringLiteral("lblCaptionSelectedItemNo"), QStringLiteral("Item No"), lblSelectedItemNo);
  btnInquiry = AddActionButton(QStringLiteral("btnInquiry"), QStringLiteral("Inquiry"));
  btnPick = AddActionButton(QStringLiteral("btnPick"), QStringLiteral("Pick"));

  connect(editItemNo, &QLineEdit::returnPressed, this, &TFrmWipViewMaterialList::TaskBtnInquiryClick);
  connect(btnInquiry, &QPushButton::clicked, this, &TFrmWipViewMaterialList::TaskBtnInquiryClick);
  connect(btnPick, &QPushButton::clicked, this, &TFrmWipViewMaterialList::BtnPickClick);
  // The choice is copied out when the row is selected, so Pick needs only the label and the toss
  // fields.
  connect(gridMaterialList, &TGrid::RowSelected, this, [this](int row) {
    FTossMatId = gridMaterialList->Cell(row, COL_MCODE);
    FTossMatDesc = gridMaterialList->Cell(row, COL_MAKTX);
    lblSelectedItemNo->setText(FTossMatId);
  });
}

void TFrmWipViewMaterialList::FormShow() {
  TWorkScreen::FormShow();
  btnKeyboard->show();  // the search text is typed, on the desktop too
  // The names must stay in the order of kItemTypes behind the blank item, because the inquiry
  // finds the type by its index.
  FillItems(cmbItemType, ValueNames(kItemTypes), true);
  cmbItemType->setCurrentIndex(0);
  ClearAndFocus(editItemNo);
}

// Nothing is handed over once the list it came from is gone.
void TFrmWipViewMaterialList::ClearChoice() {
  ClearGrid(gridMaterialList);
  lblSelectedItemNo->clear();
  FTossMatId.clear();
  FTossMatDesc.clear();
}

void TFrmWipViewMaterialList::ClearScreen() {
  ClearChoice();
  ClearAndFocus(editItemNo);
}

void TFrmWipViewMaterialList::TaskBtnInquiryClick() {
  StartLockedTask([this](TTask& task) {
    // The inputs are read in one step and handed out as a pair. With combo index 2,
    // kItemTypes.value(1) gives 반제품; the blank item gives an empty string, so no type narrows the
    // search.
    const auto [search, itemType] = task.Ui([this] {
      ClearChoice();
      const QString text = editItemNo->text().trimmed();
      if (text.isEmpty()) Refuse(QStringLiteral("EmptyData"), editItemNo);
      // The item type is sent as the plant keeps it, whatever name it shows (the blank item first).
      return std::pair{text, IsComboBlank(cmbItemType) ? QString() : kItemTypes.value(cmbItemType->currentIndex() - 1)};
    });
    // A refused empty text still comes back in the pair, so the task has to stop here before
    // anything is sent.
    if (search.isEmpty()) return;
    ParamItemLookupSelectItem(search, itemType);
    task.Ui([this] {
      if (ActItemLookupSelectItem()) ReportTaken(FoundText(gridMaterialList->rowCount()));
    });
  });
}

void TFrmWipViewMaterialList::BtnPickClick() {
  if (lblSelectedItemNo->text().isEmpty()) {
    Refuse(QStringLiteral("NeedSelectGrid"), nullptr);
    return;
  }
  // Set before closing: this value marks the close as a Pick.
  ModalResult = 1;
  CloseForm();
}

bool TFrmWipViewMaterialList::ActItemLookupSelectItem() {
  return Act<Op::ItemLookupSelectItem>(B_ActItemLookupSelectItem, [this](const auto& items) {
    // Rows are only appended, so the grid must have been emptied by ClearChoice earlier in the
    // same inquiry.
    for (const auto& item : items) {
      QStringList row = GridRow<kItemColumns>(item);
      row[COL_ZPTYPE] = ValueName(row[COL_ZPTYPE]);
      gridMaterialList->AppendRow(row);
    }
    return true;
  });
}
