#pragma once
// The one failure kind of the program: a complete, already localised text that the operation
// method shows to the worker unchanged.
#include <QString>

struct TFailure {
  QString text;
};
