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

  // Columns of gridDeliveryList: the deliveries' fields, their step by name.
  static constexpr auto kDeliveryColumns = RecordColumns<TCheckDeliveryOrderSelectDeliveryR>(
      {"RECEIPT_NO", "LIFNR_TXT", "RECEIPT_SLCODE", "RECEIPT_DATE", "STEP", "SLNAME", "BPCODE", "IN_TYPE"}, TKeyDigits::One);
  enum { COL_RECEIPT_NO = kDeliveryColumns["RECEIPT_NO"], COL_STEP = kDeliveryColumns["STEP"] };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void TaskBtnInquiryClick();
  void btnPickClick();
  bool ActCheckDeliveryOrderSelectDelivery();

  QString FTossDeliveryNumber;
};
