#pragma once

#include <QString>
#include <QStringList>

// Cell splitting, number reading and fixed-width number writing shared by the river-data
// files (section CSV, calcdata.txt, LineParameter.dat). Numbers always use "." as decimal point.

// Splits one line into cells: commas separate, blanks and control characters around a cell are
// skipped and also end it, double quotes keep blanks (a doubled quote stands for one). An empty
// cell stands between two commas, before a leading comma and after a final comma.
QStringList SplitCsvCells(const QString& line);

// Strict readers of one cell: the whole text must be the number (surrounding blanks allowed).
bool ParseReal(const QString& text, double& value);
bool ParseExtended(const QString& text, long double& value);
bool ParseInteger(const QString& text, int& value);
// The same on a cell of bytes without surrounding blanks.
bool ParseRealBytes(const char* first, const char* last, double& value);
bool ParseIntegerBytes(const char* first, const char* last, int& value);

// Reads an integer cell. Integer: Ok. A real that is not a 32-bit integer: NotInteger.
// Not a number at all: NotNumber.
enum class IntCell { Ok, NotInteger, NotNumber };
IntCell ParseIntegerCell(const QString& text, int& value);

// printf-style "%<width>.<decimals>f" without regard to locale, rounding exact ties away from
// zero as the system's files do.
QString FormatFixed(long double value, int width, int decimals);
// "%<width>d".
QString FormatInt(long long value, int width);
// Right-aligns a text in a field; a longer text is kept whole.
QString RightAlign(const QString& text, int width);
// Shortest general form with up to 15 significant digits ("12.5", "1E-6", "1.5E20").
QString FormatGeneral(double value);

// Replaces the extension of a path (from its last "." after the last "/"; appends when there
// is none) by ext, which includes its dot if it wants one.
QString ChangeFileExt(const QString& path, const QString& ext);
