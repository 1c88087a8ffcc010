#pragma once
// What Add Pallet Box and Remove Pallet Box share: one current pallet, chosen by scanning the
// pallet or any of its boxes, and its boxes listed as the middle server holds them.
#include <QLabel>

#include "core/messages.h"
#include "core/text.h"
#include "shell/controls.h"
#include "shell/grid_rows.h"
#include "shell/screen.h"

class TPalletBoxScreen : public TWorkScreen {
  Q_OBJECT
 public:
  TPalletBoxScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category);

  QLineEdit* editPalletId;
  QLineEdit* editLotId;
  QLabel* lblPalletId;
  TGrid* gridLotList;
  QString FPalletId;

  // Columns of gridLotList: the fields of the pallet's boxes, which both screens' answers share.
  static constexpr auto kLotColumns = RecordColumns<TAddPalletBoxSelectPalletR>();
  enum {
    COL_MCODE = kLotColumns["MCODE"],
    COL_QTY = kLotColumns["QTY"],
    COL_LOT = kLotColumns["LOT"],
    COL_PQS = kLotColumns["PQS"],
    COL_SLCODE = kLotColumns["SLCODE"],
    COL_PALLET_ID = kLotColumns["PALLET_ID"],
    COL_BOX_PQS = kLotColumns["BOX_PQS_ID"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;
  // Empties the pallet: grid, selection, current pallet and the box edit.
  void ResetPallet();

  // The screen's operations around the current pallet.
  virtual void ParamSelectExist(const QString& barcode) = 0;  // pool thread
  virtual bool ActSelectExist() = 0;
  virtual void ParamSelectPallet(const QString& palletId) = 0;  // pool thread
  virtual bool ActSelectPallet() = 0;
  // Enter in editLotId: the box scanned is sent against the current pallet.
  virtual void TaskEditLotIdKeyDown() = 0;

  // Lists the pallet's boxes afresh from the middle server; an empty pallet lists nothing.
  bool ReloadPallet(TTask& task, const QString& palletId);
  // The body of both screens' select-exist and select-pallet operation methods.
  template <class O>
  bool ActPalletOf(TBusyFlag& busy);
  template <class O>
  bool ActPalletBoxes(TBusyFlag& busy);
  // After a box was sent: changed, the pallet is listed afresh; refused, it stays as listed.
  void ListAfterBoxChange(TTask& task, bool changed, const QString& palletId);
  // After a change: ready for the next box when the pallet is listed, else for a pallet scan.
  void ReadyForNext(bool listed);

 private:
  void TaskEditPalletIdKeyDown();
};

template <class O>
bool TPalletBoxScreen::ActPalletOf(TBusyFlag& busy) {
  return Act<O>(busy, [this](const auto& found) {
    FPalletId = found.R_PALLET_ID;
    lblPalletId->setText(FPalletId);
    return true;
  });
}

template <class O>
bool TPalletBoxScreen::ActPalletBoxes(TBusyFlag& busy) {
  return ActRowsOrNone<O>(busy, [this](const auto& boxes) {
    // The grid is rebuilt as a whole, so that two listings never add the boxes twice.
    ClearGrid(gridLotList);
    for (const auto& box : boxes) gridLotList->AppendRow(GridRow<kLotColumns>(box));
    return true;
  });
}
