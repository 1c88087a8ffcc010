/*
 * Adds a caption and an empty value label to the row, both with stretch 1 so they share the width
 * equally, and returns the value label for the caller to fill.
 */
#include "screens/material/quarter_line.h"

#include "shell/screen.h"

QLabel* TQuarterLine::AddFigure(QWidget* screen, const QString& captionName, const QString& hint,
                                const QString& valueName) {
  QLabel* caption = NewCaptionLabel(captionName, hint, screen);
  auto* value = new QLabel(screen);
  value->setObjectName(valueName);
  addWidget(caption, 1);
  addWidget(value, 1);
  return value;
}
