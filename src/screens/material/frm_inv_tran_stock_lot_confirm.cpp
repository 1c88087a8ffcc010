#include "screens/material/frm_inv_tran_stock_lot_confirm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "client/operations.h"
#include "core/session.h"
#include "core/text.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

namespace {
QLabel* CounterLabel(const QString& name, const QString& hint) {
  QLabel* label = hint.isEmpty() ? new QLabel : NewCaptionLabel(name, hint, nullptr);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  return label;
}
}  // namespace

TFrmInvTranStockLotConfirm::TFrmInvTranStockLotConfirm(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Count Inventory"), category) {
  lblRegDate = Named<QLabel>("lblRegDate");
  AddFieldRow(QStringLiteral("lblCaptionRegDate"), QStringLiteral("Registration date"), lblRegDate);
  cmbWarehouse = Named<QComboBox>("cmbWarehouse");
  QLabel* captionWarehouse = AddFieldRow(QStringLiteral("lblCaptionWarehouse"), QStringLiteral("Warehouse"), cmbWarehouse);
  if (FCategory != QLatin1String("SHP")) {
    captionWarehouse->hide();
    cmbWarehouse->hide();
  }

  // The counters share their own row in four equal parts.
  auto* counters = new QHBoxLayout;
  lblCaptionCounting = CounterLabel(QStringLiteral("lblCaptionCounting"), QStringLiteral("Counting"));
  lblCounting = CounterLabel(QStringLiteral("lblCounting"), {});
  lblCaptionTarget = CounterLabel(QStringLiteral("lblCaptionTarget"), QStringLiteral("Target"));
  lblTarget = CounterLabel(QStringLiteral("lblTarget"), {});
  for (QLabel* label : {lblCaptionCounting, lblCounting, lblCaptionTarget, lblTarget}) {
    label->setParent(this);
    label->setMinimumHeight(40);
    counters->addWidget(label, 1);
  }
  layContent->addLayout(counters);

  editCountLotId = Named<QLineEdit>("editCountLotId");
  AddFieldRow(QStringLiteral("lblCaptionCountLotId"), QStringLiteral("Count Lot ID"), editCountLotId, editCountLotId);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  gridLotList->FRefusedColumns = {COL_LOT, COL_PQS, COL_BOX_PQS, COL_COUNT_YN};
  // Whether a lot is counted comes first, before what it is; its row is marked as well.
  gridLotList->SetLeadingColumns({COL_COUNT_YN, COL_MCODE, COL_QTY, COL_LOT});
  layContent->addWidget(gridLotList, 1);
  btnInquiry = AddActionButton(QStringLiteral("btnInquiry"), QStringLiteral("Inquiry"));

  connect(editCountLotId, &QLineEdit::returnPressed, this, &TFrmInvTranStockLotConfirm::TaskEditCountLotIdKeyDown);
  connect(btnInquiry, &QPushButton::clicked, this, &TFrmInvTranStockLotConfirm::TaskBtnInquiryClick);
  // Another warehouse means another count list: the one shown is replaced at once, so that no
  // scan is registered against a list the worker does not see.
  connect(cmbWarehouse, &QComboBox::currentIndexChanged, this, [this] {
    if (ChosenWarehouse() != FListWarehouse) TaskBtnInquiryClick();
  });
}

// The count is the day's: the server takes today's list only.
QString TFrmInvTranStockLotConfirm::Today() { return DateText(SessionNow().date()); }

void TFrmInvTranStockLotConfirm::FormShow() {
  TWorkScreen::FormShow();
  lblRegDate->setText(Today());
  FListDate = lblRegDate->text();
  if (FCategory == QLatin1String("SHP")) {
    FFlowCode = QStringLiteral("S004");
    TaskViewOper();
  } else {
    FFlowCode = QStringLiteral("T002");
  }
  TaskBtnInquiryClick();
}

QString TFrmInvTranStockLotConfirm::ChosenWarehouse() const {
  return IsComboBlank(cmbWarehouse) ? QString() : CodePart(cmbWarehouse->currentText());
}

void TFrmInvTranStockLotConfirm::ClearList() {
  ClearGrid(gridLotList);
  DrawHighlightCell(gridLotList, {}, kCountedColour);
  lblTarget->clear();
  lblCounting->clear();
  editCountLotId->clear();
}

// The warehouse shown stays chosen: the scans after the broom are counted on its list, as the
// screen says.
void TFrmInvTranStockLotConfirm::ClearScreen() { ClearList(); }

void TFrmInvTranStockLotConfirm::TaskViewOper() {
  StartLoadTask([this] { ParamCountInventorySelectOper(FCategory, FFlowCode); },
                [this] { return ActCountInventorySelectOper(); });
}

void TFrmInvTranStockLotConfirm::TaskBtnInquiryClick() {
  StartLockedTask([this](TTask& task) {
    const auto [workDate, warehouse] = task.Ui([this] {
      ClearList();
      lblRegDate->setText(Today());  // a screen left open over midnight asks for the new day
      const QString date = lblRegDate->text();
      if (date.isEmpty()) {
        Refuse(QStringLiteral("EmptyData"), nullptr);
        return std::pair<QString, QString>{};
      }
      FListDate = date;
      FListWarehouse = ChosenWarehouse();
      return std::pair{date, FListWarehouse};
    });
    if (workDate.isEmpty()) return;
    ParamCountInventorySelectList(FCategory, workDate, warehouse, QStringLiteral("COUNT"));
    task.Ui([this] { ActCountInventorySelectList(); });
    ParamCountInventorySelectQty(FCategory, workDate, warehouse);
    task.Ui([this] {
      if (ActCountInventorySelectQty()) ClearAndFocus(editCountLotId);
    });
  });
}

void TFrmInvTranStockLotConfirm::TaskEditCountLotIdKeyDown() {
  StartScanTask({.edit = editCountLotId,
                 .check =
                     [this](const QString&) {
                       if (FListDate.isEmpty()) return Refuse(QStringLiteral("EmptyData"), editCountLotId);
                       // After midnight the list on screen is yesterday's, which the server no longer
                       // counts against: the new day's list is shown, and the label scanned again.
                       if (FListDate != Today()) {
                         Refuse(QStringLiteral("DayChanged"), editCountLotId);
                         TaskBtnInquiryClick();
                         return false;
                       }
                       return true;
                     },
                 .lookup =
                     [this](TTask& task, const QString& barcode) {
                       const auto [workDate, warehouse] = task.Ui([this] { return std::pair{FListDate, FListWarehouse}; });
                       ParamCountInventorySelectCountLot(FCategory, workDate, warehouse, barcode);
                       if (!task.Ui([this] { return ActCountInventorySelectCountLot(); })) return false;
                       // The lot is counted on the server whatever the counters say next: a failing
                       // refresh is reported on its own and the scan still counts as accepted.
                       ParamCountInventorySelectQty(FCategory, workDate, warehouse);
                       task.Ui([this] { ActCountInventorySelectQty(); });
                       return true;
                     },
                 .taken = [](const QString& barcode) { return MessageText(QStringLiteral("LotCounted")).arg(barcode); }});
}

bool TFrmInvTranStockLotConfirm::ActCountInventorySelectOper() {
  return Act<Op::CountInventorySelectOper>(B_ActCountInventorySelectOper, [this](const QStringList& warehouses) {
    const QSignalBlocker quiet(cmbWarehouse);  // a new list is no choice yet
    FillItems(cmbWarehouse, warehouses, false);
    return true;
  });
}

namespace {
// Lots of the count list on screen: a lot listed already takes the new values in place.
template <class TRows>
bool ListLots(TGrid* grid, const TRows& lots) {
  for (const auto& lot : lots) {
    const QStringList cells = GridRow<TFrmInvTranStockLotConfirm::kLotColumns>(lot);
    const int row = FindRowEqual(grid, TFrmInvTranStockLotConfirm::COL_LOT, lot.R_LOT);
    if (row < 0) {
      grid->AppendRow(cells);
    } else {
      for (int col = 0; col < cells.size(); ++col) grid->SetCell(row, col, cells[col]);
    }
  }
  // A counted lot is seen at a glance, wherever the list is scrolled.
  DrawHighlightCell(grid, RowsEqual(grid, TFrmInvTranStockLotConfirm::COL_COUNT_YN, QStringLiteral("Y")),
                    TFrmInvTranStockLotConfirm::kCountedColour);
  return true;
}
}  // namespace

bool TFrmInvTranStockLotConfirm::ActCountInventorySelectList() {
  return Act<Op::CountInventorySelectList>(B_ActCountInventorySelectList,
                                           [this](const auto& lots) { return ListLots(gridLotList, lots); });
}

bool TFrmInvTranStockLotConfirm::ActCountInventorySelectCountLot() {
  return Act<Op::CountInventorySelectCountLot>(B_ActCountInventorySelectCountLot,
                                               [this](const auto& lots) { return ListLots(gridLotList, lots); });
}

bool TFrmInvTranStockLotConfirm::ActCountInventorySelectQty() {
  return Act<Op::CountInventorySelectQty>(B_ActCountInventorySelectQty, [this](const auto& counters) {
    lblTarget->setText(QString::number(counters.R_QTY_LIST));
    lblCounting->setText(QString::number(counters.R_QTY_COUNT));
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmInvTranStockLotConfirm)
