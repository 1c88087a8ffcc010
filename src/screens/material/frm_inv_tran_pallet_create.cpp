/*
 * Collects scanned lots in a list and creates one pallet from all of them. A scan is first tested
 * against the rows listed, then looked up, and the look-up's handler appends the lots found,
 * keeping the grid to one warehouse and each lot to one row. Create sends the whole LOT column and
 * empties the grid on success. lblPalletId carries the new id from the create handler to the
 * result message.
 */
#include "screens/material/frm_inv_tran_pallet_create.h"

#include "client/operations.h"
#include "core/text.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

TFrmInvTranPalletCreate::TFrmInvTranPalletCreate(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Create Pallet"), category) {
  editLotId = Named<QLineEdit>("editLotId");
  lblPalletId = Named<QLabel>("lblPalletId");
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID / Box ID"), editLotId, editLotId);
  AddFieldRow(QStringLiteral("Label1"), QStringLiteral("Pallet ID"), lblPalletId);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  gridLotList->FRefusedColumns = {COL_LOT};
  layContent->addWidget(gridLotList, 1);
  btnCreate = AddActionButton(QStringLiteral("btnCreate"), QStringLiteral("Create"));

  connect(editLotId, &QLineEdit::returnPressed, this, &TFrmInvTranPalletCreate::TaskEditLotIdKeyDown);
  connect(btnCreate, &QPushButton::clicked, this, &TFrmInvTranPalletCreate::TaskBtnCreateClick);
}

void TFrmInvTranPalletCreate::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editLotId);
}

void TFrmInvTranPalletCreate::ClearScreen() {
  ClearGrid(gridLotList);
  lblPalletId->clear();
  ClearAndFocus(editLotId);
}

void TFrmInvTranPalletCreate::TaskEditLotIdKeyDown() {
  StartScanTask({.edit = editLotId,
                 .check =
                     [this](const QString& barcode) {
                       // Comes before the duplicate test, so the former pallet's id goes even when
                       // the scan is refused.
                       lblPalletId->clear();
                       // The barcode may match as a box PQS, a PQS or a lot: a box listed as three
                       // rows is refused when its label is scanned again.
                       for (const int col : {COL_BOX_PQS, COL_PQS, COL_LOT})
                         if (FindRowEqual(gridLotList, col, barcode) >= 0)
                           return Refuse(QStringLiteral("ExistBarcode"), editLotId);
                       return true;
                     },
                 .lookup =
                     [this](TTask& task, const QString& barcode) {
                       ParamCreatePalletSelectLot(FCategory, barcode);
                       return task.Ui([this] { return ActCreatePalletSelectLot(); });
                     },
                 .listedIn = gridLotList,
                 .listedColumn = COL_LOT});
}

void TFrmInvTranPalletCreate::TaskBtnCreateClick() {
  StartCommitTask(
      {.check = [this] { return IsGridEmpty(gridLotList) ? Refuse(QStringLiteral("EmptyGrid"), nullptr) : true; },
       .commit =
           [this] {
             ParamCreatePalletSelectCreate(FCategory, QString(), JoinColumn(gridLotList, COL_LOT));
             return ActCreatePalletSelectCreate();
           },
       // The new pallet's id stays on screen until the next scan.
       .success = [this] { ClearGrid(gridLotList); },
       .focus = editLotId,
       .done =
           [this] {
             return MessageText(QStringLiteral("PalletCreated")).arg(lblPalletId->text(), LotsText(gridLotList, COL_LOT));
           }});
}

// A pallet holds the lots of one warehouse: the lots of a label must share the warehouse of those
// listed (or, on an empty list, of each other).
bool TFrmInvTranPalletCreate::ActCreatePalletSelectLot() {
  return Act<Op::CreatePalletSelectLot>(B_ActCreatePalletSelectLot, [this](const auto& lots) {
    // Row 0 can speak for the whole list because each row passed this same test before it was
    // added. On an empty list the first lot found sets the warehouse, so lots must hold a record.
    const QString warehouse = IsGridEmpty(gridLotList) ? lots.first().R_SLCODE : gridLotList->Cell(0, COL_SLCODE);
    // Tests all lots before the next loop adds one: if the list is in W1 and a label brings lots
    // of W1 and W2, the throw leaves the list unchanged.
    for (const auto& lot : lots)
      if (lot.R_SLCODE != warehouse) throw TFailure{InfoMessage(QStringLiteral("DifferentProcessBarcode"), lot.R_SLCODE)};
    for (const auto& lot : lots) {
      // The grid is searched afresh for each lot, so a reply of A, B, A on a list holding B adds A
      // once.
      if (FindRowEqual(gridLotList, COL_LOT, lot.R_LOT) >= 0) continue;  // listed already
      gridLotList->AppendRow(GridRow<kLotColumns>(lot));
    }
    return true;
  });
}

bool TFrmInvTranPalletCreate::ActCreatePalletSelectCreate() {
  return Act<Op::CreatePalletSelectCreate>(B_ActCreatePalletSelectCreate, [this](const auto& created) {
    lblPalletId->setText(created.R_PALLET_ID);
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmInvTranPalletCreate)
