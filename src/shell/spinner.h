#pragma once
// The busy overlay: a dark square in the middle of the screen with a turning white arc.
#include <QTimer>
#include <QWidget>

class TSpinner : public QWidget {
  Q_OBJECT
 public:
  explicit TSpinner(QWidget* form);
  void Start();
  void Stop();
  int StartAngle() const { return FStartAngle; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Centre();
  QTimer SpinnerTimer;
  int FStartAngle = 0;
};
