#include "connection_guard.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <functional>

namespace {

// A request head longer than this is refused like a body over the cap.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// How long a refused connection is still read (and its bytes dropped) so that the client, still
// sending, gets to read the refusal rather than a reset.
constexpr int kLingerMs = 5000;
// Connections the system holds for the server while it takes no more.
constexpr int kListenBacklog = 1024;

const QByteArray kTooLarge =
    "HTTP/1.1 413 Payload Too Large\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Length: 24\r\n"
    "Connection: close\r\n"
    "\r\n"
    "The request is too large";

// The Content-Length a complete request head declares; -1 when it declares none.
qint64 DeclaredLength(const QByteArray& head) {
  for (const QByteArray& line : head.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
      return line.mid(colon + 1).trimmed().toLongLong();
  }
  return -1;
}

// Watches one connection for its limits. Lives as long as the socket.
class TConnection : public QObject {
 public:
  // becameDroppable: called each time the connection goes back to waiting for a request.
  TConnection(QTcpSocket* socket, const TConnectionLimits& limits, std::function<void()> becameDroppable)
      : QObject(socket), FSocket(socket), FLimits(limits), FBecameDroppable(std::move(becameDroppable)) {
    FIdle.setSingleShot(true);
    connect(&FIdle, &QTimer::timeout, socket, &QTcpSocket::abort);
    // Connected before the HTTP server takes the socket: sees every byte first.
    connect(socket, &QTcpSocket::readyRead, this, &TConnection::Arrived);
    connect(socket, &QTcpSocket::bytesWritten, this, &TConnection::Written);
    AwaitRequest();
  }

  // Whether its whole request has come and it awaits or receives the answer: such a
  // connection is never dropped to make room.
  bool Answering() const { return FRequestDone || FSocket->bytesToWrite() > 0; }
  qint64 WaitingMs() const { return FWaiting.elapsed(); }
  void Drop() {
    FSocket->abort();
    FSocket->deleteLater();
  }

 private:
  void AwaitRequest() {
    FReceived = 0;
    FHead.clear();
    FRequestDone = false;
    FWaiting.start();
    FIdle.start(FLimits.idleTimeoutMs);
  }

  void Written() {
    if (FSocket->bytesToWrite() > 0) return;
    if (!FRefused) {
      AwaitRequest();
      FBecameDroppable();
    } else if (FSocket->state() == QAbstractSocket::ConnectedState)
      ::shutdown(int(FSocket->socketDescriptor()), SHUT_WR);  // the refusal is out: end of answer
  }

  void Arrived() {
    const qint64 arrived = FSocket->bytesAvailable();
    FReceived += arrived;
    const bool headDone = FHead.contains("\r\n\r\n");
    if (!headDone) FHead += FSocket->peek(qMin(arrived, kMaxHeadBytes + 4 - FHead.size()));
    const qsizetype headEnd = FHead.indexOf("\r\n\r\n");
    const qint64 declared = headEnd >= 0 ? DeclaredLength(FHead.left(headEnd)) : -1;
    const bool tooLarge = (headEnd < 0 && FHead.size() > kMaxHeadBytes) || declared > FLimits.maxRequestBytes ||
                          FReceived > FLimits.maxRequestBytes + kMaxHeadBytes;
    if (tooLarge) {
      Refuse();
    } else if (headEnd >= 0 && FReceived >= headEnd + 4 + qMax<qint64>(declared, 0) && !FRequestDone) {
      // The whole request is in: its time now is the server's, not the client's.
      FRequestDone = true;
      FIdle.stop();
    }
  }

  // Answers 413 and closes; the HTTP server hears nothing more of this connection.
  void Refuse() {
    qWarning().noquote() << "refused a request of more than" << FLimits.maxRequestBytes << "bytes from"
                         << FSocket->peerAddress().toString();
    FRefused = true;
    disconnect(FSocket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (FSocket->isTransactionStarted()) FSocket->commitTransaction();
    const auto drop = [this] { FSocket->skip(FSocket->bytesAvailable()); };
    connect(FSocket, &QTcpSocket::readyRead, this, drop);
    drop();
    FSocket->write(kTooLarge);
    FIdle.start(kLingerMs);
  }

  QTcpSocket* FSocket;
  const TConnectionLimits FLimits;
  const std::function<void()> FBecameDroppable;
  QTimer FIdle;            // fires when the request (or the linger) has taken too long
  QElapsedTimer FWaiting;  // since the connection began to wait for its request
  qint64 FReceived = 0;    // bytes of the request so far
  QByteArray FHead;        // the request's first bytes, until its head is complete
  bool FRequestDone = false;
  bool FRefused = false;
};

class TGuardedTcpServer : public QTcpServer {
 public:
  explicit TGuardedTcpServer(const TConnectionLimits& limits) : FLimits(limits) {
    // Connections beyond the cap wait in the system's queue while every open one is answered.
    setListenBacklogSize(kListenBacklog);
  }

 protected:
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    if (FOpen.size() >= FLimits.maxConnections && !MakeRoom()) {
      // Every open connection has a request under way: this one is taken all the same, and
      // the next wait, unanswered but not refused, until one of them can make room.
      qWarning().noquote() << "all" << FOpen.size() << "connections are being answered: new ones wait";
      pauseAccepting();
    }
    auto* connection = new TConnection(socket, FLimits, [this] { resumeAccepting(); });
    FOpen.insert(connection);
    connect(connection, &QObject::destroyed, this, [this, connection] {
      FOpen.remove(connection);
      resumeAccepting();
    });
    addPendingConnection(socket);
  }

 private:
  // Drops the connection that has waited longest for its request; false when every one is
  // being answered.
  bool MakeRoom() {
    TConnection* oldest = nullptr;
    for (TConnection* connection : std::as_const(FOpen))
      if (!connection->Answering() && (!oldest || connection->WaitingMs() > oldest->WaitingMs())) oldest = connection;
    if (!oldest) return false;
    FOpen.remove(oldest);
    oldest->Drop();
    return true;
  }

  const TConnectionLimits FLimits;
  QSet<TConnection*> FOpen;
};

}  // namespace

quint16 ListenGuarded(QAbstractHttpServer& server, const QHostAddress& address, quint16 port,
                      const TConnectionLimits& limits) {
  auto* tcp = new TGuardedTcpServer(limits);
  if (!tcp->listen(address, port)) {
    delete tcp;
    return 0;
  }
  server.bind(tcp);
  return tcp->serverPort();
}
