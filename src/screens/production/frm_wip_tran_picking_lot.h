#pragma once
// Lot Picking: lots and boxes are scanned against one ship order, oldest first and never beyond
// the order quantity, and registered together once they make up the order exactly. Opened by
// "Pick" on the Lot Picking List, which starts over whenever this screen closes.
#include "shell/controls.h"
#include "shell/screen.h"

// The order handed over by the picking list.
struct TPickOrder {
  QString shipOrder;
  QString customerId;
  QString customerNm;
  QString material;
  double orderQty = 0;
  double processingQty = 0;  // picked so far, as the list showed it
};

class TFrmWipTranPickingLot : public TWorkScreen {
  Q_OBJECT
 public:
  TFrmWipTranPickingLot(const QString& category, const TPickOrder& order);

  QLabel* lblDeliveryNumber;
  QLabel* lblCustomerId;
  QLabel* lblCustomerNm;
  QLineEdit* editBarcode;
  QLabel* lblOrderQty;
  QLabel* lblProcessingQty;
  QLabel* lblItemNo;
  TGrid* gridLotList;
  QPushButton* btnRegister;
  QPushButton* btnDelete;

  const QString FShipOrder;
  const QString FCustomerId;
  const QString FCustomerNm;
  const QString FMaterial;
  const double FOrderQty;
  const double FProcessingQty;

  TBusyFlag B_ActPickingLotSelectList{false};
  TBusyFlag B_ActPickingLotSelectFifo{false};
  TBusyFlag B_ActPickingLotSelectBarcode{false};
  TBusyFlag B_ActPickingLotInsertExecution{false};
  // The rows of the label being scanned, listed once the first-in-first-out look-up has passed.
  QList<QStringList> FScannedLots;
  double FPickedWithScanned = 0;  // the picked quantity once they are listed

  // Columns of gridLotList: the fields of the order's lots and of the lots scanned, and each one's
  // State.
  static constexpr auto kLotColumns =
      GridColumns({"PQS", "BOX_PQS_ID", "QTY", "MCODE", "STATE", "LOT", "BOX_ID", "PICKING_DATE", "PICKING_TIME"});
  enum {
    COL_PQS = kLotColumns["PQS"],
    COL_BOX_PQS = kLotColumns["BOX_PQS_ID"],
    COL_QTY = kLotColumns["QTY"],
    COL_MCODE = kLotColumns["MCODE"],
    COL_STATE = kLotColumns["STATE"],
    COL_LOT = kLotColumns["LOT"],
    COL_BOX_ID = kLotColumns["BOX_ID"],
    COL_DATE = kLotColumns["PICKING_DATE"],
    COL_TIME = kLotColumns["PICKING_TIME"]
  };
  // The State of a row: registered against the order, or scanned on this visit.
  static inline const QString kFix = QStringLiteral("Fix");
  static inline const QString kScan = QStringLiteral("Scan");

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  double PickedQty() const;
  void ListScannedLots();
  QStringList ScannedUnits() const;
  void TaskViewList();
  void TaskEditBarcodeKeyDown();
  void TaskBtnRegisterClick();
  void TaskBtnDeleteClick();
  bool ActPickingLotSelectList();
  bool ActPickingLotSelectFifo();
  bool ActPickingLotSelectBarcode();
  bool ActPickingLotInsertExecution();
};
