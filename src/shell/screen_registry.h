#pragma once
// Work screens register themselves by class name, so that what goes through all of them (the
// screenshots, the start-up benchmark, the tests) can open each one by its name. The menus open
// theirs by class (shell/menu_table.cpp).
#include <QString>
#include <QStringList>
#include <functional>

class TForm;

using TScreenFactory = std::function<TForm*(const QString& category)>;

bool RegisterScreen(const QString& className, TScreenFactory factory);
// Opens a new instance of the screen with the category; nullptr when no such screen exists.
TForm* OpenScreen(const QString& className, const QString& category);
// The class names of the screens that are part of the program.
QStringList RegisteredScreens();

// Put at the end of a work screen's source file.
#define MARVOLT_WORK_SCREEN(Class)                                                                           \
  static_assert(HasOwnMetaObject<Class>(), "a work screen declares Q_OBJECT: its form name is its class's"); \
  static const bool Class##Registered = RegisterScreen(                                                      \
      QStringLiteral(#Class), [](const QString& category) -> TForm* { return TForm::Open<Class>(category); });
