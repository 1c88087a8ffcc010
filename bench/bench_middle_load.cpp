// A shift of handhelds against the reference middle server (marvolt-middle): the real executable on
// free ports with a fresh sample plant, N simulated handhelds logged in at once, each on its own
// keep-alive connection, looping scan, think, commit. The commits conflict on purpose: the
// handhelds move the same material lots between warehouses and racks, issue them to the same
// request lines, confirm them and return them, so that lots cycle and many refusals come back
// (counted, by step and code). Three phases of S seconds each:
//   - calm: the handhelds only;
//   - huge lists: one more client sending, as fast as it is answered, a Warehouse Move of the
//     largest list the server takes, and one sending a list one item over that cap;
//   - guessing: connections, each from an address of its own, guessing a user's password as fast
//     as they are answered (with --guess-ids, each guess for another made-up id).
// Each phase prints calls per second and p50, p99 and max of a handheld's scan (a look-up) and
// commit, time-outs (no answer in the handheld's 9 s) and refusals. Times are the client's, from
// the call to the whole answer, the wait behind other clients' calls included. Goal (L1 lines): a
// handheld's scan p99 under 500 ms whatever one other client does.
//
// Once the server has stopped, the plant's database is read back and the stock invariants checked:
// each printed ok or FAILED, a failure makes the exit status 1.
//
//   bench_middle_load [--handhelds N] [--seconds S] [--guessers G] [--quick] [--server PATH] [--keep]
//                     [--guess-ids]
//
// --quick is N=20, S=3, G=8: the invariants in well under a minute. --server runs another build
// of marvolt-middle (an older one, to compare). --keep keeps the plant and the server's log (kept
// anyway when an invariant breaks).
//
// The handhelds and the attackers share this program's one thread, talking raw HTTP/1.1 on their
// sockets: a call costs it a few microseconds against the server's milliseconds. "bench loop lag"
// is how late its own 10 ms tick ran; while that stays a few ms, the figures are the server's.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkProxy>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "tools/middle_server_calls.h"

namespace {

constexpr int kAnswerTimeoutMs = 9000;   // the handheld's read time-out
constexpr int kLoginPatienceMs = 60000;  // at the shift start a worker waits for the login that long
constexpr int kListCap = 2000;           // the most items a list parameter may hold
constexpr int kGoalMs = 500;
const QString kPlant = QStringLiteral("6020");
const QString kListEnd = QStringLiteral(":!");

// ---------------------------------------------------------------- one keep-alive connection

struct TReply {
  enum class TKind { Answered, TimedOut, Lost } kind = TKind::Lost;
  int status = 0;
  QByteArray body;
  double ms = 0;  // from the call to its answer (or to its end)
};

// POSTs one at a time on one connection kept open between calls, as a handheld's HTTP layer does;
// connects (again) when the connection is not open. A call not answered in time is abandoned with
// its connection, so that a late answer is never taken for the next call's.
class TLink : public QObject {
 public:
  using TDone = std::function<void(const TReply&)>;

  TLink(const QUrl& url, const QHostAddress& from = QHostAddress()) : FUrl(url), FFrom(from) {
    FSocket.setProxy(QNetworkProxy::NoProxy);
    FDeadline.setSingleShot(true);
    connect(&FSocket, &QTcpSocket::connected, this, [this] {
      if (FBusy) FSocket.write(FRequest);
    });
    connect(&FSocket, &QTcpSocket::readyRead, this, &TLink::Read);
    connect(&FSocket, &QTcpSocket::disconnected, this, [this] { Finish(TReply::TKind::Lost); });
    connect(&FSocket, &QAbstractSocket::errorOccurred, this, [this] {
      if (FSocket.state() != QAbstractSocket::ConnectedState) Finish(TReply::TKind::Lost);
    });
    connect(&FDeadline, &QTimer::timeout, this, [this] { Finish(TReply::TKind::TimedOut); });
  }

  bool Busy() const { return FBusy; }

  void Post(const QByteArray& body, TDone done, int timeoutMs = kAnswerTimeoutMs) {
    const auto state = FSocket.state();
    if (state != QAbstractSocket::ConnectedState && state != QAbstractSocket::UnconnectedState) FSocket.abort();
    FBusy = true;
    FDone = std::move(done);
    FIn.clear();
    FRequest = "POST " + FUrl.path().toLatin1() + " HTTP/1.1\r\nHost: " + FUrl.host().toLatin1() + ':' +
               QByteArray::number(FUrl.port()) +
               "\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\n\r\n" + body;
    FTimer.start();
    FDeadline.start(timeoutMs);
    if (FSocket.state() == QAbstractSocket::ConnectedState) {
      FSocket.write(FRequest);
      return;
    }
    if (!FFrom.isNull()) FSocket.bind(FFrom);
    FSocket.connectToHost(FUrl.host(), quint16(FUrl.port()));
  }

 private:
  void Read() {
    FIn += FSocket.readAll();
    if (!FBusy) return FIn.clear();
    const qsizetype headEnd = FIn.indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    const QByteArray head = FIn.left(headEnd);
    qint64 length = -1;
    bool closing = false;
    for (const QByteArray& line : head.split('\n')) {
      const qsizetype colon = line.indexOf(':');
      const QByteArray name = line.left(colon).trimmed().toLower(), value = line.mid(colon + 1).trimmed().toLower();
      if (name == "content-length") length = value.toLongLong();
      if (name == "connection" && value == "close") closing = true;
    }
    if (length < 0 || FIn.size() < headEnd + 4 + length) return;  // the server always sends a length
    Finish(TReply::TKind::Answered, head.mid(9, 3).toInt(), FIn.mid(headEnd + 4, length), closing);
  }

  void Finish(TReply::TKind kind, int status = 0, const QByteArray& body = {}, bool closing = false) {
    if (!FBusy) return;
    FBusy = false;
    FDeadline.stop();
    const TReply reply{kind, status, body, FTimer.nsecsElapsed() / 1e6};
    FIn.clear();
    if (kind != TReply::TKind::Answered || closing) FSocket.abort();
    const TDone done = std::move(FDone);
    FDone = nullptr;
    done(reply);
  }

  const QUrl FUrl;
  const QHostAddress FFrom;
  QTcpSocket FSocket;
  QTimer FDeadline;
  QElapsedTimer FTimer;
  QByteArray FRequest, FIn;
  TDone FDone;
  bool FBusy = false;
};

// What came back of a call: whether an envelope did, its refusal and its rows.
struct TAnswer {
  bool answered = false;
  QString refusal;  // the refusal code, the exception type without one, "throttled"; empty: taken
  QJsonArray rows;

  QString Cell(qsizetype row, int column) const {
    const QJsonValue value =
        rows.at(row).toObject().value(QStringLiteral("FieldName_%1").arg(column, 3, 10, QLatin1Char('0')));
    return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
  }
};

TAnswer Read(const TReply& reply) {
  TAnswer answer;
  if (reply.kind != TReply::TKind::Answered || reply.status != 200) return answer;
  const QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
  if (envelope.isEmpty()) return answer;
  answer.answered = true;
  if (envelope.value(QStringLiteral("Is Exception")).toBool()) {
    answer.refusal = envelope.value(QStringLiteral("Exception NumStr")).toString();
    if (answer.refusal.isEmpty())
      answer.refusal = envelope.value(QStringLiteral("Message")).toString().startsWith(QStringLiteral("Too many failed"))
                           ? QStringLiteral("throttled")
                           : envelope.value(QStringLiteral("Exception Type")).toString();
  }
  answer.rows = envelope.value(QStringLiteral("Data")).toArray();
  return answer;
}

// "taken", a refusal, "timed out", "lost" (the connection closed unanswered), "HTTP n".
QString Outcome(const TReply& reply, const TAnswer& answer) {
  if (answer.answered) return answer.refusal.isEmpty() ? QStringLiteral("taken") : answer.refusal;
  if (reply.kind == TReply::TKind::TimedOut) return QStringLiteral("timed out");
  if (reply.kind == TReply::TKind::Lost) return QStringLiteral("lost");
  return QStringLiteral("HTTP %1").arg(reply.status);
}

// ---------------------------------------------------------------- figures

// Calls of one kind: their times (an unanswered call at the time it ended) and outcomes.
struct TSeries {
  QList<double> ms;
  QMap<QString, int> outcomes;

  void Add(const TReply& reply, const QString& outcome) {
    ms << reply.ms;
    ++outcomes[outcome];
  }
  double Percentile(double p) const {
    if (ms.isEmpty()) return 0;
    QList<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::clamp<qsizetype>(qsizetype(std::ceil(p * sorted.size())) - 1, 0, sorted.size() - 1)];
  }
  QString Times() const {
    return QStringLiteral("p50 %1, p99 %2, max %3 (%4 calls)")
        .arg(Percentile(0.5), 0, 'f', 1)
        .arg(Percentile(0.99), 0, 'f', 1)
        .arg(Percentile(1), 0, 'f', 1)
        .arg(ms.size());
  }
};

QString Counts(const QMap<QString, int>& counts) {
  QList<std::pair<int, QString>> sorted;
  for (auto it = counts.begin(); it != counts.end(); ++it) sorted.append({-it.value(), it.key()});
  std::sort(sorted.begin(), sorted.end());
  QStringList parts;
  for (const auto& [count, key] : sorted) parts << QStringLiteral("%1 ×%2").arg(key).arg(-count);
  return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

struct TPhaseStats {
  TSeries scans, commits, huge, over, guesses;
  QMap<QString, int> refusals;  // the handhelds', by step and code
  QMap<QString, int> taken;     // the handhelds' commits taken, by work
  double lagMs = 0;
  double seconds = 0;
};

// ---------------------------------------------------------------- the sample plant

struct TLine {
  QString outNo, seq, mcode, from;
};

struct TPlant {
  QStringList labels;                // PQS labels of the material lots the handhelds work on
  QList<TLine> lines;                // request lines of those items
  QStringList warehouses;            // where a material Warehouse Move may go
  QMap<QString, QStringList> racks;  // their racks
  QStringList productLots;           // product lots of one warehouse, for the huge lists
  QString productWarehouse;
  QStringList productRacks;
};

TPlant ReadPlant(const QString& db) {
  TPlant plant;
  const QString lines = QStringLiteral(
      "SELECT d.out_no, d.out_seq, d.mcode, o.from_slcode FROM out_line d JOIN out_plan o ON o.out_no = d.out_no "
      "WHERE o.plant = ? AND o.step <> 'C' AND EXISTS (SELECT 1 FROM lot l WHERE l.mcode = d.mcode AND l.pqs <> '' "
      "AND l.step IN ('MI', 'MF', 'MR')) ORDER BY 1, 2");
  for (const QStringList& row : DbRows(db, lines, {kPlant})) plant.lines.append({row[0], row[1], row[2], row[3]});
  const QString labels = QStringLiteral(
      "SELECT pqs FROM lot WHERE category = 'INV' AND pqs <> '' AND step IN ('MI', 'MF', 'MR') "
      "AND mcode IN (SELECT mcode FROM out_line) ORDER BY lot_id");
  for (const QStringList& row : DbRows(db, labels)) plant.labels << row[0];
  const QString racks = QStringLiteral(
      "SELECT f.slcode, IFNULL(r.rack, '') FROM warehouse_flow f LEFT JOIN rack r ON r.slcode = f.slcode "
      "WHERE f.flow_code = 'T002' ORDER BY f.seq, r.rack");
  for (const QStringList& row : DbRows(db, racks)) {
    if (!plant.warehouses.contains(row[0])) plant.warehouses << row[0];
    if (!row[1].isEmpty()) plant.racks[row[0]] << row[1];
  }
  const QString product = QStringLiteral(
      "SELECT slcode, lot_id FROM lot_info WHERE category = 'SHP' AND in_stock AND slcode = "
      "(SELECT slcode FROM lot_info WHERE category = 'SHP' AND in_stock GROUP BY slcode ORDER BY COUNT(*) DESC LIMIT "
      "1)");
  for (const QStringList& row : DbRows(db, product)) plant.productWarehouse = row[0], plant.productLots << row[1];
  for (const QStringList& row :
       DbRows(db, QStringLiteral("SELECT rack FROM rack WHERE slcode = ?"), {plant.productWarehouse}))
    plant.productRacks << row[0];
  return plant;
}

// ---------------------------------------------------------------- the run

class TRun;

// One handheld: logs in, then loops a piece of work (scan, think, commit, think) while the run lasts.
class THandheld : public QObject {
 public:
  THandheld(TRun& run, int index, const QString& user, const QString& password);
  void Login();
  bool LoggedIn() const { return !FPdaId.isEmpty(); }
  const QString& PdaId() const { return FPdaId; }
  bool Idle() const { return FIdle; }
  void Start() { FIdle = false, Next(); }

 private:
  using TThen = std::function<void(const TAnswer&)>;
  void Next();
  void Move();
  void Issue();
  void Confirm();
  void Return();
  void Call(const QString& step, bool commit, const QString& ftype, const QString& fname, const QStringList& params,
            TThen then);
  void Think(std::function<void()> then);
  void Rest() {
    Think([this] { Next(); });
  }  // a pause, then the next work
  int Uniform(int least, int most) { return std::uniform_int_distribution<int>(least, most)(FRandom); }
  template <class T>
  const T& Pick(const QList<T>& list) {
    return list[Uniform(0, int(list.size()) - 1)];
  }
  void LineIssues(const QString& step, const std::function<void(const QString& pqs)>& then);

  TRun& FRun;
  const QString FUser, FPassword;
  QString FPdaId;
  TLink FLink;
  std::mt19937 FRandom;
  bool FIdle = true;
};

// A client that sends its next call as soon as the last one is answered, while it runs.
class TAttacker : public QObject {
 public:
  TAttacker(const QUrl& url, const QHostAddress& from, std::function<QByteArray()> next,
            std::function<void(const TReply&)> record)
      : FLink(url, from), FNext(std::move(next)), FRecord(std::move(record)) {}
  void Start() { FRunning = true, Send(); }
  void Stop() { FRunning = false; }
  bool Idle() const { return !FLink.Busy(); }

 private:
  void Send() {
    FLink.Post(FNext(), [this](const TReply& reply) {
      FRecord(reply);
      if (FRunning) Send();
    });
  }
  TLink FLink;
  std::function<QByteArray()> FNext;
  std::function<void(const TReply&)> FRecord;
  bool FRunning = false;
};

class TRun {
 public:
  TRun(const QUrl& url, const TPlant& plant) : FUrl(url), FPlant(plant) {
    FTick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTick, &QTimer::timeout, [this] {
      Stats().lagMs = std::max(Stats().lagMs, FSinceTick.nsecsElapsed() / 1e6 - FTick.interval());
      FSinceTick.start();
    });
    FSinceTick.start();
    FTick.start(10);
  }

  const QUrl& Url() const { return FUrl; }
  const TPlant& Plant() const { return FPlant; }
  bool Running() const { return FRunning; }
  void SetRunning(bool running) { FRunning = running; }
  TPhaseStats& Stats() { return FPhases.isEmpty() ? FLogin : FPhases.last(); }
  void NewPhase() { FPhases.append(TPhaseStats()); }
  const QList<TPhaseStats>& Phases() const { return FPhases; }
  int Taken(const QString& work) const { return FTaken.value(work); }
  int Unanswered(const QString& work) const { return FUnanswered.value(work); }

  TAnswer RecordHandheld(const QString& step, bool commit, const TReply& reply) {
    const TAnswer answer = Read(reply);
    const QString outcome = Outcome(reply, answer);
    TPhaseStats& stats = Stats();
    (commit ? stats.commits : stats.scans).Add(reply, outcome);
    if (answer.answered && !answer.refusal.isEmpty()) ++stats.refusals[step + u' ' + answer.refusal];
    if (commit && outcome == u"taken") ++stats.taken[step], ++FTaken[step];
    if (commit && !answer.answered) ++FUnanswered[step];  // it may have been saved
    return answer;
  }

 private:
  const QUrl FUrl;
  const TPlant& FPlant;
  bool FRunning = false;
  TPhaseStats FLogin;  // what ends before the first phase
  QList<TPhaseStats> FPhases;
  QMap<QString, int> FTaken, FUnanswered;
  QTimer FTick;
  QElapsedTimer FSinceTick;
};

THandheld::THandheld(TRun& run, int index, const QString& user, const QString& password)
    : FRun(run), FUser(user), FPassword(password), FLink(run.Url()), FRandom(index + 1) {}

void THandheld::Login() {
  FLink.Post(
      CallBody(QString(), QStringLiteral("commit"), QStringLiteral("fn_pda_base_select_login"), {FUser, FPassword}),
      [this](const TReply& reply) {
        const TAnswer answer = FRun.RecordHandheld(QStringLiteral("login"), false, reply);
        if (answer.answered && answer.refusal.isEmpty()) FPdaId = answer.Cell(0, 0);
        FIdle = true;
      },
      kLoginPatienceMs);
  FIdle = false;
}

void THandheld::Call(const QString& step, bool commit, const QString& ftype, const QString& fname, const QStringList& params,
                     TThen then) {
  FLink.Post(CallBody(FPdaId, ftype, fname, params),
             [this, step, commit, then](const TReply& reply) { then(FRun.RecordHandheld(step, commit, reply)); });
}

// A worker takes a few hundred ms between a scan and the press that commits it.
void THandheld::Think(std::function<void()> then) { QTimer::singleShot(Uniform(200, 600), this, std::move(then)); }

void THandheld::Next() {
  if (!FRun.Running()) {
    FIdle = true;
    return;
  }
  const int work = Uniform(0, 99);
  if (work < 35)
    Move();
  else if (work < 65)
    Issue();
  else if (work < 90)
    Return();
  else
    Confirm();
}

// Warehouse Move: a label scanned, the lot moved to a warehouse of the flow (more than half the time
// to the first, the raw material warehouse the lots are issued from), onto one of its racks or none.
void THandheld::Move() {
  Call(QStringLiteral("move scan"), false, QStringLiteral("select"),
       QStringLiteral("fn_pda_warehouse_move_inv_select_lot_250604"), {kPlant, Pick(FRun.Plant().labels)},
       [this](const TAnswer& scan) {
         if (scan.rows.isEmpty()) return Rest();
         const QStringList& warehouses = FRun.Plant().warehouses;
         const QString to = Uniform(0, 1) ? warehouses.first() : Pick(warehouses);
         const QStringList racks = FRun.Plant().racks.value(to);
         const QString rack = racks.isEmpty() || Uniform(0, 1) ? QString() : Pick(racks);
         const QString lot = scan.Cell(0, 2);
         Think([this, to, rack, lot] {
           Call(QStringLiteral("move"), true, QStringLiteral("insert"),
                QStringLiteral("fn_pda_warehouse_move_inv_insert_move_250522"), {kPlant, to, rack, lot + kListEnd, FUser},
                [this](const TAnswer&) { Rest(); });
         });
       });
}

// Material Movement: the line's item in stock listed, its oldest dated lot scanned (now and then
// another one, which first-in-first-out may refuse), the lot issued to the line.
void THandheld::Issue() {
  const TLine line = Pick(FRun.Plant().lines);
  Call(QStringLiteral("issue list"), false, QStringLiteral("select"),
       QStringLiteral("fn_pda_material_movement_select_rack_250416"), {kPlant, line.mcode, line.from},
       [this, line](const TAnswer& list) {
         if (list.rows.isEmpty()) return Rest();
         qsizetype row = 0;
         while (row + 1 < list.rows.size() && list.Cell(row, 0).isEmpty()) ++row;
         if (Uniform(0, 9) < 3) row = Uniform(0, int(list.rows.size()) - 1);
         const QString pqs = list.Cell(row, 7);
         Think([this, line, pqs] {
           Call(QStringLiteral("issue scan"), false, QStringLiteral("select"),
                QStringLiteral("fn_pda_material_movement_select_barcode_250604"), {kPlant, pqs, line.mcode, line.from},
                [this, line](const TAnswer& scan) {
                  if (scan.rows.isEmpty()) return Rest();
                  const QString lot = scan.Cell(0, 5);
                  Think([this, line, lot] {
                    Call(QStringLiteral("issue"), true, QStringLiteral("insert"),
                         QStringLiteral("fn_pda_material_movement_insert_move_250416"),
                         {kPlant, lot + kListEnd, line.outNo, line.seq, FUser}, [this](const TAnswer&) { Rest(); });
                  });
                });
         });
       });
}

// The label of one of a request line's open issues, to confirm or return it; none: the next work.
void THandheld::LineIssues(const QString& step, const std::function<void(const QString& pqs)>& then) {
  const TLine line = Pick(FRun.Plant().lines);
  Call(step, false, QStringLiteral("select"), QStringLiteral("fn_pda_material_movement_select_out_250416"),
       {kPlant, line.outNo, line.seq}, [this, then](const TAnswer& list) {
         if (list.rows.isEmpty()) return Rest();
         const QString pqs = list.Cell(Uniform(0, int(list.rows.size()) - 1), 6);
         Think([then, pqs] { then(pqs); });
       });
}

// Confirmation of Material issue: an issued lot scanned and confirmed on its line.
void THandheld::Confirm() {
  LineIssues(QStringLiteral("confirm list"), [this](const QString& pqs) {
    Call(QStringLiteral("confirm scan"), false, QStringLiteral("select"),
         QStringLiteral("fn_pda_confirmation_of_material_issue_select_lot_250513"), {kPlant, pqs},
         [this](const TAnswer& scan) {
           if (scan.rows.isEmpty()) return Rest();
           const QString lot = scan.Cell(0, 0);
           Think([this, lot] {
             Call(QStringLiteral("confirm"), true, QStringLiteral("insert"),
                  QStringLiteral("fn_pda_confirmation_of_material_issue_insert_confirm"), {kPlant, FUser, lot + kListEnd},
                  [this](const TAnswer&) { Rest(); });
           });
         });
  });
}

// Return Material: an issued lot scanned and returned, back to the warehouse it was issued from.
void THandheld::Return() {
  LineIssues(QStringLiteral("return list"), [this](const QString& pqs) {
    Call(QStringLiteral("return scan"), false, QStringLiteral("select"), QStringLiteral("fn_pda_return_material_select_lot"),
         {kPlant, pqs}, [this](const TAnswer& scan) {
           if (scan.rows.isEmpty()) return Rest();
           const QString label = scan.Cell(0, 0);
           Think([this, label] {
             Call(QStringLiteral("return"), true, QStringLiteral("commit"),
                  QStringLiteral("fn_pda_return_material_select_save"),
                  {kPlant, Uniform(0, 1) ? QStringLiteral("R") : QStringLiteral("F"), label + kListEnd, FUser},
                  [this](const TAnswer&) { Rest(); });
           });
         });
  });
}

// Processes events until done() holds or ms have passed.
void RunUntil(const std::function<bool()>& done, qint64 ms) {
  QEventLoop loop;
  QTimer tick;
  QElapsedTimer timer;
  timer.start();
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (done() || timer.hasExpired(ms)) loop.quit();
  });
  tick.start(5);
  if (!done()) loop.exec();
}

// ---------------------------------------------------------------- the server and its database

QUrl StartMiddle(QProcess& server, const QString& exe, const QString& dir, int maxConnections) {
  server.setProgram(exe);
  server.setArguments({QStringLiteral("--db"), dir + QStringLiteral("/plant.db"), QStringLiteral("--port"),
                       QStringLiteral("0"), QStringLiteral("--download-port"), QStringLiteral("0"),
                       QStringLiteral("--max-connections"), QString::number(maxConnections)});
  server.setStandardErrorFile(dir + QStringLiteral("/middle.log"));  // a line per request: kept out of a pipe
  server.start();
  if (!server.waitForStarted(5000)) return QUrl();
  QByteArray banner;
  while (banner.count('\n') < 2 && server.waitForReadyRead(30000)) banner += server.readAllStandardOutput();
  const QRegularExpressionMatch pda =
      QRegularExpression(QStringLiteral("middle server (\\S+)")).match(QString::fromUtf8(banner));
  return pda.hasMatch() ? QUrl(pda.captured(1)) : QUrl();
}

// The query's rows as text, a row a line.
QString Text(const QString& db, const QString& sql) {
  QStringList lines;
  for (const QStringList& row : DbRows(db, sql)) lines << row.join(QStringLiteral(" "));
  return lines.join(u'\n');
}

// What the invariants compare: the same before and after a run that only moves, issues, confirms and
// returns lots.
struct TSnapshot {
  QString lots, stock;
  int issues = 0, confirmed = 0, returns = 0;
};

TSnapshot Snapshot(const QString& db) {
  return {Text(db, QStringLiteral("SELECT COUNT(*) || ' lots, quantity ' || TOTAL(qty) FROM lot")),
          Text(db, QStringLiteral("SELECT category, mcode, COUNT(*), TOTAL(qty) FROM lot_info WHERE in_stock "
                                  "GROUP BY category, mcode ORDER BY 1, 2")),
          Text(db, QStringLiteral("SELECT COUNT(*) FROM issue")).toInt(),
          Text(db, QStringLiteral("SELECT COUNT(*) FROM issue WHERE confirm_yn = 'Y'")).toInt(),
          Text(db, QStringLiteral("SELECT COUNT(*) FROM material_return")).toInt()};
}

int failures = 0;

void Check(const QString& what, bool ok, const QString& detail = QString()) {
  if (!ok) ++failures;
  std::printf("invariant: %s: %s\n", qPrintable(what), ok ? "ok" : "FAILED");
  if (!detail.isEmpty()) std::printf("  %s\n", qPrintable(QString(detail).replace(u'\n', QStringLiteral("\n  "))));
}

// A check that no row breaks the rule: the rows that do are shown (the first ten).
void CheckNone(const QString& db, const QString& what, const QString& sql) {
  const QString rows = Text(db, sql + QStringLiteral(" LIMIT 10"));
  Check(what, rows.isEmpty(), rows);
}

// Rows a commit adds are as many as the commits taken, plus at most those that went unanswered.
void CheckBooked(const TRun& run, const QString& what, const QString& work, int added) {
  const int taken = run.Taken(work), unanswered = run.Unanswered(work);
  Check(QStringLiteral("%1 booked once (%2 taken, %3 unanswered, %4 added)").arg(what).arg(taken).arg(unanswered).arg(added),
        added >= taken && added <= taken + unanswered);
}

void CheckInvariants(const QString& db, const TSnapshot& before, const TRun& run) {
  const TSnapshot after = Snapshot(db);
  Check(QStringLiteral("the lots' total quantity conserved (%1)").arg(after.lots), after.lots == before.lots,
        after.lots == before.lots ? QString() : QStringLiteral("before: ") + before.lots);
  Check(QStringLiteral("every item's stock conserved"), after.stock == before.stock,
        after.stock == before.stock ? QString() : QStringLiteral("before:\n%1\nafter:\n%2").arg(before.stock, after.stock));
  CheckNone(db, QStringLiteral("no negative quantity"),
            QStringLiteral("SELECT 'lot', lot_id, qty FROM lot WHERE qty < 0 UNION ALL "
                           "SELECT 'issue', lot_id, qty FROM issue WHERE qty < 0 UNION ALL "
                           "SELECT 'return', lot_id, qty FROM material_return_lot WHERE qty < 0"));
  // One warehouse per lot is the schema's; the rest must agree with it.
  CheckNone(db, QStringLiteral("each lot in one place (its warehouse, rack, pallet and open issue agree)"),
            QStringLiteral("SELECT lot_id, 'in unknown warehouse ' || slcode FROM lot_info "
                           "  WHERE in_stock AND slcode NOT IN (SELECT slcode FROM warehouse) "
                           "UNION ALL "
                           "SELECT lot_id, 'on rack ' || rack || ' outside its warehouse ' || slcode FROM lot l "
                           "  WHERE rack <> '' "
                           "    AND NOT EXISTS (SELECT 1 FROM rack r WHERE r.rack = l.rack AND r.slcode = l.slcode) "
                           "UNION ALL "
                           "SELECT lot_id, 'on pallet ' || pallet_id || ' outside its warehouse ' || slcode FROM lot l "
                           "  WHERE pallet_id <> '' AND NOT EXISTS "
                           "    (SELECT 1 FROM pallet p WHERE p.pallet_id = l.pallet_id AND p.slcode = l.slcode) "
                           "UNION ALL "
                           "SELECT l.lot_id, 'issued to ' || o.to_slcode || ', unconfirmed, but in ' || l.slcode "
                           "  FROM issue o JOIN lot l ON l.lot_id = o.lot_id "
                           "  WHERE o.returned = 0 AND o.confirm_yn = 'N' AND l.slcode <> o.to_slcode"));
  CheckNone(db, QStringLiteral("at most one open issue per lot"),
            QStringLiteral("SELECT lot_id, COUNT(*) || ' open issues' FROM issue WHERE returned = 0 "
                           "GROUP BY lot_id HAVING COUNT(*) > 1"));
  CheckNone(db, QStringLiteral("each request line's issued total is the sum of its open issues' lots"),
            QStringLiteral("SELECT * FROM (SELECT d.out_no, d.out_seq, d.issued_qty, "
                           "  (SELECT TOTAL(l.qty) FROM issue o JOIN lot l ON l.lot_id = o.lot_id "
                           "   WHERE o.out_no = d.out_no AND o.out_seq = d.out_seq AND o.returned = 0) AS lots "
                           "FROM out_line_issued d) WHERE issued_qty <> lots"));
  // A lot is issued only while its line is short: only the last one may take it over its request.
  CheckNone(db, QStringLiteral("no request line issued beyond its last lot"),
            QStringLiteral("SELECT d.out_no, d.out_seq, d.qty, d.issued_qty FROM out_line_issued d WHERE d.issued_qty - "
                           "  IFNULL((SELECT o.qty FROM issue o WHERE o.out_no = d.out_no AND o.out_seq = d.out_seq "
                           "          AND o.returned = 0 ORDER BY o.id DESC LIMIT 1), 0) >= d.qty"));
  CheckNone(
      db, QStringLiteral("a request is complete exactly when none of its lines is short"),
      QStringLiteral("SELECT out_no, step FROM out_plan o WHERE (step = 'A') <> "
                     "  NOT EXISTS (SELECT 1 FROM out_line_issued d WHERE d.out_no = o.out_no AND d.issued_qty < d.qty)"));
  CheckBooked(run, QStringLiteral("every issue taken"), QStringLiteral("issue"), after.issues - before.issues);
  CheckBooked(run, QStringLiteral("every confirmation taken"), QStringLiteral("confirm"),
              after.confirmed - before.confirmed);
  CheckBooked(run, QStringLiteral("every return taken"), QStringLiteral("return"), after.returns - before.returns);
  Check(QStringLiteral("lots cycled (issued and returned during the run)"),
        run.Taken(QStringLiteral("issue")) > 0 && run.Taken(QStringLiteral("return")) > 0);
}

// The body of a Warehouse Move of items product lots, round and round, onto rack.
QByteArray HugeMove(const QString& pdaId, const TPlant& plant, int items, const QString& rack) {
  QString lots;
  for (int i = 0; i < items; ++i) lots += plant.productLots[i % plant.productLots.size()] + kListEnd;
  return CallBody(pdaId, QStringLiteral("insert"), QStringLiteral("fn_pda_warehouse_move_shp_insert_move_250522"),
                  {kPlant, plant.productWarehouse, rack, lots, QStringLiteral("demo")});
}

void PrintPhase(const char* name, const TPhaseStats& stats, int handhelds) {
  const TSeries* all[] = {&stats.scans, &stats.commits};
  int timedOut = 0, lost = 0, http = 0;
  for (const TSeries* series : all)
    for (auto it = series->outcomes.begin(); it != series->outcomes.end(); ++it) {
      if (it.key() == u"timed out") timedOut += it.value();
      if (it.key() == u"lost") lost += it.value();
      if (it.key().startsWith(QStringLiteral("HTTP"))) http += it.value();
    }
  std::printf("== %s: %d handhelds, %.1f s\n", name, handhelds, stats.seconds);
  std::printf("handheld calls/s: %.1f\n", (stats.scans.ms.size() + stats.commits.ms.size()) / stats.seconds);
  std::printf("scan ms: %s\n", qPrintable(stats.scans.Times()));
  std::printf("commit ms: %s\n", qPrintable(stats.commits.Times()));
  std::printf("timeouts: %d, connections closed unanswered: %d, HTTP errors: %d\n", timedOut, lost, http);
  std::printf("commits taken: %s\n", qPrintable(Counts(stats.taken)));
  std::printf("refusals: %s\n", qPrintable(Counts(stats.refusals)));
  if (!stats.huge.ms.isEmpty()) {
    std::printf("list of %d lots: %s; %s\n", kListCap, qPrintable(stats.huge.Times()),
                qPrintable(Counts(stats.huge.outcomes)));
    std::printf("list of %d lots: %s; %s\n", kListCap + 1, qPrintable(stats.over.Times()),
                qPrintable(Counts(stats.over.outcomes)));
  }
  if (!stats.guesses.ms.isEmpty())
    std::printf("guesses: %.1f/s, %s; %s\n", stats.guesses.ms.size() / stats.seconds, qPrintable(stats.guesses.Times()),
                qPrintable(Counts(stats.guesses.outcomes)));
  std::printf("bench loop lag max ms: %.1f\n\n", stats.lagMs);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int handhelds = 100, seconds = 20, guessers = 32;
  QString exe = QStringLiteral(MARVOLT_MIDDLE_EXE);
  bool keep = false, guessIds = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString next = args.value(i + 1);
    if (args[i] == u"--quick")
      handhelds = 20, seconds = 3, guessers = 8;
    else if (args[i] == u"--handhelds" && next.toInt() > 0)
      handhelds = args[++i].toInt();
    else if (args[i] == u"--seconds" && next.toInt() > 0)
      seconds = args[++i].toInt();
    else if (args[i] == u"--guessers" && next.toInt() > 0)
      guessers = args[++i].toInt();
    else if (args[i] == u"--server" && !next.isEmpty())
      exe = args[++i];
    else if (args[i] == u"--keep")
      keep = true;
    else if (args[i] == u"--guess-ids")
      guessIds = true;
    else {
      std::fprintf(stderr,
                   "usage: bench_middle_load [--handhelds N] [--seconds S] [--guessers G] [--quick] [--server PATH] "
                   "[--keep] [--guess-ids]\n");
      return 2;
    }
  }

  QTemporaryDir dir;
  QProcess server;
  const QUrl url = StartMiddle(server, exe, dir.path(), handhelds + guessers + 16);
  if (url.isEmpty()) {
    std::fprintf(stderr, "marvolt-middle did not start: %s\n", qPrintable(exe));
    return 1;
  }
  const QString db = dir.filePath(QStringLiteral("plant.db"));
  const TPlant plant = ReadPlant(db);
  const TSnapshot before = Snapshot(db);
  if (plant.labels.isEmpty() || plant.lines.isEmpty() || plant.productLots.isEmpty()) {
    std::fprintf(stderr, "the sample plant has no material lots, request lines or product lots to work on\n");
    return 1;
  }
  std::printf("marvolt-middle %s: %lld material lots on %lld request lines, %lld product lots in %s for the huge lists\n",
              qPrintable(exe), plant.labels.size(), plant.lines.size(), plant.productLots.size(),
              qPrintable(plant.productWarehouse));

  // The shift starts: every handheld logs in at once (the huge lists come from a login of the demo
  // user too), "demo" and "qc" shared by many.
  TRun run(url, plant);
  std::vector<std::unique_ptr<THandheld>> fleet;
  for (int i = 0; i < handhelds; ++i)
    fleet.push_back(std::make_unique<THandheld>(run, i, i % 2 ? QStringLiteral("qc") : QStringLiteral("demo"),
                                                i % 2 ? QStringLiteral("qc1234") : QStringLiteral("demo1234")));
  THandheld flooder(run, handhelds, QStringLiteral("demo"), QStringLiteral("demo1234"));
  for (auto& handheld : fleet) handheld->Login();
  flooder.Login();
  const auto allIdle = [&] {
    return std::all_of(fleet.begin(), fleet.end(), [](const auto& h) { return h->Idle(); }) && flooder.Idle();
  };
  RunUntil(allIdle, kLoginPatienceMs + 5000);
  const TSeries& logins = run.Stats().scans;
  std::printf("logins at the shift start: %s; over %d s: %lld; %s\n\n", qPrintable(logins.Times()), kAnswerTimeoutMs / 1000,
              std::count_if(logins.ms.begin(), logins.ms.end(), [](double ms) { return ms > kAnswerTimeoutMs; }),
              qPrintable(Counts(logins.outcomes)));
  std::erase_if(fleet, [](const auto& h) { return !h->LoggedIn(); });
  if (fleet.empty() || !flooder.LoggedIn()) {
    std::fprintf(stderr, "the handhelds could not log in (log: %s)\n",
                 qPrintable(dir.filePath(QStringLiteral("middle.log"))));
    dir.setAutoRemove(false);
    return 1;
  }

  // The attackers: the huge lists (onto the warehouse's racks in turn) and the guessers, each from an
  // address of its own: of the admin's password, every 50th guess the right one, or (--guess-ids)
  // of made-up ids, every guess another.
  int rackTurn = 0;
  const QString hugeFuser = flooder.PdaId();
  const QByteArray over = HugeMove(hugeFuser, plant, kListCap + 1, plant.productRacks.value(0));
  std::vector<std::unique_ptr<TAttacker>> huge, guessing;
  huge.push_back(std::make_unique<TAttacker>(
      url, QHostAddress(QHostAddress::LocalHost),
      [&] {
        return HugeMove(hugeFuser, plant, kListCap,
                        plant.productRacks.value(rackTurn++ % std::max<qsizetype>(1, plant.productRacks.size())));
      },
      [&](const TReply& reply) { run.Stats().huge.Add(reply, Outcome(reply, Read(reply))); }));
  huge.push_back(std::make_unique<TAttacker>(
      url, QHostAddress(QHostAddress::LocalHost), [&] { return over; },
      [&](const TReply& reply) { run.Stats().over.Add(reply, Outcome(reply, Read(reply))); }));
  int guess = 0;
  for (int i = 0; i < guessers; ++i)
    guessing.push_back(std::make_unique<TAttacker>(
        url, QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % 250)),
        [&] {
          const bool right = ++guess % 50 == 0 && !guessIds;
          const QString id = guessIds ? QStringLiteral("worker%1").arg(guess) : QStringLiteral("admin");
          const QString password = right ? QStringLiteral("admin1234") : QStringLiteral("guess%1").arg(guess);
          return CallBody(QString(), QStringLiteral("commit"), QStringLiteral("fn_pda_base_select_login"), {id, password});
        },
        [&](const TReply& reply) {
          const QString outcome = Outcome(reply, Read(reply));
          run.Stats().guesses.Add(reply, outcome == u"taken" ? QStringLiteral("the right password got in") : outcome);
        }));

  struct TPhase {
    const char* name;
    const char* goal;
    std::vector<std::unique_ptr<TAttacker>>* attackers;
  };
  const TPhase phases[] = {
      {"calm", "calm", nullptr}, {"huge lists", "with huge lists", &huge}, {"guessing", "while guessing", &guessing}};
  run.SetRunning(true);
  for (auto& handheld : fleet) handheld->Start();
  for (const TPhase& phase : phases) {
    run.NewPhase();
    QElapsedTimer timer;
    timer.start();
    if (phase.attackers)
      for (auto& a : *phase.attackers) a->Start();
    RunUntil([] { return false; }, seconds * 1000);
    if (phase.attackers) {
      for (auto& a : *phase.attackers) a->Stop();
      RunUntil(
          [&] {
            return std::all_of(phase.attackers->begin(), phase.attackers->end(), [](const auto& a) { return a->Idle(); });
          },
          kAnswerTimeoutMs + 1000);
    }
    if (&phase == &phases[std::size(phases) - 1]) {  // the shift ends: the work under way is finished
      run.SetRunning(false);
      RunUntil(allIdle, 3 * kAnswerTimeoutMs);
    }
    run.Stats().seconds = timer.nsecsElapsed() / 1e9;
    PrintPhase(phase.name, run.Stats(), int(fleet.size()));
  }
  for (qsizetype i = 0; i < run.Phases().size(); ++i)
    std::printf("L1 scan p99 %s (ms): %.1f\n", phases[i].goal, run.Phases()[i].scans.Percentile(0.99));
  for (qsizetype i = 0; i < run.Phases().size(); ++i)
    std::printf("L2 commit p99 %s (ms): %.1f\n", phases[i].goal, run.Phases()[i].commits.Percentile(0.99));
  std::printf("(goal: a handheld's scan p99 under %d ms whatever one other client does)\n\n", kGoalMs);

  server.terminate();
  if (!server.waitForFinished(10000)) server.kill(), server.waitForFinished(5000);
  CheckInvariants(db, before, run);
  if (failures) std::printf("%d invariant(s) broken\n", failures);
  if (failures || keep) {
    dir.setAutoRemove(false);
    std::printf("the plant and the server's log are kept in %s\n", qPrintable(dir.path()));
  }
  return failures ? 1 : 0;
}
