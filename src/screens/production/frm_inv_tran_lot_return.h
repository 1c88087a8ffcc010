#pragma once
// Return Material: issued lots are scanned back from the line and registered as one return of a
// chosen type; the server answers with the return's receipt number.
#include <QComboBox>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranLotReturn : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranLotReturn(const QString& category);

  QLineEdit* editPqs;
  QLabel* lblReturnRequestNo;
  TGrid* gridLotList;
  QComboBox* cmbReturnType;
  QPushButton* btnSave;

  TBusyFlag B_ActReturnMaterialSelectLot{false};
  TBusyFlag B_ActReturnMaterialSelectSave{false};

  // Columns of gridLotList: the fields of the lots going back.
  static constexpr auto kLotColumns = RecordColumns<TReturnMaterialSelectLotR>();
  enum { COL_PQS = kLotColumns["PQS"], COL_MCODE = kLotColumns["MCODE"], COL_QTY = kLotColumns["QTY"] };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ClearList();
  void TaskEditPqsKeyDown();
  void TaskBtnSaveClick();
  bool ActReturnMaterialSelectLot();
  bool ActReturnMaterialSelectSave();
};
