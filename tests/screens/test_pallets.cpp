// The four pallet screens through their real widgets, against the test middle server over HTTP:
// Create Pallet, Add Pallet Box, Remove Pallet Box and Pallet Status Inquiry.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "screens/material/frm_inv_tran_pallet_create.h"
#include "screens/material/frm_inv_tran_pallet_delete_item.h"
#include "screens/material/frm_inv_tran_pallet_maint.h"
#include "screens/material/frm_wip_view_pallet_status.h"
#include "screens/material/pallet_box_screen.h"
#include "support/screen_test.h"

namespace {
// The %1 takes the screen category in lower case, inv or shp, so one template names the function
// of both flows. The peer files answers and recorded requests under these names, so each must
// equal what the screen asks for.
const QString kCreateLot = QStringLiteral("fn_pda_create_pallet_%1_select_lot_250520");
const QString kCreate = QStringLiteral("fn_pda_create_pallet_%1_select_create");
// Listing a pallet takes two calls: this function turns the scanned label into a pallet id, and
// the next one lists the boxes of that id. They are answered apart, so a test can tell an unknown
// pallet from an empty one.
const QString kAddExist = QStringLiteral("fn_pda_add_pallet_box_inv_select_exist");
const QString kAddPallet = QStringLiteral("fn_pda_add_pallet_box_inv_select_pallet");
const QString kAddInsert = QStringLiteral("fn_pda_add_pallet_box_inv_insert_add");
// The remove functions play the same parts as the three add functions above, which is why
// OpenPallet can serve both screens.
const QString kRemoveExist = QStringLiteral("fn_pda_remove_pallet_box_inv_select_exist_250422");
const QString kRemovePallet = QStringLiteral("fn_pda_remove_pallet_box_inv_select_pallet_250422");
const QString kRemove = QStringLiteral("fn_pda_remove_pallet_box_inv_delete_remove");
const QString kStatusBarcode = QStringLiteral("fn_pda_pallet_status_inquiry_select_inv_barcode_250422");
const QString kStatusList = QStringLiteral("fn_pda_pallet_status_inquiry_select_inv_list_250422");

// Rows and scans both build the PQS here, so a scanned one equals the one in its row: Pqs("L1") is
// PM-100Q10SL1.
QString Pqs(const QString& lot) { return "PM-100Q10S" + lot; }

// A lot row of Create Pallet: item, qty, lot, PQS, step, warehouse, supplier code, box PQS.
QStringList LotRow(const QString& lot, const QString& warehouse, const QString& boxPqs = {}) {
  // The fields carry no names, so their order matters. Each is a piece of JSON: text goes through
  // JsonString, while the quantity stands bare and arrives as a number.
  return {JsonString("M-100"), "10",
          JsonString(lot),     JsonString(Pqs(lot)),
          JsonString("MI"),    JsonString(warehouse),
          JsonString("SP-1"),  JsonString(boxPqs)};
}

// A box row of a pallet: ... user, date, time, pallet, box PQS.
QStringList BoxRow(const QString& lot, const QString& boxPqs = {}) {
  // The pallet field is fixed to PLT1, the id kPalletOne answers with, so these rows fit a pallet
  // opened through OpenPallet.
  return {JsonString("M-100"),      "10",
          JsonString(lot),          JsonString(Pqs(lot)),
          JsonString("MI"),         JsonString("1000"),
          JsonString("SP-1"),       JsonString("PDA-0001"),
          JsonString("2025-05-19"), JsonString("10:00:00"),
          JsonString("PLT1"),       JsonString(boxPqs)};
}

// A status row: PQS, box PQS, qty, item, MES item, lot, step, warehouse, supplier code, rack, type,
// user, date, time, pallet.
QStringList StatusRow(const QString& lot, const QString& item, const QString& qty) {
  // The quantity is put in unquoted, so a caller can pass "50.5" as well as "100". The MES item is
  // the item with a 9 before it, so a summary built from the wrong column would show 9A where the
  // test expects A.
  return {JsonString(Pqs(lot)),     JsonString(""),         qty,
          JsonString(item),         JsonString("9" + item), JsonString(lot),
          JsonString("MI"),         JsonString("1000"),     JsonString("SP-1"),
          JsonString(""),           JsonString("RAW"),      JsonString("PDA-0001"),
          JsonString("2025-05-19"), JsonString("10:00:00"), JsonString("PLT1")};
}

// One row with one field. As the answer of a look-up function it resolves whatever label was
// scanned to PLT1.
const TPdaAnswer kPalletOne{{JsonString("PLT1")}};
}  // namespace

// Each test sets up server answers, scans or taps like a worker, then compares the requests sent,
// the cues, the dialogs and the grid. An Answer stands for its function until replaced, while
// answers given with AnswerNext are used up first, in order. Forget drops the recorded requests,
// cues and messages but leaves the answers, and standing answers outlive the test that set them.
class TestPallets : public TScreenTest {
  Q_OBJECT

  template <class T>
  T* Open(const QString& category = QStringLiteral("INV")) {
    // This template hides the base one of the same name, so the call has to name TScreenTest;
    // unqualified, it would call itself without end.
    return TScreenTest::Open<T>(category);
  }

  // A pallet screen showing PLT1 with the given boxes.
  template <class T>
  T* OpenPallet(const QString& exist, const QString& pallet, const TPdaAnswer& boxes) {
    // Returns null when the screen did not open, which the callers test with QVERIFY; that macro
    // returns without a value, so it cannot stand in a helper that returns a pointer. Both answers
    // set here keep standing, so a test that expects the list to change must give the pallet
    // function a new answer before its scan.
    auto* screen = Open<T>();
    if (!screen) return nullptr;
    peer->Answer(exist, kPalletOne);
    peer->Answer(pallet, boxes);
    ScanFor(screen->editPalletId, QStringLiteral("PLT1"));
    // Loading the pallet is preparation. With its requests and cues dropped, a test can claim that
    // no look-up was sent again and compare the cues of its own steps alone.
    Forget();
    return screen;
  }

 private slots:
  // Qt Test runs this once, before the first test. The PDA id set here closes each add and remove
  // request, and it differs from the PDA-0001 in the box rows, so the two cannot be mixed up
  // unnoticed.
  void initTestCase() {
    StartSession();
    G_PDA_ID = QStringLiteral("PDA-0007");
  }

  // Runs before every test and every data row. The debug test leaves the mode switched on, and
  // resetting it here works even if that test stops at a failed check.
  void init() {
    G_DEBUG_MODE = false;
    Forget();
  }

  // Runs after a failed test too, so a screen left open by an early return does not stay around to
  // take the focus in the next one.
  void cleanup() { CloseAllScreens(); }

  // --- Create Pallet -----------------------------------------------------------------------------
  void createFromALotAndABox_data() {
    // Both rows run the same steps; the category changes the header text and the function names.
    QTest::addColumn<QString>("category");
    QTest::newRow("INV") << "INV";
    QTest::newRow("SHP") << "SHP";
  }

  void createFromALotAndABox() {
    QFETCH(QString, category);
    // The header shows the category as it is, while the function names hold it in lower case.
    const QString c = category.toLower();
    auto* screen = Open<TFrmInvTranPalletCreate>(category);
    QVERIFY(screen);
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Create Pallet (%1)").arg(category));
    // The two queued answers are used in the order of the scans: the first brings one lot, the
    // second a box label with two lots that share a box PQS.
    peer->AnswerNext(kCreateLot.arg(c), {LotRow("L1", "1000")});
    peer->AnswerNext(kCreateLot.arg(c), {LotRow("L2", "1000", "BOX-PQS-7"), LotRow("L3", "1000", "BOX-PQS-7")});
    peer->Answer(kCreate.arg(c), {{JsonString("PLT000777")}});
    ScanFor(screen->editLotId, QStringLiteral("L1"));
    ScanFor(screen->editLotId, QStringLiteral("BOX-PQS-7"));
    // In an fparam each field is closed by a semicolon, the last one included.
    QCOMPARE(peer->Requests(kCreateLot.arg(c)).first().fparam, QStringLiteral("6020;L1;"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_BOX_PQS), (QStringList{"", "BOX-PQS-7", "BOX-PQS-7"}));
    Click(screen->btnCreate);
    const TPdaRequest sent = peer->Requests(kCreate.arg(c)).last();
    QCOMPARE(sent.ftype, QStringLiteral("commit"));
    // Each lot is followed by ":!", so three lots give L1:!L2:!L3:!. The scanned box is sent as
    // its lots L2 and L3, not as BOX-PQS-7. The create request ends with the worker, where adding
    // and removing end with the PDA id.
    QCOMPARE(sent.fparam, QStringLiteral("6020;;L1:!L2:!L3:!;worker7;"));
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT000777"));
    // A created pallet empties the list, so a second tap on Create could not send the same lots
    // again.
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    // One Dding for each accepted scan, then Work for the created pallet.
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding, Cue::Work}));
    QCOMPARE(dialogs.Messages(), QStringList{});
    // The new id stays until the next scan.
    peer->Answer(kCreateLot.arg(c), {LotRow("L4", "1000")});
    ScanFor(screen->editLotId, QStringLiteral("L4"));
    // An id left on show would look like the pallet of the lots now being collected.
    QVERIFY(screen->lblPalletId->text().isEmpty());
  }

  // The request count tells where a scan is refused. With 0 the match is found in the listed rows
  // before a request goes out, and the cue is Bad; with 1 the server's answer is what gets
  // refused, and the cue is Ng1.
  void createRefusals_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");
    QTest::newRow("listed lot") << "L1" << TPdaAnswer{} << Cue::Bad << "[info] This barcode is already on the list." << 0;
    QTest::newRow("listed PQS") << Pqs("L1") << TPdaAnswer{} << Cue::Bad << "[info] This barcode is already on the list."
                                << 0;
    QTest::newRow("listed box PQS") << "BOX-1" << TPdaAnswer{} << Cue::Bad << "[info] This barcode is already on the list."
                                    << 0;
    // The lot already listed lies in warehouse 1000, so one from 8220 does not fit. The message
    // names the warehouse of the refused lot.
    QTest::newRow("other warehouse") << "L9" << TPdaAnswer{LotRow("L9", "8220")} << Cue::Ng1
                                     << "[info] This is a different process barcode. (8220)" << 1;
    QTest::newRow("no rows") << "L9" << TPdaAnswer{} << Cue::Ng1 << "[0] No data found." << 1;
  }

  void createRefusals() {
    QFETCH(QString, scan);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    QFETCH(int, requests);
    auto* screen = Open<TFrmInvTranPalletCreate>();
    QVERIFY(screen);
    // One row carries all three values of the duplicate cases: lot L1, its PQS and box PQS BOX-1.
    peer->Answer(kCreateLot.arg("inv"), {LotRow("L1", "1000", "BOX-1")});
    ScanFor(screen->editLotId, QStringLiteral("L1"));
    // Replaces the answer that listed L1. The duplicate cases never use it, as they send no
    // request.
    peer->Answer(kCreateLot.arg("inv"), answer);
    Forget();
    ScanFor(screen->editLotId, scan);
    QCOMPARE(peer->Requests(kCreateLot.arg("inv")).size(), requests);
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages(), QStringList{message});
    // Whatever the reason for the refusal, the list stays as it was before the scan.
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"L1"});
  }

  void createRefusesMixedWarehousesAndEmptyList() {
    auto* screen = Open<TFrmInvTranPalletCreate>();
    QVERIFY(screen);
    // One label whose lots lie in two warehouses cannot start a pallet either.
    peer->Answer(kCreateLot.arg("inv"), {LotRow("L1", "1000"), LotRow("L2", "8220")});
    ScanFor(screen->editLotId, QStringLiteral("BOX-2"));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] This is a different process barcode. (8220)"});
    // Not even L1 is listed, though nothing was there for it to clash with: an answer with mixed
    // warehouses is refused as a whole.
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    Forget();
    Click(screen->btnCreate);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] This is an empty grid."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    // The empty list is noticed before sending, so no pallet without lots is asked for.
    QVERIFY(peer->Requests(kCreate.arg("inv")).isEmpty());
  }

  // The labels BOX-ID-1 and BOX-ID-2 appear in no row, so the check before the request cannot
  // catch the overlap. L2 comes in both answers and has to be skipped when the rows are added: two
  // and two rows give three, without a message.
  void createListsALotOnlyOnce() {
    auto* screen = Open<TFrmInvTranPalletCreate>();
    QVERIFY(screen);
    peer->AnswerNext(kCreateLot.arg("inv"), {LotRow("L1", "1000"), LotRow("L2", "1000")});
    peer->AnswerNext(kCreateLot.arg("inv"), {LotRow("L2", "1000"), LotRow("L3", "1000")});
    ScanFor(screen->editLotId, QStringLiteral("BOX-ID-1"));
    ScanFor(screen->editLotId, QStringLiteral("BOX-ID-2"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(dialogs.Messages(), QStringList{});
  }

  // --- Add Pallet Box ----------------------------------------------------------------------------
  void palletScanListsItsBoxes() {
    auto* screen = Open<TFrmInvTranPalletMaint>();
    QVERIFY(screen);
    peer->Answer(kAddExist, kPalletOne);
    peer->Answer(kAddPallet, {BoxRow("L1"), BoxRow("L2")});
    // The label of a box can stand for its pallet. The look-up sends the text as scanned, and the
    // listing then sends the PLT1 it got back, not the scan.
    ScanFor(screen->editPalletId, Pqs("L1"));
    QCOMPARE(peer->Requests(kAddExist).last().fparam, "6020;" + Pqs("L1") + ";");
    QCOMPARE(peer->Requests(kAddPallet).last().fparam, QStringLiteral("6020;PLT1;"));
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2"}));
    QVERIFY(screen->editPalletId->text().isEmpty());
    // The next scan should be a box, so the focus moves on from the pallet edit.
    QVERIFY(screen->editLotId->hasFocus());
    // Listing a pallet plays no cue; on this screen the Work cue marks a box that was added.
    QCOMPARE(cues.Played(), QStringList{});
    QCOMPARE(dialogs.Messages(), QStringList{});
  }

  void addBoxTwice() {
    auto* screen = OpenPallet<TFrmInvTranPalletMaint>(kAddExist, kAddPallet, {BoxRow("L1")});
    QVERIFY(screen);
    // Set before the scan because the screen lists the pallet again after the insert. The L2 row
    // below comes from this answer, not from the scanned text.
    peer->Answer(kAddPallet, {BoxRow("L1"), BoxRow("L2")});
    ScanFor(screen->editLotId, QStringLiteral("L2"));
    const TPdaRequest sent = peer->Requests(kAddInsert).last();
    QCOMPARE(sent.ftype, QStringLiteral("insert"));
    QCOMPARE(sent.fparam, QStringLiteral("6020;PLT1;L2;PDA-0007;"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2"}));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(screen->editLotId->hasFocus());
    // The same box again, by its lot id or its PQS, is already on the pallet.
    for (const QString& again : {QStringLiteral("L2"), Pqs("L2")}) {
      Forget();
      ScanFor(screen->editLotId, again);
      QCOMPARE(dialogs.Messages(), QStringList{"[info] The data you are looking for exists in the grid."});
      QCOMPARE(cues.Played(), QStringList{Cue::Bad});
      // The match is found in the listed rows, by lot or by PQS, so nothing goes to the server.
      QVERIFY(peer->Requests(kAddInsert).isEmpty());
    }
  }

  void boxBeforeAnyPallet() {
    auto* screen = Open<TFrmInvTranPalletMaint>();
    QVERIFY(screen);
    // The screen readies the pallet edit; the worker taps the box edit and scans a box there.
    ScanInto(screen->editLotId, QStringLiteral("L2"));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] Palette Id is blank."});
    // The pallet is what is missing, so the focus goes back to its edit for the next scan.
    QVERIFY(screen->editPalletId->hasFocus());
    QVERIFY(peer->Requests().isEmpty());
  }

  void refusedAddKeepsNothingSent() {
    auto* screen = OpenPallet<TFrmInvTranPalletMaint>(kAddExist, kAddPallet, {BoxRow("L1")});
    QVERIFY(screen);
    // The server refuses the insert with an exception, whose type the screen shows in brackets at
    // the start of the message.
    peer->Answer(kAddInsert, TPdaAnswer::Exception("IntegrityError", "80003", "on a pallet"));
    ScanFor(screen->editLotId, QStringLiteral("L7"));
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages().size(), 1);
    QVERIFY(dialogs.Messages().first().startsWith("[IntegrityError] "));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"L1"});
    // The pallet is listed again after a successful insert alone; here the earlier list stays
    // without a new request.
    QVERIFY(peer->Requests(kAddPallet).isEmpty());
    // Back to an empty answer, which counts as success for an insert. The refusal would otherwise
    // still stand in later tests that add a box without setting this answer, such as
    // emptyPalletShowsAnEmptyGrid.
    peer->Answer(kAddInsert, {});
  }

  // A box the server refuses leaves the pallet as it is listed: the next box scanned goes into the
  // box edit, against the same pallet.
  void refusedBoxKeepsTheFocusOnTheBoxEdit_data() {
    // The refused box must get past the screen's own check to reach the server. So L7 and L8 are
    // not on the pallet when adding, while L1 and L2 are on it when removing.
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("next");
    QTest::newRow("Add Pallet Box") << true << "L7"
                                    << "L8";
    QTest::newRow("Remove Pallet Box") << false << "L1"
                                       << "L2";
  }
  void refusedBoxKeepsTheFocusOnTheBoxEdit() {
    QFETCH(bool, adding);
    QFETCH(QString, refused);
    QFETCH(QString, next);
    // The edits, label and grid checked below belong to the shared base, so one set of checks
    // serves both screens.
    TPalletBoxScreen* screen = nullptr;
    QString change;
    if (adding) {
      screen = OpenPallet<TFrmInvTranPalletMaint>(kAddExist, kAddPallet, {BoxRow("L1"), BoxRow("L2")});
      change = kAddInsert;
      peer->Answer(change, TPdaAnswer::Exception("IntegrityError", "80003", "on a pallet"));
    } else {
      screen = OpenPallet<TFrmInvTranPalletDeleteItem>(kRemoveExist, kRemovePallet, {BoxRow("L1"), BoxRow("L2")});
      change = kRemove;
      // A refused removal is no exception: the server answers with the number of rows removed,
      // here 0.
      peer->Answer(change, {{"0"}});
    }
    QVERIFY(screen);
    ScanFor(screen->editLotId, refused);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(QApplication::focusWidget(), screen->editLotId);
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(screen->gridLotList->rowCount(), 2);
    // Scan names no edit, so the label goes wherever the focus is. The second request below, with
    // no pallet look-up in between, shows that this was the box edit.
    Scan(next);
    QCOMPARE(Fparams(change), (QStringList{"6020;PLT1;" + refused + ";PDA-0007;", "6020;PLT1;" + next + ";PDA-0007;"}));
    QVERIFY(peer->Requests(adding ? kAddExist : kRemoveExist).isEmpty());
    // Puts a successful answer back for the tests that follow: empty for an insert, a count of 1
    // for a removal.
    peer->Answer(change, adding ? TPdaAnswer{} : TPdaAnswer{{"1"}});
  }

  void emptyPalletShowsAnEmptyGrid() {
    // The look-up finds PLT1 and the listing returns no rows. That is a valid pallet without
    // boxes, so its id is shown and boxes can be added, unlike a look-up that finds nothing.
    auto* screen = OpenPallet<TFrmInvTranPalletMaint>(kAddExist, kAddPallet, TPdaAnswer{});
    QVERIFY(screen);
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QVERIFY(screen->editLotId->hasFocus());
    // A box scanned now goes onto the empty pallet.
    peer->Answer(kAddPallet, {BoxRow("L5")});
    ScanFor(screen->editLotId, QStringLiteral("L5"));
    QCOMPARE(peer->Requests(kAddInsert).last().fparam, QStringLiteral("6020;PLT1;L5;PDA-0007;"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"L5"});
    QCOMPARE(dialogs.Messages(), QStringList{});
  }

  // A box scanned while the pallet's boxes are listed goes into the box edit the listing readies,
  // onto that pallet.
  void boxScannedWhileThePalletLoadsGoesOntoIt() {
    auto* screen = Open<TFrmInvTranPalletMaint>();
    QVERIFY(screen);
    peer->Answer(kAddExist, kPalletOne);
    TPdaAnswer held{BoxRow("L1")};
    // whileHeld runs while the server holds back its answer, so L2 is scanned when PLT1 is known
    // but its boxes are not yet listed.
    held.whileHeld = [] { ScanLabel(QStringLiteral("L2")); };
    peer->AnswerNext(kAddPallet, held);
    // The held listing still lacks L2. This answer serves the listing after the insert, which has
    // both boxes.
    peer->Answer(kAddPallet, {BoxRow("L1"), BoxRow("L2")});
    ScanFor(screen->editPalletId, QStringLiteral("PLT1"));
    // A single look-up: L2 was not taken for the label of another pallet.
    QCOMPARE(Fparams(kAddExist), QStringList{"6020;PLT1;"});
    QCOMPARE(Fparams(kAddInsert), QStringList{"6020;PLT1;L2;PDA-0007;"});
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2"}));
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(QApplication::focusWidget(), screen->editLotId);
  }

  // A box scanned while the one before is sent goes into the box edit, against the same pallet:
  // added onto it, or taken off it.
  void boxScannedWhileTheLastIsSentGoesToTheBoxEdit_data() {
    QTest::addColumn<bool>("adding");
    QTest::newRow("Add Pallet Box") << true;
    QTest::newRow("Remove Pallet Box") << false;
  }
  void boxScannedWhileTheLastIsSentGoesToTheBoxEdit() {
    QFETCH(bool, adding);
    TPalletBoxScreen* screen = nullptr;
    QString change;
    // For adding this stays empty, the success answer of an insert; for removing it is given a
    // count of 1 below.
    TPdaAnswer held;
    if (adding) {
      screen = OpenPallet<TFrmInvTranPalletMaint>(kAddExist, kAddPallet, {BoxRow("L1")});
      change = kAddInsert;
      peer->Answer(change, {});
      // One listing for each added box: the pallet holds L1 and L2 after the first, and L3 as well
      // after the second.
      peer->AnswerNext(kAddPallet, {BoxRow("L1"), BoxRow("L2")});
      peer->AnswerNext(kAddPallet, {BoxRow("L1"), BoxRow("L2"), BoxRow("L3")});
    } else {
      screen =
          OpenPallet<TFrmInvTranPalletDeleteItem>(kRemoveExist, kRemovePallet, {BoxRow("L1"), BoxRow("L2"), BoxRow("L3")});
      change = kRemove;
      held = TPdaAnswer{{"1"}};
      peer->Answer(change, {{"1"}});
      // The same in the other direction: L2 is gone from the first listing, L3 from the second.
      peer->AnswerNext(kRemovePallet, {BoxRow("L1"), BoxRow("L3")});
      peer->AnswerNext(kRemovePallet, {BoxRow("L1")});
    }
    QVERIFY(screen);
    held.whileHeld = [] { ScanLabel(QStringLiteral("L3")); };
    // Queued once, so only the request for L2 is held. The request for L3 gets the standing
    // answer, which has no whileHeld, so L3 is not scanned a second time.
    peer->AnswerNext(change, held);
    ScanFor(screen->editLotId, QStringLiteral("L2"));
    // Both boxes are sent in the order of their scans, each with its own lot id, so the two labels
    // did not run together in the edit.
    QCOMPARE(Fparams(change), (QStringList{"6020;PLT1;L2;PDA-0007;", "6020;PLT1;L3;PDA-0007;"}));
    QVERIFY(peer->Requests(adding ? kAddExist : kRemoveExist).isEmpty());
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), adding ? (QStringList{"L1", "L2", "L3"}) : QStringList{"L1"});
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Work, Cue::Work}));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(QApplication::focusWidget(), screen->editLotId);
  }

  // --- Remove Pallet Box -------------------------------------------------------------------------
  void removeTheLastBox() {
    auto* screen = OpenPallet<TFrmInvTranPalletDeleteItem>(kRemoveExist, kRemovePallet, {BoxRow("L1")});
    QVERIFY(screen);
    peer->Answer(kRemove, {{"1"}});
    // The listing after the removal has no rows. An emptied pallet is no error: the id stays on
    // show, the box edit keeps the focus and no message appears.
    peer->Answer(kRemovePallet, TPdaAnswer{});
    ScanFor(screen->editLotId, Pqs("L1"));  // a PQS goes as its row's lot id
    const TPdaRequest sent = peer->Requests(kRemove).last();
    QCOMPARE(sent.ftype, QStringLiteral("delete"));
    QCOMPARE(sent.fparam, QStringLiteral("6020;PLT1;L1;PDA-0007;"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(screen->lblPalletId->text(), QStringLiteral("PLT1"));
    QVERIFY(screen->editLotId->hasFocus());
  }

  void removeByScan_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("sentLot");
    QTest::addColumn<QString>("message");
    // BOX-9 is the box PQS of both L2 and L3. It is no single lot, so the label goes to the server
    // unchanged, and the count of 2 answers for both lots.
    QTest::newRow("box PQS goes as scanned") << "BOX-9" << TPdaAnswer{{"2"}} << "BOX-9"
                                             << "";
    // L8 matches none of the listed rows, so the scan is refused before sending. The empty third
    // value stands for no request.
    QTest::newRow("not on the pallet") << "L8" << TPdaAnswer{} << ""
                                       << "[info] The data you are looking for does not exist in the grid.";
    // L1 is listed, so the request goes out, but the count of 0 means nothing was taken off. This
    // must not pass for a success.
    QTest::newRow("server removes nothing") << "L1" << TPdaAnswer{{"0"}} << "L1"
                                            << "[0] There is no target for deletion.";
  }

  void removeByScan() {
    QFETCH(QString, scan);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, sentLot);
    QFETCH(QString, message);
    auto* screen = OpenPallet<TFrmInvTranPalletDeleteItem>(kRemoveExist, kRemovePallet,
                                                           {BoxRow("L1"), BoxRow("L2", "BOX-9"), BoxRow("L3", "BOX-9")});
    QVERIFY(screen);
    peer->Answer(kRemove, answer);
    peer->Answer(kRemovePallet, {BoxRow("L1")});
    ScanFor(screen->editLotId, scan);
    const QList<TPdaRequest> sent = peer->Requests(kRemove);
    // Checks that a request was sent exactly when one is expected. It has to come before last(),
    // which may not be called on an empty list.
    QCOMPARE(sent.isEmpty(), sentLot.isEmpty());
    if (!sentLot.isEmpty()) QCOMPARE(sent.last().fparam, "6020;PLT1;" + sentLot + ";PDA-0007;");
    QCOMPARE(dialogs.Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
  }

  void deleteTakesTheSelectedLotAfterAsking() {
    auto* screen =
        OpenPallet<TFrmInvTranPalletDeleteItem>(kRemoveExist, kRemovePallet, {BoxRow("L1"), BoxRow("L2", "BOX-9")});
    QVERIFY(screen);
    peer->Answer(kRemove, {{"1"}});
    peer->Answer(kRemovePallet, {BoxRow("L1")});
    // The grid has rows but none is selected, which gives a message of its own.
    Click(screen->btnDelete);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] There are no selected lines."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});

    TapCell(screen->gridLotList, 1, screen->COL_MCODE);
    Forget();
    // The reply is queued before the tap, since the question is asked while the click is being
    // handled.
    dialogs.AnswerNext(false);
    Click(screen->btnDelete);
    QCOMPARE(dialogs.Confirmations(), QStringList{"Would you like to take this lot off the pallet? (L2 / PLT1)"});
    // Declining sends nothing and leaves both rows in place.
    QVERIFY(peer->Requests(kRemove).isEmpty());
    QCOMPARE(screen->gridLotList->rowCount(), 2);

    Forget();
    dialogs.AnswerNext(true);
    Click(screen->btnDelete);
    // The lot of the row goes, not its whole box.
    QCOMPARE(peer->Requests(kRemove).last().fparam, QStringLiteral("6020;PLT1;L2;PDA-0007;"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"L1"});
    // The selection is dropped with the old rows. L2 was row 1, and the new list has just row 0,
    // so a kept index would point past the end.
    QCOMPARE(screen->gridLotList->FSelectedRow, -1);
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
  }

  // No pallet was scanned, so there are neither rows nor a selection. The message shows that the
  // empty grid is checked first.
  void deleteOnAnEmptyPallet() {
    auto* screen = Open<TFrmInvTranPalletDeleteItem>();
    QVERIFY(screen);
    Click(screen->btnDelete);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] This is an empty grid."});
    QVERIFY(peer->Requests().isEmpty());
  }

  void unknownPalletIsNoRecord() {
    auto* screen = Open<TFrmInvTranPalletDeleteItem>();
    QVERIFY(screen);
    // No row from the look-up means the label belongs to no pallet, so the screen stops before
    // listing boxes and stays ready for another pallet label.
    peer->Answer(kRemoveExist, TPdaAnswer{});
    ScanFor(screen->editPalletId, QStringLiteral("NOPE"));
    QCOMPARE(dialogs.Messages(), QStringList{"[0] No data found."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QVERIFY(peer->Requests(kRemovePallet).isEmpty());
    QVERIFY(screen->lblPalletId->text().isEmpty());
    QVERIFY(screen->editPalletId->hasFocus());
  }

  // --- Pallet Status Inquiry ---------------------------------------------------------------------
  void statusSumsTheFirstThreeItems() {
    auto* screen = Open<TFrmWipViewPalletStatus>();
    QVERIFY(screen);
    peer->Answer(kStatusBarcode, kPalletOne);
    peer->Answer(kStatusList, {StatusRow("L1", "A", "100"), StatusRow("L2", "B", "250"), StatusRow("L3", "A", "50.5"),
                               StatusRow("L4", "C", "7"), StatusRow("L5", "D", "1")});
    // The scan is a lot, not a pallet id: the look-up sends L3, and the listing uses the PLT1 it
    // returns.
    ScanFor(screen->editBarcode, QStringLiteral("L3"));
    QCOMPARE(peer->Requests(kStatusBarcode).last().fparam, QStringLiteral("6020;L3;"));
    QCOMPARE(peer->Requests(kStatusList).last().fparam, QStringLiteral("6020;PLT1;"));
    QCOMPARE(screen->editPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(screen->gridLotList->rowCount(), 5);
    QStringList summary;
    for (int i = 0; i < 3; ++i) summary << screen->editItem[i]->text() + "=" + screen->editItemQty[i]->text();
    // Quantities are summed by item, in the order the items first appear: A is 100 + 50.5 = 150.5,
    // B is 250 and C is 7. D comes fourth and has no place in the summary, though its row is among
    // the five in the grid. Whole totals show no decimals.
    QCOMPARE(summary, (QStringList{"A=150.5", "B=250", "C=7"}));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(screen->editBarcode->text().isEmpty());
  }

  // A lot without a PQS or box PQS is a lot all the same: its item and quantity count.
  void statusSumsItemsWhenTheFirstLotHasNoPqs() {
    auto* screen = Open<TFrmWipViewPalletStatus>();
    QVERIFY(screen);
    // Field 0 is the PQS and StatusRow already leaves the box PQS empty, so this row has neither.
    // Skipping it would give 20; counting it gives 100 + 20 = 120.
    QStringList bare = StatusRow("L1", "A", "100");
    bare[0] = JsonString("");
    peer->Answer(kStatusBarcode, kPalletOne);
    peer->Answer(kStatusList, {bare, StatusRow("L2", "A", "20")});
    ScanFor(screen->editBarcode, QStringLiteral("PLT1"));
    QCOMPARE(screen->editItem[0]->text() + "=" + screen->editItemQty[0]->text(), QStringLiteral("A=120"));
  }

  void statusOfAnEmptyPalletAndOfNothing() {
    auto* screen = Open<TFrmWipViewPalletStatus>();
    QVERIFY(screen);
    peer->Answer(kStatusBarcode, kPalletOne);
    peer->Answer(kStatusList, TPdaAnswer{});
    ScanFor(screen->editBarcode, QStringLiteral("PLT1"));
    QCOMPARE(screen->editPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(dialogs.Messages(), QStringList{});
    Forget();
    // A scan of spaces counts as blank. It sends no request, and it clears the pallet shown
    // before, so the old result does not look like an answer to this scan.
    ScanFor(screen->editBarcode, QStringLiteral("  "));
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The data to be retrieved is blank."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(screen->editPalletId->text().isEmpty());
    QVERIFY(peer->Requests().isEmpty());
  }

  // The read-only edits only show: a tap on one takes no focus, so no key reaches them.
  void readOnlyEditsTakeNoFocusAndKeepThePallet() {
    auto* screen = Open<TFrmWipViewPalletStatus>();
    QVERIFY(screen);
    peer->Answer(kStatusBarcode, kPalletOne);
    peer->Answer(kStatusList, {StatusRow("L1", "A", "100")});
    ScanFor(screen->editBarcode, QStringLiteral("L1"));
    Forget();
    for (QLineEdit* edit : {screen->editPalletId, screen->editItem[0], screen->editItemQty[0]}) {
      Tap(edit);
      // After each tap, typed or scanned keys still go to the barcode edit.
      QCOMPARE(KeyboardTarget(), screen->editBarcode);
    }
    QVERIFY(peer->Requests().isEmpty());
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(screen->editPalletId->text(), QStringLiteral("PLT1"));
    QCOMPARE(screen->gridLotList->rowCount(), 1);
  }

  // --- Debug mode --------------------------------------------------------------------------------
  void debugModeAddsAndRemovesNothing() {
    // Switched on before the screens open, so that everything they do here runs in debug mode.
    G_DEBUG_MODE = true;
    auto* add = Open<TFrmInvTranPalletMaint>();
    QVERIFY(add);
    ScanFor(add->editPalletId, QStringLiteral("PLT1"));
    QVERIFY(add->gridLotList->rowCount() > 0);
    // The rows are not set up by this test, so their number is taken as found and compared after
    // the refused insert.
    const int rows = add->gridLotList->rowCount();
    Forget();
    ScanFor(add->editLotId, QStringLiteral("NEW-LOT"));
    // The message names the insert that was skipped, and the unchanged row count shows that
    // NEW-LOT was not listed as if it had been added.
    QCOMPARE(dialogs.Messages(), QStringList{"Debug:ActAddPalletBoxInsertAdd"});
    QCOMPARE(add->gridLotList->rowCount(), rows);
    CloseAllScreens();

    auto* create = Open<TFrmInvTranPalletCreate>();
    QVERIFY(create);
    ScanFor(create->editLotId, QStringLiteral("L1"));
    Click(create->btnCreate);
    // An id appears although no request was sent for it.
    QVERIFY(!create->lblPalletId->text().isEmpty());
    // Requests are counted from the last Forget, so this covers the box scanned on the first
    // screen as well as the lot and the create here.
    QVERIFY(peer->Requests().isEmpty());
  }
};

// Supplies a main that creates the QApplication the widgets need and runs the private slots as
// tests. The moc file is included below because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestPallets)
#include "test_pallets.moc"
