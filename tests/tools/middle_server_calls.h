#pragma once
// What the middle-server tests share: the request body of one call, and the plant database read
// and written as another process on the server's host would.
#include <QByteArray>
#include <QDebug>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

// The plant database as another process on the server's host sees it.
inline QSqlDatabase OtherConnection(const QString& name, const QString& path) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
  return db.open() ? db : QSqlDatabase();
}

// Rows of a query on the plant database at path, every value as text.
inline QList<QStringList> DbRows(const QString& path, const QString& sql, const QVariantList& binds = {}) {
  QList<QStringList> rows;
  {
    QSqlDatabase db = OtherConnection(QStringLiteral("read back"), path);
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& value : binds) query.addBindValue(value);
    if (!query.exec()) qWarning() << sql << query.lastError().text();
    while (query.next()) {
      QStringList row;
      for (int i = 0; i < query.record().count(); ++i) row << query.value(i).toString();
      rows << row;
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("read back"));
  return rows;
}

// Runs one statement on the plant database at path, as another process on the server's host
// would (a clock set back, a hash of another time).
inline bool DbExec(const QString& path, const QString& sql, const QVariantList& binds = {}) {
  bool done = false;
  {
    QSqlDatabase db = OtherConnection(QStringLiteral("write"), path);
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& value : binds) query.addBindValue(value);
    done = query.exec();
    if (!done) qWarning() << sql << query.lastError().text();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("write"));
  return done;
}

// The request body of one call.
inline QByteArray CallBody(const QString& fuser, const QString& ftype, const QString& fname, const QStringList& params) {
  const QString fparam = params.isEmpty() ? QString() : params.join(u';') + u';';
  return QJsonDocument(QJsonObject{{QStringLiteral("fuser"), fuser},
                                   {QStringLiteral("ftype"), ftype},
                                   {QStringLiteral("fname"), fname},
                                   {QStringLiteral("fparam"), fparam}})
      .toJson(QJsonDocument::Compact);
}

// One running marvolt-middle with a fresh sample plant, and what it has logged so far.
class TMiddle {
 public:
  TMiddle(const QString& dbPath, const QStringList& options) : FDbPath(dbPath) {
    FProcess.setProgram(QStringLiteral(MARVOLT_MIDDLE_EXE));
    FProcess.setArguments(QStringList{QStringLiteral("--db"), dbPath, QStringLiteral("--port"), QStringLiteral("0"),
                                      QStringLiteral("--download-port"), QStringLiteral("0")} +
                          options);
    FProcess.start();
    if (!FProcess.waitForStarted(5000)) return;
    QByteArray banner;
    while (banner.count('\n') < 2 && FProcess.waitForReadyRead(10000)) banner += FProcess.readAllStandardOutput();
    const QRegularExpressionMatch pda =
        QRegularExpression(QStringLiteral("middle server (\\S+)")).match(QString::fromUtf8(banner));
    if (pda.hasMatch())
      FPda = QUrl(pda.captured(1));
    else
      qWarning() << banner << FProcess.readAllStandardError();
    FNet.setProxy(QNetworkProxy::NoProxy);
    FProcess.setReadChannel(QProcess::StandardError);
  }
  ~TMiddle() {
    FProcess.terminate();
    FProcess.waitForFinished(5000);
  }

  bool Up() const { return FPda.isValid(); }
  qint64 ProcessId() const { return FProcess.processId(); }
  const QUrl& PdaUrl() const { return FPda; }
  const QString& DbPath() const { return FDbPath; }

  // Sends one call; the reply is not waited for.
  QNetworkReply* Send(const QString& fuser, const QString& ftype, const QString& fname, const QStringList& params) {
    QNetworkRequest request(FPda);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=UTF-8"));
    return FNet.post(request, CallBody(fuser, ftype, fname, params));
  }

  QJsonObject Envelope(QNetworkReply* reply) {
    if (!reply->isFinished()) {
      QEventLoop loop;
      QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
      QTimer::singleShot(10000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    if (status == 200)
      ++FAnswered;
    else
      qWarning() << "answered HTTP" << status << body.left(200);
    return QJsonDocument::fromJson(body).object();
  }

  QJsonObject Call(const QString& fuser, const QString& ftype, const QString& fname, const QStringList& params) {
    return Envelope(Send(fuser, ftype, fname, params));
  }

  QJsonObject Login(const QString& id, const QString& password) {
    return Call(QString(), QStringLiteral("commit"), QStringLiteral("fn_pda_base_select_login"), {id, password});
  }

  // The log line of the last call answered. Every call is logged before it is answered.
  QByteArray LastCallLine() {
    QList<QByteArray> lines;
    for (;;) {
      FLog += FProcess.readAllStandardError();
      lines.clear();
      for (const QByteArray& line : FLog.split('\n'))
        if (line.contains(" -> ")) lines << line;
      if (lines.size() >= FAnswered || !FProcess.waitForReadyRead(5000)) break;
    }
    return lines.value(FAnswered - 1);
  }

 private:
  QString FDbPath;
  QProcess FProcess;
  QNetworkAccessManager FNet;
  QUrl FPda;
  QByteArray FLog;
  qsizetype FAnswered = 0;
};
