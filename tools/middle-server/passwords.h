#pragma once
// Login passwords: kept only as Argon2id hashes made by libsodium, whose text holds the salt and
// the costs ("$argon2id$v=19$m=...,t=...,p=...$salt$key"). Databases of earlier versions hold
// PBKDF2-SHA-256 hashes with the salt in a column of its own: "<hex salt>" for
// kPbkdf2Iterations, "<iterations>$<hex salt>" for another count. Such a hash, or an Argon2id hash
// made with other costs than today's, is made anew at the user's next successful login, when the
// password is at hand.

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// The iteration count of the PBKDF2 hashes whose salt names none.
inline constexpr int kPbkdf2Iterations = 600000;

// The login server function: the one call that hands out PDA ids.
inline const QString kLoginFunction = QStringLiteral("fn_pda_base_select_login");

// Today's hash text of a password, with a new salt. Throws TDatabaseError when libsodium cannot
// make it (out of memory).
QByteArray PasswordHash(const QByteArray &password);

// Whether password is the one of a stored hash (Argon2id, or PBKDF2 with its salt column).
bool PasswordMatches(const QByteArray &password, const QByteArray &hash, const QByteArray &salt);

// Registers password_hash(password) and password_matches(password, hash, salt) with the
// connection, for the sample plant and the server functions.
void RegisterPasswordFunctions(sqlite3 *handle);

// Marks every salt of the table as made with iterations, for a database whose plain salts were
// hashed with that count. Throws TDatabaseError.
void TagPlainSalts(const QSqlDatabase &db, int iterations);

// After a successful login: makes the user's hash anew when it is not one of today's. Throws
// TDatabaseError.
void RenewStaleHash(const QSqlDatabase &db, const QString &userId, const QString &password);
