#pragma once
// Check Inventory: a scanned label, a typed item code or a search text resolves to one item,
// whose lots in stock (in all warehouses or one) are listed with the item's total stock.
#include <QComboBox>
#include <QLabel>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvViewStock : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvViewStock(const QString& category);

  QLineEdit* editItemNo;
  QPushButton* btnItemNo;
  QComboBox* cmbWarehouse;
  // The item the lots below are of: its number and its name, on the item name's row.
  QLabel* lblItemNo;
  QLabel* lblItemName;
  QLabel* lblStockQty;
  TGrid* gridStockList;
  QPushButton* btnInquiry;

  TBusyFlag B_ActCheckInventorySelectWarehouse{false};
  TBusyFlag B_ActCheckInventorySelectInquiry{false};
  TBusyFlag B_ActCheckInventorySelectStock{false};
  TBusyFlag B_ActCheckInventorySelectItem{false};

  // Columns of gridStockList: the fields of the item's lots.
  static constexpr auto kStockColumns = RecordColumns<TCheckInventorySelectInquiryR>(TKeyDigits::One);
  enum { COL_LOT = kStockColumns["LOT"], COL_PALLET = kStockColumns["PALLET"], COL_RACK_QTY = kStockColumns["RACK_QTY"] };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskViewWarehouse();
  void TaskBtnInquiryClick();
  void BtnItemNoClick();
  bool ActCheckInventorySelectWarehouse();
  bool ActCheckInventorySelectItem();
  bool ActCheckInventorySelectInquiry();
  bool ActCheckInventorySelectStock();
  bool ActItemName();
  void ShowItemName();

  // The item the last item look-up resolved, and the last item whose name is known, with its name.
  QString FItemCode;
  QString FItemNameOf;
  QString FItemName;
};
