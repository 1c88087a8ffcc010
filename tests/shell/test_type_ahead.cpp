// A scanner gun types into whatever has the focus when the program reads the keys. What it types
// while the program is busy (a task runs, a box is up) waits, in order, and goes to the field the
// finished work readied; a box closes only by its button or by an OK key with nothing typed, so a
// scanned label never answers it.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

#include "client/operations.h"
#include "core/session.h"
#include "shell/menus.h"
#include "shell/screen.h"
#include "support/screen_test.h"

Q_DECLARE_METATYPE(std::function<void()>)

namespace {
const QString kSelectLot = QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604");
const QString kInsertMove = QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522");

QStringList LotRow(const QString& lot) {
  return {JsonString("M-100"), "5",
          JsonString(lot),     JsonString("PQS" + lot),
          JsonString("MI"),    JsonString("8220"),
          JsonString("SP-1"),  JsonString("A-01")};
}

// A reference, then the labels checked against it: the look-up of the reference readies the
// second field, where every later label goes (the shape of a label check). Save asks first.
class TFrmReferenceAndLabels : public TWorkScreen {
  Q_OBJECT
 public:
  TFrmReferenceAndLabels() : TWorkScreen(staticMetaObject, QStringLiteral("Test"), QStringLiteral("INV")) {
    editReference = new QLineEdit;
    editReference->setObjectName(QStringLiteral("editReference"));
    AddFieldRow(QStringLiteral("lblCaptionReference"), QStringLiteral("Lot ID"), editReference, editReference);
    editLabel = new QLineEdit;
    editLabel->setObjectName(QStringLiteral("editLabel"));
    AddFieldRow(QStringLiteral("lblCaptionLabel"), QStringLiteral("Lot ID"), editLabel, editLabel);
    cmbShift = new QComboBox;
    cmbShift->setObjectName(QStringLiteral("cmbShift"));
    FillItems(cmbShift, {QStringLiteral("1.Early"), QStringLiteral("2.Late"), QStringLiteral("9.Night")}, false);
    AddFieldRow(QStringLiteral("lblCaptionShift"), QStringLiteral("Shift"), cmbShift);
    btnSave = AddActionButton(QStringLiteral("btnSave"), QStringLiteral("Save"));
    connect(editReference, &QLineEdit::returnPressed, this, [this] { LookUp(editReference, QStringLiteral("reference")); });
    connect(editLabel, &QLineEdit::returnPressed, this, [this] { LookUp(editLabel, QStringLiteral("label")); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
      StartCommitTask({.check = [] { return true; },
                       .question = [] { return QStringLiteral("Save?"); },
                       .commit =
                           [this] {
                             ParamWarehouseMoveInsertMove(FCategory, "", "8240", "L1:!");
                             return ActWarehouseMoveInsertMove();
                           },
                       .success = [] {},
                       .focus = editLabel});
    });
  }

  QLineEdit* editReference;
  QLineEdit* editLabel;
  QComboBox* cmbShift;
  QPushButton* btnSave;
  QStringList FSeen;          // what each field's look-up was given, in order
  bool FCloseFields = false;  // the next look-up leaves no field open (the work is done)
  TBusyFlag B_ActWarehouseMoveSelectLot{false};
  TBusyFlag B_ActWarehouseMoveInsertMove{false};

 protected:
  void ClearScreen() override { ClearAndFocus(editReference); }

 private:
  void LookUp(QLineEdit* field, const QString& role) {
    StartLockedTask([this, field, role](TTask& task) {
      const QString text = task.Ui([field] { return field->text().trimmed(); });
      if (text.isEmpty()) {
        task.Ui([this, field] { Refuse(QStringLiteral("EmptyLotId"), field); });
        return;
      }
      ParamWarehouseMoveSelectLot(FCategory, text);
      task.Ui([this, role, text] {
        if (!Act<Op::WarehouseMoveSelectLot>(B_ActWarehouseMoveSelectLot, [](const auto&) { return true; })) return;
        FSeen << role + QLatin1Char(':') + text;
        if (FCloseFields) {
          editReference->setEnabled(false);
          editLabel->setEnabled(false);
          return;
        }
        ClearAndFocus(editLabel);
      });
    });
  }
  bool ActWarehouseMoveInsertMove() { return Act<Op::WarehouseMoveInsertMove>(B_ActWarehouseMoveInsertMove); }
};
}  // namespace

class TestTypeAhead : public TScreenTest {
  Q_OBJECT
  TFrmReferenceAndLabels* screen = nullptr;

  // The reference scanned, and gestures made while its look-up is held.
  void ScanReferenceWhile(const std::function<void()>& gestures) {
    peer->HoldNextRequest(gestures);
    ScanFor(screen->editReference, QStringLiteral("REF"));
  }

 private slots:
  void initTestCase() { StartSession(); }

  void init() {
    peer->Answer(kSelectLot, {LotRow("L1")});
    peer->Answer(kInsertMove, {});
    screen = TForm::Open<TFrmReferenceAndLabels>();
    ClearAndFocus(screen->editReference);
    QVERIFY(WaitForTasks());
    Forget();
  }

  void cleanup() {
    peer->HoldNextRequest(nullptr);
    CloseAllScreens();
  }

  // Whatever way the input arrives while the reference is looked up, it goes to the field the
  // look-up readies, each label's Enter starting its own look-up in turn.
  void typedDuringATaskGoesToTheFieldItReadies_data() {
    QTest::addColumn<std::function<void()>>("typing");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("one label") << std::function<void()>([] { ScanLabel("A1"); }) << QStringList{"reference:REF", "label:A1"};
    QTest::newRow("labels back to back") << std::function<void()>([] {
      ScanLabel("A1");
      ScanLabel("A2");
      ScanLabel("A3");
    }) << QStringList{"reference:REF", "label:A1", "label:A2", "label:A3"};
    QTest::newRow("pasted") << std::function<void()>([] {
      QGuiApplication::clipboard()->setText(QStringLiteral("P7"));
      QTest::keyClick(KeyboardTarget(), Qt::Key_V, Qt::ControlModifier);
      QGuiApplication::clipboard()->setText(QStringLiteral("later"));  // what was pasted is what counts
      QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
    }) << QStringList{"reference:REF", "label:P7"};
    QTest::newRow("an input method's text") << std::function<void()>([] {
      QInputMethodEvent commit;
      commit.setCommitString(QStringLiteral("IM9"));
      QCoreApplication::sendEvent(KeyboardTarget(), &commit);
      QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
    }) << QStringList{"reference:REF", "label:IM9"};
  }
  void typedDuringATaskGoesToTheFieldItReadies() {
    QFETCH(std::function<void()>, typing);
    QFETCH(QStringList, seen);
    ScanReferenceWhile(typing);
    QCOMPARE(screen->FSeen, seen);
    QCOMPARE(Fparams(kSelectLot).size(), seen.size());
    QVERIFY(screen->editReference->text().isEmpty() || screen->editReference->text() == QLatin1String("REF"));
    QCOMPARE(KeyboardTarget(), screen->editLabel);
    QVERIFY(cues.Played().isEmpty());
  }

  // A label scanned meanwhile and only half typed when the task ends is finished in its field.
  void aHalfTypedLabelIsFinishedWhereItWent() {
    ScanReferenceWhile([] { QTest::keyClicks(KeyboardTarget(), QStringLiteral("A")); });
    QCOMPARE(screen->editLabel->text(), QStringLiteral("A"));
    Scan(QStringLiteral("7"));
    QCOMPARE(screen->FSeen, (QStringList{"reference:REF", "label:A7"}));
  }

  // Work that leaves no field open (the screen's work is done): what was typed meanwhile has nowhere
  // to go, and the worker hears that it was dropped.
  void inputWithNowhereToGoIsDroppedAudibly() {
    screen->FCloseFields = true;
    ScanReferenceWhile([] { ScanLabel("A1"); });
    QCOMPARE(screen->FSeen, QStringList{"reference:REF"});
    QCOMPARE(Fparams(kSelectLot).size(), 1);
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
  }

  // The same when another screen came up over it: nothing reaches a screen that is not in front.
  void inputNeverReachesAScreenBehind() {
    ScanReferenceWhile([] {
      ScanLabel("A1");
      FormManager().ReturnToForm(QStringLiteral("FrmBase"));  // closed meanwhile, as home would
    });
    QCOMPARE(Fparams(kSelectLot).size(), 1);
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
  }

  // A label scanned while a combo's list is open never searches the list nor chooses from it: the
  // list closes and the label is looked up where labels go.
  void aLabelNeverReachesAnOpenComboList() {
    const int chosen = screen->cmbShift->currentIndex();
    Tap(screen->cmbShift);
    QCoreApplication::processEvents();
    QVERIFY(screen->cmbShift->view()->isVisible());
    ScanLabel("9X1");
    QVERIFY(WaitForTasks());
    QVERIFY(!screen->cmbShift->view()->isVisible());
    QCOMPARE(screen->cmbShift->currentIndex(), chosen);
    QCOMPARE(screen->FSeen, QStringList{"reference:9X1"});
  }

  // A refusal box is up: the next label waits behind it until the worker has tapped it away, then
  // is looked up; the box was not closed by the label's Enter.
  void aLabelScannedWhileABoxIsUpWaitsBehindIt() {
    bool stillUp = false;
    dialogs.WhileNextBoxUp([&] {
      const QPointer<QWidget> box = QApplication::activeModalWidget();
      ScanLabel("A1");
      stillUp = box && box->isVisible();
    });
    Scan(QStringLiteral(""));  // Enter alone in the reference: refused with a box
    QVERIFY(stillUp);
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The Lot Id to be searched is blank."});
    // The refusal readied the reference field, where the label then went.
    QCOMPARE(screen->FSeen, QStringList{"reference:A1"});
    QCOMPARE(cues.Played(), QStringList{Cue::Bad});
  }

  // The handheld's OK key closes a box when nothing was typed since it opened; a question's OK key
  // answers its default, No, and a scanned label's Enter answers nothing.
  void onlyAnOkKeyWithNothingTypedClosesABox_data() {
    QTest::addColumn<bool>("scanFirst");
    QTest::addColumn<bool>("tapYes");  // the worker's tap once the keys are done, if the box is still up
    QTest::addColumn<int>("commits");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("OK key: No") << false << true << 0 << QStringList{};
    QTest::newRow("label scanned, then Yes tapped") << true << true << 1 << QStringList{"label:B1"};
    QTest::newRow("label scanned, then No tapped") << true << false << 0 << QStringList{"label:B1"};
  }
  void onlyAnOkKeyWithNothingTypedClosesABox() {
    QFETCH(bool, scanFirst);
    QFETCH(bool, tapYes);
    QFETCH(int, commits);
    QFETCH(QStringList, seen);
    ClearAndFocus(screen->editLabel);
    dialogs.AnswerNext(tapYes);
    bool closedByTheKeys = false;
    dialogs.WhileNextBoxUp([&] {
      const QPointer<QWidget> box = QApplication::activeModalWidget();
      if (scanFirst)
        ScanLabel("B1");
      else
        QTest::keyClick(KeyboardTarget(), Qt::Key_Return);
      closedByTheKeys = !box || !box->isVisible();
    });
    Click(screen->btnSave);
    QCOMPARE(closedByTheKeys, !scanFirst);
    QCOMPARE(dialogs.Confirmations(), QStringList{"Save?"});
    QCOMPARE(peer->Requests(kInsertMove).size(), commits);
    QCOMPARE(screen->FSeen, seen);
    QCOMPARE(KeyboardTarget(), screen->editLabel);
  }
};

QTEST_MAIN(TestTypeAhead)
#include "test_type_ahead.moc"
