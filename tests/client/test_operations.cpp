// The operations over real HTTP against the test peer: the request bytes each one sends, the
// results and failure texts a screen receives, and the whole catalogue against the reference
// middle server's functions.
#include <QFile>
#include <QtTest>
#include <functional>
#include <thread>
#include <tuple>

#include "client/operation_steps.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/text.h"
#include "middle-server/catalogue.h"
#include "support/pda_peer.h"

// Runs client operations against a loopback test peer and compares what goes out and what comes
// back with literal expectations. A test prepares an answer for a server function, builds a
// request with a Param setter, passes it to the matching Run function, and then reads the request
// the peer recorded. Failures arrive as exceptions, which are mostly turned into text so that one
// comparison covers success and failure alike. The last tests use a table with one type-erased
// entry per operation and check it against the parsed server catalogue. Expected texts depend on
// the session globals, so these must be set before a setter runs.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {
using TAction = std::function<void()>;

// Turns the outcome of an action into one comparable text. Only TFailure and types derived from it
// are caught; another exception goes on to the caller. Return values of the action are lost, so
// tests that need them assign them inside the lambda.
QString FailureText(const TAction& action) {
  try {
    action();
  } catch (const TFailure& failure) {
    return failure.text;
  }
  // A visible marker instead of an empty string, so a failure that carries an empty text cannot
  // pass for a success.
  return QStringLiteral("<no failure>");
}

// Builds the expected failure text from a message key: Tagged("0", "NoData") gives "[0] " followed
// by the NoData message. Going through MessageText keeps the wording of messages out of the tests.
QString Tagged(const QString& tag, const QString& key) { return QStringLiteral("[%1] %2").arg(tag, MessageText(key)); }

// Each snippet is raw JSON for one column, so a text value carries its own quotes: "\"L1\"" is a
// JSON string, while "12.50" is a JSON number and "null" a JSON null.
QStringList Texts(std::initializer_list<const char*> snippets) {
  QStringList texts;
  for (const char* snippet : snippets) texts.append(QString::fromUtf8(snippet));
  return texts;
}

// One answer row of n text columns "c0", "c1", ...
QStringList TextRow(int columns, const QString& prefix = QStringLiteral("c")) {
  QStringList row;
  // The number makes each value tell its column: TextRow(8, "b") holds the JSON strings b0 to b7,
  // so a value that lands in the wrong field shows up in a comparison.
  for (int k = 0; k < columns; ++k) row.append(JsonString(prefix + QString::number(k)));
  return row;
}

// The server function an operation calls for a category.
template <class O>
QString Function(const QString& category = QStringLiteral("INV")) {
  // The lookup needs only the static descriptor row, so a test can name the function before a
  // request exists. The INV default also serves operations that have a single function.
  return ServerFunction(O::kRow, category);
}
const QString kMoveLot = Function<Op::WarehouseMoveSelectLot>();

// The reference middle server's functions, read as the server itself reads them.
const TCatalogue& ServerCatalogue() {
  // The file is read and parsed on first use, and the one catalogue then serves every later call.
  static const TCatalogue catalogue = [] {
    QFile file(QStringLiteral(MARVOLT_SERVER_FUNCTIONS));
    // Stops the whole run: a catalogue without functions would leave everyServerFunctionIsCalled
    // with nothing to compare.
    if (!file.open(QIODevice::ReadOnly)) qFatal("%s is missing", MARVOLT_SERVER_FUNCTIONS);
    return TCatalogue::Parse(QString::fromUtf8(file.readAll()), QStringLiteral("server_functions.txt"));
  }();
  return catalogue;
}

// Where the server names a parameter other than the request field sent in its place: operation,
// then field and the server's name. Warehouse Move sends the scanned text, which the server reads
// as any label of the lot.
const QHash<QString, QHash<QString, QString>> kServerParamNames = {
    {QStringLiteral("WarehouseMoveSelectLot"), {{QStringLiteral("LOT"), QStringLiteral("BARCODE")}}}};

// Setter argument k: a text "a<k>", an integer 10 + k, a double k + 0.5.
template <class T>
T ArgumentValue(int k) {
  // Values must stay distinct across positions and types, because serverFunctions traces each sent
  // text back to its field. Texts begin with a letter, integers are whole and doubles end in .5,
  // so argument 2 is a2, 12 or 2.5. A type other than QString and int takes the last branch and
  // must accept a double.
  if constexpr (std::is_same_v<T, QString>)
    return QStringLiteral("a%1").arg(k);
  else if constexpr (std::is_same_v<T, int>)
    return 10 + k;
  else
    return k + 0.5;
}

// Calls a setter with ArgumentValue k for its argument k.
template <class R, class... A>
R CallSetter(R (*setter)(A...)) {
  // The two packs expand in step, pairing each parameter type with its position: a setter taking
  // (QString, int) is called as setter("a0", 11). Passing the setter as a function pointer is what
  // lets R and A be deduced.
  return [&]<size_t... I>(std::index_sequence<I...>) { return setter(ArgumentValue<A>(int(I))...); }
  (std::index_sequence_for<A...>());
}

// What the check against the server needs of one operation, read from its descriptor: the checks
// themselves are compiled once, not once per operation.
struct TDeclaredOperation {
  TOperationRow row;
  int columns = 0;  // of an answer the operation reads: the result record's fields, 1 for a truth value or texts
  std::function<std::shared_ptr<TRecord>()> callSetter;  // with ArgumentValue k for argument k
  // Gives the record the setter stored last, which has to be the very object callSetter returned.
  std::function<std::shared_ptr<TRecord>()> current;
  // Takes the base type so that all operations share one signature. The record passed must be one
  // made by the same entry's callSetter, since the cast behind it is unchecked.
  std::function<void(const TRecord&)> run;
  // Drops the stored record, after which the operation's Current gives null.
  std::function<void()> release;
};

// Table of all operations by name, built once on first use. Names must be unique, because
// inserting a second entry under the same name replaces the first.
const QHash<QString, TDeclaredOperation>& DeclaredOperations() {
  static const QHash<QString, TDeclaredOperation> operations = [] {
    QHash<QString, TDeclaredOperation> declared;
    // The operation object is passed only to carry its type; everything is read from static
    // members of O.
    ForEachOperation([&]<class O>(O) {
      using TRequest = typename O::TRequest;
      TDeclaredOperation operation{O::kRow};
      // A result record gives its number of fields. Without a record, a list of texts or a truth
      // value reads one column, and a plain success operation keeps 0.
      if constexpr (!std::is_void_v<typename O::TResultRecord>)
        operation.columns = int(O::TResultRecord::FieldList().size());
      else if constexpr (O::kReturnsRows || O::kRow.result == TResultKind::Truth)
        operation.columns = 1;
      // The derived pointer is converted to a TRecord pointer that shares ownership, so results
      // from callSetter and current can be compared for identity.
      operation.callSetter = [] { return std::shared_ptr<TRecord>(CallSetter(O::Param)); };
      operation.current = [] { return std::shared_ptr<TRecord>(O::Current()); };
      // The static_cast does no check at run time, so a request of another operation would be
      // undefined behaviour. The result of Run is dropped; a problem shows only as a thrown
      // failure.
      operation.run = [](const TRecord& request) { O::Run(static_cast<const TRequest&>(request)); };
      operation.release = &O::Release;
      declared.insert(QLatin1String(O::kName), operation);
    });
    return declared;
  }();
  return operations;
}

// The categories an operation is called with: INV and SHP where they choose the server function.
QStringList CategoriesOf(const TOperationRow& row) {
  // Two entries make serverFunctions run twice for such an operation, once for each server
  // function. The others get a single run with an empty category.
  if (row.categories == TCategoryRule::InvShp) return {QStringLiteral("INV"), QStringLiteral("SHP")};
  return {QString()};
}
}  // namespace

class TestOperations : public QObject {
  Q_OBJECT
  std::unique_ptr<TPdaPeer> server;  // a fresh middle server for every test row
  // Valid only between init and cleanup, as the pointer is empty outside them.
  TPdaPeer& peer() { return *server; }

 private slots:
  // QtTest calls this before each test function and again before each data row, so no prepared
  // answer, recorded request or changed session value carries over to the next one.
  void init() {
    G_LANG = QStringLiteral("en");
    G_PLANT = QStringLiteral("6020");
    G_USER_ID = QStringLiteral("worker1");
    G_PDA_ID = QStringLiteral("PDA07");
    // Undoes the Vietnamese number format that numbersAndNulls and quantitiesReadFromAnyForm
    // switch on, as it is a setting outside the test object.
    SetNumberLocale(QLocale::c());
    server = std::make_unique<TPdaPeer>();
  }
  void cleanup() { server.reset(); }

  // The family on one member: a lot scanned on the warehouse-move screen.
  void workedExample() {
    peer().Answer(kMoveLot, TPdaAnswer({Texts({"\"910088\"", "12.50", "\"L1\"", "\"P910088Q100S2404187005\"", "\"MI\"",
                                               "\"1000\"", "\"JYRBB00421Y0-Q\"", "\"t002\""})}));
    const std::shared_ptr<TWarehouseMoveSelectLotP> request =
        ParamWarehouseMoveSelectLot(QStringLiteral("INV"), QStringLiteral("L1"));
    // Comparing shared pointers compares addresses: the setter must store the same record it
    // returns, not an equal copy.
    QCOMPARE(CurrentWarehouseMoveSelectLot(), request);
    QCOMPARE(request->Index(), 0);
    QCOMPARE(request->CATEGORY(), QStringLiteral("INV"));
    // The plant is no argument of the setter; it comes from G_PLANT, set in init.
    QCOMPARE(request->P_PLANT, QStringLiteral("6020"));
    QCOMPARE(request->LOT(), QStringLiteral("L1"));

    const QList<TWarehouseMoveSelectLotR> lots = RunWarehouseMoveSelectLot(*request);

    const TPdaRequest sent = peer().LastRequest();
    QCOMPARE(sent.http.Path(), QStringLiteral("/pda/"));
    // The whole body is compared byte for byte, so the order of the members and the absence of
    // spaces count too. The category appears only in the choice of fname, while fparam holds the
    // plant and the lot, each closed by a semicolon.
    QCOMPARE(
        sent.http.body,
        QByteArray(
            R"({"fuser":"PDA07","ftype":"select","fname":"fn_pda_warehouse_move_inv_select_lot_250604","fparam":"6020;L1;"})"));
    QCOMPARE(lots.size(), 1);
    const TWarehouseMoveSelectLotR& lot = lots.first();
    QCOMPARE(lot.Index(), 0);
    // The result record does not take over the INV category of its request.
    QCOMPARE(lot.CATEGORY(), QString());
    QCOMPARE(lot.R_MCODE, QStringLiteral("910088"));
    // The answer column is the JSON number 12.50, read into a double.
    QCOMPARE(lot.R_QTY, 12.5);
    QCOMPARE(lot.R_LOT, QStringLiteral("L1"));
    QCOMPARE(lot.R_PQS, QStringLiteral("P910088Q100S2404187005"));
    QCOMPARE(lot.R_STEP, QStringLiteral("MI"));
    QCOMPARE(lot.R_SLCODE, QStringLiteral("1000"));
    QCOMPARE(lot.R_SPLCODE, QStringLiteral("JYRBB00421Y0-Q"));
    QCOMPARE(lot.RACK(), QStringLiteral("t002"));
  }

  void categoryChoosesServerFunction_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("fname");  // empty: nothing may be sent
    QTest::newRow("INV") << "INV" << kMoveLot;
    QTest::newRow("SHP") << "SHP"
                         << "fn_pda_warehouse_move_shp_select_lot_250604";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("WIP") << "WIP"
                         << "";
    // The category is matched with its case, so inv is refused just as an unknown one is.
    QTest::newRow("lower case inv") << "inv"
                                    << "";
  }
  void categoryChoosesServerFunction() {
    QFETCH(QString, category);
    QFETCH(QString, fname);
    // For the refused categories this prepares an answer under an empty name, which is never asked
    // for because no request goes out.
    peer().Answer(fname, TPdaAnswer({TextRow(8)}));
    const QString failure =
        FailureText([&] { RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot(category, QStringLiteral("L1"))); });
    if (fname.isEmpty()) {
      // The refusal has to happen before sending, which is why the next check also wants an empty
      // request list.
      QCOMPARE(failure, Tagged(QStringLiteral("e"), QStringLiteral("NoCategory")));
      QVERIFY(peer().Requests().isEmpty());
    } else {
      QCOMPARE(failure, QStringLiteral("<no failure>"));
      QCOMPARE(peer().LastRequest().fname, fname);
    }
  }

  // Operations with one server function send it whatever the category says.
  void oneFunctionIgnoresCategory() {
    // WIP is a category that the warehouse-move lookup refuses, so this shows that the category is
    // not even checked where there is a single function.
    peer().Answer(Function<Op::CancelMaterialSelectLot>(), TPdaAnswer({TextRow(17)}));
    QCOMPARE(RunCancelMaterialSelectLot(*ParamCancelMaterialSelectLot(QStringLiteral("WIP"), QStringLiteral("B1"))).size(),
             1);
    QCOMPARE(peer().LastRequest().fparam, QStringLiteral("6020;B1;"));
  }

  void requestText_data() {
    // A std::function can be a column because the metatype declaration at the top lets QtTest
    // store it in its table.
    QTest::addColumn<TAction>("send");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("ftype");
    QTest::addColumn<QString>("fparam");
    // Without parameters fparam is an empty string, not a lone semicolon and not the plant.
    QTest::newRow("no parameters") << TAction([] {
      RunCancelMaterialSelectTerminateCode(*ParamCancelMaterialSelectTerminateCode("INV"));
    }) << Function<Op::CancelMaterialSelectTerminateCode>()
                                   << "select"
                                   << "";
    // This setter takes no category, and the integer 3 is sent as plain digits.
    QTest::newRow("integer field") << TAction([] { RunMaterialMovementSelectOut(*ParamMaterialMovementSelectOut("X1", 3)); })
                                   << Function<Op::MaterialMovementSelectOut>() << "select"
                                   << "6020;X1;3;";
    // The setter takes lot, R9, PQS1, 7, M1, but the wire order is lot, PQS1, user, R9, 7, M1. The
    // user id comes from the session and sits in the middle, so the order of the arguments says
    // nothing about fparam.
    QTest::newRow("setter order differs") << TAction([] {
      RunLotDesignationForIqcUpdateRegister(*ParamLotDesignationForIqcUpdateRegister("INV", "L1", "R9", "PQS1", 7, "M1"));
    }) << Function<Op::LotDesignationForIqcUpdateRegister>()
                                          << "update"
                                          << "6020;L1;PQS1;worker1;R9;7;M1;";
    // Both CC1 and SUP1 are given to the setter, but only one is sent, in the third place. INV
    // picks SUP1 here and SHP picks CC1 in the next row.
    QTest::newRow("INV sends the supplier") << TAction([] {
      RunOtherOutboundMaterialInsertExecution(
          *ParamOtherOutboundMaterialInsertExecution("INV", "L1:!L2:!", "CC1", "SUP1", "R1", "note"));
    }) << Function<Op::OtherOutboundMaterialInsertExecution>()
                                            << "insert"
                                            << "6020;L1:!L2:!;SUP1;R1;note;worker1;";
    QTest::newRow("SHP sends the cost centre") << TAction([] {
      RunOtherOutboundMaterialInsertExecution(
          *ParamOtherOutboundMaterialInsertExecution("SHP", "L1:!L2:!", "CC1", "SUP1", "R1", "note"));
    }) << Function<Op::OtherOutboundMaterialInsertExecution>("SHP")
                                               << "insert"
                                               << "6020;L1:!L2:!;CC1;R1;note;worker1;";
    // Of the arguments after the category, only B1, MES1, SAP1 and BP1 are sent; 12.5, S1, the
    // date and M2 stay on the device.
    QTest::newRow("setter fields not sent") << TAction([] {
      RunInboundRegistrationSelectBarcode(
          *ParamInboundRegistrationSelectBarcode("INV", "B1", "MES1", "SAP1", 12.5, "S1", "BP1", "2024-04-18", "M2"));
    }) << Function<Op::InboundRegistrationSelectBarcode>()
                                            << "select"
                                            << "6020;B1;MES1;SAP1;BP1;";
    // The version goes out alone, without the plant. This literal must change together with the
    // version the operation sends.
    QTest::newRow("version") << TAction([] { RunBaseSelectVersion(*ParamBaseSelectVersion()); })
                             << Function<Op::BaseSelectVersion>() << "select"
                             << "250605.1;";
    // The last parameter is the PDA id, where other inserts send worker1. The pallet also goes
    // before the lot, the reverse of the setter's order.
    QTest::newRow("PDA id as user") << TAction([] {
      RunAddPalletBoxInsertAdd(*ParamAddPalletBoxInsertAdd("INV", "L1", "PAL1"));
    }) << Function<Op::AddPalletBoxInsertAdd>()
                                    << "insert"
                                    << "6020;PAL1;L1;PDA07;";
    // Login uses the commit kind although its name says select, and sends no plant. The slash in
    // the second value must arrive unchanged.
    QTest::newRow("login commits") << TAction([] { RunBaseSelectLogin(*ParamBaseSelectLogin("worker1", "pw/1")); })
                                   << Function<Op::BaseSelectLogin>() << "commit"
                                   << "worker1;pw/1;";
  }
  void requestText() {
    QFETCH(TAction, send);
    QFETCH(QString, fname);
    QFETCH(QString, ftype);
    QFETCH(QString, fparam);
    FailureText(send);  // the answer without rows may fail; the request is what counts here
    // Exactly one request, so neither a silent repeat nor an extra query goes unnoticed.
    QCOMPARE(peer().Requests().size(), 1);
    const TPdaRequest sent = peer().LastRequest();
    QVERIFY(sent.wellFormed);
    QCOMPARE(sent.fuser, QStringLiteral("PDA07"));
    QCOMPARE(sent.fname, fname);
    QCOMPARE(sent.ftype, ftype);
    QCOMPARE(sent.fparam, fparam);
  }

  // A success operation reports success and ignores what rows come back.
  void successIgnoresRows() {
    const QString fname = Function<Op::WarehouseMoveInsertMove>();
    // The text "anything" is no truth value, so an operation that tried to read its rows would
    // fail here, much as the "done" row in truthValue_data does.
    peer().AnswerNext(fname, TPdaAnswer({Texts({"\"anything\""})}));
    const auto request = ParamWarehouseMoveInsertMove("INV", "R1", "1000", "L1:!L2:!");
    QCOMPARE(RunWarehouseMoveInsertMove(*request), true);
    QCOMPARE(RunWarehouseMoveInsertMove(*request), true);
    QCOMPARE(peer().LastRequest().fparam, QStringLiteral("6020;1000;R1;L1:!L2:!;worker1;"));
  }

  void truthValue_data() {
    QTest::addColumn<bool>("mold");  // MoldReplacementUpdateExecution, else RemovePalletBoxDeleteRemove
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QString>("failure");
    const QString deletion = MessageText(QStringLiteral("NoTargetForDeletion"));
    const QString modification = MessageText(QStringLiteral("NoTargetForModification"));
    QTest::newRow("JSON true") << false << "true"
                               << "";
    QTest::newRow("text TRUE") << false << "\"TRUE\""
                               << "";
    QTest::newRow("1") << false << "1"
                       << "";
    // Any number other than zero counts as true, and the text TRUE above shows that case does not
    // matter.
    QTest::newRow("2.5") << false << "2.5"
                         << "";
    // This operation's failure is tagged [0] whether the answer was 0 or the text False; the mold
    // operation below puts the received text into the tag instead.
    QTest::newRow("False") << false << "\"False\""
                           << "[0] " + deletion;
    QTest::newRow("0") << false << "0"
                       << "[0] " + deletion;
    QTest::newRow("text") << false << "\"done\""
                          << "'done' is not a valid boolean value";
    // A JSON null is read as an empty text, hence the empty quotes in the message. It is an
    // invalid value, not a false one.
    QTest::newRow("null") << false << "null"
                          << "'' is not a valid boolean value";
    QTest::newRow("mold 1") << true << "1"
                            << "";
    QTest::newRow("mold 0") << true << "0"
                            << "[0] " + modification;
    QTest::newRow("mold False") << true << "\"False\""
                                << "[False] " + modification;
    // A JSON false turns into the text False with a capital, while the quoted "false" in the next
    // row keeps its own spelling in the tag.
    QTest::newRow("mold JSON false") << true << "false"
                                     << "[False] " + modification;
    QTest::newRow("mold false") << true << "\"false\""
                                << "[false] " + modification;
  }
  void truthValue() {
    QFETCH(bool, mold);
    QFETCH(QString, snippet);
    QFETCH(QString, failure);
    // Stays false when the call throws, as the assignment is then skipped. The last check
    // therefore holds for both outcomes: true without a failure, false with one.
    bool result = false;
    const QString text = FailureText([&] {
      if (mold) {
        peer().Answer(Function<Op::MoldReplacementUpdateExecution>(), TPdaAnswer({{snippet}}));
        result = RunMoldReplacementUpdateExecution(*ParamMoldReplacementUpdateExecution("A1", "M1", "C1"));
      } else {
        peer().Answer(Function<Op::RemovePalletBoxDeleteRemove>(), TPdaAnswer({{snippet}}));
        result = RunRemovePalletBoxDeleteRemove(*ParamRemovePalletBoxDeleteRemove("INV", "L1", "PAL1"));
      }
    });
    QCOMPARE(text, failure.isEmpty() ? QStringLiteral("<no failure>") : failure);
    QCOMPARE(result, failure.isEmpty());
  }

  void oneRecordTakesRequestIndex() {
    peer().Answer(Function<Op::AddPalletBoxSelectExist>("SHP"), TPdaAnswer({Texts({"\"PAL1\""}), Texts({"\"PAL2\""})}));
    // Built by hand because the setter offers no index; category and plant, which the setter would
    // fill, must then be set here as well.
    TAddPalletBoxSelectExistP request(5);
    request.CATEGORY() = QStringLiteral("SHP");
    request.P_PLANT = QStringLiteral("6020");
    const std::optional<TAddPalletBoxSelectExistR> record = RunAddPalletBoxSelectExist(request);
    QVERIFY(record.has_value());
    // A list numbers its records by row, but a single record takes the index of its request: 5,
    // not 0. Of the two rows answered, only the first is used.
    QCOMPARE(record->Index(), 5);
    QCOMPARE(record->R_PALLET_ID, QStringLiteral("PAL1"));
  }

  // A one-record answer with a column more than the record has still fills it.
  void oneRecordWithAnExtraColumnFillsIt() {
    peer().Answer(Function<Op::AddPalletBoxSelectExist>(), TPdaAnswer({Texts({"\"PAL1\"", "\"extra\""})}));
    const auto record = RunAddPalletBoxSelectExist(*ParamAddPalletBoxSelectExist("INV", "B1"));
    QVERIFY(record.has_value());
    QCOMPARE(record->R_PALLET_ID, QStringLiteral("PAL1"));
  }

  void listIndexesFollowRows() {
    peer().Answer(kMoveLot, TPdaAnswer({TextRow(8, "a"), TextRow(8, "b"), TextRow(8, "c")}));
    const auto lots = RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("INV", "L1"));
    QCOMPARE(lots.size(), 3);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(lots[i].Index(), i);
      QCOMPARE(lots[i].R_MCODE, QString(QLatin1Char("abc"[i])) + QStringLiteral("0"));
      QCOMPARE(lots[i].R_QTY, 0.0);  // "a1" is no number
    }
  }

  void numbersAndNulls() {
    // The first two columns are a JSON null and the text "null"; both must be read as an empty
    // string.
    peer().Answer(Function<Op::ConfirmationOfMaterialIssueSelectLot>(),
                  TPdaAnswer({Texts({"null", "\"null\"", "\"B1\"", "1.250", "\"M\"", "\"1000\"", "\"W\"", "\"2000\"",
                                     "\"X\"", "\"O1\"", "3", "\"4.5\"", "\"oops\"", "\"u\"", "\"d\""})}));
    // Under this format a text 1.250 could be read as 1250, so the expected 1.25 shows that JSON
    // numbers are read without regard to the region.
    SetNumberLocale(QLocale(QLocale::Vietnamese));  // "." groups thousands there, "," is the decimal mark
    const auto lots = RunConfirmationOfMaterialIssueSelectLot(*ParamConfirmationOfMaterialIssueSelectLot("B1"));
    QCOMPARE(lots.size(), 1);
    QCOMPARE(lots[0].R_LOT, QString());
    QCOMPARE(lots[0].R_PQS, QString());
    QCOMPARE(lots[0].R_BOX_PQS_ID, QStringLiteral("B1"));
    QCOMPARE(lots[0].R_QTY, 1.25);
    QCOMPARE(lots[0].R_OUT_SEQ, 3);
    // The text 4.5 is tried as a plain number first, so the regional format never gets to treat
    // its point as a grouping mark.
    QCOMPARE(lots[0].R_OUT_QTY, 4.5);
    // The column holds "oops": text that is no number gives 0 and does not fail the row.
    QCOMPARE(lots[0].R_CONFIRM_QTY, 0.0);
  }

  // Quantities as answers carry them: JSON numbers in any of their forms, and texts read as
  // numbers (with the program's regional format only when they are not plain numbers).
  void quantitiesReadFromAnyForm_data() {
    QTest::addColumn<QString>("value");  // the JSON value of the quantity column
    QTest::addColumn<double>("qty");
    QTest::newRow("integer") << "12" << 12.0;
    QTest::newRow("fraction") << "1.250" << 1.25;
    QTest::newRow("negative") << "-0.5" << -0.5;
    QTest::newRow("exponent") << "2.5E3" << 2500.0;
    QTest::newRow("small exponent") << "1e-3" << 0.001;
    // More digits than a double can hold; the nearest double is the same one that the literal 0.1
    // gives.
    QTest::newRow("many digits") << "0.1000000000000000055511151231257827" << 0.1;
    QTest::newRow("text number") << "\"4.5\"" << 4.5;
    QTest::newRow("text with spaces") << "\" 7 \"" << 7.0;
    QTest::newRow("text with plus") << "\"+2\"" << 2.0;
    // Not a plain number, so the regional format is used, where the comma is the decimal mark.
    QTest::newRow("regional decimal comma") << "\"1,5\"" << 1.5;
    // The value overflows a double and must give 0, not infinity, so that no endless quantity
    // reaches a screen. The texts inf and 0x10 below are likewise not taken as numbers.
    QTest::newRow("too large") << "\"1e999\"" << 0.0;
    QTest::newRow("infinity text") << "\"inf\"" << 0.0;
    QTest::newRow("hexadecimal text") << "\"0x10\"" << 0.0;
    QTest::newRow("no number") << "\"oops\"" << 0.0;
    QTest::newRow("null") << "null" << 0.0;
  }
  void quantitiesReadFromAnyForm() {
    QFETCH(QString, value);
    QFETCH(double, qty);
    // The tested value goes in as raw JSON at the fourth column, R_QTY, between 3 columns before
    // it and 11 after it, which makes the 15 columns of the record.
    peer().Answer(
        Function<Op::ConfirmationOfMaterialIssueSelectLot>(),
        TPdaAnswer({Texts({"\"L\"", "\"P\"", "\"B1\""}) << value
                                                        << Texts({"\"M\"", "\"1000\"", "\"W\"", "\"2000\"", "\"X\"",
                                                                  "\"O1\"", "3", "1", "1", "\"u\"", "\"d\""})}));
    SetNumberLocale(QLocale(QLocale::Vietnamese));  // "." groups thousands there, "," is the decimal mark
    const auto lots = RunConfirmationOfMaterialIssueSelectLot(*ParamConfirmationOfMaterialIssueSelectLot("B1"));
    QCOMPARE(lots.size(), 1);
    QCOMPARE(lots[0].R_QTY, qty);
  }

  void listOfTexts() {
    // Only the first column of each row is taken, and it is returned whole, without splitting it
    // at the point; x and y are ignored.
    peer().Answer(Function<Op::WarehouseMoveSelectToOper>(),
                  TPdaAnswer({Texts({"\"1000.Raw\"", "\"x\""}), Texts({"\"1500.Export\"", "\"y\""})}));
    QCOMPARE(RunWarehouseMoveSelectToOper(*ParamWarehouseMoveSelectToOper("INV", "T002")),
             QStringList({QStringLiteral("1000.Raw"), QStringLiteral("1500.Export")}));
  }

  // These rows prepare no answer, so they rely on the peer answering an unprepared function
  // without rows. What an empty answer means depends on the operation: a failure with its own tag
  // and message, an empty list or a success.
  void emptyAnswer_data() {
    QTest::addColumn<TAction>("run");
    QTest::addColumn<QString>("failure");  // empty: an empty result, no failure
    QTest::newRow("list") << TAction([] { RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("INV", "L1")); })
                          << Tagged("0", "NoData");
    QTest::newRow("box") << TAction([] { RunLotPickingSelectBox(*ParamLotPickingSelectBox("L1")); })
                         << Tagged("0:box", "NoData");
    QTest::newRow("picking list") << TAction([] { RunLotPickingSelectList(*ParamLotPickingSelectList("M1")); })
                                  << Tagged("0:list", "NoData");
    // For the version query, no row means that the version is not accepted, so the message is
    // BlockVersion and not NoData.
    QTest::newRow("version refused") << TAction([] { RunBaseSelectVersion(*ParamBaseSelectVersion()); })
                                     << Tagged("0", "BlockVersion");
    QTest::newRow("texts") << TAction([] { RunCountInventorySelectOper(*ParamCountInventorySelectOper("SHP", "S004")); })
                           << Tagged("0", "NoData");
    QTest::newRow("record without rule") << TAction([] {
      RunCountInventorySelectQty(*ParamCountInventorySelectQty("INV", "2025-04-16", "1000"));
    }) << Tagged("0", "NoData");
    QTest::newRow("truth without row") << TAction([] {
      RunRemovePalletBoxDeleteRemove(*ParamRemovePalletBoxDeleteRemove("INV", "L1", "PAL1"));
    }) << Tagged("0", "NoData");
    QTest::newRow("mold truth without row")
        << TAction([] { RunMoldReplacementUpdateExecution(*ParamMoldReplacementUpdateExecution("A1", "M1", "C1")); })
        << Tagged("0", "NoData");
    // Here an empty list is a valid result. The lambda throws a failure of its own if rows do come
    // back, since FailureText cannot see the returned list.
    QTest::newRow("list without rule") << TAction([] {
      if (!RunMaterialMovementSelectBarcode(*ParamMaterialMovementSelectBarcode("B1", "M1", "1000")).isEmpty())
        throw TFailure{"rows"};
    }) << "";
    QTest::newRow("commit list without rule") << TAction([] {
      if (!RunCountInventorySelectList(*ParamCountInventorySelectList("INV", "2025-04-16", "1000", "A")).isEmpty())
        throw TFailure{"rows"};
    }) << "";
    QTest::newRow("success") << TAction([] {
      RunPickingLotInsertExecution(*ParamPickingLotInsertExecution("L1:!", "O1", "C1"));
    }) << "";
  }
  void emptyAnswer() {
    QFETCH(TAction, run);
    QFETCH(QString, failure);
    QCOMPARE(FailureText(run), failure.isEmpty() ? QStringLiteral("<no failure>") : failure);
    // Shows that the outcome comes from the answer: a refusal on the device would have sent
    // nothing.
    QCOMPARE(peer().Requests().size(), 1);
  }

  // Rows were reported but the answer's row objects could not be read (a column member missing).
  void rowsReportedButUnreadable_data() {
    QTest::addColumn<TAction>("run");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("failure");  // after "[<fname>] "
    const QString unreadable = MessageText("UnreadableAnswer");
    QTest::newRow("list") << TAction([] { RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("SHP", "L1")); })
                          << Function<Op::WarehouseMoveSelectLot>("SHP") << unreadable;
    QTest::newRow("texts") << TAction([] { RunWarehouseMoveSelectToOper(*ParamWarehouseMoveSelectToOper("INV", "T002")); })
                           << Function<Op::WarehouseMoveSelectToOper>() << unreadable;
    QTest::newRow("record") << TAction([] { RunAddPalletBoxSelectExist(*ParamAddPalletBoxSelectExist("INV", "B1")); })
                            << Function<Op::AddPalletBoxSelectExist>() << unreadable;
    // Work the server was sent may have been done, whatever its rows say.
    QTest::newRow("truth of work") << TAction([] {
      RunRemovePalletBoxDeleteRemove(*ParamRemovePalletBoxDeleteRemove("INV", "L1", "P1"));
    }) << Function<Op::RemovePalletBoxDeleteRemove>()
                                   << unreadable + " " + MessageText("MayHaveBeenSaved");
  }
  void rowsReportedButUnreadable() {
    QFETCH(TAction, run);
    QFETCH(QString, fname);
    QFETCH(QString, failure);
    TPdaAnswer answer({Texts({"\"only the first column\""})});
    // The row is judged by the announced count, not by what the record needs. Even the one-field
    // record of AddPalletBoxSelectExist, which the single column could fill, is refused.
    answer.columnCount = 8;
    peer().Answer(fname, answer);
    QCOMPARE(FailureText(run), "[" + fname + "] " + failure);
  }

  // A server may send more columns than the record has (a newer server) or fewer (an older one):
  // the fields that have a column take it, the rest keep their defaults.
  void rowsWiderOrNarrowerThanTheRecordFillIt_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("rack");
    QTest::newRow("one extra column") << 9 << "c7";
    // Columns c0 to c6 fill the fields up to R_SPLCODE, and the rack, which is the eighth, stays
    // empty.
    QTest::newRow("last column missing") << 7 << "";
  }
  void rowsWiderOrNarrowerThanTheRecordFillIt() {
    QFETCH(int, columns);
    QFETCH(QString, rack);
    // The column count is not overridden here, so the rows agree with what the answer announces.
    // That agreement separates this case from the unreadable rows.
    peer().Answer(kMoveLot, TPdaAnswer({TextRow(columns), TextRow(columns)}));
    const auto lots = RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("INV", "L1"));
    QCOMPARE(lots.size(), 2);
    QCOMPARE(lots[1].R_MCODE, QStringLiteral("c0"));
    QCOMPARE(lots[1].R_SPLCODE, QStringLiteral("c6"));
    QCOMPARE(lots[1].R_RACK, rack);
  }

  // A row that has not the columns the answer announced is unreadable: the list is refused whole,
  // never handed back with a record missing.
  void listWithAnUnreadableRowIsRefused() {
    // The first row is complete and the second is one column short of the announced 8, so a reader
    // that skipped bad rows would return one record here.
    TPdaAnswer answer({TextRow(8), TextRow(7)});
    answer.columnCount = 8;
    peer().Answer(kMoveLot, answer);
    QCOMPARE(FailureText([] { RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("INV", "L1")); }),
             QStringLiteral("[%1] %2").arg(kMoveLot, MessageText(QStringLiteral("UnreadableAnswer"))));
  }

  void serverAndTransportFailures() {
    peer().Answer(kMoveLot,
                  TPdaAnswer::Exception(QStringLiteral("IntegrityError"), QStringLiteral("80003"), QStringLiteral("dup")));
    QCOMPARE(FailureText([] { RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("INV", "L1")); }),
             QStringLiteral("[%1] %2").arg(MessageText(QStringLiteral("ErrorIntegrity")),
                                           ServerErrorText(QStringLiteral("80003"), QStringLiteral("dup"))));
    // Prepares a new answer for the same function, so the second call meets an HTTP error instead
    // of the exception. Only the tag with the function name is checked, because the rest of the
    // text comes from the transport.
    peer().Answer(kMoveLot, TPdaAnswer::Status(500));
    QVERIFY(FailureText([] {
              RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("INV", "L1"));
            }).startsWith("[" + kMoveLot + "] "));
  }

  // fparam joins without escaping: a ";" inside a value would shift every later parameter, so
  // the value is refused on the device like a screen's own check.
  void separatorInValueIsRefused_data() {
    QTest::addColumn<TAction>("run");
    QTest::addColumn<QString>("value");
    QTest::newRow("comment") << TAction([] {
      RunCancelMaterialInsertReturn(*ParamCancelMaterialInsertReturn("INV", "L1:!", "S1", "R1", "broken; box"));
    }) << "broken; box";
    // The message names only the offending item, L;2, and not the whole list, so the lots of a
    // joined list have to be checked one by one.
    QTest::newRow("lot in a list") << TAction([] {
      RunWarehouseMoveInsertMove(*ParamWarehouseMoveInsertMove("INV", "R1", "1000", "L1:!L;2:!L3:!"));
    }) << "L;2";
    QTest::newRow("scanned lot") << TAction([] {
      RunWarehouseMoveSelectLot(*ParamWarehouseMoveSelectLot("INV", "L1;6020"));
    }) << "L1;6020";
  }
  void separatorInValueIsRefused() {
    QFETCH(TAction, run);
    QFETCH(QString, value);
    bool local = false;
    QString text;
    // Handlers are tried in order, so the one for TLocalFailure comes first; behind TFailure it
    // would never be reached if it derives from it. Only that first handler sets local, which
    // tells a refusal on the device from a server failure.
    try {
      run();
    } catch (const TLocalFailure& failure) {
      local = true;
      text = failure.text;
    } catch (const TFailure& failure) {
      text = failure.text;
    }
    QVERIFY(local);
    QCOMPARE(text, QStringLiteral("[info] %1 (%2)").arg(MessageText(QStringLiteral("ParamSeparator")), value));
    QVERIFY(peer().Requests().isEmpty());
  }

  void joinList() {
    // Each item is closed by ":!", the last one too, and empty items are left out, so three inputs
    // give two entries.
    QCOMPARE(JoinList({QStringLiteral("L1"), QString(), QStringLiteral("L2")}), QStringLiteral("L1:!L2:!"));
    QCOMPARE(JoinList({}), QString());
    // An item containing ":!" would be read as two entries, and one containing ";" would break
    // fparam, so both are refused. The valid L0 in front shows that the message names the bad
    // item.
    for (const QString item : {"L1:!L2", "L;1"}) {
      const QString text = FailureText([&] { JoinList({QStringLiteral("L0"), item}); });
      QCOMPARE(text, QStringLiteral("[info] %1 (%2)").arg(MessageText(QStringLiteral("ParamSeparator")), item));
    }
  }

  // A setter on a worker never changes the record an operation method is sending.
  void setterKeepsRecordInUse() {
    const auto mine = ParamWarehouseMoveSelectLot("INV", "L1");
    // Joining before the checks makes the result certain: the worker's setter has finished and its
    // record is the current one. The current record is shared by all threads, so the main thread
    // sees L2.
    std::thread([] { ParamWarehouseMoveSelectLot("INV", "L2"); }).join();
    QCOMPARE(mine->LOT(), QStringLiteral("L1"));
    QCOMPARE(CurrentWarehouseMoveSelectLot()->LOT(), QStringLiteral("L2"));
    peer().Answer(kMoveLot, TPdaAnswer({TextRow(8)}));
    RunWarehouseMoveSelectLot(*mine);
    QCOMPARE(peer().LastRequest().fparam, QStringLiteral("6020;L1;"));
    // Releasing clears only the stored pointer; records still held by a caller, such as mine, live
    // on.
    Op::WarehouseMoveSelectLot::Release();
    QVERIFY(!CurrentWarehouseMoveSelectLot());
  }

  void printDump() {
    // Index 2 is set in the constructor and the time is fixed by hand, so the dump is the same on
    // each run. The unset plant still gets its line with nothing after the tab, and no line break
    // follows the last field.
    TMaterialMovementSelectOutP request(2);
    request.M_DATETIME = QDateTime(QDate(2025, 6, 5), QTime(8, 30, 15));
    request.P_OUT_NO = QStringLiteral("X1");
    request.P_OUT_SEQ = 3;
    QCOMPARE(request.Print(),
             QStringLiteral("Index:\t2\r\nDateTime:\t2025-06-05 08:30:15\r\nPLANT:\t\r\nOUT_NO:\tX1\r\nOUT_SEQ:\t3"));
  }

  // Every operation against the reference middle server's functions, one row per operation and
  // category: the function it calls exists there, has the kind the operation sends, answers the
  // columns of the result record, and takes as parameters the request fields that go on the wire,
  // in their order.
  void serverFunctions_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("category");
    ForEachOperation([]<class O>(O) {
      // The category is part of the row name, so the INV and SHP runs of one operation can be told
      // apart in the results.
      for (const QString& category : CategoriesOf(O::kRow))
        QTest::addRow("%s %s", O::kName, qPrintable(category)) << QString::fromLatin1(O::kName) << category;
    });
  }
  void serverFunctions() {
    QFETCH(QString, operation);
    QFETCH(QString, category);
    // Reading a const QHash by key returns a copy, which this reference keeps alive for the whole
    // test. A name not in the table would give a default entry with empty functions.
    const TDeclaredOperation& declared = DeclaredOperations()[operation];
    const QString fname = ServerFunction(declared.row, category);
    const TServerFunction* function = ServerCatalogue().Find(fname);
    QVERIFY2(function, qPrintable(fname + QStringLiteral(" is no function of the server")));
    QCOMPARE(function->kind, QString::fromLatin1(declared.row.ftype));
    // A success answer's rows are not read: the server answers none.
    QCOMPARE(function->columns.size(), declared.columns);

    // The setter fills the request from its arguments and the session: each value sent names the
    // field it came from.
    const std::shared_ptr<TRecord> request = declared.callSetter();
    QCOMPARE(declared.current(), request);
    // The setter may have put a made-up text such as a0 here, which chooses no server function, so
    // the real category is set before the request is run.
    request->CATEGORY() = category;
    QHash<QString, QString> fieldOf;  // the text of a filled field -> its name
    for (const TField& field : request->Fields()) {
      const QString text = FieldText(*request, field);
      // Unfilled fields are skipped, as several empty texts would clash in the map below.
      if (text.isEmpty()) continue;
      // Two fields with the same text could not be told apart on the wire, so the check stops here
      // instead of naming the wrong field later.
      QVERIFY2(!fieldOf.contains(text),
               qPrintable(QStringLiteral("%1 and %2 both hold %3").arg(fieldOf[text], field.name, text)));
      fieldOf.insert(text, QLatin1String(field.name));
    }
    // A truth operation needs a valid boolean, since c0 would be refused. A success operation
    // reads 0 columns but still gets a row with one, which it must ignore.
    peer().Answer(fname, declared.row.result == TResultKind::Truth ? TPdaAnswer({{"true"}})
                                                                   : TPdaAnswer({TextRow(qMax(declared.columns, 1))}));
    QCOMPARE(FailureText([&] { declared.run(*request); }), QStringLiteral("<no failure>"));
    const TPdaRequest sent = peer().LastRequest();
    QCOMPARE(sent.fname, fname);
    QCOMPARE(sent.ftype, function->kind);
    QStringList values = sent.fparam.split(QLatin1Char(';'));
    // Splitting "6020;a1;" gives 6020, a1 and an empty last part, which is removed here. An empty
    // fparam gives a single empty part, which leaves no values.
    QCOMPARE(values.takeLast(), QString());  // every value ends with ";"
    QStringList sentParams;
    for (const QString& value : values) {
      // A value that matches no field is shown in angle brackets, so the comparison below fails
      // with the text that was actually sent.
      const QString field = fieldOf.value(value, QStringLiteral("<%1>").arg(value));
      // Translates a field to the server's name where the two differ: LOT becomes BARCODE for
      // WarehouseMoveSelectLot, and a field without an entry keeps its own name.
      sentParams.append(kServerParamNames.value(operation).value(field, field));
    }
    QStringList serverParams;
    for (const TParam& param : function->params) serverParams.append(param.name);
    QCOMPARE(sentParams, serverParams);
    declared.release();
  }

  // Every function of the server is called by an operation: none is left behind by a rename.
  void everyServerFunctionIsCalled() {
    // Collects every function name reachable through the table; the category loop is needed
    // because an operation may reach a second function only with SHP.
    QSet<QString> called;
    for (const TDeclaredOperation& declared : DeclaredOperations())
      for (const QString& category : CategoriesOf(declared.row)) called.insert(ServerFunction(declared.row, category));
    QStringList uncalled;
    for (const TServerFunction* function : ServerCatalogue().Functions())
      if (!called.contains(function->name)) uncalled.append(function->name);
    QCOMPARE(uncalled, QStringList());
  }
};

// Creates a QCoreApplication without any GUI, which is enough here as no test touches a widget.
QTEST_GUILESS_MAIN(TestOperations)
#include "test_operations.moc"
