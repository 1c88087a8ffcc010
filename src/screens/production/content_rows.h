#pragma once
// Rows of the content area of the quality and mould screens. Value labels show what the middle
// server answered about the scanned lot or mould; they carry no hint, so the caption pass leaves
// their text alone, and they are the only store of the looked-up data, read back by the commit.
#include <QLabel>
#include <QPushButton>
#include <initializer_list>

// A value label named name, as tall as an edit row.
QLabel* NewValueLabel(const QString& name);
// Two value labels sharing one caption row, the first one wider.
QWidget* SideBySide(QLabel* first, QLabel* second);
void ClearLabels(std::initializer_list<QLabel*> labels);
// The commit button "Execution" of the mould screens, full width in the content area.
QPushButton* NewExecutionButton(QWidget* parent);
