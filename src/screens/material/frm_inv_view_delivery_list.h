#pragma once
// Check delivery order: the deliveries of a date range (and in-type), to pick one for the inbound
// registration screen instead of typing its number.
#include <QComboBox>
#include <QDateEdit>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvViewDeliveryList : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvViewDeliveryList(const QString& category);

  // The delivery number handed back to the opener; empty when nothing was picked.
  QString TossDeliveryNumber() const { return FTossDeliveryNumber; }

  QDateEdit* deFrom;
  QDateEdit* deTo;
  QComboBox* cmbInType;
  TGrid* gridDeliveryList;
  QLabel* lblDeliveryNumber;
  QPushButton* btnInquiry;
  QPushButton* btnPick;

  TBusyFlag B_ActCheckDeliveryOrderSelectDelivery{false};

  enum { COL_RECEIPT_NO, COL_LIFNR_TXT, COL_SLCODE, COL_DATE, COL_STEP, COL_SLNAME, COL_BPCODE, COL_IN_TYPE };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskBtnInquiryClick();
  void btnPickClick();
  bool ActCheckDeliveryOrderSelectDelivery();

  QString FTossDeliveryNumber;
};
