/*
 * Checks the message and server error lookups in two ways: a few fixed texts per language, and a
 * sweep over the catalogue resources themselves. The lookups take no language argument; they
 * follow the global G_LANG, so each case sets it before calling. The sweeps parse the
 * tab-separated resources independently of the lookups, then compare every cell with what the
 * lookup returns. A last sweep compares the language columns with each other and never calls the
 * lookups.
 */
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "core/messages.h"
#include "core/session.h"

namespace {
// The order is that of the catalogue's text columns: language i stands in column i + 1, after the
// key, so "vi" (index 2) is read from column 3. Reordering this list alone would break the sweeps.
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("ko"), QStringLiteral("vi")};

// The rows of a catalogue resource as a translator sees them: key, then one text per language.
QList<QStringList> CatalogueRows(const QString& resource) {
  // A resource that does not open gives an empty list, not a failure; the size check on the
  // message keys and the code list comparison then fail in its place.
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QList<QStringList> rows;
  // The tab split keeps empty parts, so an untranslated cell or a stray tab still shows in the
  // row's size or as an empty text. "K\ta\t\tc" gives four parts, the third empty.
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) rows.append(line.split(QLatin1Char('\t')));
  return rows;
}

// Keeps file order and duplicates, which the callers rely on to check both. A split line has at
// least one part, so first() always finds one.
QStringList KeysOf(const QList<QStringList>& rows) {
  QStringList keys;
  for (const QStringList& row : rows) keys.append(row.first());
  return keys;
}
}  // namespace

class TestMessages : public QObject {
  Q_OBJECT
  QString FSavedLanguage;

 private slots:
  // QtTest runs this before every test function and every data row, and cleanup after each, also
  // when a check has failed and left the function early. A language set in the middle of a loop
  // therefore does not leak into the next case.
  void init() { FSavedLanguage = G_LANG; }
  void cleanup() { G_LANG = FSavedLanguage; }

  void messageText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The row is named after language and key, as in "ko NoData", so a failure tells which text is
    // wrong.
    const auto row = [](const char* language, const char* key, const QString& expected) {
      QTest::addRow("%s %s", language, key) << QString::fromUtf8(language) << QString::fromUtf8(key) << expected;
    };
    row("en", "NoData", "No data found.");
    row("ko", "NoData", "조회된 데이터가 없습니다.");
    row("vi", "NoData", "Không tìm thấy dữ liệu.");
    row("en", "TaskSuccess", "The task was completed successfully.");
    row("ko", "TaskSuccess", "작업을 성공적으로 완료하였습니다.");
    row("vi", "TaskSuccess", "Nhiệm vụ đã được hoàn thành thành công.");
    row("en", "WantToClose", "Do you really want to close this screen?");
    row("ko", "WantToClose", "창을 닫으시겠습니까?");
    row("vi", "WantToClose", "Bạn có thực sự muốn đóng màn hình này không?");
    row("en", "NoSoundFile", "There are no music files.");
    row("en", "ErrorIntegrity", "IntegrityError");
    // status names
    row("en", "INV:mm_meterial:MI", "[stock] Items in stock");
    row("ko", "INV:mm_meterial:MI", "[stock] 입하완료");
    row("vi", "INV:mm_meterial:MI", "[stock] Các mặt hàng trong kho");
    row("en", "INV:mm_out:Y", "[out] Material withdrawal confirmed");
    row("ko", "INV:mm_out:Y", "[out] 생산자재창고 불출확인");
    row("vi", "INV:mm_out:Y", "[out] Xác nhận xuất kho vật tư sản xuất");
    row("en", "INV:pr_mm_in:N", "[prin] Awaiting material input");
    row("en", "SHP:sd_meterial:RW", "[stock] Waiting for import inspection");
    // The whole key counts, not its last part: RW is known under SHP:sd_meterial, while the same
    // stock text under INV:mm_meterial belongs to QW. The row for INV:mm_meterial:RW below finds
    // nothing.
    row("en", "INV:mm_meterial:QW", "[stock] Waiting for import inspection");
    row("ko", "MM_RECEIPT_PLAN:STEP:I", "처리중");
    row("vi", "MM_RECEIPT_PLAN:STEP:I", "Xử lý");
    // injection moulding, not the old mistranslation
    row("en", "ET_MST_MOLD:DIVISION:SC", "Injection");
    row("ko", "ET_MST_MOLD:DIVISION:SC", "사출");
    row("vi", "ET_MST_MOLD:DIVISION:SC", "Ép phun");
    // the IQC screen's refusal of a lot that is not waiting for import inspection
    row("en", "OnlyRw", "Only lots waiting for import inspection (RW) can be designated for IQC.");
    row("ko", "OnlyRw", "수입검사대기(RW) 상태의 Lot만 IQC 대상으로 지정할 수 있습니다.");
    row("vi", "OnlyRw", "Chỉ lô đang chờ kiểm tra đầu vào (RW) mới được chỉ định IQC.");
    // what is not in the catalogue shows itself
    row("en", "INV:mm_meterial:RW", "INV:mm_meterial:RW");
    row("ko", "NoSuchKey", "NoSuchKey");
    // Keys are matched with their letter case, and so are language codes: "EN" below finds
    // nothing.
    row("en", "nodata", "nodata");
    // An unknown language does not fall back to English; the key comes back even though the
    // catalogue has it.
    row("fr", "WantToClose", "WantToClose");
    row("", "NoData", "NoData");
    row("EN", "NoData", "NoData");
  }
  void messageText() {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    G_LANG = language;
    QCOMPARE(MessageText(key), expected);
  }

  // The key looked up is prefix followed by code: "MM_OUT_PLAN:STEP:" and "R" give
  // "MM_OUT_PLAN:STEP:R". On a miss the bare code comes back, without the prefix, unlike
  // MessageText, which returns the full key.
  void messageTextPrefixed_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("known") << "en"
                           << "R"
                           << "MM_OUT_PLAN:STEP:"
                           << "Plan registration";
    QTest::newRow("known ko") << "ko"
                              << "I"
                              << "MM_RECEIPT_PLAN:STEP:" << QStringLiteral("처리중");
    QTest::newRow("mould division vi") << "vi"
                                       << "SC"
                                       << "ET_MST_MOLD:DIVISION:" << QStringLiteral("Ép phun");
    QTest::newRow("unknown code") << "en"
                                  << "X"
                                  << "MM_OUT_PLAN:STEP:"
                                  << "X";
    // Nothing to look up gives an empty text, not the prefix.
    QTest::newRow("empty code") << "en"
                                << ""
                                << "MM_OUT_PLAN:STEP:"
                                << "";
    QTest::newRow("unknown language") << "fr"
                                      << "R"
                                      << "MM_OUT_PLAN:STEP:"
                                      << "R";
  }
  void messageTextPrefixed() {
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    G_LANG = language;
    QCOMPARE(MessageTextPrefixed(code, prefix), expected);
  }

  void serverErrorText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Must stay the same text as the one serverErrorText passes in, since the rows expect it back
    // on a miss.
    const QString fallback = QStringLiteral("server says no");
    // 80059 is the one gap in the range of codes, so it gives the fallback in every language.
    for (const QString& language : kLanguages + QStringList{QStringLiteral("fr")})
      QTest::addRow("80059 %s", qPrintable(language)) << language << "80059" << fallback;
    QTest::newRow("80064 en") << "en"
                              << "80064"
                              << "This is a different process barcode.";
    QTest::newRow("80001 ko") << "ko"
                              << "80001" << QStringLiteral("존재하지 않는 ID 입니다.");
    QTest::newRow("80001 vi") << "vi"
                              << "80001" << QStringLiteral("ID này không tồn tại.");
    QTest::newRow("80002 ko") << "ko"
                              << "80002" << QStringLiteral("비밀번호가 다릅니다.");
    QTest::newRow("80002 vi") << "vi"
                              << "80002" << QStringLiteral("Mật khẩu của bạn khác.");
    QTest::newRow("80052 ko") << "ko"
                              << "80052" << QStringLiteral("조회된 데이터가 없습니다.");
    QTest::newRow("80052 vi") << "vi"
                              << "80052" << QStringLiteral("Không tìm thấy dữ liệu.");
    // A code that is in the catalogue still gives the server's own text when the language is
    // unknown.
    QTest::newRow("80001 fr") << "fr"
                              << "80001" << fallback;
    // One past the last code, 80065.
    QTest::newRow("80066") << "en"
                           << "80066" << fallback;
    QTest::newRow("no code") << "ko"
                             << "" << fallback;
  }
  void serverErrorText() {
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    G_LANG = language;
    QCOMPARE(ServerErrorText(code, QStringLiteral("server says no")), expected);
  }

  // Every key and every code reads as a real text in all three languages: a forgotten or
  // copied-over translation, a stray tab or a duplicated row shows here.
  void everyMessageIsTranslated() {
    const QList<QStringList> rows = CatalogueRows(QStringLiteral(":/resources/messages.tsv"));
    const QStringList keys = KeysOf(rows);
    QVERIFY(keys.size() >= 117);  // the status names, the message keys and "OnlyRw"
    // A set drops repeats, so a duplicated key makes it smaller than the list.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QVERIFY(keys.contains(QStringLiteral("OnlyRw")));
    for (const QStringList& row : rows) {
      const QString& key = row.first();
      QVERIFY2(row.size() == 1 + kLanguages.size(), qPrintable(key));
      for (int column = 0; column < kLanguages.size(); ++column) {
        G_LANG = kLanguages[column];
        const QString& text = row.value(1 + column);
        // A text of blanks alone fails too, as trimming changes it.
        QVERIFY2(!text.isEmpty() && text == text.trimmed(), qPrintable(G_LANG + QLatin1Char(' ') + key));
        QCOMPARE(MessageText(key), text);
      }
    }
  }

  void everyServerErrorIsTranslated() {
    QStringList expectedCodes;
    for (int code = 80001; code <= 80065; ++code)
      if (code != 80059) expectedCodes.append(QString::number(code));
    const QList<QStringList> rows = CatalogueRows(QStringLiteral(":/resources/server_errors.tsv"));
    // Compares the lists in order, so a missing, extra, repeated or misplaced code fails. The
    // range holds 65 codes less one, 64 rows.
    QCOMPARE(KeysOf(rows), expectedCodes);
    for (const QStringList& row : rows) {
      QVERIFY2(row.size() == 1 + kLanguages.size(), qPrintable(row.first()));
      for (int column = 0; column < kLanguages.size(); ++column) {
        G_LANG = kLanguages[column];
        const QString& text = row.value(1 + column);
        QVERIFY2(!text.isEmpty() && text == text.trimmed(), qPrintable(G_LANG + QLatin1Char(' ') + row.first()));
        // With an empty fallback a missed lookup returns an empty text, which cannot equal the
        // cell just found to be non-empty.
        QCOMPARE(ServerErrorText(row.first(), QString()), text);
      }
    }
  }

  // Translations are written, not copied from the English column; status names keep their
  // bracketed group in every language.
  void translationsAreOwnTextsAndKeepStatusGroups() {
    // Keys whose text may be the same in every language; they skip only the comparison with
    // English, not the group check.
    const QStringList sameInAllLanguages = {QStringLiteral("ET_MST_MOLD:DIVISION:AS")};
    const QRegularExpression statusGroup(QStringLiteral(R"(^\[(stock|out|prin)\] )"));
    for (const QString& resource :
         {QStringLiteral(":/resources/messages.tsv"), QStringLiteral(":/resources/server_errors.tsv")}) {
      for (const QStringList& row : CatalogueRows(resource)) {
        const QString& key = row.first();
        const QString& english = row.value(1);
        if (!sameInAllLanguages.contains(key)) {
          QVERIFY2(row.value(2) != english, qPrintable(QStringLiteral("ko ") + key));
          QVERIFY2(row.value(3) != english, qPrintable(QStringLiteral("vi ") + key));
        }
        // The match includes the brackets and the blank after them, as in "[stock] ". Without a
        // group it is empty, and every text starts with an empty string, so plain messages pass.
        const QString group = statusGroup.match(english).captured();
        QVERIFY2(row.value(2).startsWith(group) && row.value(3).startsWith(group), qPrintable(key));
      }
    }
  }
};

// Runs on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
