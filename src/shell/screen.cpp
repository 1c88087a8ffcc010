#include "shell/screen.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QThread>
#include <limits>

#include "client/pda_protocol.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text.h"
#include "shell/caption_pass.h"
#include "shell/controls.h"
#include "shell/type_ahead.h"

namespace {
constexpr int kBarHeight = 48;
constexpr int kBarButtonWidth = 80;
// Footer buttons narrow down to this on a crowded bar: the keyboard switch and the broom, with
// three action buttons, share the handheld's width.
constexpr int kFooterButtonLeastWidth = 70;
constexpr int kCaptionWidth = 125;
constexpr int kFieldHeight = 40;
// A combo box asks room for this many characters, not for its longest item (a supplier's name).
constexpr int kComboLeastCharacters = 8;
constexpr int kKeyboardRoom = 220;

const QString kKeyboardSign = QStringLiteral("\u2328\uFE0F\u200B");
const QString kCrossMark = QStringLiteral("\u274C");

// Runs a reaction to every event of one type the watched object gets, and lets the event go on.
class TOnEvent : public QObject {
 public:
  TOnEvent(QObject* watched, QEvent::Type type, std::function<void()> react)
      : QObject(watched), FType(type), FReact(std::move(react)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == FType) FReact();
    return false;
  }

 private:
  const QEvent::Type FType;
  std::function<void()> FReact;
};
// A disabled button looks disabled, emoji included (a colour glyph ignores the text colour).
class TDimWhenDisabled : public QObject {
 public:
  explicit TDimWhenDisabled(QWidget* button) : QObject(button) {
    button->installEventFilter(this);
    Apply(button);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) Apply(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  static void Apply(QWidget* button) {
    if (button->isEnabled()) {
      button->setGraphicsEffect(nullptr);
    } else {
      auto* dim = new QGraphicsOpacityEffect(button);
      dim->setOpacity(0.35);
      button->setGraphicsEffect(dim);
    }
  }
};

// The caption as it fits in width: on one line, else on two lines broken at the space that
// balances them, each line cut short with an ellipsis if it still does not fit.
QString FittedCaption(const QFontMetrics& metrics, const QString& text, int width) {
  QStringList lines{text};
  if (metrics.horizontalAdvance(text) > width) {
    int narrowest = std::numeric_limits<int>::max();
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
      const QStringList split{text.left(at), text.mid(at + 1)};
      const int wider = qMax(metrics.horizontalAdvance(split[0]), metrics.horizontalAdvance(split[1]));
      if (wider < narrowest) {
        narrowest = wider;
        lines = split;
      }
    }
  }
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, width);
  return lines.join(QLatin1Char('\n'));
}

// The result line: the outcome's text on at most two lines, wrapped between words (a label too
// long for a line anywhere), and on one line where the screen cannot spare a second. A text that
// would need more takes a smaller letter; past the smallest one the line leaves out what the box
// with the same text says for the record (its "[title]", then its closing "(detail)"), and only
// past that is it cut short, at a word, with an ellipsis. Its height is a line's when it holds one
// line or none, so that the screen does not move under the worker's finger at each scan.
class TResultLine : public QLabel {
 public:
  // spare: the height the screen can give beyond what it shows now.
  TResultLine(QWidget* parent, std::function<int()> spare) : QLabel(parent), FSpare(std::move(spare)) {
    setObjectName(QStringLiteral("lblResult"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(kSideMargin, kEndMargin, kSideMargin, kEndMargin);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    Show(QString(), QString());
  }

  void Show(const QString& outcome, const QString& text) {
    FText = text;
    setProperty("outcome", outcome);
    FPixels = 0;  // the outcome's look is applied afresh
    Fit();
  }

  // Fits the text again into the room there is now.
  void Fit() {
    const int room = qMax(1, contentsRect().width());
    // One line of the largest letter, as high in every language the program speaks.
    const int oneLine =
        HeightOf(QFontMetrics(LetterOf(kLetterSizes[0])), QStringLiteral("Ag\u1EB6\uAC00"), room) + 2 * kEndMargin;
    const int budget = qMax(oneLine, qMax(minimumHeight(), heightForWidth(width())) + FSpare());
    const auto fitting = [&](const QFontMetrics& metrics, const QString& text) {
      return LinesOf(metrics, text, room) <= kMostLines && HeightOf(metrics, text, room) + 2 * kEndMargin <= budget;
    };
    int pixels = kLetterSizes[std::size(kLetterSizes) - 1];
    QString shown;
    bool fits = false;
    for (const QString& text : Shortenings(FText)) {
      for (const int size : kLetterSizes) {
        shown = Breakable(QFontMetrics(LetterOf(size)), text, room);
        if ((fits = fitting(QFontMetrics(LetterOf(size)), shown))) {
          pixels = size;
          break;
        }
      }
      if (fits) break;
    }
    if (!fits) {
      const QFontMetrics metrics(LetterOf(pixels));
      QStringList words = shown.split(QLatin1Char(' '));
      while (words.size() > 1 && !fitting(metrics, words.join(QLatin1Char(' ')) + QChar(0x2026))) words.removeLast();
      shown = words.join(QLatin1Char(' ')) + QChar(0x2026);
    }
    if (pixels == FPixels && shown == text()) return;  // as it is: the layout is left alone
    FPixels = pixels;
    // The letter size goes in the line's own style, which the program's style sheet would
    // otherwise override; the colours of each outcome are the program's (shell/style.cpp).
    setStyleSheet(QStringLiteral("font-size: %1px;").arg(pixels));
    style()->unpolish(this);
    style()->polish(this);
    setMinimumHeight(oneLine);
    setText(shown);
    updateGeometry();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) Fit();
  }

 private:
  static constexpr int kSideMargin = 8;
  static constexpr int kEndMargin = 1;
  static constexpr int kLetterSizes[] = {14, 13, 12, 11};
  static constexpr int kMostLines = 2;

  QFont LetterOf(int pixels) const {
    QFont letter = font();
    letter.setPixelSize(pixels);
    letter.setBold(true);
    return letter;
  }
  static int HeightOf(const QFontMetrics& metrics, const QString& text, int room) {
    return metrics.boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text).height();
  }
  static int LinesOf(const QFontMetrics& metrics, const QString& text, int room) {
    if (text.isEmpty()) return 0;
    return (HeightOf(metrics, text, room) + metrics.leading() + metrics.lineSpacing() - 1) / metrics.lineSpacing();
  }
  // A word wider than the line (a long label) may break after any of its characters.
  static QString Breakable(const QFontMetrics& metrics, const QString& text, int room) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
      if (metrics.horizontalAdvance(word) <= room) continue;
      QString broken;
      for (const QChar c : word) broken += QString(c) + QChar(0x200B);
      word = broken;
    }
    return words.join(QLatin1Char(' '));
  }
  // The text, then the text without its bracketed title, then without its closing detail too.
  static QStringList Shortenings(const QString& text) {
    QStringList texts{text};
    QString shorter = text;
    static const QRegularExpression title(QStringLiteral(R"(^\[[^\]]*\]\s+)"));
    static const QRegularExpression detail(QStringLiteral(R"(\s+\([^()]*\)$)"));
    for (const QRegularExpression* part : {&title, &detail}) {
      const QString without = QString(shorter).remove(*part);
      if (without != shorter && !without.isEmpty()) texts << (shorter = without);
    }
    return texts;
  }

  const std::function<int()> FSpare;
  QString FText;
  int FPixels = 0;
};

// A footer button: as wide as its caption (at least a header button's width) while the bar has
// room; on a crowded bar the buttons share the width and a long caption goes on two lines.
class TFooterButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QSize sizeHint() const override { return QPushButton::sizeHint().expandedTo(QSize(kBarButtonWidth, kBarHeight)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    option.text = FittedCaption(fontMetrics(), text(), room.width());
    QStylePainter(this).drawControl(QStyle::CE_PushButton, option);
  }
};
}  // namespace

QLabel* NewCaptionLabel(const QString& name, const QString& hint, QWidget* parent) {
  auto* label = Named<QLabel>(name, hint, parent);
  label->setProperty("caption", true);
  label->setWordWrap(true);
  SetHint(label, hint);
  return label;
}

// The spinner of the screen in front shows while its task waits for the middle server.
void ShowExchangeOnTopScreen(bool running) {
  if (QThread::currentThread() != qApp->thread()) return;
  auto* screen = qobject_cast<TScreen*>(TFormHost::Instance().TopForm());
  if (!screen || !screen->laySpinner || !screen->TaskRunning()) return;
  for (QPushButton* button : screen->FHeaderButtons) button->setVisible(!running);
  if (running)
    screen->laySpinner->Start();
  else
    screen->laySpinner->Stop();
}

TScreen::TScreen(const QMetaObject& screenClass, const QString& headerHint) : TScreen(FormNameOf(screenClass), headerHint) {}

TScreen::TScreen(const QString& formName, const QString& headerHint) : TForm(formName) {
  static const bool listening = (SetExchangeListener(&ShowExchangeOnTopScreen), true);
  Q_UNUSED(listening);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  recHeader = Named<QWidget>("recHeader", this);
  recHeader->setFixedHeight(kBarHeight);
  FHeaderLayout = new QHBoxLayout(recHeader);
  FHeaderLayout->setContentsMargins(0, 0, 0, 0);
  lblHeader = Named<QLabel>("lblHeader", headerHint, recHeader);
  lblHeader->setAlignment(Qt::AlignCenter);
  lblHeader->setWordWrap(true);  // a long title takes two lines between the buttons
  SetHint(lblHeader, headerHint);
  FHeaderLayout->addWidget(lblHeader, 1);
  page->addWidget(recHeader);

  auto* content = Named<QWidget>("recContent", this);
  layContent = new QVBoxLayout(content);
  layContent->setContentsMargins(6, 6, 6, 0);
  layContent->setSpacing(6);
  page->addWidget(content, 1);

  recFooter = Named<QWidget>("recFooter", this);
  recFooter->setFixedHeight(kBarHeight);
  FFooterLayout = new QHBoxLayout(recFooter);
  FFooterLayout->setContentsMargins(0, 0, 0, 0);
  FFooterLayout->setSpacing(0);  // the buttons' own margins keep them apart
  FFooterLayout->addStretch(1);
  page->addWidget(recFooter);
}

TScreen::~TScreen() {
  if (FTaskRunning) TTypeAhead::Instance().TaskAbandoned();
}

QPushButton* TScreen::AddHeaderButton(TSide side, const QString& name, const QString& text) {
  auto* button = Named<QPushButton>(name, text, recHeader);
  button->setFixedSize(kBarButtonWidth, kBarHeight);
  button->setFocusPolicy(Qt::NoFocus);
  new TDimWhenDisabled(button);
  if (side == TSide::Left)
    FHeaderLayout->insertWidget(0, button);
  else
    FHeaderLayout->addWidget(button);
  FHeaderButtons.append(button);
  return button;
}

QPushButton* TScreen::AddBackButton() {
  QPushButton* button = AddHeaderButton(TSide::Left, QStringLiteral("btnBack"), QStringLiteral("<"));
  connect(button, &QPushButton::clicked, this, &TForm::CloseForm);
  return button;
}

QPushButton* TScreen::AddHomeButton(const QString& homeForm) {
  QPushButton* button = AddHeaderButton(TSide::Right, QStringLiteral("btnHome"), QStringLiteral("\U0001F3E0\uFE0E"));
  connect(button, &QPushButton::clicked, this, [homeForm] { FormManager().ReturnToForm(homeForm); });
  return button;
}

void TScreen::AddHeaderFiller() {
  AddHeaderButton(TSide::Right, QStringLiteral("btnHeaderRight"), QString())->setEnabled(false);
}

QPushButton* TScreen::AddFooterButton(TSide side, const QString& name, const QString& text, const QString& hint) {
  auto* button = Named<TFooterButton>(name, text, recFooter);
  button->setMinimumSize(kFooterButtonLeastWidth, kBarHeight);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  button->setFocusPolicy(Qt::NoFocus);
  if (!hint.isEmpty()) SetHint(button, hint);
  new TDimWhenDisabled(button);
  if (side == TSide::Left)
    FFooterLayout->insertWidget(FFooterRightIndex++, button);
  else
    FFooterLayout->addWidget(button);
  FFooterButtons.append(button);
  return button;
}

void TScreen::AddSpinner() { laySpinner = new TSpinner(this); }

QLabel* TScreen::AddFieldRow(const QString& labelName, const QString& hint, QWidget* field, QLineEdit* clearedByLabel) {
  auto* row = new QHBoxLayout;
  QLabel* label = NewCaptionLabel(labelName, hint, this);
  label->setFixedWidth(kCaptionWidth);
  field->setParent(this);
  field->setMinimumHeight(kFieldHeight);
  // What a finger taps in the field (an edit, a date box, a button beside them) is as high as the
  // row, also where the field holds several controls or its caption takes two lines.
  QList<QWidget*> parts = field->findChildren<QWidget*>();
  parts.prepend(field);
  for (QWidget* part : parts)
    if (qobject_cast<QLineEdit*>(part) || qobject_cast<QAbstractSpinBox*>(part) || qobject_cast<QPushButton*>(part))
      part->setSizePolicy(part->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  if (auto* value = qobject_cast<QLabel*>(field)) {
    value->setWordWrap(true);
    value->setMinimumWidth(1);  // not even its longest word: a code longer than the row is cut, not the screen widened
  }
  if (auto* combo = qobject_cast<QComboBox*>(field)) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kComboLeastCharacters);
  }
  row->addWidget(label);
  row->addWidget(field, 1);
  layContent->addLayout(row);
  // Clicking the caption readies the edit beside it; an edit the screen has closed (a mould being
  // worked on) keeps what it holds.
  if (clearedByLabel)
    new TOnEvent(label, QEvent::MouseButtonRelease, [clearedByLabel] {
      if (clearedByLabel->isEnabled() && !clearedByLabel->isReadOnly()) ClearAndFocus(clearedByLabel);
    });
  return label;
}

void TScreen::FormShow() {
  if (laySpinner) laySpinner->Stop();
}

void TScreen::BeginWork() {
  for (QPushButton* button : FFooterButtons) button->setEnabled(false);
  for (QPushButton* button : FHeaderButtons) {
    button->setEnabled(false);
    if (laySpinner) button->setVisible(false);
  }
  if (laySpinner) laySpinner->Start();
}

void TScreen::EndWork() {
  for (QPushButton* button : FFooterButtons) button->setEnabled(true);
  for (QPushButton* button : FHeaderButtons) {
    button->setEnabled(true);
    button->setVisible(true);
  }
  if (laySpinner) laySpinner->Stop();
}

TWorkScreen::TWorkScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category)
    : TScreen(FormNameOf(screenClass), baseTitle), FCategory(category) {
  lblHeader->setText(WithDetail(baseTitle, QStringLiteral("XXX")));
  SetHint(lblHeader, WithDetail(baseTitle, category));
  btnBack = AddBackButton();
  btnHome = AddHomeButton(QStringLiteral("FrmMenuMain"));
  btnKeyboard = AddFooterButton(TSide::Left, QStringLiteral("btnKeyboard"), kKeyboardSign);
  btnClear = AddFooterButton(TSide::Left, QStringLiteral("btnClear"), QStringLiteral("\U0001F9F9"));
  AddSpinner();
  // First in the content area, so that the room of the on-screen keyboard follows its height. It
  // may take what the content area can spare beyond its rows' least, the keyboard's room included
  // (which gives way to it), and fits itself again whenever the content area or its rows change.
  auto* line = new TResultLine(this, [this] {
    const QWidget* content = layContent->parentWidget();
    const int least = layContent->hasHeightForWidth() ? layContent->totalMinimumHeightForWidth(content->width())
                                                      : layContent->totalMinimumSize().height();
    const int keyboard = layKeyboard ? layKeyboard->minimumHeight() - FLayKeyboardHeight : 0;
    return content->height() - least + keyboard;
  });
  lblResult = line;
  layContent->insertWidget(0, line);
  for (const QEvent::Type change : {QEvent::Resize, QEvent::LayoutRequest})
    new TOnEvent(layContent->parentWidget(), change, [line] { line->Fit(); });

  connect(btnKeyboard, &QPushButton::clicked, this, [this] {
    G_KEYBOARD_ON = !G_KEYBOARD_ON;
    ApplyKeyboardSwitch();
  });
  // The broom starts the screen afresh, its result line included.
  connect(btnClear, &QPushButton::clicked, this, [this] {
    ClearOutcome();
    ClearScreen();
  });
}

QPushButton* TWorkScreen::AddActionButton(const QString& name, const QString& hint) {
  return AddFooterButton(TSide::Right, name, hint, hint);
}

void TWorkScreen::FormCreate() {
  // The keyboard spacer closes the content area, below every row the screen added.
  if (!layKeyboard) {
    layKeyboard = Named<QWidget>("layKeyboard", this);
    layKeyboard->setFixedHeight(FLayKeyboardHeight);
    layContent->addWidget(layKeyboard);
    // The keyboard's room follows what the content area can spare as what it shows changes.
    new TOnEvent(layContent->parentWidget(), QEvent::LayoutRequest, [this] {
      if (layKeyboard->minimumHeight() > FLayKeyboardHeight) SetKeyboardSpace(true);
    });
  }
  TScreen::FormCreate();
  for (TGrid* grid : findChildren<TGrid*>()) grid->FSelectedRow = -1;
}

void TWorkScreen::FormShow() {
  TScreen::FormShow();
  if (G_IS_WINDOWS) btnKeyboard->hide();
  for (TGrid* grid : findChildren<TGrid*>()) grid->setRowCount(0);
}

void TWorkScreen::FormActivate() {
  ApplyKeyboardSwitch();
  TScreen::FormActivate();
}

void TWorkScreen::FormKeyUp(QKeyEvent* event) {
  if (event->key() != Qt::Key_Back) return;
  event->accept();
  if (TaskRunning()) return;
  if (Dialogs().Confirm(InfoMessage(QStringLiteral("WantToClose")))) CloseForm();
}

void TScreen::ShowOutcome(TOutcome outcome, const QString& text) {
  if (!lblResult) return;
  static const QString kOutcomeNames[] = {QStringLiteral("taken"), QStringLiteral("done"), QStringLiteral("failed")};
  static_cast<TResultLine*>(lblResult)->Show(kOutcomeNames[int(outcome)], text);
}

void TScreen::ClearOutcome() {
  if (lblResult) static_cast<TResultLine*>(lblResult)->Show(QString(), QString());
}

void TScreen::ReportFailure(std::exception_ptr failure) {
  ShowOutcome(TOutcome::Failed, FailureText(failure));
  ::ReportFailure(failure);
}

bool TScreen::Refuse(const QString& key, QWidget* focus, const QString& detail) {
  return RefuseWith(detail.isEmpty() ? InfoMessage(key) : InfoMessage(key, detail), focus);
}

bool TScreen::RefuseQuietly(const QString& text) {
  ShowOutcome(TOutcome::Failed, text);
  Dialogs().ShowMessage(text);
  return false;
}

bool TScreen::RefuseWith(const QString& text, QWidget* focus) {
  ShowOutcome(TOutcome::Failed, text);
  PlayCue(Cue::Bad);
  Dialogs().ShowMessage(text);
  // A control corrected by a tap (a combo to choose from) leaves the focus where the next scan goes.
  if (auto* edit = qobject_cast<QLineEdit*>(focus))
    ClearAndFocus(edit);
  else if (focus && focus->focusPolicy() != Qt::NoFocus)
    focus->setFocus();
  return false;
}

void TScreen::StartLockedTask(std::function<void(TTask&)> body) {
  // No gesture reaches a locked screen: a task started meanwhile was started by the screen
  // itself (its opening, a child screen handing back a choice) and waits for its turn.
  if (FTaskRunning)
    FWaitingTasks.push_back(std::move(body));
  else
    RunTask(std::move(body));
}

void TScreen::StartLoadTask(std::function<void()> fill, std::function<bool()> act) {
  StartLockedTask([fill = std::move(fill), act = std::move(act)](TTask& task) {
    fill();
    task.Ui([&] { act(); });
  });
}

void TScreen::RunTask(std::function<void(TTask&)> body) {
  // Locked here, on the UI thread, before the pool thread starts: no gesture can slip in between.
  FTaskRunning = true;
  TTypeAhead::Instance().TaskStarted();
  LockControls(true);
  TTask::Start(this, [this, body = std::move(body)](TTask& task) {
    try {
      body(task);
    } catch (const TTaskCancelled&) {
      throw;  // the screen is gone: nothing left to unlock
    } catch (...) {
      const std::exception_ptr failure = std::current_exception();
      task.Ui([&] { ReportFailure(failure); });
    }
    task.Ui([this] { EndTask(); });
  });
}

void TScreen::EndTask() {
  // What was typed meanwhile goes to the focus once the screen is unlocked, unless a task that
  // waited runs first.
  const auto ended = qScopeGuard([] { TTypeAhead::Instance().TaskEnded(); });
  FTaskRunning = false;
  LockControls(false);
  if (FReleaseWhenIdle) {
    deleteLater();
    return;
  }
  if (!FWaitingTasks.empty()) {
    auto next = std::move(FWaitingTasks.front());
    FWaitingTasks.erase(FWaitingTasks.begin());
    RunTask(std::move(next));
    return;
  }
  emit TaskFinished();
}

void TScreen::LockControls(bool locked) {
  if (locked) {
    // Disabling the control that has the focus would hand the focus on to the next field: the
    // one field that can hold it (a combo typed into) stays enabled, its taps and keys held all
    // the same.
    const QWidget* focus = focusWidget();
    for (QWidget* control : findChildren<QWidget*>()) {
      const bool lockable = qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                            qobject_cast<QAbstractItemView*>(control);
      if (!lockable || !control->isEnabled()) continue;
      if (focus && (control == focus || control->isAncestorOf(focus))) continue;
      control->setEnabled(false);
      FLockedControls.append(control);
    }
  } else {
    for (const QPointer<QWidget>& control : std::exchange(FLockedControls, {}))
      if (control) control->setEnabled(true);
  }
}

void TScreen::Release() {
  if (FTaskRunning)
    FReleaseWhenIdle = true;
  else
    TForm::Release();
}

void TWorkScreen::StartScanTask(TScan scan) {
  StartLockedTask([this, scan, barcode = scan.edit->text()](TTask& task) mutable {
    // The scan edit is readied whatever happens below, before the screen is unlocked.
    bool accepted = false;
    int listedBefore = 0;
    const auto takenText = [&] {
      if (scan.taken) return scan.taken(barcode);
      if (scan.listedIn) return ListedSince(scan.listedIn, scan.listedColumn, listedBefore, barcode);
      return TakenText(barcode);
    };
    const auto ready = [&] {
      task.Ui([&] {
        if (accepted) ReportTaken(takenText());
        ClearAndFocus(scan.edit);
      });
    };
    try {
      barcode = ScannedLabel(barcode);
      const bool checked = task.Ui([&] {
        ClearOutcome();  // this label's outcome replaces the last one's
        if (scan.listedIn) listedBefore = scan.listedIn->rowCount();
        if (barcode.isEmpty()) return Refuse(scan.emptyKey, scan.edit);
        return !scan.check || scan.check(barcode);
      });
      accepted = checked && scan.lookup(task, barcode);
    } catch (const TTaskCancelled&) {
      throw;
    } catch (...) {
      ready();
      throw;
    }
    ready();
  });
}

QString TWorkScreen::ScannedLabel(const QString& text, bool asScanned) {
  const QString label = text.trimmed();
  return !asScanned && IsPqs(label) ? NormalizePqs(label) : label;
}

std::optional<QString> TWorkScreen::ReadScan(TTask& task, const TReadScan& read) {
  const QString typed = task.Ui([&] {
    if (read.begin) read.begin();
    return read.edit->text();
  });
  const QString label = ScannedLabel(typed, read.asScanned);
  if (label.isEmpty() && !read.emptyKey.isEmpty()) {
    task.Ui([&] { Refuse(read.emptyKey, read.edit); });
    return std::nullopt;
  }
  return label;
}

void TWorkScreen::StartCommitTask(TCommit commit) {
  StartLockedTask([this, commit](TTask& task) {
    task.Ui([&] {
      if (!commit.check()) return;
      if (commit.question) {
        const QString question = commit.question();
        if (!question.isEmpty() && !Dialogs().Confirm(question)) return;
      }
      if (!commit.commit()) return;
      ReportDone(commit.done ? commit.done() : QString());
      if (commit.success)
        commit.success();
      else
        ReportSuccess();
      if (commit.focus) ClearAndFocus(commit.focus);
    });
  });
}

void TWorkScreen::ReportSuccess() {
  Dialogs().ShowMessage(InfoMessage(QStringLiteral("TaskSuccess")));
  ClearScreen();
}

void TWorkScreen::ReportTaken(const QString& text) {
  ShowOutcome(TOutcome::Taken, text);
  PlayCue(Cue::Dding);
}

void TWorkScreen::ReportDone(const QString& text) {
  ShowOutcome(TOutcome::Done, text.isEmpty() ? MessageText(QStringLiteral("TaskSuccess")) : text);
  PlayCue(Cue::Work);
}

QString TWorkScreen::TakenText(const QString& barcode) { return MessageText(QStringLiteral("ScanAccepted")).arg(barcode); }

QString TWorkScreen::ListedText(const QStringList& lots) {
  return MessageText(QStringLiteral("ScanListed")).arg(LotsText(lots));
}

QString TWorkScreen::LotsText(const QStringList& lots) {
  return lots.size() <= 2 ? lots.join(QStringLiteral(", ")) : LotCountText(int(lots.size()));
}

QString TWorkScreen::LotsText(const TGrid* grid, int col) {
  QStringList lots;
  for (int row = 0; row < grid->rowCount(); ++row)
    if (const QString lot = grid->Cell(row, col).trimmed(); !lot.isEmpty()) lots << lot;
  return LotsText(lots);
}

QString TWorkScreen::ListedSince(const TGrid* grid, int col, int rowsBefore, const QString& barcode) {
  QStringList listed;
  for (int row = rowsBefore; row < grid->rowCount(); ++row) listed << grid->Cell(row, col);
  return listed.isEmpty() ? TakenText(barcode) : ListedText(listed);
}

QString TWorkScreen::FoundText(int count) { return MessageText(QStringLiteral("RowsFound")).arg(count); }

QString TWorkScreen::LotCountText(int count) {
  return count == 1 ? MessageText(QStringLiteral("OneLot")) : MessageText(QStringLiteral("SomeLots")).arg(count);
}

void TWorkScreen::AttachKeyboardSpacer(QLineEdit* edit, QLineEdit* next) {
  struct TSpacerFilter : QObject {
    QObject* form;
    QLineEdit* next;
    TSpacerFilter(TWorkScreen* s, QLineEdit* e, QLineEdit* n) : QObject(e), form(s), next(n) { e->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
      // The edit loses the focus on its way out while the screen is being destroyed: by then the
      // screen is no work screen any more, and the cast through its meta-object says so.
      TWorkScreen* screen = qobject_cast<TWorkScreen*>(form);
      if (!screen) return false;
      switch (event->type()) {
        case QEvent::FocusIn:
          screen->SetKeyboardSpace(true);
          break;
        case QEvent::FocusOut:
          screen->SetKeyboardSpace(false);
          break;
        case QEvent::KeyPress: {
          const int key = static_cast<QKeyEvent*>(event)->key();
          const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
          screen->SetKeyboardSpace(!enter);
          if (enter && next) next->setFocus();
          break;
        }
        default:
          break;
      }
      return false;
    }
  };
  new TSpacerFilter(this, edit, next);
}

void TWorkScreen::SetKeyboardSpace(bool growing) {
  // The keyboard's room comes out of what the content area can spare (its lists get shorter): the
  // window is the handheld's screen, and a screen that asked more would push its footer off it.
  int room = 0;
  if (growing && G_KEYBOARD_ON) {
    const QWidget* content = layKeyboard->parentWidget();
    const int least = layContent->hasHeightForWidth() ? layContent->totalMinimumHeightForWidth(content->width())
                                                      : layContent->totalMinimumSize().height();
    const int grown = layKeyboard->minimumHeight() - FLayKeyboardHeight;
    room = qBound(0, content->height() - least + grown, kKeyboardRoom);
  }
  layKeyboard->setFixedHeight(FLayKeyboardHeight + room);
}

void TWorkScreen::ApplyKeyboardSwitch() {
  // The desktop has no on-screen keyboard; on a handheld the switch lets the system decide when
  // to show it (on) or keeps it away so that the scanner's keystrokes go straight in (off).
  ApplyVirtualKeyboard(this, G_KEYBOARD_ON);
  btnKeyboard->setText(PickText(G_KEYBOARD_ON, kKeyboardSign, kCrossMark + kKeyboardSign));
}

bool TScreen::ActGuarded(TBusyFlag& busy, const std::function<bool()>& body) {
  if (busy.exchange(true)) return false;
  const auto release = qScopeGuard([&busy] { busy = false; });
  try {
    return body();
  } catch (...) {
    ReportFailure(std::current_exception());
    return false;
  }
}

bool TScreen::ActDebugCommit(const QString& methodName) {
  Dialogs().ShowMessage(QStringLiteral("Debug:") + methodName);
  return false;
}
