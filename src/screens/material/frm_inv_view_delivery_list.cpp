/*
 * Lists the deliveries that match a date range and type, and keeps the number of the one picked
 * for the opener. An inquiry reads the filters, sets the parameters and lets the Act method fill
 * the grid. Selecting a row copies its number into lblDeliveryNumber, and Pick reads that label,
 * not the grid. The label therefore has to be emptied whenever the grid is.
 */
#include "screens/material/frm_inv_view_delivery_list.h"

#include <QHBoxLayout>

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"

namespace {
// The in-types a delivery can have; the first entry (blank) lists every type.
const QStringList kInTypes = {QStringLiteral("S.SAP"), QStringLiteral("W.직접입력"), QStringLiteral("R.우수리반품"),
                              QStringLiteral("F.불량반품")};

QDateEdit* NewDateEdit(const QString& name) {
  auto* edit = Named<QDateEdit>(name);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit->setCalendarPopup(true);
  return edit;
}
}  // namespace

TFrmInvViewDeliveryList::TFrmInvViewDeliveryList(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Check delivery order"), category) {
  deFrom = NewDateEdit(QStringLiteral("deFrom"));
  deTo = NewDateEdit(QStringLiteral("deTo"));
  auto* period = new QWidget;
  auto* periodLayout = new QHBoxLayout(period);
  periodLayout->setContentsMargins(0, 0, 0, 0);
  periodLayout->addWidget(deFrom, 1);
  periodLayout->addWidget(deTo, 1);
  AddFieldRow(QStringLiteral("lblCaptionPeriod"), QStringLiteral("Period"), period);
  cmbInType = Named<QComboBox>("cmbInType");
  AddFieldRow(QStringLiteral("lblCaptionInType"), QStringLiteral("Type"), cmbInType);
  gridDeliveryList = new TGrid(QStringLiteral("gridDeliveryList"), kDeliveryColumns, this);
  layContent->addWidget(gridDeliveryList, 1);
  lblDeliveryNumber = Named<QLabel>("lblDeliveryNumber");
  AddFieldRow(QStringLiteral("lblCaptionDeliveryNumber"), QStringLiteral("Delivery number"), lblDeliveryNumber);
  btnInquiry = AddActionButton(QStringLiteral("btnInquiry"), QStringLiteral("Inquiry"));
  btnPick = AddActionButton(QStringLiteral("btnPick"), QStringLiteral("Pick"));

  connect(gridDeliveryList, &TGrid::RowSelected, this,
          [this](int row) { lblDeliveryNumber->setText(gridDeliveryList->Cell(row, COL_RECEIPT_NO)); });
  connect(btnInquiry, &QPushButton::clicked, this, &TFrmInvViewDeliveryList::TaskBtnInquiryClick);
  connect(btnPick, &QPushButton::clicked, this, &TFrmInvViewDeliveryList::btnPickClick);
}

void TFrmInvViewDeliveryList::FormShow() {
  TWorkScreen::FormShow();
  FillItems(cmbInType, ValueNames(kInTypes), true);  // each name keeps its code
  // Index 0 is the blank entry requested by the true above, so the screen opens without a type
  // filter.
  cmbInType->setCurrentIndex(0);
  deFrom->setDate(QDate::currentDate());
  deTo->setDate(QDate::currentDate());
}

// The dates go back to today, while the chosen type stays as it is.
void TFrmInvViewDeliveryList::ClearScreen() {
  ClearGrid(gridDeliveryList);
  lblDeliveryNumber->clear();
  deFrom->setDate(QDate::currentDate());
  deTo->setDate(QDate::currentDate());
}

void TFrmInvViewDeliveryList::TaskBtnInquiryClick() {
  StartLockedTask([this](TTask& task) {
    struct TQuery {
      QString from, to, inType;
    };
    // The widgets are read inside this Ui step and their values carried out in a plain struct,
    // because the parameter call below runs outside it.
    const TQuery query = task.Ui([this] {
      ClearGrid(gridDeliveryList);
      // Without this, Pick could hand back a number from the previous list.
      lblDeliveryNumber->clear();
      return TQuery{DateText(deFrom->date()), DateText(deTo->date()),
                    IsComboBlank(cmbInType) ? QString() : CodePart(cmbInType->currentText())};
    });
    ParamCheckDeliveryOrderSelectDelivery(FCategory, query.from, query.to, query.inType);
    task.Ui([this] {
      if (ActCheckDeliveryOrderSelectDelivery()) ReportTaken(FoundText(gridDeliveryList->rowCount()));
    });
  });
}

// A blank label leaves the form open with nothing stored. Otherwise the number and ModalResult are
// both set before CloseForm, so they are in place by the time the form closes.
void TFrmInvViewDeliveryList::btnPickClick() {
  if (IsBlank(lblDeliveryNumber->text())) {
    RefuseQuietly(InfoMessage(QStringLiteral("NoSelectDelivery")));
    return;
  }
  FTossDeliveryNumber = lblDeliveryNumber->text();
  ModalResult = 1;
  CloseForm();
}

bool TFrmInvViewDeliveryList::ActCheckDeliveryOrderSelectDelivery() {
  // Rows are appended, so the caller has to empty the grid first, as the inquiry does.
  return Act<Op::CheckDeliveryOrderSelectDelivery>(B_ActCheckDeliveryOrderSelectDelivery, [this](const auto& deliveries) {
    for (const auto& delivery : deliveries) {
      QStringList row = GridRow<kDeliveryColumns>(delivery);
      // GridRow has already filled this cell from the record; it is overwritten with the message
      // text for the step, looked up under the receipt plan's prefix.
      row[COL_STEP] = MessageTextPrefixed(delivery.R_STEP, QStringLiteral("MM_RECEIPT_PLAN:STEP:"));
      gridDeliveryList->AppendRow(row);
    }
    return true;
  });
}
