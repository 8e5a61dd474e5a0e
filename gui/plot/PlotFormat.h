#pragma once

#include <QString>

// Reading helpers of the plot-command file: line trimming, the command table, fixed-column
// fields and text operands, and the rounding rules the interpreter and renderer use.
namespace PlotFormat {

// Command kinds: the position of a code in the command table.
enum Kind {
    kCL = 0, kNP, kPL, kLS, kSN, kSY, kKA, kPO, kPY, kHT, kPT, kPW, kEL, kCH, kAR, kPE,
    kFM, kBE, kRE, kGS, kSC, kOF, kUH, kTA, kRR, kFS, kIM, kFI, kSD,
    kCommandCount
};

// Removes leading and trailing characters with codes 0..32.
QString TrimLine(const QString& line);

// Kind of a two-letter code (case-sensitive), or -1 when it is not in the table.
int LookupCommand(const QString& code);
QString CommandCode(int kind);

// Minimum line length of a kind; 0 when no minimum is checked.
int MinLength(int kind);

bool IsPolygonKind(int kind);

// The text of a field that starts at the 1-based column and is the given width wide: the
// characters inside the line, trimmed, at most 16 of them.
QString Field(const QString& line, int column, int width);

// Strict conversions of a field text; an empty text reads as 0.
bool ToReal(const QString& text, double& value);
bool ToInt(const QString& text, int& value);

// A text operand from the column to the end of the line: trimmed, and unquoted when it starts
// with a double quote (a doubled quote inside stands for one, a single one ends the text).
QString TextOperand(const QString& line, int column);

// Nearest integer, halves away from zero; 0 when out of the 32-bit range.
int RoundHalfAway(double value);
// Nearest integer, halves to even; 0 when out of the 32-bit range.
int RoundHalfEven(double value);

} // namespace PlotFormat
