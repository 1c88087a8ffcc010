#pragma once
// The login screen: the program's main form, which runs the start sequence when first shown.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmBase : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmBase(QWidget* parent = nullptr);

  QLabel* lblVersion;
  QLabel* lblPlant;
  QLabel* lblStatus;
  QLineEdit* editUserId;
  QLineEdit* editPassword;
  QPushButton* btnLogin;
  QPushButton* btnDebug;
  QPushButton* btnExit;

  bool B_FORMSHOW = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StartSequence();
};
