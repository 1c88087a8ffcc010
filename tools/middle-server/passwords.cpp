#include "passwords.h"

#include "plant_database.h"

#include <QRandomGenerator>

#include <openssl/evp.h>
#include <sqlite3.h>

namespace {

constexpr char kIterationsEnd = '$';

struct TSalt
{
    int iterations = kPasswordIterations;
    QByteArray text;
};

TSalt ReadSalt(const QByteArray &stored)
{
    const qsizetype end = stored.indexOf(kIterationsEnd);
    bool ok = false;
    const int iterations = end > 0 ? stored.left(end).toInt(&ok) : 0;
    if (!ok || iterations <= 0)
        return TSalt{kPasswordIterations, stored};
    return TSalt{iterations, stored.mid(end + 1)};
}

void SqlPasswordHash(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto bytes = [](sqlite3_value *value) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return text ? QByteArray(text, sqlite3_value_bytes(value)) : QByteArray();
    };
    const QByteArray hash = PasswordHash(bytes(argv[0]), bytes(argv[1]));
    sqlite3_result_text(context, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
}

} // namespace

QByteArray PasswordHash(const QByteArray &password, const QByteArray &salt)
{
    const TSalt parsed = ReadSalt(salt);
    QByteArray key(32, '\0');
    PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                      reinterpret_cast<const unsigned char *>(parsed.text.constData()), int(parsed.text.size()),
                      parsed.iterations, EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char *>(key.data()));
    return key.toHex();
}

void RegisterPasswordFunctions(sqlite3 *handle)
{
    sqlite3_create_function_v2(handle, "password_hash", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, SqlPasswordHash, nullptr, nullptr, nullptr);
}

void TagPlainSalts(const QSqlDatabase &db, int iterations)
{
    Exec(db, QStringLiteral("UPDATE pda_user SET salt = ? || salt WHERE instr(salt, ?) = 0"),
        {QString::number(iterations) + QLatin1Char(kIterationsEnd), QString(QLatin1Char(kIterationsEnd))});
}

void RenewStaleHash(const QSqlDatabase &db, const QString &userId, const QString &password)
{
    QSqlQuery stored = Exec(db, QStringLiteral("SELECT salt FROM pda_user WHERE user_id = ?"), {userId});
    if (!stored.next() || ReadSalt(stored.value(0).toByteArray()).iterations == kPasswordIterations)
        return;
    stored.finish();
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray salt = QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
    Exec(db, QStringLiteral("UPDATE pda_user SET salt = ?, hash = ? WHERE user_id = ?"),
        {QString::fromLatin1(salt), QString::fromLatin1(PasswordHash(password.toUtf8(), salt)), userId});
}
