#pragma once
// The download server: GET base URL + "/" + file name for the sound cues and the program
// packages.

#include "connection_guard.h"

#include <QHash>
#include <QHostAddress>
#include <QHttpServer>

class TDownloadServer {
 public:
  TDownloadServer();

  quint16 Listen(const QHostAddress& address, quint16 port, const TConnectionLimits& limits);
  QStringList FileNames() const;

 private:
  struct TFile {
    QByteArray mimeType;
    QByteArray body;
  };
  QHash<QString, TFile> FFiles;
  QHttpServer FServer;
};
