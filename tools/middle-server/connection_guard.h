#pragma once
// What one client can hold of an HTTP server: a connection must bring its whole request within
// the idle time-out (from its start, or from the end of the previous answer), a request larger
// than the cap is answered 413, and when the cap on open connections is reached the connection
// waiting longest for its request makes room for the new one. A connection whose whole request
// has come is never dropped: when every open one is being answered, new connections wait in the
// system's queue until one is done. So idle or half-sent connections, a huge body or a burst of
// sockets cannot starve the handhelds' real calls, and no handheld's sent request is cut off.

#include <QHostAddress>

class QAbstractHttpServer;

struct TConnectionLimits {
  int idleTimeoutMs = 30000;
  int maxConnections = 256;
  // Far above the largest list a worker commits (a few hundred lots: tens of kB).
  qint64 maxRequestBytes = 1 << 20;
};

// Listens on address and port with every connection held to limits, and hands the connections to
// server. Returns the port listened on, 0 on failure.
quint16 ListenGuarded(QAbstractHttpServer& server, const QHostAddress& address, quint16 port,
                      const TConnectionLimits& limits);
