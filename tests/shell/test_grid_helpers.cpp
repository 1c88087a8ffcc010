// The grid and control helpers every screen relies on, on a real grid: what the worker sees
// (row colours) and what is sent (joined columns).
#include <QApplication>
#include <QtTest>

#include "client/operations.h"
#include "core/text.h"
#include "shell/controls.h"
#include "shell/grid_rows.h"
#include "support/screen_harness.h"

namespace {
// A request line's grid: all its fields in their order, or a few in an order of its own.
constexpr auto kEveryLineField = RecordColumns<TDispensingMaterialsSelectItemR>();
// The names are deliberately out of the record's own order. In the full row MCODE is cell 0, QTY
// cell 2 and OUT_SEQ cell 6, so a result of "3", "KM-C", "1250.5" proves that the order of naming
// decides.
constexpr auto kSomeLineFields = RecordColumns<TDispensingMaterialsSelectItemR>({"OUT_SEQ", "MCODE", "QTY"});
// A grid of rows given as texts per column.
std::unique_ptr<TGrid> GridOf(const QList<QStringList>& rows, int columns = 3) {
  // The captions C0, C1 and so on are made from the column count, three by default, so a row may
  // give fewer texts than the grid has columns, as the one-cell rows of rowColours do.
  QStringList captions;
  for (int col = 0; col < columns; ++col) captions << QStringLiteral("C%1").arg(col);
  auto grid = std::make_unique<TGrid>(QStringLiteral("gridTest"), captions);
  for (const QStringList& row : rows) grid->AppendRow(row);
  return grid;
}

// The rows whose cell in col holds value, read cell by cell.
QList<int> RowsReadOneByOne(const TGrid* grid, int col, const QString& value) {
  // Uses nothing but Cell, so it can serve as the yardstick for the indexed searches. The rows
  // come out in ascending order, which the callers rely on when they take the last match or the
  // first from row 1 on.
  QList<int> rows;
  for (int row = 0; row < grid->rowCount(); ++row)
    if (grid->Cell(row, col) == value) rows.append(row);
  return rows;
}

// The colours expected for a resting even row, the selected row and a resting odd row. The leading
// FF is the alpha byte: without it the colour would be transparent and compare unequal.
const QColor kWhite(Qt::white);
const QColor kLightBlue = QColor::fromRgba(0xFFADD8E6);
const QColor kBeige = QColor::fromRgba(0xFFF5F5DC);
}  // namespace

class TestGridHelpers : public QObject {
  Q_OBJECT
 private slots:
  void rowColours() {
    auto grid = GridOf({{"a"}, {"b"}, {"c"}});
    QCOMPARE(grid->RowColour(0), kWhite);
    QCOMPARE(grid->RowColour(1), kBeige);
    QCOMPARE(grid->RowColour(2), kWhite);
    // A touch anywhere on a row selects it; a cell of the key column never becomes the current one.
    grid->FRefusedColumns = {1};
    grid->show();
    // Column 1 is refused, so the tap moves the selection to row 2 but leaves the grid without a
    // current cell. This has to be the first tap: a later one could find a current cell already
    // set.
    TapCell(grid.get(), 2, 1);
    QCOMPARE(grid->FSelectedRow, 2);
    QVERIFY(!grid->currentIndex().isValid());
    TapCell(grid.get(), 1, 0);
    QCOMPARE(grid->FSelectedRow, 1);
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, 0));
    // Row 2 was white at rest, so the light blue checked next can come from the selection alone.
    TapCell(grid.get(), 2, 0);
    QCOMPARE(grid->FSelectedRow, 2);
    QCOMPARE(grid->RowColour(2), kLightBlue);
    // Row 1 is beige at rest and not selected. Its red must leave both the plain row 0 and the
    // selected row 2 as they were.
    DrawHighlightCell(grid.get(), {1}, Qt::red);
    QCOMPARE(grid->RowColour(1), QColor(Qt::red));
    QCOMPARE(grid->RowColour(0), kWhite);
    QCOMPARE(grid->RowColour(2), kLightBlue);
    // Clearing must also drop the selection, since row 2 no longer exists: FSelectedRow goes back
    // to -1, the value for no row.
    ClearGrid(grid.get());
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(grid->FSelectedRow, -1);
  }

  void findRows_data() {
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("found");
    // The searches look at column 1, where rows 0, 1 and 3 hold 1000 and row 2 holds 9200. The
    // repeated value tells forward, backward and offset searches apart: they give 0, 3 and, from
    // row 2, 3.
    const QList<QStringList> lots = {{"L1", "1000"}, {"L2", "1000"}, {"L3", "9200"}, {"L4", "1000"}};
    QTest::newRow("equal, forward") << lots << "equal"
                                    << "1000" << false << 0 << 0;
    // With fromEnd set, a start row of 0 does not confine the search to row 0: the last match, row
    // 3, is found.
    QTest::newRow("equal, from the end") << lots << "equal"
                                         << "1000" << true << 0 << 3;
    QTest::newRow("equal, from a start row") << lots << "equal"
                                             << "1000" << false << 2 << 3;
    // A blank value matches nothing, not even a blank cell, so the answer is -1. The differing
    // search below treats blank as an ordinary value: 1000 differs from it, so row 0 is found.
    QTest::newRow("equal, blank value") << QList<QStringList>{{"L1", ""}} << "equal"
                                        << "" << false << 0 << -1;
    QTest::newRow("equal, none") << lots << "equal"
                                 << "8220" << false << 0 << -1;
    QTest::newRow("equal, empty grid") << QList<QStringList>{} << "equal"
                                       << "1000" << false << 0 << -1;
    QTest::newRow("differing") << lots << "differing"
                               << "1000" << false << 0 << 2;
    QTest::newRow("differing, all the same") << QList<QStringList>{{"L1", "1000"}, {"L2", "1000"}} << "differing"
                                             << "1000" << false << 0 << -1;
    QTest::newRow("differing, blank value") << lots << "differing"
                                            << "" << false << 0 << 0;
  }

  void findRows() {
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(bool, fromEnd);
    QFETCH(int, startRow);
    QFETCH(int, found);
    auto grid = GridOf(rows);
    // Every kind other than "equal" runs the differing search, so a misspelt kind in the table
    // would silently test the wrong helper.
    const int row = kind == "equal" ? FindRowEqual(grid.get(), 1, value, fromEnd, startRow)
                                    : FindRowDiffering(grid.get(), 1, value, fromEnd, startRow);
    QCOMPARE(row, found);
  }

  void joinColumn() {
    auto grid = GridOf({{"A", "x"}, {"", "y"}, {"B", "x"}});
    // Each value is followed by the :! mark, the last one too, and the blank cell of row 1 is left
    // out instead of giving an empty part.
    QCOMPARE(JoinColumn(grid.get(), 0), QStringLiteral("A:!B:!"));
    // The arguments are the column to join, the column to test and the value it must hold. Rows 0
    // and 2 hold x in column 1, so A and B are joined.
    QCOMPARE(JoinColumnWhere(grid.get(), 0, 1, "x"), QStringLiteral("A:!B:!"));
    QCOMPARE(JoinColumnWhere(grid.get(), 1, 1, "y"), QStringLiteral("y:!"));
    QCOMPARE(JoinColumn(GridOf({}).get(), 0), QString());
  }

  // A record's row: every field in declared order, quantities in the program's number format,
  // or the fields named, in the order named.
  void gridRowOfARecord_data() {
    QTest::addColumn<QLocale>("numberLocale");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QStringList>("named");
    // Cells 3 and 8 belong to fields the test leaves unset: a number shows as "0", a text as an
    // empty cell. No thousands mark is put into 1250.5.
    QTest::newRow("English") << QLocale(QLocale::English)
                             << QStringList{"KM-C", "910088",    "1250.5", "0",    "RESIN", "O1",
                                            "3",    "Connector", "",       "1000", "8220",  "0.25"}
                             << QStringList{"3", "KM-C", "1250.5"};
    QTest::newRow("German") << QLocale(QLocale::German)
                            << QStringList{"KM-C", "910088",    "1250,5", "0",    "RESIN", "O1",
                                           "3",    "Connector", "",       "1000", "8220",  "0,25"}
                            << QStringList{"3", "KM-C", "1250,5"};
  }

  void gridRowOfARecord() {
    QFETCH(QLocale, numberLocale);
    SetNumberLocale(numberLocale);
    TDispensingMaterialsSelectItemR line;
    line.R_MCODE = "KM-C";
    line.R_ZBISMT = "910088";
    line.R_QTY = 1250.5;
    line.R_MGBN = "RESIN";
    line.R_OUT_NO = "O1";
    line.R_OUT_SEQ = 3;
    line.R_MAKTX = "Connector";
    line.R_FROM_SLCODE = "1000";
    line.R_TO_SLCODE = "8220";
    line.R_STOCK_QTY = 0.25;
    QTEST(GridRow<kEveryLineField>(line), "row");
    QTEST(GridRow<kSomeLineFields>(line), "named");
    // The number format is shared by the whole program, so the German row must not leave its comma
    // behind for later tests.
    SetNumberLocale(QLocale(QLocale::English));
  }

  // A grid fits its columns to what it holds by itself, once the rows have come: a long label
  // widens its column, and an emptied list goes back to its headings.
  void gridFitsItsColumnsToItsRows() {
    auto grid = GridOf({{"a", "b", "c"}});
    const QString label = QStringLiteral("P910088Q100S250301010001116300");
    grid->AppendRow({label, "b", "c"});
    // The fitting is put off until events are processed, so both width checks need this step
    // before them; otherwise they would measure the columns as they were before the change.
    QCoreApplication::processEvents();
    QVERIFY(grid->columnWidth(0) >= grid->TextWidth(label));
    ClearGrid(grid.get());
    QCoreApplication::processEvents();
    QVERIFY(grid->columnWidth(0) < grid->TextWidth(label));
  }

  void sumsSmallestDistinctAndDelete() {
    SetNumberLocale(QLocale(QLocale::English));
    auto grid = GridOf({{"L2", "10.5", "M1"}, {"L1", "n/a", "M2"}, {"L3", "2", "M1"}});
    // A text that is no number adds nothing: 10.5 + 0 + 2 = 12.5. A column that does not exist,
    // such as 7 below, sums to 0 instead of failing.
    QCOMPARE(SumColumn(grid.get(), 1), 12.5);
    QCOMPARE(SumColumnRows(grid.get(), 1, {0, 1}), 10.5);
    QCOMPARE(SumColumn(grid.get(), 7), 0.0);
    // L1 in row 1 is the smallest text. With a start row of 2 just L3 is left to choose from, so
    // the answer becomes 2.
    QCOMPARE(RowOfSmallest(grid.get(), 0), 1);
    QCOMPARE(RowOfSmallest(grid.get(), 0, 2), 2);
    QCOMPARE(DistinctColumn(grid.get(), 2), (QStringList{"M1", "M2"}));
    QCOMPARE(RowsEqual(grid.get(), 2, "M1"), (QList<int>{0, 2}));
    // The rows of a four-row grid that are not in the list: 0 and 2 are given, 1 and 3 remain.
    QCOMPARE(OtherRows({0, 2}, 4), (QList<int>{1, 3}));
    grid->show();
    // L3 in row 2 is selected, then row 0 is deleted. L3 moves up to row 1 and the selection must
    // move with it.
    TapCell(grid.get(), 2, 0);
    DeleteRow(grid.get(), 0);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->Cell(0, 0), QStringLiteral("L1"));
    QCOMPARE(grid->FSelectedRow, 1);  // the selection stays on its lot
  }

  // Searches and sums go through an index of the column; whatever way the cells change, they
  // answer as a search cell by cell would.
  void searchesFollowEveryChangeOfTheGrid() {
    SetNumberLocale(QLocale(QLocale::English));
    auto grid = GridOf({{"L1", "10", "M1"}, {"L2", "5", "M2"}, {"L3", "10", "M1"}});
    TGrid* g = grid.get();
    // The edits run in this order on one grid, each on what the one before left, so moving or
    // adding one changes the rows the later ones meet. The item edits need a cell that already has
    // an item at that place: item(1, 2) would otherwise be null.
    const QList<QPair<QString, std::function<void()>>> edits{
        {"cell rewritten", [g] { g->SetCell(1, 2, "M1"); }},
        {"row appended",
         [g] {
           g->AppendRow({"L4", "2.5", "M2"});
         }},
        {"row inserted at the top",
         [g] {
           // Every row below moves down by one, so row numbers kept from before are all out of
           // date. The quantity cell of the new row stays blank.
           g->insertRow(0);
           g->SetCell(0, 0, "L0");
           g->SetCell(0, 2, "M2");
         }},
        {"row inserted in the middle, left empty", [g] { g->insertRow(2); }},
        {"row deleted", [g] { DeleteRow(g, 3); }},
        {"last row deleted", [g] { DeleteRow(g, g->rowCount() - 1); }},
        {"item replaced", [g] { g->setItem(1, 0, new QTableWidgetItem("L9")); }},
        {"item's text set", [g] { g->item(1, 2)->setText("M3"); }},
        {"item taken", [g] { delete g->takeItem(0, 0); }},
        {"quantity rewritten", [g] { g->SetCell(1, 1, "7"); }},
        {"number format changed", [] { SetNumberLocale(QLocale(QLocale::German)); }},
        {"rows sorted", [g] { g->sortItems(0); }},
        {"rows rewritten",
         [g] {
           // The German format set two edits earlier still holds, so "2,5" reads as 2.5 and the
           // sum is 1 + 0 + 2.5 = 3.5.
           SetGridRows(g, {{"L5", "1", "M1"}, {"L6", "x", "M1"}, {"L7", "2,5", "M1"}});
         }},
        {"contents cleared", [g] { g->clearContents(); }},
        {"rows added by count",
         [g] {
           // Clearing the contents left three empty rows. The count makes it four, and the last
           // row alone is filled.
           g->setRowCount(4);
           g->SetCell(3, 0, "L8");
           g->SetCell(3, 2, "M1");
         }},
        {"grid cleared and refilled",
         [g] {
           // Both new rows hold L1, so an index must list a repeated value under both rows, 0 and
           // 1, with nothing left from before the clearing.
           ClearGrid(g);
           g->AppendRow({"L1", "3", "M2"});
           g->AppendRow({"L1", "4", "M2"});
         }},
    };
    for (const auto& [what, edit] : edits) {
      // A search before the change makes the indexes that the change must keep true.
      for (int col = 0; col < 3; ++col) FindRowEqual(g, col, "L1");
      SumColumn(g, 1);
      edit();
      for (int col = 0; col < 3; ++col) {
        // "absent" checks the answer for a value no cell holds. Blank cells are left out because a
        // search for blank finds nothing, whereas the cell-by-cell reading would list them.
        QStringList values{"absent"};
        for (int row = 0; row < g->rowCount(); ++row)
          if (!g->Cell(row, col).isEmpty()) values << g->Cell(row, col);
        for (const QString& value : values) {
          const QList<int> expected = RowsReadOneByOne(g, col, value);
          const QString context = what + ", column " + QString::number(col) + ": " + value;
          QVERIFY2(g->RowsHolding(col, value) == expected, qPrintable(context));
          if (IsGridEmpty(g)) continue;
          QVERIFY2(RowsEqual(g, col, value) == expected, qPrintable(context));
          QVERIFY2(FindRowEqual(g, col, value, true) == (expected.isEmpty() ? -1 : expected.last()), qPrintable(context));
          const auto fromSecond = std::find_if(expected.begin(), expected.end(), [](int row) { return row >= 1; });
          // A blank start row ends the search with -1, even when a later row holds the value.
          // Otherwise the first match from row 1 on is expected.
          const int expectedFromSecond = IsRowEmpty(g, 1) || fromSecond == expected.end() ? -1 : *fromSecond;
          QVERIFY2(FindRowEqual(g, col, value, false, 1) == expectedFromSecond, qPrintable(context));
          // Paired with the item column.
          QList<int> pairs;
          for (int row : expected)
            if (g->Cell(row, 2) == "M1") pairs.append(row);
          QVERIFY2(RowsEqualPair(g, col, value, 2, "M1") == pairs, qPrintable(context));
        }
      }
      // Read in the number format in force after the edit, with unreadable texts counted as 0. The
      // exact comparison holds because whole numbers and halves such as 2.5 have exact binary
      // forms.
      double expectedSum = 0;
      for (int row = 0; row < g->rowCount(); ++row) expectedSum += ReadNumber(g->Cell(row, 1)).value_or(0);
      QVERIFY2(SumColumn(g, 1) == expectedSum, qPrintable(what));
    }
    SetNumberLocale(QLocale(QLocale::English));
  }

  void comboHelpers() {
    QComboBox box;
    // The last argument puts a blank entry at index 0, which makes two items three and moves 9200
    // to index 2.
    FillItems(&box, {"8220.Finished goods", "9200.Spare parts"}, true);
    QCOMPARE(box.count(), 3);
    QVERIFY(IsComboBlank(&box));
    QCOMPARE(PopupIndexOfCode(&box, "9200"), 2);
    QVERIFY(ListHasCode(&box, "8220"));
    // The code is the whole text before the dot: "82" merely begins 8220 and must not match.
    QVERIFY(!ListHasCode(&box, "82"));
    box.setCurrentIndex(0);
    QVERIFY(IsComboBlank(&box));
    box.setCurrentIndex(1);
    QVERIFY(!IsComboBlank(&box));
  }
};

QTEST_MAIN(TestGridHelpers)
#include "test_grid_helpers.moc"
