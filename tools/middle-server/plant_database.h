#pragma once
// The sample plant's SQLite database: created and seeded at the first start, opened as it is
// afterwards.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

struct TDatabaseError {
  QString text;
};

// What a new database is created with.
enum class TNewPlant { Sample, Empty };

// Opens (creating it when new, bringing an older schema up to date) the database at path as the
// calling thread's connection. Throws TDatabaseError.
QSqlDatabase OpenPlantDatabase(const QString& path, TNewPlant newPlant = TNewPlant::Sample);

// Makes the given program versions the ones the version check lets in. They come from the
// server's command line, so that a new client version can be let in (or an old one shut out)
// without touching the data. Throws TDatabaseError.
void AcceptVersions(const QSqlDatabase& db, const QStringList& versions);

// The calling thread's own connection to the database at path, opened at its first use and closed
// when the thread ends: SQLite connections are not shared between threads. Throws TDatabaseError.
QSqlDatabase PlantConnection(const QString& path);

// Runs one statement with its values bound in order. Throws TDatabaseError.
QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The SQLite handle under a Qt connection, for what Qt Sql does not offer.
sqlite3* SqliteHandle(const QSqlDatabase& db);
