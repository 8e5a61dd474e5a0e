/*
 * Turns a recorded page into the bytes of an enhanced metafile, the bytes of a placeable Windows
 * metafile, or a painted picture. ToEmf and ToWmf walk Records in order and hand each one to a
 * writer, which appends little-endian records to one growing buffer. Header totals depend on what
 * follows, so ToEmf patches them in at the end, while ToWmf builds its headers last and puts them
 * in front. Pens, brushes and fonts live in numbered slots, and each drawing method frees the
 * slots it filled. Paint plays the same records on a QPainter, and ToImage wraps it.
 */
#include "TMetafile.h"

#include "Cp932.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDpi = 96;
// GDI brush hatch codes of the plot's hatch styles 2..7.
constexpr int kHatchCode[8] = {0, 0, 0, 1, 3, 2, 4, 5};
constexpr uint32_t kNullBrush = 0x80000005;
constexpr uint32_t kNullPen = 0x80000008;

class Bytes {
public:
    Bytes& u8(int v) { m_b.append(char(v & 0xFF)); return *this; }
    Bytes& u16(int v) { return u8(v).u8(v >> 8); }
    // Takes 64 bits so that negative values and unsigned ones both pass; the low 32 bits are
    // written, -1 as FF FF FF FF.
    Bytes& u32(int64_t v) { return u16(int(v & 0xFFFF)).u16(int((v >> 16) & 0xFFFF)); }
    Bytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& raw(const QByteArray& b) { m_b.append(b); return *this; }
    // Counts from the start of this buffer, so a body aligns in the file only when what precedes
    // it is a multiple too.
    Bytes& pad(int multiple)
    {
        while (m_b.size() % multiple)
            m_b.append('\0');
        return *this;
    }
    qsizetype size() const { return m_b.size(); }
    const QByteArray& bytes() const { return m_b; }
    void patch32(qsizetype at, int64_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_b[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    void patch16(qsizetype at, int v)
    {
        m_b[at] = char(v & 0xFF);
        m_b[at + 1] = char((v >> 8) & 0xFF);
    }

private:
    QByteArray m_b;
};

// Rounds, then pins to 16 bits: 40000.2 becomes 32767 instead of wrapping to a negative
// coordinate.
int clamp16(double v)
{
    return int(std::clamp<double>(std::lround(v), -32768, 32767));
}

uint32_t colorRef(const QColor& c)
{
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

QRect boundsOf(const std::vector<QPolygonF>& polygons)
{
    QRectF r;
    for (const QPolygonF& p : polygons)
        r = r.united(p.boundingRect());
    return r.toAlignedRect();
}

// A bottom-up 24-bit device-independent bitmap: its header and its rows.
QByteArray dibHeader(const QImage& image)
{
    Bytes h;
    // Rows are padded to four bytes: 5 pixels take 15 bytes, stored as 16. dibRows has to keep the
    // same rule, or the size given here no longer fits the data.
    const int row = (image.width() * 3 + 3) / 4 * 4;
    h.u32(40).u32(image.width()).u32(image.height()).u16(1).u16(24).u32(0)
        .u32(int64_t(row) * image.height()).u32(0).u32(0).u32(0).u32(0);
    return h.bytes();
}

QByteArray dibRows(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_BGR888);
    const int row = (rgb.width() * 3 + 3) / 4 * 4;
    QByteArray bits;
    bits.reserve(qsizetype(row) * rgb.height());
    // Starts at the last line because the positive height in dibHeader means bottom-up rows.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        bits.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        bits.append(QByteArray(row - rgb.width() * 3, '\0'));
    }
    return bits;
}

QFont fontOf(const TMetafile::Record& r)
{
    QFont font(r.family);
    font.setPixelSize(std::max(1, r.pixelHeight));
    font.setBold(r.bold);
    font.setItalic(r.italic);
    font.setUnderline(r.underline);
    font.setStrikeOut(r.strikeOut);
    return font;
}

// ---- enhanced metafile ----

class EmfWriter {
public:
    int records = 0;
    Bytes out;

    void record(int type, const Bytes& body)
    {
        // The size includes these 8 bytes, so simple writes 12-byte records. The body must already
        // be a multiple of four; nothing is padded here.
        out.u32(type).u32(8 + body.size()).raw(body.bytes());
        ++records;
    }
    void simple(int type, int64_t value) { record(type, Bytes().u32(value)); }
    static Bytes bounds(const QRect& r)
    {
        Bytes b;
        // Right and bottom are inclusive in QRect, as in metafile bounds: width 10 from 0 gives 0
        // and 9.
        b.u32(r.left()).u32(r.top()).u32(r.right()).u32(r.bottom());
        return b;
    }

    // Puts the pen in slot 1 and the brush of a filled shape in slot 2, then frees them for the
    // next shape. A tile is not written; brushColor takes its place.
    void shape(const TMetafile::Record& r)
    {
        Bytes pen;
        pen.u32(1).u32(r.hasPen ? 0 : 5).u32(r.penWidth).u32(0).u32(colorRef(r.penColor));
        record(38, pen);                                    // EMR_CREATEPEN
        simple(37, 1);                                      // EMR_SELECTOBJECT
        if (r.hasBrush) {
            Bytes brush;
            brush.u32(2).u32(r.hatch ? 2 : 0).u32(colorRef(r.brushColor))
                .u32(kHatchCode[std::clamp(r.hatch, 0, 7)]);
            record(39, brush);                              // EMR_CREATEBRUSHINDIRECT
            simple(37, 2);
        } else {
            simple(37, kNullBrush);
        }
        simple(19, r.oddEven ? 1 : 2);                      // EMR_SETPOLYFILLMODE
        Bytes body = bounds(boundsOf(r.polygons));
        int points = 0;
        for (const QPolygonF& p : r.polygons)
            points += int(p.size());
        if (r.closed) {
            // Counts come before coordinates: a triangle and a square that repeat their first
            // point give 2 polygons, 9 points, then 4 and 5.
            body.u32(int64_t(r.polygons.size())).u32(points);
            for (const QPolygonF& p : r.polygons)
                body.u32(p.size());
        } else {
            body.u32(points);
        }
        for (const QPolygonF& p : r.polygons)
            for (const QPointF& pt : p)
                body.u16(clamp16(pt.x())).u16(clamp16(pt.y()));
        record(r.closed ? 91 : 87, body);                   // POLYPOLYGON16, POLYLINE16
        // GDI cannot delete an object while it is selected, so stock ones take its place first.
        simple(37, kNullPen);
        simple(37, kNullBrush);
        simple(40, 1);                                      // EMR_DELETEOBJECT
        if (r.hasBrush)
            simple(40, 2);
    }

    void text(const TMetafile::Record& r)
    {
        Bytes font;
        // A negative height asks for the character height rather than the cell height, which
        // corresponds to the pixel size in fontOf. Angles are in tenths of a degree, so 90 becomes
        // 900. Character set 128 is Shift-JIS, 1 the default.
        font.u32(3).u32(-r.pixelHeight).u32(0).u32(std::lround(r.angle * 10))
            .u32(std::lround(r.angle * 10)).u32(r.bold ? 700 : 400).u8(r.italic).u8(r.underline)
            .u8(r.strikeOut).u8(r.japanese ? 128 : 1).u8(0).u8(0).u8(0).u8(0);
        // Keeps at most 31 units, so the 32-unit field always ends with a zero.
        const QString face = r.family.left(31);
        for (int i = 0; i < 32; ++i)
            font.u16(i < face.size() ? face.at(i).unicode() : 0);
        record(82, font);                                   // EMR_EXTCREATEFONTINDIRECTW
        simple(37, 3);
        simple(18, 1);                                      // EMR_SETBKMODE transparent
        simple(24, colorRef(r.penColor));                   // EMR_SETTEXTCOLOR
        simple(22, 24);                                     // EMR_SETTEXTALIGN baseline
        const QFontMetricsF metrics(fontOf(r));
        const QRect box = QRectF(r.origin.x(), r.origin.y() - metrics.ascent(),
                                 metrics.horizontalAdvance(r.text), metrics.height())
                              .toAlignedRect();
        const int chars = int(r.text.size());
        const int stringBytes = (chars * 2 + 3) / 4 * 4;
        Bytes body = bounds(box);
        body.u32(1).f32(0).f32(0);
        // Offsets count from the start of the record: 8 bytes of type and size, 28 up to the
        // scales and 40 of text fields make 76, where the string starts. The advances follow its
        // padding: 3 characters take 6 bytes, padded to 8, which puts them at 84.
        body.u32(std::lround(r.origin.x())).u32(std::lround(r.origin.y()))
            .u32(chars).u32(76).u32(0).raw(bounds(QRect()).bytes()).u32(76 + stringBytes);
        for (QChar c : r.text)
            body.u16(c.unicode());
        body.pad(4);
        for (QChar c : r.text)
            body.u32(std::lround(metrics.horizontalAdvance(c)));
        record(84, body);                                   // EMR_EXTTEXTOUTW
        simple(37, 0x8000000D);                             // SYSTEM_FONT
        simple(40, 3);
    }

    void image(const TMetafile::Record& r)
    {
        const QByteArray header = dibHeader(r.image);
        const QByteArray bits = dibRows(r.image);
        const QRect t = r.target.toAlignedRect();
        Bytes body = bounds(t);
        // The fixed fields end at byte 80 of the record, so the 40-byte bitmap header sits there
        // and the rows start at 120.
        body.u32(t.x()).u32(t.y()).u32(0).u32(0).u32(r.image.width()).u32(r.image.height())
            .u32(80).u32(header.size()).u32(80 + header.size()).u32(bits.size())
            .u32(0).u32(0x00CC0020).u32(t.width()).u32(t.height());
        body.raw(header).raw(bits);
        record(81, body);                                   // EMR_STRETCHDIBITS
    }
};

// ---- placeable Windows metafile ----

class WmfWriter {
public:
    Bytes out;
    int maxRecord = 0;

    void record(int function, const Bytes& params)
    {
        // Sizes are in 16-bit words and include three for the size and function, so simple writes
        // records of 4. The parameters must have an even byte count, as the division would lose an
        // odd one.
        const int words = int(3 + params.size() / 2);
        out.u32(words).u16(function).raw(params.bytes());
        maxRecord = std::max(maxRecord, words);
    }
    void simple(int function, int value) { record(function, Bytes().u16(value)); }

    // Objects carry no number in this format: a new one takes the lowest free slot. Pen and brush
    // are therefore both created each time, null ones included, to land in 0 and 1. Deleting both
    // at the end lets the next shape or text start from 0 again.
    void shape(const TMetafile::Record& r)
    {
        record(0x02FA, Bytes().u16(r.hasPen ? 0 : 5).u16(r.penWidth).u16(0)
                           .u32(colorRef(r.penColor)));       // CREATEPENINDIRECT -> 0
        record(0x02FC, Bytes().u16(r.hasBrush ? (r.hatch ? 2 : 0) : 1)
                           .u32(colorRef(r.brushColor))
                           .u16(kHatchCode[std::clamp(r.hatch, 0, 7)]));  // -> 1
        simple(0x012D, 0);
        simple(0x012D, 1);
        simple(0x0106, r.oddEven ? 1 : 2);                    // SETPOLYFILLMODE
        Bytes params;
        if (r.closed) {
            params.u16(int(r.polygons.size()));
            for (const QPolygonF& p : r.polygons)
                params.u16(int(p.size()));
            for (const QPolygonF& p : r.polygons)
                for (const QPointF& pt : p)
                    params.u16(clamp16(pt.x())).u16(clamp16(pt.y()));
            record(0x0538, params);                           // POLYPOLYGON
        } else {
            for (const QPolygonF& p : r.polygons) {
                Bytes line;
                line.u16(int(p.size()));
                for (const QPointF& pt : p)
                    line.u16(clamp16(pt.x())).u16(clamp16(pt.y()));
                record(0x0325, line);                         // POLYLINE
            }
        }
        simple(0x01F0, 0);                                    // DELETEOBJECT
        simple(0x01F0, 1);
    }

    void text(const TMetafile::Record& r)
    {
        const QByteArray face = r.japanese ? Cp932::Encode(r.family) : r.family.toLatin1();
        Bytes font;
        font.u16(-r.pixelHeight).u16(0).u16(int(std::lround(r.angle * 10)))
            .u16(int(std::lround(r.angle * 10))).u16(r.bold ? 700 : 400).u8(r.italic)
            .u8(r.underline).u8(r.strikeOut).u8(r.japanese ? 128 : 1).u8(0).u8(0).u8(0).u8(0);
        QByteArray name = face.left(31);
        name.append(QByteArray(32 - name.size(), '\0'));
        font.raw(name);
        record(0x02FB, font);                                 // CREATEFONTINDIRECT -> 0
        simple(0x012D, 0);
        simple(0x0102, 1);                                    // SETBKMODE transparent
        record(0x0209, Bytes().u32(colorRef(r.penColor)));   // SETTEXTCOLOR
        simple(0x012E, 24);                                   // SETTEXTALIGN baseline
        const QByteArray bytes = r.japanese ? Cp932::Encode(r.text) : r.text.toLatin1();
        Bytes params;
        // The count covers the encoded bytes without the pad: a 3-byte text is written as 3, its
        // bytes and one zero.
        params.u16(int(bytes.size())).raw(bytes).pad(2);
        params.u16(clamp16(r.origin.y())).u16(clamp16(r.origin.x()));
        record(0x0521, params);                               // TEXTOUT
        simple(0x01F0, 0);
    }

    void image(const TMetafile::Record& r)
    {
        const QRect t = r.target.toAlignedRect();
        Bytes params;
        // Parameters run in the reverse order of the GDI call, so heights come before widths and y
        // before x.
        params.u32(0x00CC0020).u16(0).u16(r.image.height()).u16(r.image.width()).u16(0).u16(0)
            .u16(t.height()).u16(t.width()).u16(t.y()).u16(t.x());
        params.raw(dibHeader(r.image)).raw(dibRows(r.image));
        record(0x0F43, params);                               // STRETCHDIB
    }
};

} // namespace

QByteArray TMetafile::ToEmf(const QString& description) const
{
    EmfWriter w;
    const int width = std::max(1, Size.width());
    const int height = std::max(1, Size.height());
    const QString text = description + QChar(0) + QChar(0);
    Bytes header;
    header.u32(0).u32(0).u32(width - 1).u32(height - 1);                 // bounds
    // The frame is in hundredths of a millimetre: a width of 97 gives 96 * 2540 / 96 = 2540, one
    // inch.
    header.u32(0).u32(0).u32((width - 1) * 2540 / kDpi).u32((height - 1) * 2540 / kDpi);
    // Size and count stay zero until they are patched below. The 4 counts the handle slots: 1 to
    // 3, used by the writer, and the reserved slot 0.
    header.u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(4).u16(0);    // " EMF", size, count
    header.u32(text.size()).u32(108).u32(0);
    header.u32(width).u32(height).u32(width * 254 / (kDpi * 10)).u32(height * 254 / (kDpi * 10));
    header.u32(0).u32(0).u32(0);                                          // pixel format, GL
    header.u32(width * 254000 / kDpi).u32(height * 254000 / kDpi);       // micrometres
    for (QChar c : text)
        header.u16(c.unicode());
    header.pad(4);
    w.record(1, header);
    for (const Record& r : Records) {
        switch (r.kind) {
        case Record::Shape: w.shape(r); break;
        case Record::Text: w.text(r); break;
        case Record::Image: w.image(r); break;
        }
    }
    w.record(14, Bytes().u32(0).u32(16).u32(20));                        // EMR_EOF
    // Byte 48 lies behind 8 bytes of type and size, 32 of bounds and frame, and 8 of signature and
    // version. Both patches must follow the EOF record, since the total size and the record count
    // include it.
    w.out.patch32(48, w.out.size());
    w.out.patch32(52, w.records);
    return w.out.bytes();
}

QByteArray TMetafile::ToWmf() const
{
    const int width = std::max(1, Size.width());
    const int height = std::max(1, Size.height());
    WmfWriter w;
    w.record(0x020B, Bytes().u16(0).u16(0));                              // SETWINDOWORG
    w.record(0x020C, Bytes().u16(height).u16(width));                     // SETWINDOWEXT
    for (const Record& r : Records) {
        switch (r.kind) {
        case Record::Shape: w.shape(r); break;
        case Record::Text: w.text(r); break;
        case Record::Image: w.image(r); break;
        }
    }
    w.record(0x0000, Bytes());                                            // EOF
    Bytes placeable;
    placeable.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(width).u16(height).u16(kDpi).u32(0);
    // XORs the ten 16-bit words written so far. The uchar casts keep bytes above 127 from being
    // sign-extended into the sum.
    int checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= uchar(placeable.bytes()[i]) | uchar(placeable.bytes()[i + 1]) << 8;
    placeable.u16(checksum);
    // Counts the 9-word standard header and the records, but not the 22-byte placeable header in
    // front.
    const int64_t words = 9 + w.out.size() / 2;
    Bytes file = placeable;
    // The 2 is the most objects alive at once, a shape's pen and brush. maxRecord is final because
    // the EOF record is already written.
    file.u16(1).u16(9).u16(0x0300).u32(words).u16(2).u32(w.maxRecord).u16(0);
    file.raw(w.out.bytes());
    return file.bytes();
}

void TMetafile::Paint(QPainter& painter) const
{
    for (const Record& r : Records) {
        // Saving around every record keeps the shift and rotation of one text from moving what
        // follows.
        painter.save();
        if (r.kind == Record::Shape) {
            QPainterPath path;
            path.setFillRule(r.oddEven ? Qt::OddEvenFill : Qt::WindingFill);
            for (const QPolygonF& p : r.polygons) {
                if (r.closed)
                    path.addPolygon(p), path.closeSubpath();
                else
                    path.addPolygon(p);
            }
            if (r.hasBrush)
                painter.fillPath(path, r.tile.isNull() ? QBrush(r.brushColor) : QBrush(r.tile));
            if (r.hasPen) {
                painter.setPen(QPen(r.penColor, r.penWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(path);
            }
        } else if (r.kind == Record::Text) {
            painter.setFont(fontOf(r));
            painter.setPen(r.penColor);
            // Moves to the baseline start and turns about it. QPainter turns clockwise for
            // positive angles and the record counts the other way, hence the minus.
            painter.translate(r.origin);
            painter.rotate(-r.angle);
            painter.drawText(QPointF(0, 0), r.text);
        } else {
            painter.drawImage(r.target, r.image);
        }
        painter.restore();
    }
}

QImage TMetafile::ToImage() const
{
    QImage image(Size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter);
    return image;
}
