#include "client/operation_steps.h"

#include "core/messages.h"
#include "core/text.h"

namespace {
const QString kListEnd = QStringLiteral(":!");
const QString kParamEnd = QStringLiteral(";");

[[noreturn]] void Fail(const QString& tag, const QString& key) {
  throw TFailure{QStringLiteral("[%1] %2").arg(tag, MessageText(key))};
}

[[noreturn]] void FailNoRows(const QString& tag, const QString& key) {
  TNoRowsFailure failure;
  failure.text = QStringLiteral("[%1] %2").arg(tag, MessageText(key));
  throw failure;
}

// "fparam" and the list format join without escaping: a separator inside a value would shift
// every later parameter on the server, so such a value never leaves the device.
[[noreturn]] void FailSeparator(const QString& value) {
  TLocalFailure failure;
  failure.text = QStringLiteral("[info] %1 (%2)").arg(MessageText(QStringLiteral("ParamSeparator")), value);
  throw failure;
}

// Names the list item that holds the separator rather than the whole list.
QString OffendingPart(const QString& value) {
  for (const QString& item : value.split(kListEnd))
    if (item.contains(kParamEnd)) return item;
  return value;
}
}  // namespace

QString ServerFunction(const TOperationRow& row, const QString& category) {
  const QString function = QLatin1String(row.function);
  if (row.categories == TCategoryRule::OneFunction || category == QLatin1String("INV")) return function;
  if (category == QLatin1String("SHP")) return QString(function).replace(QLatin1String("_inv_"), QLatin1String("_shp_"));
  Fail(QStringLiteral("e"), QStringLiteral("NoCategory"));
}

QString SentText(int value) { return QString::number(value); }
QString SentText(double value) { return NumberText(value); }

bool IsSendableParam(const QString& value) { return !value.contains(kParamEnd); }

QString FparamText(const QStringList& values) {
  QString fparam;
  for (const QString& value : values) {
    if (!IsSendableParam(value)) FailSeparator(OffendingPart(value));
    fparam += value + kParamEnd;
  }
  return fparam;
}

QString JoinList(const QStringList& items) {
  QString list;
  for (const QString& item : items) {
    if (item.isEmpty()) continue;
    if (item.contains(kListEnd) || item.contains(kParamEnd)) FailSeparator(item);
    list += item + kListEnd;
  }
  return list;
}

TPdaResponse ExchangeOperation(const TOperationRow& row, const QString& category, const QStringList& sentValues) {
  const QString function = ServerFunction(row, category);
  const QString fparam = FparamText(sentValues);
  return CallPda(function, fparam, QLatin1String(row.ftype));
}

void CheckAnswer(const TOperationRow& row, const QString& category, const TPdaResponse& answer) {
  if (answer.FIsException) throw TFailure{ServerFailureText(answer)};
  const bool noRows = answer.FRowCount == 0;
  if (noRows && row.emptyRule.key && row.result != TResultKind::Truth)
    FailNoRows(QLatin1String(row.emptyRule.tag), QLatin1String(row.emptyRule.key));
  switch (row.result) {
    case TResultKind::Success:
      break;
    // These read the first row: without one there is nothing to report but no data; rows reported
    // but none readable are no answer at all.
    case TResultKind::Record:
    case TResultKind::Truth:
      if (noRows) FailNoRows(QStringLiteral("0"), QStringLiteral("NoData"));
      if (answer.FData.isEmpty()) FailUnreadableAnswer(row, category);
      break;
    // Rows were reported but none could be read: an empty list would hide them.
    case TResultKind::Records:
    case TResultKind::Texts:
      if (!noRows && answer.FData.isEmpty()) FailUnreadableAnswer(row, category);
      break;
  }
}

bool TruthOfAnswer(const TOperationRow& row, const TPdaResponse& answer) {
  const QString text = answer.FData.first().join(kParamEnd);
  bool value = false;
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
    value = true;
  } else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0) {
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    const std::optional<double> regional = isNumber ? std::optional<double>(number) : ReadNumber(text);
    if (!regional) throw TFailure{QStringLiteral("'%1' is not a valid boolean value").arg(text)};
    value = *regional != 0;
  }
  if (!value) Fail(row.emptyRule.tag ? QLatin1String(row.emptyRule.tag) : text, QLatin1String(row.emptyRule.key));
  return true;
}

QStringList TextsOfRows(const TOperationRow& row, const QString& category, const QList<QStringList>& rows, int columnCount) {
  QStringList texts;
  texts.reserve(rows.size());
  for (const QStringList& columns : rows) {
    if (columnCount < 1 || columns.size() != columnCount) FailUnreadableAnswer(row, category);
    texts.append(columns.first());
  }
  return texts;
}

void FailUnreadableAnswer(const TOperationRow& row, const QString& category) {
  // The server answered: work it was sent has been done, whatever its rows say.
  const QString text = MessageText(QStringLiteral("UnreadableAnswer"));
  throw TFailure{
      QStringLiteral("[%1] %2").arg(ServerFunction(row, category), SendsWork(row.ftype) ? MayHaveBeenSaved(text) : text)};
}
