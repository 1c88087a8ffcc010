// The answers of debug mode: every operation that returns rows answers from the fixed rows below,
// whatever the request holds, so that each screen can be walked through without a server.
#include <QHash>
#include <utility>
#include <variant>

#include "client/operation_steps.h"
#include "core/messages.h"
#include "core/session.h"

namespace {
// A value is a fixed text or, for the login and version answers, a session value read when the
// answer is made.
using TDemoValue = std::variant<const char*, const QString*>;
using TDemoRow = QList<std::pair<const char*, TDemoValue>>;  // field, value; unnamed fields stay empty

// One entry of the answer table, read by DemoRows in a fixed order: checksCategory may refuse the
// request, then placeholder wins over the lists, then the result kind of the operation picks the
// text lists or the row lists. An empty SHP list means that SHP gets the same answer as INV. The
// defaults let an entry name only what differs, but designated initializers must keep the order of
// these fields, so a new field belongs where the existing entries still compile.
struct TDemoAnswer {
  bool checksCategory = false;  // only "INV" and "SHP" are answered, like the run function
  bool placeholder = false;     // one row whose fields hold their own names
  QList<TDemoRow> rows = {};    // every category, or "INV" where shpRows are given
  QList<TDemoRow> shpRows = {};
  QStringList texts = {};  // code-and-name items of a list of texts
  QStringList shpTexts = {};
};

// The pallet-box sample: one box of item 910088 on a pallet.
const TDemoRow kPalletBox = {
    {"MCODE", "910088"}, {"QTY", "10"},      {"LOT", "CMM2404187005"},     {"PQS", "P910088Q100S2404187005"},
    {"STEP", "MF"},      {"SLCODE", "1000"}, {"SPLCODE", "JYRBB00421Y0-Q"}};
// Adding two lists makes a new one, so kPalletBox keeps its 7 fields for the CreatePalletSelectLot
// answer and this row has 11. The definition must stay below kPalletBox, since objects at
// namespace scope are initialised in the order they are written in a file.
const TDemoRow kPalletBoxOnPallet =
    kPalletBox +
    TDemoRow{{"IN_D", "2024-12-06"}, {"IN_T", "17:44:22"}, {"PALLET_ID", "pallet_id"}, {"BOX_PQS_ID", "box_pqs_id"}};

// The count sample: two lots of one item on rack1, both counted.
const TDemoRow kCountedLot = {{"MCODE", "mcode"}, {"QTY", "10"},     {"PQS", "pqs"},       {"BOX_PQS_ID", "box_pqs_id"},
                              {"SLCODE", "1000"}, {"RACK", "rack1"}, {"PALLET", "pallet"}, {"COUNT_YN", "Y"}};
// The two rows differ only in LOT, so a total over them is 20 while each row says 10. The list and
// the counted-lot operations both answer with it and therefore agree with each other.
const QList<TDemoRow> kCountSample = {kCountedLot + TDemoRow{{"LOT", "lot1"}}, kCountedLot + TDemoRow{{"LOT", "lot2"}}};

// Shared by the count and warehouse move screens. Neither entry checks the category or has SHP
// texts, so both warehouses are offered for whatever category is asked.
const QStringList kWarehouseSample = {QStringLiteral("1000.Raw Material Warehouse"),
                                      QStringLiteral("1500.Export Warehouse")};

// A lot of material as the issue, cancel and outbound screens list it.
const TDemoRow kMaterialLot = {{"LOT", "CMM2404187005"},
                               {"PQS", "P910088Q100S2404187005"},
                               {"MCODE", "910088"},
                               {"MAKTX", "Sample Bracket"},
                               {"MGBN", "ROH"},
                               {"QTY", "100"},
                               {"SLCODE", "1000"},
                               {"LGORT_TXT", "Raw Material Warehouse"},
                               {"BPCODE", "116165"},
                               {"LIFNR_TXT", "Sample Supplier Co."},
                               {"SPLCODE", "JYRBB00421Y0-Q"},
                               {"EDIT_USER", "admin"},
                               {"EDIT_DT", "2025-03-13 09:12:45"},
                               {"PALLET", "PL2503130001"},
                               {"BOX_PQS_ID", "P910088Q100S2404187005"},
                               {"STEP", "MI"}};

// A lot on its way between warehouses, as the material movement screen lists it.
const TDemoRow kMovingLot = {{"MAKE_DATE", "2024-04-18"},
                             {"SLCODE", "1000"},
                             {"TO_SLCODE", "4800"},
                             {"MCODE", "910088"},
                             {"QTY", "100"},
                             {"LOT", "CMM2404187005"},
                             {"PQS", "P910088Q100S2404187005"},
                             {"BPCODE", "116165"},
                             {"LIFNR_TXT", "Sample Supplier Co."},
                             {"SPLCODE", "JYRBB00421Y0-Q"},
                             {"MGBN", "ROH"},
                             {"BOX_ID", "B2404187005"},
                             {"BOX_PQS_ID", "P910088Q100S2404187005"},
                             {"STEP", "MI"},
                             {"EDIT_USER", "admin"},
                             {"EDIT_DT", "2025-03-13 09:12:45"}};

// A semi-finished or finished lot coming into its warehouse.
const TDemoRow kProducedLot = {{"LOT", "11625124A02004"}, {"PQSLOT", "PD280336-BKQ2000S24100201003116251"},
                               {"BOXID", "B24100201003"}, {"POPQS", "PD280336-BKQ2000S24100201003116251"},
                               {"MCODE", "D280336-BK"},   {"MAKTX", "Sample Housing"},
                               {"ZBISMT", "D280336"},     {"ZPTYPE", "HALB"},
                               {"LOTQTY", "2000"},        {"MOVENO", "M2410020001"},
                               {"REGDT", "2024-10-02"}};

// A lot on a rack, as the rack location screen lists it.
const TDemoRow kRackedLot = {{"MCODE", "910088"},
                             {"MAKE_DATE", "2025-04-16"},
                             {"LOT", "CMM2504167001"},
                             {"PQS", "P910088Q100S2504167001"},
                             {"SLCODE", "1000"},
                             {"SPLCODE", "JYRBB00421Y0-Q"},
                             {"BOX_PQS_ID", "P910088Q100S2504167001"},
                             {"STEP", "MI"}};

// The table of answers, keyed by the exact, case-sensitive operation name that DemoRows looks up.
// An operation that reaches DemoRows without an entry here fails there, so a new one that returns
// rows needs its line in this table. Keys must be unique: with a repeated key the later entry
// would silently replace the earlier one.
const QHash<QString, TDemoAnswer>& DemoAnswers() {
  // Built once, on the first call, from the sample rows above, which must be initialised by then.
  // Because it is never rebuilt, the login and version entries hold the addresses of the session
  // values and not their texts: a user ID changed after the first call still appears in the next
  // login answer. Storing the text here would freeze it at its first value.
  static const QHash<QString, TDemoAnswer> answers = {
      {"AddPalletBoxSelectExist", {.placeholder = true}},
      {"AddPalletBoxSelectPallet", {.checksCategory = true, .rows = {kPalletBoxOnPallet}}},
      {"BaseSelectLogin",
       {.rows = {{{"PDA_ID", &G_PDA_ID}, {"PDA_USER_NAME", &G_PDA_USER_NAME}, {"PDA_GROUP", &G_PDA_GROUP}}}}},
      {"BaseSelectVersion", {.rows = {{{"VERSION_SET", &G_VERSION}}}}},
      {"CancelMaterialSelectErpPurchaseGroup", {.placeholder = true}},
      {"CancelMaterialSelectLot", {.rows = {kMaterialLot + TDemoRow{{"CODE_NM", "Quality defect"}}}}},
      {"CancelMaterialSelectTerminateCode", {.placeholder = true}},
      {"CheckDeliveryOrderSelectDelivery",
       {.checksCategory = true,
        .rows = {{{"RECEIPT_DATE", "2024-10-31"},
                  {"STEP", "R"},
                  {"RECEIPT_NO", "181637812"},
                  {"RECEIPT_SLCODE", "1000"},
                  {"SLNAME", "Raw Material Warehouse"},
                  {"IN_TYPE", "S"},
                  {"BPCODE", "111111"},
                  {"LIFNR_TXT", "Sample Supplier Co."}}},
        .shpRows = {{{"RECEIPT_DATE", "2024-10-31"},
                     {"STEP", "R"},
                     {"RECEIPT_NO", "181637743"},
                     {"RECEIPT_SLCODE", "4800"},
                     {"SLNAME", "Shipping Inspection Warehouse"},
                     {"IN_TYPE", "S"},
                     {"BPCODE", "111111"},
                     {"LIFNR_TXT", "Sample Supplier Co."}}}}},
      {"CheckInventorySelectInquiry",
       {.rows = {{{"LOT", "LOT1"},
                  {"QTY", "100"},
                  {"RACK", "R001"},
                  {"SLCODE", "SLCODE"},
                  {"PALLET", "Pallet"},
                  {"PQS", "PQS2"},
                  {"RACK_QTY", "200"}}}}},
      {"CheckInventorySelectItem", {.placeholder = true}},
      {"CheckInventorySelectStock", {.rows = {{{"STOCK_QTY", "300"}}}}},
      {"CheckInventorySelectWarehouse", {.rows = {{{"SLCODE", "9000"}, {"LGORT_TXT", "Warehouse Code"}}}}},
      {"CheckLabelItemsSelectLot", {.placeholder = true}},
      {"CheckLabelItemsSelectToLot", {.placeholder = true}},
      {"CheckRequestListSelectPlan",
       {.rows = {{{"OUT_NO", "O2025021000001"},
                  {"STEP", "R"},
                  {"OUT_TYPE", "T"},
                  {"OUT_DATE", "2025-02-10"},
                  {"FROM_PLANT", "6020"},
                  {"FROM_SLCODE", "1000"},
                  {"LGORT_TXT_FROM", "Raw Material Warehouse"},
                  {"TO_PLANT", "6020"},
                  {"TO_SLCODE", "4800"},
                  {"LGORT_TXT_TO", "Shipping Inspection Warehouse"},
                  {"IN_USER", "admin"},
                  {"IN_DT", "2025-02-10 08:30:00"}}}}},
      {"ConfirmationOfMaterialIssueSelectLot",
       {.rows = {{{"LOT", "CMM2404017001"},
                  {"PQS", "P910088Q100000S2404017001"},
                  {"BOX_PQS_ID", "P910088Q100000S2404017001"},
                  {"QTY", "100000"},
                  {"MCODE", "910088"},
                  {"SLCODE", "1000"},
                  {"LGORT_TXT", "Raw Material Warehouse"},
                  {"TO_SLCODE", "2000"},
                  {"TO_LGORT_TXT", "Production Line Warehouse"},
                  {"OUT_NO", "O2024040100005"},
                  {"OUT_SEQ", "1"},
                  {"OUT_QTY", "10000"},
                  {"CONFIRM_QTY", "0"},
                  {"EDIT_USER", "admin"},
                  {"EDIT_DT", "2024-04-01 10:15:00"}}}}},
      {"CountInventorySelectCountLot", {.rows = kCountSample}},
      {"CountInventorySelectList", {.rows = kCountSample}},
      {"CountInventorySelectOper", {.texts = kWarehouseSample}},
      {"CountInventorySelectQty", {.rows = {{{"QTY_LIST", "50"}, {"QTY_COUNT", "10"}}}}},
      {"CreatePalletSelectCreate", {.rows = {{{"PALLET_ID", "pallet_id"}}}}},
      {"CreatePalletSelectLot", {.checksCategory = true, .rows = {kPalletBox + TDemoRow{{"BOX_PQS_ID", "BOX_PQS_ID"}}}}},
      {"CreatePalletSelectWarehouse",
       {.checksCategory = true,
        .texts = {QStringLiteral("8220.Material Warehouse A"), QStringLiteral("8240.Material Warehouse B")},
        .shpTexts = {QStringLiteral("9220.Sales Warehouse A"), QStringLiteral("9240.Sales Warehouse B")}}},
      {"DispensingMaterialsSelectItem",
       {.rows = {{{"MCODE", "910088"},
                  {"ZBISMT", "910088"},
                  {"QTY", "200"},
                  {"SCAN_QTY", "0"},
                  {"MGBN", "ROH"},
                  {"OUT_NO", "O2025021000001"},
                  {"OUT_SEQ", "1"},
                  {"MAKTX", "Sample Bracket"},
                  {"REMARK", "Line 2"},
                  {"FROM_SLCODE", "1111"},
                  {"TO_SLCODE", "2222"},
                  {"STOCK_QTY", "300"}}}}},
      {"DispensingMaterialsSelectPlan", {.placeholder = true}},
      {"InboundRegistrationSelectDelivery",
       {.rows = {{{"RECEIPT_NO", "RECEIPT_NO"},
                  {"QTY", "10"},
                  {"SLCODE", "1000"},
                  {"LIFNR_TXT", "Supplier"},
                  {"BPCODE", "BPCODE"},
                  {"MCODE", "910088"},
                  {"ZBISMT", "ZBISMT"},
                  {"MGBN", "MGBN"},
                  {"SPLCODE", "SPLCODE"},
                  {"REMARK", "REMARK"}}}}},
      {"InboundRegistrationSelectBarcode",
       {.checksCategory = true,
        .rows = {{{"MCODE", "910088"}, {"ZBISMT", "910088"}, {"LIFNR", "116165"}, {"LIFNR_TXT", "Sample Supplier Co."}}}}},
      {"InboundRegistrationSelectPlan", {.checksCategory = true, .rows = {{{"IN_TYPE", "S"}}}}},
      {"InboundSemiFinishedSelectLot", {.rows = {kProducedLot}}},
      {"ItemLookupSelectItem",
       {.rows =
            {{{"MCODE", "910088"}, {"ZBISMT", "910088"}, {"MAKTX", "Sample Bracket"}, {"ZPTYPE", "ROH"}, {"MEINS", "EA"}}}}},
      {"LotDesignationForIqcSelectLot",
       {.checksCategory = true,
        .rows = {{{"PLANT", "6020"},
                  {"LOT", "11600424501253"},
                  {"PQS", "PKM-C30002Q20S24050101251116004"},
                  {"RECEIPT_NO", "I6020202406260005"},
                  {"MCODE", "KM-C30002"},
                  {"SLCODE", "1000"},
                  {"IN_D", "2024-06-26"},
                  {"IN_T", "10:20:40"},
                  {"STEP", "MI"}}},
        .shpRows = {{{"PLANT", "6020"},
                     {"LOT", "11625124A02004"},
                     {"PQS", "PD280336-BKQ100S24100201003116251"},
                     {"RECEIPT_NO", "181624732"},
                     {"MCODE", "D280336-BK"},
                     {"SLCODE", "9240"},
                     {"IN_D", "2024-10-02"},
                     {"IN_T", "16:17:21"},
                     {"STEP", "MI"}}}}},
      {"LotPickingSelectBox",
       {.rows = {{{"MCODE", "D280336-BK"},
                  {"LOT", "11625124A02004"},
                  {"PQS", "PD280336-BKQ100S24100201003116251"},
                  {"BOX_ID", "B24100201003"},
                  {"BOX_PQS_ID", "PD280336-BKQ100S24100201003116251"},
                  {"QTY", "0"},
                  {"RACK", "A-01-01"}}}}},
      {"LotPickingSelectList",
       {.rows = {{{"SHIP_ORDER", "S2412040001"},
                  {"CUSTOMER_ID", "C1001"},
                  {"CUSTOMER_DESC", "Sample Customer Co."},
                  {"DELIVERY_LOCATION_ID", "D01"},
                  {"DELIVERY_LOCATION_DESC", "Sample Customer Dock 1"},
                  {"PLAN_QTY", "6000"},
                  {"PICKING_QTY", "0"}}}}},
      {"LotPickingSelectLocation", {.rows = {{{"RACK1", "rack1"}, {"RACK2", "rack2"}, {"RACK3", "rack3"}}}}},
      {"LotStatusInquirySelectLot",
       {.rows = {{{"MCODE", "910088"},
                  {"ZBISMT", "910088"},
                  {"STEP", "PW"},
                  {"BOX_ID", "B2404187005"},
                  {"QTY", "100"},
                  {"RACK", "A-01-01"},
                  {"ZPTYPE", "ROH"},
                  {"SLCODE", "INV:MI"},
                  {"PALLET_ID", "PALLET"},
                  {"TABLE_NAME", "TABLE_NAME"}}}}},
      {"MaterialMovementSelectBarcode", {.rows = {kMovingLot + TDemoRow{{"OUT_GBN", "SCAN"}}}}},
      {"MaterialMovementSelectFifo", {.rows = {{{"FIRST_IN_OUT", "N"}}}}},
      {"MaterialMovementSelectOut", {.rows = {kMovingLot + TDemoRow{{"OUT_GBN", "OUT"}}}}},
      {"MaterialMovementSelectRack",
       {.rows = {{{"MAKE_DATE", "2024-04-18"},
                  {"SLCODE", "1000"},
                  {"RACK", "A-01-01"},
                  {"PALLET", "PL2503130001"},
                  {"MCODE", "910088"},
                  {"QTY", "100"},
                  {"LOT", "CMM2404187005"},
                  {"PQS", "P910088Q100S2404187005"},
                  {"BPCODE", "116165"},
                  {"LIFNR_TXT", "Sample Supplier Co."},
                  {"SPLCODE", "JYRBB00421Y0-Q"},
                  {"MGBN", "ROH"},
                  {"BOX_ID", "B2404187005"},
                  {"BOX_PQS_ID", "P910088Q100S2404187005"},
                  {"STEP", "MI"},
                  {"EDIT_USER", "admin"},
                  {"EDIT_DT", "2025-03-13 09:12:45"}}}}},
      {"MoldInboundSelectMoldNo", {.rows = {{}}}},
      {"MoldOutboundSelectMoldNo", {.rows = {{}}}},
      {"MoldReplacementSelectMoldNo", {.placeholder = true}},
      {"OtherOutboundMaterialSelectErpCostCenter", {.placeholder = true}},
      {"OtherOutboundMaterialSelectErpEtcOutType", {.placeholder = true}},
      {"OtherOutboundMaterialSelectErpSupplierCode", {.placeholder = true}},
      {"OtherOutboundMaterialSelectLot", {.rows = {kMaterialLot + TDemoRow{{"CODE_NM", "Sample use"}}}}},
      {"PalletStatusInquirySelectBarcode", {.placeholder = true}},
      {"PalletStatusInquirySelectList", {.checksCategory = true, .rows = {kPalletBoxOnPallet}}},
      {"PickingLotSelectBarcode",
       {.rows = {{{"MCODE", "D280336-BK"},
                  {"LOT", "11625124A02004"},
                  {"PQS", "PD280336-BKQ100S24100201003116251"},
                  {"BOX_ID", "B24100201003"},
                  {"BOX_PQS_ID", "PD280336-BKQ100S24100201003116251"},
                  {"QTY", "100"}}}}},
      {"PickingLotSelectFifo", {.rows = {{{"FIFO_EXIST_YN", "Y"}, {"FIFO_LOT", "LOT"}, {"FIFO_MAKE_DATE", "2025-03-13"}}}}},
      {"PickingLotSelectList",
       {.rows = {{{"MCODE", "D280336-BK"},
                  {"LOT", "11625124A02004"},
                  {"PQS", "PD280336-BKQ100S24100201003116251"},
                  {"BOX_ID", "B24100201003"},
                  {"BOX_PQS_ID", "PD280336-BKQ100S24100201003116251"},
                  {"QTY", "100"},
                  {"PICKING_DATE", "2024-12-04"},
                  {"PICKING_TIME", "14:05:31"}}}}},
      {"ProductInboundSelectLot", {.rows = {kProducedLot}}},
      {"RegisterRackLocationSelectLot", {.rows = {kRackedLot + TDemoRow{{"RACK", "rack1"}, {"QTY", "100"}}}}},
      {"RegisterRackLocationSelectMcode", {.rows = {{{"RACK", "RACK"}, {"MAKE_DATE", "2025-04-16"}}}}},
      {"RegisterRackLocationSelectRack", {.rows = {kRackedLot + TDemoRow{{"RACK", "rack1"}, {"QTY", "50"}}}}},
      {"RemovePalletBoxSelectExist", {.placeholder = true}},
      {"RemovePalletBoxSelectPallet", {.checksCategory = true, .rows = {kPalletBoxOnPallet}}},
      {"ReturnMaterialSelectLot",
       {.rows = {{{"PQS", "P910088Q5040S2404187005"},
                  {"MCODE", "910088"},
                  {"QTY", "5040"},
                  {"SLCODE", "1000"},
                  {"LGORT_TXT", "Raw Material Warehouse"}}}}},
      {"ReturnMaterialSelectSave", {.placeholder = true}},
      {"WarehouseMoveSelectLot",
       {.rows = {{{"MCODE", "910088"},
                  {"QTY", "100"},
                  {"LOT", "11065724C09008"},
                  {"PQS", "P910088Q100S2406057001"},
                  {"STEP", "MI"},
                  {"SLCODE", "1000"},
                  {"SPLCODE", "JYRBB00421Y0-Q"},
                  {"RACK", "t002"}}}}},
      {"WarehouseMoveSelectToOper", {.texts = kWarehouseSample}},
  };
  // A reference to the one table, not a copy, so iterators taken from separate calls belong to the
  // same container and may be compared, as DemoRows does with constFind and constEnd.
  return answers;
}

// Turns either kind of table value into text at the moment an answer is made, which is what keeps
// the session values current. Another alternative added to TDemoValue needs its own branch here,
// because the last line takes whatever is not a fixed text for a session value.
QString ValueText(const TDemoValue& value) {
  // get_if gives a pointer to the stored value, or null when the other alternative is held, so
  // text is a pointer to a char pointer and is dereferenced once. Fixed texts are read as UTF-8.
  if (const auto* text = std::get_if<const char*>(&value)) return QString::fromUtf8(*text);
  // The returned string is a copy, so a later change of the session value does not alter rows
  // already handed out. The pointer is not tested for null: the table stores only addresses of
  // global variables.
  return *std::get<const QString*>(value);
}

// The row as the columns of the record: each field its value, in the record's field order.
QStringList Columns(const TDemoRow& row, std::span<const TField> fields, const char* operation) {
  // Sized up front with empty strings, one for each field of the record. This lets the loop write
  // by position in any order and leaves the fields that the row does not name empty, where
  // appending would shift the columns.
  QStringList columns(qsizetype(fields.size()));
  // The order of the pairs in the table does not matter, since each is placed by its name. Were a
  // name given twice, as can happen when a shared sample is extended with +, the later value would
  // win.
  for (const auto& [name, value] : row) {
    // A linear search for the field's position. With the fields MCODE, LOT and QTY, the name QTY
    // stops at k = 2 and an unknown name runs on to k = 3, the size. The bound is tested before
    // the name, so fields[k] is not read past the end.
    qsizetype k = 0;
    while (k < qsizetype(fields.size()) && qstrcmp(fields[k].name, name) != 0) ++k;
    // A name the record lacks is an error in the table, such as a misspelling or a field since
    // renamed. Throwing shows it with the operation and the name, where skipping it would leave a
    // column empty without a word. The check runs when the operation is answered, not when the
    // table is built.
    if (k == qsizetype(fields.size()))
      throw TFailure{QStringLiteral("The demonstration answer of %1 names no field %2")
                         .arg(QLatin1String(operation), QLatin1String(name))};
    // k is below the size here, because the failure above has taken the other case.
    columns[k] = ValueText(value);
  }
  // The length equals the number of fields however few the row names. The empty row of
  // MoldInboundSelectMoldNo thus becomes one row of empty columns, which is not the same as an
  // answer without rows.
  return columns;
}

// Each field holds its own name: a number field reads it as 0.
QStringList PlaceholderColumns(std::span<const TField> fields) {
  // Starts empty and grows by appending, unlike in Columns, because every field gets a value and
  // they are met in the record's own order.
  QStringList columns;
  // The names come from the record itself, so a placeholder answer follows a changed record
  // without an edit to the table and cannot fail on an unknown name.
  for (const TField& field : fields) columns.append(QLatin1String(field.name));
  return columns;
}
}  // namespace

// Makes the answer of one operation as rows of text columns. It finds the entry by the operation's
// name, refuses a wrong category where the entry asks for that, and then builds the rows in one of
// three ways: placeholder names, single texts, or sample rows laid out by Columns. Here row is the
// operation and fields is the record whose order the columns follow. Problems are reported by
// throwing TFailure, so an empty list is never a sign of an error.
QList<QStringList> DemoRows(const TOperationRow& row, const QString& category, std::span<const TField> fields) {
  // The iterator points into the static table, so it stays valid for the whole call and the entry
  // need not be copied.
  const auto answer = DemoAnswers().constFind(QLatin1String(row.name));
  // This must come before the first use of answer, since the end iterator may not be dereferenced.
  // An operation left out of the table is thereby told apart from one whose answer has no rows.
  if (answer == DemoAnswers().constEnd())
    throw TFailure{QStringLiteral("%1 has no demonstration answer").arg(QLatin1String(row.name))};
  // An exact comparison: "shp" in small letters does not count. For entries that do not check the
  // category, anything but "SHP" is answered like "INV".
  const bool shp = category == QLatin1String("SHP");
  // Applies only to entries that set checksCategory. CreatePalletSelectLot with an empty category
  // fails here with the NoCategory message, while CountInventorySelectList accepts the same
  // category and answers.
  if (answer->checksCategory && !shp && category != QLatin1String("INV"))
    throw TFailure{QStringLiteral("[e] %1").arg(MessageText(QStringLiteral("NoCategory")))};

  QList<QStringList> rows;
  // Tested before the result kind, so any rows or texts given beside placeholder would be ignored.
  if (answer->placeholder) {
    rows.append(PlaceholderColumns(fields));
  } else if (row.result == TResultKind::Texts) {
    // Each text becomes a row of a single column, and fields is not used.
    // CreatePalletSelectWarehouse gives the 9220 and 9240 items for SHP and the 8220 and 8240
    // items for INV. The SHP list is taken only when it is filled, so an entry with one list
    // serves both categories.
    for (const QString& text : shp && !answer->shpTexts.isEmpty() ? answer->shpTexts : answer->texts) rows.append({text});
  } else {
    // The same fallback as for texts. CheckDeliveryOrderSelectDelivery answers SHP with receipt
    // 181637743 and INV with 181637812, while AddPalletBoxSelectPallet has no SHP rows and gives
    // the same box for both. Every result kind other than Texts comes here, so an entry holding
    // only texts would yield no rows for it.
    for (const TDemoRow& demoRow : shp && !answer->shpRows.isEmpty() ? answer->shpRows : answer->rows)
      rows.append(Columns(demoRow, fields, row.name));
  }
  // Rows keep the order of the table, so the count sample arrives as lot1 and then lot2.
  return rows;
}
