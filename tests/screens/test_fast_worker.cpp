// Every work screen under a fast worker: a scanner gun firing while a look-up runs, Enter pressed
// twice, gloves double-tapping, combos turned and back pressed while the spinner turns. Each
// screen is run twice against the same middle server (every function answers with the rows of
// debug mode): once calmly, one gesture after the other has ended, and once fast, with the later
// gestures arriving while the server holds the first request. The worker must not be able to
// tell the two apart: the same requests in the same order, the same messages and sounds, the same
// rows, the same screen in front.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "client/operation_steps.h"
#include "client/operations.h"
#include "core/captions.h"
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

QList<QLineEdit*> Fields(QWidget* screen) {
  QList<QLineEdit*> fields;
  for (QLineEdit* field : Reachable<QLineEdit>(screen))
    if (!field->isReadOnly()) fields.append(field);
  return fields;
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

void TypeScan(QWidget* field, const QString& text) {
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

// A scan into a field the worker has just tapped: it replaces what the field held.
void ScanInto(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  TypeScan(field, text);
}

// What a worker can tell of a run.
struct TOutcome {
  QStringList requests, messages, confirmations, cues, rows;
  QString front;
  bool operator==(const TOutcome&) const = default;
};

char* toString(const TOutcome& outcome) {
  const QString text = QStringList{"requests: " + outcome.requests.join(" | "), "messages: " + outcome.messages.join(" | "),
                                   "confirmations: " + outcome.confirmations.join(" | "), "cues: " + outcome.cues.join(" "),
                                   "rows: " + outcome.rows.join(" | "), "front: " + outcome.front}
                           .join(QLatin1Char('\n'));
  return qstrdup(qPrintable(text));
}
}  // namespace

class TestFastWorker : public TScreenTest {
  Q_OBJECT

  // Gestures on one screen, with the index of the field or button they use.
  enum TGesture { Scans, Press };

  // Opens the screen afresh, runs drive on it and tells what the worker saw.
  TOutcome Run(const TScreenOpening& opening, const std::function<void(TWorkScreen*)>& drive) {
    CloseAllScreens();
    const QPointer<TWorkScreen> screen = qobject_cast<TWorkScreen*>(OpenScreen(opening.screen, opening.category));
    if (!WaitForTasks() || !screen) return {};
    Forget();
    drive(screen);
    TOutcome outcome;
    if (!WaitForTasks()) outcome.front = QStringLiteral("(tasks never ended) ");
    peer->holdNextRequest(nullptr);
    for (const TPdaRequest& request : peer->requests()) outcome.requests << request.fname + "(" + request.fparam + ")";
    outcome.messages = dialogs.Messages();
    outcome.confirmations = dialogs.Confirmations();
    outcome.cues = cues.Played();
    TForm* front = TFormHost::Instance().TopForm();
    outcome.front += front ? front->objectName() : QString();
    for (TGrid* grid : front ? front->findChildren<TGrid*>() : QList<TGrid*>())
      for (int row = 0; row < grid->rowCount(); ++row) outcome.rows << Row(grid, row).join(QLatin1Char(','));
    // Usable afterwards: unlocked, and every control the worker could reach is reachable again.
    if (auto* work = qobject_cast<TScreen*>(front)) {
      if (work->TaskRunning()) outcome.front += QStringLiteral(" (still locked)");
      if (work->laySpinner && work->laySpinner->isVisible()) outcome.front += QStringLiteral(" (spinner left on)");
    }
    return outcome;
  }

  // Every gesture that must come to nothing while a task runs.
  static void TryEverythingElse(TWorkScreen* screen) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : screen, Qt::Key_Back);
    for (QPushButton* button : screen->findChildren<QPushButton*>())
      if (button->isVisible() && button->objectName() != QLatin1String("btnKeyboard"))
        QTest::mouseClick(button, Qt::LeftButton);
    for (QComboBox* combo : screen->findChildren<QComboBox*>())
      if (combo->isVisible()) QTest::keyClick(combo, Qt::Key_Down);
    for (TGrid* grid : screen->findChildren<TGrid*>())
      if (grid->isVisible() && grid->rowCount() > 0) TapCell(grid, 0, 0);
  }

 private slots:
  void initTestCase() {
    StartSession();
    peer->answerOthersWith(DemonstrationAnswer);
  }

  void cleanup() {
    peer->holdNextRequest(nullptr);
    CloseAllScreens();
  }

  void sameAsCalm_data() {
    QTest::addColumn<TScreenOpening>("opening");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<int>("index");
    for (const TScreenOpening& opening : EveryScreenOpening()) {
      CloseAllScreens();
      const QPointer<QWidget> screen = OpenScreen(opening.screen, opening.category);
      QVERIFY(WaitForTasks());
      if (!screen || !screen->isVisible()) continue;  // a list with nothing to pick closes at once
      const QString name = opening.screen.mid(1) + QLatin1Char('-') + opening.category;
      const int fields = int(Fields(screen).size());
      for (int i = 0; i < fields; ++i)
        QTest::addRow("%s scans into field %d", qPrintable(name), i) << opening << int(Scans) << i;
      const QList<QPushButton*> buttons = ActionButtons(screen);
      for (int i = 0; i < buttons.size(); ++i)
        QTest::addRow("%s %s double-tapped", qPrintable(name), qPrintable(buttons[i]->objectName()))
            << opening << int(Press) << i;
      CloseAllScreens();
    }
  }

  void sameAsCalm() {
    QFETCH(TScreenOpening, opening);
    QFETCH(int, gesture);
    QFETCH(int, index);

    TOutcome calm, fast;
    if (gesture == Scans) {
      calm = Run(opening, [&](TWorkScreen* screen) {
        QLineEdit* field = Fields(screen).value(index);
        for (const QString& label : kLabels) {
          if (!field || !field->isVisible()) break;
          ScanInto(field, label);
          QVERIFY(WaitForTasks());
        }
      });
      fast = Run(opening, [&](TWorkScreen* screen) {
        QLineEdit* field = Fields(screen).value(index);
        if (!field) return;
        bool held = false;
        peer->holdNextRequest([&] {
          held = true;
          QTest::keyClick(field, Qt::Key_Return);  // the same label again, nothing new typed
          for (const QString& label : kLabels.mid(1)) TypeScan(field, label);
          TryEverythingElse(screen);
        });
        ScanInto(field, kLabels.first());
        QVERIFY(WaitForTasks());
        if (held) return;
        // Nothing was asked of the server: the rest goes as calmly as above.
        for (const QString& label : kLabels.mid(1)) {
          if (!field->isVisible()) break;
          ScanInto(field, label);
          QVERIFY(WaitForTasks());
        }
      });
    } else {
      const auto prepare = [](TWorkScreen* screen) {
        if (QLineEdit* field = Fields(screen).value(0)) {
          ScanInto(field, kLabels.first());
          QVERIFY(WaitForTasks());
        }
      };
      calm = Run(opening, [&](TWorkScreen* screen) {
        prepare(screen);
        if (QPushButton* button = ActionButtons(screen).value(index)) QTest::mouseClick(button, Qt::LeftButton);
      });
      fast = Run(opening, [&](TWorkScreen* screen) {
        prepare(screen);
        QPushButton* button = ActionButtons(screen).value(index);
        if (!button) return;
        peer->holdNextRequest([screen] { TryEverythingElse(screen); });
        const qsizetype boxes = dialogs.Messages().size() + dialogs.Confirmations().size();
        QTest::mouseClick(button, Qt::LeftButton);
        // The glove's second tap lands where the button was, unless a box or another screen
        // now covers it.
        if (button->isVisible() && dialogs.Messages().size() + dialogs.Confirmations().size() == boxes)
          QTest::mouseClick(button, Qt::LeftButton);
      });
    }
    QCOMPARE(fast, calm);
  }
};

QTEST_MAIN(TestFastWorker)
#include "test_fast_worker.moc"
