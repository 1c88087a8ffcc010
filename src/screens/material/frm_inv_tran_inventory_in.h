#pragma once
// Inbound Registration: a supplier delivery is loaded by its number, every delivered package's
// PQS label is scanned against the delivery's lines with running totals per line and item, and
// the whole delivery is received in one call once every line is covered.
#include <QTabWidget>
#include <QVector>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranInventoryIn : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranInventoryIn(const QString& category);

  QLineEdit* editDeliveryNumber;
  QPushButton* btnDeliveryNumber;
  QLabel* lblDeliveryQty;
  QLineEdit* editBarcode;
  QLabel* lblScanCount;
  QLabel* lblScanQty;
  QTabWidget* TabControl1;
  TGrid* gridLotList;
  TGrid* gridItem;
  TGrid* gridDeliveryList;
  QPushButton* btnReceive;
  QPushButton* btnDelete;

  // The delivery whose lines are loaded; empty when none.
  QString FSelectDeliveryNumber;
  TBusyFlag B_ActInboundRegistrationSelectDelivery{false};
  TBusyFlag B_ActInboundRegistrationSelectPlan{false};
  TBusyFlag B_ActInboundRegistrationSelectBarcode{false};
  TBusyFlag B_ActInboundRegistrationInsertReceive{false};

  enum { TAB_SCAN, TAB_ITEM, TAB_DELIVERY };
  // Columns of gridDeliveryList (the delivery's lines), gridLotList (the labels scanned: what each
  // tells and what the middle server knows of its item) and gridItem (the quantity scanned per line).
  static constexpr auto kDeliveryColumns = RecordColumns<TInboundRegistrationSelectDeliveryR>();
  static constexpr auto kLotColumns =
      GridColumns({"PQS", "MCODE", "QTY", "SERIAL", "ZBISMT", "MAKE_DATE", "LIFNR", "LIFNR_TXT", "MOLD_SEQ"});
  static constexpr auto kItemColumns = GridColumns({"RECEIPT_SEQ", "MCODE", "QTY", "COMPLETE"}, TKeyDigits::One);
  enum {
    DLV_QTY = kDeliveryColumns["QTY"],
    DLV_SEQ = kDeliveryColumns["RECEIPT_SEQ"],
    DLV_MCODE = kDeliveryColumns["MCODE"],
    DLV_ZBISMT = kDeliveryColumns["ZBISMT"]
  };
  enum {
    LOT_PQS = kLotColumns["PQS"],
    LOT_MCODE = kLotColumns["MCODE"],
    LOT_QTY = kLotColumns["QTY"],
    LOT_SERIAL = kLotColumns["SERIAL"],
    LOT_ZBISMT = kLotColumns["ZBISMT"],
    LOT_MAKE_DATE = kLotColumns["MAKE_DATE"],
    LOT_LIFNR = kLotColumns["LIFNR"],
    LOT_LIFNR_TXT = kLotColumns["LIFNR_TXT"],
    LOT_MOLD_SEQ = kLotColumns["MOLD_SEQ"]
  };
  enum {
    ITEM_SEQ = kItemColumns["RECEIPT_SEQ"],
    ITEM_MCODE = kItemColumns["MCODE"],
    ITEM_QTY = kItemColumns["QTY"],
    ITEM_COMPLETE = kItemColumns["COMPLETE"]
  };

 protected:
  void FormShow() override;
  // btnClear empties the delivery number box only; the loaded delivery and its scans stay.
  void ClearScreen() override;

 private:
  // A label that passed the screen's checks, with what its serial tells.
  struct TLabel {
    bool valid = false;
    QString pqs, mesItemNo, sapItemNo, serial, supplierCode, makeDate, moldSeq;
    double qty = 0;
  };
  // What each delivery line takes and which line each scan row belongs to. An item's scanned
  // quantity fills its lines in order, each up to its quantity (the last line takes any excess),
  // as the server books the receipt; a label is not split, and belongs to the line that takes the
  // most of it (the first of two that take as much), on which its lot is recorded.
  struct TAllocation {
    QVector<int> lineOfScan;        // delivery row per scan row; -1 when the item has no line
    QVector<double> scannedOfLine;  // per delivery row
  };

  void TaskEditDeliveryNumberKeyDown();
  void TaskEditBarcodeKeyDown();
  void TaskBtnDeleteClick();
  void TaskBtnReceiveClick();
  void btnDeliveryNumberClick();

  bool ActInboundRegistrationSelectPlan();
  bool ActInboundRegistrationSelectDelivery();
  bool ActInboundRegistrationSelectBarcode();
  bool ActInboundRegistrationInsertReceive();

  // Empties the grids, totals and the loaded delivery.
  void ClearDelivery();
  TLabel CheckLabel(const QString& barcode);
  // The refusal of a label that is listed already or would bring its item above the delivery
  // (empty when neither).
  QString LabelConflict(const QString& pqs, const QString& sapItemNo, double qty) const;
  double DeliveryQtyOfItem(const QString& sapItemNo) const;
  double ScannedQtyOfItem(const QString& sapItemNo) const;
  TAllocation Allocate() const;
  // The item grid, the totals and the highlights, derived from the delivery and scan grids.
  void RefreshTotals();
  QString ReceiveList() const;
};
