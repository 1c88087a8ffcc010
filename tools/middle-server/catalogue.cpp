/*
 * Turns the declarative catalogue text into the server functions the runner executes. TParser
 * reads line by line, with indentation deciding what a line is, and gathers drafts into which
 * "use" has already copied earlier declarations. Parse then checks each draft's kind, refusal
 * codes, parameter names and columns, and stores it under one name, or under two for an INV/SHP
 * pair. The first mistake throws TCatalogueError with the source name and line, so no half-read
 * catalogue comes back.
 */
#include "catalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

const QSet<QString> kKinds = {"select", "insert", "update", "delete", "commit"};

// A function or block as written, before "use" and the INV/SHP twins are resolved.
struct TDraft {
  // An optional tells "not declared" from "declared empty": a bare params line sets an empty list,
  // which replaces one taken from a block.
  std::optional<QString> kind;
  std::optional<QString> category;
  std::optional<QList<TParam>> params;
  std::optional<QList<TParam>> paramsShp;
  std::optional<QStringList> columns;
  QList<TStep> steps;
  int line = 0;

  // What the other draft declares replaces what is here, and its steps are appended. So order
  // counts: a kind written after "use" wins over the block's, one written before it is
  // overwritten. Copied steps keep their own line, so messages point into the block.
  void Take(const TDraft& other) {
    if (other.kind) kind = other.kind;
    if (other.category) category = other.category;
    if (other.params) params = other.params;
    if (other.paramsShp) paramsShp = other.paramsShp;
    if (other.columns) columns = other.columns;
    steps += other.steps;
  }
};

// Counts spaces only; a line that starts with a tab has indent 0 and is read as top level.
int IndentOf(const QString& line) {
  int n = 0;
  while (n < line.size() && line[n] == u' ') ++n;
  return n;
}

// Splits at ";" outside quoted SQL text.
QStringList SplitStatements(const QString& sql) {
  QStringList result;
  QString current;
  bool quoted = false;
  for (const QChar c : sql) {
    // A doubled quote inside text flips the flag twice, so 'it''s; fine' stays in one piece.
    if (c == u'\'') quoted = !quoted;
    if (c == u';' && !quoted) {
      result << current;
      current.clear();
    } else {
      current += c;
    }
  }
  result << current;
  QStringList statements;
  for (const QString& s : std::as_const(result))
    if (!s.trimmed().isEmpty()) statements << s.trimmed();
  return statements;
}

// Turns :NAME marks outside quoted text into '?' and records the names in order, so that every
// value reaches SQLite as a bound parameter.
TStatement Compile(const QString& sql) {
  // "a = :LOT AND b = ':X'" becomes "a = ? AND b = ':X'" with names [LOT]. A name used twice is
  // recorded twice, one entry for each '?'.
  TStatement statement;
  bool quoted = false;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == u'\'') quoted = !quoted;
    const bool startsName = !quoted && c == u':' && i + 1 < sql.size() && (sql[i + 1].isUpper() || sql[i + 1] == u'_');
    if (!startsName) {
      statement.sql += c;
      continue;
    }
    int end = i + 1;
    while (end < sql.size() && (sql[end].isUpper() || sql[end].isDigit() || sql[end] == u'_')) ++end;
    statement.names << sql.mid(i + 1, end - i - 1);
    statement.sql += u'?';
    // The loop's ++i then lands on the first character after the name.
    i = end - 1;
  }
  return statement;
}

QList<TParam> ParseParams(const QStringList& words) {
  QList<TParam> params;
  for (const QString& word : words) {
    const bool optional = word.endsWith(u'?');
    params << TParam{optional ? word.chopped(1) : word, optional};
  }
  return params;
}

// Read feeds each line to Sql, Directive or TopLevel. FDraft is the declaration being filled, and
// FStepOpen says that its last step still collects SQL in FSql; the step is compiled when the next
// directive, top-level line or the end of the text closes it.
class TParser {
 public:
  TParser(const QString& sourceName) : FSource(sourceName) {}

  void Read(const QString& text) {
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
      FLine = i + 1;
      const QString line = lines[i];
      const QString trimmed = line.trimmed();
      // This comes before the indent test, so a # line may also stand in the middle of a step's
      // SQL.
      if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
      const int indent = IndentOf(line);
      if (indent >= 4)
        Sql(trimmed);
      else if (indent > 0)
        Directive(trimmed.split(u' ', Qt::SkipEmptyParts));
      else
        TopLevel(trimmed);
    }
    FinishStep();
  }

  [[noreturn]] void Fail(const QString& text, int line = 0) const {
    throw TCatalogueError{QStringLiteral("%1:%2: %3").arg(FSource).arg(line ? line : FLine).arg(text)};
  }

  QHash<QString, TDraft> functions;
  // QHash keeps no order; this list keeps that of the declarations.
  QStringList order;
  QHash<QString, QString> errors;

 private:
  void TopLevel(const QString& line) {
    // Closed before FDraft moves on, because FinishStep writes to the last step of the current
    // draft.
    FinishStep();
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 2 && (words[0] == u"function" || words[0] == u"block")) {
      if (functions.contains(words[1]) || FBlocks.contains(words[1]))
        Fail(QStringLiteral("%1 is declared twice").arg(words[1]));
      FDraft = words[0] == u"function" ? &functions[words[1]] : &FBlocks[words[1]];
      FDraft->line = FLine;
      if (words[0] == u"function") order << words[1];
    } else if (words.size() >= 3 && words[0] == u"error") {
      errors.insert(words[1], QStringList(words.mid(2)).join(u' '));
      // An indented line after an error line then fails instead of changing the function before
      // it.
      FDraft = nullptr;
    } else {
      Fail(QStringLiteral("expected function, block or error: %1").arg(line));
    }
  }

  void Directive(const QStringList& words) {
    FinishStep();
    if (!FDraft) Fail(QStringLiteral("%1 outside a function").arg(words[0]));
    const QString& word = words[0];
    const QStringList rest = words.mid(1);
    if (word == u"kind" && rest.size() == 1)
      FDraft->kind = rest[0];
    else if (word == u"category" && rest.size() == 1)
      FDraft->category = rest[0];
    else if (word == u"params")
      FDraft->params = ParseParams(rest);
    else if (word == u"params.SHP")
      FDraft->paramsShp = ParseParams(rest);
    else if (word == u"columns" && !rest.isEmpty())
      FDraft->columns = rest;
    else if (word == u"use" && rest.size() == 1)
      Use(rest[0]);
    else if (word == u"refuse" || word == u"do" || word == u"rows")
      StartStep(words);
    else
      Fail(QStringLiteral("unknown line: %1").arg(words.join(u' ')));
  }

  void Use(const QString& name) {
    // Blocks and functions share one set of names, which TopLevel keeps distinct, so the order of
    // this lookup does not matter.
    const TDraft* source = FBlocks.contains(name) ? &FBlocks[name] : functions.contains(name) ? &functions[name] : nullptr;
    if (!source || source == FDraft) Fail(QStringLiteral("use of unknown %1 (declare it first)").arg(name));
    FDraft->Take(*source);
  }

  // refuse CODE if [naming] | unless [each LIST] / do [each LIST] / rows [or refuse CODE]
  void StartStep(QStringList words) {
    TStep step;
    step.line = FLine;
    // The suffixes come off from the end: "refuse CODE if naming each LOTS" loses "each LOTS",
    // then "naming", and is matched as the three words "refuse CODE if".
    if (words.size() >= 2 && words[words.size() - 2] == u"each") {
      step.each = words.last();
      words = words.mid(0, words.size() - 2);
    }
    if (words.size() == 4 && words[0] == u"refuse" && words[2] == u"if" && words[3] == u"naming") {
      step.naming = true;
      words.removeLast();
    }
    if (words[0] == u"refuse" && words.size() == 3 && (words[2] == u"if" || words[2] == u"unless")) {
      step.kind = words[2] == u"if" ? TStepKind::RefuseIf : TStepKind::RefuseUnless;
      step.code = words[1];
    } else if (words[0] == u"do" && words.size() == 1) {
      step.kind = TStepKind::Do;
    } else if (words[0] == u"rows" && step.each.isEmpty() &&
               (words.size() == 1 || (words.size() == 4 && words[1] == u"or" && words[2] == u"refuse"))) {
      step.kind = TStepKind::Rows;
      // A plain "rows" has no fourth word, so code stays empty and an answer without rows is
      // allowed.
      step.code = words.value(3);
    } else {
      Fail(QStringLiteral("malformed step: %1").arg(words.join(u' ')));
    }
    FDraft->steps << step;
    FStepOpen = true;
    FSql.clear();
  }

  void Sql(const QString& line) {
    if (!FStepOpen) Fail(QStringLiteral("SQL outside a step"));
    // The newline keeps the words of trimmed lines apart.
    FSql += line + u'\n';
  }

  void FinishStep() {
    if (!FStepOpen) return;
    FStepOpen = false;
    TStep& step = FDraft->steps.last();
    for (const QString& statement : SplitStatements(FSql)) step.statements << Compile(statement);
    // FLine may already have moved past the step, so the step's own line is named.
    if (step.statements.isEmpty()) Fail(QStringLiteral("step without a statement"), step.line);
    if (step.kind != TStepKind::Do && step.statements.size() != 1)
      Fail(QStringLiteral("a refusal or rows step holds exactly one statement"), step.line);
  }

  QString FSource;
  int FLine = 0;
  QHash<QString, TDraft> FBlocks;
  TDraft* FDraft = nullptr;
  bool FStepOpen = false;
  QString FSql;
};

}  // namespace

TCatalogue TCatalogue::Parse(const QString& text, const QString& sourceName) {
  TParser parser(sourceName);
  parser.Read(text);

  TCatalogue catalogue;
  // Taken over before the checks, so a refusal code may be declared anywhere in the text.
  catalogue.FErrors = parser.errors;
  static const QRegularExpression itemName(QStringLiteral("^ITEM[1-9]?$"));

  for (const QString& name : std::as_const(parser.order)) {
    const TDraft& draft = parser.functions[name];
    const auto fail = [&](const QString& text, int line) { parser.Fail(name + QStringLiteral(": ") + text, line); };
    if (!draft.kind || !kKinds.contains(*draft.kind))
      fail(QStringLiteral("needs a kind out of select, insert, update, delete, commit"), draft.line);

    // A name with "_inv_" stands for the INV function and its SHP twin.
    const bool twins = name.contains(u"_inv_");
    if (twins && draft.category) fail(QStringLiteral("a function with INV and SHP twins takes no category"), draft.line);
    const QList<TParam> params = draft.params.value_or(QList<TParam>());
    // Without params.SHP both twins take the same parameters.
    const QList<TParam> paramsShp = draft.paramsShp.value_or(params);

    QSet<QString> known = {QStringLiteral("CATEGORY")};
    // One set of steps serves both twins, so a name that either declares is accepted.
    for (const TParam& p : params + paramsShp) known << p.name;
    bool answersRows = false;
    for (const TStep& step : draft.steps) {
      answersRows |= step.kind == TStepKind::Rows;
      if (!step.code.isEmpty() && !catalogue.FErrors.contains(step.code))
        fail(QStringLiteral("refusal code %1 has no error text").arg(step.code), step.line);
      if (!step.each.isEmpty() && !known.contains(step.each))
        fail(QStringLiteral("%1 is not a parameter").arg(step.each), step.line);
      for (const TStatement& statement : step.statements)
        for (const QString& placeholder : statement.names)
          if (!known.contains(placeholder) && !(!step.each.isEmpty() && itemName.match(placeholder).hasMatch()))
            fail(QStringLiteral(":%1 is not a parameter").arg(placeholder), step.line);
    }
    // Fails in both directions: columns without a rows step, and a rows step without columns.
    if (answersRows != draft.columns.has_value()) fail(QStringLiteral("columns and a rows step go together"), draft.line);

    TServerFunction function;
    function.kind = *draft.kind;
    function.columns = draft.columns.value_or(QStringList());
    function.steps = draft.steps;
    function.line = draft.line;
    if (twins) {
      function.name = name;
      function.category = QStringLiteral("INV");
      function.params = params;
      // Stored as INV first; the same struct is then renamed, for example stock_inv_list to
      // stock_shp_list, and the insert after the branch stores it as SHP.
      catalogue.FFunctions.insert(function.name, function);
      catalogue.FOrder << function.name;
      function.name = QString(name).replace(QStringLiteral("_inv_"), QStringLiteral("_shp_"));
      function.category = QStringLiteral("SHP");
      function.params = paramsShp;
    } else {
      function.name = name;
      function.category = draft.category.value_or(QString());
      function.params = params;
    }
    catalogue.FFunctions.insert(function.name, function);
    catalogue.FOrder << function.name;
  }
  return catalogue;
}

TCatalogue TCatalogue::FromResource() {
  QFile file(QStringLiteral(":/data/server_functions.txt"));
  if (!file.open(QIODevice::ReadOnly)) throw TCatalogueError{QStringLiteral("the server-function catalogue is missing")};
  return Parse(QString::fromUtf8(file.readAll()), QStringLiteral("server_functions.txt"));
}

// The pointer leads into FFunctions, so it is valid only while the catalogue lives unchanged; null
// means an unknown name.
const TServerFunction* TCatalogue::Find(const QString& name) const {
  const auto it = FFunctions.constFind(name);
  return it == FFunctions.constEnd() ? nullptr : &it.value();
}

QList<const TServerFunction*> TCatalogue::Functions() const {
  QList<const TServerFunction*> result;
  for (const QString& name : FOrder) result << &FFunctions.find(name).value();
  return result;
}
