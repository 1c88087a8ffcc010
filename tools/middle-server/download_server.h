#pragma once
// The download server: GET base URL + "/" + file name for the sound cues and the program
// packages.

#include <QHash>
#include <QHostAddress>
#include <QHttpServer>

class TDownloadServer
{
public:
    TDownloadServer();

    quint16 Listen(const QHostAddress &address, quint16 port);
    QStringList FileNames() const;

private:
    struct TFile
    {
        QByteArray mimeType;
        QByteArray body;
    };
    QHash<QString, TFile> FFiles;
    QHttpServer FServer;
};
