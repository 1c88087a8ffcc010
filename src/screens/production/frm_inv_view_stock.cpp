#include "screens/production/frm_inv_view_stock.h"

#include <QHBoxLayout>

#include "client/operations.h"
#include "core/text.h"
#include "screens/production/frm_wip_view_material_list.h"
#include "shell/caption_pass.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

TFrmInvViewStock::TFrmInvViewStock(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Check Inventory"), category) {
  auto* itemField = new QWidget;
  auto* itemRow = new QHBoxLayout(itemField);
  itemRow->setContentsMargins(0, 0, 0, 0);
  editItemNo = Named<QLineEdit>("editItemNo");
  btnItemNo = Named<QPushButton>("btnItemNo", QStringLiteral("..."));
  btnItemNo->setFixedWidth(48);
  editItemNo->setMinimumHeight(40);
  btnItemNo->setMinimumHeight(40);
  btnItemNo->setFocusPolicy(Qt::NoFocus);
  SetHint(btnItemNo, QStringLiteral("..."));
  itemRow->addWidget(editItemNo, 1);
  itemRow->addWidget(btnItemNo);
  AddFieldRow(QStringLiteral("lblCaptionItemNo"), QStringLiteral("Item No"), itemField, editItemNo);
  cmbWarehouse = Named<QComboBox>("cmbWarehouse");
  AddFieldRow(QStringLiteral("lblCaptionWarehouse"), QStringLiteral("Warehouse"), cmbWarehouse);
  auto* itemFound = new QWidget;
  auto* itemFoundRow = new QHBoxLayout(itemFound);
  itemFoundRow->setContentsMargins(0, 0, 0, 0);
  lblItemNo = Named<QLabel>("lblItemNo");
  lblItemNo->setMinimumWidth(1);  // a code longer than the row is cut, not the screen widened
  lblItemName = Named<QLabel>("lblItemName");
  lblItemName->setWordWrap(true);
  lblItemName->setMinimumWidth(1);  // a long name goes on to a second line, never widens the screen
  itemFoundRow->addWidget(lblItemNo);
  itemFoundRow->addWidget(lblItemName, 1);
  AddFieldRow(QStringLiteral("lblCaptionItemName"), QStringLiteral("Item name"), itemFound);
  lblStockQty = Named<QLabel>("lblStockQty");
  AddFieldRow(QStringLiteral("lblCaptionStockQty"), QStringLiteral("Stock Qty"), lblStockQty);
  gridStockList = new TGrid(QStringLiteral("gridStockList"), kStockColumns, this);
  layContent->addWidget(gridStockList, 1);
  btnInquiry = AddActionButton(QStringLiteral("btnInquiry"), QStringLiteral("Inquiry"));

  connect(editItemNo, &QLineEdit::returnPressed, this, &TFrmInvViewStock::TaskBtnInquiryClick);
  // Another item is being typed: the one named no longer describes it.
  connect(editItemNo, &QLineEdit::textEdited, this, [this] {
    lblItemNo->clear();
    lblItemName->clear();
  });
  connect(btnInquiry, &QPushButton::clicked, this, &TFrmInvViewStock::TaskBtnInquiryClick);
  connect(btnItemNo, &QPushButton::clicked, this, &TFrmInvViewStock::BtnItemNoClick);
}

void TFrmInvViewStock::FormShow() {
  TWorkScreen::FormShow();
  btnKeyboard->show();  // an item code may be typed, on the desktop too
  TaskViewWarehouse();
  ClearAndFocus(editItemNo);
}

void TFrmInvViewStock::ClearScreen() {
  ClearGrid(gridStockList);
  lblItemNo->clear();
  lblItemName->clear();
  lblStockQty->clear();
  cmbWarehouse->setCurrentIndex(-1);
  ClearAndFocus(editItemNo);
}

void TFrmInvViewStock::TaskViewWarehouse() {
  StartLoadTask([this] { ParamCheckInventorySelectWarehouse(FCategory); },
                [this] { return ActCheckInventorySelectWarehouse(); });
}

void TFrmInvViewStock::TaskBtnInquiryClick() {
  ClearGrid(gridStockList);
  lblStockQty->clear();
  StartScanTask(
      {.edit = editItemNo,
       .lookup =
           [this](TTask& task, const QString& search) {
             ParamCheckInventorySelectItem(FCategory, search);
             if (!task.Ui([this] { return ActCheckInventorySelectItem(); })) return false;
             // The rest of the chain asks for the item found, whatever the edit shows by now.
             const auto [item, warehouse] = task.Ui([this] {
               return std::pair{FItemCode, IsComboBlank(cmbWarehouse) ? QString() : CodePart(cmbWarehouse->currentText())};
             });
             // A label or a box names no item: its name is found as Item Lookup finds it,
             // once per item.
             if (task.Ui([this] { return FItemNameOf != FItemCode; })) {
               ParamItemLookupSelectItem(item, QString());
               task.Ui([this] { ActItemName(); });
             }
             ParamCheckInventorySelectInquiry(FCategory, item, warehouse);
             if (!task.Ui([this] { return ActCheckInventorySelectInquiry(); })) return false;
             ParamCheckInventorySelectStock(FCategory, item, warehouse);
             return task.Ui([this] { return ActCheckInventorySelectStock(); });
           },
       .emptyKey = QStringLiteral("EmptyData")});
}

void TFrmInvViewStock::BtnItemNoClick() {
  OpenChild<TFrmWipViewMaterialList>(
      [this](TFrmWipViewMaterialList& search, int modalResult) {
        if (modalResult != 1) return;
        editItemNo->setText(search.TossMatId());
        lblItemNo->setText(search.TossMatId());
        lblItemName->setText(search.TossMatDesc());
        FItemNameOf = search.TossMatId();
        FItemName = search.TossMatDesc();
        if (!IsBlank(editItemNo->text())) TaskBtnInquiryClick();
      },
      FCategory);
}

bool TFrmInvViewStock::ActCheckInventorySelectWarehouse() {
  return Act<Op::CheckInventorySelectWarehouse>(B_ActCheckInventorySelectWarehouse, [this](const auto& warehouses) {
    QStringList texts;
    for (const auto& warehouse : warehouses) texts << warehouse.R_SLCODE + QLatin1Char('.') + warehouse.R_LGORT_TXT;
    FillItems(cmbWarehouse, texts, true);
    cmbWarehouse->setCurrentIndex(0);
    return true;
  });
}

bool TFrmInvViewStock::ActCheckInventorySelectItem() {
  return Act<Op::CheckInventorySelectItem>(B_ActCheckInventorySelectItem, [this](const auto& item) {
    FItemCode = item.R_MCODE;
    editItemNo->setText(FItemCode);
    ShowItemName();
    return true;
  });
}

// The item found, by number, and by name where it is known already (a name handed over for another
// item does not describe this one).
void TFrmInvViewStock::ShowItemName() {
  lblItemNo->setText(FItemCode);
  lblItemName->setText(FItemCode == FItemNameOf ? FItemName : QString());
}

// The name helps the worker read the item; the lots do not depend on it. An item Item Lookup does
// not find, or a look-up that fails, leaves the number on its own, without a cue or a box.
bool TFrmInvViewStock::ActItemName() {
  const auto request = Op::ItemLookupSelectItem::Current();
  if (!request) return false;
  try {
    for (const auto& item : RowsOrNone<Op::ItemLookupSelectItem>(*request)) {
      if (item.R_MCODE != FItemCode) continue;  // the look-up finds every item holding the text
      FItemNameOf = item.R_MCODE;
      FItemName = item.R_MAKTX;
      ShowItemName();
      return true;
    }
  } catch (const TFailure&) {
  }
  return false;
}

bool TFrmInvViewStock::ActCheckInventorySelectInquiry() {
  return Act<Op::CheckInventorySelectInquiry>(B_ActCheckInventorySelectInquiry, [this](const auto& lots) {
    for (const auto& lot : lots) gridStockList->AppendRow(GridRow<kStockColumns>(lot));
    return true;
  });
}

bool TFrmInvViewStock::ActCheckInventorySelectStock() {
  return Act<Op::CheckInventorySelectStock>(B_ActCheckInventorySelectStock, [this](const auto& stock) {
    lblStockQty->setText(NumberText(stock.R_STOCK_QTY));
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmInvViewStock)
