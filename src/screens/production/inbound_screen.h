#pragma once
// What Inbound Semi-finished and Product Inbound share: production lots and boxes are scanned
// into a list, counted and summed, and stored together into a warehouse and an optional rack.
#include <QComboBox>
#include <QLabel>

#include "core/text.h"
#include "shell/controls.h"
#include "shell/grid_rows.h"
#include "shell/screen.h"

class TInboundScreen : public TWorkScreen {
  Q_OBJECT
 public:
  // toWarehouse: the combo box of the target warehouse, where the worker chooses it.
  TInboundScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category,
                 QComboBox* toWarehouse = nullptr);

  QLineEdit* editBarcode;
  QLabel* lblScanCount;
  QLabel* lblScanSeparator;  // the "/" between count and quantity, shown only beside a count
  QLabel* lblScanQty;
  QLineEdit* editMoveRack;
  TGrid* gridLotList;
  QPushButton* btnWarehousing;

  // Columns of gridLotList: the fields of the lots scanned, which both screens' answers share.
  static constexpr auto kLotColumns = RecordColumns<TInboundSemiFinishedSelectLotR>();
  enum {
    COL_LOT = kLotColumns["LOT"],
    COL_PQSLOT = kLotColumns["PQSLOT"],
    COL_BOXID = kLotColumns["BOXID"],
    COL_POPQS = kLotColumns["POPQS"],
    COL_LOTQTY = kLotColumns["LOTQTY"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

  // The flags of the look-up and of the commit.
  // The look-up sends the label as it was scanned (trimmed), not a PQS label's normal form.
  virtual bool SendsAsScanned() const { return false; }
  virtual void ParamSelectLot(const QString& barcode) = 0;  // pool thread
  virtual bool ActSelectLot() = 0;
  // The warehouse the lots go into; empty while none is chosen.
  virtual QString TargetWarehouse() const = 0;
  virtual bool Warehousing(const QString& warehouse, const QString& rack, const QString& lots) = 0;

  // Appends the looked-up lots that are not listed yet, and shows count and quantity.
  template <class TLots>
  bool ShowLots(const TLots& lots);

 private:
  void TaskEditBarcodeKeyDown();
  void TaskBtnWarehousingClick();

 protected:
  QComboBox* const FToWarehouse;
};

template <class TLots>
bool TInboundScreen::ShowLots(const TLots& lots) {
  for (const auto& lot : lots) {
    if (FindRowEqual(gridLotList, COL_LOT, lot.R_LOT) >= 0) continue;  // listed under another label
    gridLotList->AppendRow(GridRow<kLotColumns>(lot));
  }
  lblScanCount->setText(QString::number(gridLotList->rowCount()));
  lblScanSeparator->show();
  lblScanQty->setText(NumberText(SumColumn(gridLotList, COL_LOTQTY)));
  return true;
}
