#include "client/downloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

#include "core/handover.h"

namespace {
// A download that receives nothing at all for this long is given up; the worker would otherwise
// wait for ever behind a disabled screen.
constexpr int kStallTimeoutMs = 30000;
// What the network may hold for a download before the disk has taken it: memory stays bounded
// however slow the disk.
constexpr qint64 kReadBufferBytes = qint64(1) << 20;

// What a file of a kind may take: far above a real one, small enough that a broken or hostile
// site cannot fill the handheld; and the longest its whole download may take, however slowly it
// trickles in.
struct TFileBounds {
  qint64 maxBytes;
  int deadlineMs;
};
constexpr TFileBounds kPackageBounds{qint64(256) << 20, 15 * 60 * 1000};
constexpr TFileBounds kCueBounds{qint64(8) << 20, 60 * 1000};
std::atomic_int gDeadlineForTestingMs{0};

void OnUiQueued(std::function<void()> step) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), HandOver(std::move(step)), Qt::QueuedConnection);
}

void OnUiWaiting(std::function<void()> step) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), HandOver(std::move(step)), Qt::BlockingQueuedConnection);
}

// The progress as seen from the download's thread; every change is shown on the UI thread.
class TProgress {
 public:
  explicit TProgress(TShowProgress show) : FShow(std::move(show)) {}

  void Start(int maximum) const {
    FMaximum = maximum;
    OnUiWaiting([show = FShow, maximum] {
      if (show) show(0, maximum);
    });
  }
  void Show(qint64 done, qint64 total) const {
    // An answer of unknown length leaves the progress empty until it is complete.
    if (total <= 0) return;
    FMaximum = static_cast<int>(total);
    OnUiQueued([show = FShow, done = static_cast<int>(done), total = FMaximum] {
      if (show) show(done, total);
    });
  }
  void Complete() const {
    const int whole = std::max(FMaximum, 1);
    OnUiQueued([show = FShow, whole] {
      if (show) show(whole, whole);
    });
  }

 private:
  TShowProgress FShow;
  mutable int FMaximum = 0;  // the last one shown; read and written on the download's thread
};

void Report(const TShowMessage& showMessage, const QString& text) {
  if (showMessage) OnUiQueued([showMessage, text] { showMessage(text); });
}

struct TFetch {
  enum TOutcome { Saved, BadStatus, Failed } outcome = Saved;
  QString reason;  // of Failed
};

// GET url into target, within bounds. Progress reports received bytes and the answer's length
// (-1 unknown).
TFetch Fetch(QNetworkAccessManager& client, const QUrl& url, const QString& target, const TFileBounds& bounds,
             const std::function<void(qint64, qint64)>& progress) {
  const QString folder = QFileInfo(target).absolutePath();
  if (!QDir().mkpath(folder)) return {TFetch::Failed, QStringLiteral("Cannot create folder %1").arg(folder)};
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) return {TFetch::Failed, file.errorString()};

  QString failure;  // the first one ends the download
  QEventLoop loop;
  QNetworkRequest request(url);
  request.setTransferTimeout(kStallTimeoutMs);
  const std::unique_ptr<QNetworkReply> reply(client.get(request));
  reply->setReadBufferSize(kReadBufferBytes);
  const auto fail = [&](const QString& text) {
    if (!failure.isEmpty()) return;
    failure = text;
    reply->abort();
  };
  const QString tooLarge = QStringLiteral("The file is larger than %1 MB.").arg(bounds.maxBytes >> 20);
  const auto isOk = [&reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200; };
  const auto declared = [&reply] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : qint64(-1);
  };
  qint64 written = 0;
  const auto save = [&] {
    const QByteArray data = reply->readAll();
    if (!isOk() || !failure.isEmpty()) return;
    if (written + data.size() > bounds.maxBytes) return fail(tooLarge);
    if (file.write(data) != data.size()) return fail(file.errorString());
    written += data.size();
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
    if (isOk() && declared() > bounds.maxBytes) fail(tooLarge);
  });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, save);
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
    if (isOk()) progress(received, total);
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  const int deadlineMs = gDeadlineForTestingMs > 0 ? gDeadlineForTestingMs.load() : bounds.deadlineMs;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout,
                   [&] { fail(QStringLiteral("No complete file within %1 s.").arg(deadlineMs / 1000.0)); });
  deadline.start(deadlineMs);
  if (!reply->isFinished()) loop.exec();
  deadline.stop();
  save();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!failure.isEmpty()) return {TFetch::Failed, failure};
  if (status.isValid() && status.toInt() != 200) return {TFetch::BadStatus, QString()};
  if (reply->error() != QNetworkReply::NoError) return {TFetch::Failed, reply->errorString()};
  if (!status.isValid()) return {TFetch::Failed, QStringLiteral("No HTTP answer from %1").arg(url.toString())};
  // A file shorter than announced is broken, whatever the transfer said.
  if (declared() >= 0 && written != declared())
    return {TFetch::Failed, QStringLiteral("The file arrived incomplete (%1 of %2 bytes).").arg(written).arg(declared())};
  if (!file.commit()) return {TFetch::Failed, file.errorString()};
  return {};
}

QUrl FileUrl(const QString& site, const QString& name) { return QUrl(site + QLatin1Char('/') + name); }

QString Target(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// Runs work as a task on the default pool and waits for it. The caller is itself normally a pool
// task: its slot is lent to the pool while it only waits, so that waiting callers can never hold
// every thread the download needs.
bool RunAsPoolTask(std::function<bool()> work) {
  Q_ASSERT_X(QThread::currentThread() != QCoreApplication::instance()->thread(), "downloads",
             "a download waits for the UI thread; start it from a background task");
  auto promise = std::make_shared<std::promise<bool>>();
  std::future<bool> result = promise->get_future();
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->releaseThread();
  pool->start(HandOver([promise, work = std::move(work)] {
    try {
      promise->set_value(work());
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
    // The network client's leftovers live on this pool thread, whose loop has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }));
  struct TReserveAgain {
    QThreadPool* pool;
    ~TReserveAgain() { pool->reserveThread(); }
  } reserveAgain{pool};
  return result.get();
}
}  // namespace

bool RunDownloadFile(const QString& sDownSite, const QString& sSavePath, const QString& sFileNm,
                     const TShowProgress& showProgress, const TShowMessage& showMessage) {
  const TProgress progress(showProgress);
  return RunAsPoolTask([=] {
    QNetworkAccessManager client;
    progress.Start(1);  // empty until the answer's length is known
    const TFetch fetch = Fetch(client, FileUrl(sDownSite, sFileNm), Target(sSavePath, sFileNm), kPackageBounds,
                               [&](qint64 received, qint64 total) { progress.Show(received, total); });
    switch (fetch.outcome) {
      case TFetch::Saved:
        progress.Complete();
        return true;
      case TFetch::BadStatus:
        return false;
      case TFetch::Failed:
        Report(showMessage, QStringLiteral("Error: ") + fetch.reason);
        return false;
    }
    return false;
  });
}

bool RunDownloadAryFile(const QString& sDownSite, const QString& sSavePath, const QStringList& aryFileNm,
                        const TShowProgress& showProgress, const TShowMessage& showMessage) {
  const TProgress progress(showProgress);
  return RunAsPoolTask([=] {
    QNetworkAccessManager client;
    progress.Start(static_cast<int>(aryFileNm.size()));
    for (qsizetype done = 0; done < aryFileNm.size(); ++done) {
      const QString& sFileNm = aryFileNm.at(done);
      const TFetch fetch =
          Fetch(client, FileUrl(sDownSite, sFileNm), Target(sSavePath, sFileNm), kCueBounds, [](qint64, qint64) {});
      if (fetch.outcome != TFetch::Saved) {
        const QString reason =
            fetch.outcome == TFetch::BadStatus ? QStringLiteral("Failed to download file: ") + sFileNm : fetch.reason;
        Report(showMessage, QStringLiteral("Error: ") + sFileNm + QStringLiteral("\r\n") + reason);
        return false;
      }
      progress.Show(done + 1, aryFileNm.size());
    }
    return true;
  });
}

void SetDownloadDeadlineForTesting(int milliseconds) { gDeadlineForTestingMs = milliseconds; }
