// Figures for the memory one large answer takes while it is decoded: the peak of the process
// (its resident set) over the answer's own bytes, and the heap in use after each step of a run
// function. Runs alone in its process, so that the peak belongs to this answer.
#include <malloc.h>
#include <sys/resource.h>
#include <QCoreApplication>
#include <cstdio>

#include "client/operation_steps.h"
#include "core/session.h"

namespace {
using Op::MaterialMovementSelectBarcode;

// Heap bytes in use now (small blocks and mapped large ones).
double HeapMb() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1 << 20);
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}

// An answer of the material movement scan with rows shaped like real lots, about targetBytes
// long, written straight into one buffer so that no large temporary inflates the peak before the
// decoding starts.
QByteArray LargeAnswer(qsizetype targetBytes) {
  QByteArray data;
  data.reserve(targetBytes + 1024);
  int rows = 0;
  while (data.size() < targetBytes) {
    const QByteArray lot = "CMM24041" + QByteArray::number(rows).rightJustified(6, '0');
    const QByteArray values[] = {"\"2024-04-18\"",
                                 "\"1000\"",
                                 "\"4800\"",
                                 "\"910088\"",
                                 "100.5",
                                 '"' + lot + '"',
                                 "\"P910088Q100S" + lot.mid(3) + '"',
                                 "\"116165\"",
                                 "\"Sample Supplier Co.\"",
                                 "\"JYRBB00421Y0-Q\"",
                                 "\"ROH\"",
                                 "\"B" + lot + '"',
                                 "\"P910088Q100S" + lot.mid(3) + '"',
                                 "\"MI\"",
                                 "\"admin\"",
                                 "\"2025-03-13 09:12:45\"",
                                 "null"};
    data += rows ? ",{" : "{";
    for (int column = 0; column < 17; ++column) {
      if (column) data += ',';
      data += "\"FieldName_" + QByteArray::number(column).rightJustified(3, '0') + "\":" + values[column];
    }
    data += '}';
    ++rows;
  }
  QByteArray body;
  body.reserve(data.size() + 1024);
  body += R"({"Function Name":"fn_pda_material_movement_select_barcode_250604","Param List":["6020","B1"],)"
          R"("Request Time":"2025-06-05 08:30:00.000","Write Time":"2025-06-05 08:30:01.000","Duration":1.0,)"
          R"("Is Error":false,"Is Exception":false,"Exception Type":"","Exception Reason":"",)"
          R"("Exception NumStr":"","Message":"OK","Row Count":)" +
          QByteArray::number(rows) + R"(,"Column Count":17,"Data":[)";
  body += data;
  body += "]}";
  return body;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  G_PLANT = QStringLiteral("6020");
  const TMaterialMovementSelectBarcodeP request(0);

  QByteArray body = LargeAnswer(57 << 20);
  const double answerMb = double(body.size()) / (1 << 20);
  const double rssBefore = PeakRssMb();
  const double heapBefore = HeapMb();
  std::printf("answer of %.1f MB; heap in use after each step, over the answer's bytes:\n", answerMb);
  const auto step = [&](const char* what) {
    std::printf("  %-40s %6.2f x\n", what, (HeapMb() - heapBefore) / answerMb + 1);
  };

  qsizetype records = 0;
  {
    // As a run function reads it: the body handed over and read in place.
    const TPdaResponse envelope = ParsePdaResponse(std::move(body));
    step("envelope rows");
    records = AnswerOf<MaterialMovementSelectBarcode>(request, envelope).size();
  }
  std::printf("%lld records\n", qlonglong(records));
  std::printf("peak resident set over the answer's bytes: %.2f x\n", (PeakRssMb() - rssBefore) / answerMb + 1);
  return 0;
}
