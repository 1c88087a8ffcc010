/*
 * Declares the inbound variant of the mould storage screen, which overrides the look-up and commit
 * hooks and words the closing message.
 */
#pragma once
// Mold Inbound: a mould returns to storage, at the rack given as its save location.
#include "screens/production/mold_storage_screen.h"

class TFrmRasMoldIn : public TMoldStorageScreen {
  Q_OBJECT
 public:
  explicit TFrmRasMoldIn(const QString& category);

  QLineEdit* editSaveLocation;
  // Both flags are passed to the base constructor, which runs before they are initialised, so the
  // base may bind them there but must not read them.
  TBusyFlag B_ActMoldInboundSelectMoldNo{false};
  TBusyFlag B_ActMoldInboundInsertExecution{false};

 protected:
  void FillLookUp(const QString& moldNo) override;
  bool ActLookUp() override { return ActMoldInboundSelectMoldNo(); }
  void FillCommit(const QString& moldNo, const QString& assetCode, const QString& rack) override;
  bool ActCommit() override { return ActMoldInboundInsertExecution(); }
  // The rack may be empty: mould M1 without a rack gives MouldStored with M1, and with rack R2 it
  // gives MouldStoredOn with both.
  QString DoneText(const QString& moldNo, const QString& rack) const override {
    return rack.isEmpty() ? MessageText(QStringLiteral("MouldStored")).arg(moldNo)
                          : MessageText(QStringLiteral("MouldStoredOn")).arg(moldNo, rack);
  }

 private:
  bool ActMoldInboundSelectMoldNo();
  bool ActMoldInboundInsertExecution();
};
