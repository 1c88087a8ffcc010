#pragma once
// The caption tables: screen and grid captions in the session language. Screens are designed with
// English captions; two tables, each holding one language at a time, give their labels, buttons,
// tab items and grid columns their text (the caption pass, shell/caption_pass.h, applies them).
// The three languages are kept side by side as data in resources/screen_captions.tsv (key = the
// English caption) and resources/grid_captions.tsv (key = form name ";" grid name ";" column
// name).
#include <QString>

// Fills the screen caption table for a language: "ko" Korean, "vi" Vietnamese, anything else
// (an empty language too) English.
void LoadScreenCaptions(const QString& language);
// The same for the grid caption table.
void LoadGridCaptions(const QString& language);

// The text of a screen caption key in the language loaded; null when the key (or an empty key)
// is not in the table.
QString ScreenCaption(const QString& key);
// The header text of a grid's column in the language loaded: the form name is the class name
// without the leading "T", the grid name the grid's object name (after a category prefix where a
// screen keeps one caption set per category); null when the column is not in the table.
QString GridCaption(const QString& formName, const QString& gridName, const QString& columnName);
