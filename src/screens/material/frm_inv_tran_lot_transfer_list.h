#pragma once
// Dispensing Materials: a material request is loaded with its item lines; a line is opened in
// Material Movement to issue its lots, and the request is reloaded when that screen closes.
#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranLotTransferList : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranLotTransferList(const QString& category);

  QLineEdit* editOutRequestNo;
  QPushButton* btnOutRequestNo;
  QLabel* lblSlcodeFrom;
  QLabel* lblSlcodeTo;
  TGrid* gridReqMatList;
  QPushButton* btnMaterialMovement;

  // The request whose lines are listed; empty when none.
  QString FOutRequestNo;
  TBusyFlag B_ActDispensingMaterialsSelectPlan{false};
  TBusyFlag B_ActDispensingMaterialsSelectItem{false};
  // The lines read by the last item look-up, not yet shown, and whether each is issued in full.
  QList<QStringList> FLines;
  bool FLinesIssuedInFull = false;

  // Columns of gridReqMatList: the request's lines.
  static constexpr auto kLineColumns = RecordColumns<TDispensingMaterialsSelectItemR>();
  enum {
    COL_MCODE = kLineColumns["MCODE"],
    COL_QTY = kLineColumns["QTY"],
    COL_SCAN_QTY = kLineColumns["SCAN_QTY"],
    COL_OUT_SEQ = kLineColumns["OUT_SEQ"],
    COL_FROM_SLCODE = kLineColumns["FROM_SLCODE"],
    COL_TO_SLCODE = kLineColumns["TO_SLCODE"],
    COL_STOCK_QTY = kLineColumns["STOCK_QTY"]
  };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ClearRequest();
  void TaskEditOutRequestNoKeyDown();
  // Reads the request in the edit: its plan, then its lines; after an issue, its lines first.
  void LoadRequest(bool afterIssue);
  // A request whose every line is issued: the screen is cleared and says so.
  void EndCompletedRequest(const QString& outRequestNo);
  void ShowLines();
  void BtnOutRequestNoClick();
  void BtnMaterialMovementClick();
  void ReloadRequest();
  bool ActDispensingMaterialsSelectPlan();
  bool ActDispensingMaterialsSelectItem();
};
