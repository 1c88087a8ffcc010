#include "shell/program.h"

#include <QApplication>

#include "shell/frm_base.h"
#include "shell/style.h"

void StartProgram(QApplication& app) {
  app.setApplicationName(QStringLiteral("Marvolt"));
  ApplyHandheldStyle(app);
  FormManager();  // the registry exists before the first form
  TForm::Open<TFrmBase>();
}
