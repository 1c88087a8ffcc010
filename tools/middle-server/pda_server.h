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
#include <QThreadPool>

// The threads of each lane.
struct TCallLanes
{
    int reads = 8;
    int writes = 2;
    int logins = 2;
};

class TPdaServer
{
public:
    TPdaServer(const TFunctionRunner &runner, TLoginThrottle &throttle, const TCallLanes &lanes = {});

    // Returns the port listened on (the chosen one when port is 0), 0 on failure.
    quint16 Listen(const QHostAddress &address, quint16 port, const TConnectionLimits &limits);

private:
    void Answer(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    QThreadPool &LaneOf(const QString &fname);
    // Runs on a lane's thread; the time and the timer are the request's arrival.
    QJsonObject Call(const QString &fuser, const QString &ftype, const QString &fname, const QString &fparam,
                     const QString &peer, const QDateTime &requestTime, const QElapsedTimer &timer) const;
    TCallOutcome Login(const QString &fuser, const QString &ftype, const QStringList &values,
                       const QString &peer) const;

    const TFunctionRunner &FRunner;
    TLoginThrottle &FThrottle;
    QHttpServer FServer;
    // After the server: destroyed first, each waiting for its calls under way.
    QThreadPool FReads;
    QThreadPool FWrites;
    QThreadPool FLogins;
};

// The envelope of one answered call.
QJsonObject Envelope(const QString &fname, const QStringList &shownParams, const TCallOutcome &outcome,
                     const QDateTime &requestTime, double seconds);
