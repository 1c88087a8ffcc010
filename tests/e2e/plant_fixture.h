#pragma once
// What every end-to-end test needs: the real middle-server stand-in (marvolt-middle) started on
// free ports with a fresh sample plant, a fresh handheld profile pointing at it, the login screen,
// the worker's gestures, and the plant database read back afterwards.
//
//   #include "e2e/plant_fixture.h"
//   class TestX : public TPlantTest {             // or a TPlantFixture member of any test class
//     void initTestCase() { StartSignedIn(); }
//     void cleanupTestCase() { plant.Stop(); }
//   ... plant.Click("btnMainInv"); plant.Scan(screen->editBarcode, label);
//   QCOMPARE(plant.Rows("SELECT slcode FROM lot WHERE lot_id = ?", {"M0000002"}), ...);
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include "shell/forms.h"
#include "shell/menus.h"
#include "support/cue_recorder.h"
#include "support/screen_harness.h"

class TFrmBase;
class TGrid;

class TPlantFixture {
 public:
  TPlantFixture() = default;
  TPlantFixture(const TPlantFixture&) = delete;
  TPlantFixture& operator=(const TPlantFixture&) = delete;
  ~TPlantFixture() { Stop(); }

  // Starts the server, writes the handheld's settings file (the server's address, English, no
  // sound files) and opens the login screen; false with the reason in Fault() when it cannot.
  bool Start();
  void Stop();
  QString Fault() const { return FFault; }

  QString DatabasePath() const { return FDir.filePath(QStringLiteral("plant.db")); }
  QString DownloadSite() const { return FDownloadSite; }
  TFrmBase* LoginScreen() const { return FLogin; }

  // The worker's gestures, each waiting until every task it started has ended: the id and password
  // typed into the fields tapped, then a tap on Login; a tap on a visible, enabled button of the
  // screen in front; a label scanned where the screen has put the focus, which must be awaited (the
  // field the test names), the label's keys and Enter typed into the focus as a scanner gun does.
  void Login(const QString& id, const QString& password) const;
  void Click(const QString& buttonName) const;
  void Scan(QWidget* awaited, const QString& label) const;
  // A field the worker taps and types into (a rack, a comment), without Enter.
  void Type(QWidget* field, const QString& text) const;
  // A tap on a combo box, then on its choice of that code in the list it opens.
  void Choose(QComboBox* combo, const QString& code) const;

  // From the main menu through an area menu to a work screen: the screen of type T in front, or
  // null.
  template <class T>
  T* OpenFromMenu(const QString& area, const QString& entry) const {
    FormManager().ReturnToForm(QStringLiteral("FrmMenuMain"));
    if (!WaitForTasks() || !FrontScreen<TFrmMenuMain>()) return nullptr;
    Click(area);
    Click(entry);
    return FrontScreen<T>();
  }

  // Rows of a query on the plant database as it is now (read-only), every value as text.
  QList<QStringList> Rows(const QString& sql, const QVariantList& binds = {}) const;

 private:
  QTemporaryDir FDir;
  QProcess FMiddle;
  QString FDownloadSite;
  QString FFault;
  TFrmBase* FLogin = nullptr;
};

// A test class with the plant, its boxes and sound cues recorded.
class TPlantTest : public QObject {
  Q_OBJECT

 protected:
  // The handheld's style, the plant started, its server found and user signed in: the main menu
  // is in front. A failure fails the test case.
  void StartSignedIn(const QString& user = QStringLiteral("demo"), const QString& password = QStringLiteral("demo1234"));
  // Forgets the sound cues and boxes so far.
  void Forget() {
    cues.Clear();
    dialogs.Clear();
  }

  TRecordCues cues;
  TRecordDialogs dialogs;
  TPlantFixture plant;
};
