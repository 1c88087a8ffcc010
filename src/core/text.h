#pragma once
// Small text routines the screens and the middle-server client share: PQS label barcodes, the two
// date forms, "code.name" list items, and the one number format of quantities.
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

#include "core/failure.h"

// A label barcode P<item>Q<quantity>S<serial>, split.
struct TPqsBarcode {
  QString item;
  double quantity = 0;
  QString serial;
};

// Quick recognition: at least 5 characters, a leading "P", and a first "Q" before the first "S".
bool IsPqs(const QString& text);
// Splits at the last "Q" and the first "S" after it, so an item number may hold "Q" and a serial
// "S". Throws TFailure with the text of "BarcodeInvalid" or "BarcodeNotNumber".
TPqsBarcode ParsePqs(const QString& text);
// Plant "6020" relabels serials whose seventh character after the last "S" is "8"; any other
// text, and every text of another plant, is returned unchanged. Reads G_PLANT.
QString NormalizePqs(const QString& text);

// Exactly six digits forming 20yy-MM-dd, a real calendar day.
bool IsYymmdd(const QString& text);
// The date of the first six characters; throws TFailure when they are no date.
QDate DateOfYymmdd(const QString& text);
// "yyyy-mm-dd".
QString DateText(const QDate& date);

// "en.English" -> "en" and "English"; a text without the separator is both code and name.
QString CodePart(const QString& text, const QString& separator = QStringLiteral("."));
QString NamePart(const QString& text, const QString& separator = QStringLiteral("."));
bool IsBlank(const QString& text);
// "Warehouse Move" + "INV" -> "Warehouse Move (INV)".
QString WithDetail(const QString& text, const QString& detail);

// Quantities as text in the device's regional number format: up to 15 significant digits, no
// digit grouping, the regional decimal separator.
QString NumberText(double value);
// The text read back with the same format; nothing when it is not a finite number.
std::optional<double> ReadNumber(const QString& text);

// The regional format both use: the process default locale unless one was set (tests switch it).
QLocale NumberLocale();
void SetNumberLocale(const QLocale& locale);
