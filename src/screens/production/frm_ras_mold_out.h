/*
 * Declares the outbound variant of the mould storage screen, with its own request and operation
 * pair for look-up and commit.
 */
#pragma once
// Mold Outbound: a mould leaves its storage, with an optional comment.
#include "screens/production/mold_storage_screen.h"

class TFrmRasMoldOut : public TMoldStorageScreen {
  Q_OBJECT
 public:
  explicit TFrmRasMoldOut(const QString& category);

  QLineEdit* editComment;
  // The base constructor receives both flags before they are initialised and may bind them, not
  // read them.
  TBusyFlag B_ActMoldOutboundSelectMoldNo{false};
  TBusyFlag B_ActMoldOutboundInsertExecution{false};

 protected:
  void FillLookUp(const QString& moldNo) override;
  bool ActLookUp() override { return ActMoldOutboundSelectMoldNo(); }
  void FillCommit(const QString& moldNo, const QString& assetCode, const QString& comment) override;
  bool ActCommit() override { return ActMoldOutboundInsertExecution(); }
  // The second argument is the comment; it stays unnamed because the closing message mentions the
  // mould alone.
  QString DoneText(const QString& moldNo, const QString&) const override {
    return MessageText(QStringLiteral("MouldTakenOut")).arg(moldNo);
  }

 private:
  bool ActMoldOutboundSelectMoldNo();
  bool ActMoldOutboundInsertExecution();
};
