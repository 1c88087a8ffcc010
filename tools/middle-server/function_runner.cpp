/*
 * Runs one server-function call against the plant database and reports the result as a
 * TCallOutcome. Call lets Precheck compare the call with the catalogue, binds the values by name,
 * opens a transaction, checks the login and hands the steps to RunSteps. Rules that do not hold
 * throw TRefusal and SQL errors throw TSqlFailure; the unwinding rolls the transaction back before
 * Call turns either into an outcome. Verify compiles the catalogue's statements against the
 * database without running them.
 */
#include "function_runner.h"

#include "passwords.h"
#include "plant_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include <sqlite3.h>

namespace {

using TBindings = QHash<QString, QString>;

// Thrown wherever a rule stops a call. In Call, code selects the message text from the catalogue,
// named is appended to it in brackets, and reason is passed on separately.
struct TRefusal {
  QString code;
  QString reason;
  QString named;  // what the refusal's message names, when its rule names the row it found
};

struct TSqlFailure {
  QString text;
};

const QString kListEnd = QStringLiteral(":!");
const QString kRequiredMissing = QStringLiteral("80004");
// Equal to kLoginUnknownId, yet kept apart in use: Call rewrites the code into kLoginRefused only
// when the function called is the login.
const QString kUnknownUser = QStringLiteral("80001");
// The login's own refusals, as its catalogue entry declares them.
const QString kLoginUnknownId = QStringLiteral("80001");
const QString kLoginWrongPassword = QStringLiteral("80002");

// One call's transaction, rolled back on every way out but a commit. A function that writes takes
// the write lock at its start, so that another connection's lock is waited for (the busy
// time-out) there, not refused midway through the function.
class TTransaction {
 public:
  TTransaction(const QSqlDatabase& db, bool writes) : FDb(db) {
    Run(writes ? "BEGIN IMMEDIATE" : "BEGIN");
    FOpen = true;
  }
  ~TTransaction() {
    // Not throwing: the destructor may run while a refusal unwinds the stack, and a second
    // exception would end the program.
    if (FOpen) Run("ROLLBACK", false);
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  void Commit() {
    // If COMMIT fails, Run throws with FOpen still true, and the destructor rolls back.
    Run("COMMIT");
    FOpen = false;
  }

 private:
  void Run(const char* sql, bool throwing = true) {
    QSqlQuery query(FDb);
    if (!query.exec(QLatin1String(sql)) && throwing) throw TSqlFailure{query.lastError().text()};
  }

  QSqlDatabase FDb;
  bool FOpen = false;
};

// The user id of the login of PDA id fuser when it came from peer and its last activity
// (last_active, UTC) is less than hours old; empty otherwise. Both are kept in the database, so
// that a restart of the server logs nobody out.
QString CurrentLoginUser(const QSqlDatabase& db, const QString& fuser, const QString& peer, int hours) {
  // With hours = 12 the bound modifier is "-12 hours", so the login counts while last_active is
  // later than twelve hours ago.
  QSqlQuery query = Exec(db,
                         QStringLiteral("SELECT user_id FROM pda_user WHERE pda_id = ? AND login_address = ? "
                                        "AND last_active > datetime('now', ?) AND disabled = 0"),
                         {fuser, peer, QStringLiteral("-%1 hours").arg(hours)});
  return query.next() ? query.value(0).toString() : QString();
}

// A user has one login_address, so a login from another address replaces it and calls from the
// former one no longer match in CurrentLoginUser.
void RecordLogin(const QSqlDatabase& db, const QString& userId, const QString& peer) {
  Exec(db, QStringLiteral("UPDATE pda_user SET last_active = datetime('now'), login_address = ? WHERE user_id = ?"),
       {peer, userId});
}

// Call uses this only for functions that write and so hold the write lock already; a call that
// only reads does not prolong the login.
void KeepLoginCurrent(const QSqlDatabase& db, const QString& userId) {
  Exec(db, QStringLiteral("UPDATE pda_user SET last_active = datetime('now') WHERE user_id = ?"), {userId});
}

// Qt binds a null QString as SQL NULL; every value the server binds is text, never NULL.
QString Text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }

// Binds the values in the order Compile recorded the names, one for each '?'. A name without a
// binding goes in as empty text through Text.
QSqlQuery Execute(const QSqlDatabase& db, const TStatement& statement, const TBindings& bindings) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.prepare(statement.sql)) throw TSqlFailure{query.lastError().text()};
  for (const QString& name : statement.names) query.addBindValue(Text(bindings.value(name)));
  if (!query.exec()) throw TSqlFailure{query.lastError().text()};
  return query;
}

TRefusal Refusal(const TServerFunction& function, const TStep& step, const TBindings& bindings) {
  QString reason = QStringLiteral("%1: rule of line %2").arg(function.name).arg(step.line);
  if (!step.each.isEmpty()) reason += QStringLiteral(", %1 item %2").arg(step.each, bindings.value(QStringLiteral("ITEM")));
  return TRefusal{step.code, reason};
}

void RunStep(const QSqlDatabase& db, const TServerFunction& function, const TStep& step, const TBindings& bindings,
             TCallOutcome& outcome) {
  for (const TStatement& statement : step.statements) {
    QSqlQuery query = Execute(db, statement, bindings);
    switch (step.kind) {
      case TStepKind::RefuseIf:
      case TStepKind::RefuseUnless:
        // One comparison serves both kinds: RefuseIf refuses when next() finds a row (true ==
        // true), RefuseUnless when it finds none (false == false).
        if (query.next() == (step.kind == TStepKind::RefuseIf)) {
          TRefusal refusal = Refusal(function, step, bindings);
          if (step.naming) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i) values << query.value(i).toString();
            refusal.named = values.join(QStringLiteral(", "));
          }
          throw refusal;
        }
        break;
      case TStepKind::Rows:
        outcome.columnCount = int(function.columns.size());
        while (query.next()) {
          QVariantList row;
          for (int i = 0; i < outcome.columnCount; ++i) row << query.value(i);
          outcome.rows << row;
        }
        if (outcome.rows.isEmpty() && !step.code.isEmpty()) throw Refusal(function, step, bindings);
        break;
      case TStepKind::Do:
        break;
    }
  }
}

// The items of a list parameter: each is followed by ":!".
QStringList ListItems(const QString& list) {
  // "A:!B:!" splits into A, B and an empty tail, which is dropped; "A:!B" gives the same two
  // items. An empty list gives none, so its steps do not run, while ":!" gives one empty item,
  // which RunSteps refuses.
  QStringList items = list.split(kListEnd);
  if (!items.isEmpty() && items.last().isEmpty()) items.removeLast();
  return items;
}

// Counts as ListItems would, without building the items: "A:!B:!" has two marks and gives 2,
// "A:!B" has one mark and an open end and also gives 2.
qsizetype ListItemCount(const QString& list) {
  qsizetype count = list.count(kListEnd);
  if (!list.isEmpty() && !list.endsWith(kListEnd)) ++count;
  return count;
}

// The list parameters of a function that hold more items than a call may bring.
QString OverlongList(const TServerFunction& function, const QStringList& values) {
  // Values and params are matched by position, so Precheck compares their numbers before it calls
  // this.
  for (qsizetype i = 0; i < values.size(); ++i) {
    const QString& name = function.params[i].name;
    const bool list =
        std::any_of(function.steps.begin(), function.steps.end(), [&name](const TStep& step) { return step.each == name; });
    const qsizetype items = list ? ListItemCount(values[i]) : 0;
    if (items > kMaxListItems)
      return QStringLiteral("%1: %2 holds %3 items; one call takes at most %4")
          .arg(function.name, name)
          .arg(items)
          .arg(kMaxListItems);
  }
  return QString();
}

void RunSteps(const QSqlDatabase& db, const TServerFunction& function, TBindings bindings, TCallOutcome& outcome) {
  const QList<TStep>& steps = function.steps;
  for (qsizetype first = 0; first < steps.size();) {
    const QString list = steps[first].each;
    if (list.isEmpty()) {
      RunStep(db, function, steps[first++], bindings, outcome);
      continue;
    }
    // Adjacent steps over the same list run item by item, so that each item sees what the
    // items before it changed.
    qsizetype end = first;
    while (end < steps.size() && steps[end].each == list) ++end;
    // With a refuse and a do step over items A and B the order is refuse A, do A, refuse B, do B.
    // A refusal at B also undoes A, as both lie in one transaction.
    for (const QString& item : ListItems(bindings.value(list))) {
      if (item.isEmpty())
        throw TRefusal{kRequiredMissing, QStringLiteral("%1: %2 holds an empty item").arg(function.name, list)};
      TBindings itemBindings = bindings;
      itemBindings.insert(QStringLiteral("ITEM"), item);
      const QStringList fields = item.split(u':');
      // Item "L1:5" gives ITEM = "L1:5", ITEM1 = "L1", ITEM2 = "5" and ITEM3 to ITEM9 empty. All
      // nine are set for each item, so nothing carries over; fields past the ninth get no name of
      // their own.
      for (int i = 0; i < kMaxItemFields; ++i) itemBindings.insert(QStringLiteral("ITEM%1").arg(i + 1), fields.value(i));
      for (qsizetype s = first; s < end; ++s) RunStep(db, function, steps[s], itemBindings, outcome);
    }
    first = end;
  }
}

TCallOutcome Failure(const QString& type, const QString& message) {
  TCallOutcome outcome;
  outcome.kind = TCallOutcome::TKind::Failed;
  outcome.exceptionType = type;
  outcome.message = message;
  outcome.reason = message;
  return outcome;
}

}  // namespace

// Every value is closed by ";": "a;b;" gives a and b, ";" gives one empty value, and "a;b" returns
// false. An empty text means no values.
bool SplitParams(const QString& fparam, QStringList& values) {
  values.clear();
  if (fparam.isEmpty()) return true;
  if (!fparam.endsWith(u';')) return false;
  values = fparam.chopped(1).split(u';');
  return true;
}

TFunctionRunner::TFunctionRunner(const QString& dbPath, const TCatalogue& catalogue, int loginHours)
    : FDbPath(dbPath), FCatalogue(catalogue), FLoginHours(loginHours) {}

// The steps decide, not the declared kind. Call picks the way its transaction begins by this.
bool TFunctionRunner::Writes(const TServerFunction& function) {
  return std::any_of(function.steps.begin(), function.steps.end(),
                     [](const TStep& step) { return step.kind == TStepKind::Do; });
}

// Finds statements that do not fit the database's tables before a call meets them: SQLite's
// prepare resolves tables and columns without running the statement. A rows step must also answer
// as many columns as its function declares, because RunStep reads that many from each row.
void TFunctionRunner::Verify() const {
  sqlite3* handle = SqliteHandle(PlantConnection(FDbPath));
  for (const TServerFunction* function : FCatalogue.Functions()) {
    for (const TStep& step : function->steps) {
      for (const TStatement& statement : step.statements) {
        sqlite3_stmt* compiled = nullptr;
        const QByteArray sql = statement.sql.toUtf8();
        if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &compiled, nullptr) != SQLITE_OK) {
          const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
          sqlite3_finalize(compiled);
          throw TCatalogueError{QStringLiteral("server_functions.txt:%1: %2: %3").arg(step.line).arg(function->name, text)};
        }
        const int columns = sqlite3_column_count(compiled);
        sqlite3_finalize(compiled);
        if (step.kind == TStepKind::Rows && columns != function->columns.size())
          throw TCatalogueError{QStringLiteral("server_functions.txt:%1: %2 answers %3 columns, declares %4")
                                    .arg(step.line)
                                    .arg(function->name)
                                    .arg(columns)
                                    .arg(function->columns.size())};
      }
    }
  }
}

// Judges a call by the catalogue alone, without the database; nullopt means it may go ahead. A
// wrong name, kind or number of values comes back as Failed, an overlong list as Refused with a
// code of its own.
std::optional<TCallOutcome> TFunctionRunner::Precheck(const QString& fname, const QString& ftype,
                                                      const QStringList& values) const {
  const QString programming = QStringLiteral("ProgrammingError");
  const TServerFunction* function = FCatalogue.Find(fname);
  if (!function) return Failure(programming, QStringLiteral("function %1 does not exist").arg(fname));
  if (ftype != function->kind)
    return Failure(programming, QStringLiteral("%1 is a %2 function, called as %3").arg(fname, function->kind, ftype));
  if (values.size() != function->params.size()) {
    QStringList names;
    for (const TParam& param : function->params) names << param.name;
    return Failure(programming, QStringLiteral("%1 takes %2 parameters (%3), got %4")
                                    .arg(fname)
                                    .arg(names.size())
                                    .arg(names.join(QStringLiteral("; ")))
                                    .arg(values.size()));
  }
  if (const QString overlong = OverlongList(*function, values); !overlong.isEmpty()) {
    TCallOutcome outcome;
    outcome.kind = TCallOutcome::TKind::Refused;
    outcome.exceptionType = QStringLiteral("IntegrityError");
    outcome.code = kListTooLong;
    outcome.message = FCatalogue.ErrorText(kListTooLong);
    outcome.reason = overlong;
    return outcome;
  }
  return std::nullopt;
}

TCallOutcome TFunctionRunner::Call(const QString& fuser, const QString& fname, const QString& ftype,
                                   const QStringList& values, const QString& peer) const {
  if (std::optional<TCallOutcome> refused = Precheck(fname, ftype, values)) return *refused;
  const TServerFunction* function = FCatalogue.Find(fname);

  TBindings bindings;
  bindings.insert(QStringLiteral("CATEGORY"), function->category);
  const bool login = function->name == kLoginFunction;
  const bool open = login || function->name == kVersionFunction;
  TCallOutcome outcome;
  try {
    for (qsizetype i = 0; i < values.size(); ++i) {
      const TParam& param = function->params[i];
      if (!param.optional && values[i].isEmpty())
        throw TRefusal{kRequiredMissing, QStringLiteral("%1: %2 is empty").arg(fname, param.name)};
      bindings.insert(param.name, values[i]);
    }
    const QSqlDatabase db = PlantConnection(FDbPath);
    // Comes before the transaction, so that this call holds no write lock meanwhile.
    if (login)
      JudgePasswordAhead(db, bindings.value(QStringLiteral("PDA_ID")), bindings.value(QStringLiteral("PDA_PASSWORD")));
    const bool writes = Writes(*function);
    TTransaction transaction(db, writes);
    QString userId;
    if (!open) {
      // Looked up inside the transaction, so the steps see the same state of the database as this
      // check. For user 12 on PDA-0007, a recorded-user parameter of 12 or PDA-0007 stays and 99
      // becomes 12.
      userId = CurrentLoginUser(db, fuser, peer, FLoginHours);
      if (userId.isEmpty())
        throw TRefusal{kUnknownUser, QStringLiteral("%1: fuser \"%2\" is no current login from %3").arg(fname, fuser, peer)};
      // A handheld names itself by its user id or, in some calls, its PDA id: either is
      // kept, anything else is the login's user id.
      for (const QString& param : kRecordedUserParams)
        if (bindings.contains(param) && bindings.value(param) != userId && bindings.value(param) != fuser)
          bindings.insert(param, userId);
    }
    RunSteps(db, *function, bindings, outcome);
    if (login) {
      userId = bindings.value(QStringLiteral("PDA_ID"));
      RenewStaleHash(db, userId, bindings.value(QStringLiteral("PDA_PASSWORD")));
      RecordLogin(db, userId, peer);
    } else if (writes) {
      KeepLoginCurrent(db, userId);
    }
    // Last, so the steps' changes and the login's record take effect together or not at all.
    transaction.Commit();
  } catch (const TRefusal& refusal) {
    // The transaction is rolled back by now; a fresh outcome also drops rows gathered before the
    // refusal.
    outcome = TCallOutcome();
    outcome.kind = TCallOutcome::TKind::Refused;
    outcome.exceptionType = QStringLiteral("IntegrityError");
    outcome.code = refusal.code;
    outcome.message = FCatalogue.ErrorText(refusal.code);
    if (!refusal.named.isEmpty()) outcome.message += QStringLiteral(" (%1)").arg(refusal.named);
    outcome.reason = refusal.reason;
    if (login && (refusal.code == kLoginUnknownId || refusal.code == kLoginWrongPassword)) {
      // One answer for both, in as long a time: the caller learns nothing of which ids exist.
      const bool unknown = refusal.code == kLoginUnknownId;
      if (unknown) SpendPasswordCheck(bindings.value(QStringLiteral("PDA_PASSWORD")).toUtf8());
      outcome.code = kLoginRefused;
      outcome.message = FCatalogue.ErrorText(kLoginRefused);
      outcome.reason = QStringLiteral("%1: the id or the password is wrong").arg(fname);
      // Only the note tells the two cases apart; code, message and reason are the same for both.
      outcome.note = unknown ? QStringLiteral("unknown id") : QStringLiteral("wrong password");
    }
  } catch (const TSqlFailure& failure) {
    return Failure(QStringLiteral("DatabaseError"), QStringLiteral("%1: %2").arg(fname, failure.text));
  } catch (const TDatabaseError& error) {
    return Failure(QStringLiteral("DatabaseError"), QStringLiteral("%1: %2").arg(fname, error.text));
  }
  return outcome;
}
