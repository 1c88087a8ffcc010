#pragma once
// A line of figures in four equal parts: caption, value, caption, value.
#include <QHBoxLayout>
#include <QLabel>

class TQuarterLine : public QHBoxLayout {
 public:
  // The caption of a figure (its hint the English caption), then the label that shows it.
  QLabel* AddFigure(QWidget* screen, const QString& captionName, const QString& hint, const QString& valueName);
};
