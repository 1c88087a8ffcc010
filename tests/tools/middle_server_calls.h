#pragma once
// What the middle-server tests share: the request body of one call, and the plant database read
// and written as another process on the server's host would.
#include <QByteArray>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

// The plant database as another process on the server's host sees it.
inline QSqlDatabase OtherConnection(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    return db.open() ? db : QSqlDatabase();
}

// Rows of a query on the plant database at path, every value as text.
inline QList<QStringList> DbRows(const QString &path, const QString &sql, const QVariantList &binds = {})
{
    QList<QStringList> rows;
    {
        QSqlDatabase db = OtherConnection(QStringLiteral("read back"), path);
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &value : binds)
            query.addBindValue(value);
        if (!query.exec())
            qWarning() << sql << query.lastError().text();
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            rows << row;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read back"));
    return rows;
}

// Runs one statement on the plant database at path, as another process on the server's host
// would (a clock set back, a hash of another time).
inline bool DbExec(const QString &path, const QString &sql, const QVariantList &binds = {})
{
    bool done = false;
    {
        QSqlDatabase db = OtherConnection(QStringLiteral("write"), path);
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &value : binds)
            query.addBindValue(value);
        done = query.exec();
        if (!done)
            qWarning() << sql << query.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("write"));
    return done;
}

// The request body of one call.
inline QByteArray CallBody(const QString &fuser, const QString &ftype, const QString &fname, const QStringList &params)
{
    const QString fparam = params.isEmpty() ? QString() : params.join(u';') + u';';
    return QJsonDocument(QJsonObject{{QStringLiteral("fuser"), fuser},
                                     {QStringLiteral("ftype"), ftype},
                                     {QStringLiteral("fname"), fname},
                                     {QStringLiteral("fparam"), fparam}})
        .toJson(QJsonDocument::Compact);
}
