/*
 * Saves the drawing layers as two text files and reads one of them back. The CSV holds what is
 * needed to rebuild a shape, in pixels and in world coordinates; the TXT holds a type code and
 * mostly world coordinates and is only written here. Loading splits each CSV line into fields,
 * picks the shape class by the kind number and fills it by fixed field positions, so the writer's
 * field order and the reader's indexes must change together. A bad line costs only its own shape
 * and leaves a warning.
 */
#include "DrawDataFile.h"

#include "Layers.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// DrawData.csv larger than this is not a drawing layer.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// Builds one record in m_line; each call appends its fields and returns the writer for chaining.
// Numbers are padded to 15 columns, but a longer one is written whole and widens its field, which
// the reader allows because it splits at separators and not at columns.
class FieldWriter {
public:
    FieldWriter& integer(long long value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%15lld,", value);
        m_line += text;
        return *this;
    }
    // "%15.4f," with "." as the decimal point.
    FieldWriter& real(long double value)
    {
        char digits[64];
        // to_chars ignores the locale, so the decimal point can't turn into a comma and split the
        // field. 12.5 becomes "12.5000" behind eight blanks.
        const auto end = std::to_chars(digits, digits + sizeof digits - 1, double(value),
                                       std::chars_format::fixed, 4);
        const QByteArray number(digits, int(end.ptr - digits));
        m_line += number.rightJustified(15, ' ');
        m_line += ',';
        return *this;
    }
    FieldWriter& point(const QPoint& p) { return integer(p.x()).integer(p.y()); }
    FieldWriter& world(const TExtPoint& p) { return real(p.X).real(p.Y); }
    FieldWriter& colour(const QColor& c) { return integer(c.red()).integer(c.green()).integer(c.blue()); }
    FieldWriter& boolean(bool b) { return integer(b ? 1 : 0); }
    FieldWriter& raw(const QByteArray& text)
    {
        m_line += text;
        return *this;
    }
    // Hands over the record and empties the buffer, so the same writer can start another one.
    QByteArray take()
    {
        QByteArray line = m_line;
        m_line.clear();
        return line;
    }

private:
    QByteArray m_line;
};

// Makes a quoted CSV field with its comma, doubling the quotes inside: say "hi" becomes "say
// ""hi""". SplitDrawDataFields undoes this.
QByteArray quoted(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\"", "\"\"");
    return '"' + bytes + "\",";
}

// The shortest form with up to 15 significant digits, as "%.15g" under the C locale.
QByteArray generalForm(double value)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value,
                                   std::chars_format::general, 15);
    return QByteArray(digits, int(end.ptr - digits));
}

// Writes the fields from index 3 on; DrawDataCsv puts layer, kind and ID before them and Hidden
// after them. The casts rely on Kind matching the object's class. A new field moves all later
// indexes in the matching read function.
void writeCsvFields(FieldWriter& w, const TShapes& shape)
{
    switch (shape.Kind) {
    case ShapeKind::Line:
    case ShapeKind::Arrow:
        w.point(shape.P1).point(shape.P2).integer(shape.Width).colour(shape.Color);
        w.world(shape.WorldP1).world(shape.WorldP2);
        break;
    case ShapeKind::Circle: {
        const auto& c = static_cast<const TCircle&>(shape);
        w.point(c.P1).integer(c.Radius).integer(c.Width).colour(c.Color);
        w.world(c.WorldP1).real(c.WorldRadius);
        break;
    }
    case ShapeKind::Content: {
        const auto& t = static_cast<const TContent&>(shape);
        w.point(t.P1);
        // The five corners take fields 5 to 14, so the angle is field 15 and the text field 16.
        for (const QPoint& corner : t.Corners)
            w.point(corner);
        // The text is a quoted field of its own; commas inside it keep the layout.
        w.real(t.Angle).raw(quoted(t.Text)).colour(t.Color).integer(t.Font.pointSize());
        w.boolean(t.Font.bold()).boolean(t.Font.italic()).boolean(t.Font.underline());
        w.boolean(t.Font.strikeOut()).world(t.WorldP1);
        break;
    }
    case ShapeKind::Symbol: {
        const auto& s = static_cast<const TSymbol&>(shape);
        // The bare name ends at the blanks that pad the next number.
        w.point(s.P1).point(s.P2).real(s.Angle).raw(s.SymbolName.toUtf8());
        w.world(s.WorldP1).world(s.WorldP2);
        break;
    }
    case ShapeKind::PolyRect: {
        const auto& p = static_cast<const TPolyRect&>(shape);
        for (const QPoint& q : p.Points)
            w.point(q);
        w.integer(p.Width).colour(p.Color);
        for (const TExtPoint& q : p.WorldPoints)
            w.world(q);
        break;
    }
    case ShapeKind::Rectangle:
        break;
    }
}

// The TXT code follows the position in the table: TREE 6, BRIDGE 7, DAM 8, HOUSE 9. Codes 1 to 5
// belong to the other shapes, so the order of the names is part of the file format. The comparison
// is case-sensitive, and 0 means no code.
int symbolCode(const QString& name)
{
    static const char* const names[] = {"TREE", "BRIDGE", "DAM", "HOUSE"};
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(names[i]))
            return 6 + i;
    return 0;
}

// Without a view there is nothing to convert with, and the pixel coordinates are written as they
// are.
TExtPoint worldOf(const TLays& layers, const QPoint& pixel)
{
    return layers.View ? layers.View->ScreenToWorld(ExtOf(pixel)) : ExtOf(pixel);
}

// The code line and the data line of one shape in DrawData.txt; empty for an unnamed symbol
// and for a chart rectangle.
QByteArray txtRecord(const TLays& layers, const TShapes& shape)
{
    FieldWriter w;
    int code = 0;
    switch (shape.Kind) {
    case ShapeKind::Line:
        code = 1;
        w.world(shape.WorldP1).world(shape.WorldP2);
        break;
    case ShapeKind::Circle:
        code = 2;
        w.world(shape.WorldP1).real(static_cast<const TCircle&>(shape).WorldRadius);
        break;
    case ShapeKind::PolyRect:
        code = 3;
        for (const TExtPoint& q : static_cast<const TPolyRect&>(shape).WorldPoints)
            w.world(q);
        break;
    case ShapeKind::Arrow: {
        code = 4;
        const auto& a = static_cast<const TArrow&>(shape);
        w.world(a.WorldP1).world(a.WorldP2);
        // The arrow head is read from its pixel positions, so unlike the end points it depends on
        // the current view.
        w.world(worldOf(layers, a.HeadLeft)).world(worldOf(layers, a.HeadRight));
        break;
    }
    case ShapeKind::Content: {
        code = 5;
        const auto& t = static_cast<const TContent&>(shape);
        // The angle and the font size are written without padding, and the text without quotes,
        // unlike in the CSV.
        w.world(t.WorldP1).raw(generalForm(t.Angle) + ',');
        w.raw(QByteArray::number(t.Font.pointSize()) + ',').raw(t.Text.toUtf8() + ',');
        break;
    }
    case ShapeKind::Symbol: {
        const auto& s = static_cast<const TSymbol&>(shape);
        code = symbolCode(s.SymbolName);
        if (code)
            w.world(s.WorldP1).world(s.WorldP2);
        break;
    }
    case ShapeKind::Rectangle:
        break;
    }
    // A shape without a code still takes up one blank line in the file.
    if (code == 0)
        return "\r\n";
    return QByteArray::number(code) + "\r\n" + w.take() + "\r\n";
}

// Visits the shapes layer by layer in stored order, which gives both files the same sequence.
template <class Visit>
void forEachShape(const TLays& layers, Visit visit)
{
    for (int l = 0; l < layers.LayerCount(); ++l) {
        const TLay& layer = *layers.Layer(l);
        for (int s = 0; s < layer.Count(); ++s)
            visit(layer, *layer.Items(s));
    }
}

// Reading.

class LineFields {
public:
    // Typed access to the fields of one line. A missing or malformed field throws, so the read
    // functions need no checks of their own; ReadDrawData catches the exception and goes on with
    // the next line.
    LineFields(QStringList fields) : m_fields(std::move(fields)) {}

    const QString& text(int index) const
    {
        if (index >= m_fields.size())
            throw std::runtime_error("too few fields");
        return m_fields[index];
    }
    int integer(int index) const
    {
        bool ok = false;
        const int value = text(index).toInt(&ok);
        if (!ok)
            throw std::runtime_error("not a whole number");
        return value;
    }
    long double real(int index) const
    {
        const QByteArray bytes = text(index).toLatin1();
        double value = 0;
        const auto end = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(),
                                         value);
        // The number must fill the whole field, so "1.5x" is refused. from_chars accepts "inf" and
        // "nan", hence the separate test for finite values.
        if (end.ec != std::errc() || end.ptr != bytes.constData() + bytes.size() ||
            !std::isfinite(value))
            throw std::runtime_error("not a number");
        return value;
    }
    QPoint point(int index) const { return QPoint(integer(index), integer(index + 1)); }
    TExtPoint world(int index) const { return {real(index), real(index + 1)}; }
    QColor colour(int index) const
    {
        // Keeps each channel within 0 to 255, since QColor becomes invalid outside that range: 300
        // is read as 44.
        return QColor(integer(index) & 0xFF, integer(index + 1) & 0xFF,
                      integer(index + 2) & 0xFF);
    }
    bool boolean(int index) const { return integer(index) == 1; }

private:
    QStringList m_fields;
};

// Serves arrows too, as both kinds have the same CSV layout. An arrow's head points are not in the
// CSV.
void readLineOrArrow(const LineFields& f, TLine& line)
{
    line.P1 = f.point(3);
    line.P2 = f.point(5);
    line.Width = f.integer(7);
    line.Color = f.colour(8);
    line.WorldP1 = f.world(11);
    line.WorldP2 = f.world(13);
    line.Hidden = f.boolean(15);
}

void readCircle(const LineFields& f, TCircle& c)
{
    c.P1 = f.point(3);
    c.Radius = f.integer(5);
    c.Width = f.integer(6);
    c.Color = f.colour(7);
    c.WorldP1 = f.world(10);
    c.WorldRadius = double(f.real(12));
    c.Hidden = f.boolean(13);
}

void readText(const LineFields& f, TContent& t)
{
    t.P1 = f.point(3);
    for (int i = 0; i < 5; ++i)
        t.Corners[std::size_t(i)] = f.point(5 + 2 * i);
    t.Angle = double(f.real(15));
    t.Text = f.text(16);
    t.Color = f.colour(17);
    const int size = f.integer(20);
    // QFont needs a point size above zero. The throw drops this text shape, not the rest of the
    // file.
    if (size <= 0 || size > 1000)
        throw std::runtime_error("font size out of range");
    t.Font.setPointSize(size);
    t.Font.setBold(f.boolean(21));
    t.Font.setItalic(f.boolean(22));
    t.Font.setUnderline(f.boolean(23));
    t.Font.setStrikeOut(f.boolean(24));
    t.WorldP1 = f.world(25);
    t.Hidden = f.boolean(27);
}

void readSymbol(const LineFields& f, TSymbol& s)
{
    s.P1 = f.point(3);
    s.P2 = f.point(5);
    s.Angle = double(f.real(7));
    s.SymbolName = f.text(8);
    s.WorldP1 = f.world(9);
    s.WorldP2 = f.world(11);
    s.Hidden = f.boolean(13);
    // The outline is not stored in the file, so it is set here, once the box points and the angle
    // are in place.
    s.SetOutlineFromBox();
}

void readPolygon(const LineFields& f, TPolyRect& p)
{
    for (int i = 0; i < 5; ++i)
        p.Points[std::size_t(i)] = f.point(3 + 2 * i);
    p.Width = f.integer(13);
    p.Color = f.colour(14);
    for (int i = 0; i < 5; ++i)
        p.WorldPoints[std::size_t(i)] = f.world(17 + 2 * i);
    p.Hidden = f.boolean(27);
}

// Creates the shape in the layer first and then fills it. If a field fails, the half-filled shape
// is released before the exception goes on to ReadDrawData. The rotation state is updated only
// after a full read, because it has to see the final values.
template <class Shape, class Read>
void addShape(TLay& layer, int id, const LineFields& fields, Read read)
{
    Shape* shape = layer.Add<Shape>(id);
    try {
        read(fields, *shape);
    } catch (...) {
        shape->Release();
        throw;
    }
    shape->UpdateRotationState();
}

// Field 0, the layer number, is not used: every shape goes into the layer passed in.
void readShape(TLay& layer, const LineFields& f)
{
    const int kind = f.integer(1);
    const int id = f.integer(2);
    switch (kind) {
    case int(ShapeKind::Line):
        addShape<TLine>(layer, id, f, readLineOrArrow);
        break;
    case int(ShapeKind::Arrow):
        addShape<TArrow>(layer, id, f, readLineOrArrow);
        break;
    case int(ShapeKind::Circle):
        addShape<TCircle>(layer, id, f, readCircle);
        break;
    case int(ShapeKind::Content):
        addShape<TContent>(layer, id, f, readText);
        break;
    case int(ShapeKind::Symbol):
        addShape<TSymbol>(layer, id, f, readSymbol);
        break;
    case int(ShapeKind::PolyRect):
        addShape<TPolyRect>(layer, id, f, readPolygon);
        break;
    // An unknown kind is passed over without a warning.
    default:
        break;
    }
}

bool isBlank(char c) { return c >= 1 && c <= 32; }

}  // namespace

// One line per shape, ended by CR LF. Chart rectangles are left out, and Hidden is the last field
// for every kind, so its index depends on the kind: 15 for a line, 13 for a circle, 27 for a text.
QByteArray DrawDataCsv(const TLays& layers)
{
    QByteArray csv;
    forEachShape(layers, [&](const TLay& layer, const TShapes& shape) {
        if (shape.Kind == ShapeKind::Rectangle)
            return;
        FieldWriter w;
        w.integer(layer.Number).integer(int(shape.Kind)).integer(shape.ID);
        writeCsvFields(w, shape);
        w.boolean(shape.Hidden);
        csv += w.take() + "\r\n";
    });
    return csv;
}

QByteArray DrawDataTxt(const TLays& layers)
{
    QByteArray txt;
    forEachShape(layers, [&](const TLay&, const TShapes& shape) {
        txt += txtRecord(layers, shape);
    });
    return txt;
}

// Writes both files under temporary ".new" names and renames them only when both are complete, so
// a failed write leaves the existing pair as it was. On failure, error receives the path of the
// target file concerned.
bool SaveDrawData(const QString& csvPath, const TLays& layers, QString& error)
{
    const QFileInfo info(csvPath);
    // The TXT lies beside the CSV under the same base name: DrawData.csv gives DrawData.txt.
    const QString txtPath = info.path() + '/' + info.completeBaseName() + ".txt";
    const QString csvStage = csvPath + ".new", txtStage = txtPath + ".new";
    auto fail = [&](const QString& path) {
        QFile::remove(csvStage);
        QFile::remove(txtStage);
        error = path;
        return false;
    };
    if (!writeBytes(csvStage, DrawDataCsv(layers)))
        return fail(csvPath);
    if (!writeBytes(txtStage, DrawDataTxt(layers)))
        return fail(txtPath);
    if (std::rename(QFile::encodeName(txtStage).constData(),
                    QFile::encodeName(txtPath).constData()) != 0)
        return fail(txtPath);
    if (std::rename(QFile::encodeName(csvStage).constData(),
                    QFile::encodeName(csvPath).constData()) != 0)
        return fail(csvPath);
    return true;
}

// Splits at commas and also at blanks, which is what separates a bare symbol name from the padded
// number after it: "TREE   1.0000,2" gives TREE, 1.0000 and 2. Two commas in a row give an empty
// field. Blanks inside quotes are kept, and a quote left open runs to the end of the line.
QStringList SplitDrawDataFields(const QByteArray& line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QByteArray field;
        if (line[i] == '"') {
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    // A doubled quote stands for one quote in the text; a single one ends the
                    // field.
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && line[i] != ',' && !(line[i] >= 0 && line[i] <= 32))
                ++i;
            field = line.mid(start, i - start);
        }
        fields << QString::fromUtf8(field);
        skipBlanks();
        if (i < n && line[i] == ',') {
            ++i;
            skipBlanks();
            // A comma at the end of the line announces one more, empty field: "1,2," gives three.
            if (i >= n)
                fields << QString();
        }
    }
    return fields;
}

void ReadDrawData(const QByteArray& bytes, const QString& name, TLay& layer, QString& warning)
{
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first number.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int lineNumber = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        start = end + 1;
        ++lineNumber;
        // An empty line ends the reading, whatever follows it. A line holding only blanks gives no
        // fields and is merely skipped.
        if (line.isEmpty())
            break;
        const QStringList fields = SplitDrawDataFields(line);
        if (fields.isEmpty())
            continue;
        try {
            readShape(layer, LineFields(fields));
        } catch (const std::exception&) {
            if (warning.isEmpty())
                warning = QStringLiteral("%1: line %2").arg(name).arg(lineNumber);
        }
    }
}

// A missing file or an empty path counts as success with nothing added. False means that the file
// could not be read at all; true may still come with a warning about a bad line.
bool LoadDrawData(const QString& csvPath, TLay& layer, QString& warning)
{
    const QFileInfo info(csvPath);
    if (csvPath.isEmpty() || !info.exists())
        return true;
    // The size is tested before the whole file is read into memory; exactly 64 MiB still passes.
    if (!info.isFile() || info.size() > kMaxFileBytes) {
        warning = csvPath;
        return false;
    }
    QByteArray bytes;
    if (!readBytes(csvPath, bytes)) {
        warning = csvPath;
        return false;
    }
    ReadDrawData(bytes, csvPath, layer, warning);
    return true;
}
