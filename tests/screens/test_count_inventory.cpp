// Count Inventory through its real widgets, against the test middle server over HTTP.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/text.h"
#include "screens/material/frm_inv_tran_stock_lot_confirm.h"
#include "shell/style.h"
#include "support/screen_test.h"

namespace {
const QString kOper = QStringLiteral("fn_pda_count_inventory_%1_select_oper_250528");
const QString kList = QStringLiteral("fn_pda_count_inventory_%1_select_list_250528");
const QString kCountLot = QStringLiteral("fn_pda_count_inventory_%1_select_count_lot_250528");
const QString kQty = QStringLiteral("fn_pda_count_inventory_%1_select_qty_250528");

// One answer row of the count list: item, qty, lot, PQS, box PQS, warehouse, rack, pallet, counted.
QStringList CountRow(const QString& lot, const QString& counted, const QString& box = QString(),
                     const QString& warehouse = QStringLiteral("1000")) {
  return {JsonString("KM-C30002"), "100",
          JsonString(lot),         JsonString("P910088Q100S" + lot),
          JsonString(box),         JsonString(warehouse),
          JsonString("A-01-01"),   JsonString(""),
          JsonString(counted)};
}
TPdaAnswer Counters(int listed, int counted) { return {{QString::number(listed), QString::number(counted)}}; }

}  // namespace

class TestCountInventory : public TScreenTest {
  Q_OBJECT
  TFrmInvTranStockLotConfirm* screen = nullptr;
  const QString today = DateText(QDate::currentDate());

  void Open(const QString& category) {
    CloseAllScreens();
    screen = TForm::Open<TFrmInvTranStockLotConfirm>(category);
    QVERIFY(WaitForTasks());
    Forget();
  }

  // A label scanned where the screen readies it: the count edit.
  void Scan(const QString& text) { ScanFor(screen->editCountLotId, text); }

  // The worker taps the combo, then the warehouse in its list; its count list loads.
  void ChooseWarehouse(const QString& code) {
    ChooseCode(screen->cmbWarehouse, code);
    QVERIFY(WaitForTasks());
  }

 private slots:
  void initTestCase() { StartSession(); }

  void init() {
    G_DEBUG_MODE = false;
    for (const QString c : {"inv", "shp"}) {
      peer->Answer(kOper.arg(c), {{JsonString("9220.Sales warehouse A")}, {JsonString("9240.Sales warehouse B")}});
      peer->Answer(kList.arg(c), {CountRow("L1", "N", "BOX1"), CountRow("L2", "N", "BOX1"), CountRow("L3", "Y")});
      peer->Answer(kCountLot.arg(c), {CountRow("L1", "Y", "BOX1"), CountRow("L2", "Y", "BOX1")});
      peer->Answer(kQty.arg(c), Counters(3, 3));
    }
    Open(QStringLiteral("INV"));
  }

  void cleanup() { CloseAllScreens(); }

  void opensWithTheDaysListAndCounters_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("warehouseLine");
    QTest::newRow("INV") << "INV" << false;
    QTest::newRow("SHP") << "SHP" << true;
  }

  void opensWithTheDaysListAndCounters() {
    QFETCH(QString, category);
    QFETCH(bool, warehouseLine);
    peer->Answer(kQty.arg(category.toLower()), Counters(3, 1));
    CloseAllScreens();
    peer->ClearRequests();
    screen = TForm::Open<TFrmInvTranStockLotConfirm>(category);
    QVERIFY(WaitForTasks());
    const QString c = category.toLower();
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Count Inventory (%1)").arg(category));
    QCOMPARE(screen->lblRegDate->text(), today);
    QCOMPARE(screen->cmbWarehouse->isVisible(), warehouseLine);
    QCOMPARE(Fparams(kOper.arg(c)), warehouseLine ? QStringList{"6020;S004;"} : QStringList{});
    // Without a chosen warehouse the first inquiry covers the whole area.
    QCOMPARE(Fparams(kList.arg(c)), QStringList{"6020;" + today + ";;COUNT;worker7;"});
    QCOMPARE(peer->Requests(kList.arg(c)).first().ftype, QStringLiteral("commit"));
    QCOMPARE(Fparams(kQty.arg(c)), QStringList{"6020;" + today + ";;"});
    QCOMPARE(peer->Requests(kQty.arg(c)).first().ftype, QStringLiteral("select"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_COUNT_YN), (QStringList{"N", "N", "Y"}));
    QCOMPARE(screen->gridLotList->Cell(0, screen->COL_BOX_PQS), QStringLiteral("BOX1"));
    QCOMPARE(screen->lblTarget->text(), QStringLiteral("3"));
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("1"));
    QVERIFY(cues.Played().isEmpty());
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(screen->cmbWarehouse->currentIndex(), -1);
    QVERIFY(screen->editCountLotId->hasFocus());
  }

  void countersShareTheirOwnRow() {
    // The warehouse line is hidden under INV; the counters still take a quarter of the width each.
    const QList<QLabel*> counters{screen->lblCaptionCounting, screen->lblCounting, screen->lblCaptionTarget,
                                  screen->lblTarget};
    for (QLabel* label : counters) {
      QVERIFY2(label->width() > screen->width() / 5, qPrintable(label->objectName()));
      QVERIFY(qAbs(label->width() - counters.first()->width()) <= 1);
    }
  }

  void boxLabelCountsAllItsLotsInPlace() {
    Scan(QStringLiteral("  BOX1 "));
    QCOMPARE(Fparams(kCountLot.arg("inv")), QStringList{"6020;" + today + ";;BOX1;worker7;"});
    QCOMPARE(peer->Requests(kCountLot.arg("inv")).first().ftype, QStringLiteral("commit"));
    QCOMPARE(Fparams(kQty.arg("inv")), QStringList{"6020;" + today + ";;"});
    // Each lot once, with its new mark.
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_COUNT_YN), (QStringList{"Y", "Y", "Y"}));
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("3"));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QVERIFY(screen->editCountLotId->text().isEmpty());
    QVERIFY(screen->btnInquiry->isEnabled());
  }

  void lotOffTheListIsAddedOnce() {
    peer->Answer(kCountLot.arg("inv"), {CountRow("L9", "Y")});
    Scan(QStringLiteral("L9"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"L1", "L2", "L3", "L9"}));
  }

  void pqsLabelIsSentNormalised() {
    Scan(QStringLiteral("PM-100Q10S2506018001"));
    const QString sent = Fparams(kCountLot.arg("inv")).last();
    QVERIFY2(sent.startsWith("6020;" + today + ";;") && !sent.contains("PM-100Q10S2506018001"), qPrintable(sent));
  }

  void refusedScans_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("registrations");
    QTest::newRow("blank") << "  " << TPdaAnswer{} << Cue::Bad << "[info] The Lot Id to be searched is blank." << 0;
    QTest::newRow("counted already") << "L3" << TPdaAnswer::Exception("IntegrityError", "80019", "counted") << Cue::Ng1
                                     << "[IntegrityError] This data has already been inventory counted." << 1;
    QTest::newRow("other warehouse") << "M0000042" << TPdaAnswer::Exception("IntegrityError", "80018", "not listed")
                                     << Cue::Ng1 << "[IntegrityError] This data is not in the inventory list." << 1;
    QTest::newRow("unknown lot") << "X1" << TPdaAnswer{} << Cue::Ng1 << "[0] No data found." << 1;
  }

  void refusedScans() {
    QFETCH(QString, scan);
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, cue);
    QFETCH(QString, message);
    QFETCH(int, registrations);
    peer->Answer(kCountLot.arg("inv"), answer);
    Scan(scan);
    QCOMPARE(peer->Requests(kCountLot.arg("inv")).size(), registrations);
    QVERIFY(peer->Requests(kQty.arg("inv")).isEmpty());
    QCOMPARE(cues.Played(), QStringList{cue});
    QCOMPARE(dialogs.Messages(), QStringList{message});
    QCOMPARE(Column(screen->gridLotList, screen->COL_COUNT_YN), (QStringList{"N", "N", "Y"}));
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("3"));
    QVERIFY(screen->editCountLotId->text().isEmpty());
    QVERIFY(screen->editCountLotId->hasFocus());
  }

  void countedLotStaysCountedWhenTheCountersFail() {
    peer->Answer(kQty.arg("inv"), TPdaAnswer::Status(503));
    Scan(QStringLiteral("L1"));
    QCOMPARE(Column(screen->gridLotList, screen->COL_COUNT_YN), (QStringList{"Y", "Y", "Y"}));
    // The counter failure is told, and the scan is still accepted: the worker moves on.
    QCOMPARE(cues.Played(), (QStringList{Cue::Ng1, Cue::Dding}));
    QCOMPARE(dialogs.Messages().size(), 1);
    QVERIFY(dialogs.Messages().first().startsWith('[' + kQty.arg("inv") + "] "));
    QVERIFY(screen->editCountLotId->text().isEmpty());
  }

  // Whether a lot is counted is seen at a glance: its row takes the counted colour while the lots
  // still to count stay white, and "Count Yn" is read beside what the lot is without scrolling
  // sideways.
  void countedLotsAreMarkedAndInView_data() {
    QTest::addColumn<bool>("handheld");
    QTest::newRow("plain style") << false;
    QTest::newRow("the handheld's style") << true;
  }
  void countedLotsAreMarkedAndInView() {
    QFETCH(bool, handheld);
    const THandheldLook look(handheld);
    const QString box = QStringLiteral("P930011Q400S250410029001116165");
    peer->Answer(kList.arg("inv"),
                 {CountRow("M0000006", "N", box), CountRow("M0000007", "N", box), CountRow("M0000009", "Y")});
    peer->Answer(kCountLot.arg("inv"), {CountRow("M0000006", "Y", box), CountRow("M0000007", "Y", box)});
    Open(QStringLiteral("INV"));
    // The colour each row is painted in, read beside its "Count Yn".
    const auto painted = [this] {
      const QImage picture = screen->gridLotList->viewport()->grab().toImage();
      const qreal scale = picture.devicePixelRatio();
      QList<QRgb> colours;
      for (int row = 0; row < screen->gridLotList->rowCount(); ++row) {
        const QRect cell = screen->gridLotList->visualRect(screen->gridLotList->model()->index(row, screen->COL_COUNT_YN));
        colours << picture.pixel(qRound((cell.right() - 4) * scale), qRound(cell.center().y() * scale));
      }
      return colours;
    };
    const QRgb counted = TFrmInvTranStockLotConfirm::kCountedColour.rgb();
    const QRgb white = QColor(Qt::white).rgb();
    QCOMPARE(painted(), (QList<QRgb>{white, white, counted}));
    QCOMPARE(OutOfView(screen->gridLotList, {screen->COL_COUNT_YN, screen->COL_MCODE, screen->COL_QTY, screen->COL_LOT}),
             QStringList{});
    Scan(box);
    QCOMPARE(painted(), (QList<QRgb>{counted, counted, counted}));
    if (handheld) SaveScreenshot(QStringLiteral("FrmInvTranStockLotConfirm-INV-counted"));
    // The marks follow the list shown, not the rows that were there before.
    peer->Answer(kList.arg("inv"), {CountRow("M0000010", "N"), CountRow("M0000011", "N")});
    Click(screen->btnInquiry);
    QCOMPARE(painted().size(), 2);
    QVERIFY(!painted().contains(counted));
  }

  void emptyListShowsZeroCounters() {
    peer->Answer(kList.arg("inv"), {});
    peer->Answer(kQty.arg("inv"), Counters(0, 0));
    Click(screen->btnInquiry);
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QCOMPARE(screen->lblTarget->text(), QStringLiteral("0"));
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("0"));
    QVERIFY(cues.Played().isEmpty());
    QVERIFY(dialogs.Messages().isEmpty());
  }

  void otherWarehouseBringsItsListAndTakesTheScans() {
    Open(QStringLiteral("SHP"));
    peer->Answer(kList.arg("shp"), {CountRow("F1", "N", "", "9240")});
    peer->Answer(kQty.arg("shp"), Counters(1, 0));
    ChooseWarehouse(QStringLiteral("9240"));
    QCOMPARE(Fparams(kList.arg("shp")), QStringList{"6020;" + today + ";9240;COUNT;worker7;"});
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), QStringList{"F1"});
    QCOMPARE(screen->lblTarget->text(), QStringLiteral("1"));
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("0"));

    peer->Answer(kCountLot.arg("shp"), {CountRow("F1", "Y", "", "9240")});
    peer->Answer(kQty.arg("shp"), Counters(1, 1));
    Scan(QStringLiteral("F1"));
    QCOMPARE(Fparams(kCountLot.arg("shp")), QStringList{"6020;" + today + ";9240;F1;worker7;"});
    QCOMPARE(Fparams(kQty.arg("shp")).last(), "6020;" + today + ";9240;");
    QCOMPARE(Column(screen->gridLotList, screen->COL_COUNT_YN), QStringList{"Y"});
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("1"));
  }

  void scanGoesToTheWarehouseShownEvenWhenItsListFailed() {
    // The area's list is gone from the screen the moment 9240 is chosen; when the list of 9240
    // cannot be loaded, the scans still belong to the warehouse shown.
    Open(QStringLiteral("SHP"));
    peer->AnswerNext(kList.arg("shp"), TPdaAnswer::Exception("IntegrityError", "80001", "busy"));
    ChooseWarehouse(QStringLiteral("9240"));
    QCOMPARE(Fparams(kList.arg("shp")), QStringList{"6020;" + today + ";9240;COUNT;worker7;"});
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    Scan(QStringLiteral("L1"));
    QCOMPARE(Fparams(kCountLot.arg("shp")), QStringList{"6020;" + today + ";9240;L1;worker7;"});
  }

  // The broom empties the list, the counters and the scan, and keeps the warehouse shown: the
  // scans after it, their counters and the next inquiry all belong to that warehouse.
  void clearEmptiesListAndCountersAndKeepsTheWarehouse() {
    Open(QStringLiteral("SHP"));
    ChooseWarehouse(QStringLiteral("9220"));
    QTest::keyClicks(KeyboardTarget(), QStringLiteral("L1"));  // a label begun, no Enter yet
    QCOMPARE(screen->editCountLotId->text(), QStringLiteral("L1"));
    peer->ClearRequests();
    Click(screen->btnClear);
    QCOMPARE(screen->gridLotList->rowCount(), 0);
    QVERIFY(screen->lblTarget->text().isEmpty());
    QVERIFY(screen->lblCounting->text().isEmpty());
    QVERIFY(screen->editCountLotId->text().isEmpty());
    QCOMPARE(screen->cmbWarehouse->currentText(), QStringLiteral("9220.Sales warehouse A"));
    QVERIFY(peer->Requests().isEmpty());

    Scan(QStringLiteral("L1"));
    QCOMPARE(Fparams(kCountLot.arg("shp")), QStringList{"6020;" + today + ";9220;L1;worker7;"});
    QCOMPARE(Fparams(kQty.arg("shp")), QStringList{"6020;" + today + ";9220;"});
    Click(screen->btnInquiry);
    QCOMPARE(Fparams(kList.arg("shp")), QStringList{"6020;" + today + ";9220;COUNT;worker7;"});
  }

  // The warehouse cannot change under a scan: the combo is locked and a tap on it is dropped while
  // the lot is counted, and a label scanned meanwhile is counted on the same list after it.
  void scanDuringACountStaysOnTheListShown() {
    Open(QStringLiteral("SHP"));
    ChooseWarehouse(QStringLiteral("9220"));
    Forget();
    TPdaAnswer held{CountRow("L1", "Y", "", "9220")};
    held.whileHeld = [&] {
      QVERIFY(!screen->cmbWarehouse->isEnabled());
      Tap(screen->cmbWarehouse);
      QVERIFY(!screen->cmbWarehouse->view()->isVisible());
      ScanLabel(QStringLiteral("L2"));
    };
    peer->AnswerNext(kCountLot.arg("shp"), held);
    Scan(QStringLiteral("L1"));
    QCOMPARE(CodePart(screen->cmbWarehouse->currentText()), QStringLiteral("9220"));
    QVERIFY(peer->Requests(kList.arg("shp")).isEmpty());
    QCOMPARE(Fparams(kCountLot.arg("shp")),
             (QStringList{"6020;" + today + ";9220;L1;worker7;", "6020;" + today + ";9220;L2;worker7;"}));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
  }

  // A tap on a row or a warehouse chosen leaves the keyboard where the next label belongs; a label
  // scanned while the chosen warehouse's list loads is counted on that list once it is shown.
  void labelAfterATapIsCounted_data() {
    QTest::addColumn<bool>("chooseWarehouse");
    QTest::newRow("row tapped") << false;
    QTest::newRow("warehouse chosen") << true;
  }
  void labelAfterATapIsCounted() {
    QFETCH(bool, chooseWarehouse);
    Open(QStringLiteral("SHP"));
    QString warehouse;
    if (chooseWarehouse) {
      warehouse = QStringLiteral("9240");
      peer->HoldNextRequest([] { ScanLabel(QStringLiteral("L1")); });
      ChooseWarehouse(warehouse);
      QCOMPARE(Fparams(kList.arg("shp")), QStringList{"6020;" + today + ";9240;COUNT;worker7;"});
    } else {
      TapCell(screen->gridLotList, 2, screen->COL_MCODE);
      QCOMPARE(screen->gridLotList->FSelectedRow, 2);
      Scan(QStringLiteral("L1"));
    }
    QCOMPARE(Fparams(kCountLot.arg("shp")), QStringList{"6020;" + today + ";" + warehouse + ";L1;worker7;"});
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(dialogs.Messages().isEmpty());
    QCOMPARE(screen->gridLotList->Cell(0, screen->COL_COUNT_YN), QStringLiteral("Y"));
    QCOMPARE(QApplication::focusWidget(), screen->editCountLotId);
  }

  // A refusal box takes no scan: a label scanned while it is up is counted once the worker has
  // closed it.
  void labelWhileARefusalIsUpIsCountedAfterIt() {
    peer->AnswerNext(kCountLot.arg("inv"), TPdaAnswer::Exception("IntegrityError", "80019", "counted"));
    dialogs.WhileNextBoxUp([] { ScanLabel(QStringLiteral("L1")); });
    Scan(QStringLiteral("L3"));
    QCOMPARE(dialogs.Messages(), QStringList{"[IntegrityError] This data has already been inventory counted."});
    QCOMPARE(Fparams(kCountLot.arg("inv")),
             (QStringList{"6020;" + today + ";;L3;worker7;", "6020;" + today + ";;L1;worker7;"}));
    QCOMPARE(cues.Played(), (QStringList{Cue::Ng1, Cue::Dding}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_COUNT_YN), (QStringList{"Y", "Y", "Y"}));
    QCOMPARE(screen->lblCounting->text(), QStringLiteral("3"));
  }

  void debugModeRegistersNothing() {
    G_DEBUG_MODE = true;
    Open(QStringLiteral("SHP"));
    QVERIFY(screen->gridLotList->rowCount() > 0);
    QVERIFY(!screen->lblTarget->text().isEmpty());
    Scan(screen->gridLotList->Cell(0, screen->COL_LOT));
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QVERIFY(peer->Requests().isEmpty());
  }

  // A screen left open over midnight: the first scan of the new day is not sent against
  // yesterday's list (the server refuses it); the worker is told the day changed, the new day's
  // list is shown, and the label scanned again is counted on it.
  void screenOpenOverMidnightMovesToTheNewDay() {
    const QDateTime lateEvening(QDate(2026, 12, 19), QTime(23, 59, 30));
    SetSessionClockForTesting(lateEvening);
    Open(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
    QCOMPARE(screen->lblRegDate->text(), QStringLiteral("2026-12-19"));
    Forget();
    SetSessionClockForTesting(lateEvening.addSecs(60));
    ScanFor(screen->editCountLotId, QStringLiteral("L1"));
    QCOMPARE(dialogs.Messages(),
             QStringList{"[info] The day has changed: the count list of the new day is shown. Scan the label again."});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
    QVERIFY(Fparams(kCountLot.arg("inv")).isEmpty());
    QCOMPARE(Fparams(kList.arg("inv")), QStringList{"6020;2026-12-20;;COUNT;worker7;"});
    QCOMPARE(screen->lblRegDate->text(), QStringLiteral("2026-12-20"));
    ScanFor(screen->editCountLotId, QStringLiteral("L1"));
    QCOMPARE(Fparams(kCountLot.arg("inv")), QStringList{"6020;2026-12-20;;L1;worker7;"});
    SetSessionClockForTesting(QDateTime());
  }
};

QTEST_MAIN(TestCountInventory)
#include "test_count_inventory.moc"
