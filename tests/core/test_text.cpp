/*
 * Checks the free functions that read and write barcode texts, yyMMdd dates, code and name pairs
 * and numbers. Each slot ending in _data fills a table, and Qt Test runs the slot of the same name
 * without that ending once per row. Number format and plant are global state, so rows that depend
 * on them set them before calling the function under test, and cleanup() puts the defaults back.
 * Functions that can fail do so by throwing TFailure or returning an empty optional, and the
 * tables say which rows must fail.
 */
#include <QtTest>

#include "core/messages.h"
#include "core/session.h"
#include "core/text.h"

// Locale names used by the tables: "C" writes "12.5", "de_DE" writes "12,5".
class TestText : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { G_LANG = QStringLiteral("en"); }
  // Qt Test calls this after every test function and every data row, so a row that chose de_DE or
  // another plant cannot change the outcome of the next one.
  void cleanup() {
    SetNumberLocale(QLocale::c());
    G_PLANT = kDefaultPlant;
  }

  // The check looks at the first S and the first Q only. In PS1Q5S9 the first S stands at index 1
  // and the first Q at index 3, so the text is refused here although ParsePqs reads it as item S1.
  // The two functions do not accept the same set of texts.
  void isPqs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("label") << "P910088Q100S2404187005" << true;
    // Five characters pass with nothing after the S; ParsePqs refuses this same text.
    QTest::newRow("shortest") << "P1Q1S" << true;
    QTest::newRow("too short") << "PQS" << false;
    QTest::newRow("lower-case p") << "p1Q1S1" << false;
    QTest::newRow("S before Q") << "P1S1Q1" << false;
    QTest::newRow("first S before first Q") << "PS1Q5S9" << false;
    QTest::newRow("no S") << "P1Q12345" << false;
    QTest::newRow("empty") << "" << false;
  }
  void isPqs() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsPqs(text), expected);
  }

  // The expected parts fit a split at the last Q and then at the first S after it. PABQ1Q5S9 gives
  // item ABQ1, quantity 5 and serial 9, while PA1Q2S3S4 keeps the later S inside the serial 3S4.
  // Rows that must fail name the message key, and their item, quantity and serial are fillers that
  // are not compared.
  void parsePqs_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failureKey");  // empty: the barcode parses
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("serial");
    QTest::newRow("label") << "C"
                           << "P910088Q100S2404187005"
                           << ""
                           << "910088" << 100.0 << "2404187005";
    QTest::newRow("item with S") << "C"
                                 << "PS1Q5S9"
                                 << ""
                                 << "S1" << 5.0 << "9";
    QTest::newRow("item with Q") << "C"
                                 << "PABQ1Q5S9"
                                 << ""
                                 << "ABQ1" << 5.0 << "9";
    QTest::newRow("serial with S") << "C"
                                   << "PA1Q2S3S4"
                                   << ""
                                   << "A1" << 2.0 << "3S4";
    QTest::newRow("decimal point") << "C"
                                   << "P9Q1.5S7"
                                   << ""
                                   << "9" << 1.5 << "7";
    QTest::newRow("decimal comma") << "de_DE"
                                   << "P9Q1,5S7"
                                   << ""
                                   << "9" << 1.5 << "7";
    // The quantity follows the regional format strictly: under de_DE the point is not a decimal
    // sign, so 1.5 must fail instead of turning into 15 or 1.5.
    QTest::newRow("point where comma is regional") << "de_DE"
                                                   << "P9Q1.5S7"
                                                   << "BarcodeNotNumber"
                                                   << "" << 0.0 << "";
    QTest::newRow("letters as quantity") << "C"
                                         << "P9QABS7"
                                         << "BarcodeNotNumber"
                                         << "" << 0.0 << "";
    // The last Q belongs to the serial here and no S follows it, so the text cannot be split and
    // fails as a whole instead of giving a wrong quantity.
    QTest::newRow("serial with Q") << "C"
                                   << "P1Q2S3Q4"
                                   << "BarcodeInvalid"
                                   << "" << 0.0 << "";
    QTest::newRow("empty quantity") << "C"
                                    << "PXQS12345"
                                    << "BarcodeInvalid"
                                    << "" << 0.0 << "";
    QTest::newRow("empty item") << "C"
                                << "PQ12S345"
                                << "BarcodeInvalid"
                                << "" << 0.0 << "";
    QTest::newRow("empty serial") << "C"
                                  << "P12Q34S"
                                  << "BarcodeInvalid"
                                  << "" << 0.0 << "";
    QTest::newRow("five characters") << "C"
                                     << "P1Q1S"
                                     << "BarcodeInvalid"
                                     << "" << 0.0 << "";
    QTest::newRow("no leading P") << "C"
                                  << "X1Q2S3"
                                  << "BarcodeInvalid"
                                  << "" << 0.0 << "";
    QTest::newRow("no Q") << "C"
                          << "P12S345"
                          << "BarcodeInvalid"
                          << "" << 0.0 << "";
  }
  // Both outcomes go through one body. A row with a failure key must not get past ParsePqs, and a
  // row without one must not reach the catch, where the failure's own text is printed as the
  // reason.
  void parsePqs() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, failureKey);
    SetNumberLocale(QLocale(locale));
    try {
      const TPqsBarcode barcode = ParsePqs(text);
      QVERIFY2(failureKey.isEmpty(), "the barcode was accepted");
      QTEST(barcode.item, "item");
      QTEST(barcode.quantity, "quantity");
      QTEST(barcode.serial, "serial");
    } catch (const TFailure& failure) {
      QVERIFY2(!failureKey.isEmpty(), qPrintable(failure.text));
      QCOMPARE(failure.text, MessageText(failureKey));
      QVERIFY(failure.text != failureKey);  // a real message, not the bare key
    }
  }

  // At plant 6020, a serial (the part after the last S) whose seventh character is 8 gets a second
  // 8 behind it and 116251 at the end: 2404188001 becomes 24041888001116251. Any other text must
  // come back unchanged, including one with no S or with a serial of only six characters.
  void normalizePqs_data() {
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relabelled") << "6020"
                                << "PA1Q10S2404188001"
                                << "PA1Q10S24041888001116251";
    QTest::newRow("seventh is the last") << "6020"
                                         << "PA1Q10S2404188"
                                         << "PA1Q10S24041888116251";
    QTest::newRow("seventh is not 8") << "6020"
                                      << "P910088Q100S2404187005"
                                      << "P910088Q100S2404187005";
    QTest::newRow("too short") << "6020"
                               << "PA1Q10S240418"
                               << "PA1Q10S240418";
    // The first S is part of the item. Counting seven characters from there would land outside the
    // serial, so only the last S may be the starting point.
    QTest::newRow("last S counts") << "6020"
                                   << "PS1Q5S2404188"
                                   << "PS1Q5S24041888116251";
    QTest::newRow("no S") << "6020"
                          << "P1Q2"
                          << "P1Q2";
    QTest::newRow("other plant") << "6010"
                                 << "PA1Q10S2404188001"
                                 << "PA1Q10S2404188001";
  }
  void normalizePqs() {
    QFETCH(QString, plant);
    QFETCH(QString, text);
    G_PLANT = plant;
    QTEST(NormalizePqs(text), "expected");
  }

  void isYymmdd_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("date") << "240418" << true;
    QTest::newRow("leap day") << "240229" << true;
    QTest::newRow("no leap day") << "230229" << false;
    QTest::newRow("five characters") << "24021" << false;
    // Exactly six characters are wanted, even when the first six form a date. DateOfYymmdd
    // differs: it accepts a longer serial and reads its beginning.
    QTest::newRow("seven characters") << "2402291" << false;
    QTest::newRow("month 13") << "241301" << false;
    QTest::newRow("day 0") << "240400" << false;
    QTest::newRow("letters") << "24AB18" << false;
    // A plain integer conversion would read +4 as month 4 and let this pass, so the characters
    // must be checked to be digits.
    QTest::newRow("sign") << "24+418" << false;
  }
  void isYymmdd() {
    QFETCH(QString, text);
    QTEST(IsYymmdd(text), "expected");
  }

  // Two-digit years must land in this century: 24 means 2024, whereas QDate's own yy format
  // defaults to the 1900s. A text longer than six characters is read by its first six, so
  // 2404187005 gives 18 April 2024.
  void dateOfYymmdd_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");  // invalid: the conversion fails
    QTest::newRow("date") << "240418" << QDate(2024, 4, 18);
    QTest::newRow("serial") << "2404187005" << QDate(2024, 4, 18);
    QTest::newRow("leap day") << "240229" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "230229" << QDate();
    QTest::newRow("letters") << "24AB18" << QDate();
    // The blank is not skipped: the first six characters are a blank and 24041, which is no date.
    QTest::newRow("blanks in front") << " 240418" << QDate();
  }
  void dateOfYymmdd() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    try {
      QCOMPARE(DateOfYymmdd(text), expected);
    } catch (const TFailure& failure) {
      QVERIFY2(!expected.isValid(), qPrintable(failure.text));
      QVERIFY(!failure.text.isEmpty());
    }
  }
  // The second text is nine characters long with its blanks, yet it must fail as too short, so
  // blanks at the ends do not count towards the six. The message is the same Korean sentence
  // although G_LANG is en.
  void dateOfYymmddTooShort() {
    for (const QString& text : {QStringLiteral("24041"), QStringLiteral("  24041  ")}) {
      try {
        DateOfYymmdd(text);
        QFAIL("a short text was read as a date");
      } catch (const TFailure& failure) {
        QCOMPARE(failure.text, QStringLiteral("yyMMdd 형식 6글자 문자열이 아닙니다."));
      }
    }
  }

  void dateText() {
    QCOMPARE(DateText(DateOfYymmdd(QStringLiteral("240418"))), QStringLiteral("2024-04-18"));
    QCOMPARE(DateText(QDate(2025, 1, 2)), QStringLiteral("2025-01-02"));
  }

  // The text is split at the first separator, so a.b.c gives a and b.c, and both parts lose the
  // blanks around them. Without a separator the whole trimmed text serves as code and as name.
  void codeAndName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("item") << "en.English"
                          << "en"
                          << "English";
    QTest::newRow("no separator") << "  ko  "
                                  << "ko"
                                  << "ko";
    QTest::newRow("two separators") << "a.b.c"
                                    << "a"
                                    << "b.c";
    QTest::newRow("blanks around both") << " W01 . Main store "
                                        << "W01"
                                        << "Main store";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
  }
  void codeAndName() {
    QFETCH(QString, text);
    QTEST(CodePart(text, QStringLiteral(".")), "code");
    QTEST(NamePart(text, QStringLiteral(".")), "name");
  }

  void blankAndDetail() {
    QVERIFY(IsBlank(QStringLiteral(" \t ")));
    QVERIFY(IsBlank(QString()));
    QVERIFY(!IsBlank(QStringLiteral(" x ")));
    QCOMPARE(WithDetail(QStringLiteral("Warehouse Move"), QStringLiteral("INV")), QStringLiteral("Warehouse Move (INV)"));
  }

  void numberText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << "C" << 100.0 << "100";
    QTest::newRow("fraction") << "C" << 12.5 << "12.5";
    QTest::newRow("small") << "C" << 0.001 << "0.001";
    QTest::newRow("negative") << "C" << -3.25 << "-3.25";
    // The sum is stored as 0.30000000000000004; writing at most 15 significant digits hides that
    // error from the user.
    QTest::newRow("15 digits") << "C" << 0.1 + 0.2 << "0.3";
    QTest::newRow("no grouping") << "C" << 1234567.0 << "1234567";
    QTest::newRow("huge") << "C" << 1e20 << "1e+20";
    QTest::newRow("comma") << "de_DE" << 12.5 << "12,5";
    QTest::newRow("comma, no grouping") << "de_DE" << 1234567.5 << "1234567,5";
  }
  // The locale is set before writing and stays for reading back, so the two functions are also
  // checked as a pair: what NumberText writes, ReadNumber must accept under the same locale.
  void numberText() {
    QFETCH(QString, locale);
    QFETCH(double, value);
    SetNumberLocale(QLocale(locale));
    QTEST(NumberText(value), "expected");
    const std::optional<double> readBack = ReadNumber(NumberText(value));
    QVERIFY(readBack);
    QCOMPARE(*readBack, value);  // fuzzy: 15 digits give the value back
  }

  void readNumber_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("expected");
    QTest::newRow("whole") << "C"
                           << "100" << true << 100.0;
    QTest::newRow("point") << "C"
                           << "1.5" << true << 1.5;
    QTest::newRow("blanks around") << "C"
                                   << " 7 " << true << 7.0;
    QTest::newRow("comma") << "de_DE"
                           << "1,5" << true << 1.5;
    // Under de_DE the point groups thousands, so a lenient reader would return 1500 for what may
    // have been meant as 1.5. Grouping signs are refused altogether, as the row with 1,500 under C
    // shows.
    QTest::newRow("point under comma") << "de_DE"
                                       << "1.500" << false << 0.0;
    QTest::newRow("comma under point") << "C"
                                       << "1,500" << false << 0.0;
    QTest::newRow("letters") << "C"
                             << "12a" << false << 0.0;
    QTest::newRow("empty") << "C"
                           << "" << false << 0.0;
    // Qt's number conversion accepts nan and inf as valid doubles, so ReadNumber has to turn them
    // away itself.
    QTest::newRow("not a number") << "C"
                                  << "nan" << false << 0.0;
    QTest::newRow("infinite") << "C"
                              << "inf" << false << 0.0;
  }
  void readNumber() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, expected);
    SetNumberLocale(QLocale(locale));
    const std::optional<double> value = ReadNumber(text);
    QCOMPARE(value.has_value(), isNumber);
    // For refused texts the optional is empty, and dereferencing it would be undefined behaviour;
    // the 0.0 in those rows is a filler.
    if (isNumber) QCOMPARE(*value, expected);
  }
};

// No widgets are used, so the guiless main runs the tests without a display.
QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
