/*
 * Starts from a scanned lot or box, finds its item, shows that item's stock with up to three
 * racks, and lists the ship orders that can be picked. The scan runs three look-ups in a row,
 * joined by FMaterial: the first sets it and the other two ask with it. Pick packs the selected
 * order and FMaterial into a TPickOrder and opens the picking screen as a child; when that closes
 * with result 1, the list is cleared for the next scan.
 */
#include "screens/production/frm_wip_view_sales_order_list.h"

#include <QHBoxLayout>

#include "client/operations.h"
#include "core/text.h"
#include "screens/production/frm_wip_tran_picking_lot.h"
#include "shell/content_rows.h"
#include "shell/dialogs.h"
#include "shell/grid_rows.h"
#include "shell/screen_registry.h"

TFrmWipViewSalesOrderList::TFrmWipViewSalesOrderList(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Lot Picking List"), category) {
  editLotId = Named<QLineEdit>("editLotId");
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot/Box ID"), editLotId, editLotId);
  lblItemNo = NewLabel(QStringLiteral("lblItemNo"));
  AddFieldRow(QStringLiteral("lblCaptionItemNo"), QStringLiteral("Item No"), lblItemNo);
  lblStockQty = NewLabel(QStringLiteral("lblStockQty"));
  AddFieldRow(QStringLiteral("lblCaptionStockQty"), QStringLiteral("Stock Qty"), lblStockQty);
  // Arrays count from 0 but names and captions from 1: n = 0 builds lblRack1, lblStockRackQty1 and
  // the caption Rack1.
  for (int n = 0; n < 3; ++n) {
    lblRack[n] = NewLabel(QStringLiteral("lblRack%1").arg(n + 1));
    lblStockRackQty[n] = NewLabel(QStringLiteral("lblStockRackQty%1").arg(n + 1));
    lblStockRackQty[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblRack[n], 1);
    layout->addWidget(lblStockRackQty[n], 1);
    AddFieldRow(QStringLiteral("lblCaptionRack%1").arg(n + 1), QStringLiteral("Rack%1").arg(n + 1), line);
  }
  gridOrderList = new TGrid(QStringLiteral("gridOrderList"), kOrderColumns, this);
  gridOrderList->FRefusedColumns = {COL_SHIP_ORDER, COL_CUSTOMER_ID, COL_CUSTOMER_DESC, COL_PLAN_QTY, COL_PICKING_QTY};
  // The order is chosen by what it asks and what is picked already.
  gridOrderList->SetLeadingColumns({COL_SHIP_ORDER, COL_PLAN_QTY, COL_PICKING_QTY});
  layContent->addWidget(gridOrderList, 1);
  btnPick = AddActionButton(QStringLiteral("btnPick"), QStringLiteral("Pick"));

  connect(editLotId, &QLineEdit::returnPressed, this, &TFrmWipViewSalesOrderList::TaskEditLotIdKeyDown);
  connect(btnPick, &QPushButton::clicked, this, &TFrmWipViewSalesOrderList::btnPickClick);
}

void TFrmWipViewSalesOrderList::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editLotId);
}

// Empties the grid, the labels and FMaterial together, so that orders, stock and item on show
// belong to one scan. The scan edit is left alone, which lets the scan check call this while a
// barcode is being handled.
void TFrmWipViewSalesOrderList::ClearData() {
  ClearGrid(gridOrderList);
  FMaterial.clear();
  for (QLabel* label : {lblItemNo, lblStockQty, lblRack[0], lblRack[1], lblRack[2], lblStockRackQty[0], lblStockRackQty[1],
                        lblStockRackQty[2]})
    label->clear();
}

void TFrmWipViewSalesOrderList::ClearScreen() {
  ClearData();
  ClearAndFocus(editLotId);
}

void TFrmWipViewSalesOrderList::TaskEditLotIdKeyDown() {
  StartScanTask({.edit = editLotId,
                 .check =
                     [this](const QString&) {
                       ClearData();  // a new item: nothing of the last one stays
                       return true;
                     },
                 .lookup =
                     [this](TTask& task, const QString& barcode) {
                       ParamLotPickingSelectBox(barcode);
                       // A failed look-up ends the chain, so the later ones never ask with an
                       // FMaterial that this scan did not set. What earlier steps have shown stays
                       // until the next scan or ClearScreen.
                       if (!task.Ui([this] { return ActLotPickingSelectBox(); })) return false;
                       // FMaterial is fetched through task.Ui because ActLotPickingSelectBox
                       // writes it there too.
                       ParamLotPickingSelectLocation(task.Ui([this] { return FMaterial; }));
                       if (!task.Ui([this] { return ActLotPickingSelectLocation(); })) return false;
                       ParamLotPickingSelectList(task.Ui([this] { return FMaterial; }));
                       return task.Ui([this] { return ActLotPickingSelectList(); });
                     }});
}

void TFrmWipViewSalesOrderList::btnPickClick() {
  // With nothing listed Pick does nothing and gives no message; a filled list without a selected
  // row is refused with NeedSelectGrid.
  if (IsRowEmpty(gridOrderList, 0)) return;
  const int row = gridOrderList->FSelectedRow;
  if (row < 0) {
    RefuseQuietly(InfoMessage(QStringLiteral("NeedSelectGrid")));
    return;
  }
  // A cell that does not read as a number counts as 0.
  const auto number = [&](int col) { return ReadNumber(gridOrderList->Cell(row, col)).value_or(0); };
  // The item comes from FMaterial rather than the grid, since the orders were looked up by it. The
  // picking screen refuses scanned lots of any other item, and takes its order limit from
  // orderQty.
  const TPickOrder order{.shipOrder = gridOrderList->Cell(row, COL_SHIP_ORDER),
                         .customerId = gridOrderList->Cell(row, COL_CUSTOMER_ID),
                         .customerNm = gridOrderList->Cell(row, COL_CUSTOMER_DESC),
                         .material = FMaterial,
                         .orderQty = number(COL_PLAN_QTY),
                         .processingQty = number(COL_PICKING_QTY)};
  // Whatever ends the picking (registration, back, home), this list starts over for the next item.
  OpenChild<TFrmWipTranPickingLot>(
      [this](TFrmWipTranPickingLot&, int modalResult) {
        // The picking screen sets its ModalResult to 1 in its constructor, so this does not depend
        // on a completed registration.
        if (modalResult == 1) ClearScreen();
      },
      FCategory, order);
}

bool TFrmWipViewSalesOrderList::ActLotPickingSelectBox() {
  return Act<Op::LotPickingSelectBox>(B_ActLotPickingSelectBox, [this](const TLotPickingSelectBoxR& box) {
    FMaterial = box.R_MCODE;
    lblItemNo->setText(box.R_MCODE);
    return true;
  });
}

bool TFrmWipViewSalesOrderList::ActLotPickingSelectLocation() {
  return Act<Op::LotPickingSelectLocation>(B_ActLotPickingSelectLocation, [this](const TLotPickingSelectLocationR& stock) {
    lblStockQty->setText(NumberText(stock.R_STOCK_QTY));
    const QString racks[3] = {stock.R_RACK1, stock.R_RACK2, stock.R_RACK3};
    const double quantities[3] = {stock.R_RACK1_QTY, stock.R_RACK2_QTY, stock.R_RACK3_QTY};
    for (int n = 0; n < 3; ++n) {
      lblRack[n]->setText(racks[n]);
      // A quantity shows if its rack is named or the quantity is above 0. A named rack holding 0
      // shows the 0, a blank rack with 12 still shows the 12, and a blank rack with 0 leaves the
      // label empty.
      lblStockRackQty[n]->setText(!IsBlank(racks[n]) || quantities[n] > 0 ? NumberText(quantities[n]) : QString());
    }
    return true;
  });
}

bool TFrmWipViewSalesOrderList::ActLotPickingSelectList() {
  return Act<Op::LotPickingSelectList>(B_ActLotPickingSelectList, [this](const auto& orders) {
    // Appends without clearing, relying on ClearData in the scan check. An answer without orders
    // adds no rows and still counts as success.
    for (const auto& order : orders) gridOrderList->AppendRow(GridRow<kOrderColumns>(order));
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmWipViewSalesOrderList)
