#pragma once
// The caption pass: gives a screen's labels, buttons, tab items and grid columns their text in the
// session language, from the caption tables (core/captions.h). Screens are designed with English
// captions.
//
// How a screen declares what the tables look up:
// - Hint of a label or button: the dynamic property "hint" (kHintProperty), set with SetHint.
//   The hint is the English caption, e.g. SetHint(btnMove, "Move"); the work-screen header gets
//   the combined hint "Warehouse Move (INV)". The tool tip is not used, so nothing pops up on a
//   desktop pointer.
// - Tab items: their current tab text is the key (tabs of a QTabWidget or a bare QTabBar).
// - Grids are QTableWidgets whose object name is the grid name ("gridLotList"). Each column is
//   named through its horizontal header item (role kColumnNameRole); SetGridColumns creates the
//   header items with the names, e.g.
//     SetGridColumns(gridLotList, NumberedColumnNames("gridLotList", 12, 2));  // ...C01..C12
//   Setting header labels later keeps the names, since the header items are reused.
#include <QStringList>

class QObject;
class QTableWidget;
class QWidget;

inline constexpr char kHintProperty[] = "hint";
inline constexpr int kColumnNameRole = Qt::UserRole + 1;

void SetHint(QObject* control, const QString& englishCaption);
QString Hint(const QObject* control);

// For every child of the form, in creation order: a label or button whose hint is a key shows
// the key's text; a tab item whose text is a key shows the key's text. Everything else keeps
// its design text.
void ApplyScreenCaptions(QWidget* form);

// Names the grid's columns (one per name; the column count follows) and gives each header the
// design text beside it, if any.
void SetGridColumns(QTableWidget* grid, const QStringList& columnNames, const QStringList& designHeaders = {});
// gridName + "C" + the column number, counted from 1 and zero-padded to `digits`.
QStringList NumberedColumnNames(const QString& gridName, int count, int digits);
QString GridColumnName(const QTableWidget* grid, int column);

// Each named column whose caption (formName, prefix + grid name, column name) is in the grid
// caption table gets that header text; the others keep theirs. The form name is the class name
// without the leading "T"; the prefix is empty except where a screen keeps one caption set per
// category (the rack location screen passes its category).
void ApplyGridCaptions(QTableWidget* grid, const QString& formName, const QString& prefix = {});
