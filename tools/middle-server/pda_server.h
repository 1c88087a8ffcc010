#pragma once
// The middle server's one endpoint: POST "/pda/" with {"fuser","ftype","fname","fparam"},
// answered by the full response envelope. Logins are held to a throttle against guessing.
//
// Calls run off the thread that reads the requests, in three lanes of threads of their own: reads
// side by side, writes (which the database takes one at a time), and logins (whose password
// checks take tenths of a second). So no call, however long, holds up the reading of the others,
// and a flood of one kind never takes the threads of another.

#include "connection_guard.h"
#include "function_runner.h"
#include "passwords.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServer>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <optional>

// The threads of each lane.
struct TCallLanes {
  int reads = 8;
  // One: the server's own writes queue in the order they came, none waiting on another's lock
  // (the database takes one writer at a time anyway); its busy time-out is left for other
  // processes.
  int writes = 1;
  // Password checks are work for the processor (and 64 MiB each): as many at once as it has
  // cores, at most 4 — below the failures of one id after which the throttle counts the logins
  // under way as failures, so that handhelds sharing an id are not made to wait together.
  int logins = qBound(2, QThread::idealThreadCount(), 4);
};

class TPdaServer {
 public:
  TPdaServer(const TFunctionRunner& runner, TLoginThrottle& throttle, const TCallLanes& lanes = {});

  // Returns the port listened on (the chosen one when port is 0), 0 on failure.
  quint16 Listen(const QHostAddress& address, quint16 port, const TConnectionLimits& limits);

 private:
  void Answer(const QHttpServerRequest& request, QHttpServerResponder&& responder);
  QThreadPool& LaneOf(const QString& fname);
  // One call as it came.
  struct TCall {
    QString fuser, ftype, fname;
    QStringList values;
    QString peer;  // the address it came from
  };
  // Runs on a lane's thread.
  TCallOutcome Run(const TCall& call) const;
  // Logs the call and makes its envelope; the time and the timer are the request's arrival.
  QJsonObject Answered(const TCall& call, const TCallOutcome& outcome, const QDateTime& requestTime,
                       const QElapsedTimer& sinceArrival) const;
  TCallOutcome Login(const QString& fuser, const QString& ftype, const QStringList& values, const QString& peer) const;

  const TFunctionRunner& FRunner;
  TLoginThrottle& FThrottle;
  QHttpServer FServer;
  // After the server: destroyed first, each waiting for its calls under way.
  QThreadPool FReads;
  QThreadPool FWrites;
  QThreadPool FLogins;
};

// The envelope of one answered call.
QJsonObject Envelope(const QString& fname, const QStringList& shownParams, const TCallOutcome& outcome,
                     const QDateTime& requestTime, double seconds);
