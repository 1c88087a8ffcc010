#include "client/reachability.h"

#include <QTcpSocket>
#include <QThread>
#include <future>
#include <memory>

#include "core/session.h"

namespace {
struct TPortCheck {
  bool success = false;
  QString response;
};

TPortCheck ProbePort(const QString& host, int port) {
  // A typed port beyond the TCP range would otherwise wrap round to some other port.
  if (port < 0 || port > 65535) return {false, QStringLiteral("Port is closed: invalid port %1").arg(port)};
  QTcpSocket client;
  client.connectToHost(host, static_cast<quint16>(port));
  if (client.waitForConnected(kExchangeTimeoutMs)) return {true, QStringLiteral("Port is open")};
  const QString reason = client.errorString();
  if (reason.isEmpty()) return {false, QStringLiteral("Port is closed")};
  return {false, QStringLiteral("Port is closed: ") + reason};
}  // the client goes here, closing the connection
}  // namespace

void CheckPort(const QString& AHost, int APort, QObject* context, TCheckCallback Callback) {
  // The thread only probes; its answer travels with the thread's end, so a screen that is gone by
  // then is never called back and the thread never waits for one. The answer is read through the
  // probe's future, an order the thread sanitizer sees (it cannot see the one Qt's signal keeps).
  auto probe = std::make_shared<std::packaged_task<TPortCheck()>>([AHost, APort] { return ProbePort(AHost, APort); });
  QThread* thread = QThread::create([probe] { (*probe)(); });
  QObject::connect(thread, &QThread::finished, context, [answer = probe->get_future().share(), Callback] {
    const TPortCheck& outcome = answer.get();
    Callback(outcome.success, outcome.response);
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}
