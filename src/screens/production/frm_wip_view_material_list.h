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

  // Columns of gridMaterialList: the items' fields, their item type by name.
  static constexpr auto kItemColumns = RecordColumns<TItemLookupSelectItemR>(TKeyDigits::One);
  enum {
    COL_MCODE = kItemColumns["MCODE"],
    COL_ZBISMT = kItemColumns["ZBISMT"],
    COL_MAKTX = kItemColumns["MAKTX"],
    COL_ZPTYPE = kItemColumns["ZPTYPE"]
  };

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
