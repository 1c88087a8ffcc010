#pragma once
// Login passwords: kept only as PBKDF2-SHA-256 hashes, each with a salt of its own. The salt text
// also says how many iterations its hash was made with when that is not today's count:
// "<hex salt>" for kPasswordIterations, "<iterations>$<hex salt>" for an older count. A stored hash
// of an older count is made anew at the user's next successful login, when the password is at hand.

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

inline constexpr int kPasswordIterations = 600000;  // the current guidance for PBKDF2-SHA-256

// The login server function: the one call that hands out PDA ids.
inline const QString kLoginFunction = QStringLiteral("fn_pda_base_select_login");

// The hex PBKDF2 key of a password with a stored salt text.
QByteArray PasswordHash(const QByteArray &password, const QByteArray &salt);

// Registers password_hash(password, salt) with the connection, for the server functions.
void RegisterPasswordFunctions(sqlite3 *handle);

// Marks every salt of the table as made with iterations, for a database whose plain salts were
// hashed with that count. Throws TDatabaseError.
void TagPlainSalts(const QSqlDatabase &db, int iterations);

// After a successful login: makes the user's hash anew with today's count and a new salt when it
// was made with another. Throws TDatabaseError.
void RenewStaleHash(const QSqlDatabase &db, const QString &userId, const QString &password);
