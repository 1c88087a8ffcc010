#include "shell/dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/cues.h"
#include "core/failure.h"
#include "core/messages.h"
#include "shell/caption_pass.h"
#include "shell/forms.h"
#include "shell/type_ahead.h"

#include <QTimer>

namespace {
constexpr int kBoxMargin = 12;     // between the box and the window's edges
constexpr int kButtonHeight = 48;  // a thumb's press
constexpr int kButtonMinWidth = 120;
constexpr int kUnbrokenRun = 18;  // longest run of characters without a place to wrap

// A label wraps only between words; a barcode or a server's text may hold none for a whole line.
QString WrappableText(const QString& text) {
  QString wrappable;
  int run = 0;
  for (const QChar c : text) {
    wrappable += c;
    run = c.isSpace() ? 0 : run + 1;
    if (run >= kUnbrokenRun) {
      wrappable += QChar(0x200B);
      run = 0;
    }
  }
  return wrappable;
}

std::function<void(QDialog&)>& BoxListener() {
  static std::function<void(QDialog&)> listener;
  return listener;
}

// Message box and confirmation in the handheld's hand: inside the program's window, centred on
// it and never wider; the text wraps; buttons big enough for a gloved thumb. No is the default of
// a confirmation. The box holds the keyboard focus itself, never a button: Enter (the handheld's
// OK key) presses the default button, and only when nothing was typed since the box opened (the
// type-ahead keeps a scanned label, its Enter included, for the screen behind).
class THandheldBox : public QDialog {
 public:
  THandheldBox(const QString& text, bool question) : QDialog(Host(), Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("boxMessage"));
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    auto* label = new QLabel(WrappableText(text), this);
    label->setObjectName(QStringLiteral("lblMessage"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (question) {
      AddButton(buttons, QStringLiteral("btnYes"), QStringLiteral("Yes"), QDialog::Accepted);
      AddButton(buttons, QStringLiteral("btnNo"), QStringLiteral("No"), QDialog::Rejected)->setDefault(true);
    } else {
      AddButton(buttons, QStringLiteral("btnOk"), QStringLiteral("OK"), QDialog::Accepted)->setDefault(true);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    ApplyScreenCaptions(this);
    FitInto(Host());
  }

 private:
  static QWidget* Host() { return &TFormHost::Instance(); }

  QPushButton* AddButton(QHBoxLayout* row, const QString& name, const QString& caption, int result) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    SetHint(button, caption);
    button->setMinimumSize(kButtonMinWidth, kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    row->addWidget(button);
    return button;
  }

  void FitInto(QWidget* host) {
    const QRect window = host->geometry();
    const int width = window.width() - 2 * kBoxMargin;
    setFixedWidth(width);
    const int height =
        qMin(heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height(), window.height() - 2 * kBoxMargin);
    setFixedHeight(height);
    move(window.center() - QPoint(width / 2, height / 2) + QPoint(1, 1));
  }

 public:
  int exec() override {
    TTypeAhead::Instance().BoxOpened(this);
    const auto closed = qScopeGuard([] {
      // The keys go back to the screen, into the field that had the focus before the box.
      Host()->activateWindow();
      TTypeAhead::Instance().BoxClosed();
    });
    return QDialog::exec();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    activateWindow();
    setFocus();
    // Told from the box's own loop, once it is up.
    if (BoxListener())
      QTimer::singleShot(0, this, [this] {
        if (BoxListener() && isVisible()) BoxListener()(*this);
      });
  }
};

class THandheldDialogService : public TDialogService {
 public:
  void ShowMessage(const QString& text) override { THandheldBox(text, false).exec(); }
  bool Confirm(const QString& text) override { return THandheldBox(text, true).exec() == QDialog::Accepted; }
};

std::unique_ptr<TDialogService>& Installed() {
  static std::unique_ptr<TDialogService> service = std::make_unique<THandheldDialogService>();
  return service;
}
}  // namespace

TDialogService& Dialogs() { return *Installed(); }

void SetBoxListener(std::function<void(QDialog& box)> listener) { BoxListener() = std::move(listener); }

void SetDialogService(std::unique_ptr<TDialogService> service) {
  Installed() = service ? std::move(service) : std::make_unique<THandheldDialogService>();
}

QString TitledMessage(const QString& title, const QString& text) { return QStringLiteral("[%1] %2").arg(title, text); }

QString TitledMessage(const QString& title, const QString& text, const QString& detail) {
  return QStringLiteral("[%1] %2 (%3)").arg(title, text, detail);
}

QString InfoMessage(const QString& key) { return TitledMessage(QStringLiteral("info"), MessageText(key)); }

QString InfoMessage(const QString& key, const QString& detail) {
  return TitledMessage(QStringLiteral("info"), MessageText(key), detail);
}

void ReportFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const TLocalFailure&) {
    // Refused on the device, nothing sent: told like a screen's own check.
    PlayCue(Cue::Bad);
  } catch (...) {
    PlayCue(Cue::Ng1);
  }
  Dialogs().ShowMessage(FailureText(failure));
}

QString FailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const TFailure& reported) {
    return reported.text;
  } catch (const std::exception& unexpected) {
    return TitledMessage(QStringLiteral("error"), MessageText(QStringLiteral("UnexpectedFailure")),
                         QString::fromLocal8Bit(unexpected.what()));
  } catch (...) {
    return TitledMessage(QStringLiteral("error"), MessageText(QStringLiteral("UnexpectedFailure")));
  }
}
