/*
 * Builds the small widgets that work screens share; NewLabel, NewValueLabel, SideBySide and Framed
 * hand them over without a parent, so the caller must put them into a layout or under a parent.
 */
#include "shell/content_rows.h"

#include <QVBoxLayout>

#include "shell/caption_pass.h"
#include "shell/screen.h"

QLabel* NewLabel(const QString& name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  return label;
}

QLabel* NewValueLabel(const QString& name) {
  QLabel* label = NewLabel(name);
  label->setMinimumHeight(40);
  label->setStyleSheet(QStringLiteral("border-bottom: 1px solid #c3ccd6; padding-left: 6px;"));
  return label;
}

QWidget* SideBySide(QLabel* first, QLabel* second) {
  auto* pair = new QWidget;
  auto* row = new QHBoxLayout(pair);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  // Of 506 pixels, 6 go to the gap, 300 to the first label and 200 to the second, if their minimum
  // widths allow.
  row->addWidget(first, 3);
  row->addWidget(second, 2);
  first->setParent(pair);
  second->setParent(pair);
  return pair;
}

void ClearLabels(std::initializer_list<QLabel*> labels) {
  for (QLabel* label : labels) label->clear();
}

QPushButton* NewExecutionButton(QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("Execution"), parent);
  button->setObjectName(QStringLiteral("btnExecution"));
  button->setProperty("primary", true);
  button->setMinimumHeight(48);
  // A tap leaves the focus in the edit, which goes on receiving the scanner's keystrokes.
  button->setFocusPolicy(Qt::NoFocus);
  SetHint(button, QStringLiteral("Execution"));
  return button;
}

QFrame* Framed(const QString& name, QWidget* widget) {
  auto* frame = new QFrame;
  frame->setObjectName(name);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget);
  return frame;
}

QLabel* TQuarterLine::AddFigure(QWidget* screen, const QString& captionName, const QString& hint, const QString& valueName) {
  QLabel* caption = NewCaptionLabel(captionName, hint, screen);
  auto* value = new QLabel(screen);
  value->setObjectName(valueName);
  // Each call adds two parts of equal stretch, so two figures make up the four quarters.
  addWidget(caption, 1);
  addWidget(value, 1);
  return value;
}
