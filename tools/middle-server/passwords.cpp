/*
 * Makes and checks the hashes of login passwords and slows down guessing at them.
 * RegisterPasswordFunctions starts libsodium and gives a connection the SQL forms of PasswordHash
 * and PasswordMatches, which turn SQL values to bytes and back. For a login, JudgePasswordAhead
 * leaves a verdict with the calling thread, the SQL check takes it from there, and RenewStaleHash
 * may then replace the stored hash. TLoginThrottle stands apart from the database: under one mutex
 * it keeps counts in memory by id and by address, and a login that Admit lets through is closed by
 * Settle.
 */
#include "passwords.h"

#include "plant_database.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sodium.h>
#include <sqlite3.h>

namespace {

// Ends the iteration count in a salt column. It is no hex digit, so a plain salt cannot be
// mistaken for a tagged one.
constexpr char kIterationsEnd = '$';
constexpr int kPbkdf2KeyBytes = 32;

// libsodium's costs for interactive logins (about 0.1 s and 64 MiB a hash): the handheld waits
// for the answer, and its read time-out is 9 s.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The hash text alone chooses the algorithm: a PBKDF2 hash is plain hex and cannot begin with this
// prefix.
bool IsArgon2id(const QByteArray& hash) { return hash.startsWith(crypto_pwhash_STRPREFIX); }

struct TPbkdf2Salt {
  int iterations = kPbkdf2Iterations;
  // The salt's characters as stored: PBKDF2 is fed the hex text itself, not the bytes it spells.
  QByteArray text;
};

// Splits a salt column: "10000$ab12" gives 10000 and "ab12", while "ab12" gives kPbkdf2Iterations
// and "ab12". A count that is missing, not a number, too large for an int or not positive leaves
// the whole text as the salt.
TPbkdf2Salt ReadPbkdf2Salt(const QByteArray& stored) {
  const qsizetype end = stored.indexOf(kIterationsEnd);
  bool ok = false;
  const int iterations = end > 0 ? stored.left(end).toInt(&ok) : 0;
  if (!ok || iterations <= 0) return TPbkdf2Salt{kPbkdf2Iterations, stored};
  return TPbkdf2Salt{iterations, stored.mid(end + 1)};
}

bool Pbkdf2Matches(const QByteArray& password, const QByteArray& hexHash, const QByteArray& storedSalt) {
  const TPbkdf2Salt salt = ReadPbkdf2Salt(storedSalt);
  const QByteArray expected = QByteArray::fromHex(hexHash);
  unsigned char key[kPbkdf2KeyBytes];
  // The size is tested first, so an empty or cut-off hash is refused without the cost of the
  // derivation, and the comparison below cannot read past the end of expected.
  if (expected.size() != kPbkdf2KeyBytes ||
      PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.text.constData()), int(salt.text.size()),
                        salt.iterations, EVP_sha256(), sizeof key, key) != 1)
    return false;
  // Compares in a time that does not depend on where the first difference lies.
  return CRYPTO_memcmp(key, expected.constData(), sizeof key) == 0;
}

QByteArray Bytes(sqlite3_value* value) {
  // The text must be asked for before the byte count, which then counts its UTF-8 form. SQL NULL
  // becomes an empty array.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? QByteArray(text, sqlite3_value_bytes(value)) : QByteArray();
}

void SqlPasswordHash(sqlite3_context* context, int, sqlite3_value** argv) {
  try {
    const QByteArray hash = PasswordHash(Bytes(argv[0]));
    // SQLITE_TRANSIENT makes SQLite copy the text, as hash is gone when this function returns.
    sqlite3_result_text(context, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
  } catch (const TDatabaseError& error) {
    // An exception must not pass through SQLite's C code, so it becomes an error of the SQL
    // statement.
    sqlite3_result_error(context, qPrintable(error.text), -1);
  }
}

void SqlPasswordMatches(sqlite3_context* context, int, sqlite3_value** argv) {
  // A NULL hash arrives empty, decodes to no bytes and gives 0, not NULL.
  sqlite3_result_int(context, PasswordMatches(Bytes(argv[0]), Bytes(argv[1]), Bytes(argv[2])));
}

}  // namespace

// Each call draws a new salt, so the same password gives different texts: check one with
// PasswordMatches, not by comparing hashes.
QByteArray PasswordHash(const QByteArray& password) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.constData(), size_t(password.size()), kOpsLimit, kMemLimit) != 0)
    throw TDatabaseError{QStringLiteral("no memory for a password hash")};
  return QByteArray(hash);
}

bool PasswordMatches(const QByteArray& password, const QByteArray& hash, const QByteArray& salt) {
  // The thread's last verdict: a login's password is judged before its transaction takes the
  // write lock (JudgePasswordAhead), and its own check inside then costs nothing.
  struct TVerdict {
    QByteArray password, hash, salt;
    bool matches = false;
  };
  thread_local TVerdict last;
  // Hash and salt are part of the key, so a password changed in the database meanwhile is judged
  // afresh. The test for an empty hash keeps the initial, unfilled verdict from being taken as an
  // answer.
  if (!last.hash.isEmpty() && last.hash == hash && last.salt == salt && last.password == password) return last.matches;
  const bool matches = IsArgon2id(hash)
                           ? crypto_pwhash_str_verify(hash.constData(), password.constData(), size_t(password.size())) == 0
                           : Pbkdf2Matches(password, hash, salt);
  // A mismatch is kept too, so a wrong password also costs one check, not two.
  last = TVerdict{password, hash, salt, matches};
  return matches;
}

void JudgePasswordAhead(const QSqlDatabase& db, const QString& userId, const QString& password) {
  QSqlQuery stored = Exec(db, QStringLiteral("SELECT hash, salt FROM pda_user WHERE user_id = ?"), {userId});
  // The result is dropped: the call is made for the verdict it leaves behind. The password goes in
  // as UTF-8, the form Bytes reads from SQL, or the later comparison would miss.
  if (stored.next()) PasswordMatches(password.toUtf8(), stored.value(0).toByteArray(), stored.value(1).toByteArray());
}

void SpendPasswordCheck(const QByteArray& password) {
  // A hash of today's costs, of a random password thrown away: it never matches, only its
  // time counts. Made beforehand, so that not even the first such login waits for its making.
  static const char hash[] =
      "$argon2id$v=19$m=65536,t=2,p=1$GSH+N5p3oVgTrvb/bh2v0A"
      "$PPjbV2umimBJoEdJQHW4Xc2NxvYR44OZi4yF5s5Dk7U";
  // The m of the hash text is in KiB and libsodium's limit in bytes, hence 65536 * 1024.
  static_assert(kOpsLimit == 2 && kMemLimit == 65536 * 1024, "make the hash anew with today's costs");
  [[maybe_unused]] const int matched = crypto_pwhash_str_verify(hash, password.constData(), size_t(password.size()));
}

void RegisterPasswordFunctions(sqlite3* handle) {
  // Runs for each connection: a repeated start returns 1, which is no failure.
  if (sodium_init() < 0) throw TDatabaseError{QStringLiteral("libsodium cannot start")};
  sqlite3_create_function_v2(handle, "password_hash", 1, SQLITE_UTF8, nullptr, SqlPasswordHash, nullptr, nullptr, nullptr);
  // Marked deterministic, as equal arguments give an equal answer; password_hash is not, because
  // of its random salt.
  sqlite3_create_function_v2(handle, "password_matches", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlPasswordMatches,
                             nullptr, nullptr, nullptr);
}

// With 10000, "ab12" becomes "10000$ab12". Salts that already hold a count are passed over, so a
// second run changes nothing.
void TagPlainSalts(const QSqlDatabase& db, int iterations) {
  Exec(db, QStringLiteral("UPDATE pda_user SET salt = ? || salt WHERE instr(salt, ?) = 0"),
       {QString::number(iterations) + QLatin1Char(kIterationsEnd), QString(QLatin1Char(kIterationsEnd))});
}

// Call it only once the password has been accepted: it stores a hash of whatever it is given.
void RenewStaleHash(const QSqlDatabase& db, const QString& userId, const QString& password) {
  QSqlQuery stored = Exec(db, QStringLiteral("SELECT hash FROM pda_user WHERE user_id = ?"), {userId});
  if (!stored.next()) return;
  const QByteArray hash = stored.value(0).toByteArray();
  // Ends the read before the same row is written.
  stored.finish();
  if (IsArgon2id(hash) && crypto_pwhash_str_needs_rehash(hash.constData(), kOpsLimit, kMemLimit) == 0) return;
  // The salt column is emptied because an Argon2id text carries its own salt.
  Exec(db, QStringLiteral("UPDATE pda_user SET salt = '', hash = ? WHERE user_id = ?"),
       {QString::fromLatin1(PasswordHash(password.toUtf8())), userId});
}

namespace {

// Rows of ids and of addresses share one table. An id is kept by its digest: any length of text
// costs the same.
std::string IdKey(const QString& id) {
  return 'i' + QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toStdString();
}

// The leading letter keeps an address from sharing a row with an id.
std::string AddressKey(const QString& address) { return 'a' + address.toStdString(); }

// A row with a login under way must stay, or its Settle would find a fresh row and the count would
// be lost.
bool Stale(const auto& row, qint64 now) {
  return row.underWay == 0 && row.until <= now && now - row.last > kForgetLoginFailuresMs;
}

}  // namespace

TLoginThrottle::TLoginThrottle(const TLoginThrottleLimits& limits) : FLimits(limits) { FClock.start(); }

qint64 TLoginThrottle::Wait(TRow& row, int count, qint64 now) const {
  if (Stale(row, now)) row = TRow();
  if (row.until > now) return row.until - now;
  // With a count of 5, four failures and one login under way make the next one wait, since the one
  // under way may be the fifth failure. Once a wait is over and nothing is under way, one login
  // passes.
  if (row.underWay > 0 && row.failures + row.underWay >= count) return FLimits.firstDelayMs;
  return 0;
}

qint64 TLoginThrottle::Admit(const QString& id, const QString& address, QString& why) {
  QMutexLocker lock(&FMutex);
  const qint64 now = FClock.elapsed();
  // Must come before the references below are taken, as it erases rows. Adding the second row
  // leaves the first reference valid.
  Forget(now);
  TRow& idRow = FRows[IdKey(id)];
  TRow& addressRow = FRows[AddressKey(address)];
  const qint64 idWait = Wait(idRow, FLimits.idFailures, now);
  const qint64 addressWait = Wait(addressRow, FLimits.addressFailures, now);
  // Both rows must be free; a login held back by one is counted in neither.
  if (idWait == 0 && addressWait == 0) {
    ++idRow.underWay;
    ++addressRow.underWay;
    return 0;
  }
  why = idWait >= addressWait ? QStringLiteral("the id failed %1 times in a row").arg(idRow.failures)
                              : QStringLiteral("address %1 failed %2 times in a row").arg(address).arg(addressRow.failures);
  return qMax(idWait, addressWait);
}

void TLoginThrottle::Settle(TRow& row, int count, TLoginVerdict verdict, qint64 now) const {
  row.underWay = qMax(0, row.underWay - 1);
  switch (verdict) {
    case TLoginVerdict::Accepted:
      row.failures = 0;
      row.until = 0;
      break;
    case TLoginVerdict::Refused: {
      ++row.failures;
      row.last = now;
      if (row.failures < count) break;
      qint64 delay = FLimits.firstDelayMs;
      // With the default limits the fifth failure of an id waits 1000 ms, the sixth 2000, the
      // seventh 4000; the eleventh reaches 64000 and is cut to 60000. The loop stops at the
      // maximum, so a long row of failures cannot overflow delay.
      for (int beyond = row.failures - count; beyond > 0 && delay < FLimits.maxDelayMs; --beyond) delay *= 2;
      row.until = now + qMin<qint64>(delay, FLimits.maxDelayMs);
      break;
    }
    // Gives back the place under way and leaves failures and wait as they were.
    case TLoginVerdict::Unchecked:
      break;
  }
}

// Needs the same id and address as the Admit it closes; otherwise the admitted rows stay under way
// and are not forgotten.
void TLoginThrottle::Settle(const QString& id, const QString& address, TLoginVerdict verdict) {
  QMutexLocker lock(&FMutex);
  const qint64 now = FClock.elapsed();
  Settle(FRows[IdKey(id)], FLimits.idFailures, verdict, now);
  Settle(FRows[AddressKey(address)], FLimits.addressFailures, verdict, now);
}

// Drops the rows nothing is left of, whenever the table has doubled since the last time.
void TLoginThrottle::Forget(qint64 now) {
  if (FRows.size() < FPruneAt) return;
  std::erase_if(FRows, [now](const auto& entry) {
    return (entry.second.failures == 0 && entry.second.underWay == 0) || Stale(entry.second, now);
  });
  // With 1500 rows left the next sweep comes at 3000, with 100 left at 1024, so its cost is spread
  // over many logins.
  FPruneAt = qMax<size_t>(1024, 2 * FRows.size());
}
