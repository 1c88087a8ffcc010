#include "shell/style.h"

#include <QApplication>
#include <QFont>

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
  background: #ffffff; color: #1d2733; border: 1px solid #c3ccd6; font-size: 18px; }
#recFooter QPushButton:disabled { background: #9fb1c3; }
QLabel[caption="true"] { background: #dde6ef; border-radius: 4px; padding-left: 6px; font-weight: bold; }
QLineEdit, QComboBox { border: 1px solid #9fb1c3; border-radius: 4px; padding: 0 6px; background: white; }
QLineEdit:focus, QComboBox:focus { border: 2px solid #2e75b6; }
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
}  // namespace

void ApplyHandheldStyle(QApplication& app) {
  QFont font(QStringLiteral("Noto Sans"));
  font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Color Emoji")});
  app.setFont(font);
  app.setStyleSheet(QString::fromUtf8(kStyleSheet));
}
