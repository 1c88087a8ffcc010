// The answers of debug mode: the values the screens show without a server, the category check,
// and that every operation returning rows has one and never reaches the network.
#include <QtTest>

#include "client/operations.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/text.h"
#include "support/pda_peer.h"

namespace {
using TFieldTexts = QHash<QString, QString>;  // field -> text; a list of texts uses the key "text"

// Turns one record into its display texts by walking Fields() and letting FieldText format each
// value. The tests therefore compare what a screen would show and not the raw members. The hash
// has no order, so checks look fields up by name.
TFieldTexts TextsOf(const TRecord& record) {
  TFieldTexts texts;
  for (const TField& field : record.Fields()) texts.insert(QLatin1String(field.name), FieldText(record, field));
  return texts;
}

// Brings the three result shapes to one form at compile time, so the tests need only one kind of
// comparison. The shapes are a list of plain texts, something optional-like with has_value(), and
// a range of records.
template <class TResult>
QList<TFieldTexts> RowsOf(const TResult& result) {
  QList<TFieldTexts> rows;
  // The text list is singled out by its exact type because its elements are QStrings, which have
  // no Fields(); falling into the last branch would not compile.
  if constexpr (std::is_same_v<TResult, QStringList>) {
    for (const QString& text : result) rows.append({{QStringLiteral("text"), text}});
  } else if constexpr (requires { result.has_value(); }) {
    // An empty optional adds no row, so a missing record shows up as a row count of 0 in the
    // callers.
    if (result) rows.append(TextsOf(*result));
  } else {
    for (const auto& record : result) rows.append(TextsOf(record));
  }
  return rows;
}

// What one demonstration call gave. found stays false when no row-returning operation has the
// name. failure holds the text of a thrown TFailure and is empty on success. indexes holds each
// record's Index() in answer order and stays empty for lists of plain texts, which have no index.
struct TDemoCall {
  bool found = false;
  QString failure;
  QList<TFieldTexts> rows;
  QList<int> indexes;
};

// The demonstration answer of the operation called name, for a request of the given category.
TDemoCall CallDemo(const QString& name, const QString& category) {
  TDemoCall call;
  // The operations are types, so a name given at run time is found by visiting them all. The
  // lambda is instantiated once per type, and the return on a name that differs leaves only that
  // visit, not the whole search.
  ForEachOperation([&]<class O>(O) {
    // The body is compiled only for operations that return rows; the others need no Demo() or
    // iterable result for this to build.
    if constexpr (O::kReturnsRows) {
      if (name != QLatin1String(O::kName)) return;
      call.found = true;
      typename O::TRequest request(0);
      // The category is set on the request before Demo() reads it, since some answers and refusals
      // depend on it.
      request.CATEGORY() = category;
      try {
        const auto result = O::Demo(request);
        call.rows = RowsOf(result);
        // Tests for -> first: an optional record offers it and gives a single index, while a list
        // of records is walked. A QStringList matches neither branch.
        if constexpr (requires { result->Index(); })
          call.indexes = {result->Index()};
        else if constexpr (!std::is_same_v<typename O::TResult, QStringList>)
          for (const auto& record : result) call.indexes.append(record.Index());
      } catch (const TFailure& failure) {
        // A refusal is kept as data and not rethrown, so a test can compare its exact text. rows
        // and indexes stay empty when Demo() itself throws.
        call.failure = failure.text;
      }
    }
  });
  return call;
}

// The catalogue's row of the operation called name.
TOperationRow RowOf(const QString& name) {
  // Unlike CallDemo, this search also covers operations that return no rows. The optional tells
  // "not found" apart from a real row.
  std::optional<TOperationRow> row;
  ForEachOperation([&]<class O>(O) {
    if (name == QLatin1String(O::kName)) row = O::kRow;
  });
  // qFatal ends the whole test program, so the dereference below is reached only with a value.
  if (!row) qFatal("no operation %s", qPrintable(name));
  return *row;
}

// "FIELD=value|FIELD=value" as the values one row must show.
TFieldTexts Expected(const QString& values) {
  TFieldTexts expected;
  // Only the first "=" separates name from value, so a value may itself contain "=" but not "|".
  // "IN_USER=" gives the key IN_USER with an empty text, which means the field must be present and
  // empty.
  for (const QString& pair : values.split(QLatin1Char('|'))) expected.insert(pair.section('=', 0, 0), pair.section('=', 1));
  return expected;
}

// The part shared by the pallet answers; cases append further pairs to it with a leading "|". It
// must stay defined above kPalletBoxOnPallet, which copies it during static initialisation in
// order of definition.
const QString kPalletBox = QStringLiteral(
    "MCODE=910088|QTY=10|LOT=CMM2404187005|PQS=P910088Q100S2404187005|STEP=MF|SLCODE=1000|SPLCODE=JYRBB00421Y0-Q");
const QString kPalletBoxOnPallet =
    kPalletBox + QStringLiteral("|IN_USER=|IN_D=2024-12-06|IN_T=17:44:22|PALLET_ID=pallet_id|BOX_PQS_ID=box_pqs_id");
// Common to both counted rows; LOT is left out because it is what tells the two rows apart, and
// each case appends its own.
const QString kCounted =
    QStringLiteral("MCODE=mcode|QTY=10|PQS=pqs|BOX_PQS_ID=box_pqs_id|SLCODE=1000|RACK=rack1|PALLET=pallet|COUNT_YN=Y");

// The operations whose answer is a sample row of realistic values.
const QStringList kSampleRowOperations = {"CancelMaterialSelectLot",
                                          "CheckRequestListSelectPlan",
                                          "ConfirmationOfMaterialIssueSelectLot",
                                          "DispensingMaterialsSelectItem",
                                          "InboundSemiFinishedSelectLot",
                                          "ItemLookupSelectItem",
                                          "LotPickingSelectBox",
                                          "LotPickingSelectList",
                                          "LotStatusInquirySelectLot",
                                          "MaterialMovementSelectBarcode",
                                          "MaterialMovementSelectOut",
                                          "MaterialMovementSelectRack",
                                          "OtherOutboundMaterialSelectLot",
                                          "PickingLotSelectBarcode",
                                          "PickingLotSelectList",
                                          "ProductInboundSelectLot",
                                          "RegisterRackLocationSelectLot",
                                          "RegisterRackLocationSelectRack",
                                          "ReturnMaterialSelectLot",
                                          "WarehouseMoveSelectLot",
                                          "CheckDeliveryOrderSelectDelivery",
                                          "LotDesignationForIqcSelectLot"};
}  // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once for every
// row that one adds. init and cleanup run around each of these runs. The tests go from exact
// values, through rules that hold for all row-returning operations, to the shapes of sample and
// placeholder texts.
class TestDemoAnswers : public QObject {
  Q_OBJECT
  TPdaPeer peer;  // the middle server; no demonstration answer may reach it

 private slots:
  // Runs before every test and every data row, so no run depends on what an earlier one left in
  // the globals. loginKeepsSession fills the session fields, for instance, while the "first login"
  // row expects them empty.
  void init() {
    G_LANG = QStringLiteral("en");
    G_PLANT = QStringLiteral("6020");
    G_PDA_ID.clear();
    G_PDA_USER_NAME.clear();
    G_PDA_GROUP.clear();
    // The expected numbers are written plainly, as in QTY=100000, which is how the C locale writes
    // them: without group separators.
    SetNumberLocale(QLocale::c());
    // Cleared here so that cleanup judges only the requests made during the run just ended.
    peer.ClearRequests();
  }
  // Qt Test calls this after each run, data rows included, so a single request fails the very row
  // that sent it.
  void cleanup() { QVERIFY(peer.Requests().isEmpty()); }

  void values_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("rows");  // each row as FIELD=value|...; fields not named are not checked
    // An operation, the category sent with it and the rows expected back, in that order. An empty
    // category means the operation must answer without one.
    QTest::newRow("add pallet box") << "AddPalletBoxSelectPallet"
                                    << "INV" << QStringList{kPalletBoxOnPallet};
    QTest::newRow("remove pallet box") << "RemovePalletBoxSelectPallet"
                                       << "SHP" << QStringList{kPalletBoxOnPallet};
    QTest::newRow("pallet status") << "PalletStatusInquirySelectList"
                                   << "INV" << QStringList{kPalletBoxOnPallet};
    // Here BOX_PQS_ID is expected in capitals, unlike the lower-case sample in kPalletBoxOnPallet,
    // so the shared constant for a box on a pallet does not fit.
    QTest::newRow("create pallet lot") << "CreatePalletSelectLot"
                                       << "INV" << QStringList{kPalletBox + "|BOX_PQS_ID=BOX_PQS_ID"};
    // Two list entries mean exactly two rows, lot1 before lot2: rows are compared by position.
    QTest::newRow("count list") << "CountInventorySelectList"
                                << "INV" << QStringList{kCounted + "|LOT=lot1", kCounted + "|LOT=lot2"};
    QTest::newRow("count lot") << "CountInventorySelectCountLot"
                               << "SHP" << QStringList{kCounted + "|LOT=lot1", kCounted + "|LOT=lot2"};
    QTest::newRow("count qty") << "CountInventorySelectQty"
                               << "INV" << QStringList{"QTY_LIST=50|QTY_COUNT=10"};
    // This case and the next ask the same operation under both categories. Only the receipt number
    // and RECEIPT_SLCODE differ, 1000 for INV and 4800 for SHP, which shows that the category
    // picks the answer.
    QTest::newRow("delivery INV")
        << "CheckDeliveryOrderSelectDelivery"
        << "INV" << QStringList{"RECEIPT_DATE=2024-10-31|STEP=R|BPCODE=111111|RECEIPT_NO=181637812|RECEIPT_SLCODE=1000"};
    QTest::newRow("delivery SHP")
        << "CheckDeliveryOrderSelectDelivery"
        << "SHP" << QStringList{"RECEIPT_DATE=2024-10-31|STEP=R|BPCODE=111111|RECEIPT_NO=181637743|RECEIPT_SLCODE=4800"};
    // The adjacent literals join into one string, so this is a single row. A comma between them
    // would make several rows and fail the size check.
    QTest::newRow("IQC INV") << "LotDesignationForIqcSelectLot"
                             << "INV"
                             << QStringList{
                                    "PLANT=6020|STEP=MI|LOT=11600424501253|PQS=PKM-C30002Q20S24050101251116004|"
                                    "RECEIPT_NO=I6020202406260005|MCODE=KM-C30002|SLCODE=1000|IN_D=2024-06-26|"
                                    "IN_T=10:20:40|QTY=0|RECEIPT_SEQ=0"};
    QTest::newRow("IQC SHP") << "LotDesignationForIqcSelectLot"
                             << "SHP"
                             << QStringList{
                                    "PLANT=6020|STEP=MI|LOT=11625124A02004|PQS=PD280336-BKQ100S24100201003116251|"
                                    "RECEIPT_NO=181624732|MCODE=D280336-BK|SLCODE=9240|IN_D=2024-10-02|"
                                    "IN_T=16:17:21|QTY=0|RECEIPT_SEQ=0"};
    QTest::newRow("inventory inquiry")
        << "CheckInventorySelectInquiry"
        << "" << QStringList{"LOT=LOT1|QTY=100|RACK=R001|SLCODE=SLCODE|PALLET=Pallet|PQS=PQS2|RACK_QTY=200"};
    QTest::newRow("stock") << "CheckInventorySelectStock"
                           << "" << QStringList{"STOCK_QTY=300"};
    QTest::newRow("warehouse") << "CheckInventorySelectWarehouse"
                               << "" << QStringList{"SLCODE=9000"};
    QTest::newRow("request list")
        << "CheckRequestListSelectPlan"
        << ""
        << QStringList{"OUT_NO=O2025021000001|FROM_PLANT=6020|FROM_SLCODE=1000|TO_PLANT=6020|TO_SLCODE=4800|IN_USER=admin"};
    QTest::newRow("issue confirmation") << "ConfirmationOfMaterialIssueSelectLot"
                                        << "" << QStringList{"QTY=100000|OUT_QTY=10000|OUT_NO=O2024040100005"};
    QTest::newRow("create pallet") << "CreatePalletSelectCreate"
                                   << "" << QStringList{"PALLET_ID=pallet_id"};
    QTest::newRow("dispensing") << "DispensingMaterialsSelectItem"
                                << "" << QStringList{"QTY=200|STOCK_QTY=300|FROM_SLCODE=1111|TO_SLCODE=2222"};
    QTest::newRow("delivery lines") << "InboundRegistrationSelectDelivery"
                                    << "" << QStringList{"MCODE=910088|QTY=10|SLCODE=1000"};
    QTest::newRow("inbound barcode") << "InboundRegistrationSelectBarcode"
                                     << "SHP" << QStringList{"MCODE=910088|ZBISMT=910088|LIFNR=116165"};
    QTest::newRow("inbound plan") << "InboundRegistrationSelectPlan"
                                  << "INV" << QStringList{"IN_TYPE=S"};
    QTest::newRow("semi-finished") << "InboundSemiFinishedSelectLot"
                                   << "" << QStringList{"LOTQTY=2000"};
    QTest::newRow("product inbound") << "ProductInboundSelectLot"
                                     << "" << QStringList{"LOTQTY=2000"};
    QTest::newRow("item lookup") << "ItemLookupSelectItem"
                                 << "" << QStringList{"MEINS=EA"};
    QTest::newRow("picking box") << "LotPickingSelectBox"
                                 << "" << QStringList{"QTY=0"};
    QTest::newRow("picking list") << "LotPickingSelectList"
                                  << "" << QStringList{"PLAN_QTY=6000|PICKING_QTY=0"};
    QTest::newRow("picking location")
        << "LotPickingSelectLocation"
        << "" << QStringList{"STOCK_QTY=0|RACK1=rack1|RACK1_QTY=0|RACK2=rack2|RACK2_QTY=0|RACK3=rack3|RACK3_QTY=0"};
    QTest::newRow("lot status") << "LotStatusInquirySelectLot"
                                << "" << QStringList{"STEP=PW|SLCODE=INV:MI|PALLET_ID=PALLET|TABLE_NAME=TABLE_NAME"};
    QTest::newRow("movement scan") << "MaterialMovementSelectBarcode"
                                   << "" << QStringList{"OUT_GBN=SCAN"};
    QTest::newRow("movement fifo") << "MaterialMovementSelectFifo"
                                   << "" << QStringList{"FIRST_IN_OUT=N"};
    QTest::newRow("movement out") << "MaterialMovementSelectOut"
                                  << "" << QStringList{"OUT_GBN=OUT"};
    QTest::newRow("movement rack") << "MaterialMovementSelectRack"
                                   << "" << QStringList{"RACK=A-01-01|PALLET=PL2503130001"};
    QTest::newRow("cancel lot") << "CancelMaterialSelectLot"
                                << "" << QStringList{"LOT=CMM2404187005|CODE_NM=Quality defect"};
    QTest::newRow("outbound lot") << "OtherOutboundMaterialSelectLot"
                                  << "" << QStringList{"LOT=CMM2404187005|CODE_NM=Sample use"};
    // Every named field must exist and be empty. The outbound case below lists the same fields
    // without BIGO.
    QTest::newRow("mould inbound") << "MoldInboundSelectMoldNo"
                                   << ""
                                   << QStringList{"ASSET_CODE=|MOLD_NO=|ASSET_DESC=|DIVISION=|DETAIL_DIVISION=|RACK=|BIGO="};
    QTest::newRow("mould outbound") << "MoldOutboundSelectMoldNo"
                                    << ""
                                    << QStringList{"ASSET_CODE=|MOLD_NO=|ASSET_DESC=|DIVISION=|DETAIL_DIVISION=|RACK="};
    QTest::newRow("picking barcode") << "PickingLotSelectBarcode"
                                     << "" << QStringList{"QTY=100"};
    QTest::newRow("picking fifo") << "PickingLotSelectFifo"
                                  << "" << QStringList{"FIFO_EXIST_YN=Y|FIFO_LOT=LOT|FIFO_MAKE_DATE=2025-03-13"};
    QTest::newRow("picked list") << "PickingLotSelectList"
                                 << "" << QStringList{"QTY=100|PICKING_DATE=2024-12-04"};
    QTest::newRow("rack lot") << "RegisterRackLocationSelectLot"
                              << "" << QStringList{"RACK=rack1|QTY=100"};
    QTest::newRow("rack item") << "RegisterRackLocationSelectMcode"
                               << "" << QStringList{"RACK=RACK|MAKE_DATE=2025-04-16"};
    QTest::newRow("rack") << "RegisterRackLocationSelectRack"
                          << "" << QStringList{"RACK=rack1|QTY=50"};
    QTest::newRow("return lot") << "ReturnMaterialSelectLot"
                                << "" << QStringList{"QTY=5040"};
    QTest::newRow("warehouse move") << "WarehouseMoveSelectLot"
                                    << "" << QStringList{"LOT=11065724C09008|RACK=t002|QTY=100"};
    QTest::newRow("version") << "BaseSelectVersion"
                             << "" << QStringList{"VERSION_SET=250605.1"};
    // Empty because init has cleared the session values that this answer hands back.
    QTest::newRow("first login") << "BaseSelectLogin"
                                 << "" << QStringList{"PDA_ID=|PDA_USER_NAME=|PDA_GROUP="};
    // For plain texts only the start is given: "text=8220." accepts any item that begins with
    // "8220." and has a name after it.
    QTest::newRow("warehouses INV") << "CreatePalletSelectWarehouse"
                                    << "INV" << QStringList{"text=8220.", "text=8240."};
    QTest::newRow("warehouses SHP") << "CreatePalletSelectWarehouse"
                                    << "SHP" << QStringList{"text=9220.", "text=9240."};
    // WIP is sent on purpose: this operation must answer for a category that others refuse.
    QTest::newRow("count processes") << "CountInventorySelectOper"
                                     << "WIP" << QStringList{"text=1000.", "text=1500."};
    QTest::newRow("move processes") << "WarehouseMoveSelectToOper"
                                    << "INV" << QStringList{"text=1000.", "text=1500."};
  }
  void values() {
    QFETCH(QString, operation);
    QFETCH(QString, category);
    QFETCH(QStringList, rows);
    const TDemoCall call = CallDemo(operation, category);
    // Checked first, so that a misspelt operation name fails here and not later as a wrong row
    // count.
    QVERIFY(call.found);
    QCOMPARE(call.failure, QString());
    // A failed QCOMPARE leaves the function, so the indexing below stays within both lists.
    QCOMPARE(call.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
      const TFieldTexts expected = Expected(rows[i]);
      for (auto field = expected.begin(); field != expected.end(); ++field) {
        // Looking up a missing key in a const QHash gives an empty text, which would satisfy an
        // expectation such as "IN_USER=". The presence check keeps the two cases apart.
        QVERIFY2(call.rows[i].contains(field.key()), qPrintable(field.key()));
        // A code-and-name item: the code and "." are given, the name is a sample text.
        if (field.key() == QLatin1String("text")) {
          QVERIFY2(call.rows[i][field.key()].startsWith(field.value()), qPrintable(call.rows[i][field.key()]));
          // "8220." alone would pass the prefix check, so the name part is checked separately.
          QVERIFY(!NamePart(call.rows[i][field.key()]).isEmpty());
        } else {
          QCOMPARE(call.rows[i][field.key()], field.value());
        }
      }
    }
  }

  // The login answer hands back the session's own values, so a demonstration login keeps them.
  void loginKeepsSession() {
    G_PDA_ID = QStringLiteral("PDA07");
    G_PDA_USER_NAME = QStringLiteral("Kim");
    G_PDA_GROUP = QStringLiteral("WH");
    // The request carries "someone", which differs from every session value set above, so an
    // answer built from the request would fail the comparisons.
    const auto record = DmyBaseSelectLogin(*ParamBaseSelectLogin("someone", "pw"));
    QVERIFY(record.has_value());
    QCOMPARE(record->R_PDA_ID, QStringLiteral("PDA07"));
    QCOMPARE(record->R_PDA_USER_NAME, QStringLiteral("Kim"));
    QCOMPARE(record->R_PDA_GROUP, QStringLiteral("WH"));
  }

  // Every operation that returns rows answers as its result kind says: one record, or a list of
  // records or texts that is never empty, numbered from 0 and the same on every call. A category
  // other than INV and SHP may be refused only by an operation whose exchange chooses its server
  // function by the category, as the exchange refuses it; every other answers whatever it says.
  void everyOperationThatReturnsRows_data() {
    QTest::addColumn<QString>("operation");
    // The table is built from the operations themselves, so a new one that returns rows is covered
    // without an edit here.
    ForEachOperation([]<class O>(O) {
      if constexpr (O::kReturnsRows) QTest::newRow(O::kName) << QString::fromLatin1(O::kName);
    });
  }
  void everyOperationThatReturnsRows() {
    QFETCH(QString, operation);
    const TOperationRow row = RowOf(operation);
    QStringList refused;
    // Tries the two regular categories, then one that only some operations accept, then none. This
    // order fixes the order of refused, which is compared below.
    for (const QString category : {"INV", "SHP", "WIP", ""}) {
      const TDemoCall call = CallDemo(operation, category);
      QVERIFY(call.found);
      if (!call.failure.isEmpty()) {
        // Only the category refusal is tolerated; any other failure text fails the test.
        QCOMPARE(call.failure, "[e] " + MessageText(QStringLiteral("NoCategory")));
        refused.append(category);
        continue;
      }
      if (row.result == TResultKind::Record)
        QCOMPARE(call.rows.size(), 1);
      else
        QVERIFY(!call.rows.isEmpty());
      // Three records must carry 0, 1, 2. For lists of plain texts indexes is empty and the loop
      // does nothing.
      for (int i = 0; i < call.indexes.size(); ++i) QCOMPARE(call.indexes[i], i);
      // A second call compares all field texts, so a value taken from the clock or a counter would
      // fail if it changed between the calls.
      QCOMPARE(CallDemo(operation, category).rows, call.rows);
    }
    if (!refused.isEmpty()) {
      // An operation that refuses at all must refuse exactly WIP and the empty category. Refusing
      // INV or SHP, or only one of the other two, gives a different list and fails.
      QCOMPARE(refused, QStringList({QStringLiteral("WIP"), QString()}));
      QVERIFY(row.categories == TCategoryRule::InvShp);
    }
  }

  // The answers that differ by category, and those of screens that are opened with one, refuse
  // any other category than INV and SHP.
  void unknownCategoryRefused_data() {
    // The test above permits a refusal but does not demand one. These operations are named so that
    // losing the refusal is noticed.
    QTest::addColumn<QString>("operation");
    for (const char* name :
         {"AddPalletBoxSelectPallet", "CheckDeliveryOrderSelectDelivery", "CreatePalletSelectLot",
          "CreatePalletSelectWarehouse", "InboundRegistrationSelectBarcode", "InboundRegistrationSelectPlan",
          "LotDesignationForIqcSelectLot", "PalletStatusInquirySelectList", "RemovePalletBoxSelectPallet"})
      QTest::newRow(name) << name;
  }
  void unknownCategoryRefused() {
    QFETCH(QString, operation);
    // If WIP were answered, or the name matched no operation, failure would be empty and the
    // comparison would fail.
    QCOMPARE(CallDemo(operation, QStringLiteral("WIP")).failure, "[e] " + MessageText(QStringLiteral("NoCategory")));
  }

  // Sample rows have the shapes of real answers: PQS label texts, "yyyy-mm-dd" dates.
  void sampleRowsHaveRealShapes() {
    for (const QString& name : kSampleRowOperations) {
      for (const TFieldTexts& row : CallDemo(name, QStringLiteral("INV")).rows) {
        for (auto field = row.begin(); field != row.end(); ++field) {
          // Names the operation, field and value in the failure message, since one run of this
          // test covers many rows.
          const QString what = name + ' ' + field.key() + '=' + field.value();
          // A sample may leave a field blank; only texts that are present must have the right
          // shape.
          if (field.value().isEmpty()) continue;
          if (QStringList{"PQS", "BOX_PQS_ID", "PQSLOT", "POPQS"}.contains(field.key()))
            QVERIFY2(IsPqs(field.value()), qPrintable(what));
          // Dates are recognised by field name. left(10) lets a time follow, so "2024-10-31
          // 10:20:40" is checked as "2024-10-31". The parse also rejects impossible days such as
          // 2024-02-30.
          if (field.key().endsWith(QLatin1String("DATE")) || field.key() == QLatin1String("IN_D") ||
              field.key() == QLatin1String("REGDT") || field.key().endsWith(QLatin1String("_DT")))
            QVERIFY2(QDate::fromString(field.value().left(10), QStringLiteral("yyyy-MM-dd")).isValid(), qPrintable(what));
        }
      }
    }
  }

  // Placeholder answers: every text field holds its own name.
  void placeholders_data() {
    QTest::addColumn<QString>("operation");
    for (const char* name :
         {"AddPalletBoxSelectExist", "CancelMaterialSelectErpPurchaseGroup", "CancelMaterialSelectTerminateCode",
          "CheckInventorySelectItem", "CheckLabelItemsSelectLot", "CheckLabelItemsSelectToLot",
          "DispensingMaterialsSelectPlan", "MoldReplacementSelectMoldNo", "OtherOutboundMaterialSelectErpCostCenter",
          "OtherOutboundMaterialSelectErpEtcOutType", "OtherOutboundMaterialSelectErpSupplierCode",
          "PalletStatusInquirySelectBarcode", "RemovePalletBoxSelectExist", "ReturnMaterialSelectSave"})
      QTest::newRow(name) << name;
  }
  void placeholders() {
    QFETCH(QString, operation);
    // WIP shows that these answers do not depend on a regular category: a refusal would leave no
    // rows and fail the size check.
    const TDemoCall call = CallDemo(operation, QStringLiteral("WIP"));
    QCOMPARE(call.rows.size(), 1);
    // A field LOT must show "LOT". The loop compares every field of the record, so one that showed
    // a number would fail too.
    for (auto field = call.rows[0].begin(); field != call.rows[0].end(); ++field) QCOMPARE(field.value(), field.key());
  }
};

// Starts the tests with a QCoreApplication, so they need no display, and code reached from here
// must not create widgets. The .moc include below brings in the meta-object code that Q_OBJECT
// needs for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDemoAnswers)
#include "test_demo_answers.moc"
