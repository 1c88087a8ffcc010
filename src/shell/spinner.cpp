/*
 * While the overlay is shown, a timer advances an angle and each tick repaints the arc from it;
 * watching the form's resizes keeps it centred.
 */
#include "shell/spinner.h"

#include <QEvent>
#include <QPainter>

TSpinner::TSpinner(QWidget* form) : QWidget(form) {
  setObjectName(QStringLiteral("laySpinner"));
  setFixedSize(200, 200);
  setWindowOpacity(0.9);
  SpinnerTimer.setInterval(10);
  connect(&SpinnerTimer, &QTimer::timeout, this, [this] {
    // 72 ticks of 10 ms make a turn, about 0.7 s.
    FStartAngle += 5;
    if (FStartAngle >= 360) FStartAngle = 0;
    update();
  });
  form->installEventFilter(this);
  hide();
}

void TSpinner::Start() {
  Centre();
  raise();
  show();
  SpinnerTimer.start();
}

void TSpinner::Stop() {
  SpinnerTimer.stop();
  hide();
}

void TSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(0.9 * 0.7);
  painter.fillRect(rect(), Qt::black);  // recSpinner
  painter.setOpacity(1.0);
  painter.setPen(QPen(Qt::white, 5));  // arcSpinner: a quarter circle, 50 across
  const QRectF arc(width() / 2.0 - 25, height() / 2.0 - 25, 50, 50);
  // Angles are in sixteenths of a degree, negative being clockwise: at 90 the arc runs from six
  // o'clock to nine.
  painter.drawArc(arc, -FStartAngle * 16, -90 * 16);
}

bool TSpinner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) Centre();
  // False lets the form still receive the event.
  return false;
}

void TSpinner::Centre() {
  const QWidget* form = parentWidget();
  move((form->width() - width()) / 2, (form->height() - height()) / 2);
}
