#include "passwords.h"

#include "plant_database.h"

#include <QRandomGenerator>

#include <cstring>

// The low-level SHA-256 calls are deprecated in OpenSSL 3 in favour of EVP, whose contexts cannot
// be copied without an allocation.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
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

// PBKDF2-HMAC-SHA-256 (RFC 8018), one block of 32 bytes. The SHA-256 states of the HMAC's inner
// and outer pads are computed once and copied for each iteration: OpenSSL's PKCS5_PBKDF2_HMAC
// allocates on every iteration, which makes a login three times slower, and thirty times under
// AddressSanitizer.
QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    unsigned char key[SHA256_CBLOCK] = {};
    const auto *bytes = reinterpret_cast<const unsigned char *>(password.constData());
    if (size_t(password.size()) > sizeof key)
        SHA256(bytes, size_t(password.size()), key);
    else
        std::memcpy(key, bytes, size_t(password.size()));
    unsigned char innerPad[SHA256_CBLOCK];
    unsigned char outerPad[SHA256_CBLOCK];
    for (size_t i = 0; i < sizeof key; ++i) {
        innerPad[i] = key[i] ^ 0x36;
        outerPad[i] = key[i] ^ 0x5c;
    }
    SHA256_CTX inner;
    SHA256_CTX outer;
    SHA256_Init(&inner);
    SHA256_Update(&inner, innerPad, sizeof innerPad);
    SHA256_Init(&outer);
    SHA256_Update(&outer, outerPad, sizeof outerPad);

    // U1 = HMAC(password, salt || block number 1); Un = HMAC(password, Un-1); the key is their XOR.
    unsigned char u[SHA256_DIGEST_LENGTH];
    const auto hmac = [&](const void *data, size_t size, const void *more = nullptr, size_t moreSize = 0) {
        SHA256_CTX context = inner;
        SHA256_Update(&context, data, size);
        SHA256_Update(&context, more, moreSize);
        SHA256_Final(u, &context);
        context = outer;
        SHA256_Update(&context, u, sizeof u);
        SHA256_Final(u, &context);
    };
    const unsigned char firstBlock[4] = {0, 0, 0, 1};
    hmac(salt.constData(), size_t(salt.size()), firstBlock, sizeof firstBlock);
    unsigned char derived[SHA256_DIGEST_LENGTH];
    std::memcpy(derived, u, sizeof u);
    for (int iteration = 1; iteration < iterations; ++iteration) {
        hmac(u, sizeof u);
        for (size_t i = 0; i < sizeof u; ++i)
            derived[i] ^= u[i];
    }
    return QByteArray(reinterpret_cast<const char *>(derived), sizeof derived);
}

} // namespace

QByteArray PasswordHash(const QByteArray &password, const QByteArray &salt)
{
    const TSalt parsed = ReadSalt(salt);
    return Pbkdf2Sha256(password, parsed.text, parsed.iterations).toHex();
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
