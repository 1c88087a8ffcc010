/*
 * Checks the translated captions of screens and grids from two sides: what the caption passes
 * write into live widgets, and whether the two caption resources hold exactly the expected keys.
 * The widget tests first load a language and then apply it to a form or table; the loaded captions
 * are not passed along, so the load must come before the apply. The resource tests parse the
 * tab-separated files on their own through ReadCaptionRows and compare the keys with kScreenKeys
 * and with keys built from kGridDesigns. A caption added to or removed from a resource therefore
 * needs the same change in these lists.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/captions.h"
#include "shell/caption_pass.h"

namespace {
// The screen caption keys, as the screens' designs and the menus use them.
const QStringList kScreenKeys = {
    "Login", "Preferences", "Menu-Main", "Network Settings", "Download File", "Basic Settings", "Material Management",
    "Process Management", "Quality Management", "Shipment Management", "Mold Management", "Inbound Registration",
    "Inbound Registration (INV)", "Inbound Registration (SHP)", "Warehouse Move", "Warehouse Move (INV)",
    "Warehouse Move (SHP)", "Other Outbound", "Other Outbound (INV)", "Other Outbound (WIP)", "Other Outbound (SHP)",
    "Dispensing Materials", "Dispensing Materials (INV)", "Return Material", "Return Material (INV)",
    "Return Material (WIP)", "Cancel Material", "Cancel Material (INV)", "Inbound Semi-finished",
    "Inbound Semi-finished (INV)", "Inbound Semi-finished (WIP)", "Confirmation of Material issue",
    "Confirmation of Material issue (WIP)", "Input of Assembly materials", "Input of Assembly materials (WIP)",
    "Issuing a Movement ticket", "Issuing a Movement ticket (WIP)", "Product Inbound", "Product Inbound (SHP)",
    "Lot Picking", "Lot Picking (SHP)", "Check label items", "Check label items (SHP)", "Lot Status Inquiry",
    "Lot Status Inquiry (INV)", "Lot Status Inquiry (SHP)", "Pallet Status Inquiry", "Pallet Status Inquiry (INV)",
    "Pallet Status Inquiry (SHP)", "Mold Inbound", "Mold Inbound (RAS)", "Mold Outbound", "Mold Outbound (RAS)",
    "Mold Repair", "Mold Repair (RAS)", "Mold PM", "Mold PM (RAS)", "Mold Replacement", "Mold Replacement (RAS)",
    "Material Movement", "Material Movement (INV)", "Check delivery order", "Check delivery order (INV)",
    "Check delivery order (SHP)", "Item Lookup", "Item Lookup (INV)", "Item Lookup (SHP)", "Lot Picking List",
    "Lot Picking List (SHP)", "Lot designation for IQC", "Lot designation for IQC (INV)", "Lot designation for IQC (SHP)",
    "Register Rack Location", "Register Rack Location (INV)", "Register Rack Location (SHP)", "Check Inventory",
    "Check Inventory (INV)", "Check Inventory (SHP)", "Count Inventory", "Count Inventory (INV)", "Count Inventory (SHP)",
    "Create Pallet", "Create Pallet (INV)", "Create Pallet (SHP)", "Add Pallet Box", "Add Pallet Box (INV)",
    "Add Pallet Box (SHP)", "Remove Pallet Box", "Remove Pallet Box (INV)", "Remove Pallet Box (SHP)", "Check request list",
    "Check request list (INV)", "Delivery number", "Delivery/Received qty", "Total qty", "Scan information", "Qty per item",
    "Delivery Information", "Receive", "Delete", "Register", "Middle IP", "Middle Port", "Plant", "Download sound files",
    "Download apk file", "Download exe file", "Sound volume", "User", "MES Item No", "Qty", "Material", "Item name",
    "Production date", "Mold version", "Order Qty", "Receive Qty", "Supplier", "Receiving warehouse", "Process",
    "Process name", "Item No", "Item version", "Delivery area", "Customer", "Lot Qty", "Supplier Desc", "Type", "Rack Qty",
    "Request Qty", "Warehouse Qty", "Out Qty", "From Process", "To Process", "Wait Process", "Scan Qty", "Reason for return",
    "Purchasing group", "Return", "storage warehouse", "Move", "To Warehouse", "Reason", "Execution", "Return request No",
    "Save", "Out request No", "Confirm", "Warehouse", "Move Warehouse", "Registration month", "Registration date", "Target",
    "Counting", "Count Lot ID", "Create", "Add", "Period", "Inquiry", "Pick", "Stock Qty", "Rack in stock", "Move Rack",
    "Warehousing", "Warehouse/Total Qty", "Processing Qty", "Input Lot ID", "Current process", "Rack Location", "To Item No",
    "To MES Item No", "Movement ticket No", "Mold No", "Mold Name", "Mass production", "Save location", "Mounting Core",
    "Version", "Date of arrival", "Item type", "Step", "Delivery Qty", "Mold Division", "Asset Code", "Count / Qty",
    "Return Type", "Install apk file", "Update", "Count",
    // the buttons of message boxes and confirmations
    "OK", "Yes", "No",
    // lines of the picking and outbound screens
    "Lot/Box ID", "Rack1", "Rack2", "Rack3", "Comment", "Cost Center",
    // captions of the scan lines and figures
    "Lot ID", "To Lot ID", "Lot ID / Box ID", "Lot ID/Box ID", "To Rack", "Barcode", "Pallet ID", "PALLET", "Item1", "Item2",
    "Item3", "Core"};

// The grids whose columns have captions: form name, prefix, grid name, columns, digits of the
// column number in the column names.
struct TGridDesign {
  const char* form;
  // Stands directly before the grid name in the key and is not part of the column names: the INV
  // lot grid of FrmInvTranLotChangeLocation has keys starting with
  // "FrmInvTranLotChangeLocation;INVgridLotList;", followed by the plain column name.
  const char* prefix;
  const char* grid;
  int columns;
  // Cannot be derived from the number of columns: some grids with fewer than ten columns still use
  // two digits, such as the five columns of FrmInvTranLotReturn.
  int digits;
};
// One entry stands for as many resource rows as the grid has columns. A form appears once per
// grid, and once more per prefix where its captions depend on one. The order is free, because the
// keys are sorted before they are compared.
const TGridDesign kGridDesigns[] = {
    {"FrmWipViewSalesOrderList", "", "gridOrderList", 7, 1},
    {"FrmWipTranPickingLot", "", "gridLotList", 9, 2},
    {"FrmInvTranPalletCreate", "", "gridLotList", 8, 1},
    {"FrmInvTranPalletMaint", "", "gridLotList", 12, 2},
    {"FrmInvTranPalletDeleteItem", "", "gridLotList", 12, 2},
    {"FrmInvTranLotChangeLocation", "INV", "gridLotList", 10, 2},
    {"FrmInvTranLotChangeLocation", "INV", "gridLocationList", 10, 2},
    {"FrmInvTranLotChangeLocation", "SHP", "gridLotList", 10, 2},
    {"FrmInvTranLotChangeLocation", "SHP", "gridLocationList", 10, 2},
    {"FrmInvViewStock", "", "gridStockList", 7, 1},
    {"FrmWipViewMaterialList", "", "gridMaterialList", 5, 1},
    {"FrmInvTranLotChangeStock", "", "gridLotList", 8, 2},
    {"FrmInvTranStockLotConfirm", "", "gridLotList", 9, 2},
    {"FrmInvTranInventoryIn", "", "gridDeliveryList", 11, 2},
    {"FrmInvTranInventoryIn", "", "gridLotList", 9, 2},
    {"FrmInvTranInventoryIn", "", "gridItem", 4, 1},
    {"FrmInvViewDeliveryList", "", "gridDeliveryList", 8, 1},
    {"FrmInvTranLotTransferList", "", "gridReqMatList", 12, 2},
    {"FrmInvTranLotTransfer", "", "gridLocationList", 17, 2},
    {"FrmInvTranLotTransfer", "", "gridOutList", 17, 2},
    {"FrmInvViewRequestList", "", "gridRequestList", 12, 2},
    {"FrmInvTranLotEtcOut", "", "gridLotList", 17, 2},
    {"FrmInvTranInventoryReturnByOrder", "", "gridLotList", 17, 2},
    {"FrmInvTranLotReturn", "", "gridLotList", 5, 2},
    {"FrmWipTranChangeLocationShipOper", "", "gridLotList", 11, 2},
    {"FrmWipTranChangeLocationProdOper", "", "gridLotList", 11, 2},
    {"FrmInvTranLotOutConfirm", "", "gridLotList", 15, 2},
    {"FrmWipTranLotEtcOut", "", "gridLotList", 18, 2},
    {"FrmWipViewPalletStatus", "", "gridLotList", 15, 2},
};

// A caption resource as read from disk: key -> the cells of the language columns, and every
// line that is not a well-formed row of a new key.
struct TCaptionRows {
  // The cells keep the order of the file: 0 is English, 1 Korean, 2 Vietnamese. QMap hands out its
  // keys in ascending order, which the completeness tests rely on when they compare with a sorted
  // list.
  QMap<QString, QStringList> rows;
  // Also takes a failed open and a wrong header, so an empty list means the whole file was read as
  // expected.
  QStringList faults;
};

// Collects all faults instead of stopping at the first, so one test run shows every bad line. If
// the file cannot be opened, reading yields nothing and the header check adds a second fault.
TCaptionRows ReadCaptionRows(const QString& resource) {
  QFile file(resource);
  TCaptionRows read;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) read.faults << QStringLiteral("cannot open ") + resource;
  // Skipping empty parts drops the piece after the final line break, and blank lines with it, so
  // neither counts as a fault.
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // value(0) gives an empty string when there are no lines, where at(0) would assert.
  if (lines.value(0) != QStringLiteral("# key\ten\tko\tvi")) read.faults << QStringLiteral("header: ") + lines.value(0);
  for (const QString& line : lines.mid(1)) {
    // Empty parts are kept here, unlike in the split into lines, so a missing translation stays
    // visible: "Plant", a tab, a tab, "x", a tab, "y" gives four cells with an empty second one,
    // and the check below rejects it.
    const QStringList cells = line.split(QLatin1Char('\t'));
    // The count must be tested first only for clarity, but the duplicate test matters for the
    // result: the first row of a key stays in the map and the later one becomes a fault instead of
    // replacing it.
    if (cells.size() != 4 || cells.contains(QString()) || read.rows.contains(cells.first()))
      read.faults << line;
    else
      read.rows.insert(cells.first(), cells.mid(1));
  }
  return read;
}

// The parent must already have a layout, because the label is added to it without a null check.
// The parent owns the label.
QLabel* AddLabel(QWidget* parent, const QString& design, const QString& hint) {
  auto* label = new QLabel(design, parent);
  SetHint(label, hint);
  parent->layout()->addWidget(label);
  return label;
}

// A form in the shape of the login and work screens: header labels, caption labels, buttons and
// a tab control inside a nested panel.
struct TCaptionForm {
  // Owns all the controls below through Qt's parent chain, so the pointers are valid as long as
  // this struct lives and need no delete.
  QWidget form;
  QLabel* header;
  // Its hint has the form of a key, but "Warehouse Move" exists only plain and with INV and SHP,
  // so the lookup for WIP must miss and leave the text alone.
  QLabel* headerOfUnknownCategory;
  QLabel* title;
  QLabel* plant;
  QPushButton* login;
  // Its text "Delete" is itself a key. That makes it a real test of the rule that a button is
  // captioned by its hint and not by its text.
  QPushButton* unhinted;
  // Has both a hint and a text that are valid keys, so only the kind of control can keep it from
  // being translated.
  QLineEdit* edit;
  QTabWidget* tabs;

  TCaptionForm() {
    // Must come before the first AddLabel, which takes the layout from the form. The layout
    // belongs to the form it is built on.
    new QVBoxLayout(&form);
    header = AddLabel(&form, QStringLiteral("Warehouse Move (XXX)"), QStringLiteral("Warehouse Move (INV)"));
    headerOfUnknownCategory =
        AddLabel(&form, QStringLiteral("Warehouse Move (XXX)"), QStringLiteral("Warehouse Move (WIP)"));
    title = AddLabel(&form, QStringLiteral("PDA MES"), QStringLiteral("PDA MES"));
    plant = AddLabel(&form, QStringLiteral("Plant"), QStringLiteral("Plant"));
    login = new QPushButton(QStringLiteral("Login"), &form);
    SetHint(login, QStringLiteral("Login"));
    unhinted = new QPushButton(QStringLiteral("Delete"), &form);
    edit = new QLineEdit(QStringLiteral("Plant"), &form);
    SetHint(edit, QStringLiteral("Plant"));
    // The extra level makes the tab control a grandchild of the form, so a pass over direct
    // children alone would miss it.
    auto* panel = new QWidget(&form);
    tabs = new QTabWidget(panel);
    // The tabs get no hint; their design text serves as the key. "Serial" is not among the screen
    // keys and so has to stay as it is.
    for (const char* tab : {"Scan information", "Qty per item", "Serial"}) tabs->addTab(new QWidget, QString::fromUtf8(tab));
  }
};
}  // namespace

class TestCaptions : public QObject {
  Q_OBJECT
 private slots:
  void screenCaptionsFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QString>("scanTab");
    const QString englishHeader = QStringLiteral("Warehouse Move (INV)");
    QTest::newRow("English") << "en" << englishHeader << "Login"
                             << "Plant"
                             << "Scan information";
    QTest::newRow("Korean") << "ko"
                            << "창고 이동 (자재)"
                            << "로그인"
                            << "공장"
                            << "스캔 정보";
    QTest::newRow("Vietnamese") << "vi"
                                << "Di chuyển kho (INV)"
                                << "Đăng nhập"
                                << "Nhà máy"
                                << "Thông tin quét";
    // A language without a column of its own gets the English captions. The header shows that this
    // is a real lookup and not an untouched control: its design text ends in (XXX), the expected
    // one in (INV).
    QTest::newRow("unknown language") << "fr" << englishHeader << "Login"
                                      << "Plant"
                                      << "Scan information";
    QTest::newRow("no language yet") << "" << englishHeader << "Login"
                                     << "Plant"
                                     << "Scan information";
  }

  void screenCaptionsFollowTheLanguage() {
    QFETCH(QString, language);
    // Loading comes before the form is even built, which shows that the captions are kept apart
    // from any one form and picked up by the apply step.
    LoadScreenCaptions(language);
    TCaptionForm screen;
    ApplyScreenCaptions(&screen.form);

    QTEST(screen.header->text(), "header");
    QTEST(screen.login->text(), "login");
    QTEST(screen.plant->text(), "plant");
    QTEST(screen.tabs->tabText(0), "scanTab");
    // Texts that are no keys, controls without a hint and controls of other kinds keep their
    // design text in every language.
    QCOMPARE(screen.headerOfUnknownCategory->text(), QStringLiteral("Warehouse Move (XXX)"));
    QCOMPARE(screen.title->text(), QStringLiteral("PDA MES"));
    QCOMPARE(screen.unhinted->text(), QStringLiteral("Delete"));
    QCOMPARE(screen.edit->text(), QStringLiteral("Plant"));
    QCOMPARE(screen.tabs->tabText(2), QStringLiteral("Serial"));
  }

  // The login screen applies its captions again after a language change.
  void switchingBackToEnglishRecaptionsAtOnce() {
    // The same form is captioned twice. After the Korean pass the button reads "로그인", which is no
    // key, so the second pass can only succeed by going back to the hint. English has to be
    // written like any other language; skipping it would leave the Korean text standing.
    TCaptionForm screen;
    LoadScreenCaptions(QStringLiteral("ko"));
    ApplyScreenCaptions(&screen.form);
    QCOMPARE(screen.login->text(), QStringLiteral("로그인"));
    LoadScreenCaptions(QStringLiteral("en"));
    ApplyScreenCaptions(&screen.form);
    QCOMPARE(screen.login->text(), QStringLiteral("Login"));
    QCOMPARE(screen.header->text(), QStringLiteral("Warehouse Move (INV)"));
  }

  void gridCaptionsFollowFormPrefixAndLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("header");
    const QString rack = QStringLiteral("FrmInvTranLotChangeLocation");
    // This row and the next differ only in the prefix, yet column 0 is "Rack" in one and "PQS" in
    // the other, so the prefix has to take part in the lookup.
    QTest::newRow("rack lots INV") << "en" << rack << "INV"
                                   << "gridLotList" << 10 << 2 << 0 << "Rack";
    QTest::newRow("rack lots SHP") << "en" << rack << "SHP"
                                   << "gridLotList" << 10 << 2 << 0 << "PQS";
    // Columns are counted from 0 here, so 3 means the fourth column, whose name carries the number
    // 4.
    QTest::newRow("rack locations SHP") << "en" << rack << "SHP"
                                        << "gridLocationList" << 10 << 2 << 3 << "Rack";
    QTest::newRow("rack lots INV Korean") << "ko" << rack << "INV"
                                          << "gridLotList" << 10 << 2 << 0 << "랙";
    // kGridDesigns lists this form under INV and SHP only, so a lookup without either finds no row
    // and the header keeps its design text.
    QTest::newRow("rack lots without prefix") << "en" << rack << ""
                                              << "gridLotList" << 10 << 2 << 0 << "design";
    // This row and the next use the same grid name and the last of twelve columns, and differ only
    // in the form. The captions "Box PQS" and "BOX PQS" differ in capitals alone, so neither may
    // be made uniform with the other.
    QTest::newRow("remove box: Box PQS") << "en"
                                         << "FrmInvTranPalletDeleteItem"
                                         << ""
                                         << "gridLotList" << 12 << 2 << 11 << "Box PQS";
    QTest::newRow("add box: BOX PQS") << "en"
                                      << "FrmInvTranPalletMaint"
                                      << ""
                                      << "gridLotList" << 12 << 2 << 11 << "BOX PQS";
    QTest::newRow("create pallet item Korean") << "ko"
                                               << "FrmInvTranPalletCreate"
                                               << ""
                                               << "gridLotList" << 8 << 1 << 0 << "SAP품목번호";
    QTest::newRow("create pallet item Vietnamese") << "vi"
                                                   << "FrmInvTranPalletCreate"
                                                   << ""
                                                   << "gridLotList" << 8 << 1 << 0 << "Số mục";
    QTest::newRow("create pallet box Korean") << "ko"
                                              << "FrmInvTranPalletCreate"
                                              << ""
                                              << "gridLotList" << 8 << 1 << 7 << "박스 PQS";
    QTest::newRow("create pallet box Vietnamese") << "vi"
                                                  << "FrmInvTranPalletCreate"
                                                  << ""
                                                  << "gridLotList" << 8 << 1 << 7 << "Box PQS";
    // Expects the English caption and not "design": an unknown language still finds the row, while
    // an unknown column name, as in the next case, finds none.
    QTest::newRow("unknown language") << "fr"
                                      << "FrmInvTranPalletCreate"
                                      << ""
                                      << "gridLotList" << 8 << 1 << 0 << "Item No";
    // The resource numbers this grid's columns with one digit. Names built with two digits do not
    // match, so the header stays although form, grid and position are right.
    QTest::newRow("column names of another numbering") << "en"
                                                       << "FrmInvTranPalletCreate"
                                                       << ""
                                                       << "gridLotList" << 8 << 2 << 0 << "design";
  }

  void gridCaptionsFollowFormPrefixAndLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, form);
    QFETCH(QString, prefix);
    QFETCH(QString, grid);
    QFETCH(int, columns);
    QFETCH(int, digits);
    QFETCH(int, column);
    LoadGridCaptions(language);
    QTableWidget table;
    table.setObjectName(grid);
    // Fills every header with the same marker, so a column that the pass leaves alone is told
    // apart from one it captioned. The column names must be set before the pass, as the keys end
    // in them.
    SetGridColumns(&table, NumberedColumnNames(grid, columns, digits), QStringList(columns, QStringLiteral("design")));
    // An unnamed column keeps its header.
    table.insertColumn(columns);
    // Counting from 0, index columns is the new last column, for example 8 behind the columns 0 to
    // 7. It needs an item of its own, because insertColumn creates none and the final comparison
    // reads the text through the item pointer.
    table.setHorizontalHeaderItem(columns, new QTableWidgetItem(QStringLiteral("extra")));

    ApplyGridCaptions(&table, form, prefix);
    QTEST(table.horizontalHeaderItem(column)->text(), "header");
    QCOMPARE(table.horizontalHeaderItem(columns)->text(), QStringLiteral("extra"));
  }

  // Replacing the header texts must not touch the column names, or a grid could be captioned only
  // once. The names count from 1 and the indexes from 0, so index 3 gives "gridItemC4".
  void columnNamesSurviveNewHeaderLabels() {
    QTableWidget table;
    SetGridColumns(&table, NumberedColumnNames(QStringLiteral("gridItem"), 4, 1));
    table.setHorizontalHeaderLabels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    QCOMPARE(table.columnCount(), 4);
    QCOMPARE(GridColumnName(&table, 0), QStringLiteral("gridItemC1"));
    QCOMPARE(GridColumnName(&table, 3), QStringLiteral("gridItemC4"));
  }

  // Compares in both directions: a key missing from the resource fails, and so does a row that
  // kScreenKeys does not list. A key entered twice in kScreenKeys fails too, since the map holds
  // each key once.
  void screenCaptionTableIsComplete() {
    const TCaptionRows read = ReadCaptionRows(QStringLiteral(":/resources/screen_captions.tsv"));
    // Checked before the keys, so a malformed line is reported with its own text and not merely as
    // a missing key.
    QVERIFY2(read.faults.isEmpty(), qPrintable(read.faults.join(QLatin1Char('\n'))));
    QStringList expected = kScreenKeys;
    // kScreenKeys is grouped by screen, while the map's keys come in ascending order.
    expected.sort();
    QCOMPARE(QStringList(read.rows.keys()), expected);
    // Matches a category only at the very end and after a space. "Mold PM (RAS)" captures "RAS";
    // "Mold PM" does not match, captured(1) is empty and the row is skipped below.
    static const QRegularExpression categorised(QStringLiteral(" \\((INV|SHP|WIP|RAS)\\)$"));
    for (auto row = read.rows.begin(); row != read.rows.end(); ++row) {
      QCOMPARE(row->at(0), row.key());  // English shows the key itself
      // Korean names the categories by department, Vietnamese keeps the codes.
      const QString category = categorised.match(row.key()).captured(1);
      if (category.isEmpty()) continue;
      QVERIFY2(row->at(2).endsWith(" (" + category + ")"), qPrintable(row.key()));
      // Only INV and SHP have a Korean ending checked here; for WIP and RAS the check ends with
      // the Vietnamese cell.
      if (category == QLatin1String("INV")) QVERIFY2(row->at(1).endsWith(QStringLiteral(" (자재)")), qPrintable(row.key()));
      if (category == QLatin1String("SHP")) QVERIFY2(row->at(1).endsWith(QStringLiteral(" (영업)")), qPrintable(row.key()));
    }
  }

  // Builds the full set of keys from kGridDesigns and expects the resource to hold exactly these,
  // so a grid that gains a column needs a new row there and a higher count here.
  void gridCaptionTableIsComplete() {
    const TCaptionRows read = ReadCaptionRows(QStringLiteral(":/resources/grid_captions.tsv"));
    QVERIFY2(read.faults.isEmpty(), qPrintable(read.faults.join(QLatin1Char('\n'))));
    QStringList expected;
    for (const TGridDesign& design : kGridDesigns) {
      // The parts are joined by semicolons, with none between prefix and grid name. The first
      // column of gridItem becomes "FrmInvTranInventoryIn;gridItem;gridItemC1".
      const QString gridKey = QString::fromUtf8(design.form) + ';' + design.prefix + design.grid + ';';
      for (const QString& column : NumberedColumnNames(QString::fromUtf8(design.grid), design.columns, design.digits))
        expected << gridKey + column;
    }
    // The keys were built in the order of kGridDesigns and must be brought into the map's
    // ascending order before the lists can be equal.
    expected.sort();
    QCOMPARE(QStringList(read.rows.keys()), expected);
  }
};

// Creates a QApplication, which the widgets in these tests need; the variants without a GUI would
// not do.
QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
