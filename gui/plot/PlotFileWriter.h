#pragma once

#include <QByteArray>
#include <QStringList>

class TDrawItem;
class TVanteoPages;

// Turns the pages of the plot document into the lines of a plot-command file. Numbers are kept
// inside their columns, texts are quoted with inner quotes doubled, and an item that cannot be
// written whole (a wrong record, a number that is not finite) writes nothing.
namespace PlotFileWriter {

// The lines of one item; false (and no lines) when the item cannot be written whole.
bool ItemLines(const TDrawItem& item, QStringList& lines);

// The whole file, CR LF after every line; every page ends with its separator.
QByteArray FileBytes(TVanteoPages& pages);

} // namespace PlotFileWriter
