#pragma once
// Control and grid helpers every screen uses. Grids are TGrid: a table of display texts whose
// rows are painted in zebra colours (or highlighted rows) and which remembers the row the worker
// last touched.
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTableWidget>

class TGrid : public QTableWidget {
  Q_OBJECT
 public:
  // The columns are named <grid>C01, <grid>C02 ... (the keys of their captions) and show the
  // English captions until the caption pass gives them the session language.
  // A few older grids number their columns with one digit (<grid>C1).
  TGrid(const QString& name, const QStringList& englishCaptions, QWidget* parent = nullptr, int digits = 2);

  QString Cell(int row, int col) const;
  void SetCell(int row, int col, const QString& text);
  // Appends one row of texts and returns its index.
  int AppendRow(const QStringList& texts);

  // The row the worker last touched; -1 = none. Reset to -1 whenever the grid is cleared.
  int FSelectedRow = -1;
  // Columns whose cells cannot be selected (e.g. a key column that is scanned, never typed).
  QSet<int> FRefusedColumns;
  // Highlighted rows (DrawHighlightCell): when not empty, these rows take FHighlightColour and
  // the others are white; when empty, the usual zebra colours.
  QList<int> FHighlightRows;
  QColor FHighlightColour;

  // The background a cell of the row gets.
  QColor RowColour(int row) const;

 signals:
  void RowSelected(int row);

 private:
  void OnCellPressed(int row, int col);
};

// Controls.
void ClearAndFocus(QLineEdit* edit);
void FocusAndSelectAll(QLineEdit* edit);
void FillItems(QComboBox* box, const QStringList& texts, bool withBlank);
bool IsComboBlank(const QComboBox* box);
bool ListHasCode(const QComboBox* box, const QString& code);
int PopupIndexOfCode(const QComboBox* box, const QString& code);
QString PickText(bool flag, const QString& whenTrue, const QString& whenFalse);

// The on-screen keyboard: systemDecides lets the system show it when an edit of the form takes the
// focus; otherwise it never shows by itself (scanner keystrokes still arrive as keys).
void ApplyVirtualKeyboard(QWidget* form, bool systemDecides);
// Dragging with a finger scrolls the list (kinetically); a drag never selects.
void EnableFingerScrolling(class QAbstractScrollArea* area);

// Grids.
void ClearGrid(TGrid* grid);
bool IsRowEmpty(const TGrid* grid, int row);
bool IsGridEmpty(const TGrid* grid);
int FindRowEqual(const TGrid* grid, int col, const QString& value, bool fromEnd = false, int startRow = 0);
int FindRowDiffering(const TGrid* grid, int col, const QString& value, bool fromEnd = false, int startRow = 0);
int FindRowEqualPair(const TGrid* grid, int col1, const QString& value1, int col2, const QString& value2,
                     bool fromEnd = false, int startRow = 0);
QList<int> RowsEqual(const TGrid* grid, int col, const QString& value, bool fromEnd = false, int startRow = 0);
QList<int> RowsEqualPair(const TGrid* grid, int col1, const QString& value1, int col2, const QString& value2,
                         bool fromEnd = false, int startRow = 0);
QList<int> OtherRows(const QList<int>& rows, int count);
double SumColumn(const TGrid* grid, int col);
double SumColumnRows(const TGrid* grid, int col, const QList<int>& rows);
void SetColumnRows(TGrid* grid, int col, const QList<int>& rows, const QString& text);
void DeleteRow(TGrid* grid, int row);
QString JoinColumn(const TGrid* grid, int col);
QString JoinColumnWhere(const TGrid* grid, int col, int testCol, const QString& value);
int RowOfSmallest(const TGrid* grid, int col, int startRow = 0);
QStringList DistinctColumn(const TGrid* grid, int col, int startRow = 0);
void FitColumns(TGrid* grid, double factor = 1.5);
void DrawHighlightCell(TGrid* grid, const QList<int>& rows, const QColor& colour);

// The list format of commit parameters: every item followed by ":!", the last one included.
inline const QString kListSeparator = QStringLiteral(":!");
