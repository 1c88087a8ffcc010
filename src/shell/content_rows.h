#pragma once
// Rows of a work screen's content area that several screens build alike. Value labels show what
// the middle server answered; they carry no hint, so the caption pass leaves their text alone.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <initializer_list>

// A label named name.
QLabel* NewLabel(const QString& name);
// A value label named name, as tall as an edit row and underlined like one. On the quality and
// mould screens these are the only store of the looked-up data, read back by the commit.
QLabel* NewValueLabel(const QString& name);
// Two value labels sharing one caption row, the first one wider.
QWidget* SideBySide(QLabel* first, QLabel* second);
void ClearLabels(std::initializer_list<QLabel*> labels);
// The commit button "Execution" of the mould screens, full width in the content area.
QPushButton* NewExecutionButton(QWidget* parent);
// A frame named name holding only the widget, so that the two show and hide as one.
QFrame* Framed(const QString& name, QWidget* widget);

// A line of figures in four equal parts: caption, value, caption, value.
class TQuarterLine : public QHBoxLayout {
 public:
  // The caption of a figure (its hint the English caption), then the label that shows it.
  QLabel* AddFigure(QWidget* screen, const QString& captionName, const QString& hint, const QString& valueName);
};
