#pragma once
// The server-function catalogue: every function the middle server answers, read from the
// declarative text in data/server_functions.txt (its head explains the format).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One SQL statement with its named parameters turned into positional '?' marks.
struct TStatement {
  QString sql;
  QStringList names;  // the parameter bound to each '?', in order
};

enum class TStepKind { RefuseIf, RefuseUnless, Do, Rows };

struct TStep {
  TStepKind kind = TStepKind::Do;
  QString code;         // refusal code of RefuseIf / RefuseUnless, and of Rows without a row
  QString each;         // list parameter the step iterates over; empty: runs once
  bool naming = false;  // RefuseIf: the refusal's message names the values of the row found
  QList<TStatement> statements;
  int line = 0;  // where it is declared, for messages
};

struct TParam {
  QString name;
  bool optional = false;  // may be sent empty
};

struct TServerFunction {
  QString name;
  QString kind;          // the ftype callers send
  QString category;      // bound as :CATEGORY ("INV", "SHP" or empty)
  QList<TParam> params;  // in "fparam" order
  QStringList columns;   // result columns; empty when the function answers no rows
  QList<TStep> steps;
  int line = 0;
};

class TCatalogue {
 public:
  // Reads the catalogue text; throws TCatalogueError on any mistake in it.
  static TCatalogue Parse(const QString& text, const QString& sourceName);
  static TCatalogue FromResource();  // the built-in catalogue

  const TServerFunction* Find(const QString& name) const;
  QList<const TServerFunction*> Functions() const;
  QString ErrorText(const QString& code) const { return FErrors.value(code); }

 private:
  QHash<QString, TServerFunction> FFunctions;
  QStringList FOrder;
  QHash<QString, QString> FErrors;
};

struct TCatalogueError {
  QString text;
};

// The text parameter names a list parameter binds inside a step iterating over it.
inline constexpr int kMaxItemFields = 9;
