// The program's real screens against the real middle-server stand-in (marvolt-middle), started
// on free ports with a fresh sample plant: what a worker does in the first minutes of a shift,
// checked where it lands, in the plant database and in the sound folder.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include "core/cues.h"
#include "core/session.h"
#include "core/settings.h"
#include "e2e/plant_fixture.h"
#include "screens/material/frm_inv_tran_lot_change_stock.h"
#include "screens/material/frm_inv_tran_lot_transfer.h"
#include "screens/material/frm_inv_tran_lot_transfer_list.h"
#include "screens/production/frm_inv_tran_lot_out_confirm.h"
#include "shell/controls.h"
#include "shell/frm_base.h"
#include "shell/frm_env.h"
#include "shell/frm_env_download.h"
#include "shell/menus.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

namespace {
// Three lots of KM-C30002 in the raw material warehouse 1000 of the sample plant, by their labels;
// M0000001 is the oldest.
const QString kLabelOfM0000001 = QStringLiteral("P910088Q100S250301010001116300");
const QString kLabelOfM0000002 = QStringLiteral("P910088Q100S250310010002116300");
const QString kLabelOfM0000003 = QStringLiteral("P910088Q100S250315010003116300");

// Why a WAV file could not be played; empty when it is a PCM file with sound in it.
QString WavFault(const QByteArray& wav) {
  const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
  const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
  if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return QStringLiteral("no RIFF/WAVE header");
  if (u32(4) != quint32(wav.size() - 8)) return QStringLiteral("RIFF size differs from the file size");
  quint16 format = 0, channels = 0, bits = 0, blockAlign = 0;
  quint32 rate = 0;
  for (qsizetype at = 12; at + 8 <= wav.size();) {
    const QByteArray id = wav.mid(at, 4);
    const quint32 size = u32(at + 4);
    const qsizetype body = at + 8;
    if (body + qsizetype(size) > wav.size())
      return QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
    if (id == "fmt " && size >= 16) {
      format = u16(body);
      channels = u16(body + 2);
      rate = u32(body + 4);
      blockAlign = u16(body + 12);
      bits = u16(body + 14);
    } else if (id == "data") {
      if (format != 1 || channels == 0 || rate == 0 || (bits != 8 && bits != 16) || blockAlign == 0)
        return QStringLiteral("no PCM format chunk before the data");
      if (size == 0) return QStringLiteral("empty data chunk");
      if (size % blockAlign) return QStringLiteral("data is not whole frames");
      return {};
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return QStringLiteral("no data chunk");
}
}  // namespace

class TestEndToEnd : public TPlantTest {
  Q_OBJECT
  TFrmBase* login = nullptr;
  QStringList startMessages;

  void Login(const QString& id, const QString& password) { plant.Login(id, password); }
  void Click(const QString& button) { plant.Click(button); }
  void Scan(QLineEdit* edit, const QString& label) { plant.Scan(edit, label); }

  // Warehouse, rack and step of a lot, as the plant database holds them now.
  QStringList LotPlace(const QString& lot) {
    const auto rows = plant.Rows(QStringLiteral("SELECT slcode, rack, step FROM lot WHERE lot_id = ?"), {lot});
    return rows.isEmpty() ? QStringList() : rows.first();
  }

  // From the main menu through an area menu to a work screen.
  template <class T>
  T* Open(const QString& area, const QString& entry) {
    return plant.OpenFromMenu<T>(area, entry);
  }

  // Dispensing Materials with request O6020-0002 loaded; Material Movement opened on line 1 when
  // asked.
  TFrmInvTranLotTransfer* OpenLineOneOfTheMorningRequest(TFrmInvTranLotTransferList** list = nullptr) {
    auto* request =
        Open<TFrmInvTranLotTransferList>(QStringLiteral("btnMainInv"), QStringLiteral("btnInvTranLotTransferList"));
    if (!request) return nullptr;
    if (list) *list = request;
    Scan(request->editOutRequestNo, QStringLiteral("O6020-0002"));
    TapCell(request->gridReqMatList, 0, 0);
    Click(QStringLiteral("btnMaterialMovement"));
    return FrontScreen<TFrmInvTranLotTransfer>();
  }

  // The issues of a lot not returned: request, line and whether the line confirmed it.
  QList<QStringList> OpenIssues(const QString& lot) {
    return plant.Rows(QStringLiteral("SELECT out_no, out_seq, confirm_yn FROM issue WHERE lot_id = ? AND returned = 0"),
                      {lot});
  }

 private slots:
  void initTestCase() {
    ApplyHandheldStyle(*qApp);
    QVERIFY2(plant.Start(), qPrintable(plant.Fault()));
    login = plant.LoginScreen();
    QTRY_VERIFY(G_NETWORK_OK);
    startMessages = dialogs.Messages();
  }

  void cleanupTestCase() { plant.Stop(); }

  void init() { Forget(); }

  void startFindsTheServerAndNoSounds() {
    QCOMPARE(startMessages, QStringList());  // no sound files, and the built-in cues serve
    QCOMPARE(login->lblStatus->text(), QStringLiteral("Network connection successful"));
    QCOMPARE(login->lblPlant->text(), QStringLiteral("6020"));
    // The preset address downloads from its own host on port 9000; this server's download port
    // was chosen free, so the test points the session there.
    QCOMPARE(G_DOWN_SITE, QStringLiteral("http://127.0.0.1:9000"));
    G_DOWN_SITE = plant.DownloadSite();
  }

  void wrongPasswordShowsTheServerText() {
    Login(QStringLiteral("demo"), QStringLiteral("demo12345"));
    QCOMPARE(dialogs.Messages(), QStringList{"[IntegrityError] The password is different."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QCOMPARE(TFormHost::Instance().TopForm(), login);
    QVERIFY(login->btnLogin->isEnabled());
  }

  void loginOpensTheMainMenu() {
    Login(QStringLiteral("demo"), QStringLiteral("demo1234"));
    QCOMPARE(dialogs.Messages(), QStringList{});
    QCOMPARE(cues.Played(), QStringList{Cue::Work});
    auto* menu = FrontScreen<TFrmMenuMain>();
    QVERIFY(menu);
    QCOMPARE(menu->lblUser->text(), QStringLiteral("Demo Worker"));
    QCOMPARE(G_PDA_ID, QStringLiteral("PDA-0001"));
    SaveScreenshot(QStringLiteral("e2e-main-menu"));
  }

  void warehouseMoveLandsInThePlantDatabase() {
    QVERIFY(FrontScreen<TFrmMenuMain>());
    Click(QStringLiteral("btnMainInv"));
    Click(QStringLiteral("btnInvTranLotChangeStock"));
    auto* screen = FrontScreen<TFrmInvTranLotChangeStock>();
    QVERIFY(screen);
    QCOMPARE(screen->lblHeader->text(), QStringLiteral("Warehouse Move (INV)"));
    QCOMPARE(screen->cmbToWarehouse->count(), 4);  // the material flow T002

    Scan(screen->editBarcode, kLabelOfM0000002);
    Scan(screen->editBarcode, kLabelOfM0000003);
    QCOMPARE(Column(screen->gridLotList, screen->COL_LOT), (QStringList{"M0000002", "M0000003"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_SLCODE), (QStringList{"1000", "1000"}));
    QCOMPARE(Column(screen->gridLotList, screen->COL_QTY), (QStringList{"100", "100"}));
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding}));
    SaveScreenshot(QStringLiteral("e2e-warehouse-move"));

    plant.Choose(screen->cmbToWarehouse, QStringLiteral("8240"));
    plant.Type(screen->editToRack, QStringLiteral("L2-01"));
    dialogs.AnswerNext(true);
    Click(QStringLiteral("btnMove"));
    QCOMPARE(dialogs.Confirmations(), QStringList{"Would you like to move? Line 2 material store"});
    QCOMPARE(dialogs.Messages(), QStringList{"[info] The task was completed successfully."});
    QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Dding, Cue::Work}));
    QVERIFY(IsGridEmpty(screen->gridLotList));

    for (const QString& lot : {QStringLiteral("M0000002"), QStringLiteral("M0000003")})
      QCOMPARE(LotPlace(lot), (QStringList{"8240", "L2-01", "MI"}));
    QCOMPARE(LotPlace(QStringLiteral("M0000001")), (QStringList{"1000", "A-01-01", "MI"}));  // not scanned

    // Scanned again, the lot shows where it now is.
    Scan(screen->editBarcode, kLabelOfM0000003);
    QCOMPARE(Column(screen->gridLotList, screen->COL_SLCODE), QStringList{"8240"});
    QCOMPARE(Column(screen->gridLotList, screen->COL_RACK), QStringList{"L2-01"});
  }

  // A lot issued to a line, carried back to the warehouse and issued again would be counted twice.
  // Warehouse Move keeps it while the line has not confirmed it; confirmed and moved back, Material
  // Movement refuses it at the scan, and the plant holds its one issue.
  void aLotIssuedOnceIsNotIssuedAgain() {
    TFrmInvTranLotTransferList* request = nullptr;
    auto* movement = OpenLineOneOfTheMorningRequest(&request);
    QVERIFY(movement);
    Scan(movement->editBarcode, kLabelOfM0000001);
    Click(QStringLiteral("btnMove"));
    QCOMPARE(FrontScreen<TFrmInvTranLotTransferList>(), request);
    QCOMPARE(Column(request->gridReqMatList, request->COL_SCAN_QTY).value(0), QStringLiteral("100"));
    QCOMPARE(OpenIssues(QStringLiteral("M0000001")), (QList<QStringList>{{"O6020-0002", "1", "N"}}));

    auto* move = Open<TFrmInvTranLotChangeStock>(QStringLiteral("btnMainInv"), QStringLiteral("btnInvTranLotChangeStock"));
    QVERIFY(move);
    Forget();
    Scan(move->editBarcode, kLabelOfM0000001);
    QCOMPARE(dialogs.Messages(), QStringList{"[IntegrityError] This material is at a stage where it cannot be processed."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QVERIFY(IsGridEmpty(move->gridLotList));

    auto* confirm = Open<TFrmInvTranLotOutConfirm>(QStringLiteral("btnMainWip"), QStringLiteral("btnInvTranLotOutConfirm"));
    QVERIFY(confirm);
    Scan(confirm->editBarcode, kLabelOfM0000001);
    Click(QStringLiteral("btnConfirm"));
    QVERIFY(IsGridEmpty(confirm->gridLotList));

    move = Open<TFrmInvTranLotChangeStock>(QStringLiteral("btnMainInv"), QStringLiteral("btnInvTranLotChangeStock"));
    QVERIFY(move);
    Scan(move->editBarcode, kLabelOfM0000001);
    QCOMPARE(Column(move->gridLotList, move->COL_SLCODE), QStringList{"8220"});
    plant.Choose(move->cmbToWarehouse, QStringLiteral("1000"));
    Click(QStringLiteral("btnMove"));
    QCOMPARE(LotPlace(QStringLiteral("M0000001")), (QStringList{"1000", "", "MI"}));

    movement = OpenLineOneOfTheMorningRequest(&request);
    QVERIFY(movement);
    QCOMPARE(Column(request->gridReqMatList, request->COL_SCAN_QTY).value(0), QStringLiteral("100"));
    Forget();
    Scan(movement->editBarcode, kLabelOfM0000001);
    QCOMPARE(dialogs.Messages(),
             QStringList{"[IntegrityError] These are materials that have already been put into production."});
    QCOMPARE(cues.Played(), QStringList{Cue::Ng1});
    QVERIFY(IsGridEmpty(movement->gridOutList));
    QCOMPARE(movement->lblOutQty->text(), QStringLiteral("100"));
    QCOMPARE(OpenIssues(QStringLiteral("M0000001")), (QList<QStringList>{{"O6020-0002", "1", "Y"}}));
    QCOMPARE(plant.Rows(QStringLiteral("SELECT count(*) FROM issue WHERE lot_id = 'M0000001'")), QList<QStringList>{{"1"}});
  }

  void soundDownloadPlacesEightPlayableCues() {
    // Home to the main menu, back to the login screen, then Preferences -> Download File.
    Click(QStringLiteral("btnHome"));
    QVERIFY(FrontScreen<TFrmMenuMain>());
    Click(QStringLiteral("btnBack"));
    QCOMPARE(TFormHost::Instance().TopForm(), login);
    Click(QStringLiteral("btnEnv"));
    QVERIFY(FrontScreen<TFrmEnv>());
    Click(QStringLiteral("btnEnvDownload"));
    QVERIFY(FrontScreen<TFrmEnvDownload>());
    dialogs.Clear();
    Click(QStringLiteral("btnDownloadSoundFile"));
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.Messages(), QStringList{"Download Success!"}, 15000);

    const QDir folder(SoundFolder());
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             (QStringList{"1_work.wav", "2_dding.wav", "3_warn.wav", "4_pass1.wav", "5_pass2.wav", "6_bad.wav", "7_ng1.wav",
                          "8_ng2.wav"}));
    for (const QString& name : kCueFiles) {
      QFile file(folder.filePath(name));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString fault = WavFault(file.readAll());
      QVERIFY2(fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + fault));
    }
    for (const QString& name : kCueFiles) QCOMPARE(CueSound(name).source, QUrl::fromLocalFile(folder.filePath(name)));
  }
};

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
