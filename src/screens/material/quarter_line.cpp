#include "screens/material/quarter_line.h"

#include "core/captions.h"

QLabel* TQuarterLine::AddFigure(QWidget* screen, const QString& captionName, const QString& hint,
                                const QString& valueName) {
  auto* caption = new QLabel(hint, screen);
  caption->setObjectName(captionName);
  caption->setProperty("caption", true);
  SetHint(caption, hint);
  auto* value = new QLabel(screen);
  value->setObjectName(valueName);
  addWidget(caption, 1);
  addWidget(value, 1);
  return value;
}
