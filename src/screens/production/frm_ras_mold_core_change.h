#pragma once
// Mold Replacement: a mould is looked up, its mounted core shown, and another core is recorded as
// mounted. The mould number stays locked from the look-up until Clear or the replacement.
#include "shell/screen.h"

class TFrmRasMoldCoreChange : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmRasMoldCoreChange(const QString& category);

  QLineEdit* editMoldNo;
  QLabel* lblAssetCode;
  QLabel* lblAssetDesc;
  QLabel* lblMoldDivision;
  QLabel* lblMoldDivisonDetail;
  QLabel* lblMountingCore;
  QLineEdit* editMoldCore;
  QPushButton* btnExecution;

  TBusyFlag B_ActMoldReplacementSelectMoldNo{false};
  TBusyFlag B_ActMoldReplacementUpdateExecution{false};

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ClearMoldData();
  bool CheckExecution();
  void TaskEditMoldNoKeyDown();
  void TaskBtnExecutionClick();
  bool ActMoldReplacementSelectMoldNo();
  bool ActMoldReplacementUpdateExecution();
};
