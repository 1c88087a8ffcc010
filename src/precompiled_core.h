// The headers nearly every source of the core and client subsystems reads, compiled once for
// both (CMake's precompiled header): Qt Core's containers and the standard library, nothing of
// Qt Gui or Widgets. Only headers that change with a Qt or compiler update belong here.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>
