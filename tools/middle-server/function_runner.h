#pragma once
// Runs one server function of the catalogue against the plant database, in one transaction.

#include "catalogue.h"

#include <QSqlDatabase>
#include <QVariantList>

#include <optional>

struct TCallOutcome {
  enum class TKind { Answered, Refused, Failed };
  TKind kind = TKind::Answered;
  // Refused and Failed: the exception the envelope reports.
  QString exceptionType;  // "IntegrityError" (refused by a rule), "ProgrammingError", "DatabaseError"
  QString code;           // the error code of a refusal, such as "80011"
  QString message;
  QString reason;
  // Answered: the result table.
  int columnCount = 0;
  QList<QVariantList> rows;
  // For the server's log only, never answered: what the answer does not tell the caller (which
  // of the login's checks refused it).
  QString note;
};

// How long a login stays current without a write: a shift.
inline constexpr int kDefaultLoginHours = 8;

// The most items a list parameter may hold. A handheld's longest list (a pallet, a count, a
// delivery) is a few hundred lots; a longer one is refused before any SQL runs, so that one call
// cannot hold the database's write lock for seconds (each item takes a fraction of a millisecond).
inline constexpr qsizetype kMaxListItems = 2000;
inline const QString kListTooLong = QStringLiteral("80090");

// The refusal of a login whose id is unknown or whose password is wrong: the same for both, so
// that the answers do not tell which ids exist.
inline const QString kLoginRefused = QStringLiteral("80002");

// The function a handheld calls before it logs in, besides the login: open to all.
inline const QString kVersionFunction = QStringLiteral("fn_pda_base_select_version");

// The parameters that name the user a call records (who moved, counted, issued): they name the
// caller's login, by its user id or its PDA id as the caller sent; any other value is replaced by
// the login's user id.
inline const QStringList kRecordedUserParams = {QStringLiteral("IN_USER"), QStringLiteral("REGID"), QStringLiteral("REG_ID"),
                                                QStringLiteral("USER_ID")};

// Safe to call from several threads at once: each thread works on its own connection to the
// database.
class TFunctionRunner {
 public:
  // A PDA id may call while its last login or write is less than loginHours old.
  TFunctionRunner(const QString& dbPath, const TCatalogue& catalogue, int loginHours = kDefaultLoginHours);

  // Compiles every statement once, so that a catalogue that does not fit the schema stops the
  // server at its start. Throws TCatalogueError.
  void Verify() const;

  // fuser, ftype and the parameter values as the caller sent them, from the peer address peer.
  // Every function but the login and the version check is refused (80001) unless fuser is the
  // PDA id of a current login (see the constructor) made from peer; it then records the
  // login's user (kRecordedUserParams), and a function that writes keeps the login current. A
  // list parameter of more than kMaxListItems items is refused before anything runs. A login
  // with an unknown id is refused as one with a wrong password (kLoginRefused), after as long
  // a wait; the outcome's note says which it was.
  TCallOutcome Call(const QString& fuser, const QString& fname, const QString& ftype, const QStringList& values,
                    const QString& peer) const;

  // The refusal or failure of a call that needs no database to tell (an unknown function, a
  // wrong kind or parameter count, a list over kMaxListItems, refused 80090); none when the
  // call must run. Quick: for the thread that reads the requests, so that such a call is
  // answered at once, never queued behind the calls that run.
  std::optional<TCallOutcome> Precheck(const QString& fname, const QString& ftype, const QStringList& values) const;

  const TCatalogue& Catalogue() const { return FCatalogue; }

  // Whether the function writes to the plant (its calls are serialised by the database).
  static bool Writes(const TServerFunction& function);

 private:
  QString FDbPath;
  const TCatalogue& FCatalogue;
  int FLoginHours;
};

// Splits "fparam": each parameter is followed by ";". Returns false when the text does not end
// with one (the empty text is no parameter at all).
bool SplitParams(const QString& fparam, QStringList& values);
