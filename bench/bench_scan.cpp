// Figures for scans on long lists: the client's time for one accepted scan, from Enter in the
// scan edit to the row shown and the edit ready, with 5,000 and 50,000 rows already listed, on
// the screens with the longest lists. The screens run headless against a loopback middle server;
// the time of the scan's exchanges, measured alone with the same requests and answers, is taken
// off, so that what remains is the screen's own work on the UI thread (and the hand-over of the
// task's steps to it).
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "client/operations.h"
#include "core/captions.h"
#include "core/session.h"
#include "core/text.h"
#include "headless.h"
#include "screens/material/frm_inv_tran_inventory_in.h"
#include "screens/material/frm_inv_tran_lot_transfer.h"
#include "screens/material/frm_inv_tran_stock_lot_confirm.h"
#include "shell/style.h"
#include "shell/tasks.h"
#include "support/cue_recorder.h"
#include "support/pda_peer.h"
#include "support/screen_harness.h"
#include "timing.h"

namespace {
// Sees the screen unlocked: the spinner goes at the end of a task's last step.
class TUnlockWatch : public QObject {
 public:
  explicit TUnlockWatch(QWidget* spinner) { spinner->installEventFilter(this); }
  bool FUnlocked = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) FUnlocked = true;
    return false;
  }
};

// Enter in the scan edit with text in it: wall time until the screen is unlocked with the edit
// ready and what the scan changed painted. The UI thread waits in its event loop, as it does in
// the program, so that the task's pool thread has the processor meanwhile.
double ScanMs(TScreen* screen, QLineEdit* edit, const QString& text) {
  edit->setText(text);
  TUnlockWatch unlock(screen->laySpinner);
  QTimer wake;
  wake.start(1);
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(edit, Qt::Key_Return);
  double ms = -1;
  // The pass of the event loop that runs the last step also paints what it changed.
  while (ms < 0 || TTask::Running() > 0) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (ms < 0 && unlock.FUnlocked) ms = timer.nsecsElapsed() / 1e6;
  }
  QCoreApplication::processEvents();
  return ms;
}

// The exchange of an operation alone, with the request the last scan sent.
template <class O>
double ExchangeMs() {
  const auto request = O::Current();
  if (!request) std::abort();
  return MedianMs(9, [&] { O::Run(*request); });
}

template <class O>
QString Function() {
  return QLatin1String(O::kRow.function);
}

QString Numbered(const char* prefix, int n, int digits = 6) {
  return QLatin1String(prefix) + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

// A screen opened with its rows listed, and its scan edit.
struct TOpened {
  TScreen* screen;
  QLineEdit* edit;
};

// One screen under test: opens it with rows listed, names the text of the n-th measured scan
// and times the exchanges one scan makes.
struct TScreenBench {
  const char* title;
  std::function<TOpened(TPdaPeer& peer, int rows)> open;
  std::function<QString(int scan)> scanText;
  std::function<double()> exchangesMs;
};

// --- Count Inventory: the day's count list of rows lots; each scan counts a lot near its end ------
QStringList CountRow(const QString& lot, const QString& counted) {
  return {JsonString("KM-C30002"), QStringLiteral("100"), JsonString(lot),       JsonString("P910088Q100S" + lot),
          JsonString(""),          JsonString("1000"),    JsonString("A-01-01"), JsonString(""),
          JsonString(counted)};
}

int gRows = 0;

TScreenBench CountInventory() {
  using namespace Op;
  return {"Count Inventory",
          [](TPdaPeer& peer, int rows) {
            TPdaAnswer list;
            for (int i = 0; i < rows; ++i) list.rows << CountRow(Numbered("CL", i), QStringLiteral("N"));
            peer.Answer(Function<CountInventorySelectList>(), list);
            peer.AnswerWith(Function<CountInventorySelectCountLot>(), [](const TPdaRequest& request) {
              return TPdaAnswer{CountRow(request.fparam.split(';').value(3), QStringLiteral("Y"))};
            });
            peer.Answer(Function<CountInventorySelectQty>(), {{QString::number(rows), QStringLiteral("1")}});
            auto* screen = TForm::Open<TFrmInvTranStockLotConfirm>(QStringLiteral("INV"));
            if (!WaitForTasks()) std::abort();
            if (screen->gridLotList->rowCount() != rows) std::abort();
            return TOpened{screen, screen->editCountLotId};
          },
          [](int scan) { return Numbered("CL", gRows - 1 - 2 * scan); },
          [] { return ExchangeMs<CountInventorySelectCountLot>() + ExchangeMs<CountInventorySelectQty>(); }};
}

// --- Inbound Registration: a delivery of rows / 50 lines, 50 labels scanned on each -----------------
constexpr int kLabelsPerLine = 50;
constexpr int kLabelQty = 100;

QString InboundItem(int line) { return Numbered("KM-", line, 5); }
QString InboundMesItem(int line) { return Numbered("9", line, 5); }
QString InboundSerial(int label) { return QStringLiteral("25052001") + Numbered("", label, 6) + QStringLiteral("116300"); }
QString InboundLabel(int line, int label) {
  return QStringLiteral("P") + InboundMesItem(line) + QStringLiteral("Q") + QString::number(kLabelQty) +
         QStringLiteral("S") + InboundSerial(label);
}

TScreenBench InboundRegistration() {
  using namespace Op;
  return {"Inbound Registration",
          [](TPdaPeer& peer, int rows) {
            const int lines = rows / kLabelsPerLine;
            TPdaAnswer delivery;
            for (int line = 0; line < lines; ++line)
              delivery.rows << QStringList{JsonString("181700101"),
                                           QString::number(kLabelQty * (kLabelsPerLine + 10)),
                                           JsonString("1000"),
                                           JsonString("Hanbit Components"),
                                           JsonString("116300"),
                                           QString::number(line + 1),
                                           JsonString(InboundItem(line)),
                                           JsonString(InboundMesItem(line)),
                                           JsonString("RESIN"),
                                           JsonString("SP-1"),
                                           JsonString("")};
            peer.Answer(Function<InboundRegistrationSelectPlan>(), {{JsonString("S")}});
            peer.Answer(Function<InboundRegistrationSelectDelivery>(), delivery);
            peer.AnswerWith(Function<InboundRegistrationSelectBarcode>(), [](const TPdaRequest& request) {
              const QStringList values = request.fparam.split(';');
              return TPdaAnswer{{JsonString(values.value(3)), JsonString(values.value(2)), JsonString("116300"),
                                 JsonString("Hanbit Components")}};
            });
            auto* screen = TForm::Open<TFrmInvTranInventoryIn>(QStringLiteral("INV"));
            if (!WaitForTasks()) std::abort();
            ScanMs(screen, screen->editDeliveryNumber, QStringLiteral("181700101"));
            if (screen->gridDeliveryList->rowCount() != lines) std::abort();
            // The labels already scanned, newest at the top, as the screen lists them: item by item.
            TGrid* grid = screen->gridLotList;
            grid->setRowCount(rows);
            for (int label = 0; label < rows; ++label) {
              const int line = label / kLabelsPerLine;
              const QStringList cells{InboundLabel(line, label), InboundItem(line),
                                      NumberText(kLabelQty),     InboundSerial(label),
                                      InboundMesItem(line),      QStringLiteral("2025-05-20"),
                                      QStringLiteral("116300"),  QStringLiteral("Hanbit Components"),
                                      QStringLiteral("01")};
              for (int col = 0; col < cells.size(); ++col) grid->SetCell(rows - 1 - label, col, cells[col]);
            }
            return TOpened{screen, screen->editBarcode};
          },
          // New labels on lines spread over the delivery.
          [](int scan) {
            const int lines = gRows / kLabelsPerLine;
            return InboundLabel((scan * 37 + lines / 2) % lines, gRows + scan);
          },
          [] { return ExchangeMs<InboundRegistrationSelectBarcode>(); }};
}

// --- Material Movement: rows lots in stock, the oldest in the middle of the list --------------------
QString StockLot(int i) { return Numbered("ML", i, 7); }
QString StockPqs(int i) { return QStringLiteral("P910088Q100S25030101") + Numbered("", i, 7) + QStringLiteral("116300"); }
// The first half of the list holds the younger lots; from the middle on the oldest, fifty a day.
QString StockMakeDate(int i, int rows) {
  const QDate date = i < rows / 2 ? QDate(2025, 5, 1).addDays(i % 28) : QDate(2023, 1, 1).addDays((i - rows / 2) / 50);
  return date.toString(Qt::ISODate);
}

// A lot of the stock list, and the same lot as the barcode look-up answers it once scanned.
QStringList RackRow(int i, int rows) {
  QStringList row = JsonStrings({StockMakeDate(i, rows), "1000", "A-01", "", "KM-C30002", "", StockLot(i), StockPqs(i),
                                 "116300", "Hanbit", "SP-1", "RESIN", "", "", "MI", "demo", "2025-03-04 09:12:45"});
  row[5] = QStringLiteral("100");
  return row;
}
QStringList IssuedRow(int i, int rows) {
  QStringList row = JsonStrings({StockMakeDate(i, rows), "1000", "8220", "KM-C30002", "", StockLot(i), StockPqs(i), "116300",
                                 "Hanbit", "SP-1", "RESIN", "", "", "MI", "demo", "2025-03-04 09:12:45", "SCAN"});
  row[4] = QStringLiteral("100");
  return row;
}

TScreenBench MaterialMovement() {
  using namespace Op;
  return {"Material Movement",
          [](TPdaPeer& peer, int rows) {
            TPdaAnswer stock;
            for (int i = 0; i < rows; ++i) stock.rows << RackRow(i, rows);
            peer.Answer(Function<MaterialMovementSelectRack>(), stock);
            peer.Answer(Function<MaterialMovementSelectOut>(), {});
            peer.Answer(Function<MaterialMovementSelectFifo>(), {{JsonString("Y")}});
            peer.AnswerWith(Function<MaterialMovementSelectBarcode>(), [rows](const TPdaRequest& request) {
              const QString pqs = request.fparam.split(';').value(1);
              const int i = pqs.mid(20, 7).toInt();
              return TPdaAnswer{IssuedRow(i, rows)};
            });
            TRequestLine line{QStringLiteral("O1"),  1, 1e9, QStringLiteral("KM-C30002"), QStringLiteral("1000"),
                              QStringLiteral("8220")};
            auto* screen = TForm::Open<TFrmInvTranLotTransfer>(QStringLiteral("INV"), line);
            if (!WaitForTasks()) std::abort();
            if (screen->gridLocationList->rowCount() != rows) std::abort();
            return TOpened{screen, screen->editBarcode};
          },
          // The oldest lots, in order.
          [](int scan) { return StockPqs(gRows / 2 + scan); },
          [] { return ExchangeMs<MaterialMovementSelectFifo>() + ExchangeMs<MaterialMovementSelectBarcode>(); }};
}
}  // namespace

int main(int argc, char** argv) {
  UseHeadlessPlatform();
  QApplication app(argc, argv);
  ApplyHandheldStyle(app);
  G_LANG = QStringLiteral("en");
  G_PLANT = QStringLiteral("6020");
  G_PDA_ID = QStringLiteral("PDA07");
  G_USER_ID = QStringLiteral("worker7");
  LoadScreenCaptions(G_LANG);
  LoadGridCaptions(G_LANG);
  TRecordCues cues;
  TRecordDialogs dialogs;
  TPdaPeer peer;

  const QList<TScreenBench> screens{CountInventory(), InboundRegistration(), MaterialMovement()};
  for (const int rows : {5000, 50000}) {
    gRows = rows;
    const int scans = rows > 10000 ? 9 : 15;
    double worst = 0;
    for (const TScreenBench& screen : screens) {
      const TOpened opened = screen.open(peer, rows);
      ScanMs(opened.screen, opened.edit, screen.scanText(scans));  // warm-up, not counted
      QList<double> walls;
      for (int scan = 0; scan < scans; ++scan) walls << ScanMs(opened.screen, opened.edit, screen.scanText(scan));
      if (!dialogs.Messages().isEmpty()) {
        std::fprintf(stderr, "%s: a scan was refused: %s\n", screen.title, qPrintable(dialogs.Messages().last()));
        return 1;
      }
      const double wall = Median(walls);
      const double exchanges = screen.exchangesMs();
      const double client = std::max(0.0, wall - exchanges);
      worst = std::max(worst, client);
      std::printf("%s, %d rows: scan median %.2f ms, of which its exchanges alone %.2f ms\n", screen.title, rows, wall,
                  exchanges);
      std::printf("P3 scan %d rows ms (%s): %.2f\n", rows, screen.title, client);
      std::fflush(stdout);
      CloseAllScreens();
      dialogs.Clear();
    }
    std::printf("P3 scan %d rows ms: %.2f\n\n", rows, worst);
    std::fflush(stdout);
  }
  return 0;
}
