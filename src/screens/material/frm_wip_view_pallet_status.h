#pragma once
// Pallet Status Inquiry: any label of a pallet shows the pallet, its lots and the quantities of
// its first three items.
#include <array>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmWipViewPalletStatus : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmWipViewPalletStatus(const QString& category);

  QLineEdit* editBarcode;
  QLineEdit* editPalletId;
  // The item summary: editItem1 .. editItem3 with editItem1Qty .. editItem3Qty.
  std::array<QLineEdit*, 3> editItem;
  std::array<QLineEdit*, 3> editItemQty;
  TGrid* gridLotList;
  QString FPalletId;

  TBusyFlag B_ActPalletStatusInquirySelectBarcode{false};
  TBusyFlag B_ActPalletStatusInquirySelectList{false};

  // Columns of gridLotList: the pallet's lots.
  static constexpr auto kLotColumns = RecordColumns<TPalletStatusInquirySelectListR>();
  enum {
    COL_QTY = kLotColumns["QTY"],
    COL_MCODE = kLotColumns["MCODE"],
    COL_LOT = kLotColumns["LOT"],
    COL_ZPTYPE = kLotColumns["ZPTYPE"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ResetPallet();
  void ShowItemSummary();
  void TaskEditBarcodeKeyDown();
  bool ActPalletStatusInquirySelectBarcode();
  bool ActPalletStatusInquirySelectList();
};
