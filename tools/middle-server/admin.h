#pragma once
// Looking after the plant database from the command line, beside a running server or without one:
// an online backup and the logins. Each throws TDatabaseError with a text for the operator.

#include <QSqlDatabase>
#include <QString>

// Copies the whole database to target with SQLite's online backup: a consistent copy even while
// the server writes. The copy is made beside target and put in its place only when whole.
void BackUpPlant(const QSqlDatabase& db, const QString& target);

// A login of its own for a new user, with the next free PDA id; returns that id.
QString AddUser(const QSqlDatabase& db, const QString& userId, const QString& name, const QString& group,
                const QString& password);

// A new password for a user (who stays logged in wherever they are).
void SetPassword(const QSqlDatabase& db, const QString& userId, const QString& password);

// The user can no longer log in, and their current login ends at once.
void DisableUser(const QSqlDatabase& db, const QString& userId);

// The password the operator types on standard input (not echoed on a terminal), up to the end of
// the line. Refused when empty or when a handheld could not send it (";" or ":!").
QString ReadNewPassword();
