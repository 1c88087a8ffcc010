#include <QApplication>

#include "shell/frm_base.h"
#include "shell/style.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Marvolt"));
  ApplyHandheldStyle(app);
  FormManager();  // the registry exists before the first form
  TForm::Open<TFrmBase>();
  return app.exec();
}
