/*
 * Copies the plant database to a backup file and manages its logins for an operator. The backup is
 * built in a .part file beside the target and takes the target's name only once SQLite reports the
 * copy complete. The login functions check first and write last, so an unknown or duplicate id, or
 * a password a handheld could not send, throws TDatabaseError before pda_user changes.
 */
#include "admin.h"

#include "passwords.h"
#include "plant_database.h"

#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

#include <sqlite3.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the backup waits, step by step, for the server's writes to let it read.
constexpr int kBackupRetryMs = 100;
// 300 tries with 100 ms of sleep after each give up after about 30 seconds.
constexpr int kBackupRetries = 300;

// An UPDATE that matches no row still succeeds, so without this check a mistyped id would pass for
// a change.
void RequireUser(const QSqlDatabase& db, const QString& userId) {
  if (!Exec(db, QStringLiteral("SELECT 1 FROM pda_user WHERE user_id = ?"), {userId}).next())
    throw TDatabaseError{QStringLiteral("there is no user %1").arg(userId)};
}

void RequireSendable(const QString& password) {
  if (password.isEmpty()) throw TDatabaseError{QStringLiteral("the password is empty")};
  // The handheld sends parameters separated by ";" and list items ended by ":!".
  if (password.contains(u';') || password.contains(QStringLiteral(":!")))
    throw TDatabaseError{QStringLiteral("a handheld cannot send a password that holds \";\" or \":!\"")};
}

}  // namespace

void BackUpPlant(const QSqlDatabase& db, const QString& target) {
  sqlite3* source = SqliteHandle(db);
  const QString partial = target + QStringLiteral(".part");
  // A .part left by an interrupted run would otherwise be opened as it is.
  QFile::remove(partial);
  sqlite3* copy = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(copy));
    sqlite3_close(copy);
    throw TDatabaseError{QStringLiteral("cannot create %1: %2").arg(partial, text)};
  }
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
  int status = backup ? SQLITE_OK : sqlite3_errcode(copy);
  for (int retry = 0; backup && retry < kBackupRetries; ++retry) {
    // -1 copies all remaining pages in one step, so success reads SQLITE_DONE, not SQLITE_OK. BUSY
    // and LOCKED are tried again; any other status ends the loop.
    status = sqlite3_backup_step(backup, -1);
    if (status != SQLITE_BUSY && status != SQLITE_LOCKED) break;
    QThread::msleep(kBackupRetryMs);
  }
  if (backup) sqlite3_backup_finish(backup);
  const QString text = QString::fromUtf8(sqlite3_errstr(status));
  sqlite3_close(copy);
  if (status != SQLITE_DONE) {
    QFile::remove(partial);
    throw TDatabaseError{QStringLiteral("the backup did not finish: %1").arg(text)};
  }
  // QFile::rename does not overwrite, so the old backup has to go first; if the rename then fails,
  // the whole copy stays at the .part path the message names.
  QFile::remove(target);
  if (!QFile::rename(partial, target))
    throw TDatabaseError{QStringLiteral("cannot put the backup in place at %1 (it is at %2)").arg(target, partial)};
}

QString AddUser(const QSqlDatabase& db, const QString& userId, const QString& name, const QString& group,
                const QString& password) {
  if (userId.trimmed().isEmpty() || userId != userId.trimmed())
    throw TDatabaseError{QStringLiteral("a user id is not empty and has no space around it")};
  RequireSendable(password);
  if (Exec(db, QStringLiteral("SELECT 1 FROM pda_user WHERE user_id = ?"), {userId}).next())
    throw TDatabaseError{QStringLiteral("there is a user %1 already").arg(userId)};
  // The number is read from the fifth character on: PDA-0012 gives 12, so the next id is PDA-0013.
  // With no such row max() is NULL, which reads as 0 and gives PDA-0001. Four digits are the least
  // width, not a limit.
  QSqlQuery last = Exec(db, QStringLiteral("SELECT max(CAST(substr(pda_id, 5) AS INTEGER)) FROM pda_user "
                                           "WHERE pda_id LIKE 'PDA-%'"));
  const int next = last.next() ? last.value(0).toInt() + 1 : 1;
  const QString pdaId = QStringLiteral("PDA-%1").arg(next, 4, 10, QLatin1Char('0'));
  Exec(db,
       QStringLiteral("INSERT INTO pda_user (user_id, salt, hash, pda_id, user_name, user_group) "
                      "VALUES (?, '', ?, ?, ?, ?)"),
       {userId, QString::fromLatin1(PasswordHash(password.toUtf8())), pdaId, name, group});
  return pdaId;
}

void SetPassword(const QSqlDatabase& db, const QString& userId, const QString& password) {
  RequireUser(db, userId);
  RequireSendable(password);
  Exec(db, QStringLiteral("UPDATE pda_user SET salt = '', hash = ? WHERE user_id = ?"),
       {QString::fromLatin1(PasswordHash(password.toUtf8())), userId});
}

void DisableUser(const QSqlDatabase& db, const QString& userId) {
  RequireUser(db, userId);
  // Calls are matched to a login by both login_address and disabled, so setting these stops the
  // current login.
  Exec(db, QStringLiteral("UPDATE pda_user SET disabled = 1, login_address = '' WHERE user_id = ?"), {userId});
}

QString ReadNewPassword() {
  const bool terminal = isatty(STDIN_FILENO);
  termios shown{};
  if (terminal) {
    std::fputs("Password: ", stderr);
    tcgetattr(STDIN_FILENO, &shown);
    termios hidden = shown;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
  }
  std::string line;
  std::getline(std::cin, line);
  if (terminal) {
    // Restored before the password is checked, since RequireSendable may throw and would leave the
    // terminal without echo.
    tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    std::fputs("\n", stderr);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const QString password = QString::fromStdString(line);
  RequireSendable(password);
  return password;
}
