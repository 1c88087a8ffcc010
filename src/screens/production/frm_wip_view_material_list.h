#pragma once
// Item Lookup: items whose number, MES number or name hold a text, optionally of one item type;
// "Pick" hands the chosen item back to the screen that opened it.
#include <QComboBox>
#include <QLabel>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmWipViewMaterialList : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmWipViewMaterialList(const QString& category);

  QLineEdit* editItemNo;
  QComboBox* cmbItemType;
  TGrid* gridMaterialList;
  QLabel* lblSelectedItemNo;
  QPushButton* btnInquiry;
  QPushButton* btnPick;

  // The item handed over when the screen closes by "Pick" (ModalResult 1).
  QString TossMatId() const { return FTossMatId; }
  QString TossMatDesc() const { return FTossMatDesc; }

  TBusyFlag B_ActItemLookupSelectItem{false};

  // Columns of gridMaterialList.
  enum { COL_MCODE, COL_ZBISMT, COL_MAKTX, COL_ZPTYPE, COL_MEINS };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ClearChoice();
  void TaskBtnInquiryClick();
  void BtnPickClick();
  bool ActItemLookupSelectItem();

  QString FTossMatId;
  QString FTossMatDesc;
};
