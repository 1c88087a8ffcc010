#include "client/reachability.h"

#include <QTcpSocket>
#include <QThread>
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
  // then is never called back and the thread never waits for one.
  auto outcome = std::make_shared<TPortCheck>();
  QThread* thread = QThread::create([AHost, APort, outcome] { *outcome = ProbePort(AHost, APort); });
  QObject::connect(thread, &QThread::finished, context,
                   [outcome, Callback] { Callback(outcome->success, outcome->response); });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}
