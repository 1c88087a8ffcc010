#pragma once
// The one failure kind of the program: a complete, already localised text that the operation
// method shows to the worker unchanged.
#include <QString>

struct TFailure {
  QString text;
};

// A failure found on the device before anything was sent, like a screen's own input check: the
// text reads "[info] " + message (+ " (" + the offending value + ")").
struct TLocalFailure : TFailure {};

// An answer without rows where the operation reads rows; where no rows is a valid answer the
// screen catches this kind, never the text.
struct TNoRowsFailure : TFailure {};

// The request went out but its answer never came (the connection dropped, the time ran out): the
// server may have done the work.
struct TAnswerLostFailure : TFailure {};

// The request went out and what came back is no answer that can be read (an HTTP error status, a
// body too large or not an envelope): the server may have done the work all the same.
struct TAnswerUnreadableFailure : TFailure {};
