#pragma once
// The label sheet: what the sample plant holds to scan, as Markdown, read from the database.

#include <QSqlDatabase>

// Fills the "@table" blocks of the sheet template (a header line "@table A | B" followed by a
// query up to the next blank line) with the query's rows. Throws TDatabaseError.
QString LabelSheet(const QSqlDatabase& db);
