/*
 * Writes plot items as fixed-column command lines. FileBytes walks the pages and hands each item
 * to ItemLines, which picks the record type and writer function by the item's kind. The writer
 * fills a LineBuilder field by field, and finish() passes the line on only if all its numbers were
 * finite. An item that fails adds no lines, and the file continues with the next one.
 */
#include "PlotFileWriter.h"

#include "PlotFormat.h"
#include "TDrawItem.h"
#include "TVanteoPages.h"
#include "TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace PlotFormat;

namespace {

// Builds one line field by field; a number that is not finite spoils the line.
class LineBuilder {
public:
    explicit LineBuilder(int kind) : m_text(CommandCode(kind)) {}

    // A real of 8 columns with two decimals, kept within -9999.99..99999.99.
    LineBuilder& real(double value)
    {
        // Tested before the clamp, which would pass NaN through and turn infinity into a plausible
        // limit. The field is left out, so the line is unusable once m_ok is false.
        if (!std::isfinite(value)) {
            m_ok = false;
            return *this;
        }
        // Both limits are exactly eight characters long, so the columns after this field cannot
        // shift.
        value = std::clamp(value, -9999.99, 99999.99);
        char buffer[32];
        // to_chars ignores the locale, so the decimal separator is a point everywhere. After the
        // clamp the result is far shorter than the buffer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::fixed, 2).ptr;
        QString text = QString::fromLatin1(buffer, int(end - buffer));
        // A small negative value such as -0.001 rounds to -0.00; the sign is dropped.
        if (text == QLatin1String("-0.00"))
            text = QStringLiteral("0.00");
        m_text += text.rightJustified(8);
        return *this;
    }

    // A right-aligned integer of the given width, kept within what the width holds.
    LineBuilder& integer(int value, int width)
    {
        const int high = int(std::pow(10, width)) - 1;
        // The minus sign takes one column: a width of 4 holds -999 to 9999.
        const int low = -(int(std::pow(10, width - 1)) - 1);
        m_text += QString::number(std::clamp(value, low, high)).rightJustified(width);
        return *this;
    }

    LineBuilder& blanks(int count)
    {
        m_text += QString(count, ' ');
        return *this;
    }

    // A quoted text operand after one blank. Line breaks inside would start new commands.
    LineBuilder& text(QString value)
    {
        for (QChar& c : value) {
            if (c.unicode() < 32)
                c = ' ';
        }
        // TextOperand reads a pair of quotes as one, so inner quotes survive writing and reading
        // back.
        value.replace('"', QStringLiteral("\"\""));
        m_text += QStringLiteral(" \"") + value + '"';
        return *this;
    }

    bool ok() const { return m_ok; }
    const QString& line() const { return m_text; }

private:
    QString m_text;
    bool m_ok = true;
};

// Appends the line if it is good; otherwise leaves the list as it was.
bool finish(const LineBuilder& builder, QStringList& lines)
{
    if (!builder.ok())
        return false;
    lines << builder.line();
    return true;
}

bool penColorLines(const TDrawItem& item, const Data_PenColor& d, QStringList& lines)
{
    // CL has four fields of three columns, which with the code make 2 + 12 = 14 characters, the
    // minimum length in the command table.
    LineBuilder b(item.Kind);
    if (item.Kind == kCL)
        b.integer(d.Pen, 3).integer(d.Value1, 3).integer(d.Value2, 3).integer(d.Value3, 3);
    else if (item.Kind == kFM)
        b.integer(d.Value1, 3).integer(d.Value2, 3).integer(d.Value3, 3);
    else
        b.integer(d.Value1, 3).integer(d.Value2, 3);
    return finish(b, lines);
}

bool penTypeLines(const TDrawItem& item, const Data_PenType& d, QStringList& lines)
{
    LineBuilder b(item.Kind);
    if (item.Kind == kNP)
        b.integer(d.Pen, 4);
    else
        b.integer(d.Pen, 3).integer(d.Value, 3);
    return finish(b, lines);
}

bool lineLines(const TDrawItem& item, const Data_Line& d, QStringList& lines)
{
    LineBuilder b(item.Kind);
    // The code stands before the coordinates for SC and after them for PL; the other kinds write
    // none.
    if (item.Kind == kSC)
        b.integer(d.Code, 4).real(d.X).real(d.Y);
    else if (item.Kind == kPL)
        b.real(d.X).real(d.Y).integer(d.Code, 4);
    else
        b.real(d.X).real(d.Y);
    return finish(b, lines);
}

bool arcLines(const TDrawItem& item, const Data_Arc& d, QStringList& lines)
{
    // EL and RE carry five reals and the other arc kinds seven, so Reals must hold at least seven.
    const bool fiveReals = item.Kind == kEL || item.Kind == kRE;
    LineBuilder b(item.Kind);
    for (int i = 0; i < (fiveReals ? 5 : 7); ++i)
        b.real(d.Reals[size_t(i)]);
    b.integer(d.Pen, 4);
    // AR ends after the pen; the other kinds add the fill and back pens.
    if (item.Kind != kAR)
        b.integer(d.FillPen, 4).integer(d.BackPen, 4);
    return finish(b, lines);
}

bool textLines(const TDrawItem& item, const Data_Text& d, QStringList& lines)
{
    LineBuilder b(item.Kind);
    switch (item.Kind) {
    // SN has no numbers: its text follows the command code directly.
    case kSN:
        break;
    case kSY:
    case kKA:
        b.real(d.X).real(d.Y).real(d.Height).real(d.Angle);
        break;
    case kGS:
        // Four blank columns separate the angle from the integers, which keeps the integers at
        // their fixed columns.
        b.real(d.X).real(d.Y).real(d.Width).real(d.Height).real(d.Angle).blanks(4);
        for (const auto value : d.Ints)
            b.integer(value, 4);
        break;
    default:  // IM
        b.real(d.X).real(d.Y).real(d.Width).real(d.Height).real(d.Angle).real(d.X2).real(d.Y2)
            .integer(d.Ints[0], 8);
        break;
    }
    b.text(d.Text);
    return finish(b, lines);
}

bool pointListLines(const TDrawItem& item, const Data_PointList& d, QStringList& lines)
{
    // A header announces at most 32767 members; one with none would not read back.
    const qsizetype count = qsizetype(d.Points.size());
    if (count < 1 || count > 32767)
        return false;
    LineBuilder header(item.Kind);
    header.integer(int(count), 6).integer(d.Pen, 4);
    if (item.Kind == kPO || item.Kind == kFS)
        header.integer(d.FillPen, 4).integer(d.BackPen, 4);
    // Collected apart from the result, so a bad coordinate in a later member drops the whole list.
    // Otherwise the header would announce more members than follow.
    QStringList block;
    if (!finish(header, block))
        return false;
    for (const QPointF& p : d.Points) {
        // Every member line repeats the command code of its header before x and y.
        LineBuilder member(item.Kind);
        if (!finish(member.real(p.x()).real(p.y()), block))
            return false;
    }
    lines << block;
    return true;
}

// Writes an item through the writer of its record kind; false for a missing or wrong record.
template <typename Record, typename Writer>
bool writeAs(const TDrawItem& item, QStringList& lines, Writer writer)
{
    // The cast gives null both for a missing record and for one of another type, so a kind that
    // disagrees with its data is refused instead of misread.
    const auto* record = dynamic_cast<const Record*>(item.Data.get());
    return record && writer(item, *record, lines);
}

// A PL line at 0, 0 whose code tells whether more pages follow: 777 between pages, 999 after the
// last.
QString separator(bool last)
{
    LineBuilder b(kPL);
    b.real(0).real(0).integer(last ? 999 : 777, 4);
    return b.line();
}

} // namespace

namespace PlotFileWriter {

bool ItemLines(const TDrawItem& item, QStringList& lines)
{
    switch (item.Kind) {
    case kCL:
    case kFM:
    case kTA:
        return writeAs<Data_PenColor>(item, lines, penColorLines);
    case kNP:
    case kHT:
    case kPT:
    case kPW:
        return writeAs<Data_PenType>(item, lines, penTypeLines);
    case kPL:
    case kLS:
    case kSC:
    case kOF:
        return writeAs<Data_Line>(item, lines, lineLines);
    case kEL:
    case kCH:
    case kAR:
    case kPE:
    case kRE:
    case kRR:
        return writeAs<Data_Arc>(item, lines, arcLines);
    case kSN:
    case kSY:
    case kKA:
    case kGS:
    case kIM:
        return writeAs<Data_Text>(item, lines, textLines);
    case kPO:
    case kPY:
    case kBE:
    case kFS:
        return writeAs<Data_PointList>(item, lines, pointListLines);
    // Kinds without a writer are reported like items that cannot be written, and FileBytes leaves
    // them out.
    default:
        return false;
    }
}

QByteArray FileBytes(TVanteoPages& pages)
{
    CrLfWriter writer;
    for (int p = 0; p < pages.Count(); ++p) {
        const TVanteoPage* page = pages.GetPage(p);
        for (int i = 0; i < page->Items.Count(); ++i) {
            // A fresh list for each item, since ItemLines appends.
            QStringList lines;
            if (ItemLines(*page->Items.Item(i), lines)) {
                for (const QString& line : lines)
                    writer.line(line);
            }
        }
        // Written for empty pages too: three pages give 777, 777 and 999. A document without pages
        // gets no separator.
        writer.line(separator(p + 1 == pages.Count()));
    }
    return writer.bytes();
}

} // namespace PlotFileWriter
