/*
 * Supplies the grid, edit, combo box and tab helpers that screens are built from. TGrid keeps a
 * sorted index for each column that has been searched or summed; the free functions reach it
 * through RowsHolding and Numbers, and the model's signals keep it in step with the cells. With
 * automatic fitting on, the same signals queue a fit that passes through FitColumns,
 * SetFittedWidths and KeepLeadingColumnsInView. The selected row is a plain number that the
 * delegate paints, so rows should be removed with ClearGrid or DeleteRow, which correct it.
 */
#include "shell/controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/text.h"
#include "shell/caption_pass.h"

namespace {
const QColor kLightBlue = QColor::fromRgba(0xFFADD8E6);
const QColor kBeige = QColor::fromRgba(0xFFF5F5DC);

// Paints every cell on the background of its row, then the text the standard way.
class TZebraDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The cast is unchecked: this delegate must be created with a TGrid as its parent.
    const auto* grid = static_cast<const TGrid*>(parent());
    painter->fillRect(option.rect.adjusted(-3, -3, 3, 3), grid->RowColour(index.row()));
    QStyleOptionViewItem plain(option);
    // With these states left in, the style would draw its own selection and focus marks over the
    // row colour.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
  }
};

// Visits the rows from startRow on (or from the last row down to startRow) until visit says stop.
void ForRows(const TGrid* grid, bool fromEnd, int startRow, const std::function<bool(int)>& visit) {
  const int last = grid->rowCount() - 1;
  if (fromEnd) {
    for (int row = last; row >= startRow; --row)
      if (!visit(row)) return;
  } else {
    for (int row = std::max(startRow, 0); row <= last; ++row)
      if (!visit(row)) return;
  }
}

bool ValidColumn(const TGrid* grid, int col) { return col >= 0 && col < grid->columnCount(); }

QList<int> MatchingRows(const TGrid* grid, bool fromEnd, int startRow, bool firstOnly,
                        const std::function<bool(int)>& matches) {
  QList<int> rows;
  ForRows(grid, fromEnd, startRow, [&](int row) {
    if (matches(row)) rows.append(row);
    return !(firstOnly && !rows.isEmpty());
  });
  return rows;
}

int FirstOrNone(const QList<int>& rows) { return rows.isEmpty() ? -1 : rows.first(); }

// The rows holding value in col from startRow on, in search order.
QList<int> RowsFrom(const TGrid* grid, int col, const QString& value, bool fromEnd, int startRow) {
  const QList<int> holding = grid->RowsHolding(col, value);
  // The rows holding a value come in rising order, so a binary search finds the start: rows 1, 4,
  // 7 with startRow 3 leave 4, 7, or 7, 4 from the end.
  QList<int> rows(std::lower_bound(holding.begin(), holding.end(), std::max(startRow, 0)), holding.end());
  if (fromEnd) std::reverse(rows.begin(), rows.end());
  return rows;
}

// Stands for a cell that does not read as a number, so that Numbers keeps one entry per row; the
// sums skip it.
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
double NumberOrNan(const QString& text) { return ReadNumber(text).value_or(kNotANumber); }

// Widths remembered per grid: enough for the cells FitColumns measures over many scans.
constexpr int kRememberedWidths = 4096;
// What a cell or heading needs beside its text: the margins either side and the grid line.
constexpr int kCellMargin = 12;
}  // namespace

TGrid::TGrid(const QString& name, int columns, int keyDigits, const QStringList& headings, QWidget* parent)
    : QTableWidget(parent) {
  setObjectName(name);
  SetGridColumns(this, NumberedColumnNames(name, columns, keyDigits), headings);
  setItemDelegate(new TZebraDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own selection is off because OnCellPressed keeps the selected row in FSelectedRow.
  setSelectionMode(QAbstractItemView::NoSelection);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(30);
  horizontalHeader()->setHighlightSections(false);
  setWordWrap(false);
  EnableFingerScrolling(this);
  connect(this, &QTableWidget::cellPressed, this, &TGrid::OnCellPressed);

  // The column indexes follow every change of the cells; a reordering drops them.
  QAbstractItemModel* cells = model();
  connect(cells, &QAbstractItemModel::dataChanged, this, &TGrid::CellsChanged);
  connect(cells, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
  connect(cells, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
  const auto drop = [this] { FIndexes.clear(); };
  connect(cells, &QAbstractItemModel::modelReset, this, drop);
  connect(cells, &QAbstractItemModel::layoutChanged, this, drop);
  connect(cells, &QAbstractItemModel::rowsMoved, this, drop);
  connect(cells, &QAbstractItemModel::columnsInserted, this, drop);
  connect(cells, &QAbstractItemModel::columnsRemoved, this, drop);
  connect(cells, &QAbstractItemModel::columnsMoved, this, drop);
}

// The cells go after the indexes: they must not tell them of their going.
TGrid::~TGrid() { model()->disconnect(this); }

// texts holds each row's text; order holds the row numbers sorted by text, equal texts by row,
// blank cells left out. For the cells B, A, blank, A the order is 1, 3, 0, and Holding("A") spans
// 1, 3. A text that is absent gives an empty range.
std::pair<QList<int>::const_iterator, QList<int>::const_iterator> TGrid::TColumnIndex::Holding(const QString& text) const {
  const auto first = std::lower_bound(order.cbegin(), order.cend(), text,
                                      [this](int row, const QString& t) { return texts[row].compare(t) < 0; });
  const auto last =
      std::upper_bound(first, order.cend(), text, [this](const QString& t, int row) { return t.compare(texts[row]) < 0; });
  return {first, last};
}

void TGrid::TColumnIndex::Add(int row) {
  const auto place = std::lower_bound(order.begin(), order.end(), row, [this](int listed, int added) {
    const int byText = texts[listed].compare(texts[added]);
    return byText < 0 || (byText == 0 && listed < added);
  });
  order.insert(place, row);
}

// Finds the row by its text, so texts[row] must still hold the old one. Within the range the row
// numbers rise, which allows the second binary search.
void TGrid::TColumnIndex::Remove(int row) {
  const auto [first, last] = Holding(texts[row]);
  const auto listed = std::lower_bound(first, last, row);
  if (listed != last && *listed == row) order.remove(listed - order.cbegin());
}

// Moving all rows from one point on by the same amount keeps their relative order, so nothing is
// sorted again: order 0, 2, 1 shifted from row 1 by 2 becomes 0, 4, 3.
void TGrid::TColumnIndex::Shift(int from, int delta) {
  for (int& row : order)
    if (row >= from) row += delta;
}

TGrid::TColumnIndex& TGrid::IndexOf(int col) const {
  TColumnIndex& index = FIndexes[col];
  if (index.texts.size() != rowCount()) {  // new (or, should a change have gone unseen, made again)
    index = {};
    index.texts.reserve(rowCount());
    // A blank cell gets its place in texts but none in order, so looking for an empty text finds
    // no rows.
    for (int row = 0; row < rowCount(); ++row)
      if (!index.texts.emplace_back(Cell(row, col)).isEmpty()) index.order.append(row);
    // The stable sort leaves equal texts in row order, which Remove and RowsFrom need for their
    // binary searches.
    std::stable_sort(index.order.begin(), index.order.end(),
                     [&index](int a, int b) { return index.texts[a].compare(index.texts[b]) < 0; });
  }
  return index;
}

int TGrid::TextWidth(const QString& text) const {
  // The store is emptied as a whole, either when the font changes or when it has reached its
  // limit.
  if (FTextWidthsFont != font() || FTextWidths.size() >= kRememberedWidths) {
    FTextWidths.clear();
    FTextWidthsFont = font();
  }
  const auto known = FTextWidths.constFind(text);
  if (known != FTextWidths.cend()) return *known;
  return *FTextWidths.insert(text, QFontMetrics(font()).horizontalAdvance(text));
}

QList<int> TGrid::RowsHolding(int col, const QString& text) const {
  const auto [first, last] = IndexOf(col).Holding(text);
  return QList<int>(first, last);
}

QStringList TGrid::TextsOf(int col) const {
  const TColumnIndex& index = IndexOf(col);
  QStringList texts;
  // Jumps from each text to the end of its run, giving every text once in sorted order: for order
  // 1, 3, 0 over B, A, blank, A it takes A from row 1, skips row 3 and takes B.
  for (auto next = index.order.cbegin(); next != index.order.cend(); next = index.Holding(texts.last()).second)
    texts.append(index.texts[*next]);
  return texts;
}

QList<double> TGrid::Numbers(int col) const {
  TColumnIndex& index = IndexOf(col);
  const QLocale locale = NumberLocale();
  // Numbers are read on first demand, and again when the number locale changes, as the same text
  // may then read differently.
  if (index.numbers.size() != index.texts.size() || index.numberLocale != locale) {
    index.numbers.resize(index.texts.size());
    std::transform(index.texts.cbegin(), index.texts.cend(), index.numbers.begin(), NumberOrNan);
    index.numberLocale = locale;
  }
  return index.numbers;
}

void TGrid::CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
  FitSoon();
  if (!topLeft.isValid() || !bottomRight.isValid()) {
    FIndexes.clear();
    return;
  }
  for (auto& [col, index] : FIndexes) {
    if (col < topLeft.column() || col > bottomRight.column()) continue;
    const bool numbersKept = index.numbers.size() == index.texts.size();
    for (int row = topLeft.row(); row <= bottomRight.row() && row < index.texts.size(); ++row) {
      const QString text = Cell(row, col);
      // A change of a cell's colour or font also emits dataChanged; with the text unchanged the
      // index stays as it is.
      if (text == index.texts[row]) continue;
      if (!index.texts[row].isEmpty()) index.Remove(row);
      // The assignment must stand between the two calls: Remove searches by the old text, Add
      // places the row by the new one.
      index.texts[row] = text;
      if (!text.isEmpty()) index.Add(row);
      if (numbersKept) index.numbers[row] = NumberOrNan(text);
    }
  }
}

void TGrid::RowsInserted(int first, int last) {
  FitSoon();
  const int count = last - first + 1;
  // The signal comes after the insertion, so rowCount() already includes the new rows: with 2
  // added to 5 it is 7, and an index is still usable if it has 5 texts. Others are dropped and
  // built again when needed.
  std::erase_if(FIndexes, [&](const auto& entry) { return entry.second.texts.size() != rowCount() - count; });
  for (auto& [col, index] : FIndexes) {
    if (first < index.texts.size()) index.Shift(first, count);  // not when appended
    // Must come before texts grows, since equal sizes are the sign that the numbers are in use.
    // The new rows start blank and are indexed once their cells are set.
    if (index.numbers.size() == index.texts.size()) index.numbers.insert(first, count, kNotANumber);
    index.texts.insert(first, count, QString());
  }
}

void TGrid::RowsRemoved(int first, int last) {
  FitSoon();
  const int count = last - first + 1;
  std::erase_if(FIndexes, [&](const auto& entry) { return entry.second.texts.size() != rowCount() + count; });
  for (auto& [col, index] : FIndexes) {
    // Removal comes before the shift. With rows 1 and 2 gone, old row 3 becomes row 1; shifted
    // first, it would be taken for a removed row.
    index.order.removeIf([&](int row) { return row >= first && row <= last; });
    index.Shift(last + 1, -count);
    if (index.numbers.size() == index.texts.size()) index.numbers.remove(first, count);
    index.texts.remove(first, count);
  }
}

namespace {
// Whether an edit calls up the on-screen keyboard: the platform asks the focused control whether
// it takes input-method input ("ImEnabled") and shows the keyboard only for one that does. An
// edit answers that from its own state, so the answer is overridden here while the keyboard is
// kept away; the edit still takes the scanner's keystrokes.
class TVirtualKeyboardMode : public QObject {
 public:
  explicit TVirtualKeyboardMode(QLineEdit* edit) : QObject(edit) {
    // The name is needed to find this object again: without a meta-object of its own, findChild by
    // type alone would accept any QObject child.
    setObjectName(QStringLiteral("virtualKeyboardMode"));
    edit->installEventFilter(this);
  }
  bool FSystemDecides = true;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (FSystemDecides || event->type() != QEvent::InputMethodQuery) return false;
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    if (!(query->queries() & Qt::ImEnabled)) return false;
    // The edit first answers the whole query, so that only ImEnabled is replaced. Calling event()
    // directly goes round the event filters; sending the event would lead back here. Returning
    // true then keeps the edit from answering again.
    watched->event(event);
    query->setValue(Qt::ImEnabled, false);
    return true;
  }
};
}  // namespace

void ApplyVirtualKeyboard(QWidget* form, bool systemDecides) {
  for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
    auto* mode = edit->findChild<TVirtualKeyboardMode*>(QStringLiteral("virtualKeyboardMode"), Qt::FindDirectChildrenOnly);
    if (!mode) mode = new TVirtualKeyboardMode(edit);
    mode->FSystemDecides = systemDecides;
  }
  // The edit that has the focus now shows or hides the keyboard at once.
  if (form->isAncestorOf(QApplication::focusWidget())) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void EnableFingerScrolling(QAbstractScrollArea* area) {
  if (auto* view = qobject_cast<QAbstractItemView*>(area)) {
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  }
  QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
}

QString TGrid::Cell(int row, int col) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TGrid::SetCell(int row, int col, const QString& text) {
  QTableWidgetItem* cell = item(row, col);
  // An equal text is not written, which spares a dataChanged signal and the index update and fit
  // it sets off.
  if (!cell)
    setItem(row, col, new QTableWidgetItem(text));
  else if (cell->text() != text)
    cell->setText(text);
}

int TGrid::AppendRow(const QStringList& texts) {
  const int row = rowCount();
  insertRow(row);
  // Surplus texts are ignored; cells without a text get no item and read as blank.
  for (int col = 0; col < texts.size() && col < columnCount(); ++col) SetCell(row, col, texts[col]);
  return row;
}

QColor TGrid::RowColour(int row) const {
  if (row == FSelectedRow) return kLightBlue;
  // Highlighting replaces the stripes: while any rows are highlighted, the others are white. The
  // selected row's colour goes before both.
  if (!FHighlightRows.isEmpty()) return FHighlightRows.contains(row) ? FHighlightColour : QColor(Qt::white);
  return row % 2 == 1 ? kBeige : QColor(Qt::white);
}

void TGrid::SetLeadingColumns(const QList<int>& columns) {
  FLeadingColumns = columns;
  QHeaderView* header = horizontalHeader();
  // Moves only the places on screen, so column numbers used in code stay valid. For columns 3, 0
  // of four, 3 goes to the front, which pushes 0 to place 1, where the second step leaves it.
  for (int place = 0; place < columns.size(); ++place) header->moveSection(header->visualIndex(columns[place]), place);
  // A label squeezed into the room left keeps its start and its end, where labels differ.
  setTextElideMode(Qt::ElideMiddle);
  KeepLeadingColumnsInView();
}

void TGrid::SetFittedWidths(const QList<int>& natural, const QList<int>& headings, double factor) {
  FNaturalWidths = natural;
  FHeadingWidths = headings;
  FFitFactor = factor;
  for (int col = 0; col < columnCount() && col < natural.size(); ++col) setColumnWidth(col, qRound(natural[col] * factor));
  KeepLeadingColumnsInView();
}

void TGrid::KeepLeadingColumnsInView() {
  // Until a first fit has set the natural widths there is nothing to work from, so
  // SetLeadingColumns may be called before it.
  if (FLeadingColumns.isEmpty() || FNaturalWidths.size() != columnCount()) return;
  // The room beside the vertical scroll bar, whether it shows yet or not.
  const int room = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width();
  const auto least = [this](int col) { return FNaturalWidths[col] + kCellMargin; };
  int fitted = 0;
  int tight = 0;
  for (int col : FLeadingColumns) {
    fitted += columnWidth(col);
    tight += least(col);
  }
  if (fitted <= room) return;
  // What the leading columns leave goes to the next ones, which begin to show.
  if (tight <= room) {
    // With room 300, natural widths 100 and 150 and factor 1.5, the columns want 150 + 225 = 375.
    // Without the factor they need 112 + 162 = 274, so they get that and 26 pixels are left for
    // the next column.
    for (int col : FLeadingColumns) setColumnWidth(col, least(col));
    return;
  }
  int widest = FLeadingColumns.first();
  for (int col : FLeadingColumns)
    if (FNaturalWidths[col] > FNaturalWidths[widest]) widest = col;
  int others = 0;
  for (int col : FLeadingColumns) {
    if (col == widest) continue;
    setColumnWidth(col, least(col));
    others += least(col);
  }
  // Only the widest column gives way. With room 300 and natural widths 100 and 250, 112 + 262 does
  // not fit, so the second gets 300 - 112 = 188, or its heading's width plus margin if that is
  // more.
  setColumnWidth(widest, std::max(room - others, FHeadingWidths[widest] + kCellMargin));
}

void TGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  // Starts again from the natural widths, so that columns squeezed in a narrow view widen when
  // there is room. A change of height alone needs no new fit.
  if (!FLeadingColumns.isEmpty() && FFitFactor > 0 && event->size().width() != event->oldSize().width())
    SetFittedWidths(FNaturalWidths, FHeadingWidths, FFitFactor);
}

void TGrid::FitSoon() {
  // The exchange sets the flag and returns its old value: the first change queues a fit, and later
  // ones add none until it has run. Filling many cells in one go thus costs one fit. If the grid
  // is destroyed first, the queued call is dropped.
  if (FAutoFitFactor <= 0 || std::exchange(FFitPending, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FFitPending = false;
        FitColumns(this, FAutoFitFactor);
      },
      Qt::QueuedConnection);
}

void TGrid::OnCellPressed(int row, int col) {
  // A tap anywhere on a row selects it; a refused cell only never becomes the current cell.
  if (FRefusedColumns.contains(col)) setCurrentCell(-1, -1);
  // Tapping the selected row again emits nothing, so RowSelected reports changes of row only.
  if (row == FSelectedRow) return;
  FSelectedRow = row;
  viewport()->update();
  emit RowSelected(row);
}

void ClearAndFocus(QLineEdit* edit) {
  edit->clear();
  edit->setFocus();
}

void FocusAndSelectAll(QLineEdit* edit) {
  edit->setFocus();
  edit->selectAll();
}

void FillItems(QComboBox* box, const QStringList& texts, bool withBlank) {
  box->setUpdatesEnabled(false);
  const QSignalBlocker quiet(box);
  box->clear();
  if (withBlank) box->addItem(QString());
  box->addItems(texts);
  // Adding items to an empty box makes the first one current, so the choice is taken back here.
  // The blocker keeps listeners from hearing of either step.
  box->setCurrentIndex(-1);
  box->setUpdatesEnabled(true);
}

bool IsComboBlank(const QComboBox* box) {
  return box->count() == 0 || box->currentIndex() < 0 || IsBlank(box->currentText());
}

int PopupIndexOfCode(const QComboBox* box, const QString& code) {
  for (int i = 0; i < box->count(); ++i)
    if (CodePart(box->itemText(i)) == code) return i;
  return -1;
}

bool ListHasCode(const QComboBox* box, const QString& code) { return PopupIndexOfCode(box, code) >= 0; }

QString PickText(bool flag, const QString& whenTrue, const QString& whenFalse) { return flag ? whenTrue : whenFalse; }

void ClearGrid(TGrid* grid) {
  grid->clearContents();
  grid->setRowCount(0);
  // A number left over would show a row added later as selected, and a tap on it would not emit
  // RowSelected.
  grid->FSelectedRow = -1;
}

bool IsRowEmpty(const TGrid* grid, int row) {
  // A row outside the grid counts as empty; the searches rely on this to turn down a startRow
  // beyond the end.
  if (row < 0 || row >= grid->rowCount()) return true;
  for (int col = 0; col < grid->columnCount(); ++col)
    if (!IsBlank(grid->Cell(row, col))) return false;
  return true;
}

bool IsGridEmpty(const TGrid* grid) { return IsRowEmpty(grid, 0); }

QList<int> RowsEqual(const TGrid* grid, int col, const QString& value, bool fromEnd, int startRow) {
  // A blank start row ends the search at once, even if rows after it hold the value. A blank value
  // matches nothing.
  if (!ValidColumn(grid, col) || IsBlank(value) || IsRowEmpty(grid, startRow)) return {};
  return RowsFrom(grid, col, value, fromEnd, startRow);
}

int FindRowEqual(const TGrid* grid, int col, const QString& value, bool fromEnd, int startRow) {
  if (!ValidColumn(grid, col) || IsBlank(value) || IsRowEmpty(grid, startRow)) return -1;
  return FirstOrNone(RowsFrom(grid, col, value, fromEnd, startRow));
}

int FindRowDiffering(const TGrid* grid, int col, const QString& value, bool fromEnd, int startRow) {
  if (!ValidColumn(grid, col) || IsRowEmpty(grid, startRow)) return -1;
  // Scans the cells, as an index finds equal texts only. The value may be blank here, which finds
  // the first filled cell.
  return FirstOrNone(MatchingRows(grid, fromEnd, startRow, true, [&](int row) { return grid->Cell(row, col) != value; }));
}

QList<int> RowsEqualPair(const TGrid* grid, int col1, const QString& value1, int col2, const QString& value2, bool fromEnd,
                         int startRow) {
  if (!ValidColumn(grid, col1) || !ValidColumn(grid, col2) || IsBlank(value1) || IsBlank(value2) ||
      IsRowEmpty(grid, startRow))
    return {};
  // The rows of the rarer value, those whose other cell matches too.
  const bool firstRarer = grid->RowsHolding(col1, value1).size() <= grid->RowsHolding(col2, value2).size();
  const int otherCol = firstRarer ? col2 : col1;
  const QString& otherValue = firstRarer ? value2 : value1;
  QList<int> rows = RowsFrom(grid, firstRarer ? col1 : col2, firstRarer ? value1 : value2, fromEnd, startRow);
  rows.removeIf([&](int row) { return grid->Cell(row, otherCol) != otherValue; });
  return rows;
}

int FindRowEqualPair(const TGrid* grid, int col1, const QString& value1, int col2, const QString& value2, bool fromEnd,
                     int startRow) {
  return FirstOrNone(RowsEqualPair(grid, col1, value1, col2, value2, fromEnd, startRow));
}

QList<int> OtherRows(const QList<int>& rows, int count) {
  QList<int> others;
  for (int row = 0; row < count; ++row)
    if (!rows.contains(row)) others.append(row);
  return others;
}

double SumColumnRows(const TGrid* grid, int col, const QList<int>& rows) {
  if (!ValidColumn(grid, col)) return 0;
  const QList<double> numbers = grid->Numbers(col);
  double sum = 0;
  // Row numbers outside the grid yield NaN and add nothing; a row listed twice is counted twice.
  for (int row : rows)
    if (const double number = numbers.value(row, kNotANumber); !std::isnan(number)) sum += number;
  return sum;
}

double SumColumn(const TGrid* grid, int col) {
  if (!ValidColumn(grid, col)) return 0;
  double sum = 0;
  for (const double number : grid->Numbers(col))
    if (!std::isnan(number)) sum += number;
  return sum;
}

void SetColumnRows(TGrid* grid, int col, const QList<int>& rows, const QString& text) {
  for (int row : rows)
    if (row >= 0 && row < grid->rowCount()) grid->SetCell(row, col, text);
}

void SetGridRows(TGrid* grid, const QList<QStringList>& rows) {
  grid->setRowCount(rows.size());
  // A short row gives empty texts for its missing columns, so that no text of an earlier filling
  // stays behind.
  for (int row = 0; row < rows.size(); ++row)
    for (int col = 0; col < grid->columnCount(); ++col) grid->SetCell(row, col, rows[row].value(col));
}

void DeleteRow(TGrid* grid, int row) {
  if (row < 0 || row >= grid->rowCount()) return;
  grid->removeRow(row);
  // The selection follows its row: with row 4 selected, deleting row 2 makes it 3, and deleting
  // row 4 itself leaves none.
  if (grid->FSelectedRow == row)
    grid->FSelectedRow = -1;
  else if (grid->FSelectedRow > row)
    --grid->FSelectedRow;
}

QString JoinColumnWhere(const TGrid* grid, int col, int testCol, const QString& value) {
  QString joined;
  if (!ValidColumn(grid, col)) return joined;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QString cell = grid->Cell(row, col);
    // A negative testCol switches the test off, which is how JoinColumn takes every filled cell.
    // Each value is followed by the separator, the last one too.
    if (cell.isEmpty() || (testCol >= 0 && grid->Cell(row, testCol) != value)) continue;
    joined += cell + kListSeparator;
  }
  return joined;
}

QString JoinColumn(const TGrid* grid, int col) { return JoinColumnWhere(grid, col, -1, QString()); }

int RowOfSmallest(const TGrid* grid, int col, int startRow) {
  if (!ValidColumn(grid, col) || startRow < 0 || startRow >= grid->rowCount()) return -1;
  int smallest = startRow;
  // Compares as text, so "10" comes before "9" and a blank cell before both. Of equal cells the
  // first row wins.
  for (int row = startRow + 1; row < grid->rowCount(); ++row)
    if (grid->Cell(row, col).trimmed().compare(grid->Cell(smallest, col).trimmed()) < 0) smallest = row;
  return smallest;
}

QStringList DistinctColumn(const TGrid* grid, int col, int startRow) {
  QStringList distinct;
  if (!ValidColumn(grid, col)) return distinct;
  for (int row = std::max(startRow, 0); row < grid->rowCount(); ++row) {
    const QString cell = grid->Cell(row, col);
    // Keeps the order of first appearance, unlike TextsOf, which sorts.
    if (!cell.isEmpty() && !distinct.contains(cell)) distinct.append(cell);
  }
  return distinct;
}

void FitColumns(TGrid* grid, double factor) {
  const QFontMetrics headerMetrics(grid->horizontalHeader()->font());
  // Measures 40 rows at most, so a longer text further down does not widen its column.
  const int rows = grid->rowCount() <= 20 ? grid->rowCount() : std::min(grid->rowCount(), 40);
  QList<int> natural;
  QList<int> headings;
  for (int col = 0; col < grid->columnCount(); ++col) {
    headings << headerMetrics.horizontalAdvance(grid->horizontalHeaderItem(col)->text());
    int widest = headings.last();
    for (int row = 0; row < rows; ++row) widest = std::max(widest, grid->TextWidth(grid->Cell(row, col)));
    natural << widest;
  }
  grid->SetFittedWidths(natural, headings, factor);
}

void DrawHighlightCell(TGrid* grid, const QList<int>& rows, const QColor& colour) {
  grid->FHighlightRows = rows;
  grid->FHighlightColour = colour;
  grid->viewport()->update();
}

QWidget* EditWithPicker(QLineEdit* edit, QPushButton* picker) {
  auto* field = new QWidget;
  auto* row = new QHBoxLayout(field);
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* part : std::initializer_list<QWidget*>{edit, picker}) {
    // A line edit normally keeps a fixed height; this policy lets edit and button both fill the
    // height of the row.
    part->setSizePolicy(part->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    row->addWidget(part, part == edit ? 1 : 0);
  }
  return field;
}

namespace {
// A tab bar whose tabs share its width, a caption too long for its share on two lines.
class TSharedTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;
  // As wide as the tab widget: the tab widget gives its bar no more than the bar asks.
  QSize sizeHint() const override { return QTabBar::sizeHint().expandedTo(QSize(SharedWidth(), 0)); }

 protected:
  QSize tabSizeHint(int index) const override {
    const QSize oneLine = QTabBar::tabSizeHint(index);
    const QStringList lines = Lines(index);
    if (lines.size() < 2) return oneLine;
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    // Swaps the caption's width for that of its wider line: a hint of 150 with a caption of 120
    // split into 70 and 55 gives 150 - 120 + 70 = 100, and one more line of height.
    return {oneLine.width() - fontMetrics().horizontalAdvance(tabText(index)) + widest,
            oneLine.height() + fontMetrics().lineSpacing() * int(lines.size() - 1)};
  }
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

  void resizeEvent(QResizeEvent* event) override {
    QTabBar::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) updateGeometry();  // the captions' lines follow the width
  }

  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    const auto paintTab = [&](int index) {
      QStyleOptionTab option;
      initStyleOption(&option, index);
      option.text = Lines(index).join(QLatin1Char('\n'));
      painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    for (int index = 0; index < count(); ++index)
      if (index != currentIndex()) paintTab(index);
    // The current tab is drawn last, because styles may let it overlap its neighbours.
    if (currentIndex() >= 0) paintTab(currentIndex());
  }

 private:
  int SharedWidth() const { return parentWidget() ? parentWidget()->width() : width(); }
  // The caption on one line where it fits the tab's share of the width, else on the two lines
  // that balance it.
  QStringList Lines(int index) const {
    const QString caption = tabText(index);
    // Must ask the base class: the overridden tabSizeHint calls Lines, and the two would call each
    // other without end.
    const int beside = QTabBar::tabSizeHint(index).width() - fontMetrics().horizontalAdvance(caption);
    // With a width of 400, 4 tabs and 30 pixels beside the caption, 400 / 4 - 30 = 70 remain for
    // the text.
    const int room = SharedWidth() / std::max(count(), 1) - beside;
    if (fontMetrics().horizontalAdvance(caption) <= room) return {caption};
    QStringList lines{caption};
    int narrowest = std::numeric_limits<int>::max();
    // Tries each space and keeps the split whose wider line is narrowest. At 10 pixels a
    // character, "Lot Picking List" needs 120 split after "Lot" and 110 after "Picking", so the
    // second wins. A caption without a space stays on one line.
    for (qsizetype at = caption.indexOf(QLatin1Char(' ')); at > 0; at = caption.indexOf(QLatin1Char(' '), at + 1)) {
      const QStringList split{caption.left(at), caption.mid(at + 1)};
      const int wider = std::max(fontMetrics().horizontalAdvance(split[0]), fontMetrics().horizontalAdvance(split[1]));
      if (wider < narrowest) {
        narrowest = wider;
        lines = split;
      }
    }
    return lines;
  }
};

}  // namespace

TTabs::TTabs(QWidget* parent) : QTabWidget(parent) {
  // The bar has to be in place first, as the settings below are passed on to the current bar and
  // Qt wants it set before tabs are added.
  setTabBar(new TSharedTabBar(this));
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  tabBar()->setExpanding(true);
}
