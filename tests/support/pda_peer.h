#pragma once
// A middle server for tests: answers POST /pda/ on a loopback HTTP server with the full answer
// envelope, scripted per server function ("fname" of the request), and records every request.
//
//   TPdaPeer peer;                    // also points G_MIDDLE_IP / G_MIDDLE_PORT at itself
//   peer.Answer("fn_x", {{"\"A\"", "12.50", "null"}});       // rows of JSON value snippets
//   peer.Answer("fn_y", TPdaAnswer::Exception("IntegrityError", "80003", "duplicate"));
//   peer.AnswerNext("fn_x", {});      // one-time answers are used first, in the order queued
//   ... run the screen or the operation ...
//   peer.Requests("fn_x").last().fparam;
//
// A function nobody scripted is answered with an envelope without rows. JsonString("A") gives the
// snippet "\"A\"" for a text value with any characters in it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "support/loopback_http.h"

// A JSON string literal holding text; JsonStrings, one for each of texts.
QString JsonString(const QString& text);
QStringList JsonStrings(const QStringList& texts);

struct TPdaAnswer {
  QList<QStringList> rows;         // each value a JSON snippet: "\"A\"", "12.50", "null", "true"
  std::optional<int> columnCount;  // "Column Count"; by default the width of the first row
  std::optional<int> rowCount;     // "Row Count"; by default the number of rows
  bool isError = false;            // "Is Error"
  bool isException = false;        // "Is Exception" with the three texts below
  QString exceptionType;
  QString exceptionNumStr;
  QString message;
  // Envelope members replaced by a JSON snippet, or removed when the snippet is null.
  QList<QPair<QString, QByteArray>> members;
  // Transport: any of these turns the envelope into a different HTTP answer.
  int httpStatus = 200;               // a status other than 200 goes out with rawBody or nothing
  std::optional<QByteArray> rawBody;  // sent instead of the envelope
  int delayMs = 0;
  // Runs on the UI thread while the request is held, before the answer goes out: the gestures a
  // worker makes while the spinner turns, at a moment no timer has to guess.
  std::function<void()> whileHeld;
  bool hang = false;                // accept the request and never answer
  bool closeUnanswered = false;     // read the request and close the connection without a byte
  int dripEveryMs = 0;              // send the answer one byte at a time, this many ms apart
  qint64 closeAfterBodyBytes = -1;  // drop the connection after this many bytes of the body
  bool keepAlive = false;           // leave the connection open for further requests

  TPdaAnswer() = default;
  // Rows of value snippets: peer.Answer("fn_x", {{"\"A\"", "12.50"}, {"\"B\"", "null"}}).
  TPdaAnswer(std::initializer_list<QStringList> rowsOfSnippets) : rows(rowsOfSnippets) {}

  static TPdaAnswer Exception(const QString& type, const QString& numStr, const QString& message);
  static TPdaAnswer Status(int httpStatus);
  static TPdaAnswer Raw(const QByteArray& body);
  static TPdaAnswer Hang();
  TPdaAnswer& Set(const QString& key, const QByteArray& snippet);  // replace or add one envelope member
  TPdaAnswer& Remove(const QString& key);                          // leave one envelope member out

  QByteArray Envelope(const QString& fname, const QStringList& paramList) const;
};

struct TPdaRequest {
  THttpRequest http;        // raw bytes, headers, body as received
  bool wellFormed = false;  // the body was a JSON object with the four string members
  QString fuser, ftype, fname, fparam;
};

class TPdaPeer {
 public:
  // Takes the session's middle server address unless told otherwise.
  explicit TPdaPeer(bool becomeMiddleServer = true);

  void UseAsMiddleServer() const;  // G_MIDDLE_IP, G_MIDDLE_PORT := this peer
  QString Url() const;             // "http://127.0.0.1:<port>/pda/"
  TLoopbackHttpServer& Server() { return FServer; }

  // The standing answer for every call of fname.
  void Answer(const QString& fname, const TPdaAnswer& answer);
  // A one-time answer, used before the standing one.
  void AnswerNext(const QString& fname, const TPdaAnswer& answer);
  // Computes the answer from the request; runs on the server thread.
  void AnswerWith(const QString& fname, std::function<TPdaAnswer(const TPdaRequest&)> compute);
  // Computes the answer of every function nobody scripted (instead of an envelope without rows).
  void AnswerOthersWith(std::function<TPdaAnswer(const TPdaRequest&)> compute);

  // The next request, of whatever function, is held while whileHeld runs on the UI thread.
  void HoldNextRequest(std::function<void()> whileHeld);

  QList<TPdaRequest> Requests() const;
  QList<TPdaRequest> Requests(const QString& fname) const;
  TPdaRequest LastRequest() const;  // an empty record when there was none
  bool WaitForRequests(int count, int timeoutMs = 5000) const;
  void ClearRequests();

 private:
  THttpAnswer Serve(const THttpRequest& request);

  mutable QMutex FMutex;
  QHash<QString, std::function<TPdaAnswer(const TPdaRequest&)>> FStanding;
  QHash<QString, QList<TPdaAnswer>> FQueued;
  std::function<TPdaAnswer(const TPdaRequest&)> FOthers;
  std::function<void()> FNextHold;
  QList<TPdaRequest> FRequests;
  TLoopbackHttpServer FServer;  // last: stops before the state its handler reads goes away
};
