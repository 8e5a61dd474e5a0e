/*
 * Splits fixed-column command lines into typed fields without interpreting them. ReadPlotLine
 * handles single-line commands, while ReadBlockHeader and ReadBlockMember handle a block's first
 * line and its points. They share FieldReader, which remembers whether any conversion has failed,
 * so a whole line can be read before the result is checked. Outputs may be partly filled when a
 * reader returns false and should then not be used.
 */
#include "PlotLine.h"

#include "PlotFormat.h"

namespace PlotFormat {

namespace {

// Paper and orientation fields of FM: an integer, or a name.
int paperOf(const QString& text)
{
    // An empty field must not reach ToInt, which would read it as 0; it ends as -1, the same as an
    // unknown name. The numbers given for names are the Windows paper codes.
    int value = 0;
    if (!text.isEmpty() && ToInt(text, value))
        return value;
    const QString name = text.trimmed().toUpper();
    if (name == "A3") return 8;
    if (name == "A4") return 9;
    if (name == "A5") return 11;
    if (name == "B4") return 12;
    if (name == "B5") return 13;
    return -1;
}

int orientationOf(const QString& text)
{
    int value = 0;
    if (!text.isEmpty() && ToInt(text, value))
        return value;
    const QString name = text.trimmed().toUpper();
    if (name == "PO") return 1;
    if (name == "LA") return 2;
    return -1;
}

// Keeps a reference to the line, which must outlive the reader. One failed conversion makes ok()
// false for good; later fields are still read.
class FieldReader {
public:
    explicit FieldReader(const QString& line) : m_line(line) {}
    int length() const { return int(m_line.size()); }
    bool ok() const { return m_ok; }
    double real(int column, int width)
    {
        double v = 0;
        // The conversion stands before && m_ok so that it runs even after an earlier failure.
        m_ok = ToReal(Field(m_line, column, width), v) && m_ok;
        return v;
    }
    int integer(int column, int width)
    {
        int v = 0;
        m_ok = ToInt(Field(m_line, column, width), v) && m_ok;
        return v;
    }
    // Optional fields are read only when the line reaches the given length.
    void real(int column, int width, int minLength, double& v)
    {
        // On a shorter line v keeps the value it had, and a missing field is no error.
        if (length() >= minLength)
            v = real(column, width);
    }
    void integer(int column, int width, int minLength, int& v)
    {
        if (length() >= minLength)
            v = integer(column, width);
    }

private:
    const QString& m_line;
    bool m_ok = true;
};

} // namespace

bool ReadPlotLine(const QString& line, int kind, TPlotLine& f)
{
    f = TPlotLine();
    f.Kind = kind;
    // Polygon kinds are refused because their lines are block headers with a layout that depends
    // on the length.
    if (kind < 0 || kind >= kCommandCount || IsPolygonKind(kind) || kind == kUH)
        return false;
    if (line.size() < MinLength(kind))
        return false;
    FieldReader r(line);
    switch (kind) {
    case kCL:
        f.Pen = r.integer(3, 3);
        // Keeps the low byte, so 256 becomes 0 and 300 becomes 44.
        f.Red = r.integer(6, 3) & 0xFF;
        f.Green = r.integer(9, 3) & 0xFF;
        f.Blue = r.integer(12, 3) & 0xFF;
        r.integer(15, 3, 18, f.Attribute);
        break;
    case kNP:
        f.Pen = r.integer(3, 4);
        break;
    case kHT:
    case kPT:
    case kPW:
        f.Pen = r.integer(3, 3);
        f.Value = r.integer(6, 3);
        break;
    case kPL:
        f.X = r.real(3, 8);
        f.Y = r.real(11, 8);
        f.Code = r.integer(19, 4);
        break;
    case kLS:
    case kOF:
        f.X = r.real(3, 8);
        f.Y = r.real(11, 8);
        break;
    case kSN:
        f.Text = TextOperand(line, 3);
        // The text is required here; one that is empty after trimming and unquoting rejects the
        // line.
        return !f.Text.isEmpty();
    case kSY:
    case kKA:
        f.X = r.real(3, 8);
        f.Y = r.real(11, 8);
        f.Height = r.real(19, 8);
        f.Angle = r.real(27, 8);
        f.Text = TextOperand(line, 35);
        return r.ok() && !f.Text.isEmpty();
    case kEL:
    case kRE:
        f.X = r.real(3, 8);
        f.Y = r.real(11, 8);
        f.Width = r.real(19, 8);
        f.Height = r.real(27, 8);
        // The third argument is the field's last column, 35 + 8 - 1 = 42. A line of 41 characters
        // therefore leaves the angle at its default instead of reading a cut-off number.
        r.real(35, 8, 42, f.Angle);
        r.integer(43, 4, 46, f.OutlinePen);
        r.integer(47, 4, 50, f.FillPen);
        r.integer(51, 4, 54, f.BackPen);
        break;
    case kCH:
    case kAR:
    case kPE:
    case kRR:
        f.X = r.real(3, 8);
        f.Y = r.real(11, 8);
        f.Width = r.real(19, 8);
        f.Height = r.real(27, 8);
        r.real(35, 8, 42, f.Angle);
        r.real(43, 8, 50, f.Start);
        r.real(51, 8, 58, f.End);
        r.integer(59, 4, 62, f.OutlinePen);
        r.integer(63, 4, 66, f.FillPen);
        r.integer(67, 4, 70, f.BackPen);
        break;
    case kFM:
        // These two bypass the reader, so an unknown name yields -1 without rejecting the line.
        f.Paper.Paper = paperOf(Field(line, 3, 3));
        f.Paper.Orientation = orientationOf(Field(line, 6, 3));
        r.integer(9, 3, 11, f.YUpFlag);
        r.integer(12, 3, 14, f.Paper.PrinterIndex);
        r.integer(15, 3, 17, f.Paper.Copies);
        r.integer(18, 3, 20, f.Paper.Collate);
        r.integer(21, 3, 23, f.Paper.ColorMode);
        r.integer(24, 3, 26, f.Paper.Reserved);
        break;
    case kGS:
        f.X = r.real(3, 8);
        f.Y = r.real(11, 8);
        f.Width = r.real(19, 8);
        f.Height = r.real(27, 8);
        f.Angle = r.real(35, 8);
        f.Reserved = r.integer(43, 4);
        f.Style = r.integer(47, 4);
        f.CharSet = r.integer(51, 4);
        f.OutlinePen = r.integer(55, 4);
        f.FillPen = r.integer(59, 4);
        f.BackPen = r.integer(63, 4);
        f.Text = TextOperand(line, 67);
        return r.ok() && !f.Text.isEmpty();
    case kSC:
        f.Unit = r.integer(3, 4);
        // The main program writes this line with 22 characters: both scales are there.
        f.HasScales = f.Unit <= 0 && line.size() >= 22;
        // Scale fields have their own success flags and do not affect the return value; a bad
        // scale still leaves a readable line.
        if (f.HasScales) {
            f.PrinterScaleRead = ToReal(Field(line, 7, 8), f.PrinterScale);
            f.ScreenScaleRead = ToReal(Field(line, 15, 8), f.ScreenScale);
        }
        break;
    case kTA:
        f.AlignH = r.integer(3, 3);
        f.AlignV = r.integer(6, 3);
        r.integer(9, 3, 11, f.Reverse);
        // Both offsets require the full 17 characters, so they are read as a pair or not at all.
        r.integer(12, 3, 17, f.OffsetX);
        r.integer(15, 3, 17, f.OffsetY);
        break;
    case kIM:
        f.X = r.real(3, 8);
        f.Y = r.real(11, 8);
        f.Width = r.real(19, 8);
        f.Height = r.real(27, 8);
        f.Angle = r.real(35, 8);
        f.X2 = r.real(43, 8);
        f.Y2 = r.real(51, 8);
        f.Style = r.integer(59, 8);
        // An empty file name is accepted here, unlike the text of SY and GS; DrawImage then draws
        // nothing.
        f.Text = TextOperand(line, 67);
        break;
    // Kinds without operands need only the kind set above.
    default:
        break;
    }
    return r.ok();
}

// The exact line length chooses the column layout, so trailing blanks must be trimmed before the
// call or a different layout may apply.
bool ReadBlockHeader(const QString& line, int& count, int& outline, int& fill, int& back)
{
    count = 0;
    outline = 0;
    fill = -1;
    back = 0;
    if (line.size() < 6)
        return false;
    FieldReader r(line);
    switch (r.length()) {
    case 6:
        count = r.integer(3, 4);
        break;
    case 8:
        count = r.integer(3, 6);
        break;
    case 12:
        count = r.integer(3, 6);
        outline = r.integer(9, 4);
        break;
    case 16:
        count = r.integer(3, 6);
        outline = r.integer(9, 4);
        fill = r.integer(13, 4);
        break;
    case 20:
        count = r.integer(3, 6);
        outline = r.integer(9, 4);
        fill = r.integer(13, 4);
        back = r.integer(17, 4);
        break;
    // Takes every length not listed above. In a line of 10 characters the count is in columns 3 to
    // 6 and the pen in 7 to 10; a fill pen is read only from 16 characters on.
    default:
        // Four-column writers: count in 3:4, pen in 7:4.
        count = r.integer(3, 4);
        outline = r.integer(7, 4);
        r.integer(13, 4, 16, fill);
        break;
    }
    // A fill pen that is absent or written as -1 becomes the outline pen, so a header of 12
    // characters with outline 3 also fills with 3.
    if (fill == -1)
        fill = outline;
    return r.ok();
}

// There is no minimum length: a coordinate beyond the end of the line is an empty field and reads
// as 0.
bool ReadBlockMember(const QString& line, double& x, double& y)
{
    FieldReader r(line);
    x = r.real(3, 8);
    y = r.real(11, 8);
    return r.ok();
}

} // namespace PlotFormat
