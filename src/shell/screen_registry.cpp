/*
 * Maps class names to factories; static initialisers fill the table, and opening a screen looks
 * its factory up.
 */
#include "shell/screen_registry.h"

#include <QHash>

#include "shell/forms.h"

namespace {
QHash<QString, TScreenFactory>& Factories() {
  // Built on first use, because registrations run from other source files' static initialisers, in
  // no fixed order.
  static QHash<QString, TScreenFactory> factories;
  return factories;
}
}  // namespace

bool RegisterScreen(const QString& className, TScreenFactory factory) {
  Factories().insert(className, std::move(factory));
  return true;
}

TForm* OpenScreen(const QString& className, const QString& category) {
  const auto factory = Factories().constFind(className);
  return factory == Factories().constEnd() ? nullptr : (*factory)(category);
}

QStringList RegisteredScreens() { return Factories().keys(); }
