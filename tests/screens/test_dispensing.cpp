// Dispensing Materials, Material Movement and the request list through their real widgets,
// against the test middle server over HTTP.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/text.h"
#include "screens/material/frm_inv_tran_lot_transfer.h"
#include "screens/material/frm_inv_tran_lot_transfer_list.h"
#include "screens/material/frm_inv_view_request_list.h"
#include "support/screen_test.h"

namespace {
// Names of the server functions the three screens call. The scripted answers and the recorded
// requests are both looked up by these names, so a name that differs from the one a screen sends
// leaves its answer unused and its request list empty.
const QString kPlan = QStringLiteral("fn_pda_dispensing_materials_select_plan");
const QString kItem = QStringLiteral("fn_pda_dispensing_materials_select_item_250416");
const QString kRequestList = QStringLiteral("fn_pda_check_request_list_select_plan");
const QString kRack = QStringLiteral("fn_pda_material_movement_select_rack_250416");
const QString kOut = QStringLiteral("fn_pda_material_movement_select_out_250416");
const QString kFifo = QStringLiteral("fn_pda_material_movement_select_fifo_250520");
const QString kBarcode = QStringLiteral("fn_pda_material_movement_select_barcode_250604");
const QString kInsertMove = QStringLiteral("fn_pda_material_movement_insert_move_250416");

// A request line: item, requested, scanned, seq, stock in the source warehouse.
QStringList LineRow(const QString& mcode, const QString& qty, const QString& scanQty, int seq, const QString& stock) {
  // The cells stand in the order of the grid columns, which loadsARequestWithItsLines compares one
  // by one. The quantities and the stock go in without JsonString, so a caller must pass bare
  // numbers such as "300". The request number is O1 whatever request was asked for.
  return {JsonString(mcode),
          JsonString("910088"),
          qty,
          scanQty,
          JsonString("RESIN"),
          JsonString("O1"),
          QString::number(seq),
          JsonString("Connector"),
          JsonString(""),
          JsonString("1000"),
          JsonString("8220"),
          stock};
}

// A lot of the stock: lot id, make date, quantity, box PQS.
struct TStockLot {
  // An empty box means the lot lies loose; lots with the same box text share one box label.
  QString lot, makeDate, qty, box;
  // The full label text of the lot, with a fixed item part: L4 with quantity 50 gives
  // "P910088Q50SL4". The look-up and the expected rows both build on this form.
  QString Pqs() const { return "P910088Q" + qty + "S" + lot; }
};
// Ordered by make date, and the tests rely on the positions and dates. L1 alone is the oldest, L2
// and L3 share a date to try equal ages, and L4 and L5 share the box PBOX1 with 50 each, so that
// box brings 100.
const QList<TStockLot> kStock = {{"L1", "2025-03-01", "100", ""},
                                 {"L2", "2025-03-10", "100", ""},
                                 {"L3", "2025-03-10", "100", ""},
                                 {"L4", "2025-03-20", "50", "PBOX1"},
                                 {"L5", "2025-03-20", "50", "PBOX1"}};

// A row of the stock list in the source warehouse. It has 17 cells, as many as MovementRow, but
// its lot is the seventh cell and not the sixth, so a mix-up of the two would not show in the row
// width. A loose lot gets both box cells empty.
QStringList RackRow(const TStockLot& s) {
  return {JsonString(s.makeDate),
          JsonString("1000"),
          JsonString("A-01"),
          JsonString(""),
          JsonString("KM-C"),
          s.qty,
          JsonString(s.lot),
          JsonString(s.Pqs()),
          JsonString("116300"),
          JsonString("Hanbit"),
          JsonString("SP"),
          JsonString("RESIN"),
          JsonString(s.box.isEmpty() ? "" : "BX1"),
          JsonString(s.box),
          JsonString("MI"),
          JsonString("demo"),
          JsonString("2025-03-04")};
}

// A row of a lot on its way from 1000 to 8220, used for the lots already issued and for the
// barcode look-up. The last cell tells the two apart: "OUT" for issued before, "SCAN" for found by
// a scan.
QStringList MovementRow(const TStockLot& s, const QString& gbn) {
  return {JsonString(s.makeDate),
          JsonString("1000"),
          JsonString("8220"),
          JsonString("KM-C"),
          s.qty,
          JsonString(s.lot),
          JsonString(s.Pqs()),
          JsonString("116300"),
          JsonString("Hanbit"),
          JsonString("SP"),
          JsonString("RESIN"),
          JsonString(s.box.isEmpty() ? "" : "BX1"),
          JsonString(s.box),
          JsonString("MI"),
          JsonString("demo"),
          JsonString("2025-03-04"),
          JsonString(gbn)};
}

// The barcode look-up answers the lots of the stock that the label names.
TPdaAnswer LotsOfLabel(const TPdaRequest& request) {
  // The label is the second field of the parameter: "6020;PBOX1;KM-C;1000;" gives "PBOX1".
  const QString barcode = request.fparam.split(';').value(1);
  TPdaAnswer answer;
  // A lot id or a full label names one lot, and a box label names all lots of the box: PBOX1 gives
  // L4 and L5. The box is compared only when the lot has one, since an empty label would otherwise
  // match the loose lots. An unknown label gives an answer without rows.
  for (const TStockLot& s : kStock)
    if (barcode == s.lot || barcode == s.Pqs() || (!s.box.isEmpty() && barcode == s.box))
      answer.rows << MovementRow(s, "SCAN");
  return answer;
}

}  // namespace

// Each test starts from the answers and the freshly opened request screen that init prepares, and
// changes only the answers it is about. A typical test loads a request, opens one of its lines
// with OpenLine, scans there, and compares the grids, messages, cues and the parameters the server
// received. The screen pointer refers to the request screen opened last, which stays behind the
// movement and list screens opened from it.
class TestDispensing : public TScreenTest {
  Q_OBJECT
  TFrmInvTranLotTransferList* screen = nullptr;

  // The request number typed (or its label scanned) into the request edit, which the screen readies.
  void LoadRequest(const QString& number) { ScanFor(screen->editOutRequestNo, number); }

  // Selects the line, since the button refuses to go on without a selected one, then waits for the
  // movement screen to finish its first look-ups. A request must be loaded before. The result is
  // null when the tasks do not end, so callers check it before they use it.
  TFrmInvTranLotTransfer* OpenLine(int row) {
    TapCell(screen->gridReqMatList, row, 0);
    Tap(screen->btnMaterialMovement);
    if (!WaitForTasks()) return nullptr;
    return FrontScreen<TFrmInvTranLotTransfer>();
  }

 private slots:
  // Runs once before the first init, which already opens a screen that needs the session.
  void initTestCase() { StartSession(); }

  // The default answers describe one open request. Its first line asks for 300 of KM-C with 50
  // issued, which leaves room for L1 and L2 and still lets a third lot go over.
  void init() {
    // The flag is global and would carry over from another setting; the tests need real requests
    // to reach the test server.
    G_DEBUG_MODE = false;
    peer->Answer(kPlan, {JsonStrings({"1000", "8220", "Raw material warehouse", "Line 1 material store"})});
    // KM-Z has no stock in the source warehouse, which makes it the line to be painted red.
    peer->Answer(kItem, {LineRow("KM-C", "300", "50", 1, "500"), LineRow("KM-Z", "10", "0", 2, "0")});
    peer->Answer(kRack,
                 {RackRow(kStock[0]), RackRow(kStock[1]), RackRow(kStock[2]), RackRow(kStock[3]), RackRow(kStock[4])});
    // L0 was issued before the screen opened. Its 50 counts in the issued total, which therefore
    // starts at 50, but the lot does not appear among the scanned lots.
    peer->Answer(kOut, {MovementRow({"L0", "2025-02-01", "50", ""}, "OUT")});
    // The first in, first out rule is on by default, so a test that scans a younger lot first has
    // to switch it off with "N".
    peer->Answer(kFifo, {{JsonString("Y")}});
    // This answer is worked out from the label in each request, while the others here are fixed
    // rows.
    peer->AnswerWith(kBarcode, LotsOfLabel);
    // A move answers without rows and still counts as done, unlike the request look-up, where no
    // rows means "No data found".
    peer->Answer(kInsertMove, {});
    // O1 has a known status "R", shown as a name, and O2 an unknown status "X", shown as it came;
    // requestListInquiresAndHandsThePickBack checks both.
    peer->Answer(kRequestList, {JsonStrings({"O1", "R", "S", "2026-12-14", "6020", "1000", "Raw material warehouse", "6020",
                                             "8220", "Line 1 material store", "planner", "2026-12-14 07:30:00"}),
                                JsonStrings({"O2", "X", "S", "2026-12-14", "6020", "1000", "Raw", "6020", "8240", "Line 2",
                                             "planner", "2026-12-14 07:40:00"})});
    // Drops what earlier steps recorded, so that the cues, messages and requests a test sees start
    // with its own screen.
    Forget();
    screen = TForm::Open<TFrmInvTranLotTransferList>(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
  }

  void cleanup() {
    CloseAllScreens();
    // The screen has been closed, so the pointer must not be used until init opens the next one.
    screen = nullptr;
  }

  // The blanks around the number are part of the test: the server must receive "O1" and the screen
  // must keep "O1" as its request. The whole first row is compared so that a shifted column shows.
  void loadsARequestWithItsLines() {
    LoadRequest(QStringLiteral(" O1 "));
    QCOMPARE(peer->Requests(kPlan).last().fparam, QStringLiteral("6020;O1;"));
    QCOMPARE(peer->Requests(kItem).last().fparam, QStringLiteral("6020;O1;"));
    QCOMPARE(screen->lblSlcodeFrom->text(), QStringLiteral("1000.Raw material warehouse"));
    QCOMPARE(screen->lblSlcodeTo->text(), QStringLiteral("8220.Line 1 material store"));
    QCOMPARE(Row(screen->gridReqMatList, 0),
             (QStringList{"KM-C", "910088", "300", "50", "RESIN", "O1", "1", "Connector", "", "1000", "8220", "500"}));
    QCOMPARE(Column(screen->gridReqMatList, screen->COL_MCODE), (QStringList{"KM-C", "KM-Z"}));
    QCOMPARE(screen->gridReqMatList->Cell(0, screen->COL_SCAN_QTY), QStringLiteral("50"));
    QCOMPARE(screen->FOutRequestNo, QStringLiteral("O1"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    // The line without stock is painted red.
    QCOMPARE(screen->gridReqMatList->FHighlightRows, QList<int>{1});
    QCOMPARE(screen->gridReqMatList->RowColour(1), QColor::fromRgba(0xFFFF0000));
  }

  // One key without Enter is enough. The lines, the warehouses and the kept request number go as
  // soon as the text differs from the number they were loaded for, so no line can be opened under
  // another number.
  void typingAnotherNumberTakesTheLinesAway() {
    LoadRequest(QStringLiteral("O1"));
    // The key goes to whichever widget has the focus, so the focus has to be on the edit for the
    // next step to mean anything.
    QCOMPARE(KeyboardTarget(), screen->editOutRequestNo);
    QTest::keyClick(KeyboardTarget(), Qt::Key_2);
    QCOMPARE(screen->gridReqMatList->rowCount(), 0);
    QVERIFY(screen->lblSlcodeFrom->text().isEmpty());
    QVERIFY(screen->FOutRequestNo.isEmpty());
  }

  // Keys typed while the lines load are given to the request edit, which keeps the focus, once they
  // have come: they go on the number there, as they would have a moment later, and the number they
  // make is another request, to which the lines that came do not belong.
  void typingWhileTheLinesLoadTakesThemAway() {
    // whileHeld runs while the answer is held back, which puts the key between the request for the
    // lines and their arrival.
    TPdaAnswer held{LineRow("KM-C", "300", "50", 1, "500")};
    held.whileHeld = [&] { QTest::keyClicks(KeyboardTarget(), QStringLiteral("2")); };
    // AnswerNext replaces the answer for one request; later look-ups of the lines get the answer
    // of init again.
    peer->AnswerNext(kItem, held);
    LoadRequest(QStringLiteral("O1"));
    QCOMPARE(screen->editOutRequestNo->text(), QStringLiteral("O12"));
    QCOMPARE(screen->gridReqMatList->rowCount(), 0);
    QVERIFY(screen->lblSlcodeFrom->text().isEmpty());
    dialogs.Clear();
    // The message tells that no request is kept. Had O1 still been loaded, the button would
    // complain about a missing selection instead, as materialMovementNeedsASelectedLine shows.
    Click(screen->btnMaterialMovement);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data to be retrieved is blank."});
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
  }

  // The next label is scanned while the request's lines load (its number typed, or picked from the
  // request list): it waits for them, then goes where the screen has the focus, the request edit,
  // just as it would a moment later. There it goes on the number shown, which is looked up and
  // refused, and the lines go.
  void aLabelScannedWhileTheLinesLoad_data() {
    QTest::addColumn<bool>("picked");
    QTest::newRow("number typed") << false;
    QTest::newRow("request picked from the list") << true;
  }

  // Runs the same steps twice, first with the label scanned after the lines have come and then
  // while they are held back. The calm run is checked against fixed values and the fast run
  // against the calm one, so the two must end alike down to the order of the cues.
  void aLabelScannedWhileTheLinesLoad() {
    QFETCH(bool, picked);
    // The fixed answer of init would accept any number. Here O1 alone exists, so the joined number
    // "O1O2" is refused.
    peer->AnswerWith(kPlan, [](const TPdaRequest& request) {
      if (request.fparam != "6020;O1;") return TPdaAnswer{};
      return TPdaAnswer{JsonStrings({"1000", "8220", "Raw material warehouse", "Line 1 material store"})};
    });
    // The row count starts at -1 because a failed check inside the lambda leaves only the lambda:
    // an outcome never filled in must not pass for the expected empty grid.
    struct TOutcome {
      QStringList plans, lines, messages, played;
      QString number;
      int rows = -1;
    };
    const auto run = [&](bool fast, TOutcome& outcome) {
      CloseAllScreens();
      screen = TForm::Open<TFrmInvTranLotTransferList>(QStringLiteral("INV"));
      QVERIFY(WaitForTasks());
      TFrmInvViewRequestList* list = nullptr;
      // The list is opened and its row tapped before recording starts, so both ways of giving the
      // number leave the same trace.
      if (picked) {
        Click(screen->btnOutRequestNo);
        list = FrontScreen<TFrmInvViewRequestList>();
        QVERIFY(list);
        Click(list->btnInquiry);
        TapCell(list->gridRequestList, 0, 0);
      }
      // The inquiry of the request list plays a cue and sends a request of its own; without this
      // they would be counted in the outcome.
      Forget();
      if (fast) {
        TPdaAnswer held{LineRow("KM-C", "300", "50", 1, "500"), LineRow("KM-Z", "10", "0", 2, "0")};
        // The scan arrives while the request is being loaded, and must be kept rather than lost or
        // mixed into the load.
        held.whileHeld = [] { ScanLabel("O2"); };
        peer->AnswerNext(kItem, held);
      }
      if (picked)
        Click(list->btnPick);
      else
        LoadRequest(QStringLiteral("O1"));
      // The calm run scans the same label when nothing is pending any more.
      if (!fast) ScanFor(screen->editOutRequestNo, "O2");
      QCOMPARE(KeyboardTarget(), screen->editOutRequestNo);
      outcome = {Fparams(kPlan),
                 Fparams(kItem),
                 dialogs.Messages(),
                 cues.Played(),
                 screen->editOutRequestNo->text(),
                 screen->gridReqMatList->rowCount()};
    };
    TOutcome calm, fast;
    run(false, calm);
    // The scanned "O2" is added to the "O1" in the edit, so the second look-up asks for "O1O2". It
    // is refused at the plan, which is why the lines are asked for once.
    QCOMPARE(calm.plans, (QStringList{"6020;O1;", "6020;O1O2;"}));
    QCOMPARE(calm.lines, QStringList{"6020;O1;"});
    QCOMPARE(calm.messages, QStringList{"[0] No data found."});
    QCOMPARE(calm.played, (QStringList{Cue::Dding, Cue::Ng1}));
    QCOMPARE(calm.number, QStringLiteral("O1O2"));
    QCOMPARE(calm.rows, 0);
    run(true, fast);
    // From here the fast run is compared with the calm one, which has just been checked against
    // fixed values.
    QCOMPARE(fast.plans, calm.plans);
    QCOMPARE(fast.lines, calm.lines);
    QCOMPARE(fast.messages, calm.messages);
    QCOMPARE(fast.played, calm.played);
    QCOMPARE(fast.number, calm.number);
    QCOMPARE(fast.rows, calm.rows);
  }

  // Each row replaces the answer of one look-up, named in fname. A blank number is refused by the
  // screen with the cue Bad, while an answer that cannot be used gives Ng1.
  void failedLoadsLeaveNoRequest_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank")
        << "  " << kPlan << TPdaAnswer{} << Cue::Bad
        << "[info] You have not entered a delivery instruction number. Please enter a delivery instruction number.";
    QTest::newRow("no request") << "O9" << kPlan << TPdaAnswer{} << Cue::Ng1 << "[0] No data found.";
    // The plan is found here and the lines are not, so the screen has to drop the warehouses it
    // already received and keep no half-loaded request.
    QTest::newRow("request without lines") << "O9" << kItem << TPdaAnswer{} << Cue::Ng1 << "[0] No data found.";
    // The text shown follows from the code 80011; the text "x" sent by the server does not reach
    // the worker.
    QTest::newRow("item look-up fails") << "O9" << kItem << TPdaAnswer::Exception("DataError", "80011", "x") << Cue::Ng1
                                        << "[DataError] There is no lot data.";
  }

  void failedLoadsLeaveNoRequest() {
    QFETCH(QString, number);
    QFETCH(QString, fname);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    peer->Answer(fname, answer);
    LoadRequest(number);
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(screen->gridReqMatList->rowCount(), 0);
    QVERIFY(screen->FOutRequestNo.isEmpty());
    dialogs.Clear();
    cues.Clear();
    // The second press proves that nothing of the failed request stayed behind. It gives a message
    // without a cue.
    Click(screen->btnMaterialMovement);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data to be retrieved is blank."});
    QVERIFY(cues.Played().isEmpty());
  }

  // Loading a request selects no line by itself, so the worker has to tap one first. The message
  // differs from the one given when no request is loaded.
  void materialMovementNeedsASelectedLine() {
    LoadRequest(QStringLiteral("O1"));
    dialogs.Clear();
    Click(screen->btnMaterialMovement);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] There are no selected lines."});
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
  }

  void movementGetsTheLineAndItsFigures() {
    LoadRequest(QStringLiteral("O1"));
    peer->ClearRequests();
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    QCOMPARE(movement->lblHeader->text(), QStringLiteral("Material Movement (INV)"));
    // The stock is asked for by item and source warehouse of the line, the issued lots by request
    // and line number: "O1;1" is the first line of O1.
    QCOMPARE(peer->Requests(kRack).last().fparam, QStringLiteral("6020;KM-C;1000;"));
    QCOMPARE(peer->Requests(kOut).last().fparam, QStringLiteral("6020;O1;1;"));
    QCOMPARE(movement->lblRequestQty->text(), QStringLiteral("300"));
    // The 50 is the quantity of L0, the one lot issued before.
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("50"));
    QCOMPARE(movement->gridLocationList->rowCount(), 5);
    // Row 3 is L4, a boxed lot, so the two box cells are filled and take part in the comparison.
    QCOMPARE(Row(movement->gridLocationList, 3),
             (QStringList{"2025-03-20", "1000", "A-01", "", "KM-C", "50", "L4", "P910088Q50SL4", "116300", "Hanbit", "SP",
                          "RESIN", "BX1", "PBOX1", "MI", "demo", "2025-03-04"}));
  }

  // First in, first out on the make date, as the lot's rule says.
  void firstInFirstOut_data() {
    QTest::addColumn<QString>("fifo");
    QTest::addColumn<QStringList>("scans");
    QTest::addColumn<QStringList>("issued");
    QTest::addColumn<QStringList>("messages");
    // L2 of 2025-03-10 is refused while L1 of 2025-03-01 still waits in the stock list.
    QTest::newRow("younger before older") << "Y" << QStringList{"L2"} << QStringList{}
                                          << QStringList{
                                                 "[info] First in, first out. (Scan: 2025-03-10, Small: 2025-03-01)"};
    // Once L1 has left the stock list the oldest date waiting is 2025-03-10, so L2 may go.
    QTest::newRow("oldest first, then the next")
        << "Y" << QStringList{"L1", "L2"} << QStringList{"L1", "L2"} << QStringList{};
    // L3 may go before L2 because equal dates do not block each other. The third lot takes the
    // total from 250 to 350 over the 300 requested, which is allowed since the line was still
    // short before it.
    QTest::newRow("equal dates") << "Y" << QStringList{"L1", "L3", "L2"} << QStringList{"L1", "L3", "L2"} << QStringList{};
    // With the rule off L4 is taken although three older lots wait.
    QTest::newRow("rule off") << "N" << QStringList{"L4"} << QStringList{"L4"} << QStringList{};
  }

  void firstInFirstOut() {
    QFETCH(QString, fifo);
    QFETCH(QStringList, scans);
    QFETCH(QStringList, issued);
    QFETCH(QStringList, messages);
    peer->Answer(kFifo, {{JsonString(fifo)}});
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    dialogs.Clear();
    for (const QString& scan : scans) ScanFor(movement->editBarcode, scan);
    QCOMPARE(dialogs.Messages(), messages);
    QCOMPARE(Column(movement->gridOutList, movement->OUT_LOT), issued);
    // A lot taken moves from the stock list to the scanned lots: three issued leave 5 - 3 = 2
    // rows, and a refused scan leaves all five.
    QCOMPARE(movement->gridLocationList->rowCount(), 5 - issued.size());
    if (!messages.isEmpty()) QCOMPARE(cues.Played().last(), Cue::Bad);
  }

  // An empty text sorts before any date, so a plain minimum over the stock would give the empty
  // date of LX and no lot would seem too young. The refusal must still compare with 2025-03-01,
  // the oldest real date.
  void aLotWithoutMakeDateDoesNotSwitchTheRuleOff() {
    peer->Answer(kRack, {RackRow({"LX", "", "100", ""}), RackRow(kStock[0]), RackRow(kStock[1])});
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    dialogs.Clear();
    ScanFor(movement->editBarcode, QStringLiteral("L2"));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] First in, first out. (Scan: 2025-03-10, Small: 2025-03-01)"});
    QCOMPARE(movement->gridOutList->rowCount(), 0);
  }

  // A lot without a make date cannot be shown to be older than any: it leaves once no dated lot
  // of the stock list waits.
  void aLotWithoutMakeDateGoesAfterTheDatedLots() {
    const TStockLot undated{"LX", "", "100", ""};
    peer->Answer(kRack, {RackRow(undated), RackRow(kStock[0]), RackRow(kStock[1])});
    // The stock behind LotsOfLabel does not hold LX, so this answer adds it and passes the other
    // labels on. The lot is captured by value because the function is kept by the test server and
    // may be called after this scope ends.
    peer->AnswerWith(kBarcode, [undated](const TPdaRequest& request) {
      if (request.fparam.split(';').value(1) == undated.lot) return TPdaAnswer{MovementRow(undated, "SCAN")};
      return LotsOfLabel(request);
    });
    // With 900 requested and nothing issued, the three lots of 100 stay well below the limit, so
    // the make date alone decides.
    peer->Answer(kItem, {LineRow("KM-C", "900", "0", 1, "500")});
    peer->Answer(kOut, {});
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    Forget();
    ScanFor(movement->editBarcode, QStringLiteral("LX"));
    // The missing make date of the scanned lot is shown as "-".
    QCOMPARE(dialogs.Messages(), QStringList{"[info] First in, first out. (Scan: -, Small: 2025-03-01)"});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests(kBarcode).isEmpty());
    // The same label is accepted in the last place, when the dated lots L1 and L2 have left the
    // stock list.
    for (const QString& lot : {"L1", "L2", "LX"}) ScanFor(movement->editBarcode, lot);
    QCOMPARE(Column(movement->gridOutList, movement->OUT_LOT), (QStringList{"L1", "L2", "LX"}));
    // Still the one message from the first scan of LX: none of the three later scans was refused.
    QCOMPARE(dialogs.Messages().size(), 1);
  }

  // The issued total caps the scans: until it has been read no scan is taken; the broom reads it
  // again. A line nothing has been issued on is read as 0.
  void scansWaitForTheIssuedTotal() {
    peer->Answer(kItem, {LineRow("KM-C", "200", "0", 1, "500")});
    // The failure comes while the screen opens, so the cue Ng1 is heard before any scan.
    peer->Answer(kOut, TPdaAnswer::Status(500));
    LoadRequest(QStringLiteral("O1"));
    Forget();
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    Forget();
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    QCOMPARE(
        dialogs.Messages(),
        QStringList{"[info] The quantity already issued on this line could not be read. Press the broom to read it again."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    // The scan is stopped before the rule and the label are looked up.
    QVERIFY(peer->Requests(kFifo).isEmpty() && peer->Requests(kBarcode).isEmpty());

    // An answer without rows is a valid reading here: the total becomes 0, and L1 then makes it 0
    // + 100 = 100.
    peer->Answer(kOut, {});
    Click(movement->btnClear);
    Forget();
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("100"));
  }

  // An empty answer about the rule must not be read as "rule off": the scan ends with the failure,
  // and the label is never looked up.
  void failedRuleLookUpStopsTheScan() {
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    // The rule is looked up at the scan, so changing its answer after the screen has opened is
    // enough.
    peer->Answer(kFifo, TPdaAnswer{});
    Forget();
    ScanFor(movement->editBarcode, QStringLiteral("L2"));
    QCOMPARE(dialogs.Messages(), QStringList{"[0] No data found."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QVERIFY(peer->Requests(kBarcode).isEmpty());
    QCOMPARE(movement->gridOutList->rowCount(), 0);
  }

  // These labels can be judged from the two lists on the screen. The test scans L1 beforehand, so
  // its lot id and its full label both name a lot already listed, while L9 is in neither list.
  void refusedScans_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank") << " "
                           << "[info] Barcode information was not entered. Please enter the barcode information.";
    QTest::newRow("listed") << "L1"
                            << "[info] This barcode is already on the list.";
    QTest::newRow("listed by PQS") << "P910088Q100SL1"
                                   << "[info] This barcode is already on the list.";
    QTest::newRow("not in stock") << "L9"
                                  << "[info] It is not in stock.";
  }

  void refusedScans() {
    QFETCH(QString, scan);
    QFETCH(QString, message);
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    // This accepted scan makes L1 a listed lot; Forget then removes its requests and its cue from
    // the record.
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    Forget();
    ScanFor(movement->editBarcode, scan);
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(peer->Requests(kBarcode).isEmpty());
    QCOMPARE(movement->gridOutList->rowCount(), 1);
  }

  // One scan moves L4 and L5 together, so the issued total goes from 50 to 50 + 50 + 50 = 150 and
  // both lots leave the stock list. Scanning the box again is refused because its lots are already
  // listed.
  void boxLabelBringsAllItsLots() {
    // L4 and L5 are the youngest lots, so the rule has to be off for the box to be taken first.
    peer->Answer(kFifo, {{JsonString("N")}});
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    ScanFor(movement->editBarcode, QStringLiteral("PBOX1"));
    // The label is sent with the item and the source warehouse of the line, in the order plant,
    // label, item, warehouse.
    QCOMPARE(peer->Requests(kBarcode).last().fparam, QStringLiteral("6020;PBOX1;KM-C;1000;"));
    QCOMPARE(Column(movement->gridOutList, movement->OUT_LOT), (QStringList{"L4", "L5"}));
    QCOMPARE(Row(movement->gridOutList, 0),
             (QStringList{"2025-03-20", "1000", "8220", "KM-C", "50", "L4", "P910088Q50SL4", "116300", "Hanbit", "SP",
                          "RESIN", "BX1", "PBOX1", "MI", "demo", "2025-03-04", "SCAN"}));
    QCOMPARE(Column(movement->gridLocationList, movement->STOCK_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("150"));
    dialogs.Clear();
    ScanFor(movement->editBarcode, QStringLiteral("PBOX1"));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] This barcode is already on the list."});
  }

  // Nothing has been sent as a move yet, so deleting a scanned lot is a matter of the screen: the
  // stock is read again, L1 returns to it, the total falls from 150 to 50, and the lot can be
  // scanned once more.
  void deleteThenRescan() {
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("150"));
    TapCell(movement->gridOutList, 0, movement->OUT_PQS);
    peer->ClearRequests();
    cues.Clear();
    Click(movement->btnDelete);
    QVERIFY(cues.Played().isEmpty());
    QCOMPARE(peer->Requests(kRack).size(), 1);
    QCOMPARE(movement->gridOutList->rowCount(), 0);
    QCOMPARE(movement->gridLocationList->rowCount(), 5);
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("50"));
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    QCOMPARE(Column(movement->gridOutList, movement->OUT_LOT), QStringList{"L1"});
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
  }

  // The empty grid is reported before the missing selection. A scanned lot is not selected by the
  // scan, so the second press finds one row but nothing to delete.
  void deleteChecks() {
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    dialogs.Clear();
    Click(movement->btnDelete);
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    Click(movement->btnDelete);
    QCOMPARE(dialogs.Messages(), (QStringList{"[info] This is an empty grid.", "[info] There are no selected lines."}));
    QCOMPARE(movement->gridOutList->rowCount(), 1);
  }

  // Once the line is issued, in full or over by its last lot, no further scan goes to the server,
  // and the worker is told which it is.
  void scansStopOnceTheLineIsIssued_data() {
    QTest::addColumn<QString>("requested");  // 50 issued before, then two scans of 100
    QTest::addColumn<QString>("message");
    // Before the second scan the total is 150, below 200, so L2 is still taken and makes it 250.
    // The limit stops the scan after that one.
    QTest::newRow("over by the last lot") << "200"
                                          << "[info] The throughput is greater than the requested quantity. (250 / 200)";
    QTest::newRow("exactly full") << "250"
                                  << "[info] This line is issued in full. (250 / 250)";
  }
  void scansStopOnceTheLineIsIssued() {
    QFETCH(QString, requested);
    QFETCH(QString, message);
    peer->Answer(kItem, {LineRow("KM-C", requested, "50", 1, "500")});
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    ScanFor(movement->editBarcode, QStringLiteral("L2"));  // 50 + 100 + 100: the last lot may go over
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("250"));
    Forget();
    ScanFor(movement->editBarcode, QStringLiteral("L3"));
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    // No request of any kind may go out, not even the look-up of the rule.
    QVERIFY(peer->Requests().isEmpty());
    QCOMPARE(movement->gridOutList->rowCount(), 2);
  }

  // A box's lots go to the server after the lots listed, and each is taken only while the line
  // is still short before it: a box whose later lot would find the line issued is refused whole
  // at the scan, as the move would refuse it; one whose last lot takes the line over is taken.
  void aBoxIsTakenAsTheMoveWouldTakeIt_data() {
    QTest::addColumn<QString>("requested");  // 50 issued before, then the box of two lots of 50
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("outQty");
    const QString more = QStringLiteral("[info] The throughput is greater than the requested quantity. (%1)");
    // The first lot makes 50 + 50 = 100, so the second would find the line full. The message shows
    // the total the whole box would have made, 150.
    QTest::newRow("second lot finds the line issued") << "100" << more.arg("150 / 100") << "50";
    QTest::newRow("first lot takes the line over") << "60" << more.arg("150 / 60") << "50";
    // After the first lot the total is 100, still short of 101, so the second lot may take it to
    // 150.
    QTest::newRow("last lot takes the line over") << "101"
                                                  << ""
                                                  << "150";
  }
  void aBoxIsTakenAsTheMoveWouldTakeIt() {
    QFETCH(QString, requested);
    QFETCH(QString, message);
    QFETCH(QString, outQty);
    // The box holds the youngest lots; with the rule on, the refusal would come from the make date
    // and not from the quantity.
    peer->Answer(kFifo, {{JsonString("N")}});
    peer->Answer(kItem, {LineRow("KM-C", requested, "50", 1, "500")});
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    Forget();
    ScanFor(movement->editBarcode, QStringLiteral("PBOX1"));
    QCOMPARE(dialogs.Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(cues.Played(), QStringList{message.isEmpty() ? Cue::Dding : Cue::Bad});
    QCOMPARE(movement->lblOutQty->text(), outQty);
    QCOMPARE(Column(movement->gridOutList, movement->OUT_LOT),
             (message.isEmpty() ? QStringList{"L4", "L5"} : QStringList{}));
    // An accepted box takes its two lots out of the five in stock; a refused one leaves the list
    // whole, with neither lot taken alone.
    QCOMPARE(movement->gridLocationList->rowCount(), message.isEmpty() ? 3 : 5);
    QCOMPARE(KeyboardTarget(), movement->editBarcode);
    if (!message.isEmpty()) return;
    Click(movement->btnMove);
    // Every lot is followed by ":!" in one field, in the order scanned, with the request and line
    // number after it. value(0) yields an empty request when none was sent, so the comparison
    // fails instead of reading past the list.
    QCOMPARE(peer->Requests(kInsertMove).value(0).fparam, "6020;L4:!L5:!;O1;1;worker7;");
  }

  void moveCommitsTheScannedLotsAndReloadsTheRequest() {
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    ScanFor(movement->editBarcode, QStringLiteral("L2"));
    // The server's figures after the move, 50 + 100 + 100 = 250. They are set before the press
    // because the request is loaded again as part of it, and 250 in the grid proves that the new
    // lines were read.
    peer->Answer(kItem, {LineRow("KM-C", "300", "250", 1, "300")});
    Forget();
    Click(movement->btnMove);
    const QList<TPdaRequest> sent = peer->Requests(kInsertMove);
    // Both lots go in one request.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().ftype, QStringLiteral("insert"));
    QCOMPARE(sent.first().fparam, QStringLiteral("6020;L1:!L2:!;O1;1;worker7;"));
    // Work is played for the move and Dding for the request loaded again after it.
    QCOMPARE(cues.Played(), (QStringList{Cue::Work, Cue::Dding}));
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
    QCOMPARE(screen->gridReqMatList->Cell(0, screen->COL_SCAN_QTY), QStringLiteral("250"));
  }

  // The move of the last open line completes the request, which the server no longer opens: the
  // request ends with its own message and a clean screen, not with a refused reload.
  void lastMoveCompletesTheRequest() {
    // KM-Z is already issued in full and KM-C is short by 100, exactly the quantity of L1.
    peer->Answer(kItem, {LineRow("KM-C", "150", "50", 1, "500"), LineRow("KM-Z", "10", "10", 2, "0")});
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    peer->Answer(kItem, {LineRow("KM-C", "150", "150", 1, "400"), LineRow("KM-Z", "10", "10", 2, "0")});
    // Any attempt to load the request again would now show a refusal; the last check of this test
    // confirms that the plan is not asked for at all.
    peer->Answer(kPlan, TPdaAnswer::Exception("IntegrityError", "80058", "completed"));
    Forget();
    Click(movement->btnMove);
    QCOMPARE(Fparams(kInsertMove), QStringList{"6020;L1:!;O1;1;worker7;"});
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QCOMPARE(dialogs.Messages(),
             QStringList{"[info] Every line of the request has been issued: the request is complete. (O1)"});
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
    QVERIFY(screen->editOutRequestNo->text().isEmpty());
    QVERIFY(screen->lblSlcodeFrom->text().isEmpty());
    QCOMPARE(screen->gridReqMatList->rowCount(), 0);
    QVERIFY(peer->Requests(kPlan).isEmpty());
  }

  // The scanned lots stay listed after a refused move, so the worker does not have to scan them
  // again. The text shown is the one for code 80009, not the server's "over", and the cue Work is
  // not played.
  void failedMoveKeepsTheScreen() {
    peer->Answer(kInsertMove, TPdaAnswer::Exception("IntegrityError", "80009", "over"));
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    dialogs.Clear();
    // This first press has nothing scanned to move and gives the first of the two messages
    // expected below.
    Click(movement->btnMove);
    ScanFor(movement->editBarcode, QStringLiteral("L1"));
    cues.Clear();
    Click(movement->btnMove);
    QCOMPARE(dialogs.Messages(),
             (QStringList{"[info] This is an empty grid.", "[IntegrityError] The planned quantity has been exceeded."}));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(FrontScreen<TFrmInvTranLotTransfer>(), movement);
    QCOMPARE(movement->gridOutList->rowCount(), 1);
  }

  // The lines are read again even though nothing was moved.
  void backFromMovementReloadsTheRequest() {
    LoadRequest(QStringLiteral("O1"));
    TFrmInvTranLotTransfer* movement = OpenLine(0);
    QVERIFY(movement);
    peer->ClearRequests();
    Click(movement->btnBack);
    QCOMPARE(peer->Requests(kItem).size(), 1);
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
  }

  // Home closes the opener first: the child's close must not start work on it.
  void homeFromAChildStartsNoWork_data() {
    QTest::addColumn<bool>("fromList");
    QTest::newRow("material movement") << false;
    QTest::newRow("request list") << true;
  }

  // Leaving a child by its back button loads a request on the opener, as the tests of both back
  // buttons show. Leaving by the home button must send nothing, and the opener must be gone
  // afterwards.
  void homeFromAChildStartsNoWork() {
    QFETCH(bool, fromList);
    LoadRequest(QStringLiteral("O1"));
    QPushButton* home = nullptr;
    if (fromList) {
      Click(screen->btnOutRequestNo);
      auto* list = FrontScreen<TFrmInvViewRequestList>();
      QVERIFY(list);
      Click(list->btnInquiry);
      // The tapped row makes a pick that the back button would hand over, so the home button has
      // something to wrongly act on.
      TapCell(list->gridRequestList, 0, 0);
      home = list->btnHome;
    } else {
      TFrmInvTranLotTransfer* movement = OpenLine(0);
      QVERIFY(movement);
      home = movement->btnHome;
    }
    peer->ClearRequests();
    // A QPointer turns null when its object is deleted, which lets the test see the deletion
    // without touching the dead screen.
    QPointer<TFrmInvTranLotTransferList> opener(screen);
    Click(home);
    // An object given to deleteLater goes when its DeferredDelete event is delivered, so the event
    // is sent here before the opener is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(WaitForTasks());
    QVERIFY(peer->Requests().isEmpty());
    QVERIFY(!opener);
    // The opener has been deleted, so the member would point to freed memory.
    screen = nullptr;
  }

  void requestListInquiresAndHandsThePickBack() {
    Click(screen->btnOutRequestNo);
    auto* list = FrontScreen<TFrmInvViewRequestList>();
    QVERIFY(list);
    QCOMPARE(list->cmbOutType->currentText(), QStringLiteral("S.Production issue"));  // the name; "S" is sent
    QCOMPARE(list->deFrom->date(), QDate::currentDate());
    Click(list->btnInquiry);
    const QString today = DateText(QDate::currentDate());
    // Both places of %1 take the same day, so the period asked for starts and ends today.
    QCOMPARE(peer->Requests(kRequestList).last().fparam, QStringLiteral("6020;%1;%1;S;").arg(today));
    QCOMPARE(Column(list->gridRequestList, 0), (QStringList{"O1", "O2"}));
    QCOMPARE(list->gridRequestList->Cell(0, 6), QStringLiteral("Plan registration"));
    QCOMPARE(list->gridRequestList->Cell(1, 6), QStringLiteral("X"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    dialogs.Clear();
    // No row has been tapped yet, so the button asks for a choice and the list stays in front.
    Click(list->btnPick);
    QCOMPARE(dialogs.Messages(),
             QStringList{"[info] You have not selected a delivery instruction. Please select a delivery instruction."});
    TapCell(list->gridRequestList, 0, 0);
    QCOMPARE(list->lblRequestNo->text(), QStringLiteral("O1"));
    Click(list->btnPick);
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
    QCOMPARE(screen->editOutRequestNo->text(), QStringLiteral("O1"));
    QCOMPARE(peer->Requests(kItem).last().fparam, QStringLiteral("6020;O1;"));
    QCOMPARE(screen->gridReqMatList->rowCount(), 2);
  }

  // The opener has O2 loaded beforehand, so a result of O1 can only come from the tapped row. Back
  // hands over a tapped row as the pick button does; without one, or after the list was cleared,
  // the opener keeps O2.
  void backFromTheRequestList_data() {
    QTest::addColumn<bool>("clickRow");
    QTest::addColumn<bool>("clearAfter");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("after a click") << true << false << "O1";
    QTest::newRow("without a click") << false << false << "O2";
    QTest::newRow("click, then clear") << true << true << "O2";
  }

  void backFromTheRequestList() {
    QFETCH(bool, clickRow);
    QFETCH(bool, clearAfter);
    QFETCH(QString, loaded);
    // The fixed answers of init accept any number, so O2 loads the same two lines as O1 and only
    // the number tells them apart.
    LoadRequest(QStringLiteral("O2"));
    Click(screen->btnOutRequestNo);
    auto* list = FrontScreen<TFrmInvViewRequestList>();
    QVERIFY(list);
    Click(list->btnInquiry);
    if (clickRow) TapCell(list->gridRequestList, 0, 0);
    if (clearAfter) Click(list->btnClear);
    Click(list->btnBack);
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), screen);
    QCOMPARE(screen->editOutRequestNo->text(), loaded);
    QCOMPARE(screen->FOutRequestNo, loaded);
    QCOMPARE(screen->gridReqMatList->rowCount(), 2);
  }
};

// Supplies the main function, which creates the application and runs the private slots. The
// included moc file is needed because a class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestDispensing)
#include "test_dispensing.moc"
