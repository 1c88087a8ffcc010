#pragma once
// The middle server's one endpoint: POST "/pda/" with {"fuser","ftype","fname","fparam"},
// answered by the full response envelope. Logins are held to a throttle against guessing.

#include "connection_guard.h"
#include "function_runner.h"
#include "passwords.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QJsonObject>

class TPdaServer
{
public:
    TPdaServer(const TFunctionRunner &runner, TLoginThrottle &throttle);

    // Returns the port listened on (the chosen one when port is 0), 0 on failure.
    quint16 Listen(const QHostAddress &address, quint16 port, const TConnectionLimits &limits);

private:
    QHttpServerResponse Answer(const QHttpServerRequest &request) const;
    TCallOutcome Login(const QString &fuser, const QString &ftype, const QStringList &values,
                       const QHostAddress &peer) const;

    const TFunctionRunner &FRunner;
    TLoginThrottle &FThrottle;
    QHttpServer FServer;
};

// The envelope of one answered call.
QJsonObject Envelope(const QString &fname, const QStringList &shownParams, const TCallOutcome &outcome,
                     const QDateTime &requestTime, double seconds);
