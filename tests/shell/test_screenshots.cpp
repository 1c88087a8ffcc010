// Renders every built screen in each language to PNG files (build/screenshots), with a message
// box, a confirmation and an open combo list, so that a person can look at them; it checks that
// each screen opened and that every list heading, caption, button text, tab and combo item is
// shown whole (each text measured against the room its control gives it), that no caption stays
// English on a Korean screen, and that every field a finger taps is as high as its row. The
// pictures are taken at the window's size, so they cannot show a screen that needs more: what
// every screen asks of the window is checked against the handheld's screen, and the window is
// checked to keep that size.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include "core/captions.h"
#include "core/session.h"
#include "core/settings.h"
#include "screens/material/frm_inv_view_delivery_list.h"
#include "screens/production/frm_wip_tran_picking_lot.h"
#include "screens/production/frm_wip_view_material_list.h"
#include "shell/caption_pass.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/frm_base.h"
#include "shell/menus.h"
#include "shell/screen_registry.h"
#include "shell/style.h"
#include "support/cue_recorder.h"
#include "support/pda_peer.h"
#include "support/screen_harness.h"

namespace {
// The handheld's screen, which the program's window fills.
const QSize kHandheldScreen(370, 560);
// A label as the scanner types it; debug mode answers every look-up with its demonstration rows.
const QString kScannedLabel = QStringLiteral("P910088Q100S250315010003116300");
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("ko"), QStringLiteral("vi")};
// Warehouse names as long as a plant's are: the sample plant's longest, and one as long as a
// supplier's name may be (35 characters after the code) in each of the three languages.
const QStringList kLongNames = {QStringLiteral("9200.Semi-finished goods warehouse"),
                                QStringLiteral("9300.Finished goods of assembly line 2"),
                                QStringLiteral("9310.제2공장 조립라인 완제품 출하대기 창고"),
                                QStringLiteral("9320.Kho thành phẩm dây chuyền lắp ráp 2")};

// The language the worker chooses on the login screen.
void UseLanguage(const QString& language) {
  G_LANG = language;
  LoadScreenCaptions(language);
  LoadGridCaptions(language);
  auto* login = qobject_cast<TFrmBase*>(FormManager().GetActiveForms().value(0));
  QVERIFY(login);
  login->pupLang->setCurrentIndex(PopupIndexOfCode(login->pupLang, language));
  QCoreApplication::processEvents();  // laid out anew for its new texts, before the worker reads them
}

// Opens the screen the way the worker reaches it: the login screen is always there, a menu by
// its form name, any other screen by its class with the category.
TForm* OpenAnyScreen(const QString& screen, const QString& category) {
  if (screen == QLatin1String("FrmBase")) return FrontScreen<TFrmBase>();
  for (const TMenuLayout& layout : MenuTable())
    if (layout.formName == screen) return OpenMenu(screen);
  return OpenScreen(screen, category);
}

// The least size a screen asks of the window: its layout's least size, and the height its wrapped
// texts take at the handheld's width.
QSize Needs(QWidget* screen) {
  QSize needed = screen->minimumSizeHint().expandedTo(screen->minimumSize());
  if (screen->hasHeightForWidth())
    needed.setHeight(qMax(needed.height(), screen->layout()->totalMinimumHeightForWidth(kHandheldScreen.width())));
  return needed;
}

// Whether text fits in width on at most lines lines, broken at spaces as a wrapped caption is,
// and in height: no line wider than the room, no more lines than it takes.
bool FitsOnLines(const QFont& font, const QString& text, int width, int height, int lines) {
  QTextLayout layout(text, font);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(wrapping);
  layout.beginLayout();
  int count = 0;
  bool wide = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++count) {
    line.setLineWidth(width);
    wide = wide || line.naturalTextWidth() > width;
  }
  layout.endLayout();
  return !wide && count <= lines && count * QFontMetrics(font).lineSpacing() <= height;
}

// Whether text is shown whole in the room of a combo box: on one or two lines, in the box's font
// or a smaller one, no smaller than a list heading's.
bool WholeInBox(const QComboBox* combo, const QString& text, const QRect& room) {
  constexpr int kLeastPixelSize = 13;
  QFont font = combo->font();
  for (int pixels = QFontInfo(font).pixelSize(); pixels >= kLeastPixelSize; --pixels) {
    font.setPixelSize(pixels);
    if (FitsOnLines(font, text, room.width(), room.height(), 2)) return true;
  }
  return false;
}

// The items of a combo box it cuts off, each as "name: text", in the box (were it chosen) or in
// the list the box opens.
QStringList CutOffItems(QComboBox* combo) {
  QStringList cut;
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  const QRect box = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  for (int index = 0; index < combo->count(); ++index) {
    const QString text = combo->itemText(index);
    const QModelIndex item = list->model()->index(index, 0);
    // The list's row is the room: the text's, less what the row needs beside it.
    QStyleOptionViewItem line;
    line.initFrom(list);
    line.rect = list->visualRect(item);
    const int beside = list->itemDelegate()->sizeHint(line, item).width() - list->fontMetrics().horizontalAdvance(text);
    if (!WholeInBox(combo, text, box))
      cut << combo->objectName() + QStringLiteral(": ") + text;
    else if (!FitsOnLines(list->font(), text, line.rect.width() - beside, line.rect.height(), line.rect.height()))
      cut << combo->objectName() + QStringLiteral(" (list): ") + text;
  }
  combo->hidePopup();
  return cut;
}

// The texts of a screen's labels, buttons, tabs and combo items that their control cuts off as
// the screen is laid out in the window, each as "name: text". Every item of a combo is measured,
// as each can be chosen: in the box, and in the list it opens.
QStringList CutOffTexts(QWidget* screen) {
  QStringList cut;
  const auto cutOff = [&cut](const QWidget* control, const QString& text) {
    cut << control->objectName() + QStringLiteral(": ") + text;
  };
  for (QLabel* label : screen->findChildren<QLabel*>()) {
    if (label->text().isEmpty() || !label->isVisibleTo(screen)) continue;
    const bool whole =
        label->wordWrap()
            ? label->minimumSizeHint().width() <= label->width() && label->heightForWidth(label->width()) <= label->height()
            : label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height();
    if (!whole) cutOff(label, label->text());
  }
  for (QPushButton* button : screen->findChildren<QPushButton*>()) {
    if (button->text().isEmpty() || !button->isVisibleTo(screen)) continue;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // A footer button puts a long caption on two lines.
    const bool footer = button->parentWidget() && button->parentWidget()->objectName() == QLatin1String("recFooter");
    if (!FitsOnLines(button->font(), button->text(), room.width(), button->height(), footer ? 2 : 1))
      cutOff(button, button->text());
  }
  for (QTabBar* tabs : screen->findChildren<QTabBar*>()) {
    if (!tabs->isVisibleTo(screen)) continue;
    for (int index = 0; index < tabs->count(); ++index) {
      QStyleOptionTab option;
      option.initFrom(tabs);
      option.shape = tabs->shape();
      option.rect = tabs->tabRect(index);
      option.text = tabs->tabText(index);
      option.documentMode = tabs->documentMode();
      // A tab as high as two lines may show its caption on two.
      const QRect room = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
      if (!FitsOnLines(tabs->font(), option.text, room.width(), option.rect.height(), 2))
        cutOff(tabs->parentWidget(), option.text);
    }
  }
  for (QComboBox* combo : screen->findChildren<QComboBox*>())
    if (combo->isVisibleTo(screen)) cut << CutOffItems(combo);
  return cut;
}

// The captions of a screen that stay English in Korean, each as "name: text": a label or button
// whose text is still its English caption. The login screen's title and its "ID" and "PW" read
// the same in every language.
QStringList EnglishCaptions(QWidget* screen) {
  static const QStringList kSameInEveryLanguage = {QStringLiteral("PDA MES"), QStringLiteral("ID"), QStringLiteral("PW")};
  static const QRegularExpression kLatinWord(QStringLiteral("[A-Za-z]{2,}"));
  QStringList english;
  const auto check = [&](const QWidget* control, const QString& caption, const QString& text) {
    if (!caption.isEmpty() && text == caption && caption.contains(kLatinWord) && !kSameInEveryLanguage.contains(caption))
      english << control->objectName() + QStringLiteral(": ") + text;
  };
  for (QWidget* control : screen->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(screen)) continue;
    if (auto* label = qobject_cast<QLabel*>(control)) check(label, Hint(label), label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(control)) check(button, Hint(button), button->text());
  }
  return english;
}

// The layout that holds widget itself: layout or one of the layouts it nests.
QLayout* LayoutHolding(QLayout* layout, QWidget* widget) {
  if (layout->indexOf(widget) >= 0) return layout;
  for (int index = 0; index < layout->count(); ++index)
    if (QLayout* inner = layout->itemAt(index)->layout())
      if (QLayout* holding = LayoutHolding(inner, widget)) return holding;
  return nullptr;
}

// The band of the screen a field's row takes: the outermost horizontal layout that holds the
// field, or the widget the field sits in; the field's own rectangle when no row holds it.
QRect RowOf(QWidget* field, QWidget* screen) {
  QRect row(field->mapTo(screen, QPoint(0, 0)), field->size());
  for (QWidget* widget = field; widget != screen && widget->parentWidget(); widget = widget->parentWidget()) {
    QWidget* holder = widget->parentWidget();
    QLayout* layout = holder->layout() ? LayoutHolding(holder->layout(), widget) : nullptr;
    if (qobject_cast<QHBoxLayout*>(layout))
      row = QRect(holder->mapTo(screen, layout->geometry().topLeft()), layout->geometry().size());
  }
  return row;
}

// The fields a finger taps to type or change (edits, date boxes) that are lower than the row
// they stand in, each as "name: its height of the row's".
QStringList FieldsLowerThanTheirRow(QWidget* screen) {
  QList<QWidget*> fields;
  for (QLineEdit* edit : screen->findChildren<QLineEdit*>())
    if (!qobject_cast<QComboBox*>(edit->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
        !edit->isReadOnly())
      fields << edit;
  for (QAbstractSpinBox* box : screen->findChildren<QAbstractSpinBox*>())
    if (!box->isReadOnly()) fields << box;
  QStringList low;
  for (QWidget* field : fields) {
    if (!field->isVisibleTo(screen)) continue;
    const int row = RowOf(field, screen).height();
    if (field->height() < row) low << QStringLiteral("%1: %2 of %3").arg(field->objectName()).arg(field->height()).arg(row);
  }
  return low;
}

// The program's window with a window of its own (a box, a list) painted where it stands.
void SaveWindowsScreenshot(const QString& name, QWidget* over) {
  QWidget& host = TFormHost::Instance();
  QPixmap picture = host.grab();
  QPainter painter(&picture);
  painter.drawPixmap(over->frameGeometry().topLeft() - host.geometry().topLeft(), over->grab());
  painter.end();
  picture.save(SaveScreenshot(name));  // over the plain window first saved there
}

// Saves the next message box with the screen beneath, then answers it with Enter.
void ScreenshotNextBox(const QString& name) {
  QTimer::singleShot(0, [name] {
    QWidget* box = QApplication::activeModalWidget();
    QVERIFY(box);
    SaveWindowsScreenshot(name, box);
    QTest::keyClick(box, Qt::Key_Return);
  });
}
}  // namespace

class TestScreenshots : public QObject {
  Q_OBJECT
  TRecordCues cues;
  std::unique_ptr<TRecordDialogs> dialogs = std::make_unique<TRecordDialogs>();

 private slots:
  void initTestCase() {
    ApplyHandheldStyle(*qApp);
    // A middle server on this machine that does not answer: the pictures show the refusal.
    QVERIFY(WriteDefaultSettings(SettingFilePath()));
    WriteSettingString(SettingFilePath(), "MIDDLE", "IP", "127.0.0.1");
    WriteSettingInteger(SettingFilePath(), "MIDDLE", "PORT", 1);
    TForm::Open<TFrmBase>();
    QVERIFY(WaitForTasks());
    G_DEBUG_MODE = true;  // demonstration rows fill the screens
    G_PDA_USER_NAME = QStringLiteral("Demo Worker");
  }

  void screensFitTheHandheld_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("category");
    QList<TScreenOpening> openings = {{QStringLiteral("FrmBase"), QString()}};
    for (const TMenuLayout& layout : MenuTable()) openings.append({layout.formName, QString()});
    openings.append(EveryScreenOpening());
    for (const QString& language : kLanguages)
      for (const auto& [screen, category] : openings)
        QTest::newRow(qPrintable((QStringList() << screen << category << language).join(QLatin1Char(' ')).simplified()))
            << language << screen << category;
  }

  // What a screen asks of the window is at most the handheld's screen, in each language: once
  // opened (debug mode fills its lists), while the worker types in any of its edits with the
  // on-screen keyboard up, and with what a label scanned there brings.
  void screensFitTheHandheld() {
    QFETCH(QString, language);
    QFETCH(QString, screen);
    QFETCH(QString, category);
    UseLanguage(language);
    TForm* opened = OpenAnyScreen(screen, category);
    QVERIFY2(opened, qPrintable(screen));
    QVERIFY(WaitForTasks());
    QSize needed = Needs(opened);
    G_KEYBOARD_ON = true;
    for (QLineEdit* edit : opened->findChildren<QLineEdit*>()) {
      if (!edit->isVisibleTo(opened) || !edit->isEnabled() || edit->isReadOnly()) continue;
      edit->setFocus();
      QVERIFY(edit->hasFocus());
      QCoreApplication::processEvents();  // the layouts take in the keyboard's room
      needed = needed.expandedTo(Needs(opened));
      edit->setText(kScannedLabel);
      QTest::keyClick(edit, Qt::Key_Return);
      QVERIFY(WaitForTasks());
      needed = needed.expandedTo(Needs(opened));
    }
    G_KEYBOARD_ON = false;
    CloseAllScreens();
    const bool fits = needed.width() <= kHandheldScreen.width() && needed.height() <= kHandheldScreen.height();
    QVERIFY2(fits,
             qPrintable(
                 QStringLiteral("%1 needs %2 x %3").arg(QTest::currentDataTag()).arg(needed.width()).arg(needed.height())));
  }

  void screens_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages) QTest::newRow(qPrintable(language)) << language;
  }

  void screens() {
    QFETCH(QString, language);
    UseLanguage(language);
    // Every fault of every screen in the language, so that one run tells them all.
    QStringList faults;
    const auto checkTextsWhole = [&](QWidget* screen, const QString& name) {
      const QStringList cut = CutOffTexts(screen);
      if (!cut.isEmpty()) faults << name + QStringLiteral(" cuts off ") + cut.join(QStringLiteral(", "));
      if (language == QLatin1String("ko"))
        if (const QStringList english = EnglishCaptions(screen); !english.isEmpty())
          faults << name + QStringLiteral(" stays English: ") + english.join(QStringLiteral(", "));
      const QStringList low = FieldsLowerThanTheirRow(screen);
      if (!low.isEmpty())
        faults << name + QStringLiteral(" has fields lower than their row: ") + low.join(QStringLiteral(", "));
    };
    SaveScreenshot(QStringLiteral("login-") + language);
    checkTextsWhole(FrontScreen<TFrmBase>(), QStringLiteral("FrmBase"));

    for (const TMenuLayout& layout : MenuTable()) {
      TFrmMenu* menu = OpenMenu(layout.formName);
      QVERIFY(menu);
      SaveScreenshot(layout.formName + QLatin1Char('-') + language);
      checkTextsWhole(menu, layout.formName);
    }
    CloseAllScreens();

    for (const auto& [screen, category] : EveryScreenOpening()) {
      TForm* opened = OpenScreen(screen, category);
      QVERIFY2(opened, qPrintable(screen));
      QVERIFY(WaitForTasks());
      const QString name = screen + QLatin1Char(' ') + category;
      for (const TGrid* grid : opened->findChildren<TGrid*>()) {
        const QFontMetrics metrics(grid->horizontalHeader()->font());
        for (int col = 0; col < grid->columnCount(); ++col) {
          const QString heading = grid->horizontalHeaderItem(col)->text();
          if (grid->columnWidth(col) < metrics.horizontalAdvance(heading))
            faults << QStringLiteral("%1 %2 cuts off its heading %3").arg(name, grid->objectName(), heading);
        }
      }
      SaveScreenshot(QStringLiteral("%1-%2-%3").arg(screen.mid(1), category, language));
      checkTextsWhole(opened, name);
      CloseAllScreens();
    }

    // The boxes as the worker sees them, over a work screen with an open combo list beneath.
    auto* screen =
        qobject_cast<TWorkScreen*>(OpenScreen(QStringLiteral("TFrmInvTranLotChangeStock"), QStringLiteral("INV")));
    QVERIFY(screen && WaitForTasks());
    // A plant's names are longer than the demonstration's: the box and its list show them whole.
    auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cmbToWarehouse"));
    QVERIFY(combo);
    const int demonstrated = combo->count();
    combo->addItems(kLongNames);
    const QStringList cut = CutOffItems(combo);
    if (!cut.isEmpty()) faults << QStringLiteral("A plant's names cut off: ") + cut.join(QStringLiteral(", "));
    combo->setCurrentIndex(demonstrated);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->window()->isVisible());
    SaveWindowsScreenshot(QStringLiteral("combo-list-") + language, combo->view()->window());
    combo->hidePopup();
    dialogs.reset();
    ScreenshotNextBox(QStringLiteral("message-box-") + language);
    Dialogs().ShowMessage(InfoMessage(QStringLiteral("ExistFifo"), QStringLiteral("P910088Q100S250315010003116300")));
    ScreenshotNextBox(QStringLiteral("confirmation-") + language);
    Dialogs().Confirm(InfoMessage(QStringLiteral("WantToClose")));
    dialogs = std::make_unique<TRecordDialogs>();
    CloseAllScreens();
    for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // Every column of every screen's lists shows the text of its caption key in the language, and
  // every row of the grid caption table is a column of some screen (but those of the form no menu
  // opens): the columns the screens declare and the table's rows are the same.
  void gridHeadingsAreTheirCaptions() {
    QFETCH(QString, language);
    UseLanguage(language);
    QStringList faults;
    QSet<QString> shown;
    const auto checkHeadings = [&](TForm* opened, const QString& category) {
      const QString form = opened->objectName();
      for (const TGrid* grid : opened->findChildren<TGrid*>()) {
        for (int col = 0; col < grid->columnCount(); ++col) {
          const QString column = GridColumnName(grid, col);
          // The rack location screen keeps one caption set per category, under the category's prefix.
          QString gridKey = grid->objectName();
          if (GridCaption(form, gridKey, column).isNull()) gridKey = category + gridKey;
          const QString caption = GridCaption(form, gridKey, column);
          const QString heading = grid->horizontalHeaderItem(col)->text();
          if (caption.isNull() || heading != caption)
            faults << QStringLiteral("%1 %2 column %3 (%4) shows \"%5\"")
                          .arg(form, grid->objectName())
                          .arg(col)
                          .arg(column, heading);
          else
            shown << form + QLatin1Char(';') + gridKey + QLatin1Char(';') + column;
        }
      }
      CloseAllScreens();
    };
    for (const auto& [screen, category] : EveryScreenOpening()) {
      TForm* opened = OpenScreen(screen, category);
      QVERIFY2(opened, qPrintable(screen));
      QVERIFY(WaitForTasks());
      checkHeadings(opened, category);
    }
    // The lists another screen opens.
    checkHeadings(TForm::Open<TFrmInvViewDeliveryList>(QStringLiteral("INV")), QStringLiteral("INV"));
    checkHeadings(TForm::Open<TFrmWipViewMaterialList>(QStringLiteral("INV")), QStringLiteral("INV"));
    checkHeadings(TForm::Open<TFrmWipTranPickingLot>(QStringLiteral("SHP"), TPickOrder{}), QStringLiteral("SHP"));
    QFile table(QStringLiteral(":/resources/grid_captions.tsv"));
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QString key = line.section(QLatin1Char('\t'), 0, 0);
      if (key.startsWith(QLatin1Char('#')) || key.startsWith(QLatin1String("FrmWipTranLotEtcOut;"))) continue;
      if (!shown.contains(key)) faults << key + QStringLiteral(" is the caption of no screen's column");
    }
    for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }
  void gridHeadingsAreTheirCaptions_data() { screens_data(); }

  // After the walk through every menu and screen in every language, the window is still the
  // handheld's screen: no screen made it grow.
  void windowKeepsTheHandheldSize() {
    QCoreApplication::processEvents();
    QCOMPARE(TFormHost::Instance().size(), kHandheldScreen);
  }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
