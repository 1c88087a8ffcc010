// Debug mode: the special middle-server address turns the program into a demonstration that
// needs no server. A worker logs in, opens Warehouse Move from both menus, scans and moves.
#include <QApplication>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/text.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

// No server is started here: the settings written before the login screen opens are enough to
// switch the mode on. The login screen is opened once and shared, and each row then walks from it
// through the menus to a move.
class TestDebugMode : public QObject {
  Q_OBJECT
  TRecordCues cues;
  TRecordDialogs dialogs;
  TFrmBase* login = nullptr;

  // Looks the button up by name on the form now on top, so one helper serves the main menu and
  // then the menu it opens.
  void Click(const QString& button) {
    auto* found = TFormHost::Instance().TopForm()->findChild<QPushButton*>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
    QVERIFY(WaitForTasks());
  }

 private slots:
  void initTestCase() {
    QVERIFY(WriteDefaultSettings(SettingFilePath()));
    // The settings must be in the file before the login screen is opened, because opening it is
    // what puts them into force.
    WriteSettingString(SettingFilePath(), "MIDDLE", "IP", "9.1.8.6");
    WriteSettingString(SettingFilePath(), "PDA", "LANG", "en");
    login = TForm::Open<TFrmBase>();
    QVERIFY(WaitForTasks());
  }

  void loginScreenShowsDebugMode() {
    QVERIFY(G_DEBUG_MODE);
    QVERIFY(login->btnDebug->isVisibleTo(login));
    QCOMPARE(G_DOWN_SITE, kDebugDownloadSite);
    // The switch address is never probed.
    QVERIFY(login->lblStatus->text().isEmpty());
    // The network counts as not reachable, and the worker can log in all the same.
    QVERIFY(!G_NETWORK_OK);
  }

  void workerLogsInAndMovesFromBothMenus_data() {
    QTest::addColumn<QString>("area");
    QTest::newRow("material") << "btnMainInv";
    QTest::newRow("shipment") << "btnMainShp";
  }

  void workerLogsInAndMovesFromBothMenus() {
    QFETCH(QString, area);
    CloseAllScreens();
    // No server can know this worker or password; the mode lets them in.
    login->editId->setText("demo");
    login->editPw->setText("any");
    login->btnLogin->click();
    QVERIFY(WaitForTasks());
    auto* menu = FrontScreen<TFrmMenuMain>();
    QVERIFY(menu);
    Click(area);
    Click("btnInvTranLotChangeStock");
    auto* screen = FrontScreen<TFrmInvTranLotChangeStock>();
    QVERIFY(screen);
    QVERIFY(screen->cmbToWarehouse->count() > 0);

    cues.Clear();
    screen->editBarcode->setText("L1");
    QTest::keyClick(screen->editBarcode, Qt::Key_Return);
    QVERIFY(WaitForTasks());
    QVERIFY(screen->gridLotList->rowCount() > 0);
    QCOMPARE(cues.Played(), QStringList{Cue::Dding});

    // A target other than the lots' own warehouse.
    const QString listed = screen->gridLotList->Cell(0, screen->COL_SLCODE);
    // The loop runs on after a match, so the last warehouse with another code stays chosen. A
    // target equal to the lots' own would end in a refusal with no question asked.
    for (int i = 0; i < screen->cmbToWarehouse->count(); ++i)
      if (CodePart(screen->cmbToWarehouse->itemText(i)) != listed) screen->cmbToWarehouse->setCurrentIndex(i);
    dialogs.Clear();
    screen->btnMove->click();
    QVERIFY(WaitForTasks());
    QCOMPARE(dialogs.Confirmations().size(), 1);
    QCOMPARE(dialogs.Messages(), QStringList{"Debug:ActWarehouseMoveInsertMove"});
    // Nothing was moved, so the lots remain listed.
    QVERIFY(screen->gridLotList->rowCount() > 0);
  }
};

QTEST_MAIN(TestDebugMode)
#include "test_debug_mode.moc"
