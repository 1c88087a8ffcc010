#pragma once
// The middle server's one endpoint: POST "/pda/" with {"fuser","ftype","fname","fparam"},
// answered by the full response envelope.

#include "connection_guard.h"
#include "function_runner.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QJsonObject>

class TPdaServer
{
public:
    explicit TPdaServer(const TFunctionRunner &runner);

    // Returns the port listened on (the chosen one when port is 0), 0 on failure.
    quint16 Listen(const QHostAddress &address, quint16 port, const TConnectionLimits &limits);

private:
    QHttpServerResponse Answer(const QHttpServerRequest &request) const;

    const TFunctionRunner &FRunner;
    QHttpServer FServer;
};

// The envelope of one answered call.
QJsonObject Envelope(const QString &fname, const QStringList &shownParams, const TCallOutcome &outcome,
                     const QDateTime &requestTime, double seconds);
