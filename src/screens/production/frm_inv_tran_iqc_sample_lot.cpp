/*
 * Looks up one scanned lot, shows what the server answered, and on Register sends those values
 * back to designate the lot. The value labels carry the data between the two steps:
 * ActLotDesignationForIqcSelectLot fills them, CheckRegister judges them and TaskBtnRegisterClick
 * reads them into the request. Clearing the labels therefore forgets the lot, and changing how one
 * of the labels read back is formatted also changes what Register checks or sends.
 */
#include "screens/production/frm_inv_tran_iqc_sample_lot.h"

#include "client/operations.h"
#include "core/text.h"
#include "shell/content_rows.h"
#include "shell/controls.h"
#include "shell/screen_registry.h"

TFrmInvTranIqcSampleLot::TFrmInvTranIqcSampleLot(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Lot designation for IQC"), category) {
  editLotId = Named<QLineEdit>("editLotId");
  lblLotId = NewValueLabel(QStringLiteral("lblLotId"));
  lblPqs = NewValueLabel(QStringLiteral("lblPqs"));
  lblDeliveryNumber = NewValueLabel(QStringLiteral("lblDeliveryNumber"));
  lblDeliverySeq = NewValueLabel(QStringLiteral("lblDeliverySeq"));
  lblItemNo = NewValueLabel(QStringLiteral("lblItemNo"));
  lblStorageWarehouse = NewValueLabel(QStringLiteral("lblStorageWarehouse"));
  lblStep = NewValueLabel(QStringLiteral("lblStep"));
  lblProductionDate = NewValueLabel(QStringLiteral("lblProductionDate"));
  lblQty = NewValueLabel(QStringLiteral("lblQty"));

  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID"), editLotId, editLotId);
  AddFieldRow(QStringLiteral("lblCaptionLot"), QStringLiteral("Lot ID"), lblLotId);
  lblPqs->setParent(this);
  layContent->addWidget(lblPqs);  // the label text under the lot id, full width: it is long
  AddFieldRow(QStringLiteral("lblCaptionDeliveryNumber"), QStringLiteral("Delivery number"),
              SideBySide(lblDeliveryNumber, lblDeliverySeq));
  AddFieldRow(QStringLiteral("lblCaptionItemNo"), QStringLiteral("Item No"), lblItemNo);
  AddFieldRow(QStringLiteral("lblCaptionStorageWarehouse"), QStringLiteral("storage warehouse"),
              SideBySide(lblStorageWarehouse, lblStep));
  AddFieldRow(QStringLiteral("lblCaptionProductionDate"), QStringLiteral("Date of arrival"), lblProductionDate);
  AddFieldRow(QStringLiteral("lblCaptionQty"), QStringLiteral("Qty"), lblQty);
  layContent->addStretch(1);
  btnRegister = AddActionButton(QStringLiteral("btnRegister"), QStringLiteral("Register"));

  connect(editLotId, &QLineEdit::returnPressed, this, &TFrmInvTranIqcSampleLot::TaskEditLotIdKeyDown);
  connect(btnRegister, &QPushButton::clicked, this, &TFrmInvTranIqcSampleLot::TaskBtnRegisterClick);
}

void TFrmInvTranIqcSampleLot::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editLotId);
}

void TFrmInvTranIqcSampleLot::ClearScreen() {
  // The edit and the labels are emptied separately, because a scan has to clear the old lot's data
  // while its own text is still in the edit.
  editLotId->clear();
  ClearLotData();
}

void TFrmInvTranIqcSampleLot::ClearLotData() {
  ClearLabels({lblLotId, lblPqs, lblDeliveryNumber, lblDeliverySeq, lblItemNo, lblStorageWarehouse, lblStep,
               lblProductionDate, lblQty});
}

void TFrmInvTranIqcSampleLot::TaskEditLotIdKeyDown() {
  // Every scan starts from an empty lot, so that Register can never take the lot shown before.
  ClearLotData();
  // The request is prepared outside task.Ui and the labels are filled inside it. The text for a
  // taken scan names the lot from the answer, read from lblLotId, not the text that was scanned.
  StartScanTask({.edit = editLotId,
                 .lookup =
                     [this](TTask& task, const QString& lot) {
                       ParamLotDesignationForIqcSelectLot(FCategory, lot);
                       return task.Ui([this] { return ActLotDesignationForIqcSelectLot(); });
                     },
                 .taken = [this](const QString&) { return TakenText(lblLotId->text()); }});
}

bool TFrmInvTranIqcSampleLot::CheckRegister() {
  // An empty lot label means that no lookup has filled the labels since they were last cleared, so
  // this test comes first and the later ones can judge an answered lot.
  if (lblLotId->text().isEmpty()) return Refuse(QStringLiteral("EmptyLotId"), editLotId);
  if (lblDeliveryNumber->text().isEmpty()) return Refuse(QStringLiteral("EmptyDeliveryId"), editLotId);
  // QW would also fail the RW test below; it is tested first to get its own message. A lot at step
  // QW is refused with AlreadyQw, one at another step or with a blank step with OnlyRw.
  if (lblStep->text() == QLatin1String("QW")) return Refuse(QStringLiteral("AlreadyQw"), editLotId);
  if (lblStep->text() != QLatin1String("RW")) return Refuse(QStringLiteral("OnlyRw"), editLotId);
  return true;
}

void TFrmInvTranIqcSampleLot::TaskBtnRegisterClick() {
  StartLockedTask([this](TTask& task) {
    // The check, the request and the clearing share one UI step, so the values sent are the very
    // ones that were checked.
    task.Ui([this] {
      if (!CheckRegister()) return;
      // The sequence makes a round trip through its label: 3 is shown as "3" and toInt gives 3
      // again. An empty label would give 0, but the lookup fills it together with the lot id that
      // CheckRegister demands.
      ParamLotDesignationForIqcUpdateRegister(FCategory, lblLotId->text(), lblDeliveryNumber->text(), lblPqs->text(),
                                              lblDeliverySeq->text().toInt(), lblItemNo->text());
      // The message reads lblLotId, so it has to be built before ClearLotData empties the labels.
      if (ActLotDesignationForIqcUpdateRegister())
        ReportDone(MessageText(QStringLiteral("DesignatedForIqc")).arg(lblLotId->text()));
      // Registered or not, the lot is scanned again for the next try.
      ClearLotData();
      ClearAndFocus(editLotId);
    });
  });
}

bool TFrmInvTranIqcSampleLot::ActLotDesignationForIqcSelectLot() {
  return Act<Op::LotDesignationForIqcSelectLot>(B_ActLotDesignationForIqcSelectLot, [this](const auto& lot) {
    lblLotId->setText(lot.R_LOT);
    lblPqs->setText(lot.R_PQS);
    lblDeliveryNumber->setText(lot.R_RECEIPT_NO);
    lblDeliverySeq->setText(QString::number(lot.R_RECEIPT_SEQ));
    lblItemNo->setText(lot.R_MCODE);
    lblStorageWarehouse->setText(lot.R_SLCODE);
    lblStep->setText(lot.R_STEP);
    // A blank date leaves the label empty even if a time came with it; otherwise date and time are
    // joined by one space.
    lblProductionDate->setText(IsBlank(lot.R_IN_D) ? QString() : lot.R_IN_D + QLatin1Char(' ') + lot.R_IN_T);
    lblQty->setText(NumberText(lot.R_QTY));
    return true;
  });
}

bool TFrmInvTranIqcSampleLot::ActLotDesignationForIqcUpdateRegister() {
  return Act<Op::LotDesignationForIqcUpdateRegister>(B_ActLotDesignationForIqcUpdateRegister);
}

MARVOLT_WORK_SCREEN(TFrmInvTranIqcSampleLot)
