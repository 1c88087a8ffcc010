#pragma once
// Check label items: a reference lot is scanned, then labels to check against it; a big panel
// says whether each label belongs to the reference lot's item.
#include <QColor>

#include "shell/screen.h"

// The result panel: a rectangle of one fill colour with a word in the middle.
class TResultPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TResultPanel(QLabel* word);
  QColor Fill() const { return FFill; }
  void SetFill(const QColor& fill);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FFill = Qt::white;
};

class TFrmWipLabelCheck : public TWorkScreen {
  Q_OBJECT
 public:
  explicit TFrmWipLabelCheck(const QString& category);

  QLineEdit* editLotId;
  QLabel* lblItemNo;
  QLineEdit* editToLotId;
  QLabel* lblToItemNo;
  TResultPanel* recPass;
  QLabel* lblPass;

  TBusyFlag B_ActCheckLabelItemsSelectLot{false};
  TBusyFlag B_ActCheckLabelItemsSelectToLot{false};

  // The panel's states: fill colour (ARGB) and word.
  enum class TVerdict { Reset, Pass, Fail, Empty };

 protected:
  void FormShow() override;
  void ClearScreen() override;

 private:
  void ResetResultArea();
  void ShowVerdict(TVerdict verdict);
  // Judges the two item codes now shown; true for a pass.
  bool Judge();
  // The look-up of a scanned label, screen locked: before (UI), then the trimmed text of edit, in
  // its normal form when it is a PQS label (an empty scan is refused), fill installs the request
  // (pool thread), lookUp runs the operation method and what follows it (UI).
  void StartLabelTask(QLineEdit* edit, std::function<void()> before, std::function<void(const QString&)> fill,
                      std::function<void()> lookUp);
  void TaskEditLotIdKeyDown();
  void TaskEditToLotIdKeyDown();
  bool ActCheckLabelItemsSelectLot();
  bool ActCheckLabelItemsSelectToLot();
};
