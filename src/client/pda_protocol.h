#pragma once
// The exchange with the middle server: one HTTP POST of a small JSON object naming a server
// function and carrying its parameters as one text, answered by a JSON envelope.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/failure.h"

// The answer envelope. FData keeps every row as its column texts, one text per column, so that a
// ";" inside a value never shifts the columns after it.
struct TPdaResponse {
  QString FFunctionName;
  QStringList FParamList;
  QString FRequestTime;
  QString FWriteTime;
  double FDuration = 0;
  bool FIsError = false;
  bool FIsException = false;
  QString FExceptionType;
  QString FExceptionReason;
  QString FExceptionNumStr;
  QString FMessage;
  int FRowCount = 0;
  int FColumnCount = 0;
  QList<QStringList> FData;
};

// Bounds of one exchange beyond the connect and read time-outs (kExchangeTimeoutMs), which every
// arriving byte starts again:
// - the largest answer taken: far above the largest real answer (a few MB), yet small enough that
//   a broken or hostile server cannot exhaust the handheld's memory;
// - the longest a whole exchange may take: a server that sends a byte every few seconds would
//   otherwise keep the screen locked for ever; a worker waits this long, not a minute.
inline constexpr qsizetype kMaxAnswerBytes = qsizetype(64) << 20;
inline constexpr int kExchangeDeadlineMs = 20000;
// No server function answers more than a few dozen columns: a larger "Column Count", like a
// negative one, is refused before any work is sized by it.
inline constexpr int kMaxColumnCount = 10000;

// Shortens the deadline of every exchange that starts from now on; 0 restores kExchangeDeadlineMs.
void SetExchangeDeadlineForTesting(int milliseconds);

QString PdaUrl(const QString& host, int port);
// The request body exactly as it goes on the wire.
QByteArray PdaRequestBody(const QString& fuser, const QString& ftype, const QString& fname, const QString& fparam);
// One exchange: the answer's body. Throws TFailure with the transport text (without the fname prefix).
QByteArray PostPda(const QString& url, const QString& fuser, const QString& ftype, const QString& fname,
                   const QString& fparam);
// One exchange with the session's middle server as the session's PDA id, and its answer read.
// Transport failures and an answer that is not a JSON object read "[fname] text"; an envelope
// that lacks a member or holds one of a wrong type, "Error parsing PDA response: ...".
TPdaResponse CallPda(const QString& fname, const QString& fparam, const QString& ftype);
// A request of any ftype but "select" asks the server to do work. When its answer is lost or
// cannot be read, the work may have been done: the failure says so (MayHaveBeenSaved), so that
// it is checked before it is done again.
inline bool SendsWork(QAnyStringView ftype) { return ftype != QAnyStringView(u"select"); }
QString MayHaveBeenSaved(const QString& text);
// The answer read from its body, as CallPda reads it (the failures without the fname prefix).
// A row that cannot be read (not an object, a column missing or holding an object or array)
// leaves FData empty.
TPdaResponse ParsePdaResponse(QByteArray body);
QString ServerFailureText(const TPdaResponse& response);

// True while an exchange runs on this thread's event loop; the UI keeps painting then, but the
// task runner holds back the steps of other tasks until it ends.
bool PdaExchangeRunning();
// Told when this thread's first exchange begins (true) and when it ends (false); the screens show
// their spinner then. Set once, at start-up, before any exchange.
void SetExchangeListener(void (*listener)(bool running));
