#pragma once
// Lot Picking List: one scanned label of a product shows its item, its stock, the three racks that
// hold the most of it and the ship orders still waiting for it; "Pick" opens Lot Picking for the
// chosen order.
#include "shell/controls.h"
#include "shell/screen.h"

class TFrmWipViewSalesOrderList : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmWipViewSalesOrderList(const QString& category);

  QLineEdit* editLotId;
  QLabel* lblItemNo;
  QLabel* lblStockQty;
  QLabel* lblRack[3];
  QLabel* lblStockRackQty[3];
  TGrid* gridOrderList;
  QPushButton* btnPick;

  QString FMaterial;
  TBusyFlag B_ActLotPickingSelectBox{false};
  TBusyFlag B_ActLotPickingSelectLocation{false};
  TBusyFlag B_ActLotPickingSelectList{false};

  // Columns of gridOrderList: the open orders' fields.
  static constexpr auto kOrderColumns = RecordColumns<TLotPickingSelectListR>(TKeyDigits::One);
  enum {
    COL_SHIP_ORDER = kOrderColumns["SHIP_ORDER"],
    COL_CUSTOMER_ID = kOrderColumns["CUSTOMER_ID"],
    COL_CUSTOMER_DESC = kOrderColumns["CUSTOMER_DESC"],
    COL_LOCATION_ID = kOrderColumns["DELIVERY_LOCATION_ID"],
    COL_PLAN_QTY = kOrderColumns["PLAN_QTY"],
    COL_PICKING_QTY = kOrderColumns["PICKING_QTY"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ClearData();
  void TaskEditLotIdKeyDown();
  void btnPickClick();
  bool ActLotPickingSelectBox();
  bool ActLotPickingSelectLocation();
  bool ActLotPickingSelectList();
};
