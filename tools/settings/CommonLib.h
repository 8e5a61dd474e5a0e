#pragma once

#include <QString>

// Small text operations and message boxes shared by the plot settings dialogs and VekS.
// No state. A blank, for trimming, is any character whose code is 32 or less.

// Text with blanks removed at both ends (never inside).
QString TrimBlanks(const QString& text);

// Cuts the first separator-delimited token off text: text is trimmed, the token (trimmed) is
// what comes before the first separator, and text keeps the trimmed rest. Without the
// separator (or with an empty one) the token is the whole trimmed text and text becomes empty.
// The separator is a comma unless another is given.
QString GetToken(QString& text, const QString& separator = QStringLiteral(","));

// Field index (0 for the first) of a comma-separated line, trimmed; empty when the line has
// fewer fields or the index is negative. Double quotes mean nothing.
QString GetField(const QString& line, int index);

// Beep, then a modal error (warning) box with the text and a single OK button.
void ShowErrorBox(const QString& text);
void ShowWarningBox(const QString& text);
