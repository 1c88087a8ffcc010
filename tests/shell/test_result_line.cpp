// The result line under the header of every work screen: what became of the last scan or commit,
// in words and colour, beside the cue and the boxes, driven as a worker drives the screens against
// the scripted middle server.
#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

#include "core/cues.h"
#include "core/messages.h"
#include "core/session.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "screens/material/frm_inv_tran_lot_etc_out.h"
#include "screens/material/frm_inv_tran_pallet_create.h"
#include "screens/production/frm_inv_tran_iqc_sample_lot.h"
#include "screens/production/frm_ras_mold_out.h"
#include "shell/dialogs.h"
#include "shell/screen_registry.h"
#include "shell/style.h"
#include "support/sample_answers.h"
#include "support/screen_test.h"

namespace {
const QString kIqcLot = QStringLiteral("fn_pda_lot_designation_for_iqc_inv_select_lot");
const QString kIqcRegister = QStringLiteral("fn_pda_lot_designation_for_iqc_inv_update_register");
const QString kEtcSuppliers = QStringLiteral("fn_pda_other_outbound_material_select_erp_supplier_code");
const QString kEtcTypes = QStringLiteral("fn_pda_other_outbound_material_select_erp_etc_out_type");
const QString kEtcLot = QStringLiteral("fn_pda_other_outbound_material_inv_select_lot_250604");
const QString kEtcOut = QStringLiteral("fn_pda_other_outbound_material_inv_insert_execution");
const QString kMouldLookUp = QStringLiteral("fn_pda_mold_outbound_select_moldno");
const QString kMouldOut = QStringLiteral("fn_pda_mold_outbound_insert_execution");
const QString kPalletLot = QStringLiteral("fn_pda_create_pallet_inv_select_lot_250520");
const QString kPalletCreate = QStringLiteral("fn_pda_create_pallet_inv_select_create");
const QString kMoveTo = QStringLiteral("fn_pda_warehouse_move_inv_select_to_oper_250522");
const QString kMoveLot = QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604");
const QString kMove = QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522");

// What a worker reads off the line's colour.
QString ColourOf(const QLabel* line) {
  const QColor text = line->palette().color(line->foregroundRole());
  const int hue = text.hslHue();
  if (hue <= 20 || hue >= 340) return QStringLiteral("red");
  if (hue >= 80 && hue <= 160) return QStringLiteral("green");
  return QStringLiteral("other");
}

// The current test row as a picture's name.
QString PictureName() {
  return QString(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
}

// One screen walked through: a label scanned into the focus, the screen's commit as the worker
// makes it, and the same commit again on the emptied screen, which refuses it.
struct TWalk {
  std::function<TWorkScreen*()> open;
  QString label;
  std::function<void(TWorkScreen*)> commit;
};
}  // namespace
Q_DECLARE_METATYPE(TWalk)

class TestResultLine : public TScreenTest {
  Q_OBJECT

  static QString LineOf(const TWorkScreen* screen) { return screen->lblResult->text(); }
  static QString OutcomeOf(const TWorkScreen* screen) { return screen->lblResult->property("outcome").toString(); }

 private slots:
  void initTestCase() {
    ApplyHandheldStyle(*qApp);
    StartSession();
    peer->Answer(kIqcLot,
                 {JsonStrings({"6020", "M0000010", "P920145Q250SM0000010", "181600001"})
                  << "2" << JsonStrings({"KM-T10045", "1000", "2025-05-16", "14:22:05"}) << "1250.5" << JsonString("RW")});
    peer->Answer(kIqcRegister, {});
    peer->Answer(kEtcSuppliers, {JsonStrings({"116300", "Hanbit Components"})});
    peer->Answer(kEtcTypes, {JsonStrings({"901", "Scrap"})});
    peer->AnswerWith(kEtcLot, OutLotsOfLabel);
    peer->Answer(kEtcOut, {});
    peer->Answer(kMouldLookUp, {JsonStrings({"AS-1", "MD-1", "Housing mould 1", "YS", "SC", "MR-01"})});
    peer->Answer(kMouldOut, {});
    peer->Answer(kPalletLot,
                 {JsonStrings({"M-100"}) << "10" << JsonStrings({"L1", "PM-100Q10SL1", "MI", "1000", "SP-1", ""}),
                  JsonStrings({"M-100"}) << "10" << JsonStrings({"L2", "PM-100Q10SL2", "MI", "1000", "SP-1", ""})});
    peer->Answer(kPalletCreate, {{JsonString("PLT000777")}});
    peer->Answer(kMoveTo, {{JsonString("8220.Finished goods")}, {JsonString("9200.Spare parts")}});
    peer->Answer(kMoveLot,
                 {JsonStrings({"M-100"}) << "12.5" << JsonStrings({"L1", "PM-100Q12SL1", "MI", "8220", "SP-1", "A-01"})});
    peer->Answer(kMove, {});
  }

  void init() {
    G_DEBUG_MODE = false;
    G_LANG = QStringLiteral("en");
    Forget();
  }

  void cleanup() {
    G_LANG = QStringLiteral("en");
    CloseAllScreens();
  }

  // The line after a scan, a commit, and the commit refused on the emptied screen: the screen's own
  // words where it has them, the framework's otherwise (Warehouse Move), in the session language;
  // the refusal in the words of its box. The broom empties the line.
  void lineTellsTheLastOutcome_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<TWalk>("walk");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("done");
    QTest::addColumn<QString>("refusedKey");
    QTest::newRow("Lot designation for IQC")
        << "en"
        << TWalk{[] { return TForm::Open<TFrmInvTranIqcSampleLot>(QStringLiteral("INV")); }, "M0000010",
                 [](TWorkScreen* s) { Click(static_cast<TFrmInvTranIqcSampleLot*>(s)->btnRegister); }}
        << "M0000010 accepted"
        << "M0000010 designated for IQC"
        << "EmptyLotId";
    QTest::newRow("Lot designation for IQC, Korean")
        << "ko"
        << TWalk{[] { return TForm::Open<TFrmInvTranIqcSampleLot>(QStringLiteral("INV")); }, "M0000010",
                 [](TWorkScreen* s) { Click(static_cast<TFrmInvTranIqcSampleLot*>(s)->btnRegister); }}
        << QStringLiteral("M0000010 확인됨") << QStringLiteral("M0000010 IQC 지정 완료") << "EmptyLotId";
    QTest::newRow("Other Outbound, a box of two lots")
        << "en"
        << TWalk{[] { return TForm::Open<TFrmInvTranLotEtcOut>(QStringLiteral("INV")); }, "BOX-1",
                 [](TWorkScreen* s) { Click(static_cast<TFrmInvTranLotEtcOut*>(s)->btnExecution); }}
        << "M1, M2 listed"
        << "M1, M2 taken out of stock"
        << "NoScanBarcode";
    QTest::newRow("Mold Outbound") << "en"
                                   << TWalk{[] { return TForm::Open<TFrmRasMoldOut>(QStringLiteral("RAS")); }, "MD-1",
                                            [](TWorkScreen* s) { Click(static_cast<TFrmRasMoldOut*>(s)->btnExecution); }}
                                   << "MD-1 accepted"
                                   << "MD-1 taken out"
                                   << "EmptyData";
    QTest::newRow("Create Pallet") << "en"
                                   << TWalk{
                                          [] { return TForm::Open<TFrmInvTranPalletCreate>(QStringLiteral("INV")); },
                                          "PM-100Q10SL1",
                                          [](TWorkScreen* s) { Click(static_cast<TFrmInvTranPalletCreate*>(s)->btnCreate); }}
                                   << "L1, L2 listed"
                                   << "Pallet PLT000777 created: L1, L2"
                                   << "EmptyGrid";
    QTest::newRow("Warehouse Move, the framework's words")
        << "en"
        << TWalk{[] { return TForm::Open<TFrmInvTranLotChangeStock>(QStringLiteral("INV")); }, "PM-100Q12SL1",
                 [](TWorkScreen* s) {
                   auto* move = static_cast<TFrmInvTranLotChangeStock*>(s);
                   ChooseCode(move->cmbToWarehouse, "9200");
                   Click(move->btnMove);  // and Yes to the question
                 }}
        << "PM-100Q12SL1 accepted"
        << "The task was completed successfully."
        << "EmptyGrid";
  }

  void lineTellsTheLastOutcome() {
    QFETCH(QString, language);
    QFETCH(TWalk, walk);
    QFETCH(QString, refusedKey);
    G_LANG = language;
    TWorkScreen* screen = walk.open();
    QVERIFY(WaitForTasks());
    QVERIFY(LineOf(screen).isEmpty());
    QVERIFY(OutcomeOf(screen).isEmpty());

    Scan(walk.label);
    QTEST(LineOf(screen), "taken");
    QCOMPARE(OutcomeOf(screen), QStringLiteral("taken"));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("green"));

    walk.commit(screen);
    QTEST(LineOf(screen), "done");
    QCOMPARE(OutcomeOf(screen), QStringLiteral("done"));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("green"));
    SaveScreenshot(QStringLiteral("ResultLine-done-") + PictureName());

    dialogs.Clear();
    walk.commit(screen);
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage(refusedKey)});
    QCOMPARE(LineOf(screen), dialogs.Messages().value(0));  // the box's own words
    QCOMPARE(OutcomeOf(screen), QStringLiteral("failed"));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("red"));
    SaveScreenshot(QStringLiteral("ResultLine-refused-") + PictureName());

    Click(screen->btnClear);
    QVERIFY(LineOf(screen).isEmpty());
    QVERIFY(OutcomeOf(screen).isEmpty());
  }

  // A scan the server fails and a scan refused on the device are red in their boxes' words; the
  // next good scan replaces them; work whose answer is lost reads as possibly saved.
  void failuresAndRefusalsAreRedUntilTheNextScan() {
    auto* screen = TForm::Open<TFrmInvTranLotEtcOut>(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
    peer->AnswerNext(kEtcLot, TPdaAnswer::Exception("DataError", "80099", "the lot is being counted"));
    Scan("N1");
    QCOMPARE(dialogs.Messages().size(), 1);
    QVERIFY(dialogs.Messages().value(0).contains("the lot is being counted"));
    QCOMPARE(LineOf(screen), dialogs.Messages().value(0));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("red"));

    Scan("N2");
    QCOMPARE(LineOf(screen), QStringLiteral("N2 listed"));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("green"));

    Scan("N2");
    QCOMPARE(dialogs.Messages().value(1), InfoMessage("ExistBarcode"));
    QCOMPARE(LineOf(screen), dialogs.Messages().value(1));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("red"));

    TPdaAnswer lost;
    lost.closeUnanswered = true;
    peer->AnswerNext(kEtcOut, lost);
    Click(screen->btnExecution);
    QCOMPARE(dialogs.Messages().size(), 3);
    // The box names the server function; the line, with two lines only, keeps what the worker
    // must know.
    const QString box = dialogs.Messages().value(2);
    QVERIFY(box.contains(MessageText("UnansweredCommit") + ' ' + MessageText("MayHaveBeenSaved")));
    QCOMPARE(LineOf(screen), box.mid(box.indexOf("] ") + 2));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("red"));
    QCOMPARE(Column(screen->gridLotList, TLotOutScreen::COL_LOT), QStringList{"N2"});  // kept for a check
  }

  // A label scanned while the last one is looked up, or while a refusal's box is up, is taken once
  // the screen is ready for it, and the line then tells of that label.
  void labelsTypedAheadEndWithTheirOwnOutcome() {
    auto* screen = TForm::Open<TFrmInvTranLotEtcOut>(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
    peer->HoldNextRequest([] { ScanLabel("N2"); });
    Scan("N1");
    QCOMPARE(Column(screen->gridLotList, TLotOutScreen::COL_LOT), (QStringList{"N1", "N2"}));
    QCOMPARE(LineOf(screen), QStringLiteral("N2 listed"));

    dialogs.WhileNextBoxUp([] { ScanLabel("N3"); });
    Scan("N1");
    QCOMPARE(dialogs.Messages(), QStringList{InfoMessage("ExistBarcode")});
    QCOMPARE(Column(screen->gridLotList, TLotOutScreen::COL_LOT), (QStringList{"N1", "N2", "N3"}));
    QCOMPARE(LineOf(screen), QStringLiteral("N3 listed"));
    QCOMPARE(ColourOf(screen->lblResult), QStringLiteral("green"));
  }

  // However long the text, the line takes at most two lines of the window and shows what it holds
  // whole in its room: a long label wraps, a text too long for two lines takes a smaller letter,
  // then loses its "[title]", and only past that is it cut short; the screen still fits the
  // handheld.
  void lineKeepsToTwoLines_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("whole");
    QTest::newRow("one line") << "locked" << true;
    QTest::newRow("two lines") << "the lot is being counted in warehouse 1000 and cannot be moved before the count ends"
                               << true;
    QTest::newRow("a label longer than the line")
        << "P910088Q100S250315010003116300P910088Q100S250315010003116300XYZ" << true;
    QTest::newRow("a page of text") << QString("the server could not read the request ").repeated(8).trimmed() << false;
  }

  void lineKeepsToTwoLines() {
    QFETCH(QString, message);
    QFETCH(bool, whole);
    auto* screen = TForm::Open<TFrmInvTranLotEtcOut>(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
    peer->AnswerNext(kEtcLot, TPdaAnswer::Exception("DataError", "80099", message));
    Scan("N1");
    const QString box = dialogs.Messages().value(0);
    QVERIFY(box.contains(message));
    QLabel* line = screen->lblResult;
    const QString shown = line->text().remove(QChar(0x200B));
    if (whole) {
      QCOMPARE(shown, box);
    } else {
      QVERIFY(shown.endsWith(QChar(0x2026)));
      QVERIFY(shown.startsWith(message.left(20)));
      QVERIFY(box.contains(shown.chopped(1).trimmed()));
    }
    const QMargins margins = line->contentsMargins();
    QVERIFY(line->height() <= 2 * QFontMetrics(line->font()).lineSpacing() + margins.top() + margins.bottom());
    QVERIFY(line->heightForWidth(line->width()) <= line->height());
    QVERIFY(screen->layout()->totalMinimumHeightForWidth(screen->width()) <= screen->height());
    QCOMPARE(screen->size(), QSize(370, 560));
    SaveScreenshot(QStringLiteral("ResultLine-") + PictureName());
  }

  // Every work screen has the line: a failure of the first thing it asks the server (its lists on
  // opening, else the label scanned into the field it readies) is there, in red, on two lines that
  // leave the screen within the handheld's window.
  void everyWorkScreenTellsAFailure_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("category");
    for (const auto& [screen, category] : EveryScreenOpening())
      QTest::newRow(qPrintable(screen + ' ' + category)) << screen << category;
  }

  void everyWorkScreenTellsAFailure() {
    QFETCH(QString, screen);
    QFETCH(QString, category);
    const QString refusal = QStringLiteral("the plant's server is being backed up and takes no work for a few minutes");
    TPdaPeer failing;  // the middle server now
    const auto restore = qScopeGuard([this] { peer->UseAsMiddleServer(); });
    failing.AnswerOthersWith(
        [&](const TPdaRequest&) { return TPdaAnswer::Exception("OperationalError", "80099", refusal); });
    auto* opened = qobject_cast<TWorkScreen*>(OpenScreen(screen, category));
    if (!opened) QSKIP("a settings screen: no work on it, no result line");
    QVERIFY(WaitForTasks());
    // Nothing asked on opening: a label scanned where the screen readies it, or on a list of a
    // period, the tap on Inquiry.
    if (opened->lblResult->text().isEmpty()) {
      if (qobject_cast<QLineEdit*>(KeyboardTarget()))
        Scan(QStringLiteral("P910088Q100S250315010003116300"));
      else if (auto* inquiry = opened->findChild<QPushButton*>(QStringLiteral("btnInquiry")))
        Click(inquiry);
    }
    QVERIFY(!failing.Requests().isEmpty());
    QCOMPARE(OutcomeOf(opened), QStringLiteral("failed"));
    QCOMPARE(ColourOf(opened->lblResult), QStringLiteral("red"));
    // Whole where the screen can spare two lines (the box's title left out where that is needed),
    // shortened to one where it cannot (Lot Status Inquiry: eleven rows), never empty of sense.
    QString shown = opened->lblResult->text().remove(QChar(0x200B));
    if (shown.endsWith(QChar(0x2026))) shown = shown.chopped(1).trimmed();
    QVERIFY2(shown.contains(refusal) || (refusal.startsWith(shown) && shown.size() >= 20), qPrintable(shown));
    QVERIFY(dialogs.Messages().last().contains(shown));
    const QMargins margins = opened->lblResult->contentsMargins();
    QVERIFY(opened->lblResult->height() <=
            2 * QFontMetrics(opened->lblResult->font()).lineSpacing() + margins.top() + margins.bottom());
    const int needed = opened->layout()->totalMinimumHeightForWidth(opened->width());
    QVERIFY2(needed <= opened->height(), qPrintable(QString::number(needed)));
    QCOMPARE(opened->size(), QSize(370, 560));
  }
};

QTEST_MAIN(TestResultLine)
#include "test_result_line.moc"
