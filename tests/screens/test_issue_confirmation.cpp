// Confirmation of Material issue and Return Material through their real widgets, against the
// test middle server over HTTP.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "screens/production/frm_inv_tran_lot_out_confirm.h"
#include "screens/production/frm_inv_tran_lot_return.h"
#include "shell/controls.h"
#include "shell/style.h"
#include "support/screen_test.h"

namespace {
// The tests use these names twice: init() registers an answer under each, and the checks fetch the
// recorded requests by the same name. They must therefore match exactly what the screens send.
const QString kSelectLot = QStringLiteral("fn_pda_confirmation_of_material_issue_select_lot_250513");
const QString kConfirm = QStringLiteral("fn_pda_confirmation_of_material_issue_insert_confirm");
const QString kReturnLot = QStringLiteral("fn_pda_return_material_select_lot");
const QString kReturnSave = QStringLiteral("fn_pda_return_material_select_save");

// An issued lot: lot, box PQS, quantity, request line (number, seq), confirmed before on that line.
struct TIssued {
  // The quantity is kept as text because IssuedRow() puts it into the row as a bare JSON number.
  // An empty box means the lot is not in a box.
  QString lot, box, qty, outNo;
  // Number and sequence together name the request line: L1 and L2 share O1/1, while L3, L4 and L5
  // share O1/2.
  int outSeq;
  // This belongs to the line, not to the lot, so lots of the same line must carry the same value.
  QString confirmed;
};
// The expected totals below are worked out from these figures. A lot's received quantity is what
// its line had confirmed before plus all listed lots of that line: L1 alone gives 30 + 100 = 130,
// and with L2 it is 170. Changing a quantity here changes the expectations of several tests.
const QList<TIssued> kIssued = {{"L1", "", "100", "O1", 1, "30"},
                                {"L2", "", "40", "O1", 1, "30"},
                                {"L3", "", "25", "O1", 2, "0"},
                                {"L4", "PBOX1", "10", "O1", 2, "0"},
                                {"L5", "PBOX1", "10", "O1", 2, "0"}};

// Each cell is a raw JSON token: text goes through JsonString(), while quantities and the sequence
// are written bare so that they arrive as numbers. The order of the cells is the column order the
// screen reads, so a new cell cannot simply be put in between.
QStringList IssuedRow(const TIssued& i) {
  return {JsonString(i.lot),
          JsonString("P910088Q" + i.qty + "S" + i.lot),
          JsonString(i.box),
          i.qty,
          JsonString("KM-C"),
          JsonString("1000"),
          JsonString("Raw"),
          JsonString("8220"),
          JsonString("Line 1"),
          JsonString(i.outNo),
          QString::number(i.outSeq),
          "200",
          i.confirmed,
          JsonString("demo"),
          JsonString("2026-12-14 08:00:00")};
}

// The label is the second field of the parameter string, so "6020;L1;" asks for L1. A box label
// answers with one row per lot in it, PBOX1 with L4 and L5. A label that matches nothing leaves
// the answer without rows, which the screen reports as no data found.
TPdaAnswer IssuedOfLabel(const TPdaRequest& request) {
  const QString barcode = request.fparam.split(';').value(1);
  TPdaAnswer answer;
  // Without the check for an empty box, an empty label would match L1, L2 and L3, which have none.
  for (const TIssued& i : kIssued)
    if (barcode == i.lot || (!i.box.isEmpty() && barcode == i.box)) answer.rows << IssuedRow(i);
  return answer;
}

// Return look-up: a label names its lot, or every lot of its box.
TPdaAnswer ReturnableOfLabel(const TPdaRequest& request) {
  const QString barcode = request.fparam.split(';').value(1);
  TPdaAnswer answer;
  // Three spellings lead to the same lot: L3, its PQS PL3, and for boxed lots the box label. The
  // row carries the PQS whichever was scanned, and that is how the screen can recognise a lot it
  // already lists.
  for (const TIssued& i : kIssued)
    if (barcode == i.lot || barcode == "P" + i.lot || (!i.box.isEmpty() && barcode == i.box))
      answer.rows << QStringList{JsonString("P" + i.lot), JsonString("KM-C"), i.qty, JsonString("8220"),
                                 JsonString("Line 1")};
  return answer;
}

}  // namespace

// Every test opens its own screen, drives it by scans and clicks, and then compares three records:
// the requests the peer received, the cues played and the dialog messages shown.
class TestIssueConfirmation : public TScreenTest {
  Q_OBJECT

  template <class T>
  T* Open() {
    // The qualified call is needed because this Open() hides the inherited one of the same name.
    // The code passed here comes back in the header text, "(WIP)".
    return TScreenTest::Open<T>(QStringLiteral("WIP"));
  }

 private slots:
  void initTestCase() { StartSession(); }

  // Qt Test runs this before every test and before every data row, so an answer replaced by one
  // test is back to normal for the next.
  void init() {
    G_DEBUG_MODE = false;
    peer->AnswerWith(kSelectLot, IssuedOfLabel);
    // An answer without rows is a success for the confirmation, whereas the return save must bring
    // a receipt number in its first cell.
    peer->Answer(kConfirm, {});
    peer->AnswerWith(kReturnLot, ReturnableOfLabel);
    peer->Answer(kReturnSave, {{JsonString("MR000042")}});
    // Comes last, so that each test starts with empty records and can compare them whole.
    Forget();
  }

  void cleanup() { CloseAllScreens(); }

  // --- Confirmation of Material issue ------------------------------------------------------------

  void receivedQuantityPerRequestLine() {
    auto* screen = Open<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Confirmation of Material issue (WIP)"));
    ScanFor(screen->editBarcode, QStringLiteral("L1"));
    QCOMPARE(peer->Requests(kSelectLot).last().fparam, QStringLiteral("6020;L1;"));
    // Line O1/1 had 30 confirmed before and L1 adds 100.
    QCOMPARE(screen->gridLotList->Cell(0, screen->COL_RECEIVE_QTY), QStringLiteral("130"));
    ScanFor(screen->editBarcode, QStringLiteral("L2"));
    ScanFor(screen->editBarcode, QStringLiteral("L3"));
    // L2 raises both rows of line O1/1 to 30 + 100 + 40 = 170, including the row already listed.
    // L3 is on line O1/2, so it counts only its own 25.
    QCOMPARE(Column(screen->gridLotList, screen->COL_RECEIVE_QTY), (QStringList{"170", "170", "25"}));
    QCOMPARE(screen->lblOutNo->text(), QStringLiteral("O1"));
    QCOMPARE(screen->lblMcode->text(), QStringLiteral("KM-C"));
    QCOMPARE(screen->lblScanCount->text(), QStringLiteral("3"));
    // The scanned quantity is the plain sum of the lots, 100 + 40 + 25, without what was confirmed
    // before.
    QCOMPARE(screen->lblScanQty->text(), QStringLiteral("165"));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding, Cue::Dding}));
    // The line of a deleted lot receives less.
    TapCell(screen->gridLotList, 1, screen->COL_MCODE);
    // Row 1 is L2. Without its 40, line O1/1 falls back from 170 to 130, and the scanned quantity
    // from 165 to 125.
    Click(screen->btnDelete);
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L3"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_RECEIVE_QTY), (QStringList{"130", "25"}));
    QCOMPARE(screen->lblScanCount->text(), QStringLiteral("2"));
    QCOMPARE(screen->lblScanQty->text(), QStringLiteral("125"));
    QVERIFY(dialogs.Messages().isEmpty());
  }

  void boxIsScannedAndDeletedAsAWhole() {
    auto* screen = Open<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    ScanFor(screen->editBarcode, QStringLiteral("L3"));
    ScanFor(screen->editBarcode, QStringLiteral("PBOX1"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L3", "L4", "L5"}));
    // All three lots are on line O1/2, where nothing was confirmed before: 25 + 10 + 10 = 45 in
    // each row.
    QCOMPARE(Column(screen->gridLotList, screen->COL_RECEIVE_QTY), (QStringList{"45", "45", "45"}));
    cues.Clear();
    ScanFor(screen->editBarcode, QStringLiteral("PBOX1"));
    ScanFor(screen->editBarcode, QStringLiteral("L4"));
    // Both the box label and the label of a single lot inside it count as already listed.
    QCOMPARE(dialogs.Messages(), QStringList(2, "[info] This barcode is already on the list."));
    QVERIFY(cues.Played().isEmpty());
    // Row 2 is L5, but the deletion takes L4 with it because they share PBOX1. L3 then drops from
    // 45 to its own 25.
    TapCell(screen->gridLotList, 2, screen->COL_MCODE);
    Click(screen->btnDelete);
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"L3"});
    QCOMPARE(Column(screen->gridLotList, screen->COL_RECEIVE_QTY), QStringList{"25"});
    QCOMPARE(screen->lblScanQty->text(), QStringLiteral("25"));
  }

  // With its last row goes the request the list belonged to.
  void deletingEveryRowClearsTheRequestShown() {
    auto* screen = Open<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    ScanFor(screen->editBarcode, QStringLiteral("L1"));
    ScanFor(screen->editBarcode, QStringLiteral("PBOX1"));
    QCOMPARE(screen->lblOutNo->text(), QStringLiteral("O1"));
    // The rows are L1, L4 and L5. Deleting row 2 first removes both box rows and leaves L1 at row
    // 0; the other way round, row 2 would no longer exist for the second tap.
    for (int row : {2, 0}) {  // the box, then the lot
      TapCell(screen->gridLotList, row, screen->COL_MCODE);
      Click(screen->btnDelete);
    }
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QVERIFY(screen->lblOutNo->text().isEmpty());
    QVERIFY(screen->lblMcode->text().isEmpty());
    // The next scan starts from what was confirmed on its line, not from the old list.
    ScanFor(screen->editBarcode, QStringLiteral("L3"));
    // Line O1/2 starts again from 0 + 25. A total left over from the deleted box would show 45.
    QCOMPARE(Column(screen->gridLotList, screen->COL_RECEIVE_QTY), QStringList{"25"});
    QCOMPARE(screen->lblOutNo->text(), QStringLiteral("O1"));
  }

  void confirmationChecksAreSilent() {
    auto* screen = Open<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    // A label of blanks only counts as not entered.
    ScanFor(screen->editBarcode, QStringLiteral("  "));
    Click(screen->btnConfirm);
    Click(screen->btnDelete);
    ScanFor(screen->editBarcode, QStringLiteral("L1"));
    // L1 is listed now but no row was tapped, so a scan by itself does not select its row for
    // deletion.
    Click(screen->btnDelete);
    QCOMPARE(
        dialogs.Messages(),
        (QStringList{"[info] Barcode information was not entered. Please enter the barcode information.",
                     "[info] There is no scanned barcode information.",
                     "[info] There is no scanned barcode information in the grid.", "[info] There are no selected lines."}));
    // The one cue comes from the accepted scan of L1; none of the four refusals plays any.
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(peer->Requests(kConfirm).isEmpty());
  }

  void unknownLabelKeepsTheList() {
    auto* screen = Open<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    ScanFor(screen->editBarcode, QStringLiteral("L1"));
    cues.Clear();
    // No issued lot is named L9, so the look-up answers without rows.
    ScanFor(screen->editBarcode, QStringLiteral("L9"));
    QCOMPARE(dialogs.Messages(), QStringList{"[0] No data found."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(screen->gridLotList->rowCount(), 1);
  }

  void confirmSendsEveryLotAndClears() {
    auto* screen = Open<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    ScanFor(screen->editBarcode, QStringLiteral("L1"));
    ScanFor(screen->editBarcode, QStringLiteral("PBOX1"));
    cues.Clear();
    Click(screen->btnConfirm);
    const QList<TPdaRequest> sent = peer->Requests(kConfirm);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().ftype, QStringLiteral("insert"));
    // The whole list goes out in one request, each lot followed by ":!". The box is sent as its
    // lots L4 and L5, not by its own label.
    QCOMPARE(sent.first().fparam, QStringLiteral("6020;worker7;L1:!L4:!L5:!;"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QVERIFY(screen->lblOutNo->text().isEmpty());
    // After a confirmation the count is blank, not "0".
    QVERIFY(screen->lblScanCount->text().isEmpty());
  }

  void failedConfirmationKeepsTheList() {
    // Replaces the success answer set by init(), and has to be in place before the button is
    // clicked.
    peer->Answer(kConfirm, TPdaAnswer::Exception("IntegrityError", "80038", "confirmed"));
    auto* screen = Open<TFrmInvTranLotOutConfirm>();
    QVERIFY(screen);
    ScanFor(screen->editBarcode, QStringLiteral("L1"));
    cues.Clear();
    Click(screen->btnConfirm);
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(dialogs.Messages().size(), 1);
    QCOMPARE(screen->gridLotList->rowCount(), 1);
  }

  // --- Return Material ---------------------------------------------------------------------------

  void returnByLotPqsAndBox() {
    auto* screen = Open<TFrmInvTranLotReturn>();
    QVERIFY(screen);
    QCOMPARE(screen->cmbReturnType->count(), 2);
    // No return type is chosen in advance, so the worker has to pick one before saving.
    QCOMPARE(screen->cmbReturnType->currentIndex(), -1);
    ScanFor(screen->editPqs, QStringLiteral("L1"));
    QCOMPARE(peer->Requests(kReturnLot).last().fparam, QStringLiteral("6020;L1;"));
    ScanFor(screen->editPqs, QStringLiteral("PL3"));
    ScanFor(screen->editPqs, QStringLiteral("L4"));
    ScanFor(screen->editPqs, QStringLiteral("PBOX1"));  // L4 is listed already: only L5 joins
    // The list shows the PQS for every way of scanning: L1 by lot, PL3 by PQS, L4 by lot and L5
    // through its box.
    QCOMPARE(Column(screen->gridLotList, screen->COL_PQS), (QStringList{"PL1", "PL3", "PL4", "PL5"}));
    QCOMPARE(screen->gridLotList->Cell(0, screen->COL_QTY), QStringLiteral("100"));
    // The box scan that adds only one of its two lots still counts as accepted: four scans, four
    // cues.
    QCOMPARE(cues.Played(), QStringList(4, Cue::Dding));
    cues.Clear();
    ScanFor(screen->editPqs, QStringLiteral("PL3"));
    ScanFor(screen->editPqs, QStringLiteral(" "));
    QCOMPARE(dialogs.Messages(),
             (QStringList{"[info] This barcode is already on the list.", "[info] The data to be retrieved is blank."}));
    // Unlike the confirmation screen, this one plays a cue for a repeated or blank label.
    QCOMPARE(cues.Played(), (QStringList{Cue::Bad, Cue::Bad}));
    QCOMPARE(screen->gridLotList->rowCount(), 4);
  }

  void returnSaveSendsTheTypeAndShowsTheReceipt() {
    auto* screen = Open<TFrmInvTranLotReturn>();
    QVERIFY(screen);
    Click(screen->btnSave);
    ScanFor(screen->editPqs, QStringLiteral("L1"));
    ScanFor(screen->editPqs, QStringLiteral("L2"));
    Click(screen->btnSave);
    // The first click finds an empty list; the second finds lots but no return type. Neither
    // reaches the server.
    QCOMPARE(dialogs.Messages(), (QStringList{"[info] There is no scanned barcode information.",
                                              "[info] There is no selected combo box content."}));
    QVERIFY(peer->Requests(kReturnSave).isEmpty());
    ChooseCode(screen->cmbReturnType, "F");
    // Choosing the type hands the keyboard back to the label edit, so scanning can go on without a
    // tap.
    QCOMPARE(KeyboardTarget(), screen->editPqs);
    cues.Clear();
    dialogs.Clear();
    Click(screen->btnSave);
    const QList<TPdaRequest> sent = peer->Requests(kReturnSave);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().ftype, QStringLiteral("commit"));
    // The lots are named by PQS here, and the worker comes after the list, the reverse of the
    // confirmation's order.
    QCOMPARE(sent.first().fparam, QStringLiteral("6020;F;PL1:!PL2:!;worker7;"));
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(screen->lblReturnRequestNo->text(), QStringLiteral("MR000042"));
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(screen->cmbReturnType->currentIndex(), -1);
    // The receipt stays until the next scan.
    ScanFor(screen->editPqs, QStringLiteral("L3"));
    QVERIFY(screen->lblReturnRequestNo->text().isEmpty());
  }

  // Beside each label, how much of it goes back, read without scrolling sideways, with labels as
  // long as the plant's.
  void returnListShowsWhatDecidesInView_data() {
    QTest::addColumn<bool>("handheld");
    QTest::newRow("plain style") << false;
    QTest::newRow("the handheld's style") << true;
  }
  void returnListShowsWhatDecidesInView() {
    QFETCH(bool, handheld);
    const THandheldLook look(handheld);
    // The answer echoes the scanned label as the PQS, so the column has to hold the full 30
    // characters of the labels below.
    peer->AnswerWith(kReturnLot, [](const TPdaRequest& request) {
      return TPdaAnswer{{JsonString(request.fparam.split(';').value(1)), JsonString("KM-C30002"), "100", JsonString("8220"),
                         JsonString("Line 1 material store")}};
    });
    auto* screen = Open<TFrmInvTranLotReturn>();
    QVERIFY(screen);
    ScanFor(screen->editPqs, QStringLiteral("P910088Q100S250220010004116300"));
    ScanFor(screen->editPqs, QStringLiteral("P960001Q100S250512010002116300"));
    QCOMPARE(OutOfView(screen->gridLotList, {screen->COL_PQS, screen->COL_QTY}), QStringList{});
    if (handheld) SaveScreenshot(QStringLiteral("FrmInvTranLotReturn-WIP-lots"));
  }

  // Every answer the screen cannot use is told, with its cue: the save may have been booked.
  void unusableAnswersAreRefused_data() {
    QTest::addColumn<QString>("fname");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<QString>("message");
    const QString noData = QStringLiteral("[0] No data found.");
    // The row is complete except for its empty PQS. It must not join the list, so only L1, scanned
    // beforehand, remains.
    QTest::newRow("lot without PQS") << kReturnLot
                                     << TPdaAnswer{{JsonString(""), JsonString("KM-C"), "5", JsonString("8220"),
                                                    JsonString("L")}}
                                     << 1 << noData;
    QTest::newRow("save without receipt") << kReturnSave << TPdaAnswer{{JsonString("")}} << 1 << noData;
    QTest::newRow("save without row") << kReturnSave << TPdaAnswer{} << 1 << noData;
    TPdaAnswer narrowRow{{JsonString("MR000042")}};
    // The row holds one cell while the answer claims two columns. The message names the function
    // and warns that the save may have gone through.
    narrowRow.columnCount = 2;
    QTest::newRow("save row narrower than its columns") << kReturnSave << narrowRow << 1
                                                        << "[" + kReturnSave +
                                                               "] The server's answer does not have the expected columns. "
                                                               "It may have been saved: check before doing it again.";
    TPdaAnswer negativeColumns{{JsonString("MR000042")}};
    negativeColumns.columnCount = -1;
    // An envelope that cannot be read is an unreadable answer to work sent: it may have been saved.
    QTest::newRow("save with a negative column count")
        << kReturnSave << negativeColumns << 1
        << R"(Error parsing PDA response: The value of key "Column Count" is implausible: -1 It may have been saved: check before doing it again.)";
  }

  void unusableAnswersAreRefused() {
    QFETCH(QString, fname);
    QFETCH(TPdaAnswer, answer);
    QFETCH(int, rowsAfter);
    QFETCH(QString, message);
    auto* screen = Open<TFrmInvTranLotReturn>();
    QVERIFY(screen);
    ScanFor(screen->editPqs, QStringLiteral("L1"));
    // Set only after L1 was scanned, because the row that spoils the look-up would otherwise keep
    // L1 off the list too.
    peer->Answer(fname, answer);
    // Without a type the save would stop at the screen's own check and never meet the unusable
    // answer.
    ChooseCode(screen->cmbReturnType, "R");
    cues.Clear();
    if (fname == kReturnLot)
      ScanFor(screen->editPqs, QStringLiteral("L7"));
    else
      Click(screen->btnSave);
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    // The listed lot stays in every case, so the worker can check and try again.
    QCOMPARE(screen->gridLotList->rowCount(), rowsAfter);
    QVERIFY(screen->lblReturnRequestNo->text().isEmpty());
  }
};

// Supplies main() with the application object the widgets need. The .moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestIssueConfirmation)
#include "test_issue_confirmation.moc"
