#pragma once
// What Mold Outbound and Mold Inbound share: a mould number is looked up, its asset code, name and
// division shown, and "Execution" records the mould leaving or returning to storage together with
// one more input (outbound: a comment; inbound: the rack it is stored at).
#include "shell/screen.h"

class TMoldStorageScreen : public TWorkScreen {
  Q_OBJECT
 public:
  QLineEdit* editMoldNo;
  QLabel* lblMoldNo;
  QLabel* lblAssetCode;
  QLabel* lblMoldName;
  QLabel* lblMassProduction;
  QPushButton* btnExecution;

 protected:
  // The second input: its edit and caption label names and its caption.
  struct TSecondInput {
    const char* edit;
    const char* caption;
    const char* hint;
  };
  TMoldStorageScreen(const QMetaObject& screenClass, const QString& title, const QString& category, TSecondInput second,
                     TBusyFlag& lookUpBusy, TBusyFlag& commitBusy);

  QLineEdit* SecondInput() const { return FSecondInput; }

  void FormShow() override;
  void ClearScreen() override;

  // The look-up (keepSecondInput: started from the second input, whose text stays) and the commit.
  void StartLookUp(bool keepSecondInput);
  void StartCommit();

  // The screen's operations: fill installs the request records, act runs the operation method.
  virtual void FillLookUp(const QString& moldNo) = 0;
  virtual bool ActLookUp() = 0;
  virtual void FillCommit(const QString& moldNo, const QString& assetCode, const QString& secondInput) = 0;
  virtual bool ActCommit() = 0;
  // The result line's text once the commit has recorded the mould.
  virtual QString DoneText(const QString& moldNo, const QString& secondInput) const = 0;

  // Shows a looked-up mould; the mould number is the one that was sent.
  template <class R>
  bool ShowMold(const R& mold) {
    lblMoldNo->setText(FSentMoldNo);
    lblAssetCode->setText(mold.R_ASSET_CODE);
    lblMoldName->setText(mold.R_ASSET_DESC);
    lblMassProduction->setText(mold.R_DIVISION);
    return true;
  }

 private:
  void ClearMoldData();

  QLineEdit* FSecondInput;
  TBusyFlag& FLookUpBusy;
  TBusyFlag& FCommitBusy;
  QString FSentMoldNo;
};
