#include "shell/style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QListView>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextLayout>

namespace {
// The least text size a combo box shrinks its item to, as small as a list heading.
constexpr int kComboLeastPixelSize = 13;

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
QLabel#lblResult { background: #eef1f4; border-radius: 4px; font-weight: bold; }
QLabel#lblResult[outcome="taken"] { background: #e8f5e9; color: #1b5e20; }
QLabel#lblResult[outcome="done"] { background: #c8e6c9; color: #14501c; }
QLabel#lblResult[outcome="failed"] { background: #fdecea; color: #b3261e; }
QLabel[caption="true"] { background: #dde6ef; border-radius: 4px; padding-left: 6px; font-weight: bold; }
QLineEdit, QComboBox { border: 1px solid #9fb1c3; border-radius: 4px; padding: 0 6px; background: white; }
QLineEdit:focus, QComboBox:focus { border: 2px solid #2e75b6; }
QLineEdit:read-only, QLineEdit:disabled, QComboBox:disabled { background: #eef1f4; color: #5d6b79; }
QComboBox { combobox-popup: 0; }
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

// The lines text takes at most width wide, broken at spaces; -1 when a word is wider.
int TextLines(const QFont& font, const QString& text, int width) {
  QTextLayout layout(text, font);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(wrapping);
  layout.beginLayout();
  int lines = 0;
  bool wide = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
    line.setLineWidth(width);
    wide = wide || line.naturalTextWidth() > width;
  }
  layout.endLayout();
  return wide ? -1 : lines;
}

// The font a combo box shows text in, in room: its own where the text fits on one line, or on two
// lines as high as the room; else the largest smaller size down to the least where two lines fit.
QFont ComboTextFont(const QFont& font, const QString& text, const QSize& room) {
  QFont sized = font;
  const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  for (int pixels = size; pixels >= kComboLeastPixelSize; --pixels) {
    sized.setPixelSize(pixels);
    const int lines = TextLines(sized, text, room.width());
    if (lines == 1 || (lines == 2 && 2 * QFontMetrics(sized).lineSpacing() <= room.height())) return sized;
  }
  return sized;
}

// A combo box shows its items whole. Its list opens inside the program's window, as wide as its
// widest item needs (at least as wide as the box): below the box where it fits, else above it,
// else as tall as the window allows (it scrolls). The box shows the item chosen on one line, or on
// two where one is too short, in a smaller size where two lines of the screen's size are too low.
class TCombosWhole : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* combo = qobject_cast<QComboBox*>(watched);
      if (!combo || combo->isEditable()) return false;
      PaintBox(combo);
      return true;
    }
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
    QAbstractItemView* list = combo->view();
    list->setTextElideMode(Qt::ElideNone);
    if (auto* lines = qobject_cast<QListView*>(list)) lines->setWordWrap(true);  // an item wider than the window
    QRect shape = popup->geometry();
    const int around = shape.width() - list->viewport()->width() + list->verticalScrollBar()->sizeHint().width();
    shape.setWidth(qMin(qMax(list->sizeHintForColumn(0) + around, box.width()), window.width()));
    shape.moveLeft(qBound(window.left(), box.left(), window.right() - shape.width() + 1));
    const int below = window.bottom() - box.bottom();
    const int above = box.top() - window.top();
    if (shape.height() <= below) {
      shape.moveTop(box.bottom() + 1);
    } else if (shape.height() <= above) {
      shape.moveBottom(box.top() - 1);
    } else {
      shape.setTop(window.top());
      shape.setHeight(window.height());
    }
    popup->setGeometry(shape);
  }

  static void PaintBox(QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    option.iconSize = combo->iconSize();
    option.subControls = QStyle::SC_All;
    if (combo->view()->isVisible()) option.state |= QStyle::State_On;
    QStylePainter painter(combo);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const bool chosen = combo->currentIndex() >= 0;
    const QString text = chosen ? combo->currentText() : combo->placeholderText();
    if (text.isEmpty()) return;
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    painter.setFont(ComboTextFont(combo->font(), text, room.size()));
    painter.setPen(combo->palette().color(chosen ? QPalette::Text : QPalette::PlaceholderText));
    painter.drawText(room, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap), text);
  }
};
}  // namespace

void ApplyHandheldStyle(QApplication& app) {
  static auto* combos = new TCombosWhole(&app);
  app.installEventFilter(combos);
  QFont font(QStringLiteral("Noto Sans"));
  font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Color Emoji")});
  app.setFont(font);
  app.setStyleSheet(QString::fromUtf8(kStyleSheet));
}
