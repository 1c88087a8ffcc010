#include "plant_database.h"

#include "passwords.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

#include <sqlite3.h>

namespace {

// 2: salts say the iteration count of their hash when it is not today's (see passwords.h).
// 3: the handhelds' last activity and the mould racks (data/upgrade_3.sql); Argon2id hashes.
// 4: the address each login came from (data/upgrade_4.sql).
constexpr int kSchemaVersion = 4;
// Databases of schema 1 hashed every password with this count.
constexpr int kSchemaOneIterations = 10000;
// How long a call waits for another connection's lock on the database before it is refused:
// well inside the handheld's 9 s read time-out.
constexpr int kBusyTimeoutMs = 3000;

QByteArray Resource(const QString& name) {
  QFile file(QStringLiteral(":/data/") + name);
  if (!file.open(QIODevice::ReadOnly)) throw TDatabaseError{QStringLiteral("missing resource ") + name};
  return file.readAll();
}

// Runs a script (statements and triggers) the way SQLite itself reads it.
void RunScript(sqlite3* handle, const QByteArray& script, const QString& what) {
  char* message = nullptr;
  if (sqlite3_exec(handle, script.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
    const QString text = QString::fromUtf8(message);
    sqlite3_free(message);
    throw TDatabaseError{what + QStringLiteral(": ") + text};
  }
}

// Runs work and brings the schema version up to date, in one transaction that takes the write
// lock at once; nothing of it stays when it throws.
template <class F>
void InTransaction(sqlite3* handle, F work) {
  RunScript(handle, "BEGIN IMMEDIATE", QStringLiteral("begin"));
  try {
    work();
    RunScript(handle, "PRAGMA user_version = " + QByteArray::number(kSchemaVersion), QStringLiteral("version"));
    RunScript(handle, "COMMIT", QStringLiteral("commit"));
  } catch (...) {
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace

QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
  QSqlQuery query(db);
  query.prepare(sql);
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) throw TDatabaseError{query.lastError().text()};
  return query;
}

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.data());
}

QSqlDatabase PlantConnection(const QString& path) {
  // One per thread; its name is the thread's, as Qt Sql keeps connections by name.
  struct TThreadConnection {
    QString name;
    ~TThreadConnection() {
      if (!name.isEmpty()) QSqlDatabase::removeDatabase(name);
    }
  };
  static std::atomic<int> opened{0};
  thread_local TThreadConnection connection;
  if (!connection.name.isEmpty()) return QSqlDatabase::database(connection.name, false);

  const QString name = QStringLiteral("plant %1").arg(++opened);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  connection.name = name;
  db.setDatabaseName(path);
  if (!db.open()) throw TDatabaseError{db.lastError().text()};
  sqlite3* handle = SqliteHandle(db);
  if (!handle) throw TDatabaseError{QStringLiteral("not an SQLite connection")};
  RegisterPasswordFunctions(handle);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  Exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
  return db;
}

QSqlDatabase OpenPlantDatabase(const QString& path, TNewPlant newPlant) {
  QSqlDatabase db = PlantConnection(path);
  sqlite3* handle = SqliteHandle(db);
  // Write-ahead logging: the server's threads read side by side and beside its one writer, and
  // another process reading the plant (a report, a backup) blocks neither.
  Exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));

  QSqlQuery version(QStringLiteral("PRAGMA user_version"), db);
  const int schemaVersion = version.next() ? version.value(0).toInt() : 0;
  version.finish();
  const auto script = [&](const QString& name) { RunScript(handle, Resource(name), name); };
  if (schemaVersion == 0) {
    // A new database: the schema, its later steps and the sample plant, unless asked empty.
    InTransaction(handle, [&] {
      script(QStringLiteral("schema.sql"));
      script(QStringLiteral("upgrade_3.sql"));
      script(QStringLiteral("upgrade_4.sql"));
      if (newPlant == TNewPlant::Sample) script(QStringLiteral("seed.sql"));
    });
  } else if (schemaVersion >= 1 && schemaVersion < kSchemaVersion) {
    InTransaction(handle, [&] {
      if (schemaVersion == 1) TagPlainSalts(db, kSchemaOneIterations);
      if (schemaVersion <= 2) script(QStringLiteral("upgrade_3.sql"));
      script(QStringLiteral("upgrade_4.sql"));
    });
  } else if (schemaVersion != kSchemaVersion) {
    throw TDatabaseError{QStringLiteral("%1 holds another schema (version %2)").arg(path).arg(schemaVersion)};
  }

  return db;
}

void AcceptVersions(const QSqlDatabase& db, const QStringList& versions) {
  Exec(db, QStringLiteral("DELETE FROM app_version"));
  for (const QString& version : versions)
    Exec(db, QStringLiteral("INSERT OR IGNORE INTO app_version (version) VALUES (?)"), {version});
}
