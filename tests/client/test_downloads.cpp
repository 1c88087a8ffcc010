#include <QProgressBar>
#include <QTcpServer>
#include <QtTest>
#include <functional>
#include <future>
#include <memory>

#include "client/downloads.h"
#include "core/cues.h"
#include "core/handover.h"
#include "shell/frm_env_download.h"
#include "support/loopback_http.h"
#include "support/test_files.h"

namespace {
const QString kPackage = QStringLiteral("Marvolt.apk");
const QByteArray kEarlierCopy = "the copy from last week";

// What the download site does with one file: serves it whole, has none, drops the connection
// half-way, announces a length larger than any file of its kind may have, promises more bytes
// than it sends, or trickles it a byte at a time.
enum TServe { Whole, Missing, Dropped, Huge, ShortOfAnnounced, Trickle };

// Distinct bytes for each name, so a file holding another file's bytes is caught.
QByteArray Content(const QString& name, int size) {
  QByteArray bytes;
  while (bytes.size() < size) bytes += name.toUtf8() + ':' + QByteArray::number(bytes.size()) + '\n';
  return bytes.left(size);
}

// A download site on loopback serving every name under /pda/ whole, except the one it is told
// to fail.
class TSite {
 public:
  TSite(int size, const QString& failing = QString(), TServe how = Whole) {
    FServer.Handle(QStringLiteral("/pda/"), [=](const THttpRequest& request) {
      const QString name = request.Path().mid(5);
      THttpAnswer answer = THttpAnswer::Ok(Content(name, size));
      if (name == failing && how == Missing) return THttpAnswer::Status(404, "Not Found");
      if (name == failing && how == Dropped) answer.closeAfterBodyBytes = size / 2;
      if (name == failing && how == Huge) answer.headers << qMakePair(QByteArray("Content-Length"), QByteArray("300000000"));
      if (name == failing && how == ShortOfAnnounced)
        answer.headers << qMakePair(QByteArray("Content-Length"), QByteArray::number(size + 100));
      if (name == failing && how == Trickle) answer.dripEveryMs = 20;
      return answer;
    });
  }
  QString Address() const { return FServer.Url(QStringLiteral("/pda")).toString(); }
  // The paths asked for, in order. Qt sends a GET again on a new connection when the kept-alive
  // one closes under it (the server drops an aborted one): one file asked twice in a row is that
  // one fetch, not a second.
  QStringList Asked() const {
    QStringList paths;
    for (const THttpRequest& request : FServer.Requests())
      if (paths.isEmpty() || paths.last() != request.Path()) paths << request.Path();
    return paths;
  }

 private:
  TLoopbackHttpServer FServer;
};

// A site address where nothing listens.
QString DeadSite() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return QStringLiteral("http://127.0.0.1:%1/pda").arg(probe.serverPort());
}

QStringList Paths(const QStringList& names) {
  QStringList paths;
  for (const QString& name : names) paths << QStringLiteral("/pda/") + name;
  return paths;
}
}  // namespace

class TestDownloads : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> FHome;
  std::unique_ptr<QProgressBar> FBar;
  QStringList FMessages;

  // A folder that cannot be made: its parent is a plain file.
  QString Unwritable() {
    const QString blocker = FHome->filePath(QStringLiteral("blocker"));
    WriteFile(blocker, "not a folder");
    return blocker + QStringLiteral("/PDA");
  }

  // Runs a download the way a background task does: on another thread, while this thread (the
  // UI thread) runs the steps it hands over. Returns once the steps it queued have run too.
  bool OffUiThread(const std::function<bool(const QPointer<QProgressBar>&, const TShowMessage&)>& download) {
    const TShowMessage show = [this](const QString& text) { FMessages << text; };
    const QPointer<QProgressBar> bar(FBar.get());
    std::future<bool> result = std::async(std::launch::async, [&] { return download(bar, show); });
    QDeadlineTimer deadline(30000);
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      QCoreApplication::processEvents();
      if (deadline.hasExpired()) qFatal("the download never ended");
    }
    QCoreApplication::processEvents();
    return result.get();
  }

 private slots:
  void init() {
    FHome = std::make_unique<QTemporaryDir>();
    FBar = std::make_unique<QProgressBar>();
    FBar->setValue(57);  // left over from an earlier download
    FMessages.clear();
  }

  void oneFile_data() {
    QTest::addColumn<int>("serve");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("siteUp");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");  // the beginning of the one message; empty: none
    QTest::newRow("whole answer") << int(Whole) << 50000 << true << true << true << "";
    QTest::newRow("exactly two blocks") << int(Whole) << 2048 << true << true << true << "";
    QTest::newRow("empty answer") << int(Whole) << 0 << true << true << true << "";
    QTest::newRow("not found") << int(Missing) << 5000 << true << true << false << "";
    QTest::newRow("dropped mid-file") << int(Dropped) << 50000 << true << true << false << "Error: ";
    QTest::newRow("announced larger than a package may be")
        << int(Huge) << 5000 << true << true << false << "Error: The file is larger than 256 MB.";
    QTest::newRow("shorter than announced") << int(ShortOfAnnounced) << 5000 << true << true << false << "Error: ";
    QTest::newRow("trickling past the deadline")
        << int(Trickle) << 5000 << true << true << false << "Error: No complete file within 0.5 s.";
    QTest::newRow("no server") << int(Whole) << 5000 << false << true << false << "Error: ";
    QTest::newRow("folder cannot be made") << int(Whole) << 5000 << true << false << false << "Error: Cannot create folder";
  }
  void oneFile() {
    QFETCH(int, serve);
    QFETCH(int, size);
    QFETCH(bool, siteUp);
    QFETCH(bool, folderWritable);
    QFETCH(bool, success);
    QFETCH(QString, message);
    TSite site(size, kPackage, TServe(serve));
    const QString folder = folderWritable ? FHome->filePath(QStringLiteral("Download")) : Unwritable();
    const QString target = QDir(folder).filePath(kPackage);
    if (folderWritable) WriteFile(target, kEarlierCopy);

    const QString address = siteUp ? site.Address() : DeadSite();
    SetDownloadDeadlineForTesting(serve == Trickle ? 500 : 0);
    const bool result = OffUiThread([&](const QPointer<QProgressBar>& bar, const TShowMessage& show) {
      return RunDownloadFile(address, folder, kPackage, ProgressOn(bar), show);
    });
    SetDownloadDeadlineForTesting(0);

    QCOMPARE(result, success);
    if (message.isEmpty()) {
      QCOMPARE(FMessages, QStringList());
    } else {
      QCOMPARE(FMessages.size(), 1);
      // The beginning given, and always a reason after "Error: ".
      QVERIFY2(FMessages.first().startsWith(message) && FMessages.first().size() > QStringLiteral("Error: ").size(),
               qPrintable(FMessages.first()));
    }
    if (siteUp && folderWritable) QCOMPARE(site.Asked(), Paths({kPackage}));
    if (!folderWritable) return;
    // Only a complete answer replaces the earlier copy, and no partial file is left beside it.
    QCOMPARE(FileBytes(target), success ? Content(kPackage, size) : kEarlierCopy);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{kPackage});
    if (success) {
      QCOMPARE(FBar->value(), FBar->maximum());
      if (size > 0) QCOMPARE(FBar->maximum(), size);
    } else if (serve == Missing) {
      QCOMPARE(FBar->value(), 0);
    }
  }

  void soundFiles_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("serve");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<int>("saved");        // files fetched whole, from the first; they are also the bar's value
    QTest::addColumn<QString>("message");  // the beginning of the one message; empty: none
    QTest::newRow("all there") << "" << int(Whole) << true << 8 << "";
    QTest::newRow("third missing") << Cue::Warn << int(Missing) << true << 2
                                   << "Error: 3_warn.wav\r\nFailed to download file: 3_warn.wav";
    QTest::newRow("third dropped") << Cue::Warn << int(Dropped) << true << 2 << "Error: 3_warn.wav\r\n";
    QTest::newRow("third announced larger than a cue may be")
        << Cue::Warn << int(Huge) << true << 2 << "Error: 3_warn.wav\r\nThe file is larger than 8 MB.";
    QTest::newRow("folder cannot be made") << "" << int(Whole) << false << 0 << "Error: 1_work.wav\r\nCannot create folder";
  }
  void soundFiles() {
    QFETCH(QString, failing);
    QFETCH(int, serve);
    QFETCH(bool, folderWritable);
    QFETCH(int, saved);
    QFETCH(QString, message);
    const int size = 20000;
    TSite site(size, failing, TServe(serve));
    const QString folder = folderWritable ? FHome->filePath(QStringLiteral("Music/PDA")) : Unwritable();
    if (folderWritable)
      for (const QString& name : kCueFiles) WriteFile(QDir(folder).filePath(name), kEarlierCopy);

    const bool result = OffUiThread([&](const QPointer<QProgressBar>& bar, const TShowMessage& show) {
      return RunDownloadAryFile(site.Address(), folder, kCueFiles, ProgressOn(bar), show);
    });

    QCOMPARE(result, message.isEmpty());
    QCOMPARE(FBar->maximum(), 8);
    QCOMPARE(FBar->value(), saved);
    if (message.isEmpty()) {
      QCOMPARE(FMessages, QStringList());
    } else {
      QCOMPARE(FMessages.size(), 1);
      QVERIFY2(FMessages.first().startsWith(message), qPrintable(FMessages.first()));
      QVERIFY(!FMessages.first().endsWith(QStringLiteral("\r\n")));
    }
    // In order, and nothing asked after the first failure.
    const qsizetype asked = folderWritable ? (failing.isEmpty() ? 8 : kCueFiles.indexOf(failing) + 1) : 0;
    QCOMPARE(site.Asked(), Paths(kCueFiles.mid(0, asked)));
    if (!folderWritable) return;
    for (qsizetype i = 0; i < kCueFiles.size(); ++i)
      QCOMPARE(FileBytes(QDir(folder).filePath(kCueFiles[i])), i < saved ? Content(kCueFiles[i], size) : kEarlierCopy);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 8);
  }

  // Two waiting callers on a pool of two threads must not starve their own downloads.
  void callersOnEveryPoolThread() {
    TSite site(1000);
    const QString folder = FHome->filePath(QStringLiteral("Download"));
    QThreadPool* pool = QThreadPool::globalInstance();
    std::atomic_int succeeded = 0;
    const int callers = pool->maxThreadCount();
    for (int i = 0; i < callers; ++i)
      pool->start(HandOver([&, i] {
        const QString name = QStringLiteral("file%1.bin").arg(i);
        if (RunDownloadFile(site.Address(), folder, name, nullptr, TShowMessage())) ++succeeded;
      }));
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.load(), callers, 20000);
    QVERIFY(pool->waitForDone(5000));
  }
};

QTEST_MAIN(TestDownloads)
#include "test_downloads.moc"
