#include "shell/style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QScrollBar>

namespace {
const char* const kStyleSheet = R"(
QWidget { font-size: 15px; color: #1d2733; }
#recHeader { background: #1f4e79; }
#recHeader QLabel#lblHeader { color: white; font-size: 17px; font-weight: bold; }
#recHeader QPushButton { background: transparent; color: white; border: none; font-size: 22px; }
#recHeader QPushButton:disabled { color: #7f9bb5; }
#recFooter { background: #e4e9ef; border-top: 1px solid #c3ccd6; }
#recFooter QPushButton { background: #1f4e79; color: white; border: none; border-radius: 6px;
                         margin: 4px; padding: 0 14px; font-weight: bold; }
#recFooter QPushButton#btnKeyboard, #recFooter QPushButton#btnClear {
  background: #ffffff; color: #1d2733; border: 1px solid #c3ccd6; font-size: 18px; padding: 0 6px; }
#recFooter QPushButton:disabled { background: #9fb1c3; }
QLabel[caption="true"] { background: #dde6ef; border-radius: 4px; padding-left: 6px; font-weight: bold; }
QLineEdit, QComboBox { border: 1px solid #9fb1c3; border-radius: 4px; padding: 0 6px; background: white; }
QLineEdit:focus, QComboBox:focus { border: 2px solid #2e75b6; }
QLineEdit:read-only, QLineEdit:disabled, QComboBox:disabled { background: #eef1f4; color: #5d6b79; }
QComboBox { combobox-popup: 0; padding-right: 36px; }
QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right; width: 34px;
                       border-left: 1px solid #c3ccd6; }
QComboBox::down-arrow { image: url(:/resources/combo-arrow.png); width: 14px; height: 9px; }
QDialog#boxMessage { background: white; border: 2px solid #1f4e79; border-radius: 8px; }
QDialog#boxMessage QLabel { font-size: 16px; }
QDialog#boxMessage QPushButton { background: #1f4e79; color: white; border: none; border-radius: 6px;
                                 font-size: 16px; font-weight: bold; padding: 0 18px; }
QDialog#boxMessage QPushButton:default { background: #2e75b6; }
QComboBox QAbstractItemView { border: 1px solid #9fb1c3; background: white; outline: none;
                              selection-background-color: #add8e6; selection-color: #1d2733; }
QComboBox QAbstractItemView::item { min-height: 40px; padding-left: 6px; }
QPushButton[menuEntry="true"] { background: #f4f7fa; border: 1px solid #c3ccd6; border-radius: 6px;
                                text-align: left; padding-left: 12px; font-size: 16px; }
QPushButton[primary="true"] { background: #1f4e79; color: white; border: none; border-radius: 6px;
                             font-size: 17px; font-weight: bold; }
QPushButton[primary="true"]:disabled { background: #9fb1c3; }
QPushButton[menuEntry="true"]:pressed { background: #add8e6; }
QTableWidget { gridline-color: #d5dbe1; border: 1px solid #c3ccd6; font-size: 14px; }
QHeaderView::section { background: #dde6ef; border: none; border-right: 1px solid #c3ccd6; padding: 4px;
                       font-weight: bold; font-size: 13px; }
QProgressBar { border: 1px solid #9fb1c3; border-radius: 4px; height: 22px; text-align: center; }
QProgressBar::chunk { background: #2e75b6; }
)";

// A combo box's list opens inside the program's window: below the box where it fits, else above
// it, else as tall as the window allows (it scrolls).
class TPopupInWindow : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* popup = qobject_cast<QWidget*>(watched);
    auto* combo = popup && popup->isWindow() ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
    if (combo) Fit(popup, combo);
    return false;
  }

 private:
  static void Fit(QWidget* popup, QComboBox* combo) {
    const QRect window = combo->window()->geometry();
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    QRect list = popup->geometry();
    list.setWidth(qMin(qMax(list.width(), box.width()), window.width()));
    list.moveLeft(qBound(window.left(), box.left(), window.right() - list.width() + 1));
    const int below = window.bottom() - box.bottom();
    const int above = box.top() - window.top();
    if (list.height() <= below) {
      list.moveTop(box.bottom() + 1);
    } else if (list.height() <= above) {
      list.moveBottom(box.top() - 1);
    } else {
      list.setTop(window.top());
      list.setHeight(window.height());
    }
    popup->setGeometry(list);
  }
};
}  // namespace

void ApplyHandheldStyle(QApplication& app) {
  static auto* popups = new TPopupInWindow(&app);
  app.installEventFilter(popups);
  QFont font(QStringLiteral("Noto Sans"));
  font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Color Emoji")});
  app.setFont(font);
  app.setStyleSheet(QString::fromUtf8(kStyleSheet));
}
