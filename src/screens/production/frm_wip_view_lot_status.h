#pragma once
// Lot Status Inquiry: the master data, place and processing step of one scanned lot, the step
// written out as its status name.
#include "shell/controls.h"
#include "shell/screen.h"

class TFrmWipViewLotStatus : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmWipViewLotStatus(const QString& category);

  QLineEdit* editLotId;
  // The lot, label or box the results below are for, as it was looked up.
  QLineEdit* editResultLotId;
  QLineEdit* editItemNo;
  QLineEdit* editMesItemNo;
  QLineEdit* editCurrentProcess;
  QLineEdit* editRackLocation;
  QLineEdit* editQty;
  QLineEdit* editPallet;
  QLineEdit* editItemType;
  QLineEdit* editStep;
  QLineEdit* editStepMsg;

  TBusyFlag B_ActLotStatusInquirySelectLot{false};

 protected:
  void ClearScreen() override;
  void FormShow() override;

 private:
  QList<QLineEdit*> ResultEdits() const;
  void TaskEditLotIdKeyDown();
  bool ActLotStatusInquirySelectLot();

  QString FLookedUpLot;  // the scan being looked up
};
