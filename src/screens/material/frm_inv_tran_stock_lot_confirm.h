#pragma once
// Count Inventory: the day's count list of the area (under SHP, of one warehouse) with the two
// counters; every scan registers one lot as counted on the server at once.
#include <QComboBox>
#include <QLabel>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranStockLotConfirm : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranStockLotConfirm(const QString& category);

  QLabel* lblRegDate;
  QComboBox* cmbWarehouse;
  QLabel* lblCaptionCounting;
  QLabel* lblCounting;
  QLabel* lblCaptionTarget;
  QLabel* lblTarget;
  QLineEdit* editCountLotId;
  TGrid* gridLotList;
  QPushButton* btnInquiry;

  QString FFlowCode;
  TBusyFlag B_ActCountInventorySelectOper{false};
  TBusyFlag B_ActCountInventorySelectList{false};
  TBusyFlag B_ActCountInventorySelectCountLot{false};
  TBusyFlag B_ActCountInventorySelectQty{false};

  // Columns of gridLotList: the fields of the count list's lots.
  static constexpr auto kLotColumns = RecordColumns<TCountInventorySelectListR>();
  enum {
    COL_MCODE = kLotColumns["MCODE"],
    COL_QTY = kLotColumns["QTY"],
    COL_LOT = kLotColumns["LOT"],
    COL_PQS = kLotColumns["PQS"],
    COL_BOX_PQS = kLotColumns["BOX_PQS_ID"],
    COL_PALLET = kLotColumns["PALLET"],
    COL_COUNT_YN = kLotColumns["COUNT_YN"]
  };
  // The background of a counted lot's row ("Count Yn" Y); the lots still to count are white.
  static inline const QColor kCountedColour = QColor(0xC8, 0xE6, 0xC9);

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  // The warehouse code chosen, empty for none (always empty under INV).
  QString ChosenWarehouse() const;
  // Today's date as the count list is asked for ("yyyy-mm-dd").
  static QString Today();
  void ClearList();
  void TaskViewOper();
  void TaskBtnInquiryClick();
  void TaskEditCountLotIdKeyDown();
  bool ActCountInventorySelectOper();
  bool ActCountInventorySelectList();
  bool ActCountInventorySelectCountLot();
  bool ActCountInventorySelectQty();

  // The list on screen: scans are registered against the warehouse and date it was asked for.
  QString FListWarehouse;
  QString FListDate;
};
