#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TLay;
class TLays;

// The annotation files of a project's data folder: DrawData.csv, the layer's own store with
// screen and world geometry, read back at open; and DrawData.txt beside it, the world points
// with numeric shape codes for the display tools. Numbers use "." whatever the locale.

// The two files' contents for every layer of the list, in list and drawing order.
QByteArray DrawDataCsv(const TLays& layers);
QByteArray DrawDataTxt(const TLays& layers);

// Writes DrawData.csv at the path and DrawData.txt beside it. Both are staged and replaced only
// when both were written; otherwise the old pair stays and the error names the file.
bool SaveDrawData(const QString& csvPath, const TLays& layers, QString& error);

// Splits one line of DrawData.csv into its fields (comma-separated, double-quoted text fields).
QStringList SplitDrawDataFields(const QByteArray& line);

// Appends the shapes of DrawData.csv to the layer. An empty line ends the reading. A damaged
// line drops its shape only; the first one is named in the warning with its line number.
// False when the file exists but cannot be read (the error says why).
bool LoadDrawData(const QString& csvPath, TLay& layer, QString& warning);
// The same from the file's bytes; the name is used in the warning.
void ReadDrawData(const QByteArray& bytes, const QString& name, TLay& layer, QString& warning);
