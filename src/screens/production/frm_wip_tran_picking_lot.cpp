#include "screens/production/frm_wip_tran_picking_lot.h"

#include <QHBoxLayout>

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/content_rows.h"
#include "shell/dialogs.h"

namespace {
using TPicking = TFrmWipTranPickingLot;

// The row of a lot of the order or of a label scanned, in the given State; the time it was picked
// is the order's lots' own.
template <class TLot>
QStringList LotRow(const TLot& lot, const QString& state) {
  QStringList row = TPicking::kLotColumns.EmptyRow();
  row[TPicking::COL_PQS] = lot.R_PQS;
  row[TPicking::COL_BOX_PQS] = lot.R_BOX_PQS_ID;
  row[TPicking::COL_QTY] = NumberText(lot.R_QTY);
  row[TPicking::COL_MCODE] = lot.R_MCODE;
  row[TPicking::COL_STATE] = state;
  row[TPicking::COL_LOT] = lot.R_LOT;
  row[TPicking::COL_BOX_ID] = lot.R_BOX_ID;
  return row;
}
}  // namespace

TFrmWipTranPickingLot::TFrmWipTranPickingLot(const QString& category, const TPickOrder& order)
    : TWorkScreen(staticMetaObject, QStringLiteral("Lot Picking"), category),
      FShipOrder(order.shipOrder),
      FCustomerId(order.customerId),
      FCustomerNm(order.customerNm),
      FMaterial(order.material),
      FOrderQty(order.orderQty),
      FProcessingQty(order.processingQty) {
  ModalResult = 1;  // the list starts over however this screen closes
  lblDeliveryNumber = NewLabel(QStringLiteral("lblDeliveryNumber"));
  AddFieldRow(QStringLiteral("lblCaptionDeliveryNumber"), QStringLiteral("Delivery number"), lblDeliveryNumber);
  lblCustomerId = NewLabel(QStringLiteral("lblCustomerId"));
  lblCustomerNm = NewLabel(QStringLiteral("lblCustomerNm"));
  auto* customer = new QWidget;
  auto* customerLayout = new QHBoxLayout(customer);
  customerLayout->setContentsMargins(0, 0, 0, 0);
  customerLayout->addWidget(lblCustomerId);
  customerLayout->addWidget(lblCustomerNm, 1);
  AddFieldRow(QStringLiteral("lblCaptionCustomer"), QStringLiteral("Customer"), customer);
  editBarcode = Named<QLineEdit>("editBarcode");
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Lot/Box ID"), editBarcode, editBarcode);
  lblOrderQty = NewLabel(QStringLiteral("lblOrderQty"));
  AddFieldRow(QStringLiteral("lblCaptionOrderQty"), QStringLiteral("Order Qty"), lblOrderQty);
  lblProcessingQty = NewLabel(QStringLiteral("lblProcessingQty"));
  AddFieldRow(QStringLiteral("lblCaptionProcessingQty"), QStringLiteral("Processing Qty"), lblProcessingQty);
  lblItemNo = NewLabel(QStringLiteral("lblItemNo"));
  AddFieldRow(QStringLiteral("lblCaptionItemNo"), QStringLiteral("Item No"), lblItemNo);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  gridLotList->FRefusedColumns = {COL_QTY};
  // Beside each label, its quantity and whether it is registered or only scanned (what Delete may take).
  gridLotList->SetLeadingColumns({COL_PQS, COL_QTY, COL_STATE});
  layContent->addWidget(gridLotList, 1);
  btnRegister = AddActionButton(QStringLiteral("btnRegister"), QStringLiteral("Register"));
  btnDelete = AddActionButton(QStringLiteral("btnDelete"), QStringLiteral("Delete"));

  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmWipTranPickingLot::TaskEditBarcodeKeyDown);
  connect(btnRegister, &QPushButton::clicked, this, &TFrmWipTranPickingLot::TaskBtnRegisterClick);
  connect(btnDelete, &QPushButton::clicked, this, &TFrmWipTranPickingLot::TaskBtnDeleteClick);
}

void TFrmWipTranPickingLot::FormShow() {
  TWorkScreen::FormShow();
  lblDeliveryNumber->setText(FShipOrder);
  lblCustomerId->setText(FCustomerId);
  lblCustomerNm->setText(FCustomerNm);
  lblItemNo->setText(FMaterial);
  lblOrderQty->setText(NumberText(FOrderQty));
  lblProcessingQty->setText(NumberText(FProcessingQty));
  TaskViewList();
}

// The rows are kept: only the scan edit is readied again.
void TFrmWipTranPickingLot::ClearScreen() { ClearAndFocus(editBarcode); }

// The quantity labels are the working store of the order and picked quantities.
double TFrmWipTranPickingLot::PickedQty() const { return ReadNumber(lblProcessingQty->text()).value_or(0); }

void TFrmWipTranPickingLot::TaskViewList() {
  StartLockedTask([this](TTask& task) {
    if (!task.Ui([this] { return FShipOrder.isEmpty() ? Refuse(QStringLiteral("EmptyData"), nullptr) : true; })) return;
    ParamPickingLotSelectList(FShipOrder);
    task.Ui([this] {
      if (ActPickingLotSelectList()) PlayCue(Cue::Dding);
      ClearAndFocus(editBarcode);
    });
  });
}

void TFrmWipTranPickingLot::TaskEditBarcodeKeyDown() {
  StartScanTask({.edit = editBarcode,
                 .check =
                     [this](const QString& barcode) {
                       for (int col : {COL_BOX_PQS, COL_BOX_ID, COL_PQS, COL_LOT})
                         if (FindRowEqual(gridLotList, col, barcode) >= 0)
                           return Refuse(QStringLiteral("ExistBarcode"), editBarcode);
                       return true;
                     },
                 // The label's lots are checked against the order first: the first-in-first-out
                 // look-up speaks of the label's own item, which may be another.
                 .lookup =
                     [this](TTask& task, const QString& barcode) {
                       ParamPickingLotSelectBarcode(barcode);
                       if (!task.Ui([this] { return ActPickingLotSelectBarcode(); })) return false;
                       ParamPickingLotSelectFifo(barcode);
                       if (!task.Ui([this] { return ActPickingLotSelectFifo(); })) return false;
                       task.Ui([this] { ListScannedLots(); });
                       return true;
                     },
                 .emptyKey = QStringLiteral("EmptyData")});
}

void TFrmWipTranPickingLot::TaskBtnRegisterClick() {
  StartLockedTask([this](TTask& task) {
    const QString lots = task.Ui([this]() -> QString {
      const auto refuse = [this](const char* key) {
        Refuse(QLatin1String(key), editBarcode);
        return QString();
      };
      if (IsGridEmpty(gridLotList)) return refuse("EmptyGrid");
      if (FindRowEqual(gridLotList, COL_STATE, kScan) < 0) return refuse("NoTarget");
      const double orderQty = ReadNumber(lblOrderQty->text()).value_or(0);
      if (PickedQty() > orderQty) return refuse("MoreQty");
      if (PickedQty() < orderQty) return refuse("LessPickingQty");
      const QString joined = JoinColumnWhere(gridLotList, COL_LOT, COL_STATE, kScan);
      return joined.isEmpty() ? refuse("FailMakeData") : joined;
    });
    if (lots.isEmpty()) return;
    // The list may have changed since its lots were scanned (a lot deleted from it, an older lot
    // back in stock): each is asked again, so that a lot still waiting is named before anything
    // is registered.
    for (const QString& unit : task.Ui([this] { return ScannedUnits(); })) {
      ParamPickingLotSelectFifo(unit);
      if (!task.Ui([this] { return ActPickingLotSelectFifo(); })) {
        task.Ui([this] { ClearAndFocus(editBarcode); });
        return;
      }
    }
    ParamPickingLotInsertExecution(lots, FShipOrder, FCustomerId);
    // A refused or failed registration keeps the scanned rows and the screen for another try.
    if (!task.Ui([this] { return ActPickingLotInsertExecution(); })) {
      task.Ui([this] { ClearAndFocus(editBarcode); });
      return;
    }
    task.Ui([this] { ClearGrid(gridLotList); });
    ParamPickingLotSelectList(FShipOrder);
    task.Ui([this] {
      if (ActPickingLotSelectList()) PlayCue(Cue::Work);
      ClearAndFocus(editBarcode);
      if (PickedQty() == ReadNumber(lblOrderQty->text()).value_or(0)) {
        Dialogs().ShowMessage(InfoMessage(QStringLiteral("FinishScanPicking")));
        CloseForm();
      }
    });
  });
}

void TFrmWipTranPickingLot::TaskBtnDeleteClick() {
  StartLockedTask([this](TTask& task) {
    task.Ui([this] {
      if (IsGridEmpty(gridLotList)) return void(Refuse(QStringLiteral("EmptyGridScan"), nullptr));
      const int row = gridLotList->FSelectedRow;
      if (row < 0) return void(Refuse(QStringLiteral("NoSelectRow"), nullptr));
      if (gridLotList->Cell(row, COL_STATE) != kScan)
        return void(RefuseQuietly(InfoMessage(QStringLiteral("CanDeleteOnlyScan"))));
      // A box goes as a whole, but only its lots of this visit: what is registered stays.
      const QString box = gridLotList->Cell(row, COL_BOX_PQS);
      const QList<int> rows =
          IsBlank(box) ? QList<int>{row} : RowsEqualPair(gridLotList, COL_BOX_PQS, box, COL_STATE, kScan, true);
      const double removed = SumColumnRows(gridLotList, COL_QTY, rows);
      for (int doomed : rows) DeleteRow(gridLotList, doomed);  // bottom first: the others keep their index
      gridLotList->FSelectedRow = -1;
      lblProcessingQty->setText(NumberText(PickedQty() - removed));
    });
  });
}

// The lots picked for the order so far. None yet is nothing to tell the worker; a failed exchange
// is reported like any other.
bool TFrmWipTranPickingLot::ActPickingLotSelectList() {
  return ActRowsOrNone<Op::PickingLotSelectList>(B_ActPickingLotSelectList, [this](const auto& lots) {
    if (lots.isEmpty()) return false;
    for (const auto& lot : lots) {
      QStringList row = LotRow(lot, kFix);
      row[COL_DATE] = lot.R_PICKING_DATE;
      row[COL_TIME] = lot.R_PICKING_TIME;
      gridLotList->AppendRow(row);
    }
    lblProcessingQty->setText(NumberText(SumColumn(gridLotList, COL_QTY)));
    return true;
  });
}

bool TFrmWipTranPickingLot::ActPickingLotSelectFifo() {
  return Act<Op::PickingLotSelectFifo>(B_ActPickingLotSelectFifo, [this](const TPickingLotSelectFifoR& fifo) {
    // An older lot scanned on this visit already goes out first: the order may span make dates.
    const bool olderWaiting = fifo.R_FIFO_EXIST_YN == QLatin1String("Y") &&
                              FindRowEqualPair(gridLotList, COL_LOT, fifo.R_FIFO_LOT, COL_STATE, kScan) < 0;
    if (olderWaiting)
      throw TFailure{MessageText(QStringLiteral("ExistFifo")) +
                     QStringLiteral(" [LOT: %1, MAKE_DATE: %2]").arg(fifo.R_FIFO_LOT, fifo.R_FIFO_MAKE_DATE)};
    return true;
  });
}

// The label's lots, checked against the order's item and quantity and held until the
// first-in-first-out look-up has passed them.
bool TFrmWipTranPickingLot::ActPickingLotSelectBarcode() {
  return Act<Op::PickingLotSelectBarcode>(B_ActPickingLotSelectBarcode, [this](const auto& lots) {
    FScannedLots.clear();
    double picked = PickedQty();
    for (const auto& lot : lots) {
      if (lot.R_MCODE != FMaterial) return Refuse(QStringLiteral("NotSameItemNo"), editBarcode, lot.R_MCODE);
      picked += lot.R_QTY;
    }
    // A box goes in whole or not at all.
    if (picked > ReadNumber(lblOrderQty->text()).value_or(0))
      return Refuse(QStringLiteral("MoreQty"), editBarcode, NumberText(picked));
    for (const auto& lot : lots) FScannedLots.append(LotRow(lot, kScan));
    FPickedWithScanned = picked;
    return true;
  });
}

void TFrmWipTranPickingLot::ListScannedLots() {
  for (const QStringList& row : std::exchange(FScannedLots, {})) gridLotList->AppendRow(row);
  lblProcessingQty->setText(NumberText(FPickedWithScanned));
}

// The scanned lots as the first-in-first-out look-up takes them: each box once, each loose lot.
QStringList TFrmWipTranPickingLot::ScannedUnits() const {
  QStringList units;
  for (int row : RowsEqual(gridLotList, COL_STATE, kScan)) {
    const QString box = gridLotList->Cell(row, COL_BOX_PQS);
    const QString unit = IsBlank(box) ? gridLotList->Cell(row, COL_LOT) : box;
    if (!units.contains(unit)) units.append(unit);
  }
  return units;
}

bool TFrmWipTranPickingLot::ActPickingLotInsertExecution() {
  return Act<Op::PickingLotInsertExecution>(B_ActPickingLotInsertExecution);
}
