#pragma once
// Register Rack Location: lots of one item are scanned into a list and put into one rack of their
// warehouse. Under INV the item's home rack is proposed and the lots already in a rack are shown.
#include <QFrame>
#include <array>

#include "shell/controls.h"
#include "shell/screen.h"

class TFrmInvTranLotChangeLocation : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmInvTranLotChangeLocation(const QString& category);

  QLineEdit* editLotId;
  QLineEdit* editToRack;
  QFrame* recBorder1;
  QFrame* recBorder2;
  TGrid* gridLotList;
  TGrid* gridLocationList;
  QPushButton* btnExecution;

  QString FSelectMcode;  // item of the last accepted scan
  QString FMcodeRack;    // that item's home rack
  QString FViewRack;     // the rack whose lots gridLocationList shows
  TBusyFlag B_ActRegisterRackLocationSelectLot{false};
  TBusyFlag B_ActRegisterRackLocationSelectMcode{false};
  TBusyFlag B_ActRegisterRackLocationSelectRack{false};
  TBusyFlag B_ActRegisterRackLocationInsertExecution{false};

  // Columns of both grids: the lot's fields, in the order of the category, INV or any other.
  static constexpr auto kInvColumns = RecordColumns<TRegisterRackLocationSelectLotR>(
      {"RACK", "MCODE", "LOT", "QTY", "SLCODE", "PQS", "BOX_PQS_ID", "MAKE_DATE", "SPLCODE", "STEP"});
  static constexpr auto kShpColumns = RecordColumns<TRegisterRackLocationSelectLotR>(
      {"PQS", "BOX_PQS_ID", "QTY", "RACK", "MAKE_DATE", "MCODE", "LOT", "SLCODE", "SPLCODE", "STEP"});
  // The fields a lot row is looked up by, and their column in the category's order.
  enum TField { RACK, MCODE, LOT, SLCODE, FIELD_COUNT };
  int Col(TField field) const { return FColumn[field]; }

 protected:
  void FormShow() override;
  void ClearScreen() override;
  QString GridCaptionPrefix() const override;

 private:
  bool IsInv() const { return FCategory == QLatin1String("INV"); }
  template <class TLotRecord>
  QStringList RowOf(const TLotRecord& lot) const;

  void TaskEditLotIdKeyDown();
  void TaskEditToRackKeyDown();
  void TaskBtnExecutionClick();
  bool ActRegisterRackLocationSelectLot();
  bool ActRegisterRackLocationSelectMcode();
  bool ActRegisterRackLocationSelectRack();
  bool ActRegisterRackLocationInsertExecution();

  const std::array<int, FIELD_COUNT> FColumn;
};
