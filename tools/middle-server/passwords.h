#pragma once
// Login passwords: kept only as Argon2id hashes made by libsodium, whose text holds the salt and
// the costs ("$argon2id$v=19$m=...,t=...,p=...$salt$key"). Databases of earlier versions hold
// PBKDF2-SHA-256 hashes with the salt in a column of its own: "<hex salt>" for
// kPbkdf2Iterations, "<iterations>$<hex salt>" for another count. Such a hash, or an Argon2id hash
// made with other costs than today's, is made anew at the user's next successful login, when the
// password is at hand.

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>

#include <string>
#include <unordered_map>

struct sqlite3;

// The iteration count of the PBKDF2 hashes whose salt names none.
inline constexpr int kPbkdf2Iterations = 600000;

// The login server function: the one call that hands out PDA ids.
inline const QString kLoginFunction = QStringLiteral("fn_pda_base_select_login");

// Today's hash text of a password, with a new salt. Throws TDatabaseError when libsodium cannot
// make it (out of memory).
QByteArray PasswordHash(const QByteArray& password);

// Whether password is the one of a stored hash (Argon2id, or PBKDF2 with its salt column).
bool PasswordMatches(const QByteArray& password, const QByteArray& hash, const QByteArray& salt);

// Checks the password of a login against the user's stored hash outside any transaction, so that
// the check (tenths of a second) never holds the database's write lock: the verdict is kept for
// the calling thread, and the login function's own check of the same password and hash takes it.
// Throws TDatabaseError.
void JudgePasswordAhead(const QSqlDatabase& db, const QString& userId, const QString& password);

// Takes as long as checking password against one of today's hashes, for a login whose id is
// unknown: its refusal comes no sooner than a wrong password's.
void SpendPasswordCheck(const QByteArray& password);

// Registers password_hash(password) and password_matches(password, hash, salt) with the
// connection, for the sample plant and the server functions.
void RegisterPasswordFunctions(sqlite3* handle);

// Marks every salt of the table as made with iterations, for a database whose plain salts were
// hashed with that count. Throws TDatabaseError.
void TagPlainSalts(const QSqlDatabase& db, int iterations);

// After a successful login: makes the user's hash anew when it is not one of today's. Throws
// TDatabaseError.
void RenewStaleHash(const QSqlDatabase& db, const QString& userId, const QString& password);

// Guessing at the login. After idFailures failed logins in a row of one id, or addressFailures
// from one peer address whatever the ids, each further login of that id or from that address must
// wait: until the wait is over it is refused without its password being checked, and such a
// refusal does not lengthen the wait. The wait begins at the failure that reaches the count,
// lasts firstDelayMs and doubles with each further failure, up to maxDelayMs. A login that gets in
// ends the row of its id and of its address; a row with no failure for kForgetLoginFailuresMs is
// forgotten. Ids are counted whether they exist or not, so that the waits tell nothing of which
// do.
struct TLoginThrottleLimits {
  int idFailures = 5;
  int addressFailures = 20;  // a whole plant's handhelds may share an address behind a gateway
  int firstDelayMs = 1000;
  int maxDelayMs = 60000;
};

inline constexpr qint64 kForgetLoginFailuresMs = 15 * 60 * 1000;

// What came of a login that was let through to its checks.
enum class TLoginVerdict {
  Accepted,
  Refused,    // the id or the password is wrong
  Unchecked,  // ended before its password was judged (a value missing, a database failure)
};

// Safe to use from several threads at once.
class TLoginThrottle {
 public:
  explicit TLoginThrottle(const TLoginThrottleLimits& limits = {});

  // Before a login is checked. Returns 0 when it may be: it is then under way until Settle is
  // called for it. Otherwise the milliseconds it must wait, and in why (for the server's log)
  // whose failures made it wait. Beyond the count, one login of a row is checked at a time, so
  // that a burst sent at once gets no more checks than one sent in turn.
  qint64 Admit(const QString& id, const QString& address, QString& why);
  void Settle(const QString& id, const QString& address, TLoginVerdict verdict);

 private:
  struct TRow {
    int failures = 0;  // in a row
    int underWay = 0;  // admitted, not yet settled
    qint64 until = 0;  // the end of the wait, on FClock
    qint64 last = 0;   // the last failure, on FClock
  };

  qint64 Wait(TRow& row, int count, qint64 now) const;
  void Settle(TRow& row, int count, TLoginVerdict verdict, qint64 now) const;
  void Forget(qint64 now);

  const TLoginThrottleLimits FLimits;
  QMutex FMutex;
  QElapsedTimer FClock;
  std::unordered_map<std::string, TRow> FRows;  // by id and by address
  size_t FPruneAt = 1024;
};
