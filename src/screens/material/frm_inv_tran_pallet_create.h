#pragma once
// Create Pallet: lots and boxes of one warehouse are scanned into a list and put together on a
// new pallet.
#include <QLabel>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranPalletCreate : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranPalletCreate(const QString& category);

  QLineEdit* editLotId;
  QLabel* lblPalletId;
  TGrid* gridLotList;
  QPushButton* btnCreate;

  TBusyFlag B_ActCreatePalletSelectLot{false};
  TBusyFlag B_ActCreatePalletSelectCreate{false};

  // Columns of gridLotList: the lot's fields.
  static constexpr auto kLotColumns = RecordColumns<TCreatePalletSelectLotR>(TKeyDigits::One);
  enum {
    COL_MCODE = kLotColumns["MCODE"],
    COL_QTY = kLotColumns["QTY"],
    COL_LOT = kLotColumns["LOT"],
    COL_PQS = kLotColumns["PQS"],
    COL_SLCODE = kLotColumns["SLCODE"],
    COL_BOX_PQS = kLotColumns["BOX_PQS_ID"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskEditLotIdKeyDown();
  void TaskBtnCreateClick();
  bool ActCreatePalletSelectLot();
  bool ActCreatePalletSelectCreate();
};
