#include "plant_database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

constexpr int kPasswordIterations = 10000;
constexpr int kSchemaVersion = 1;

// password_hash(password, salt): the hex PBKDF2-SHA-256 key of a password, as kept in pda_user.
void PasswordHash(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto bytes = [](sqlite3_value *value) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return text ? QByteArray(text, sqlite3_value_bytes(value)) : QByteArray();
    };
    const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, bytes(argv[0]), bytes(argv[1]), kPasswordIterations, 32).toHex();
    sqlite3_result_text(context, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
}

QByteArray Resource(const QString &name)
{
    QFile file(QStringLiteral(":/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw TDatabaseError{QStringLiteral("missing resource ") + name};
    return file.readAll();
}

// Runs a script (statements and triggers) the way SQLite itself reads it.
void RunScript(sqlite3 *handle, const QByteArray &script, const QString &what)
{
    char *message = nullptr;
    if (sqlite3_exec(handle, script.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw TDatabaseError{what + QStringLiteral(": ") + text};
    }
}

void Exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw TDatabaseError{query.lastError().text()};
}

// A new database gets the schema and the sample plant in one transaction.
void CreatePlant(sqlite3 *handle)
{
    RunScript(handle, "BEGIN", QStringLiteral("begin"));
    try {
        RunScript(handle, Resource(QStringLiteral("schema.sql")), QStringLiteral("schema.sql"));
        RunScript(handle, Resource(QStringLiteral("seed.sql")), QStringLiteral("seed.sql"));
        RunScript(handle, "PRAGMA user_version = " + QByteArray::number(kSchemaVersion), QStringLiteral("version"));
        RunScript(handle, "COMMIT", QStringLiteral("commit"));
    } catch (...) {
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

QSqlDatabase OpenPlantDatabase(const QString &path, const QStringList &acceptedVersions)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plant"));
    db.setDatabaseName(path);
    if (!db.open())
        throw TDatabaseError{db.lastError().text()};
    sqlite3 *handle = SqliteHandle(db);
    if (!handle)
        throw TDatabaseError{QStringLiteral("not an SQLite connection")};
    sqlite3_create_function_v2(handle, "password_hash", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, PasswordHash, nullptr, nullptr, nullptr);
    Exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));

    QSqlQuery version(QStringLiteral("PRAGMA user_version"), db);
    const int schemaVersion = version.next() ? version.value(0).toInt() : 0;
    version.finish();
    if (schemaVersion == 0)
        CreatePlant(handle);
    else if (schemaVersion != kSchemaVersion)
        throw TDatabaseError{QStringLiteral("%1 holds another schema (version %2)").arg(path).arg(schemaVersion)};

    // The accepted program versions come from the command line, so that a new client version
    // can be let in (or an old one shut out) without touching the data.
    Exec(db, QStringLiteral("DELETE FROM app_version"));
    for (const QString &accepted : acceptedVersions)
        Exec(db, QStringLiteral("INSERT OR IGNORE INTO app_version (version) VALUES (?)"), {accepted});
    return db;
}
