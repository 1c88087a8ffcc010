/*
 * Collects scanned lots and boxes in a list and stores the whole list with one commit; the
 * requests come from the derived screen. A scan runs as a locked task: the label is read and
 * compared with the list, ParamSelectLot prepares the request, and ActSelectLot brings in the
 * answer in a second UI step. The commit takes its lots from the grid, so the rows shown are the
 * batch.
 */
#include "screens/production/inbound_screen.h"

#include <QHBoxLayout>

#include "core/messages.h"

TInboundScreen::TInboundScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category,
                               QComboBox* toWarehouse)
    : TWorkScreen(screenClass, baseTitle, category), FToWarehouse(toWarehouse) {
  editBarcode = Named<QLineEdit>("editBarcode");
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Lot/Box ID"), editBarcode, editBarcode);

  auto* totals = new QWidget;
  auto* totalsRow = new QHBoxLayout(totals);
  totalsRow->setContentsMargins(0, 0, 0, 0);
  lblScanCount = Named<QLabel>("lblScanCount");
  lblScanQty = Named<QLabel>("lblScanQty");
  lblScanSeparator = Named<QLabel>("lblScanSeparator", QStringLiteral("/"));
  lblScanSeparator->hide();
  totalsRow->addWidget(lblScanCount);
  totalsRow->addWidget(lblScanSeparator);
  totalsRow->addWidget(lblScanQty);
  totalsRow->addStretch(1);
  AddFieldRow(QStringLiteral("lblCaptionScanCount"), QStringLiteral("Count / Qty"), totals);

  // Without a combo box no row is built, and TargetWarehouse has to name the warehouse from
  // another source.
  if (FToWarehouse) AddFieldRow(QStringLiteral("lblCaptionToWarehouse"), QStringLiteral("To Warehouse"), FToWarehouse);
  editMoveRack = Named<QLineEdit>("editMoveRack");
  AddFieldRow(QStringLiteral("lblCaptionMoveRack"), QStringLiteral("Move Rack"), editMoveRack, editMoveRack);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  gridLotList->FRefusedColumns = {COL_LOT, COL_PQSLOT, COL_BOXID, COL_POPQS, COL_LOTQTY};
  layContent->addWidget(gridLotList, 1);
  btnWarehousing = AddActionButton(QStringLiteral("btnWarehousing"), QStringLiteral("Warehousing"));

  connect(editBarcode, &QLineEdit::returnPressed, this, &TInboundScreen::TaskEditBarcodeKeyDown);
  connect(btnWarehousing, &QPushButton::clicked, this, &TInboundScreen::TaskBtnWarehousingClick);
}

void TInboundScreen::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editBarcode);
}

void TInboundScreen::ClearScreen() {
  ClearGrid(gridLotList);
  editMoveRack->clear();
  lblScanCount->clear();
  lblScanSeparator->hide();
  lblScanQty->clear();
  // Index -1 leaves no warehouse chosen, so each batch needs a choice of its own.
  if (FToWarehouse) FToWarehouse->setCurrentIndex(-1);
  ClearAndFocus(editBarcode);
}

// A label already listed (as a lot, its PQS, its box or the box's PQS) is refused without a sound:
// scanning a box after one of its lots, or the other way round, is an easy slip of the hand.
void TInboundScreen::TaskEditBarcodeKeyDown() {
  StartLockedTask([this](TTask& task) {
    const std::optional<QString> scanned =
        ReadScan(task, {.edit = editBarcode, .emptyKey = QStringLiteral("EmptyBarcode"), .asScanned = SendsAsScanned()});
    if (!scanned) return;
    const QString& barcode = *scanned;
    int listedBefore = 0;
    const bool checked = task.Ui([&] {
      // FindRowEqual matches the whole cell text and gives -1 on an empty grid, so the first label
      // of a batch passes all four tests.
      for (const int col : {COL_POPQS, COL_BOXID, COL_PQSLOT, COL_LOT}) {
        if (FindRowEqual(gridLotList, col, barcode) < 0) continue;
        RefuseQuietly(InfoMessage(QStringLiteral("ExistBarcode")));
        ClearAndFocus(editBarcode);
        return false;
      }
      // Marks where this scan's rows begin: with 3 rows listed, those that ShowLots appends start
      // at row 3.
      listedBefore = gridLotList->rowCount();
      return true;
    });
    if (!checked) return;
    // Runs on the pool thread between the two UI steps, so an override must not touch widgets.
    ParamSelectLot(barcode);
    task.Ui([&] {
      if (ActSelectLot()) ReportTaken(ListedSince(gridLotList, COL_LOT, listedBefore, barcode));
      ClearAndFocus(editBarcode);
    });
  });
}

void TInboundScreen::TaskBtnWarehousingClick() {
  StartCommitTask(
      {.check =
           [this] {
             if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("NoScanBarcode"), nullptr);
             if (TargetWarehouse().isEmpty()) return Refuse(QStringLiteral("NoSelectCmb"), FToWarehouse);
             // JoinColumn skips blank cells, so an empty result means that rows are listed but
             // none has a lot number.
             if (JoinColumn(gridLotList, COL_LOT).isEmpty()) return Refuse(QStringLiteral("FailMakeData"), nullptr);
             return true;
           },
       .commit =
           [this] {
             return Warehousing(TargetWarehouse(), editMoveRack->text().trimmed(), JoinColumn(gridLotList, COL_LOT));
           },
       // The emptied screen and the result line are the feedback: the next batch can
       // be scanned at once.
       .success = [this] { ClearScreen(); },
       .done =
           [this] {
             // Reads the rack, warehouse and lots from the screen, so the text must be made before
             // ClearScreen empties them. Warehouse W1 with rack A1 reads "W1 / A1"; without a rack
             // it is "W1".
             const QString rack = editMoveRack->text().trimmed();
             const QString warehouse = TargetWarehouse();
             return MessageText(QStringLiteral("StoredIn"))
                 .arg(LotsText(gridLotList, COL_LOT), rack.isEmpty() ? warehouse : warehouse + QStringLiteral(" / ") + rack);
           }});
}
