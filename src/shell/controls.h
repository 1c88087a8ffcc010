#pragma once
// Control and grid helpers every screen uses. Grids are TGrid: a table of display texts whose
// rows are painted in zebra colours (or highlighted rows) and which remembers the row the worker
// last touched.
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <map>
#include <utility>

#include "shell/grid_rows.h"

// Columns are fitted to this times the widest of their heading and first texts.
inline constexpr double kColumnFitFactor = 1.5;

class TGrid : public QTableWidget {
  Q_OBJECT
 public:
  // A grid of declared columns (grid_rows.h): each column is named by its caption key, <name>C01,
  // <name>C02 ... (or <name>C1 ...), and the caption pass gives it its heading in the session
  // language.
  template <std::size_t N>
  TGrid(const QString& name, const TGridColumns<N>& columns, QWidget* parent = nullptr)
      : TGrid(name, columns.Count(), int(columns.digits), QStringList(), parent) {}
  // A grid whose headings are given here, for lists outside the caption table.
  TGrid(const QString& name, const QStringList& headings, QWidget* parent = nullptr)
      : TGrid(name, int(headings.size()), int(TKeyDigits::Two), headings, parent) {}
  ~TGrid() override;

  QString Cell(int row, int col) const;
  void SetCell(int row, int col, const QString& text);
  // Appends one row of texts and returns its index.
  int AppendRow(const QStringList& texts);

  // The row the worker last touched; -1 = none. Reset to -1 whenever the grid is cleared.
  int FSelectedRow = -1;
  // Columns whose cells never become the current cell (e.g. a key column that is scanned, never
  // typed); a tap on them still selects the row.
  QSet<int> FRefusedColumns;
  // Highlighted rows (DrawHighlightCell): when not empty, these rows take FHighlightColour and
  // the others are white; when empty, the usual zebra colours.
  QList<int> FHighlightRows;
  QColor FHighlightColour;

  // The background a cell of the row gets.
  QColor RowColour(int row) const;

  // The rows whose cell in col holds exactly text (not empty), ascending. Look-ups go through an
  // index of the column, made on its first look-up and kept current on every change of the grid,
  // so that a search on a long list does not read the whole list on every scan.
  QList<int> RowsHolding(int col, const QString& text) const;
  // The distinct non-empty texts of the column, in ordinal order.
  QStringList TextsOf(int col) const;
  // Every row's cell of col read as a number in the program's number format (ReadNumber), NaN
  // for any other text; each text is read once, so that sums over long lists stay cheap.
  QList<double> Numbers(int col) const;
  // The width of a cell's text in the grid's font; remembered, as fitting the columns after every
  // scan measures the same texts again.
  int TextWidth(const QString& text) const;

  // The columns a worker decides by, shown leftmost in the order given; the others follow in their
  // own order. Only the order on screen changes: the column indexes, which the rows, captions and
  // look-ups use, stay. FitColumns then keeps these columns within the grid's width, so that they
  // are read without scrolling sideways: where their fitted widths do not fit, they take only what
  // their texts and headings need, and where even that does not fit, the widest of them (a long
  // label) takes the room the others leave and shows the start and the end of its texts.
  void SetLeadingColumns(const QList<int>& columns);
  const QList<int>& LeadingColumns() const { return FLeadingColumns; }
  // FitColumns' last step: every column as wide as its natural width (the widest of its heading
  // and texts) times factor, the leading columns kept in view. Remembered for a change of width.
  void SetFittedWidths(const QList<int>& natural, const QList<int>& headings, double factor);

  // The grid fits its columns itself (FitColumns with this factor) once its rows or cells have
  // changed: once, on the next pass of the event loop, however many cells changed meanwhile, so
  // that a list filled or emptied row by row is measured once. 0: the screen fits them itself.
  double FAutoFitFactor = kColumnFitFactor;

 signals:
  void RowSelected(int row);

 protected:
  // A grid given another width fits its leading columns to it again.
  void resizeEvent(QResizeEvent* event) override;

 private:
  TGrid(const QString& name, int columns, int keyDigits, const QStringList& headings, QWidget* parent);
  void OnCellPressed(int row, int col);
  void KeepLeadingColumnsInView();
  void FitSoon();
  bool FFitPending = false;
  QList<int> FLeadingColumns;
  // The last fit: natural widths, heading widths, factor; empty before the first.
  QList<int> FNaturalWidths;
  QList<int> FHeadingWidths;
  double FFitFactor = 0;

  // An index of one column: the rows holding a text, sorted by text (ordinal) and then by row.
  // Rows are plain numbers in one array, so that inserting or deleting a row of a long list moves
  // them in one pass.
  struct TColumnIndex {
    QList<QString> texts;   // the text of every row
    QList<int> order;       // the rows holding a text, by text, then row
    QList<double> numbers;  // every row's number; empty until a sum asks
    QLocale numberLocale;   // the number format the numbers were read with

    // The range of order holding text.
    std::pair<QList<int>::const_iterator, QList<int>::const_iterator> Holding(const QString& text) const;
    void Add(int row);     // the row's text, just set in texts, takes its place in order
    void Remove(int row);  // before the row's text leaves texts
    void Shift(int from, int delta);
  };
  TColumnIndex& IndexOf(int col) const;
  void CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  void RowsInserted(int first, int last);
  void RowsRemoved(int first, int last);
  mutable std::map<int, TColumnIndex> FIndexes;  // by column; dropped when the rows are reordered
  mutable QHash<QString, int> FTextWidths;
  mutable QFont FTextWidthsFont;
};

// Tabs that share the screen's width, so that each stays in reach of a thumb. A caption too long
// for its share goes on two lines, broken at the space that balances them.
class TTabs : public QTabWidget {
 public:
  explicit TTabs(QWidget* parent = nullptr);
};

// Controls.
// An edit and the button beside it that picks its value from a list ("..."), as one field of a
// row: both as high as the row, so that a gloved finger finds either.
QWidget* EditWithPicker(QLineEdit* edit, QPushButton* picker);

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
// A row is empty when it does not exist or every one of its cells is blank; a grid, when its first
// row is.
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
// Makes the grid hold exactly these rows, writing only the cells that change, so that a list
// derived anew on every scan does not remake every cell.
void SetGridRows(TGrid* grid, const QList<QStringList>& rows);
void DeleteRow(TGrid* grid, int row);
QString JoinColumn(const TGrid* grid, int col);
QString JoinColumnWhere(const TGrid* grid, int col, int testCol, const QString& value);
int RowOfSmallest(const TGrid* grid, int col, int startRow = 0);
QStringList DistinctColumn(const TGrid* grid, int col, int startRow = 0);
void FitColumns(TGrid* grid, double factor = kColumnFitFactor);
void DrawHighlightCell(TGrid* grid, const QList<int>& rows, const QColor& colour);

// The list format of commit parameters: every item followed by ":!", the last one included.
inline const QString kListSeparator = QStringLiteral(":!");
