#pragma once
// Answers of the scripted middle server that several screen tests share.
#include <QStringList>

#include "support/pda_peer.h"

// A lot of the outbound look-ups (Other Outbound, Cancel Material: 17 columns), in box boxPqs.
inline QStringList OutRow(const QString& lot, const QString& boxPqs = {}) {
  return JsonStrings({lot, "PQS-" + lot, "KM-C30002", "Connector", "RESIN"})
         << "100"
         << JsonStrings({"1000", "Main", "116300", "Hanbit", "HB-1", "demo", "2026-12-01", "", boxPqs, "MI", "In stock"});
}

// The outbound look-up: a label of a lot "N..." names that lot; any other, the box BOX-1 of M1 and M2.
inline TPdaAnswer OutLotsOfLabel(const TPdaRequest& request) {
  const QString label = request.fparam.split(';').value(1);
  if (label.startsWith('N')) return {OutRow(label)};
  return {OutRow("M1", "BOX-1"), OutRow("M2", "BOX-1")};
}
