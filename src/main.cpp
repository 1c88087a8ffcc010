/*
 * Creates the application object before StartProgram, then runs the event loop.
 */
#include <QApplication>

#include "shell/program.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  StartProgram(app);
  return app.exec();
}
