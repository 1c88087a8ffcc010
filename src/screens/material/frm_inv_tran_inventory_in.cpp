/*
 * Loads a delivery into gridDeliveryList, adds each accepted label at the top of gridLotList and
 * derives gridItem, the totals and the red rows from these two grids. A scan passes CheckLabel
 * before the server is asked and LabelConflict once more when the answer arrives, because the
 * scans may have changed in between. FSelectDeliveryNumber names the delivery whose lines are
 * listed; it is set after a successful look-up, and the receipt is booked on it. Adding or
 * deleting a scan has to end in RefreshTotals, since the receive check reads the highlights it
 * leaves. Allocate serves both those totals and the list that ReceiveList builds.
 */
#include "screens/material/frm_inv_tran_inventory_in.h"

#include <QEvent>
#include <QHash>
#include <cmath>
#include <limits>

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "screens/material/frm_inv_view_delivery_list.h"
#include "shell/caption_pass.h"
#include "shell/content_rows.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
const QColor kShortColour = QColor::fromRgba(0xFFFF0000);
// Quantities are sums of doubles, so exact comparison would fail on rounding: 0.1 + 0.2 is
// slightly more than 0.3. Differences up to this size count as equal.
constexpr double kQtyTolerance = 1e-9;

// The quantity of a row among a column's numbers (TGrid::Numbers); a cell that is no number counts 0.
double QtyOf(const QList<double>& numbers, int row) {
  const double qty = numbers.value(row, 0);
  // One NaN let through here would turn the running sums in Allocate into NaN for the rest of the
  // item.
  return std::isnan(qty) ? 0 : qty;
}
// Equal within the tolerance is not short: 40 of 40 passes, 39.9 of 40 is short.
bool IsShort(double have, double need) { return have < need - kQtyTolerance; }

// While the footer is locked, so is the button beside the delivery number.
class TLockWith : public QObject {
 public:
  // The follower is the parent, so the filter is deleted with it and FFollower cannot outlive its
  // widget. Only later changes are passed on; the leader's state at construction is not copied.
  TLockWith(QWidget* leader, QWidget* follower) : QObject(follower), FFollower(follower) {
    leader->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
    // value. The cast holds because the filter is installed on a QWidget only.
    if (event->type() == QEvent::EnabledChange) FFollower->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
    // False lets the leader handle the event itself as well.
    return false;
  }

 private:
  QWidget* FFollower;
};
}  // namespace

TFrmInvTranInventoryIn::TFrmInvTranInventoryIn(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Inbound Registration"), category) {
  editDeliveryNumber = Named<QLineEdit>("editDeliveryNumber");
  btnDeliveryNumber = Named<QPushButton>("btnDeliveryNumber", QStringLiteral("..."));
  // Without focus of its own, a tap on the button leaves the cursor in the edit box.
  btnDeliveryNumber->setFocusPolicy(Qt::NoFocus);
  btnDeliveryNumber->setFixedWidth(48);
  SetHint(btnDeliveryNumber, QStringLiteral("..."));
  AddFieldRow(QStringLiteral("lblCaptionDeliveryNumber"), QStringLiteral("Delivery number"),
              EditWithPicker(editDeliveryNumber, btnDeliveryNumber), editDeliveryNumber);

  lblDeliveryQty = Named<QLabel>("lblDeliveryQty");
  AddFieldRow(QStringLiteral("lblCaptionDeliveryQty"), QStringLiteral("Delivery Qty"), lblDeliveryQty);
  editBarcode = Named<QLineEdit>("editBarcode");
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Barcode"), editBarcode, editBarcode);

  // Count and scanned quantity, each label a quarter of the line.
  auto* layTop4 = Named<TQuarterLine>("layTop4");
  lblScanCount = layTop4->AddFigure(this, QStringLiteral("lblCaptionScanCount"), QStringLiteral("Count"),
                                    QStringLiteral("lblScanCount"));
  lblScanQty = layTop4->AddFigure(this, QStringLiteral("lblCaptionScanQty"), QStringLiteral("Scan Qty"),
                                  QStringLiteral("lblScanQty"));
  layContent->addLayout(layTop4);

  TabControl1 = Named<TTabs>("TabControl1", this);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns);
  gridItem = new TGrid(QStringLiteral("gridItem"), kItemColumns);
  gridDeliveryList = new TGrid(QStringLiteral("gridDeliveryList"), kDeliveryColumns);
  gridItem->FHighlightColour = kShortColour;
  gridDeliveryList->FHighlightColour = kShortColour;
  // The order of the addTab calls must match TAB_SCAN, TAB_ITEM, TAB_DELIVERY, which are used as
  // tab indexes throughout. Adding a tab also gives its grid a parent that deletes it.
  TabControl1->addTab(gridLotList, QStringLiteral("Scan information"));
  TabControl1->addTab(gridItem, QStringLiteral("Qty per item"));
  TabControl1->addTab(gridDeliveryList, QStringLiteral("Delivery Information"));
  layContent->addWidget(TabControl1, 1);

  btnReceive = AddActionButton(QStringLiteral("btnReceive"), QStringLiteral("Receive"));
  btnDelete = AddActionButton(QStringLiteral("btnDelete"), QStringLiteral("Delete"));
  // Not stored anywhere because btnDeliveryNumber owns it.
  new TLockWith(btnReceive, btnDeliveryNumber);

  connect(editDeliveryNumber, &QLineEdit::returnPressed, this, &TFrmInvTranInventoryIn::TaskEditDeliveryNumberKeyDown);
  connect(editBarcode, &QLineEdit::returnPressed, this, &TFrmInvTranInventoryIn::TaskEditBarcodeKeyDown);
  connect(btnDeliveryNumber, &QPushButton::clicked, this, &TFrmInvTranInventoryIn::btnDeliveryNumberClick);
  connect(btnDelete, &QPushButton::clicked, this, &TFrmInvTranInventoryIn::TaskBtnDeleteClick);
  connect(btnReceive, &QPushButton::clicked, this, &TFrmInvTranInventoryIn::TaskBtnReceiveClick);
}

void TFrmInvTranInventoryIn::FormShow() {
  TWorkScreen::FormShow();
  TabControl1->setCurrentIndex(TAB_DELIVERY);
  ClearAndFocus(editDeliveryNumber);
}

// With the box empty, receiving is refused until the number is entered again. Entering the loaded
// number again takes the shortcut in TaskEditDeliveryNumberKeyDown and keeps the scans.
void TFrmInvTranInventoryIn::ClearScreen() {
  editDeliveryNumber->clear();
  ClearAndFocus(editBarcode);
}

void TFrmInvTranInventoryIn::ClearDelivery() {
  for (TGrid* grid : {gridLotList, gridItem, gridDeliveryList}) {
    ClearGrid(grid);
    // The highlights are row indexes and mean nothing once the rows are gone.
    grid->FHighlightRows.clear();
  }
  // Emptied together with the grids, so that the number never names a delivery whose lines are no
  // longer listed.
  FSelectDeliveryNumber.clear();
  for (QLabel* label : {lblDeliveryQty, lblScanCount, lblScanQty}) label->clear();
}

// --- Delivery number --------------------------------------------------------------------------------
void TFrmInvTranInventoryIn::TaskEditDeliveryNumberKeyDown() {
  StartLockedTask([this](TTask& task) {
    const std::optional<QString> typed =
        ReadScan(task, {.edit = editDeliveryNumber, .emptyKey = QStringLiteral("NoInputDelivery"), .asScanned = true});
    if (!typed) return;
    // This step decides whether to load at all: an empty result means the scan is settled and the
    // task ends, any other result is the number to look up.
    const QString number = task.Ui([&]() -> QString {
      // The delivery on screen again (a scanner's CR+LF, a second Enter): nothing to reload.
      if (*typed == FSelectDeliveryNumber && !IsGridEmpty(gridDeliveryList)) {
        editDeliveryNumber->setText(*typed);
        ClearAndFocus(editBarcode);
        return {};
      }
      // Scans are never thrown away without a question.
      if (!IsGridEmpty(gridLotList) &&
          !Dialogs().Confirm(InfoMessage(QStringLiteral("DiscardScansForDelivery"), FSelectDeliveryNumber))) {
        // After a "no" the box shows the loaded delivery again. The receive check compares the two
        // and would otherwise refuse with "DeliveryNotLoaded".
        editDeliveryNumber->setText(FSelectDeliveryNumber);
        ClearAndFocus(editBarcode);
        return {};
      }
      // Cleared before the server is asked, so a failed look-up leaves no delivery at all instead
      // of the old lines under a new number.
      ClearDelivery();
      editBarcode->clear();
      return *typed;
    });
    if (number.isEmpty()) return;
    // Two calls in a fixed order: the lines are asked for only after the plan call has succeeded.
    ParamInboundRegistrationSelectPlan(FCategory, number);
    if (!task.Ui([this] { return ActInboundRegistrationSelectPlan(); })) return;
    ParamInboundRegistrationSelectDelivery(FCategory, number);
    task.Ui([&] {
      if (!ActInboundRegistrationSelectDelivery()) return;
      // Set in the same step that fills the lines. Until then the number is empty and CheckLabel
      // refuses every scan.
      FSelectDeliveryNumber = number;
      ShowOutcome(TOutcome::Taken, TakenText(number));
      lblDeliveryQty->setText(NumberText(SumColumn(gridDeliveryList, DLV_QTY)));
      TabControl1->setCurrentIndex(TAB_DELIVERY);
      ClearAndFocus(editBarcode);
    });
  });
}

void TFrmInvTranInventoryIn::btnDeliveryNumberClick() {
  OpenChild<TFrmInvViewDeliveryList>(
      [this](TFrmInvViewDeliveryList& list, int) {
        const QString picked = list.TossDeliveryNumber().trimmed();
        if (picked.isEmpty()) return;  // left without a pick: the box stays as it was
        // The box must be filled before the call, because the task reads the number from it. A
        // picked number thus takes the same way as a typed one, including the question about
        // discarding scans.
        editDeliveryNumber->setText(picked);
        TaskEditDeliveryNumberKeyDown();
      },
      FCategory);
}

// --- Scan -----------------------------------------------------------------------------------------
void TFrmInvTranInventoryIn::TaskEditBarcodeKeyDown() {
  StartLockedTask([this](TTask& task) {
    // An empty scan is told by CheckLabel, after what the label is checked against.
    const QString barcode = *ReadScan(task, {.edit = editBarcode});
    // Refusals are shown inside CheckLabel; here an invalid label just ends the task before
    // anything is sent.
    const TLabel label = task.Ui([&] { return CheckLabel(barcode); });
    if (!label.valid) return;
    task.Ui([&] {
      // Filled in the step that sends it, so that no other scan's label can take its place.
      ParamInboundRegistrationSelectBarcode(FCategory, label.pqs, label.mesItemNo, label.sapItemNo, label.qty, label.serial,
                                            label.supplierCode, label.makeDate, label.moldSeq);
      if (ActInboundRegistrationSelectBarcode()) {
        TabControl1->setCurrentIndex(TAB_SCAN);
        ReportTaken(ListedText({label.pqs}));
      }
      // Runs whether the label was taken or not, so the next scan starts in an empty box.
      ClearAndFocus(editBarcode);
    });
  });
}

// Checks in order: delivery loaded, text present, not yet listed, readable, item on the delivery,
// quantity within it. The first failure shows its message and returns a label whose valid is still
// false; the caller must test that flag before using any other field.
TFrmInvTranInventoryIn::TLabel TFrmInvTranInventoryIn::CheckLabel(const QString& barcode) {
  TLabel label;
  if (IsGridEmpty(gridDeliveryList)) {
    Refuse(QStringLiteral("EmptyGridDelivery"), editDeliveryNumber);
    TabControl1->setCurrentIndex(TAB_DELIVERY);
    return label;
  }
  if (IsBlank(FSelectDeliveryNumber)) {
    Refuse(QStringLiteral("NoInputDelivery"), editDeliveryNumber);
    return label;
  }
  if (barcode.isEmpty()) {
    Refuse(QStringLiteral("EmptyBarcode"), editBarcode);
    return label;
  }
  // LabelConflict tests for a duplicate too, but caught here the scan tab is opened as well, so
  // that the worker sees the label already listed.
  if (FindRowEqual(gridLotList, LOT_PQS, barcode) >= 0) {
    Refuse(QStringLiteral("ExistBarcode"), editBarcode);
    TabControl1->setCurrentIndex(TAB_SCAN);
    return label;
  }
  TPqsBarcode pqs;
  try {
    // ParsePqs throws on a text it cannot split. The failure is caught here so that it becomes a
    // refusal at the barcode box like the others.
    pqs = ParsePqs(barcode);
  } catch (const TFailure& failure) {
    RefuseWith(TitledMessage(QStringLiteral("info"), failure.text), editBarcode);
    return label;
  }
  // The item printed on the label is matched with the ZBISMT column, whereas quantities are summed
  // by MCODE. The line found serves to translate one into the other; which line the label counts
  // for is decided later by Allocate.
  const int line = FindRowEqual(gridDeliveryList, DLV_ZBISMT, pqs.item);
  if (line < 0) {
    Refuse(QStringLiteral("NotExistMesItemNoInList"), editBarcode);
    return label;
  }
  label.sapItemNo = gridDeliveryList->Cell(line, DLV_MCODE);
  if (const QString conflict = LabelConflict(barcode, label.sapItemNo, pqs.quantity); !conflict.isEmpty()) {
    RefuseWith(conflict, editBarcode);
    return label;
  }

  // What the serial tells: make date (yyMMdd first), supplier (last six of a long serial), mould.
  const QString serial = pqs.serial.trimmed();
  // Fourteen characters are the least that hold date, mould and supplier without overlap (6 + 2 +
  // 6). "24010103123456" gives 2024-01-01, mould "03" and supplier "123456". A shorter serial may
  // still give the date.
  if (serial.size() > 5 && IsYymmdd(serial.left(6))) label.makeDate = DateText(DateOfYymmdd(serial.left(6)));
  if (serial.size() > 13) label.supplierCode = serial.right(6);
  label.moldSeq = QStringLiteral("01");
  // The two characters after the date count as the mould only when date and supplier were both
  // found. Otherwise, and for "88", the mould stays "01".
  if (!label.makeDate.isEmpty() && !label.supplierCode.isEmpty() && serial.mid(6, 2) != QLatin1String("88"))
    label.moldSeq = serial.mid(6, 2);

  label.valid = true;
  label.pqs = barcode;
  label.mesItemNo = pqs.item;
  label.qty = pqs.quantity;
  // The serial is passed on as split from the label; only the values derived from it use the
  // trimmed copy.
  label.serial = pqs.serial;
  return label;
}

// Called twice for each label, before the server call and again with its answer, so it must depend
// on nothing but the grids and its arguments. It changes nothing and returns the message text to
// show.
QString TFrmInvTranInventoryIn::LabelConflict(const QString& pqs, const QString& sapItemNo, double qty) const {
  if (FindRowEqual(gridLotList, LOT_PQS, pqs) >= 0) return InfoMessage(QStringLiteral("ExistBarcode"));
  const double delivered = DeliveryQtyOfItem(sapItemNo);
  const double scanned = ScannedQtyOfItem(sapItemNo) + qty;
  // Measured over all lines of the item together. With 100 delivered and 90 scanned, a label of 10
  // passes, while one of 20 is refused with "110 > 100".
  if (delivered < scanned - kQtyTolerance)
    return InfoMessage(QStringLiteral("MoreQty"), NumberText(scanned) + QStringLiteral(" > ") + NumberText(delivered));
  return {};
}

double TFrmInvTranInventoryIn::DeliveryQtyOfItem(const QString& sapItemNo) const {
  // An item may stand on several lines of the delivery; all of them are added up.
  return SumColumnRows(gridDeliveryList, DLV_QTY, RowsEqual(gridDeliveryList, DLV_MCODE, sapItemNo));
}

double TFrmInvTranInventoryIn::ScannedQtyOfItem(const QString& sapItemNo) const {
  return SumColumnRows(gridLotList, LOT_QTY, RowsEqual(gridLotList, LOT_MCODE, sapItemNo));
}

// --- Totals ---------------------------------------------------------------------------------------
TFrmInvTranInventoryIn::TAllocation TFrmInvTranInventoryIn::Allocate() const {
  TAllocation allocation;
  // Both lists are sized by the grids' current row counts and indexed by row, so a result is valid
  // only until a row is added or removed.
  allocation.lineOfScan.fill(-1, gridLotList->rowCount());
  allocation.scannedOfLine.fill(0, gridDeliveryList->rowCount());
  const QList<double> lineQty = gridDeliveryList->Numbers(DLV_QTY);
  const QList<double> scanQty = gridLotList->Numbers(LOT_QTY);
  // Item by item (the lines of one item never take another's labels), oldest scan first: new
  // scans are listed at the top.
  for (const QString& item : gridDeliveryList->TextsOf(DLV_MCODE)) {
    const QList<int> lines = RowsEqual(gridDeliveryList, DLV_MCODE, item);
    // ends.last() below needs at least one line.
    if (lines.isEmpty()) continue;
    // Where each line ends in the item's quantity, its lines one after the other; the last line
    // has no end.
    QVector<double> ends;
    double end = 0;
    for (int line : lines) ends.append(end += QtyOf(lineQty, line));
    // Lines of 60 and 40 end at 60 and 100; the last end then becomes infinity, so that any excess
    // still falls on the last line instead of on none.
    ends.last() = std::numeric_limits<double>::infinity();
    const QList<int> scans = gridLotList->RowsHolding(LOT_MCODE, item);
    double start = 0;
    for (auto scan = scans.crbegin(); scan != scans.crend(); ++scan) {
      const double qty = QtyOf(scanQty, *scan);
      // The line that takes the most of the label, the first of two that take as much.
      int best = 0;
      // Starts below any possible share, so the first line is always accepted as a candidate.
      double most = -std::numeric_limits<double>::infinity();
      for (int k = 0; k < lines.size(); ++k) {
        const double from = k == 0 ? 0 : ends[k - 1];
        // The overlap of the label's stretch with the line's. With lines of 60 and 40 and 50
        // already placed, a label of 30 covers 50 to 80: the first line takes 10, the second 20,
        // so it belongs to the second. The value is negative when the two do not touch.
        const double taken = std::min(start + qty, ends[k]) - std::max(start, from);
        // The tolerance keeps rounding from breaking a tie: a label of 20 from 50 to 70 gives 10
        // to each line and stays with the first.
        if (taken > most + kQtyTolerance) {
          best = k;
          most = taken;
        }
      }
      allocation.lineOfScan[*scan] = lines[best];
      // The next label begins where this one ends, even if it was assigned whole to a single line.
      start += qty;
    }
    // The item's scanned quantity fills its lines in order, each up to its quantity.
    for (int k = 0; k < lines.size(); ++k) {
      const double from = k == 0 ? 0 : ends[k - 1];
      // start now holds the item's scanned total. With 80 scanned, lines of 60 and 40 get 60 and
      // 20; with 50 scanned, the second would get -10, which the lower bound makes 0. These shares
      // may differ from the sum of the labels assigned to a line, since labels are not split.
      allocation.scannedOfLine[lines[k]] = std::max(0.0, std::min(start, ends[k]) - from);
    }
  }
  return allocation;
}

void TFrmInvTranInventoryIn::RefreshTotals() {
  const TAllocation allocation = Allocate();
  const QList<double> lineQty = gridDeliveryList->Numbers(DLV_QTY);
  QList<QStringList> itemRows;
  for (int line = 0; line < gridDeliveryList->rowCount(); ++line) {
    const double scanned = allocation.scannedOfLine[line];
    // Lines that have received nothing are left out, so rows of gridItem do not correspond by
    // index to rows of gridDeliveryList.
    if (scanned <= 0) continue;
    // Completeness is judged per line, the red marking further down per item. With 80 scanned on
    // lines of 60 and 40, the first shows "Y" and the second "N", yet both are red because the
    // item lacks 20.
    const bool complete = !IsShort(scanned, QtyOf(lineQty, line));
    QStringList row = kItemColumns.EmptyRow();
    row[ITEM_SEQ] = gridDeliveryList->Cell(line, DLV_SEQ);
    row[ITEM_MCODE] = gridDeliveryList->Cell(line, DLV_MCODE);
    row[ITEM_QTY] = NumberText(scanned);
    row[ITEM_COMPLETE] = complete ? QStringLiteral("Y") : QStringLiteral("N");
    itemRows.append(row);
  }
  SetGridRows(gridItem, itemRows);
  // The rows were rebuilt, so an index kept from before could point at a different line.
  gridItem->FSelectedRow = -1;
  lblScanCount->setText(QString::number(gridLotList->rowCount()));
  lblScanQty->setText(NumberText(SumColumn(gridLotList, LOT_QTY)));

  // Items still short are painted red, on the item lines and on the delivery lines; nothing is
  // painted while no label is scanned.
  QHash<QString, bool> shortItems;
  // Remembers the answer per item, since the same item can appear on many rows of both grids and
  // each answer sums two columns.
  const auto itemIsShort = [&](const QString& item) {
    auto known = shortItems.constFind(item);
    if (known == shortItems.cend())
      known = shortItems.insert(item, IsShort(ScannedQtyOfItem(item), DeliveryQtyOfItem(item)));
    return *known;
  };
  gridItem->FHighlightRows.clear();
  gridDeliveryList->FHighlightRows.clear();
  if (!IsGridEmpty(gridLotList)) {
    for (int row = 0; row < gridItem->rowCount(); ++row)
      if (itemIsShort(gridItem->Cell(row, ITEM_MCODE))) gridItem->FHighlightRows.append(row);
    for (int row = 0; row < gridDeliveryList->rowCount(); ++row)
      if (itemIsShort(gridDeliveryList->Cell(row, DLV_MCODE))) gridDeliveryList->FHighlightRows.append(row);
  }
  // Changing the highlight lists does not touch the cells, so the repaint has to be requested.
  for (TGrid* grid : {gridItem, gridDeliveryList}) grid->viewport()->update();
}

// --- Delete ---------------------------------------------------------------------------------------
void TFrmInvTranInventoryIn::TaskBtnDeleteClick() {
  StartLockedTask([this](TTask& task) {
    task.Ui([this] {
      // Deleting works only while the scan list is in view, so that the worker sees which label
      // goes.
      if (TabControl1->currentIndex() != TAB_SCAN) return Refuse(QStringLiteral("RunInTabScan"), nullptr);
      if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("EmptyGridScan"), nullptr);
      const int row = gridLotList->FSelectedRow;
      if (row < 0 || row >= gridLotList->rowCount()) return Refuse(QStringLiteral("NoSelectRow"), nullptr);
      DeleteRow(gridLotList, row);
      // The next label moves up into the deleted row's index. Without the reset a second tap would
      // delete that one too.
      gridLotList->FSelectedRow = -1;
      RefreshTotals();
      return true;
    });
  });
}

// --- Receive --------------------------------------------------------------------------------------
QString TFrmInvTranInventoryIn::ReceiveList() const {
  const TAllocation allocation = Allocate();
  QStringList items;
  for (int scan = 0; scan < gridLotList->rowCount(); ++scan) {
    const int line = allocation.lineOfScan[scan];
    // A single scan without a delivery line empties the whole list. The caller takes that as a
    // failure, so a partial receipt is never sent.
    if (line < 0) return {};
    // One scan becomes "10:PAB1Q5S1:M1:5:2024-01-01:01": line, label, item, quantity, make date,
    // mould. A missing make date leaves an empty field, so the positions stay the same.
    items << QStringList{gridDeliveryList->Cell(line, DLV_SEQ),  gridLotList->Cell(scan, LOT_PQS),
                         gridLotList->Cell(scan, LOT_MCODE),     gridLotList->Cell(scan, LOT_QTY),
                         gridLotList->Cell(scan, LOT_MAKE_DATE), gridLotList->Cell(scan, LOT_MOLD_SEQ)}
                 .join(QLatin1Char(':'));
  }
  return JoinList(items);
}

void TFrmInvTranInventoryIn::TaskBtnReceiveClick() {
  // Filled by the check and read by the commit. Both lambdas hold a share, which keeps the text
  // alive after this method has returned.
  auto receiveList = std::make_shared<QString>();
  StartCommitTask({.check =
                       [this, receiveList] {
                         const QString receiptNo = editDeliveryNumber->text().trimmed();
                         if (receiptNo.isEmpty()) return Refuse(QStringLiteral("NoInputDelivery"), editDeliveryNumber);
                         if (IsGridEmpty(gridDeliveryList)) return Refuse(QStringLiteral("NoSearchDelivery"), nullptr);
                         // Only the delivery on screen can be received, whatever the box says by now.
                         if (receiptNo != FSelectDeliveryNumber) {
                           Refuse(QStringLiteral("DeliveryNotLoaded"), nullptr, FSelectDeliveryNumber);
                           FocusAndSelectAll(editDeliveryNumber);
                           return false;
                         }
                         if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("NoScanBarcode"), nullptr);
                         // First the grand totals: a delivery is received whole, so any difference
                         // beyond the tolerance stops it.
                         if (std::abs(SumColumn(gridDeliveryList, DLV_QTY) - SumColumn(gridLotList, LOT_QTY)) >
                             kQtyTolerance)
                           return Refuse(QStringLiteral("NotEqualQtyDeliveryAndScan"), nullptr);
                         // Equal totals could still hide one item short and another over. The
                         // highlights left by the last RefreshTotals show the short one.
                         if (!gridItem->FHighlightRows.isEmpty() || !gridDeliveryList->FHighlightRows.isEmpty()) {
                           TabControl1->setCurrentIndex(TAB_DELIVERY);
                           return Refuse(QStringLiteral("NotEqualQtyListAndScan"), nullptr);
                         }
                         *receiveList = ReceiveList();
                         if (receiveList->isEmpty()) return Refuse(QStringLiteral("FailMakeData"), nullptr);
                         return true;
                       },
                   .commit =
                       [this, receiveList] {
                         // Sends the loaded delivery's number rather than the box's text, and the
                         // list exactly as the check built it.
                         ParamInboundRegistrationInsertReceive(FCategory, FSelectDeliveryNumber, *receiveList);
                         return ActInboundRegistrationInsertReceive();
                       },
                   .success =
                       [this] {
                         ClearDelivery();
                         editDeliveryNumber->clear();
                         editBarcode->clear();
                       },
                   .focus = editDeliveryNumber,
                   .done =
                       [this] {
                         // Reads the number and the scan count, both of which the success step
                         // clears, so this text has to be built before that step runs.
                         return MessageText(QStringLiteral("DeliveryReceived"))
                             .arg(FSelectDeliveryNumber, LotCountText(gridLotList->rowCount()));
                       }});
}

// --- Operation methods ------------------------------------------------------------------------------
bool TFrmInvTranInventoryIn::ActInboundRegistrationSelectPlan() {
  // The answer's content is not used; the call only has to succeed before the lines are asked for.
  return Act<Op::InboundRegistrationSelectPlan>(B_ActInboundRegistrationSelectPlan, [](const auto&) { return true; });
}

bool TFrmInvTranInventoryIn::ActInboundRegistrationSelectDelivery() {
  return Act<Op::InboundRegistrationSelectDelivery>(B_ActInboundRegistrationSelectDelivery, [this](const auto& lines) {
    ClearGrid(gridDeliveryList);  // the look-up replaces the lines, whatever was listed
    for (const auto& line : lines) gridDeliveryList->AppendRow(GridRow<kDeliveryColumns>(line));
    return true;
  });
}

bool TFrmInvTranInventoryIn::ActInboundRegistrationSelectBarcode() {
  // The row is built from the request that was sent, not from the barcode box, whose text may be
  // another by the time the answer comes.
  const auto request = CurrentInboundRegistrationSelectBarcode();
  return Act<Op::InboundRegistrationSelectBarcode>(B_ActInboundRegistrationSelectBarcode, [&](const auto& found) {
    // Checked again here: another scan of the same label may have been listed meanwhile.
    if (const QString conflict = LabelConflict(request->P_BARCODE, request->P_SAP_ITEM_NO, request->P_QTY);
        !conflict.isEmpty())
      throw TFailure{conflict};
    // Inserted only after the conflict check, so a refused label leaves grid and totals as they
    // were. New rows must go to the top, because Allocate walks from the bottom up to take the
    // oldest first.
    gridLotList->insertRow(0);
    QStringList cells = kLotColumns.EmptyRow();
    cells[LOT_PQS] = request->P_BARCODE;
    // This code from the answer ties the scan to its delivery lines. If no line carried it,
    // Allocate would leave the scan at -1 and ReceiveList would come out empty.
    cells[LOT_MCODE] = found.R_MCODE;
    cells[LOT_QTY] = NumberText(request->P_QTY);
    cells[LOT_SERIAL] = request->P_SERIAL;
    cells[LOT_ZBISMT] = found.R_ZBISMT;
    cells[LOT_MAKE_DATE] = request->P_MAKEDATE;
    cells[LOT_LIFNR] = found.R_LIFNR;
    cells[LOT_LIFNR_TXT] = found.R_LIFNR_TXT;
    cells[LOT_MOLD_SEQ] = request->P_MOLDSEQ;
    for (int col = 0; col < cells.size(); ++col) gridLotList->SetCell(0, col, cells[col]);
    // The selection stays on the label the worker chose.
    if (gridLotList->FSelectedRow >= 0) ++gridLotList->FSelectedRow;
    // Must follow the filling of the cells, since the totals are read back from them.
    RefreshTotals();
    return true;
  });
}

bool TFrmInvTranInventoryIn::ActInboundRegistrationInsertReceive() {
  // Nothing is read from the answer; the success step of TaskBtnReceiveClick empties the screen.
  return Act<Op::InboundRegistrationInsertReceive>(B_ActInboundRegistrationInsertReceive);
}

MARVOLT_WORK_SCREEN(TFrmInvTranInventoryIn)
