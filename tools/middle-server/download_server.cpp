/*
 * Serves a fixed set of files over HTTP from memory. The constructor fills FFiles with the
 * built-in cues and two placeholder packages and then sets the one route that looks names up
 * there; Listen opens the port under the connection limits.
 */
#include "download_server.h"

#include "server_log.h"

#include <QDir>
#include <QFile>
#include <QHttpServerResponse>

namespace {

// Stand-ins for the real packages, so that the update screens can be tried end to end.
QByteArray Placeholder(const char* kind) {
  return QByteArray("Marvolt placeholder ") + kind +
         " package served by marvolt-middle. It is not a program and cannot be installed.\n";
}

}  // namespace

TDownloadServer::TDownloadServer() {
  // The handheld's own cues (src/core/resources/cues), served as a plant would serve its files.
  const QDir cues(QStringLiteral(":/cues"));
  for (const QString& name : cues.entryList(QDir::Files)) {
    QFile cue(cues.filePath(name));
    // A cue that cannot be opened is left out, so a request for it gets 404.
    if (cue.open(QIODevice::ReadOnly)) FFiles.insert(name, {QByteArrayLiteral("audio/wav"), cue.readAll()});
  }
  FFiles.insert(QStringLiteral("Marvolt.apk"),
                {QByteArrayLiteral("application/vnd.android.package-archive"), Placeholder("Android")});
  FFiles.insert(QStringLiteral("Marvolt.exe"), {QByteArrayLiteral("application/octet-stream"), Placeholder("Windows")});

  // The lookup is by exact name in FFiles, so a request does not reach the file system. The
  // handler captures this, so the object has to stay in place while it serves.
  FServer.route(QStringLiteral("/<arg>"), QHttpServerRequest::Method::Get, [this](const QString& name) {
    const auto file = FFiles.constFind(name);
    if (file == FFiles.constEnd()) {
      qInfo().noquote() << "download" << LogValue(name) << "-> 404";
      return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    }
    qInfo().noquote() << "download" << LogValue(name) << "->" << file->body.size() << "bytes";
    return QHttpServerResponse(file->mimeType, file->body);
  });
}

quint16 TDownloadServer::Listen(const QHostAddress& address, quint16 port, const TConnectionLimits& limits) {
  return ListenGuarded(FServer, address, port, limits);
}

QStringList TDownloadServer::FileNames() const {
  QStringList names = FFiles.keys();
  // QHash gives its keys in no fixed order.
  names.sort();
  return names;
}
