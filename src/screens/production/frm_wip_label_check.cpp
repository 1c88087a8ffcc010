/*
 * Compares the item codes of two scanned labels and paints the verdict on a large panel. Both
 * scans go through StartLabelTask, which reads the edit, installs the request and runs the look-up
 * on the UI side. The look-ups write the item codes into lblItemNo and lblToItemNo, and Judge
 * compares those two labels, so they hold the state of the check. A pass keeps the reference for
 * the next label, while a refused or failed verdict sends the worker back to the reference lot.
 */
#include "screens/production/frm_wip_label_check.h"

#include <QPainter>

#include "client/operations.h"
#include "core/text.h"
#include "shell/content_rows.h"
#include "shell/controls.h"
#include "shell/screen_registry.h"

namespace {
// One row of the table below, which is indexed by the verdict's number: a new verdict needs its
// row at the same position.
struct TPanelLook {
  QRgb fill;
  const char* word;
};
// By TFrmWipLabelCheck::TVerdict: Reset, Pass, Fail, Empty.
constexpr TPanelLook kPanelLooks[] = {{0xFFFFFFFF, ""}, {0xFF008000, "Pass"}, {0xFFFF0000, "Fail"}, {0xFFFF0000, "Empty"}};
}  // namespace

TResultPanel::TResultPanel(QLabel* word) {
  setObjectName(QStringLiteral("recPass"));
  auto* layout = new QVBoxLayout(this);
  // The word becomes a child of the panel, so Qt draws it over the painted rectangle and deletes
  // it with the panel.
  layout->addWidget(word);
  word->setParent(this);
}

void TResultPanel::SetFill(const QColor& fill) {
  FFill = fill;
  update();
}

void TResultPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xc3, 0xcc, 0xd6), 1));
  painter.setBrush(FFill);
  // The half-pixel inset centres the 1-pixel pen inside the widget: at width 100 the outline runs
  // from 0.5 to 99.5 and covers whole pixels, with nothing cut off at the edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

TFrmWipLabelCheck::TFrmWipLabelCheck(const QString& category)
    : TWorkScreen(staticMetaObject, QStringLiteral("Check label items"), category) {
  editLotId = Named<QLineEdit>("editLotId");
  editToLotId = Named<QLineEdit>("editToLotId");
  lblItemNo = NewValueLabel(QStringLiteral("lblItemNo"));
  lblToItemNo = NewValueLabel(QStringLiteral("lblToItemNo"));
  AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID"), editLotId, editLotId);
  AddFieldRow(QStringLiteral("lblCaptionItemNo"), QStringLiteral("Item No"), lblItemNo);
  AddFieldRow(QStringLiteral("lblCaptionToLotId"), QStringLiteral("To Lot ID"), editToLotId, editToLotId);
  AddFieldRow(QStringLiteral("lblCaptionToItemNo"), QStringLiteral("To Item No"), lblToItemNo);

  lblPass = Named<QLabel>("lblPass");
  lblPass->setAlignment(Qt::AlignCenter);
  lblPass->setStyleSheet(QStringLiteral("color: white; font-size: 56px; font-weight: bold;"));
  recPass = new TResultPanel(lblPass);
  recPass->setParent(this);
  recPass->setMinimumHeight(120);
  layContent->addWidget(recPass, 1);

  connect(editLotId, &QLineEdit::returnPressed, this, &TFrmWipLabelCheck::TaskEditLotIdKeyDown);
  connect(editToLotId, &QLineEdit::returnPressed, this, &TFrmWipLabelCheck::TaskEditToLotIdKeyDown);
}

void TFrmWipLabelCheck::FormShow() {
  TWorkScreen::FormShow();
  ResetResultArea();
  ClearAndFocus(editLotId);
}

void TFrmWipLabelCheck::ClearScreen() {
  ResetResultArea();
  ClearAndFocus(editLotId);
}

// Leaves editLotId untouched, because this also runs at the start of a reference scan, before that
// edit is read.
void TFrmWipLabelCheck::ResetResultArea() {
  ShowVerdict(TVerdict::Reset);
  ClearLabels({lblItemNo, lblToItemNo});
  editToLotId->clear();
}

void TFrmWipLabelCheck::ShowVerdict(TVerdict verdict) {
  // The cast is not range-checked. Fail, for example, has number 2 and picks the red row with the
  // word "Fail".
  const TPanelLook& look = kPanelLooks[int(verdict)];
  recPass->SetFill(QColor::fromRgba(look.fill));
  lblPass->setText(QString::fromLatin1(look.word));
}

bool TFrmWipLabelCheck::Judge() {
  // Tested before the comparison, since two empty codes would be equal and count as a pass.
  if (lblItemNo->text().isEmpty() || lblToItemNo->text().isEmpty()) {
    ShowVerdict(TVerdict::Empty);
    return Refuse(QStringLiteral("EmptyData"), editLotId);
  }
  // The match is exact, including case: A-10 against a-10 is a Fail.
  if (lblItemNo->text() != lblToItemNo->text()) {
    ShowVerdict(TVerdict::Fail);
    ShowOutcome(TOutcome::Failed, InfoMessage(QStringLiteral("NotSameItemNo")));
    PlayCue(Cue::Ng2);
    Dialogs().ShowMessage(InfoMessage(QStringLiteral("NotSameItemNo")));
    ClearAndFocus(editLotId);
    return false;
  }
  ShowVerdict(TVerdict::Pass);
  return true;
}

void TFrmWipLabelCheck::StartLabelTask(QLineEdit* edit, std::function<void()> before,
                                       std::function<void(const QString&)> fill, std::function<void()> lookUp) {
  // Everything is captured by copy, so the task does not depend on this call's parameters still
  // existing when it runs.
  StartLockedTask([this, edit, before, fill, lookUp](TTask& task) {
    const std::optional<QString> lot =
        ReadScan(task, {.edit = edit, .emptyKey = QStringLiteral("EmptyLotId"), .begin = before});
    if (!lot) return;
    fill(*lot);
    task.Ui(lookUp);
  });
}

void TFrmWipLabelCheck::TaskEditLotIdKeyDown() {
  StartLabelTask(
      editLotId, [this] { ResetResultArea(); }, [](const QString& lot) { ParamCheckLabelItemsSelectLot(lot); },
      [this] {
        // After a failed look-up lblItemNo stays empty, so a label checked without a new reference
        // ends as Empty in Judge.
        if (!ActCheckLabelItemsSelectLot()) return ClearAndFocus(editLotId);
        ReportTaken(TakenText(editLotId->text().trimmed()));
        ClearAndFocus(editToLotId);  // the reference lot id stays in editLotId
      });
}

void TFrmWipLabelCheck::TaskEditToLotIdKeyDown() {
  // Every label to check starts from a neutral panel, so that no verdict of the label before can
  // be read as this label's.
  StartLabelTask(
      editToLotId,
      [this] {
        // Clears just the checked label's side; lblItemNo stays, so several labels can be checked
        // against one reference.
        ShowVerdict(TVerdict::Reset);
        lblToItemNo->clear();
      },
      [](const QString& lot) { ParamCheckLabelItemsSelectToLot(lot); },
      [this] {
        // A failed look-up is no verdict: the panel stays neutral and the same reference remains
        // in use.
        if (!ActCheckLabelItemsSelectToLot()) return ClearAndFocus(editToLotId);
        if (!Judge()) return;  // the worker starts again with a reference lot
        ReportTaken(MessageText(QStringLiteral("SameItem")).arg(lblToItemNo->text()));
        ClearAndFocus(editToLotId);
      });
}

bool TFrmWipLabelCheck::ActCheckLabelItemsSelectLot() {
  return Act<Op::CheckLabelItemsSelectLot>(B_ActCheckLabelItemsSelectLot, [this](const auto& lot) {
    lblItemNo->setText(lot.R_MAT_ID);
    return true;
  });
}

bool TFrmWipLabelCheck::ActCheckLabelItemsSelectToLot() {
  return Act<Op::CheckLabelItemsSelectToLot>(B_ActCheckLabelItemsSelectToLot, [this](const auto& lot) {
    // An empty item code is accepted here and caught later by Judge.
    lblToItemNo->setText(lot.R_MAT_ID);
    return true;
  });
}

MARVOLT_WORK_SCREEN(TFrmWipLabelCheck)
