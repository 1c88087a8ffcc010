#pragma once
// Runs one server function of the catalogue against the plant database, in one transaction.

#include "catalogue.h"

#include <QSqlDatabase>
#include <QVariantList>

struct TCallOutcome
{
    enum class TKind { Answered, Refused, Failed };
    TKind kind = TKind::Answered;
    // Refused and Failed: the exception the envelope reports.
    QString exceptionType;   // "IntegrityError" (refused by a rule), "ProgrammingError", "DatabaseError"
    QString code;            // the error code of a refusal, such as "80011"
    QString message;
    QString reason;
    // Answered: the result table.
    int columnCount = 0;
    QList<QVariantList> rows;
};

// How long a login stays current without a write: a shift.
inline constexpr int kDefaultLoginHours = 8;

class TFunctionRunner
{
public:
    // A PDA id may write while its last login or write is less than loginHours old.
    TFunctionRunner(const QSqlDatabase &db, const TCatalogue &catalogue, int loginHours = kDefaultLoginHours);

    // Compiles every statement once, so that a catalogue that does not fit the schema stops the
    // server at its start. Throws TCatalogueError.
    void Verify() const;

    // fuser, ftype and the parameter values as the caller sent them. A function that writes is
    // refused (80001) unless fuser is the PDA id of a current login (see the constructor), and
    // keeps that login current; the login itself and every read are open to all.
    TCallOutcome Call(const QString &fuser, const QString &fname, const QString &ftype,
                      const QStringList &values) const;

    const TCatalogue &Catalogue() const { return FCatalogue; }

private:
    QSqlDatabase FDb;
    const TCatalogue &FCatalogue;
    int FLoginHours;
};

// Splits "fparam": each parameter is followed by ";". Returns false when the text does not end
// with one (the empty text is no parameter at all).
bool SplitParams(const QString &fparam, QStringList &values);
