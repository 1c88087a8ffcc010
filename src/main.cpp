#include <QApplication>
#include <QLocale>

#include "shell/frm_base.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Marvolt"));
  TFrmBase login;
  login.show();
  return app.exec();
}
