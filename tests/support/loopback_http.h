#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for tests, running on a thread of its own so that blocking
// client code on the test's thread (or any other) can talk to it.
//
//   TLoopbackHttpServer server;                         // listens on an ephemeral port at once
//   server.Handle("/files/", [](const THttpRequest& request) {
//     return THttpAnswer::Ok(QByteArray("RIFF..."), "audio/wav");
//   });
//   const QUrl url = server.Url("/files/1_work.wav");  // http://127.0.0.1:<port>/files/1_work.wav
//   ... run the client ...
//   server.WaitForRequests(1);
//   server.Requests().first().body;                    // recorded byte for byte
//
// Handlers run on the server thread; a handler that reads test state must guard it. The longest
// registered path prefix wins; a request no handler takes is answered 404. Every answer carries
// Content-Length and, unless keepAlive is set, "Connection: close" and the connection is closed
// once the answer is out. Request bodies are read by Content-Length (chunked uploads are not
// understood).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct THttpRequest {
  QByteArray raw;        // everything received for this request: request line, headers, body
  QByteArray method;     // "GET", "POST"
  QByteArray target;     // as sent, query included: "/pda/"
  QByteArray version;    // "HTTP/1.1"
  THttpHeaders headers;  // in the order sent, names as written
  QByteArray body;
  int connection = 0;  // serial number of the TCP connection it came on (1, 2, ...)

  QString Path() const;                             // the target without its query
  QByteArray Header(const QByteArray& name) const;  // first header of that name, any case; null if none
};

struct THttpAnswer {
  int status = 200;
  QByteArray reason;     // empty: the usual phrase for the status
  THttpHeaders headers;  // extra headers; a Content-Length (or Transfer-Encoding) given here
                         // replaces the true length
  QByteArray body;
  int delayMs = 0;                  // wait this long before answering
  bool neverAnswer = false;         // keep the connection open and say nothing
  bool closeUnanswered = false;     // read the request, then close the connection without a byte
  qint64 closeAfterBodyBytes = -1;  // >= 0: send the head and this many body bytes, then drop
  int dripEveryMs = 0;              // > 0: send the answer one byte at a time, this many ms apart
  bool keepAlive = false;           // leave the connection open for further requests

  static THttpAnswer Ok(const QByteArray& body, const QByteArray& contentType = "application/octet-stream");
  static THttpAnswer Status(int status, const QByteArray& body = QByteArray());
};

using THttpHandler = std::function<THttpAnswer(const THttpRequest&)>;

class TLoopbackHttpServer {
 public:
  TLoopbackHttpServer();
  ~TLoopbackHttpServer();
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  quint16 Port() const;
  QString Host() const;                       // "127.0.0.1"
  QUrl Url(const QString& path = "/") const;  // http://127.0.0.1:<port><path>

  // Registers (or replaces) the handler for every path that begins with pathPrefix.
  void Handle(const QString& pathPrefix, THttpHandler handler);

  QList<THttpRequest> Requests() const;
  int RequestCount() const;
  void ClearRequests();
  // Waits, while this thread's events are handled, until count requests have arrived in all.
  bool WaitForRequests(int count, int timeoutMs = 5000) const;

 private:
  struct TState;
  std::shared_ptr<TState> FState;
};
