#pragma once
// The sample plant's SQLite database: created and seeded at the first start, opened as it is
// afterwards.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

struct TDatabaseError
{
    QString text;
};

// Opens (creating and seeding when new) the database at path as the connection "plant" and
// makes the given program versions the accepted ones. Throws TDatabaseError.
QSqlDatabase OpenPlantDatabase(const QString &path, const QStringList &acceptedVersions);

// Runs one statement with its values bound in order. Throws TDatabaseError.
QSqlQuery Exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The SQLite handle under a Qt connection, for what Qt Sql does not offer.
sqlite3 *SqliteHandle(const QSqlDatabase &db);
