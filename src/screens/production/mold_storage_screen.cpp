/*
 * Looks a mould up by its number, shows it in labels and records its movement from what those
 * labels hold. StartLookUp sends the number and moves the focus to the second input; StartCommit
 * reads number and asset code back from the labels, not from the edit, so it needs a successful
 * look-up first. The derived screen supplies both requests through its Fill and Act methods.
 */
#include "screens/production/mold_storage_screen.h"

#include "shell/content_rows.h"
#include "shell/controls.h"

// Both flags are kept as references and read later by the textEdited handler, so they must live as
// long as the screen does.
TMoldStorageScreen::TMoldStorageScreen(const QMetaObject& screenClass, const QString& title, const QString& category,
                                       TSecondInput second, TBusyFlag& lookUpBusy, TBusyFlag& commitBusy)
    : TWorkScreen(screenClass, title, category), FLookUpBusy(lookUpBusy), FCommitBusy(commitBusy) {
  editMoldNo = Named<QLineEdit>("editMoldNo");
  lblMoldNo = NewValueLabel(QStringLiteral("lblMoldNo"));
  lblMoldNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblAssetCode = NewValueLabel(QStringLiteral("lblAssetCode"));
  lblMoldName = NewValueLabel(QStringLiteral("lblMoldName"));
  lblMassProduction = NewValueLabel(QStringLiteral("lblMassProduction"));
  FSecondInput = Named<QLineEdit>(second.edit);

  AddFieldRow(QStringLiteral("lblCaptionMoldNo"), QStringLiteral("Mold No"), editMoldNo, editMoldNo);
  lblMoldNo->setParent(this);
  layContent->addWidget(lblMoldNo);  // the mould the data below belongs to
  AddFieldRow(QStringLiteral("lblCaptionAssetCode"), QStringLiteral("Asset Code"), lblAssetCode);
  AddFieldRow(QStringLiteral("lblCaptionMoldName"), QStringLiteral("Mold Name"), lblMoldName);
  AddFieldRow(QStringLiteral("lblCaptionMassProduction"), QStringLiteral("Mass production"), lblMassProduction);
  AddFieldRow(QString::fromLatin1(second.caption), QString::fromLatin1(second.hint), FSecondInput, FSecondInput);
  btnExecution = NewExecutionButton(this);
  layContent->addWidget(btnExecution);
  layContent->addStretch(1);

  AttachKeyboardSpacer(FSecondInput, nullptr);
  connect(editMoldNo, &QLineEdit::returnPressed, this, [this] { StartLookUp(false); });
  // The data shown belongs to the mould number in the edit: a new number typed or scanned empties
  // it until its own look-up succeeds, so that Execution cannot record the mould shown before.
  connect(editMoldNo, &QLineEdit::textEdited, this, [this] {
    // While an operation runs, typing leaves the labels alone, as the look-up fills them and the
    // commit reads them.
    if (!FLookUpBusy && !FCommitBusy) ClearMoldData();
  });
  connect(btnExecution, &QPushButton::clicked, this, &TMoldStorageScreen::StartCommit);
}

void TMoldStorageScreen::FormShow() {
  TWorkScreen::FormShow();
  ClearAndFocus(editMoldNo);
}

void TMoldStorageScreen::ClearScreen() {
  ClearMoldData();
  editMoldNo->clear();
  FSecondInput->clear();
}

void TMoldStorageScreen::ClearMoldData() { ClearLabels({lblMoldNo, lblMoldName, lblMassProduction, lblAssetCode}); }

void TMoldStorageScreen::StartLookUp(bool keepSecondInput) {
  StartLockedTask([this, keepSecondInput](TTask& task) {
    const std::optional<QString> scanned = ReadScan(task, {.edit = editMoldNo,
                                                           .emptyKey = QStringLiteral("EmptyData"),
                                                           .begin = [this] { ClearMoldData(); },
                                                           .asScanned = true});
    if (!scanned) return;
    const QString& moldNo = *scanned;
    FillLookUp(moldNo);
    task.Ui([&] {
      // Must be set before ActLookUp: ShowMold copies it into lblMoldNo, which would otherwise
      // show the number of an earlier look-up.
      FSentMoldNo = moldNo;
      if (!ActLookUp()) return ClearAndFocus(editMoldNo);
      ShowOutcome(TOutcome::Taken, TakenText(moldNo));
      if (keepSecondInput)
        FSecondInput->setFocus();
      else
        ClearAndFocus(FSecondInput);
    });
  });
}

void TMoldStorageScreen::StartCommit() {
  StartLockedTask([this](TTask& task) {
    task.Ui([this] {
      const QString moldNo = lblMoldNo->text();
      const QString assetCode = lblAssetCode->text();
      // The cast drops Refuse's result, since the lambda's other returns are void and all must
      // agree.
      if (moldNo.isEmpty()) return void(Refuse(QStringLiteral("EmptyData"), editMoldNo));
      // lblMoldNo is filled from the number sent, so it can hold text although the answer had no
      // asset code.
      if (assetCode.isEmpty()) return void(Refuse(QStringLiteral("EmptyAssetCode"), editMoldNo));
      FillCommit(moldNo, assetCode, FSecondInput->text().trimmed());
      // Clearing the edit from code does not emit textEdited, so the handler that empties the
      // labels stays quiet.
      if (!ActCommit()) return ClearAndFocus(editMoldNo);  // the mould stays shown for another try
      // DoneText needs the second input, so it is called before ClearScreen empties that edit.
      ShowOutcome(TOutcome::Done, DoneText(moldNo, FSecondInput->text().trimmed()));
      ClearScreen();
      ClearAndFocus(editMoldNo);  // ready for the next mould
    });
  });
}
