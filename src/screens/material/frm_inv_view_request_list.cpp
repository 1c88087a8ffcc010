/*
 * Lists the requests of a period and keeps the clicked one in the FToss fields for the opener.
 * Unlike a screen that stores its result on a button press, this one stores it as soon as a row is
 * selected; the Pick button only checks that there is a selection and closes. An inquiry, a clear
 * and a new showing all drop the selection together with the rows it came from.
 */
#include "screens/material/frm_inv_view_request_list.h"

#include <QHBoxLayout>

#include "client/operations.h"
#include "core/messages.h"
#include "core/text.h"
#include "shell/screen_registry.h"

namespace {
// The request types the list can be narrowed to.
const QStringList kOutTypes = {QStringLiteral("S.생산불출")};
}  // namespace

TFrmInvViewRequestList::TFrmInvViewRequestList(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Check request list"), category) {
  auto* period = new QWidget;
  auto* periodRow = new QHBoxLayout(period);
  periodRow->setContentsMargins(0, 0, 0, 0);
  deFrom = Named<QDateEdit>("deFrom", period);
  deTo = Named<QDateEdit>("deTo", period);
  // Both dates get the same format and an equal share of the row; the from date is added first and
  // so stands on the left.
  for (QDateEdit* date : {deFrom, deTo}) {
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    periodRow->addWidget(date, 1);
  }
  AddFieldRow(QStringLiteral("lblCaptionPeriod"), QStringLiteral("Period"), period);
  cmbOutType = Named<QComboBox>("cmbOutType");
  AddFieldRow(QStringLiteral("lblCaptionOutType"), QStringLiteral("Type"), cmbOutType);
  gridRequestList = new TGrid(QStringLiteral("gridRequestList"), kRequestColumns, this);
  layContent->addWidget(gridRequestList, 1);
  lblRequestNo = Named<QLabel>("lblRequestNo");
  AddFieldRow(QStringLiteral("lblCaptionRequestNo"), QStringLiteral("Out request No"), lblRequestNo);
  btnInquiry = AddActionButton(QStringLiteral("btnInquiry"), QStringLiteral("Inquiry"));
  btnPick = AddActionButton(QStringLiteral("btnPick"), QStringLiteral("Pick"));

  // However the list closes, the opener is told; a blank request number means nothing was picked.
  ModalResult = 1;
  connect(gridRequestList, &TGrid::RowSelected, this, &TFrmInvViewRequestList::PickRow);
  connect(btnInquiry, &QPushButton::clicked, this, &TFrmInvViewRequestList::TaskBtnInquiryClick);
  connect(btnPick, &QPushButton::clicked, this, &TFrmInvViewRequestList::BtnPickClick);
}

void TFrmInvViewRequestList::FormShow() {
  TWorkScreen::FormShow();
  FillItems(cmbOutType, ValueNames(kOutTypes), false);  // each name keeps its code
  // The list is filled without a blank entry, so index 0 is a real type and the first inquiry is
  // already narrowed to it.
  cmbOutType->setCurrentIndex(0);
  // Showing the form again starts from an empty grid, today's dates and no selection, so an
  // earlier pick is not handed back a second time.
  ClearScreen();
}

void TFrmInvViewRequestList::ClearScreen() {
  ClearGrid(gridRequestList);
  ForgetPick();
  deFrom->setDate(QDate::currentDate());
  deTo->setDate(QDate::currentDate());
}

// A list shown anew hands back nothing until a row of it is clicked.
void TFrmInvViewRequestList::ForgetPick() {
  // The label and the five values describe one row and are cleared together; BtnPickClick tests
  // only the label, so a value left behind would go unnoticed.
  lblRequestNo->clear();
  FTossRequestNo.clear();
  FTossSlcodeFrom.clear();
  FTossSlcodeTo.clear();
  FTossLgortTxtFrom.clear();
  FTossLgortTxtTo.clear();
}

// All the values are copied from the grid at once, so they stay consistent with each other. They
// are already set if the list is closed without the Pick button.
void TFrmInvViewRequestList::PickRow(int row) {
  FTossRequestNo = gridRequestList->Cell(row, COL_OUT_NO);
  FTossSlcodeFrom = gridRequestList->Cell(row, COL_FROM_SLCODE);
  FTossSlcodeTo = gridRequestList->Cell(row, COL_TO_SLCODE);
  FTossLgortTxtFrom = gridRequestList->Cell(row, COL_LGORT_TXT_FROM);
  FTossLgortTxtTo = gridRequestList->Cell(row, COL_LGORT_TXT_TO);
  lblRequestNo->setText(FTossRequestNo);
}

void TFrmInvViewRequestList::TaskBtnInquiryClick() {
  StartLockedTask([this](TTask& task) {
    struct {
      QString from, to, type;
    } period;
    // The filters are copied into the local struct here, so the parameter call after this step
    // touches no widget.
    task.Ui([&] {
      ClearGrid(gridRequestList);
      // The selected row goes away with the grid's contents, so its values must go too, even if
      // the inquiry then fails.
      ForgetPick();
      period = {DateText(deFrom->date()), DateText(deTo->date()),
                IsComboBlank(cmbOutType) ? QString() : CodePart(cmbOutType->currentText())};
    });
    ParamCheckRequestListSelectPlan(period.from, period.to, period.type);
    task.Ui([this] {
      if (ActCheckRequestListSelectPlan()) ReportTaken(FoundText(gridRequestList->rowCount()));
    });
  });
}

// Nothing is stored here, because PickRow has already filled the hand-back values. With a blank
// label the form stays open.
void TFrmInvViewRequestList::BtnPickClick() {
  if (IsBlank(lblRequestNo->text())) {
    RefuseQuietly(InfoMessage(QStringLiteral("NoSelectDelivery")));
    return;
  }
  CloseForm();
}

bool TFrmInvViewRequestList::ActCheckRequestListSelectPlan() {
  return Act<Op::CheckRequestListSelectPlan>(B_ActCheckRequestListSelectPlan, [this](const auto& requests) {
    for (const auto& request : requests) {
      QStringList row = GridRow<kRequestColumns>(request);
      // The step's code in this cell is replaced by its message text under the out plan's prefix;
      // the other cells keep what GridRow gave them.
      row[COL_STEP] = MessageTextPrefixed(request.R_STEP, QStringLiteral("MM_OUT_PLAN:STEP:"));
      gridRequestList->AppendRow(row);
    }
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmInvViewRequestList)
