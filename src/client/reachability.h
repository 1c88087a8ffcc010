#pragma once
// Whether the middle server can be reached at all: a plain TCP connect, nothing sent or read.
#include <QString>
#include <functional>

class QObject;

// success, and "Port is open" or "Port is closed: " + the reason.
using TCheckCallback = std::function<void(bool success, const QString& response)>;

// Starts the check on a thread of its own and returns at once. The connect gives up after
// kExchangeTimeoutMs. Callback runs later on context's thread (the UI thread for a screen), and
// not at all when context has gone by then. Several checks may overlap.
void CheckPort(const QString& AHost, int APort, QObject* context, TCheckCallback Callback);
