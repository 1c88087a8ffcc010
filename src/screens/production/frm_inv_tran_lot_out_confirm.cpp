/*
 * Collects the scanned lots of material requests in a grid and confirms them with one request. A
 * scan adds the lots of its answer and remembers, per request line, the quantity confirmed
 * earlier; the received quantities and the totals are then worked out anew from the grid. Deleting
 * rows goes through the same recalculation, so ShowReceivedQty and ShowCounts must follow each
 * change of the rows. FConfirmedQty belongs to the listed lots and is emptied when the grid
 * becomes empty.
 */
#include "screens/production/frm_inv_tran_lot_out_confirm.h"

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/content_rows.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
// Names a request line by both its parts, since the sequence alone could repeat between requests:
// number "A1" and sequence "2" give "A1:2". Writing and reading FConfirmedQty must build the key
// the same way.
QString LineKey(const QString& outNo, const QString& outSeq) { return outNo + QLatin1Char(':') + outSeq; }
}  // namespace

TFrmInvTranLotOutConfirm::TFrmInvTranLotOutConfirm(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Confirmation of Material issue"), category) {
  editBarcode = Named<QLineEdit>("editBarcode");
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Lot ID"), editBarcode, editBarcode);
  lblOutNo = Named<QLabel>("lblOutNo");
  AddFieldRow(QStringLiteral("lblCaptionOutNo"), QStringLiteral("Out request No"), lblOutNo);
  lblMcode = Named<QLabel>("lblMcode");
  AddFieldRow(QStringLiteral("lblCaptionMcode"), QStringLiteral("Item No"), lblMcode);

  auto* countLine = new TQuarterLine;
  lblScanCount = countLine->AddFigure(this, QStringLiteral("lblCaptionScanCount"), QStringLiteral("Count"),
                                      QStringLiteral("lblScanCount"));
  lblScanQty = countLine->AddFigure(this, QStringLiteral("lblCaptionScanQty"), QStringLiteral("Total qty"),
                                    QStringLiteral("lblScanQty"));
  layContent->addLayout(countLine);

  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  gridLotList->FRefusedColumns = {COL_LOT, COL_PQS, COL_QTY};
  layContent->addWidget(gridLotList, 1);
  btnConfirm = AddActionButton(QStringLiteral("btnConfirm"), QStringLiteral("Confirm"));
  btnDelete = AddActionButton(QStringLiteral("btnDelete"), QStringLiteral("Delete"));

  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmInvTranLotOutConfirm::TaskEditBarcodeKeyDown);
  connect(btnDelete, &QPushButton::clicked, this, &TFrmInvTranLotOutConfirm::TaskBtnDeleteClick);
  connect(btnConfirm, &QPushButton::clicked, this, &TFrmInvTranLotOutConfirm::TaskBtnConfirmClick);
}

void TFrmInvTranLotOutConfirm::FormShow() {
  TWorkScreen::FormShow();
  ClearScreen();
}

void TFrmInvTranLotOutConfirm::ClearScreen() {
  ClearGrid(gridLotList);
  FConfirmedQty.clear();
  lblOutNo->clear();
  lblMcode->clear();
  lblScanCount->clear();
  lblScanQty->clear();
  ClearAndFocus(editBarcode);
}

bool TFrmInvTranLotOutConfirm::Tell(const QString& key) { return RefuseQuietly(InfoMessage(key)); }

// Every request line receives what is listed of it plus what was confirmed for it earlier.
void TFrmInvTranLotOutConfirm::ShowReceivedQty() {
  // The sums are built on a copy, so FConfirmedQty keeps the earlier quantities alone and repeated
  // calls do not add the scanned lots again. With 100 confirmed earlier and listed lots of 30 and
  // 20 on one line, both rows show 150. A quantity that cannot be read counts as 0.
  QHash<QString, double> received = FConfirmedQty;
  for (int row = 0; row < gridLotList->rowCount(); ++row)
    received[LineKey(gridLotList->Cell(row, COL_OUT_NO), gridLotList->Cell(row, COL_OUT_SEQ))] +=
        ReadNumber(gridLotList->Cell(row, COL_QTY)).value_or(0);
  // A second pass is needed because a line's sum is complete only after the whole grid has been
  // added up.
  for (int row = 0; row < gridLotList->rowCount(); ++row)
    gridLotList->SetCell(
        row, COL_RECEIVE_QTY,
        NumberText(received.value(LineKey(gridLotList->Cell(row, COL_OUT_NO), gridLotList->Cell(row, COL_OUT_SEQ)))));
}

void TFrmInvTranLotOutConfirm::ShowCounts() {
  lblScanCount->setText(QString::number(gridLotList->rowCount()));
  lblScanQty->setText(NumberText(SumColumn(gridLotList, COL_QTY)));
}

void TFrmInvTranLotOutConfirm::TaskEditBarcodeKeyDown() {
  // Like every scan, but the screen's own checks are told without a sound.
  StartLockedTask([this](TTask& task) {
    const QString barcode = *ReadScan(task, {.edit = editBarcode});
    const bool checked = task.Ui([&] {
      if (barcode.isEmpty()) return Tell(QStringLiteral("EmptyBarcode"));
      // The barcode may name a lot, its label or its box, so it is looked for in all three columns
      // before the server is asked.
      for (int col : {COL_LOT, COL_PQS, COL_BOX_PQS_ID})
        if (FindRowEqual(gridLotList, col, barcode) >= 0) return Tell(QStringLiteral("ExistBarcode"));
      return true;
    });
    bool accepted = false;
    int listedBefore = 0;
    if (checked) {
      ParamConfirmationOfMaterialIssueSelectLot(barcode);
      accepted = task.Ui([&] {
        // The row count before the answer marks where the new rows start: with 3 rows listed and 2
        // added, the new ones are rows 3 and 4. It is taken in the same UI step as the lookup, so
        // no other change comes between.
        listedBefore = gridLotList->rowCount();
        return ActConfirmationOfMaterialIssueSelectLot();
      });
    }
    task.Ui([&] {
      if (accepted) ReportTaken(ListedSince(gridLotList, COL_LOT, listedBefore, barcode));
      // This runs after a refused scan too, so the edit is ready for the next barcode either way.
      ClearAndFocus(editBarcode);
    });
  });
}

void TFrmInvTranLotOutConfirm::TaskBtnDeleteClick() {
  StartLockedTask([this](TTask& task) {
    task.Ui([this] {
      const int row = gridLotList->FSelectedRow;
      if (IsGridEmpty(gridLotList)) return Tell(QStringLiteral("EmptyGridScan"));
      // The selected row is a stored number, so it is checked against the present row count before
      // a cell is read.
      if (row < 0 || row >= gridLotList->rowCount()) return Tell(QStringLiteral("NoSelectRow"));
      // A box goes as a whole.
      const QString box = gridLotList->Cell(row, COL_BOX_PQS_ID);
      if (IsBlank(box)) {
        DeleteRow(gridLotList, row);
      } else {
        // Each deletion moves the later rows up, so these row numbers stay right only when taken
        // from the highest down.
        for (int boxRow : RowsEqual(gridLotList, COL_BOX_PQS_ID, box, true)) DeleteRow(gridLotList, boxRow);
      }
      // The old number would now point at another row or past the end, and a second Delete would
      // remove a lot nobody chose.
      gridLotList->FSelectedRow = -1;
      // With the last row goes the request it belonged to.
      if (gridLotList->rowCount() == 0) {
        FConfirmedQty.clear();
        ClearLabels({lblOutNo, lblMcode});
      }
      // The remaining rows of the same request line still include the deleted quantity until they
      // are recalculated: 150 becomes 130 once a lot of 20 is gone.
      ShowReceivedQty();
      ShowCounts();
      return true;
    });
  });
}

void TFrmInvTranLotOutConfirm::TaskBtnConfirmClick() {
  // The done text takes its lots from the grid, which success empties, so it has to be made before
  // success runs.
  StartCommitTask(
      {.check =
           [this] {
             if (IsGridEmpty(gridLotList)) return Tell(QStringLiteral("NoScanBarcode"));
             if (JoinColumn(gridLotList, COL_LOT).isEmpty()) return Tell(QStringLiteral("FailMakeData"));
             return true;
           },
       .commit =
           [this] {
             ParamConfirmationOfMaterialIssueInsertConfirm(JoinColumn(gridLotList, COL_LOT));
             return ActConfirmationOfMaterialIssueInsertConfirm();
           },
       .success = [this] { ClearScreen(); },
       .done = [this] { return MessageText(QStringLiteral("IssueConfirmed")).arg(LotsText(gridLotList, COL_LOT)); }});
}

bool TFrmInvTranLotOutConfirm::ActConfirmationOfMaterialIssueSelectLot() {
  return Act<Op::ConfirmationOfMaterialIssueSelectLot>(B_ActConfirmationOfMaterialIssueSelectLot, [this](const auto& lots) {
    for (const auto& lot : lots) {
      if (FindRowEqual(gridLotList, COL_LOT, lot.R_LOT) >= 0) continue;  // listed already
      // Receive Qty shows the line's confirmed quantity until ShowReceivedQty adds the scanned lots.
      gridLotList->AppendRow(GridRow<kLotColumns>(lot));
      // insert replaces the value of an existing key, so several lots of one line do not multiply
      // the earlier quantity: two lots that both report 100 leave 100, not 200.
      FConfirmedQty.insert(LineKey(lot.R_OUT_NO, QString::number(lot.R_OUT_SEQ)), lot.R_CONFIRM_QTY);
    }
    // Item and request number follow the first lot of the latest answer, even when that lot was
    // listed already and skipped above.
    const auto& first = lots.first();
    lblMcode->setText(first.R_MCODE);
    lblOutNo->setText(first.R_OUT_NO);
    ShowReceivedQty();
    ShowCounts();
    return true;
  });
}

bool TFrmInvTranLotOutConfirm::ActConfirmationOfMaterialIssueInsertConfirm() {
  return Act<Op::ConfirmationOfMaterialIssueInsertConfirm>(B_ActConfirmationOfMaterialIssueInsertConfirm);
}

MARVOLT_WORK_SCREEN(TFrmInvTranLotOutConfirm)
