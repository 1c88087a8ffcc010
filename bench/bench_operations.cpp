// Figures for the operations: turning a large answer into result records, against a bare
// RapidJSON parse of the same bytes; and one run function's exchange with a loopback middle
// server, against a minimal blocking socket POST of the same request.
#include <rapidjson/document.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "client/operation_steps.h"
#include "core/session.h"
#include "support/pda_peer.h"
#include "timing.h"

namespace {
using Op::MaterialMovementSelectBarcode;
const QString kFunction = QLatin1String(MaterialMovementSelectBarcode::kRow.function);

// One answer row shaped like a scanned lot of the material movement screen.
QStringList LotRow(int i) {
  const QString lot = QStringLiteral("CMM24041%1").arg(i, 5, 10, QLatin1Char('0'));
  return {JsonString("2024-04-18"),
          JsonString("1000"),
          JsonString("4800"),
          JsonString("910088"),
          QStringLiteral("100.5"),
          JsonString(lot),
          JsonString("P910088Q100S" + lot.mid(3)),
          JsonString("116165"),
          JsonString("Sample Supplier Co."),
          JsonString("JYRBB00421Y0-Q"),
          JsonString("ROH"),
          JsonString("B" + lot),
          JsonString("P910088Q100S" + lot.mid(3)),
          JsonString("MI"),
          JsonString("admin"),
          JsonString("2025-03-13 09:12:45"),
          QStringLiteral("null")};
}

// The two timings, then the goal's line: its label and the ratio last.
void Report(const char* what, double ours, const char* baseline, double theirs, const char* label) {
  std::printf("%-44s median %9.3f ms\n%-44s median %9.3f ms\n%s %.2f\n\n", what, ours, baseline, theirs, label,
              ours / theirs);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  G_PLANT = QStringLiteral("6020");
  G_PDA_ID = QStringLiteral("PDA07");

  // Decoding: 10,000 rows of 17 columns from the body bytes to result records.
  QList<QStringList> rows;
  for (int i = 0; i < 10000; ++i) rows.append(LotRow(i));
  TPdaAnswer answer;
  answer.rows = rows;
  const QByteArray body = answer.Envelope(kFunction, {QStringLiteral("6020"), QStringLiteral("B1")});
  const TMaterialMovementSelectBarcodeP request(0);
  qsizetype decoded = 0;
  // As in a run function, each decoding is handed an answer of its own, as the network gives it.
  constexpr int kDecodings = 41;
  QList<QByteArray> received;
  for (int i = 0; i < kDecodings; ++i) received.append(QByteArray(body.constData(), body.size()));
  const auto [records, dom] = MediansInTurnsMs(
      kDecodings,
      [&] { decoded = AnswerOf<MaterialMovementSelectBarcode>(request, ParsePdaResponse(received.takeLast())).size(); },
      [&] {
        rapidjson::Document document;
        document.Parse(body.constData(), size_t(body.size()));
        if (document.HasParseError()) std::abort();
      });
  for (int i = 0; i < 15; ++i) received.append(QByteArray(body.constData(), body.size()));
  const double envelopeReading = MedianMs(15, [&] { ParsePdaResponse(received.takeLast()); });
  const TPdaResponse envelope = ParsePdaResponse(body);
  const double rowsToRecords = MedianMs(15, [&] { AnswerOf<MaterialMovementSelectBarcode>(request, envelope); });
  std::printf("answer of %lld records, %lld bytes\n", qlonglong(decoded), qlonglong(body.size()));
  Report("bytes to result records", records, "bare RapidJSON DOM parse", dom, "P2 decode ratio:");
  std::printf("of which bytes to envelope rows:      median %9.3f ms\n", envelopeReading);
  std::printf("of which envelope rows to records:   median %9.3f ms\n\n", rowsToRecords);

  // Exchange: one run function against a minimal blocking POST of the same bytes.
  TPdaPeer peer;
  peer.Answer(kFunction, TPdaAnswer({LotRow(1)}));
  const auto scan =
      ParamMaterialMovementSelectBarcode(QStringLiteral("B1"), QStringLiteral("910088"), QStringLiteral("1000"));
  RunMaterialMovementSelectBarcode(*scan);
  const QByteArray requestBody = peer.LastRequest().http.body;
  const QByteArray post =
      "POST /pda/ HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(peer.Server().Port()) +
      "\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length: " + QByteArray::number(requestBody.size()) +
      "\r\nConnection: close\r\n\r\n" + requestBody;
  const auto blockingPost = [&] {
    QTcpSocket connection;
    connection.connectToHost(QStringLiteral("127.0.0.1"), peer.Server().Port());
    if (!connection.waitForConnected(kExchangeTimeoutMs)) std::abort();
    connection.write(post);
    // The whole answer: its head, then as many body bytes as Content-Length says.
    QByteArray received;
    qsizetype expected = -1;
    while (expected < 0 || received.size() < expected) {
      if (!connection.waitForReadyRead(kExchangeTimeoutMs)) std::abort();
      received += connection.readAll();
      const qsizetype headEnd = received.indexOf("\r\n\r\n");
      if (expected < 0 && headEnd >= 0) {
        const qsizetype at = received.toLower().indexOf("content-length:");
        expected = headEnd + 4 + received.mid(at + 15, received.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
      }
    }
  };
  // Timed apart, not in turns: Qt's HTTP thread is still closing the last exchange's connection
  // when a POST in turn would start, and the POST would pay for it.
  const double run = MedianMs(200, [&] { RunMaterialMovementSelectBarcode(*scan); });
  const double socket = MedianMs(200, blockingPost);
  Report("Run round trip (200 calls)", run, "blocking socket POST (200 calls)", socket, "P1 exchange ratio:");
  return 0;
}
