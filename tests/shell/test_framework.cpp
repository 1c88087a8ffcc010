// The screen framework as a worker meets it: every task unlocks its screen whatever happens,
// debug mode never reaches the server, lists scroll under a finger, message boxes and combo lists
// stay inside the window, the keyboard switch and the back key do what they say.
#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "client/operations.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/pda_peer.h"
#include "support/screen_harness.h"

Q_DECLARE_METATYPE(TPdaAnswer)

namespace {
const QString kSelectLot = QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604");
const QString kInsertMove = QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522");

QStringList LotRow(const QString& lot) {
  return {JsonString("M-100"), "5",
          JsonString(lot),     JsonString("PQS" + lot),
          JsonString("MI"),    JsonString("8220"),
          JsonString("SP-1"),  JsonString("A-01")};
}

// How the lot look-up or the commit of the test screen ends.
enum class TEnding { Accepted, Refused, ServerFailure, StdException, OtherException };

// A work screen with one scan and one commit, built on the task and operation helpers only.
class TFrmTestTasks : public TWorkScreen {
  Q_OBJECT
 public:
  TFrmTestTasks() : TWorkScreen(staticMetaObject, QStringLiteral("Test"), QStringLiteral("INV")) {
    editBarcode = new QLineEdit;
    AddFieldRow(QStringLiteral("lblCaptionLotId"), QStringLiteral("Lot ID"), editBarcode, editBarcode);
    gridLotList = new TGrid(QStringLiteral("gridLotList"), {"Lot"}, this);
    layContent->addWidget(gridLotList, 1);
    btnSave = AddActionButton(QStringLiteral("btnSave"), QStringLiteral("Save"));
    connect(editBarcode, &QLineEdit::returnPressed, this, [this] {
      StartScanTask(
          {.edit = editBarcode,
           .check = [this](const QString&) { return FEnding != TEnding::Refused || Refuse("EmptyData", editBarcode); },
           .lookup =
               [this](TTask& task, const QString& barcode) {
                 ParamWarehouseMoveSelectLot(FCategory, barcode);
                 return task.Ui([this] { return ActWarehouseMoveSelectLot(); });
               }});
    });
    connect(btnSave, &QPushButton::clicked, this, [this] {
      StartCommitTask({.check = [this] { return FEnding != TEnding::Refused || Refuse("EmptyGrid", editBarcode); },
                       .question = [] { return QStringLiteral("Save?"); },
                       .commit =
                           [this] {
                             ParamWarehouseMoveInsertMove(FCategory, "", "8240", JoinColumn(gridLotList, 0));
                             return ActWarehouseMoveInsertMove();
                           },
                       .focus = editBarcode});
    });
  }

  QLineEdit* editBarcode;
  TGrid* gridLotList;
  QPushButton* btnSave;
  TBusyFlag B_ActWarehouseMoveSelectLot{false};
  TBusyFlag B_ActWarehouseMoveInsertMove{false};
  TEnding FEnding = TEnding::Accepted;

 protected:
  void ClearScreen() override {
    ClearGrid(gridLotList);
    ClearAndFocus(editBarcode);
  }

 private:
  void ThrowIfAsked() const {
    if (FEnding == TEnding::StdException) throw std::runtime_error("disk full");
    if (FEnding == TEnding::OtherException) throw 42;
  }
  bool ActWarehouseMoveSelectLot() {
    return Act<Op::WarehouseMoveSelectLot>(B_ActWarehouseMoveSelectLot, [this](const auto& lots) {
      ThrowIfAsked();
      for (const auto& lot : lots) gridLotList->AppendRow({lot.R_LOT});
      return true;
    });
  }
  bool ActWarehouseMoveInsertMove() {
    return Act<Op::WarehouseMoveInsertMove>(B_ActWarehouseMoveInsertMove, [this] {
      ThrowIfAsked();
      return true;
    });
  }
};

// A work screen more crowded than any of the program's, in words longer than any translation's: a
// long title, a long caption, a combo box with a long item, and three action buttons.
class TFrmCrowded : public TWorkScreen {
  Q_OBJECT
 public:
  TFrmCrowded() : TWorkScreen(staticMetaObject, QStringLiteral("Confirmation of Material Issue"), QStringLiteral("WIP")) {
    auto* supplier = new QComboBox;
    FillItems(supplier, {QStringLiteral("100234.Hanbit Precision Plastics and Moulding Company Limited")}, false);
    AddFieldRow(QStringLiteral("lblCaptionSupplier"), QStringLiteral("Supplier Material Code of the Delivery"), supplier);
    layContent->addWidget(
        new TGrid(QStringLiteral("gridLotList"), {"Lot ID", "PQS LotID", "Save location Desc(From)"}, this), 1);
    for (const char* action : {"Material Movement", "Confirmation", "Registration"})
      actions << AddActionButton(QStringLiteral("btn") + QString::fromLatin1(action).remove(QLatin1Char(' ')),
                                 QLatin1String(action));
  }
  QList<QPushButton*> actions;

 protected:
  void ClearScreen() override {}
};

bool IsLocked(TWorkScreen* screen) {
  return screen->laySpinner->isVisible() || !screen->btnClear->isEnabled() || !screen->btnBack->isVisible() ||
         !screen->btnBack->isEnabled();
}

bool InputMethodEnabled(QWidget* edit) {
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(edit, &query);
  return query.value(Qt::ImEnabled).toBool();
}

QPushButton* MenuEntry(const QString& name) {
  auto* menu = FrontScreen<TFrmMenu>();
  return menu ? menu->findChild<QPushButton*>(name) : nullptr;
}

// What a real message box looked like when it came up: its place, its buttons, and then the
// answer given by pressing Enter (the default button).
struct TBoxSeen {
  QRect geometry;
  QList<QRect> buttons;
  QString defaultButton;
};
void AnswerNextBoxWithEnter(TBoxSeen* seen) {
  QTimer::singleShot(0, [seen] {
    QWidget* box = QApplication::activeModalWidget();
    QVERIFY(box);
    seen->geometry = box->frameGeometry();
    for (auto* button : box->findChildren<QPushButton*>()) {
      seen->buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
      if (button->isDefault()) seen->defaultButton = button->text();
    }
    QTest::keyClick(box, Qt::Key_Return);
  });
}
}  // namespace

class TestFramework : public QObject {
  Q_OBJECT
  TRecordCues cues;
  std::unique_ptr<TRecordDialogs> dialogs;
  std::unique_ptr<TPdaPeer> peer;

  TFrmTestTasks* OpenTestScreen(TEnding ending) {
    auto* screen = TForm::Open<TFrmTestTasks>();
    screen->FEnding = ending;
    return screen;
  }

  void Click(QPushButton* button) {
    Tap(button);
    QVERIFY(WaitForTasks());
  }

  // The label typed into the focus, which the test screen keeps in its scan edit.
  void Scan(TFrmTestTasks* screen, const QString& text) {
    QCOMPARE(KeyboardTarget(), screen->editBarcode);
    ScanLabel(text);
    QVERIFY(WaitForTasks());
  }

 private slots:
  // The login screen underneath, in English, its middle server the test peer. Its first start
  // finds no sound files, and the built-in cues serve: nothing is told.
  void initTestCase() {
    ApplyHandheldStyle(*qApp);
    peer = std::make_unique<TPdaPeer>();
    QVERIFY(WriteDefaultSettings(SettingFilePath()));
    WriteSettingString(SettingFilePath(), "MIDDLE", "IP", "127.0.0.1");
    WriteSettingInteger(SettingFilePath(), "MIDDLE", "PORT", G_MIDDLE_PORT);
    WriteSettingString(SettingFilePath(), "PDA", "LANG", "en");
    struct TScreenAtMessage : TDialogService {
      QStringList seen;
      void ShowMessage(const QString& text) override {
        auto* login = FrontScreen<TFrmBase>();
        seen << QStringLiteral("%1 | plant %2, version %3, debug button %4")
                    .arg(text, login->lblPlant->text(), login->lblVersion->text(),
                         login->btnDebug->isHidden() ? "hidden" : "shown");
      }
      bool Confirm(const QString&) override { return false; }
    };
    auto watching = std::make_unique<TScreenAtMessage>();
    const TScreenAtMessage* watcher = watching.get();
    SetDialogService(std::move(watching));
    TForm::Open<TFrmBase>();
    QVERIFY(WaitForTasks());
    QCOMPARE(watcher->seen, QStringList());
    QCOMPARE(FrontScreen<TFrmBase>()->lblPlant->text(), QStringLiteral("6020"));
    dialogs = std::make_unique<TRecordDialogs>();
    QCOMPARE(G_LANG, QStringLiteral("en"));
  }

  void init() {
    G_DEBUG_MODE = false;
    peer->UseAsMiddleServer();
    peer->Answer(kSelectLot, {LotRow("L1")});
    peer->Answer(kInsertMove, {});
    peer->ClearRequests();
    cues.Clear();
    dialogs->Clear();
  }

  void cleanup() { CloseAllScreens(); }

  // Whatever ends a task, the worker gets the screen back: buttons enabled, spinner gone, no
  // operation left busy; and hears and reads what went wrong.
  void tasksUnlockTheScreenOnEveryPath_data() {
    QTest::addColumn<TEnding>("ending");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QString>("message");
    const QString unexpected = "[error] The task stopped on an unexpected error.";
    for (const bool commit : {false, true}) {
      const char* task = commit ? "commit: " : "scan: ";
      QTest::newRow(QByteArray(task).append("accepted").constData())
          << TEnding::Accepted << commit << QStringList{commit ? Cue::Work : Cue::Dding}
          << (commit ? "[info] The task was completed successfully." : "");
      QTest::newRow(QByteArray(task).append("refused by the check").constData())
          << TEnding::Refused << commit << QStringList{Cue::Bad}
          << (commit ? "[info] This is an empty grid." : "[info] The data to be retrieved is blank.");
      QTest::newRow(QByteArray(task).append("refused by the server").constData())
          << TEnding::ServerFailure << commit << QStringList{Cue::Ng1} << "[ProgrammingError] ";
      QTest::newRow(QByteArray(task).append("standard exception").constData())
          << TEnding::StdException << commit << QStringList{Cue::Ng1} << unexpected + " (disk full)";
      QTest::newRow(QByteArray(task).append("any other exception").constData())
          << TEnding::OtherException << commit << QStringList{Cue::Ng1} << unexpected;
    }
  }
  void tasksUnlockTheScreenOnEveryPath() {
    QFETCH(TEnding, ending);
    QFETCH(bool, commit);
    QFETCH(QStringList, played);
    QFETCH(QString, message);
    auto* screen = OpenTestScreen(TEnding::Accepted);
    if (commit) {
      Scan(screen, "L1");
      cues.Clear();
      dialogs->Clear();
    }
    screen->FEnding = ending;
    if (ending == TEnding::ServerFailure)
      peer->Answer(commit ? kInsertMove : kSelectLot, TPdaAnswer::Exception("ProgrammingError", "", "broken"));
    if (commit) {
      Click(screen->btnSave);
    } else {
      Scan(screen, "L1");
    }
    QVERIFY(!IsLocked(screen));
    QVERIFY(!screen->B_ActWarehouseMoveSelectLot && !screen->B_ActWarehouseMoveInsertMove);
    QCOMPARE(cues.Played(), played);
    if (message.isEmpty())
      QVERIFY(dialogs->Messages().isEmpty());
    else
      QVERIFY2(dialogs->Messages().size() == 1 && dialogs->Messages().first().startsWith(message),
               qPrintable(dialogs->Messages().join('|')));
    QCOMPARE(screen->editBarcode->text(), QString());
    // And the screen goes on working.
    cues.Clear();
    screen->FEnding = TEnding::Accepted;
    peer->Answer(kSelectLot, {LotRow("L2")});
    Scan(screen, "L2");
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
  }

  // Work sent whose answer cannot be read may have been saved: the worker is told to check, and
  // the list stays for that check, whatever made the answer unreadable.
  void unreadableAnswerToACommitMayHaveBeenSaved_data() {
    QTest::addColumn<TPdaAnswer>("answer");
    QTest::addColumn<QString>("failure");
    TPdaAnswer gateway = TPdaAnswer::Status(504);
    gateway.rawBody = QByteArrayLiteral("<html>504</html>");
    QTest::newRow("a proxy's 504") << gateway << "Error transferring %url - server replied: Gateway Timeout";
    QTest::newRow("a body that is not JSON") << TPdaAnswer::Raw("<html>ok</html>") << "Failed to parse the JSON response.";
  }
  void unreadableAnswerToACommitMayHaveBeenSaved() {
    QFETCH(TPdaAnswer, answer);
    QFETCH(QString, failure);
    auto* screen = OpenTestScreen(TEnding::Accepted);
    Scan(screen, "L1");
    dialogs->Clear();
    cues.Clear();
    peer->Answer(kInsertMove, answer);
    Click(screen->btnSave);
    QCOMPARE(dialogs->Messages(),
             QStringList{QStringLiteral("[%1] %2 %3")
                             .arg(kInsertMove, failure.replace("%url", peer->Url()), MessageText("MayHaveBeenSaved"))});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(screen->gridLotList->rowCount(), 1);
  }

  // The spinner turns only while the server is asked, never behind a question to the worker.
  void spinnerOnlyWhileTheServerIsAsked() {
    auto* screen = OpenTestScreen(TEnding::Accepted);
    Scan(screen, "L1");
    struct TSpinnerAtBox : TDialogService {
      TWorkScreen* screen = nullptr;
      QList<bool> seen;
      void ShowMessage(const QString&) override { seen << screen->laySpinner->isVisible(); }
      bool Confirm(const QString&) override {
        seen << screen->laySpinner->isVisible();
        return true;
      }
    };
    auto watching = std::make_unique<TSpinnerAtBox>();
    watching->screen = screen;
    const TSpinnerAtBox* watcher = watching.get();
    dialogs.reset();
    SetDialogService(std::move(watching));
    bool spinningDuringCommit = false;
    peer->HoldNextRequest([&] { spinningDuringCommit = screen->laySpinner->isVisible(); });
    Click(screen->btnSave);
    QCOMPARE(watcher->seen, (QList<bool>{false, false}));  // "Save?", then the success message
    dialogs = std::make_unique<TRecordDialogs>();
    QVERIFY(spinningDuringCommit);
    QVERIFY(!screen->laySpinner->isVisible());
  }

  // A screen closed under its task (by home on a screen above it, say) stays until the task has
  // ended: no step of the task ever reads a screen that is gone.
  void screenClosedUnderItsTaskOutlivesIt() {
    const QPointer<TFrmTestTasks> screen = OpenTestScreen(TEnding::Accepted);
    bool aliveAfterClose = false;
    peer->HoldNextRequest([&] {
      FormManager().ReturnToForm(QStringLiteral("FrmBase"));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      aliveAfterClose = !screen.isNull();
    });
    Scan(screen, QStringLiteral("L1"));
    QVERIFY(aliveAfterClose);
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen.isNull());
  }

  // In debug mode no screen reaches the middle server, whatever the worker scans and presses:
  // reads answer from the demonstration rows, commits say "Debug:" and the method's name.
  void debugModeNeverReachesTheServer() {
    G_DEBUG_MODE = true;
    int screens = 0;
    for (const TMenuLayout& layout : MenuTable()) {
      for (const TMenuEntry& entry : layout.entries) {
        if (!entry.openScreen) continue;
        ++screens;
        auto* screen = qobject_cast<TWorkScreen*>(entry.openScreen(entry.category));
        QVERIFY2(screen, qPrintable(entry.opens));
        QVERIFY(WaitForTasks());
        // Twice over every input and button, so that the second round finds lists to commit.
        for (int round = 0; round < 2; ++round) {
          for (QComboBox* combo : screen->findChildren<QComboBox*>())
            if (combo->count() > 0 && combo->isEnabled()) combo->setCurrentIndex(combo->count() - 1);
          for (QLineEdit* edit : screen->findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()) continue;
            edit->setText("P100000Q10S250101000001");
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(WaitForTasks());
          }
          for (QPushButton* button : screen->findChild<QWidget*>("recFooter")->findChildren<QPushButton*>()) {
            if (button == screen->btnClear || button == screen->btnKeyboard || !button->isEnabled()) continue;
            button->click();
            QVERIFY(WaitForTasks());
          }
          QVERIFY2(FrontScreen<TWorkScreen>() == screen, qPrintable(entry.opens));
        }
        const auto requests = peer->Requests();
        QVERIFY2(requests.isEmpty(), qPrintable(entry.opens + ": " + (requests.isEmpty() ? "" : requests.first().fname)));
        CloseAllScreens();
      }
    }
    QVERIFY(screens > 0);
    QVERIFY(dialogs->Messages().contains("Debug:ActWarehouseMoveInsertMove"));
  }

  // A finger dragged over a long list scrolls it and selects nothing.
  void dragOnAGridScrollsIt() {
    auto* screen = OpenTestScreen(TEnding::Accepted);
    for (int row = 0; row < 100; ++row) screen->gridLotList->AppendRow({QStringLiteral("L%1").arg(row)});
    QWidget* viewport = screen->gridLotList->viewport();
    QTRY_VERIFY(viewport->isVisible());
    const QPoint from(viewport->width() / 2, viewport->height() - 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
      QMouseEvent move(QEvent::MouseMove, from - QPoint(0, step * 15), viewport->mapToGlobal(from - QPoint(0, step * 15)),
                       Qt::LeftButton, Qt::LeftButton, {});
      QApplication::sendEvent(viewport, &move);
      QTest::qWait(16);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from - QPoint(0, 150));
    QTRY_VERIFY(screen->gridLotList->verticalScrollBar()->value() > 0);
    QTest::qWait(600);  // past the delay in which a press would still have been handed on
    QCOMPARE(screen->gridLotList->FSelectedRow, -1);
  }

  // Message boxes and confirmations: inside the 370 x 560 window and centred on it, buttons a
  // thumb can hit, a long unbroken text wrapped; Enter answers No to a confirmation.
  void messageBoxesFitTheWindow() {
    dialogs.reset();  // the real boxes
    const QRect window = TFormHost::Instance().frameGeometry();
    const QString text = "[info] " + QString(200, QLatin1Char('X'));
    TBoxSeen message, question;
    AnswerNextBoxWithEnter(&message);
    Dialogs().ShowMessage(text);
    AnswerNextBoxWithEnter(&question);
    const bool yes = Dialogs().Confirm(text);
    dialogs = std::make_unique<TRecordDialogs>();
    QVERIFY(!yes);
    QCOMPARE(question.defaultButton, QStringLiteral("No"));
    QCOMPARE(message.defaultButton, QStringLiteral("OK"));
    for (const TBoxSeen& box : {message, question}) {
      QVERIFY2(window.contains(box.geometry), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(box.geometry.x())
                                                             .arg(box.geometry.y())
                                                             .arg(box.geometry.width())
                                                             .arg(box.geometry.height())));
      QVERIFY(qAbs(box.geometry.center().x() - window.center().x()) <= 2);
      QVERIFY(qAbs(box.geometry.center().y() - window.center().y()) <= 2);
      for (const QRect& button : box.buttons) {
        QVERIFY(button.height() >= 48 && button.width() >= 100);
        QVERIFY(box.geometry.contains(button));
      }
    }
  }

  // However crowded a screen, the window stays the handheld's screen: the title takes two lines,
  // the caption wraps, the combo box asks no room for its long item, and the footer buttons share
  // the bar, each in reach of a thumb.
  void crowdedScreenStaysInTheWindow() {
    auto* screen = TForm::Open<TFrmCrowded>();
    QVERIFY(WaitForTasks());
    SaveScreenshot(QStringLiteral("crowded-screen-en"));
    QCOMPARE(TFormHost::Instance().size(), QSize(370, 560));
    QVERIFY(screen->lblHeader->heightForWidth(screen->lblHeader->width()) <= screen->lblHeader->height());
    QList<QPushButton*> footer{screen->btnKeyboard, screen->btnClear};
    footer << screen->actions;
    for (int i = 0; i < footer.size(); ++i) {
      const QRect place(footer[i]->mapTo(screen, QPoint(0, 0)), footer[i]->size());
      QVERIFY2(place.width() >= 48 && screen->rect().contains(place), qPrintable(footer[i]->objectName()));
      if (i > 0) QVERIFY(footer[i - 1]->geometry().right() < footer[i]->geometry().left());
    }
  }

  // A combo box's list opens inside the window, rows tall enough for a thumb.
  void comboListStaysInsideTheWindow() {
    G_DEBUG_MODE = true;
    auto* screen = TForm::Open<TFrmInvTranLotChangeStock>(QStringLiteral("INV"));
    QVERIFY(WaitForTasks());
    FillItems(screen->cmbToWarehouse, QStringList(30, QStringLiteral("8220.Finished goods")), false);
    screen->cmbToWarehouse->showPopup();
    QWidget* popup = screen->cmbToWarehouse->view()->window();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(TFormHost::Instance().geometry().contains(popup->geometry()));
    QVERIFY(screen->cmbToWarehouse->view()->visualRect(screen->cmbToWarehouse->model()->index(0, 0)).height() >= 40);
    screen->cmbToWarehouse->hidePopup();
  }

  // The keyboard switch decides whether the focused edit calls up the on-screen keyboard; the
  // login screen always leaves it to the system.
  void keyboardSwitchReachesTheEdits() {
    G_KEYBOARD_ON = false;
    auto* screen = OpenTestScreen(TEnding::Accepted);
    screen->editBarcode->setFocus();
    QVERIFY(!InputMethodEnabled(screen->editBarcode));
    screen->btnKeyboard->click();
    QVERIFY(G_KEYBOARD_ON);
    QVERIFY(InputMethodEnabled(screen->editBarcode));
    QCOMPARE(screen->btnKeyboard->text(), QStringLiteral("\u2328\uFE0F\u200B"));
    screen->btnKeyboard->click();
    QVERIFY(!InputMethodEnabled(screen->editBarcode));
    QCOMPARE(screen->btnKeyboard->text(), QStringLiteral("\u274C\u2328\uFE0F\u200B"));
    CloseAllScreens();
    auto* login = FrontScreen<TFrmBase>();
    QVERIFY(login);
    QVERIFY(InputMethodEnabled(login->editId));
    QVERIFY(InputMethodEnabled(login->editPw));
  }

  // The hardware back key asks once, on release, on a work screen; elsewhere it is taken and
  // nothing closes, so the program's window never goes away by surprise.
  void backKeyIsTakenEverywhere() {
    dialogs->AnswerNext(false);
    auto* screen = OpenTestScreen(TEnding::Accepted);
    QTest::keyPress(screen->editBarcode, Qt::Key_Back);
    QVERIFY(dialogs->Confirmations().isEmpty());
    QTest::keyRelease(screen->editBarcode, Qt::Key_Back);
    QCOMPARE(dialogs->Confirmations(), QStringList{"[info] Do you really want to close this screen?"});
    QCOMPARE(FrontScreen<TFrmTestTasks>(), screen);
    CloseAllScreens();

    QVERIFY(OpenMenu(QStringLiteral("FrmMenuMain")));
    QVERIFY(OpenMenu(QStringLiteral("FrmMainInv")));
    for (QWidget* target : {static_cast<QWidget*>(&TFormHost::Instance()), QApplication::focusWidget()}) {
      if (!target) continue;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Back, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
      QVERIFY(press.isAccepted() && release.isAccepted());
    }
    QCOMPARE(dialogs->Confirmations().size(), 1);
    QVERIFY(FrontScreen<TFrmMenu>());
    QVERIFY(TFormHost::Instance().isVisible());
  }

  // A child screen hands its choice back to the screen that opened it while that one is open; a
  // child closed after its opener (home closes both, the opener first) starts nothing.
  void childScreenHandsBackOnlyToAnOpenOpener() {
    auto* opener = OpenTestScreen(TEnding::Accepted);
    QList<int> handedBack;
    const auto open = [&] {
      return opener->OpenChild<TFrmTestTasks>([&](TFrmTestTasks& child, int modalResult) {
        QCOMPARE(child.objectName(), QStringLiteral("FrmTestTasks"));
        handedBack << modalResult;
      });
    };
    auto* child = open();
    QCOMPARE(FrontScreen<TFrmTestTasks>(), child);
    child->ModalResult = 1;
    child->btnBack->click();
    QCOMPARE(handedBack, QList<int>{1});
    QCOMPARE(FrontScreen<TFrmTestTasks>(), opener);
    open()->btnHome->click();
    QCOMPARE(handedBack, QList<int>{1});
    QVERIFY(FrontScreen<TFrmBase>() || FrontScreen<TFrmMenu>());
  }

  // A menu entry whose screen is not part of the program says so.
  void menuEntryWithoutScreenSaysSo() {
    QVERIFY(OpenMenu(QStringLiteral("FrmMenuMain")));
    QVERIFY(OpenMenu(QStringLiteral("FrmMainWip")));
    MenuEntry(QStringLiteral("btnWipTranLotEtcOut"))->click();
    QCOMPARE(dialogs->Messages(), QStringList{"[info] This screen is not available yet."});
  }
};

QTEST_MAIN(TestFramework)
#include "test_framework.moc"
