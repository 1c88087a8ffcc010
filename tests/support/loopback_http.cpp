/*
 * Runs a small HTTP server on a thread of its own for client code under test. The constructor
 * starts that thread and returns once the port is known. Bytes read from a connection gather in
 * its buffer; TakeRequest cuts complete requests off the front, and each is recorded, matched to a
 * handler by path prefix and normally answered through a timer on the socket. Sockets stay on the
 * server thread, while the handler map and the request list are shared with the test's thread
 * under one mutex. The destructor ends the event loop and joins the thread before the state goes.
 */
#include "support/loopback_http.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <future>
#include <thread>

QString THttpRequest::Path() const {
  const int query = target.indexOf('?');
  return QString::fromUtf8(query < 0 ? target : target.left(query));
}

QByteArray THttpRequest::Header(const QByteArray& name) const {
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return QByteArray();
}

THttpAnswer THttpAnswer::Ok(const QByteArray& body, const QByteArray& contentType) {
  THttpAnswer answer;
  answer.headers.append({"Content-Type", contentType});
  answer.body = body;
  return answer;
}

THttpAnswer THttpAnswer::Status(int status, const QByteArray& body) {
  THttpAnswer answer;
  answer.status = status;
  answer.body = body;
  return answer;
}

namespace {
QByteArray ReasonPhrase(int status) {
  static const QMap<int, QByteArray> phrases = {{200, "OK"},
                                                {201, "Created"},
                                                {204, "No Content"},
                                                {301, "Moved Permanently"},
                                                {302, "Found"},
                                                {304, "Not Modified"},
                                                {400, "Bad Request"},
                                                {401, "Unauthorized"},
                                                {403, "Forbidden"},
                                                {404, "Not Found"},
                                                {405, "Method Not Allowed"},
                                                {500, "Internal Server Error"},
                                                {502, "Bad Gateway"},
                                                {503, "Service Unavailable"},
                                                {504, "Gateway Timeout"}};
  return phrases.value(status, "Status");
}

// Splits one complete request off the front of buffer; false while it is still incomplete.
bool TakeRequest(QByteArray& buffer, THttpRequest& request) {
  const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
  if (headEnd < 0) return false;
  // The head is cut before its final CRLF, so the last line has no '\r' while the ones before it
  // keep theirs; hence the check in the loop.
  const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
  THttpRequest parsed;
  const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
  parsed.method = requestLine.value(0);
  parsed.target = requestLine.value(1);
  parsed.version = requestLine.value(2);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) parsed.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
  }
  // Without the header this is 0 and the request ends at the blank line, as a plain GET does.
  const qsizetype bodyLength = parsed.Header("Content-Length").toLongLong();
  // The 4 is the "\r\n\r\n" itself. For "POST / HTTP/1.1", "Content-Length: 5" and the body
  // "hello", headEnd is 34 and total 43.
  const qsizetype total = headEnd + 4 + bodyLength;
  // The buffer is untouched so far: the next call parses the head again with more bytes behind it.
  if (buffer.size() < total) return false;
  parsed.body = buffer.mid(headEnd + 4, bodyLength);
  parsed.raw = buffer.left(total);
  buffer.remove(0, total);
  request = parsed;
  return true;
}
}  // namespace

struct TLoopbackHttpServer::TState {
  // Guards handlers and requests; port and loopThread are published by the promise in Serve
  // instead.
  mutable QMutex mutex;
  QMap<QString, THttpHandler> handlers;
  QList<THttpRequest> requests;

  // The server thread: a std::thread, so that its start, its report that it listens and its join
  // order it with the test's thread in ways the thread sanitizer sees (Qt's queues it cannot).
  std::thread thread;
  QThread* loopThread = nullptr;  // the server thread as Qt knows it; quit() ends its loop
  quint16 port = 0;

  // Only on the server thread.
  QTcpServer* server = nullptr;
  int connections = 0;

  void Serve(std::promise<void>& listening) {
    QEventLoop loop;  // first: it gives the thread an event dispatcher
    QTcpServer tcp;
    server = &tcp;
    QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [this] { Accept(); });
    if (!tcp.listen(QHostAddress::LocalHost, 0)) qFatal("loopback server cannot listen: %s", qPrintable(tcp.errorString()));
    port = tcp.serverPort();
    loopThread = QThread::currentThread();
    // Must follow the two assignments above, since it releases the constructor, after which Port()
    // and the destructor read them without a lock.
    listening.set_value();
    loop.exec();
  }  // the sockets are children of the server: they close here, on their own thread

  // Picks the longest registered prefix: with "/" and "/files/", the path "/files/a.wav" goes to
  // the second, 7 characters against 1. The handler is returned as a copy, so it runs with the
  // mutex free and may call Handle() itself.
  THttpHandler HandlerFor(const QString& path) const {
    QMutexLocker lock(&mutex);
    QString best;
    THttpHandler handler;
    for (auto it = handlers.constBegin(); it != handlers.constEnd(); ++it) {
      if (path.startsWith(it.key()) && (!handler || it.key().size() > best.size())) {
        best = it.key();
        handler = it.value();
      }
    }
    return handler;
  }

  void Accept() {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
      const int connection = ++connections;
      auto buffer = std::make_shared<QByteArray>();
      auto busy = std::make_shared<bool>(false);
      // The closure refers to itself weakly, because a shared pointer inside it would form a cycle
      // and never be freed. The owning copy sits in the readyRead connection and goes with the
      // socket.
      auto serve = std::make_shared<std::function<void()>>();
      // Answers the requests in the buffer one after the other; a request that arrives while an
      // answer is pending waits for it.
      *serve = [this, socket, connection, buffer, busy, serve = std::weak_ptr(serve)]() {
        THttpRequest request;
        // Called on new bytes and again after an answer, so it may find nothing to do. While busy,
        // requests stay in the buffer, neither parsed nor recorded.
        if (*busy || !TakeRequest(*buffer, request)) return;
        request.connection = connection;
        {
          // Recorded before the handler runs, so a request that is never answered counts too. The
          // lock ends with this block because HandlerFor takes the same non-recursive mutex.
          QMutexLocker lock(&mutex);
          requests.append(request);
        }
        const THttpHandler handler = HandlerFor(request.Path());
        const THttpAnswer answer = handler ? handler(request) : THttpAnswer::Status(404, "no handler");
        if (answer.neverAnswer) {
          *busy = true;
          return;
        }
        if (answer.closeUnanswered) {
          socket->disconnectFromHost();
          return;
        }
        *busy = true;
        // The socket is the timer's context, so the callback is dropped if the socket is deleted
        // during the delay. A delay of 0 still passes through the event loop, so answers to queued
        // requests do not nest on the stack.
        QTimer::singleShot(answer.delayMs, socket, [socket, answer, request, busy, serve] {
          Send(socket, answer, request.method == "HEAD");
          *busy = false;
          if (answer.keepAlive && answer.closeAfterBodyBytes < 0) {
            // A request already in the buffer raises no readyRead of its own, so it is started
            // from here.
            if (auto next = serve.lock()) (*next)();
          }
        });
      };
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, serve] {
        buffer->append(socket->readAll());
        (*serve)();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  static void Send(QTcpSocket* socket, const THttpAnswer& answer, bool headOnly) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                      (answer.reason.isEmpty() ? ReasonPhrase(answer.status) : answer.reason) + "\r\n";
    bool lengthGiven = false;
    for (const auto& [name, value] : answer.headers) {
      head += name + ": " + value + "\r\n";
      lengthGiven = lengthGiven || name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
                    name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
    }
    // The length is that of the full body, before HEAD empties it or closeAfterBodyBytes shortens
    // it: 10 bytes dropped after 3 still announce 10, and the client sees a body cut short.
    if (!lengthGiven) head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (!answer.keepAlive) head += "Connection: close\r\n";
    head += "\r\n";
    QByteArray body = headOnly ? QByteArray() : answer.body;
    const bool drop = answer.closeAfterBodyBytes >= 0;
    if (drop) body.truncate(answer.closeAfterBodyBytes);
    const bool close = drop || !answer.keepAlive;
    if (answer.dripEveryMs > 0) {
      // The head drips as well: 200 bytes in all at 5 ms take about a second, and the first leaves
      // after one interval.
      Drip(socket, head + body, answer.dripEveryMs, close);
      return;
    }
    socket->write(head + body);
    if (close) socket->disconnectFromHost();  // after the pending bytes are out
  }

  // Writes bytes one at a time, everyMs apart, for as long as the socket lives.
  static void Drip(QTcpSocket* socket, const QByteArray& bytes, int everyMs, bool close) {
    // A child of the socket, so dripping stops when the socket is deleted.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent, close] {
      socket->write(bytes.mid((*sent)++, 1));
      if (*sent < bytes.size()) return;
      timer->deleteLater();
      if (close) socket->disconnectFromHost();
    });
    timer->start(everyMs);
  }
};

TLoopbackHttpServer::TLoopbackHttpServer() : FState(std::make_shared<TState>()) {
  std::promise<void> listening;
  FState->thread = std::thread([state = FState.get(), &listening] { state->Serve(listening); });
  listening.get_future().wait();
}

TLoopbackHttpServer::~TLoopbackHttpServer() {
  FState->loopThread->quit();
  // The thread works on the state through a plain pointer, so it must have ended before FState is
  // released.
  FState->thread.join();
}

quint16 TLoopbackHttpServer::Port() const { return FState->port; }

QString TLoopbackHttpServer::Host() const { return QStringLiteral("127.0.0.1"); }

QUrl TLoopbackHttpServer::Url(const QString& path) const {
  return QUrl(QStringLiteral("http://%1:%2%3").arg(Host()).arg(Port()).arg(path));
}

void TLoopbackHttpServer::Handle(const QString& pathPrefix, THttpHandler handler) {
  QMutexLocker lock(&FState->mutex);
  FState->handlers.insert(pathPrefix, std::move(handler));
}

QList<THttpRequest> TLoopbackHttpServer::Requests() const {
  QMutexLocker lock(&FState->mutex);
  // A list of its own: one shared with the server thread's would be grown in place there once
  // this copy is dropped, with nothing ordering this thread's reads before those writes.
  return QList<THttpRequest>(FState->requests.cbegin(), FState->requests.cend());
}

int TLoopbackHttpServer::RequestCount() const {
  QMutexLocker lock(&FState->mutex);
  return FState->requests.size();
}

void TLoopbackHttpServer::ClearRequests() {
  QMutexLocker lock(&FState->mutex);
  FState->requests.clear();
}

bool TLoopbackHttpServer::WaitForRequests(int count, int timeoutMs) const {
  // The count runs from the last ClearRequests(), not from this call: after waiting for 1, the
  // next request is awaited with 2. The result is false on timeout.
  return QTest::qWaitFor([this, count] { return RequestCount() >= count; }, timeoutMs);
}
