#pragma once
// Check request list: the material requests of a period, to pick one for dispensing. Opened as a
// child of Dispensing Materials, which reads the picked request from the hand-back values.
#include <QComboBox>
#include <QDateEdit>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvViewRequestList : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvViewRequestList(const QString& category);

  QDateEdit* deFrom;
  QDateEdit* deTo;
  QComboBox* cmbOutType;
  TGrid* gridRequestList;
  QLabel* lblRequestNo;
  QPushButton* btnInquiry;
  QPushButton* btnPick;

  // The request the worker clicked, handed back when the list closes; empty when none.
  QString FTossRequestNo, FTossSlcodeFrom, FTossSlcodeTo, FTossLgortTxtFrom, FTossLgortTxtTo;
  TBusyFlag B_ActCheckRequestListSelectPlan{false};

  // Columns of gridRequestList: the requests' fields, their step by name.
  static constexpr auto kRequestColumns = RecordColumns<TCheckRequestListSelectPlanR>(
      {"OUT_NO", "LGORT_TXT_TO", "TO_SLCODE", "LGORT_TXT_FROM", "FROM_SLCODE", "OUT_DATE", "STEP", "OUT_TYPE", "FROM_PLANT",
       "TO_PLANT", "IN_USER", "IN_DT"});
  enum {
    COL_OUT_NO = kRequestColumns["OUT_NO"],
    COL_LGORT_TXT_TO = kRequestColumns["LGORT_TXT_TO"],
    COL_TO_SLCODE = kRequestColumns["TO_SLCODE"],
    COL_LGORT_TXT_FROM = kRequestColumns["LGORT_TXT_FROM"],
    COL_FROM_SLCODE = kRequestColumns["FROM_SLCODE"],
    COL_STEP = kRequestColumns["STEP"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ForgetPick();
  void PickRow(int row);
  void TaskBtnInquiryClick();
  void BtnPickClick();
  bool ActCheckRequestListSelectPlan();
};
