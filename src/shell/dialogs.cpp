#include "shell/dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "core/messages.h"

namespace {
class TMessageBoxService : public TDialogService {
 public:
  void ShowMessage(const QString& text) override {
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  }

  bool Confirm(const QString& text) override {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }
};

std::unique_ptr<TDialogService>& Installed() {
  static std::unique_ptr<TDialogService> service = std::make_unique<TMessageBoxService>();
  return service;
}
}  // namespace

TDialogService& Dialogs() { return *Installed(); }

void SetDialogService(std::unique_ptr<TDialogService> service) {
  Installed() = service ? std::move(service) : std::make_unique<TMessageBoxService>();
}

QString TitledMessage(const QString& title, const QString& text) {
  return QStringLiteral("[%1] %2").arg(title, text);
}

QString TitledMessage(const QString& title, const QString& text, const QString& detail) {
  return QStringLiteral("[%1] %2 (%3)").arg(title, text, detail);
}

QString InfoMessage(const QString& key) { return TitledMessage(QStringLiteral("info"), MessageText(key)); }

QString InfoMessage(const QString& key, const QString& detail) {
  return TitledMessage(QStringLiteral("info"), MessageText(key), detail);
}
