#include "screens/material/frm_inv_tran_lot_change_location.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/content_rows.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
// The columns of the fields looked up, in TField order, in one order of the columns.
consteval std::array<int, TFrmInvTranLotChangeLocation::FIELD_COUNT> LookedUpColumns(const auto& columns) {
  return {columns["RACK"], columns["MCODE"], columns["LOT"], columns["SLCODE"]};
}
constexpr auto kInvLookedUp = LookedUpColumns(TFrmInvTranLotChangeLocation::kInvColumns);
constexpr auto kShpLookedUp = LookedUpColumns(TFrmInvTranLotChangeLocation::kShpColumns);
}  // namespace

TFrmInvTranLotChangeLocation::TFrmInvTranLotChangeLocation(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Register Rack Location"), category),
      FColumn(IsInv() ? kInvLookedUp : kShpLookedUp) {
  editLotId = Named<QLineEdit>("editLotId");
  editToRack = Named<QLineEdit>("editToRack");
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID"), editLotId, editLotId);
  AddFieldRow(QStringLiteral("lblCaptionToRack"), QStringLiteral("To Rack"), editToRack, editToRack);
  const auto& columns = IsInv() ? kInvColumns : kShpColumns;
  gridLotList = new TGrid(QStringLiteral("gridLotList"), columns);
  gridLotList->FRefusedColumns = {Col(LOT)};
  gridLocationList = new TGrid(QStringLiteral("gridLocationList"), columns);
  recBorder1 = Framed(QStringLiteral("recBorder1"), gridLotList);
  recBorder2 = Framed(QStringLiteral("recBorder2"), gridLocationList);
  // The scanned lots take two fifths of the height, the rack's lots the rest.
  layContent->addWidget(recBorder1, 2);
  layContent->addWidget(recBorder2, 3);
  recBorder2->setVisible(IsInv());
  btnExecution = AddActionButton(QStringLiteral("btnExecution"), QStringLiteral("Execution"));

  // Under INV, Enter in the rack box shows the rack's lots; elsewhere it only ends the typing, and
  // the next label scanned goes into the lot edit.
  AttachKeyboardSpacer(editToRack, IsInv() ? nullptr : editLotId);
  connect(editLotId, &QLineEdit::returnPressed, this, &TFrmInvTranLotChangeLocation::TaskEditLotIdKeyDown);
  connect(editToRack, &QLineEdit::returnPressed, this, [this] {
    if (IsInv()) TaskEditToRackKeyDown();
  });
  connect(btnExecution, &QPushButton::clicked, this, &TFrmInvTranLotChangeLocation::TaskBtnExecutionClick);
}

QString TFrmInvTranLotChangeLocation::GridCaptionPrefix() const {
  return IsInv() ? QStringLiteral("INV") : QStringLiteral("SHP");
}

void TFrmInvTranLotChangeLocation::FormShow() {
  TWorkScreen::FormShow();
  ClearScreen();
}

void TFrmInvTranLotChangeLocation::ClearScreen() {
  ClearGrid(gridLotList);
  ClearGrid(gridLocationList);
  FViewRack.clear();
  FSelectMcode.clear();
  FMcodeRack.clear();
  editToRack->clear();
  ClearAndFocus(editLotId);
}

template <class TLotRecord>
QStringList TFrmInvTranLotChangeLocation::RowOf(const TLotRecord& lot) const {
  return IsInv() ? GridRow<kInvColumns>(lot) : GridRow<kShpColumns>(lot);
}

// --- Tasks -----------------------------------------------------------------------------------------
void TFrmInvTranLotChangeLocation::TaskEditLotIdKeyDown() {
  StartScanTask({.edit = editLotId, .lookup = [this](TTask& task, const QString& barcode) {
                   if (!IsInv())
                     task.Ui([this] {
                       ClearGrid(gridLocationList);
                       FViewRack.clear();
                     });
                   ParamRegisterRackLocationSelectLot(FCategory, barcode);
                   if (!task.Ui([this] { return ActRegisterRackLocationSelectLot(); })) return false;
                   ParamRegisterRackLocationSelectMcode(FCategory, task.Ui([this] { return FSelectMcode; }));
                   if (!task.Ui([this] { return ActRegisterRackLocationSelectMcode(); })) return false;
                   if (!IsInv()) return true;
                   // The item's rack is shown unless it is shown already; an item without a home rack
                   // leaves the view as it is.
                   const QString rack = task.Ui([this]() -> QString {
                     if (FMcodeRack.isEmpty() || FMcodeRack == FViewRack) return {};
                     ClearGrid(gridLocationList);
                     FViewRack.clear();
                     return FMcodeRack;
                   });
                   if (rack.isEmpty()) return true;
                   ParamRegisterRackLocationSelectRack(FCategory, rack);
                   return task.Ui([this] { return ActRegisterRackLocationSelectRack(); });
                 }});
}

void TFrmInvTranLotChangeLocation::TaskEditToRackKeyDown() {
  StartLockedTask([this](TTask& task) {
    const std::optional<QString> rack = ReadScan(task, {.edit = editToRack,
                                                        .emptyKey = QStringLiteral("EmptyData"),
                                                        .begin =
                                                            [this] {
                                                              ClearGrid(gridLocationList);
                                                              FViewRack.clear();
                                                            },
                                                        .asScanned = true});
    if (!rack) return;
    ParamRegisterRackLocationSelectRack(FCategory, *rack);
    task.Ui([this] {
      // Shown or not (the failure is told), the rack stays as typed and the next scan is a lot: a
      // label scanned next never replaces the rack.
      ActRegisterRackLocationSelectRack();
      editLotId->setFocus();
    });
  });
}

void TFrmInvTranLotChangeLocation::TaskBtnExecutionClick() {
  StartCommitTask({.check =
                       [this] {
                         if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("EmptyGrid"), editLotId);
                         if (editToRack->text().trimmed().isEmpty())
                           return Refuse(QStringLiteral("EmptyInsertData"), editToRack);
                         return true;
                       },
                   .commit =
                       [this] {
                         ParamRegisterRackLocationInsertExecution(FCategory, editToRack->text().trimmed(),
                                                                  JoinColumn(gridLotList, Col(LOT)));
                         return ActRegisterRackLocationInsertExecution();
                       },
                   .success =
                       [this] {
                         // The rack just filled is shown with the lots put there.
                         const QString rack = editToRack->text().trimmed();
                         ClearScreen();
                         ParamRegisterRackLocationSelectRack(FCategory, rack);
                         ClearAndFocus(ActRegisterRackLocationSelectRack() ? editLotId : editToRack);
                       }});
}

// --- Operation methods ------------------------------------------------------------------------------
bool TFrmInvTranLotChangeLocation::ActRegisterRackLocationSelectLot() {
  return Act<Op::RegisterRackLocationSelectLot>(B_ActRegisterRackLocationSelectLot, [this](const auto& lots) {
    // Every record of the scan is checked before any is listed: a scan is taken whole or not at all.
    const QString slcode = lots.first().R_SLCODE;
    if (!IsGridEmpty(gridLotList) && FindRowDiffering(gridLotList, Col(SLCODE), slcode) >= 0)
      throw TFailure{InfoMessage(QStringLiteral("DifferentProcessBarcode"), slcode)};
    const QString listedItem = IsGridEmpty(gridLotList) ? lots.first().R_MCODE : gridLotList->Cell(0, Col(MCODE));
    QStringList scanned;
    for (const auto& lot : lots) {
      if (lot.R_MCODE != listedItem || FindRowDiffering(gridLotList, Col(MCODE), lot.R_MCODE) >= 0)
        throw TFailure{InfoMessage(QStringLiteral("NotSameItemNo"), lot.R_MCODE)};
      if (FindRowEqual(gridLotList, Col(LOT), lot.R_LOT) >= 0 || scanned.contains(lot.R_LOT))
        throw TFailure{InfoMessage(QStringLiteral("GridDataExist"), lot.R_LOT)};
      scanned << lot.R_LOT;
    }
    FSelectMcode = lots.first().R_MCODE;
    for (const auto& lot : lots) gridLotList->AppendRow(RowOf(lot));
    return true;
  });
}

bool TFrmInvTranLotChangeLocation::ActRegisterRackLocationSelectMcode() {
  return Act<Op::RegisterRackLocationSelectMcode>(B_ActRegisterRackLocationSelectMcode, [this](const auto& item) {
    FMcodeRack = item.R_RACK;
    // A rack the worker typed is kept; the home rack is only proposed into a blank box.
    if (editToRack->text().trimmed().isEmpty()) editToRack->setText(FMcodeRack);
    return true;
  });
}

// A rack that holds no lots today is on view too: it shows empty, and the next scan of its item
// does not ask for it again.
bool TFrmInvTranLotChangeLocation::ActRegisterRackLocationSelectRack() {
  using O = Op::RegisterRackLocationSelectRack;
  return ActRowsOrNone<O>(B_ActRegisterRackLocationSelectRack, [this](const auto& lots) {
    gridLocationList->setUpdatesEnabled(false);
    ClearGrid(gridLocationList);
    for (const auto& lot : lots) gridLocationList->AppendRow(RowOf(lot));
    gridLocationList->setUpdatesEnabled(true);
    FViewRack = O::Current()->P_RACK;  // the rack asked for, which this call holds
    return true;
  });
}

bool TFrmInvTranLotChangeLocation::ActRegisterRackLocationInsertExecution() {
  return Act<Op::RegisterRackLocationInsertExecution>(B_ActRegisterRackLocationInsertExecution);
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotChangeLocation)
