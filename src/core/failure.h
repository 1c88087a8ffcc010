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
