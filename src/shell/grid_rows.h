#pragma once
// Grid rows made from result records. Where a grid shows a record's fields, its columns follow the
// record's field table (its declared order, which is the order of the answer's columns), so the
// row is made from the table rather than written out field by field.
#include <QStringList>
#include <span>

struct TRecord;

// The record's own fields in declared order, as the grid shows them: texts as they are, numbers
// in the program's number format.
QStringList GridRow(const TRecord& record);
// The named fields in the order named, for a grid whose columns follow another order.
QStringList GridRow(const TRecord& record, std::span<const char* const> fieldNames);
