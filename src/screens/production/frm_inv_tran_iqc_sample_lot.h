#pragma once
// Lot designation for IQC: a received lot waiting for incoming inspection (step RW) is scanned,
// its receipt data shown, and "Register" designates it as the sample lot of the inspection.
#include "shell/screen.h"

class TFrmInvTranIqcSampleLot : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranIqcSampleLot(const QString& category);

  QLineEdit* editLotId;
  QLabel* lblLotId;
  QLabel* lblPqs;
  QLabel* lblDeliveryNumber;
  QLabel* lblDeliverySeq;
  QLabel* lblItemNo;
  QLabel* lblStorageWarehouse;
  QLabel* lblStep;
  QLabel* lblProductionDate;
  QLabel* lblQty;
  QPushButton* btnRegister;

  TBusyFlag B_ActLotDesignationForIqcSelectLot{false};
  TBusyFlag B_ActLotDesignationForIqcUpdateRegister{false};

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ClearLotData();
  bool CheckRegister();
  void TaskEditLotIdKeyDown();
  void TaskBtnRegisterClick();
  bool ActLotDesignationForIqcSelectLot();
  bool ActLotDesignationForIqcUpdateRegister();
};
