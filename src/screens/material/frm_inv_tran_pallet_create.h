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

  // Columns of gridLotList.
  enum { COL_MCODE, COL_QTY, COL_LOT, COL_PQS, COL_STEP, COL_SLCODE, COL_SPLCODE, COL_BOX_PQS };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskEditLotIdKeyDown();
  void TaskBtnCreateClick();
  bool ActCreatePalletSelectLot();
  bool ActCreatePalletSelectCreate();
};
