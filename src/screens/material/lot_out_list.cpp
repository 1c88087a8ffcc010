/*
 * Common part of screens that collect scanned lots in a grid and take a comment and a supplier.
 * The hidden listBoxSupplier keeps the full supplier list, while cmbEditSupplier shows all of it
 * or just the matches of a search. FillSuppliers has to run before a search or a supplier check
 * can find anything. A screen passes its own lookup to StartLotScan, and CheckCommit tells whether
 * the collected data may be committed.
 */
#include "screens/material/lot_out_list.h"

#include <QKeyEvent>

#include "core/text.h"
#include "shell/dialogs.h"

TLotOutScreen::TLotOutScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category)
    : TWorkScreen(screenClass, baseTitle, category) {
  editBarcode = Named<QLineEdit>("editBarcode");
  AddFieldRow(QStringLiteral("lblCaptionBarcode"), QStringLiteral("Lot ID"), editBarcode, editBarcode);
  gridLotList = new TGrid(QStringLiteral("gridLotList"), kLotColumns, this);
  // Taking the columns from the grid itself means that one added to kLotColumns is refused as
  // well.
  for (int col = 0; col < gridLotList->columnCount(); ++col) gridLotList->FRefusedColumns << col;
  layContent->addWidget(gridLotList, 1);
  editComment = Named<QLineEdit>("editComment");
  AddFieldRow(QStringLiteral("lblCaptionComment"), QStringLiteral("Comment"), editComment, editComment);
  cmbEditSupplier = Named<QComboBox>("cmbEditSupplier");
  cmbEditSupplier->setEditable(true);
  cmbEditSupplier->setInsertPolicy(QComboBox::NoInsert);
  cmbEditSupplier->setCompleter(nullptr);  // the search below filters; no completion overwrites what is typed
  listBoxSupplier = Named<QComboBox>("listBoxSupplier", this);
  listBoxSupplier->hide();
  // Enter searches; the key is taken on its way to the box, which has the focus (its field is its
  // focus proxy's), so that the box does not also act on it and put back the text of its current
  // item.
  struct TEnterFilter : QObject {
    TLotOutScreen* screen;
    explicit TEnterFilter(TLotOutScreen* s) : QObject(s), screen(s) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != QEvent::KeyPress) return false;
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Qt reports the main Enter key and the keypad's as different keys, so both are tested.
      // Returning false lets other events through to the box; true below stops the key here.
      if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
      screen->TaskCmbEditSupplierKeyDown();
      return true;
    }
  };
  // Installing a filter does not pass on its ownership; the filter is a child of the screen and is
  // deleted with it.
  cmbEditSupplier->installEventFilter(new TEnterFilter(this));
}

void TLotOutScreen::FillSuppliers(const QStringList& texts) {
  FillItems(listBoxSupplier, texts, true);
  FillItems(cmbEditSupplier, texts, true);
}

void TLotOutScreen::FillChoosingBlank(QComboBox* box, const QStringList& texts) {
  FillItems(box, texts, true);
  box->setCurrentIndex(0);
}

QString TLotOutScreen::ChosenCode(const QComboBox* box) {
  return IsComboBlank(box) ? QString() : CodePart(box->currentText());
}

// Unlike ChosenCode, this also has to deal with typed text, so the result may be a code that no
// supplier has; CheckCommit tests for that.
QString TLotOutScreen::SupplierCode() const {
  const QString text = cmbEditSupplier->currentText().trimmed();
  return IsBlank(text) ? QString() : CodePart(text);
}

// Undoes a search by copying the full list back. With a blank, A and B in the hidden list, the
// blank is dropped, A and B are passed on, and FillItems puts the blank in front again. An empty
// hidden list gives an empty box without a blank.
void TLotOutScreen::ClearSupplier() {
  QStringList all;
  for (int i = 0; i < listBoxSupplier->count(); ++i) all << listBoxSupplier->itemText(i);
  if (!all.isEmpty()) all.removeFirst();  // the blank item, added again
  FillItems(cmbEditSupplier, all, listBoxSupplier->count() > 0);
  cmbEditSupplier->setEditText(QString());
}

void TLotOutScreen::TaskCmbEditSupplierKeyDown() {
  StartLockedTask([this](TTask& task) {
    const auto [typed, count] = task.Ui([this] {
      const QString typed = cmbEditSupplier->currentText();
      const QString needle = typed.trimmed().toLower();
      QStringList matching;
      // An empty search offers every supplier again.
      for (int i = 0; i < listBoxSupplier->count(); ++i) {
        const QString item = listBoxSupplier->itemText(i);
        // Both sides are in lower case and the text may stand anywhere in the item: "ab" finds
        // "Cable". The blank item is left out of an empty search.
        if (needle.isEmpty() ? !item.isEmpty() : item.toLower().contains(needle)) matching << item;
      }
      // The typed text was saved above, because refilling the box can change what its edit field
      // shows.
      FillItems(cmbEditSupplier, matching, false);
      return std::pair{typed, int(matching.size())};
    });
    task.Ui([&, typed = typed, count = count] {
      PlayCue(Cue::Dding);
      Dialogs().ShowMessage(
          InfoMessage(QStringLiteral("Search"), typed + QStringLiteral(", count: ") + QString::number(count)));
      // A single match is selected at once. With none or several, the typed text is put back, so
      // it can be corrected or a match tapped.
      if (count == 1)
        cmbEditSupplier->setCurrentIndex(0);
      else
        cmbEditSupplier->setEditText(typed);
      editBarcode->setFocus();  // the supplier is chosen by a tap; the next scan is a lot
    });
  });
}

void TLotOutScreen::StartLotScan(std::function<bool(TTask&, const QString&)> lookup) {
  StartScanTask({.edit = editBarcode,
                 .check =
                     [this](const QString& barcode) {
                       // A lot can be scanned by any of three values, so each column is searched;
                       // otherwise a second label of a listed lot would pass this check.
                       for (int col : {COL_BOX_PQS, COL_PQS, COL_LOT})
                         if (FindRowEqual(gridLotList, col, barcode) >= 0)
                           return Refuse(QStringLiteral("ExistBarcode"), editBarcode);
                       return true;
                     },
                 .lookup = std::move(lookup),
                 .emptyKey = QStringLiteral("EmptyBarcode"),
                 .listedIn = gridLotList,
                 .listedColumn = COL_LOT});
}

bool TLotOutScreen::CheckCommit() {
  if (IsGridEmpty(gridLotList)) return Refuse(QStringLiteral("NoScanBarcode"), nullptr);
  const QString supplier = SupplierCode();
  // An empty supplier is allowed. A given one is checked against the hidden full list, because the
  // visible box may hold only the matches of the last search.
  if (!supplier.isEmpty() && !ListHasCode(listBoxSupplier, supplier))
    return Refuse(QStringLiteral("DataNotRegisteredCombo"), cmbEditSupplier);
  // The grid has rows at this point, so this catches rows that yield no lot value to send.
  if (JoinColumn(gridLotList, COL_LOT).isEmpty()) return Refuse(QStringLiteral("FailMakeData"), nullptr);
  return true;
}
