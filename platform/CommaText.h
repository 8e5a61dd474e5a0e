#pragma once

#include <QStringList>

// Comma text: a list of lines kept as one line of text, as the system stores memo fields.
// An item holding a blank, a control character, a comma or a double quote (or an empty item)
// is written in double quotes with inner quotes doubled; items are joined by commas.
QString ToCommaText(const QStringList& items);
// Reads comma text back; outside quotes blanks separate items as commas do.
QStringList FromCommaText(const QString& text);

// The lines of a comment kept as comma text, for a memo: only commas outside quotes separate
// them, so a line written with blanks and without quotes stays whole; blanks around a line go.
QStringList CommentLines(const QString& text);

// The lines of a memo's text; an empty memo has none.
QStringList MemoLines(const QString& text);
