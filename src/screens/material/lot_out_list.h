#pragma once
// What Other Outbound and Cancel Material share: lots scanned into one list, a supplier chosen
// from the enterprise system's list (typed, searched or picked), a reason, a free comment, and
// one commit that carries the whole list.
#include <QComboBox>

#include "core/text.h"
#include "shell/controls.h"
#include "shell/grid_rows.h"
#include "shell/screen.h"

class TLotOutScreen : public TWorkScreen {
  Q_OBJECT
 public:
  TLotOutScreen(const QMetaObject& screenClass, const QString& baseTitle, const QString& category);

  QLineEdit* editBarcode;
  TGrid* gridLotList;
  QLineEdit* editComment;
  QComboBox* cmbEditSupplier;
  QComboBox* listBoxSupplier;  // hidden: the full supplier list the search filters

  // Columns of gridLotList: the fields of the lots scanned, which both screens' answers share.
  static constexpr auto kLotColumns = RecordColumns<TOtherOutboundMaterialSelectLotR>();
  enum { COL_LOT = kLotColumns["LOT"], COL_PQS = kLotColumns["PQS"], COL_BOX_PQS = kLotColumns["BOX_PQS_ID"] };

 protected:
  // Appends the looked-up lots; a lot already listed (a box scanned after one of its lots) is skipped.
  template <class TLots>
  bool AddLots(const TLots& lots) {
    for (const auto& lot : lots) {
      if (FindRowEqual(gridLotList, COL_LOT, lot.R_LOT) >= 0) continue;
      gridLotList->AppendRow(GridRow<kLotColumns>(lot));
    }
    return true;
  }

  // "code.name" texts of a code list, field by field.
  template <class TRows, class TCode, class TName>
  static QStringList CodeTexts(const TRows& rows, TCode code, TName name) {
    QStringList texts;
    for (const auto& row : rows) texts << row.*code + QLatin1Char('.') + row.*name;
    return texts;
  }
  void FillSuppliers(const QStringList& texts);
  // A code list whose blank first item is chosen.
  static void FillChoosingBlank(QComboBox* box, const QStringList& texts);
  // The code of the chosen item; empty when nothing (or the blank item) is chosen.
  static QString ChosenCode(const QComboBox* box);
  // The code of the supplier text, typed or picked; empty when blank.
  QString SupplierCode() const;

  // The scan: a label whose lot, PQS or box PQS is listed already is refused.
  void StartLotScan(std::function<bool(TTask&, const QString&)> lookup);
  // The checks before the commit: lots listed, a typed supplier that is on the list, a lot list.
  bool CheckCommit();
  // The supplier list, reset: no supplier chosen or typed, every supplier offered again.
  void ClearSupplier();

 private:
  void TaskCmbEditSupplierKeyDown();
};
