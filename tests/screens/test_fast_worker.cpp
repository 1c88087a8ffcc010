// Every work screen under a fast worker: a scanner gun firing labels into whatever has the focus
// while a look-up runs and while a box is up, taps on rows and combos between labels, gloves
// double-tapping, back pressed while the spinner turns. Each screen is run twice against the same
// middle server (every function answers with the rows of debug mode): once calmly, one gesture
// after the other has ended, and once fast. The worker must not be able to tell the two apart:
// the same requests in the same order, the same messages and sounds, the same rows, the same
// screen in front and the focus in the same field.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "client/operation_steps.h"
#include "client/operations.h"
#include "core/session.h"
#include "shell/screen.h"
#include "shell/screen_registry.h"
#include "support/screen_test.h"

Q_DECLARE_METATYPE(TScreenOpening)

namespace {
const QStringList kLabels = {QStringLiteral("P910088Q100S2404187005"), QStringLiteral("CMM2504167001"),
                             QStringLiteral("P910088Q100S2504167001")};

// The demonstration rows of the operation whose server function was called.
TPdaAnswer DemonstrationAnswer(const TPdaRequest& request) {
  TPdaAnswer answer;
  const QString category = request.fname.contains(QLatin1String("_shp_")) ? QStringLiteral("SHP") : QStringLiteral("INV");
  ForEachOperation([&]<class O>(O) {
    if (ServerFunction(O::kRow, category) != request.fname) return;
    if constexpr (O::kReturnsRows) {
      std::span<const TField> fields;
      if constexpr (O::kRow.result != TResultKind::Texts) fields = O::TResultRecord::FieldList();
      try {
        for (const QStringList& row : DemoRows(O::kRow, category, fields)) answer.rows.append(JsonStrings(row));
      } catch (const TFailure&) {
      }
    } else if constexpr (O::kRow.result == TResultKind::Truth) {
      answer.rows = {{QStringLiteral("true")}};
    }
  });
  return answer;
}

template <class T>
QList<T*> Reachable(QWidget* screen) {
  QList<T*> widgets;
  for (T* widget : screen->findChildren<T*>())
    if (widget->isVisible() && widget->isEnabled()) widgets.append(widget);
  return widgets;
}

// The buttons a worker presses to get work done: not the keyboard switch, back or home.
QList<QPushButton*> ActionButtons(QWidget* screen) {
  QList<QPushButton*> buttons;
  for (QPushButton* button : Reachable<QPushButton>(screen)) {
    const QString name = button->objectName();
    if (name != QLatin1String("btnKeyboard") && name != QLatin1String("btnBack") && name != QLatin1String("btnHome"))
      buttons.append(button);
  }
  return buttons;
}

// One step of a worker's script: a label scanned into whatever has the focus (an empty label is
// Enter alone, which most screens refuse with a box), or taps on the screen as it is then.
struct TStep {
  QString label;
  std::function<void(QWidget* screen)> taps;
};

// Between labels the worker taps the first row of every list that has rows and chooses the second
// item of every combo it can choose from.
void TapRowsAndCombos(QWidget* screen) {
  for (TGrid* grid : Reachable<TGrid>(screen))
    if (grid->rowCount() > 0) TapCell(grid, 0, 0);
  for (QComboBox* combo : Reachable<QComboBox>(screen)) {
    if (combo->isEditable() || combo->count() < 2) continue;
    Choose(combo, 1);
    QCOMPARE(combo->currentIndex(), 1);
  }
}

// The script every screen is worked with: labels, taps between them, a refused Enter and a label
// after its box.
QList<TStep> WorkerScript() {
  return {{kLabels[0], {}}, {{}, TapRowsAndCombos}, {kLabels[1], {}}, {kLabels[2], {}}, {QString(), {}}, {kLabels[0], {}}};
}

// What a worker can tell of a run.
struct TOutcome {
  QStringList requests, messages, confirmations, cues, rows;
  QString front, focus;
  bool operator==(const TOutcome&) const = default;
};

char* toString(const TOutcome& outcome) {
  const QString text = QStringList{"requests: " + outcome.requests.join(" | "),
                                   "messages: " + outcome.messages.join(" | "),
                                   "confirmations: " + outcome.confirmations.join(" | "),
                                   "cues: " + outcome.cues.join(" "),
                                   "rows: " + outcome.rows.join(" | "),
                                   "front: " + outcome.front,
                                   "focus: " + outcome.focus}
                           .join(QLatin1Char('\n'));
  return qstrdup(qPrintable(text));
}
}  // namespace

class TestFastWorker : public TScreenTest {
  Q_OBJECT

  // Opens the screen afresh, runs drive on it and tells what the worker saw.
  TOutcome Run(const TScreenOpening& opening, const std::function<void(TWorkScreen*)>& drive) {
    CloseAllScreens();
    const QPointer<TWorkScreen> screen = qobject_cast<TWorkScreen*>(OpenScreen(opening.screen, opening.category));
    if (!WaitForTasks() || !screen) return {};
    Forget();
    drive(screen);
    TOutcome outcome;
    if (!WaitForTasks()) outcome.front = QStringLiteral("(tasks never ended) ");
    peer->HoldNextRequest(nullptr);
    for (const TPdaRequest& request : peer->Requests()) outcome.requests << request.fname + "(" + request.fparam + ")";
    outcome.messages = dialogs.Messages();
    outcome.confirmations = dialogs.Confirmations();
    outcome.cues = cues.Played();
    TForm* front = TFormHost::Instance().TopForm();
    outcome.front += front ? front->objectName() : QString();
    outcome.focus = KeyboardTarget()->objectName();
    for (TGrid* grid : front ? front->findChildren<TGrid*>() : QList<TGrid*>())
      for (int row = 0; row < grid->rowCount(); ++row) outcome.rows << Row(grid, row).join(QLatin1Char(','));
    // Usable afterwards: unlocked, and every control the worker could reach is reachable again.
    if (auto* work = qobject_cast<TScreen*>(front)) {
      if (work->TaskRunning()) outcome.front += QStringLiteral(" (still locked)");
      if (work->laySpinner && work->laySpinner->isVisible()) outcome.front += QStringLiteral(" (spinner left on)");
    }
    return outcome;
  }

  // The script fast: each label fired while the server holds the look-up of the one before, or
  // while the box it brought up is up; taps only once the screen is free, as a worker's finger
  // waits for the screen.
  void RunFast(const QList<TStep>& script, TWorkScreen* screen) {
    int next = 0;
    std::shared_ptr<bool> armed;
    std::function<void()> fire = [&] {
      const TStep& step = script[next++];
      ScanLabel(step.label);
      if (next >= script.size() || script[next].taps) return;
      // The next label goes at the first moment the screen is busy: a request held or a box up.
      armed = std::make_shared<bool>(false);
      const auto once = [&fire, token = armed] {
        if (std::exchange(*token, true)) return;
        fire();
      };
      peer->HoldNextRequest(once);
      // Enter alone while a box is up is the box's OK key, not a scan: it waits for a request.
      if (!script[next].label.isEmpty()) dialogs.WhileNextBoxUp(once);
    };
    while (next < script.size()) {
      if (script[next].taps) {
        script[next++].taps(screen);
      } else {
        fire();
      }
      QVERIFY(WaitForTasks());
      if (armed) *armed = true;  // what the screen never got busy for goes calmly, from here
      peer->HoldNextRequest(nullptr);
    }
  }

  // Every gesture that must come to nothing while a task runs.
  static void TryEverythingElse(TWorkScreen* screen) {
    QTest::keyClick(KeyboardTarget(), Qt::Key_Back);
    for (QPushButton* button : screen->findChildren<QPushButton*>())
      if (button->isVisible() && button->objectName() != QLatin1String("btnKeyboard")) Tap(button);
    for (QComboBox* combo : screen->findChildren<QComboBox*>())
      if (combo->isVisible()) Tap(combo);
    for (TGrid* grid : screen->findChildren<TGrid*>())
      if (grid->isVisible() && grid->rowCount() > 0) TapCell(grid, 0, 0);
  }

 private slots:
  void initTestCase() {
    StartSession();
    peer->AnswerOthersWith(DemonstrationAnswer);
  }

  void cleanup() {
    peer->HoldNextRequest(nullptr);
    CloseAllScreens();
  }

  void sameAsCalm_data() {
    QTest::addColumn<TScreenOpening>("opening");
    QTest::addColumn<int>("button");  // -1: the worker's script of labels and taps
    for (const TScreenOpening& opening : EveryScreenOpening()) {
      CloseAllScreens();
      const QPointer<QWidget> screen = OpenScreen(opening.screen, opening.category);
      QVERIFY(WaitForTasks());
      if (!screen || !screen->isVisible()) continue;  // a list with nothing to pick closes at once
      const QString name = opening.screen.mid(1) + QLatin1Char('-') + opening.category;
      QTest::addRow("%s worked by its script", qPrintable(name)) << opening << -1;
      const QList<QPushButton*> buttons = ActionButtons(screen);
      for (int i = 0; i < buttons.size(); ++i)
        QTest::addRow("%s %s double-tapped", qPrintable(name), qPrintable(buttons[i]->objectName())) << opening << i;
      CloseAllScreens();
    }
  }

  void sameAsCalm() {
    QFETCH(TScreenOpening, opening);
    QFETCH(int, button);

    TOutcome calm, fast;
    if (button < 0) {
      const QList<TStep> script = WorkerScript();
      calm = Run(opening, [&](TWorkScreen* screen) {
        for (const TStep& step : script) {
          if (step.taps)
            step.taps(screen);
          else
            ScanLabel(step.label);
          QVERIFY(WaitForTasks());
        }
      });
      fast = Run(opening, [&](TWorkScreen* screen) { RunFast(script, screen); });
    } else {
      const auto prepare = [] {
        ScanLabel(kLabels.first());
        QVERIFY(WaitForTasks());
      };
      calm = Run(opening, [&](TWorkScreen* screen) {
        prepare();
        if (QPushButton* pressed = ActionButtons(screen).value(button)) Tap(pressed);
      });
      fast = Run(opening, [&](TWorkScreen* screen) {
        prepare();
        QPushButton* pressed = ActionButtons(screen).value(button);
        if (!pressed) return;
        peer->HoldNextRequest([screen] { TryEverythingElse(screen); });
        const qsizetype boxes = dialogs.Messages().size() + dialogs.Confirmations().size();
        Tap(pressed);
        // The glove's second tap lands where the button was, unless a box or another screen
        // now covers it.
        if (pressed->isVisible() && dialogs.Messages().size() + dialogs.Confirmations().size() == boxes) Tap(pressed);
      });
    }
    QCOMPARE(fast, calm);
  }
};

QTEST_MAIN(TestFastWorker)
#include "test_fast_worker.moc"
