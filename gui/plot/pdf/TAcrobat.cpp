/*
 * Writes a PDF file front to back, recording the offset of each object as it starts, and finally
 * fills in the head of the file that was reserved with blanks. Raster mode is BeginRaster,
 * AddBitmapPage for each page, EndRaster; its object numbers follow from PageCount. Vector mode is
 * BeginVector, drawing on the canvas with EndVectorPage after each page, then EndVector; its
 * numbers are handed out as pages come. Both end with two cross-reference sections, a main one at
 * the end and a small one in the head that readers meet first. Write errors are remembered and
 * decide in finish.
 */
#include "TAcrobat.h"

#include "Cp932.h"

#include <QBuffer>
#include <QDateTime>

#include <cmath>

namespace {

// Position of the head's cross-reference section in both modes. The bytes before it hold the
// header and the placeholder object, and writeMainXref names this position as the place where
// reading starts.
constexpr qint64 kRasterHead = 172;
// Space kept free before the first page in vector mode, for the head section, its trailer and the
// catalog. EndVector checks that they fit.
constexpr qint64 kVectorHead = 550;
constexpr int kKidsPerLine = 10;
const QByteArray kId = "/ID[<7a6b3d8e4a4639daea5e4ea8a5b0eabe><35037a77ec8dc310d52db5806544bf8c>]";
const QByteArray kCreator = "VekS plot viewer 1.0";
// The first 16 bytes: the version and a comment of four bytes above 127.
const QByteArray kHeader = QByteArray("%PDF-1.4\r\x25\xE2\xE3\xCF\xD3\r\n", 16);

QByteArray n(long long v)
{
    return QByteArray::number(v);
}

QByteArray lines(std::initializer_list<QByteArray> items)
{
    QByteArray out;
    for (const QByteArray& item : items)
        out += item + '\r';
    return out;
}

QByteArray offsetText(int seconds, char separator, bool quoted)
{
    const char sign = seconds < 0 ? '-' : '+';
    // The sign is taken first, so hours and minutes are computed from a positive value: -12600
    // seconds give -03:30, or -03'30' when quoted.
    seconds = std::abs(seconds);
    const QByteArray hh = QByteArray::number(seconds / 3600).rightJustified(2, '0');
    const QByteArray mm = QByteArray::number(seconds / 60 % 60).rightJustified(2, '0');
    return quoted ? sign + hh + "'" + mm + "'" : sign + hh + separator + mm;
}

// Glyph widths for the codes 31 to 255, the range that writeFonts declares. A reader assigns them
// by position, so adding or dropping one number shifts the width of each character after it.
const char* const kWidths[] = {
    "[ 719 266 283 373 533 533 798 781 196 319 319 479 581 266 319 266 ",
    "266 533 533 533 533 533 533 533 533 533 533 266 266 581 581 581 ",
    "426 706 692 692 692 745 692 639 745 798 390 533 745 639 904 781 ",
    "745 639 745 692 604 639 781 692 940 675 675 585 319 581 319 581 ",
    "479 319 533 533 426 550 479 319 515 585 302 283 568 302 852 585 ",
    "479 550 533 426 443 373 585 515 745 515 515 461 319 581 319 581 ",
    "719 719 719 196 533 373 958 479 479 319 958 604 248 958 719 719 ",
    "719 719 196 196 373 373 581 533 958 319 958 443 248 798 719 719 ",
    "675 275 283 533 533 581 675 581 479 319 706 320 408 581 319 706 ",
    "719 383 526 319 319 319 552 581 266 319 319 288 408 798 798 798 ",
    "426 692 692 692 692 692 692 958 692 692 692 692 692 390 390 390 ",
    "390 745 781 745 745 745 745 745 581 745 781 781 781 781 675 639 ",
    "550 533 533 533 533 533 533 763 426 479 479 479 479 302 302 302 ",
    "302 479 585 479 479 479 479 479 526 479 585 585 585 585 515 550 515 ] ",
};

} // namespace

TAcrobat::TAcrobat() : m_canvas(std::make_unique<TAcroCanvas>(*this)) {}

TAcrobat::~TAcrobat() = default;

QByteArray TAcrobat::FormatReal(double x)
{
    // Rounds to hundredths, halves away from zero, and drops trailing zeros: 12.5 gives 12.5 and 3
    // gives 3. PDF knows no exponents, hence the fixed format. Infinite or undefined values become
    // 0.
    const double hundredths = x >= 0 ? std::trunc(x * 100 + 0.5) : std::trunc(x * 100 - 0.5);
    if (!std::isfinite(hundredths))
        return "0";
    QByteArray text = QByteArray::number(hundredths / 100, 'f', 2);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    // A small negative value such as -0.004 rounds to -0.00 and is trimmed to -0 by the loop.
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray TAcrobat::PdfDate(const QDateTime& time)
{
    return "D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           offsetText(time.offsetFromUtc(), 0, true);
}

QByteArray TAcrobat::XmpDate(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
           offsetText(time.offsetFromUtc(), ':', false);
}

QByteArray TAcrobat::PdfName(const QString& name, int charSet)
{
    static const QByteArray kSpecial = "()<>[]{}/%#";
    QByteArray out;
    for (char ch : Cp932::Encode(name)) {
        const auto b = static_cast<unsigned char>(ch);
        // A name cannot hold blanks or delimiters as they are, so such bytes become # and two
        // hexadecimal digits: Times New gives Times#20New. For character set 128 each byte is
        // written this way.
        if (charSet == 128 || b < 33 || b > 126 || kSpecial.contains(ch))
            out += '#' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        else
            out += ch;
    }
    return out;
}

void TAcrobat::WriteLine(const QByteArray& text, bool lineEnd)
{
    const QByteArray bytes = lineEnd ? text + '\r' : text;
    // While capturing, text goes into m_capture and the file does not move. This lets
    // patternContent use the canvas's operator writers and learn the size of the result. Otherwise
    // a short write sets m_failed, so callers need not check each line.
    if (m_capturing) {
        m_capture += bytes;
        return;
    }
    if (m_file.write(bytes) != bytes.size())
        m_failed = true;
}

void TAcrobat::writeAt(qint64 position, const QByteArray& bytes)
{
    // Overwrites reserved bytes and leaves the file position behind them, so it may be used only
    // after the last object and the main section are appended.
    if (!m_file.seek(position) || m_file.write(bytes) != bytes.size())
        m_failed = true;
}

void TAcrobat::setOffset(int number, qint64 value)
{
    // The table grows as numbers come, in whatever order. The gaps hold 0, which entry turns into
    // a free entry.
    if (number >= int(m_offsets.size()))
        m_offsets.resize(size_t(number) + 1, 0);
    m_offsets[size_t(number)] = value;
}

qint64 TAcrobat::offset(int number) const
{
    return number < int(m_offsets.size()) ? m_offsets[size_t(number)] : 0;
}

void TAcrobat::objectHeader(int number)
{
    // The offset must be that of the object number itself, so it is recorded before anything of
    // the object is written.
    setOffset(number, m_file.pos());
    WriteLine(n(number) + " 0 obj");
}

// An object never written is a free entry, so that readers do not look for it.
QByteArray TAcrobat::entry(qint64 value) const
{
    // Either form is exactly 20 bytes, as the format demands. This also allows a placeholder to be
    // overwritten later without moving what follows.
    return value > 0 ? QByteArray::number(value).rightJustified(10, '0') + " 00000 n\r\n"
                     : QByteArray("0000000000 00000 f\r\n");
}

bool TAcrobat::create(const QString& path)
{
    // Without pages there is nothing to number, and raster mode would compute object numbers below
    // 1.
    if (PageCount <= 0)
        return false;
    if (!m_file.openFor(path))
        return false;
    m_offsets.assign(1, 0);
    m_kids.clear();
    m_pagesWritten = 0;
    m_pageOpen = false;
    m_failed = false;
    return true;
}

QByteArray TAcrobat::headStart(int placeholder) const
{
    // Where a linearization dictionary would stand: an unused object, no hint stream.
    return kHeader + lines({n(placeholder) + " 0 obj", "null", "endobj"});
}

void TAcrobat::writeInfoAndMetadata(int info)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Uses two object numbers, info for the document information and info + 1 for the metadata
    // stream; both take the same moment, so their dates agree.
    objectHeader(info);
    const QByteArray date = PdfDate(now);
    WriteLine("<< ");
    WriteLine("/ModDate (" + date + ")");
    WriteLine("/CreationDate (" + date + ")");
    WriteLine("/Creator (" + kCreator + ")");
    WriteLine("/Producer (" + kCreator + ")");
    WriteLine(">> ");
    WriteLine("endobj");

    const QByteArray x = XmpDate(now);
    auto packet = [&](const QByteArray& length) {
        return lines({"<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d' bytes='" + length +
                          "'?>\r",
                      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'",
                      " xmlns:iX='http://ns.adobe.com/iX/1.0/'>\r",
                      " <rdf:Description about=''",
                      "  xmlns='http://ns.adobe.com/pdf/1.3/'",
                      "  xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>",
                      "  <pdf:ModDate>" + x + "</pdf:ModDate>",
                      "  <pdf:CreationDate>" + x + "</pdf:CreationDate>",
                      "  <pdf:Creator>" + kCreator + "</pdf:Creator>",
                      "  <pdf:Producer>" + kCreator + "</pdf:Producer>",
                      " </rdf:Description>\r",
                      " <rdf:Description about=''",
                      "  xmlns='http://ns.adobe.com/xap/1.0/'",
                      "  xmlns:xap='http://ns.adobe.com/xap/1.0/'>",
                      "  <xap:ModifyDate>" + x + "</xap:ModifyDate>",
                      "  <xap:CreateDate>" + x + "</xap:CreateDate>",
                      "  <xap:MetadataDate>" + x + "</xap:MetadataDate>",
                      " </rdf:Description>\r",
                      "</rdf:RDF>",
                      "<?xpacket end='r'?>"});
    };
    // The packet names its own length: find the length that holds with its digits.
    qsizetype length = packet("0").size() - 1;
    // Suppose the packet has 1200 bytes with the digit 0: with 1200 written in it has 1203, and
    // with 1203 it stays at 1203, which ends the loop. The last line end is left out of the count,
    // as it only separates the data from endstream.
    while (packet(n(length)).size() - 1 != length)
        length = packet(n(length)).size() - 1;
    objectHeader(info + 1);
    WriteLine("<< /Type /Metadata /Subtype /XML /Length " + n(length) + " >> ");
    // The keyword must be followed by a line feed, alone or after a carriage return; the lone
    // carriage return of WriteLine would not do.
    WriteLine("stream\r\n", false);
    WriteLine(packet(n(length)), false);
    WriteLine("endstream");
    WriteLine("endobj");
}

void TAcrobat::writePageObject(int number, const QByteArray& w, const QByteArray& h, int parent,
                               const QByteArray& resources)
{
    objectHeader(number);
    WriteLine("<< ");
    WriteLine("/Type /Page ");
    WriteLine("/MediaBox [ 0 0 " + w + " " + h + " ] ");
    WriteLine("/Parent " + n(parent) + " 0 R ");
    WriteLine("/Resources " + resources + " ");
    // The content stream must be the object right after the page. The resources may be a
    // dictionary or a reference, as the caller passes them.
    WriteLine("/Contents " + n(number + 1) + " 0 R ");
    WriteLine("/CropBox [ 0 0 " + w + " " + h + " ] ");
    WriteLine("/Rotate 0 ");
    WriteLine(">> ");
    WriteLine("endobj");
}

// The section of objects 1..last at the end; its trailer leads back to the head section.
qint64 TAcrobat::writeMainXref(int last, int size)
{
    // The position returned is needed for /Prev in the head's trailer. Reading starts at the head
    // section, which names the catalog and the information object, and comes here through /Prev
    // for the objects up to last.
    const qint64 position = m_file.pos();
    WriteLine("xref");
    WriteLine("0 " + n(last + 1) + " ");
    WriteLine("0000000000 65535 f\r\n", false);
    for (int i = 1; i <= last; ++i)
        WriteLine(entry(offset(i)), false);
    WriteLine("trailer");
    WriteLine("<< ");
    WriteLine("/Size " + n(size));
    WriteLine(kId);
    WriteLine(">> ");
    WriteLine("startxref");
    WriteLine(n(kRasterHead));
    WriteLine("%%EOF");
    return position;
}

// ---- raster mode ----

bool TAcrobat::BeginRaster(const QString& path)
{
    if (!create(path))
        return false;
    // The numbers are fixed in advance. With 3 pages, c is 11: pages 2 and 3 take 1 to 10, the
    // page tree is 11, information 12, metadata 13, the placeholder 14, the catalog 15 and page 1
    // takes 16 to 20. The head section covers the seven objects 14 to 20, the main section those
    // before them.
    const int c = 5 * PageCount - 4;
    m_objectCount = 5 * PageCount + 5;
    WriteLine(QByteArray(kRasterHead, ' '), false);
    WriteLine("xref");
    WriteLine(n(c + 3) + " 7 ");
    // These offsets are not known yet; EndRaster writes the real entries over these ones.
    for (int i = 0; i < 7; ++i)
        WriteLine(entry(0), false);
    WriteLine("trailer");
    WriteLine("<< ");
    WriteLine("/Size " + n(m_objectCount + 1));
    WriteLine("/Info " + n(c + 1) + " 0 R ");
    WriteLine("/Root " + n(c + 4) + " 0 R ");
    // The number is filled in by EndRaster. The line holds 17 characters, room for 11 digits, and
    // the replacement is padded to the same width.
    m_prevPos = m_file.pos();
    WriteLine("/Prev 000000     ");
    WriteLine(kId);
    WriteLine(">> ");
    WriteLine("startxref");
    WriteLine("0");
    WriteLine("%%EOF\r");
    objectHeader(c + 4);
    WriteLine("<< ");
    WriteLine("/Type /Catalog ");
    WriteLine("/Pages " + n(c) + " 0 R ");
    WriteLine("/Metadata " + n(c + 2) + " 0 R ");
    WriteLine(">> ");
    WriteLine("endobj");
    return Ok();
}

bool TAcrobat::AddBitmapPage(const QImage& bitmap)
{
    if (m_pagesWritten >= PageCount || bitmap.isNull())
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded before a page number is taken, so a failure leaves the count and the
    // file as they were.
    if (!bitmap.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", 90))
        return false;
    const int k = ++m_pagesWritten;
    const int c = 5 * PageCount - 4;
    // The first page sits behind the catalog, the others at the front: with 3 pages, page 1 starts
    // at object 16, page 2 at 1 and page 3 at 6. The five objects are the page, its content, the
    // content's length, the picture's length and the picture.
    const int b = k == 1 ? 5 * PageCount + 1 : 5 * (k - 2) + 1;
    // Every page keeps the size of its own picture.
    const QByteArray w = n(bitmap.width());
    const QByteArray h = n(bitmap.height());
    writePageObject(b, w, h, c,
                    "<< /XObject << /Im1 " + n(b + 4) + " 0 R  >> /ProcSet [ /PDF /ImageC ] >>");
    // The matrix enlarges the unit square of the image to the whole page, so one pixel takes one
    // unit.
    const QByteArray content = lines({"q ", " " + w + " 0 0 " + h + " 0 0 cm ", "/Im1 Do ", "Q "});
    objectHeader(b + 1);
    WriteLine("<< /Length " + n(b + 2) + " 0 R  >> ");
    WriteLine("stream\r\n", false);
    WriteLine(content, false);
    WriteLine("endstream");
    WriteLine("endobj");
    objectHeader(b + 2);
    WriteLine(n(content.size()) + " ");
    WriteLine("endobj");
    objectHeader(b + 3);
    WriteLine(n(jpeg.size()) + " ");
    WriteLine("endobj");
    objectHeader(b + 4);
    WriteLine("<< /Type /XObject /Subtype /Image /Name /Im1 /Width " + w + " /Height " + h + " ");
    WriteLine("/BitsPerComponent 8 /Filter /DCTDecode /ColorSpace /DeviceRGB /Length " +
              n(b + 3) + " 0 R  >> ");
    WriteLine("stream\r\n", false);
    WriteLine(jpeg, false);
    // The picture data has no line end of its own; the one added here is not part of the length.
    WriteLine("\rendstream");
    WriteLine("endobj");
    return Ok();
}

bool TAcrobat::EndRaster()
{
    const int count = PageCount;
    const int c = 5 * count - 4;
    objectHeader(c);
    WriteLine("<< ");
    WriteLine("/Type /Pages ");
    WriteLine("/Kids [ ", false);
    // Repeats the numbering of AddBitmapPage for the pages really written. Objects of pages that
    // were announced but not added have no offset and become free entries.
    for (int k = 1; k <= m_pagesWritten; ++k)
        WriteLine(n(k == 1 ? 5 * count + 1 : 5 * (k - 2) + 1) + " 0 R ", false);
    WriteLine("] ");
    WriteLine("/Count " + n(m_pagesWritten) + " ");
    WriteLine(">> ");
    WriteLine("endobj");
    writeInfoAndMetadata(c + 1);
    const qint64 mainXref = writeMainXref(c + 2, m_objectCount + 1);
    const QByteArray head = headStart(c + 3);
    // headStart puts the placeholder object directly behind the header, so this is its offset.
    setOffset(c + 3, kHeader.size());
    writeAt(0, head);
    QByteArray section = lines({"xref", n(c + 3) + " 7 "});
    for (int i = c + 3; i <= c + 9; ++i)
        section += entry(offset(i));
    // The section has the same length as the one BeginRaster wrote, so the trailer behind it stays
    // intact.
    writeAt(kRasterHead, section);
    writeAt(m_prevPos, ("/Prev " + n(mainXref)).leftJustified(17, ' '));
    return finish();
}

bool TAcrobat::finish()
{
    // The file is committed only if no write failed before, so an incomplete document is not
    // passed on; the tables are released in either case.
    if (m_file.error() != QFile::NoError || m_failed || !m_file.commit())
        m_failed = true;
    m_file.discard();
    m_offsets.clear();
    m_kids.clear();
    return Ok();
}

// ---- vector mode ----

bool TAcrobat::BeginVector(const QString& path)
{
    if (!create(path))
        return false;
    // Number 1 is kept for the page tree, which pages name as their parent long before EndVector
    // writes it. The first page therefore gets number 2.
    m_objectCount = 1;
    WriteLine(QByteArray(kVectorHead, ' '), false);
    return Ok();
}

void TAcrobat::BeginVectorPage()
{
    // A page takes p, its content p + 1, the content's length p + 2 and its resources p + 3. The
    // length is an object of its own because it is known only after the content has been written.
    const int p = ++m_objectCount;
    const QByteArray w = n(MediaWidth);
    const QByteArray h = n(MediaHeight);
    writePageObject(p, w, h, 1, n(p + 3) + " 0 R");
    m_kids.push_back(p);
    objectHeader(p + 1);
    WriteLine("<< /Length " + n(p + 2) + " 0 R  >> ");
    WriteLine("stream\r\n", false);
    m_streamStart = m_file.pos();
    m_pageOpen = true;
}

void TAcrobat::EndVectorPage()
{
    // A page on which nothing was drawn was never opened; it is opened here so that it still
    // appears, empty.
    if (!m_pageOpen)
        BeginVectorPage();
    // The queued texts belong to the content stream, so they must be written before its length is
    // measured.
    m_canvas->FlushText();
    const int p = m_kids.back();
    const qint64 length = m_file.pos() - m_streamStart;
    m_pageOpen = false;
    WriteLine("endstream");
    WriteLine("endobj");
    objectHeader(p + 2);
    WriteLine(n(length) + " ");
    WriteLine("endobj");
    // The resources are followed by three objects per font, then, if there are patterns, the
    // colour space and three objects per pattern. With p = 2, two fonts and one pattern: resources
    // 5, fonts 6 to 11, colour space 12, pattern 13 to 15, and the next page starts at 16. The
    // references below rely on this layout before the objects are written.
    const int r = p + 3;
    const int fonts = int(m_canvas->FontTable().size());
    const int patterns = int(m_canvas->PatternTable().size());
    objectHeader(r);
    WriteLine("<< ");
    WriteLine("/ProcSet [ /PDF /Text ] ");
    if (fonts > 0) {
        WriteLine("/Font ");
        WriteLine("<< ");
        // The canvas collects fonts for the whole document, so a later page lists those of earlier
        // pages too, with new objects. That keeps the index in /F the same on each page.
        for (int i = 0; i < fonts; ++i)
            WriteLine("/F" + n(i) + " " + n(r + 1 + 3 * i) + " 0 R ");
        WriteLine(">> ");
    }
    if (patterns > 0) {
        WriteLine("/ColorSpace ");
        WriteLine("<< ");
        WriteLine("/Cs1 " + n(r + 1 + 3 * fonts) + " 0 R ");
        WriteLine(">> ");
        WriteLine("/Pattern ");
        WriteLine("<< ");
        for (int i = 0; i < patterns; ++i)
            WriteLine("/P" + n(i) + " " + n(r + 2 + 3 * fonts + 3 * i) + " 0 R ");
        WriteLine(">> ");
    }
    WriteLine(">> ");
    WriteLine("endobj");
    writeFonts(r + 1);
    if (patterns > 0) {
        objectHeader(r + 1 + 3 * fonts);
        WriteLine("[ /Pattern /DeviceRGB ] ");
        WriteLine("endobj");
        writePatterns(r + 2 + 3 * fonts, fonts);
    }
    // Must match the numbers used above, or the next page would take numbers already given away.
    m_objectCount = r + 3 * fonts + (patterns > 0 ? 1 + 3 * patterns : 0);
    ++m_pagesWritten;
}

void TAcrobat::writeLines(std::initializer_list<QByteArray> items)
{
    for (const QByteArray& item : items)
        WriteLine(item);
}

void TAcrobat::writeFonts(int first)
{
    const auto& table = m_canvas->FontTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // Either kind of font fills exactly three objects, so the fixed step of three in
        // EndVectorPage holds. For a Japanese font they are the composite font, its descendant and
        // the descriptor; for others the font, the descriptor and the widths.
        const int a = first + 3 * int(i);
        const QByteArray name = PdfName(table[i].Name, table[i].CharSet);
        objectHeader(a);
        if (table[i].CharSet == 128) {
            // This encoding reads the bytes as code page 932, the one TextBytes uses for character
            // set 128.
            writeLines({"<< ", "/Type /Font ", "/Subtype /Type0 ", "/BaseFont /" + name + " ",
                        "/DescendantFonts [ " + n(a + 1) + " 0 R ] ", "/Encoding /90ms-RKSJ-H ",
                        ">> ", "endobj"});
            objectHeader(a + 1);
            writeLines({"<< ", "/Type /Font ", "/Subtype /CIDFontType2 ",
                        "/BaseFont /" + name + " ", "/WinCharSet  128",
                        "/FontDescriptor " + n(a + 2) + " 0 R ", "/CIDSystemInfo ", "<< ",
                        "/Registry(Adobe) ", "/Ordering(Japan1) ", "/Supplement 2 ", ">> ",
                        "/DW 1000", "/W [ ", " 231 389 500 ", " 631 631 500 ", "] ", ">> ",
                        "endobj"});
            objectHeader(a + 2);
            writeLines({"<< ", "/Type /FontDescriptor ", "/FontName /" + name + " ",
                        "/Flags 35 ", "/FontBBox [ -150 -147 1100 853 ] ", "/MissingWidth 507 ",
                        "/StemV 92 ", "/StemH 92 ", "/ItalicAngle 0 ", "/CapHeight 853 ",
                        "/XHeight 597 ", "/Ascent 853 ", "/Descent -147 ", "/Leading 0 ",
                        "/MaxWidth 1000 ", "/AvgWidth 507 ", ">> ", "endobj"});
            continue;
        }
        writeLines({"<< ", "/Type /Font ", "/Subtype /TrueType ", "/BaseFont /" + name + " ",
                    "/FirstChar 31 ", "/LastChar 255 ", "/Widths " + n(a + 2) + " 0 R ",
                    "/FontDescriptor " + n(a + 1) + " 0 R ", "/Encoding /WinAnsiEncoding ", ">> ",
                    "endobj"});
        objectHeader(a + 1);
        // No font program is referred to, so the reader has to find a font by its name or replace
        // it with the help of these measures.
        writeLines({"<< ", "/Type /FontDescriptor ", "/FontName /" + name + " ", "/Flags 34 ",
                    "/FontBBox [ -219 -219 1188 1001 ] ", "/StemV 78 ", "/ItalicAngle 0 ",
                    "/CapHeight 1001 ", "/Ascent 1001 ", "/Descent -219 ", "/Leading 0 ", ">> ",
                    "endobj"});
        objectHeader(a + 2);
        for (const char* l : kWidths)
            WriteLine(l);
        WriteLine("endobj");
    }
}

QByteArray TAcrobat::patternContent(const TAcroCanvas::PatternEntry& pattern)
{
    m_capture.clear();
    // From here the canvas's Write methods fill m_capture. Its drawing methods such as LineTo must
    // not be used here, as they would open a new page when none is open.
    m_capturing = true;
    TAcroCanvas& c = *m_canvas;
    // Kinds 2 to 7 are the hatch styles of TAcroCanvas::BrushStyle. The lines run from edge to
    // edge of the 8 by 8 cell, so that they join when the cell is repeated. An unknown kind gives
    // an empty cell.
    switch (pattern.Kind) {
    case 2: c.WriteMoveTo(0, 0); c.WriteLineTo(8, 0); WriteLine("S"); break;
    case 3: c.WriteMoveTo(0, 0); c.WriteLineTo(0, 8); WriteLine("S"); break;
    case 4: c.WriteMoveTo(0, 0); c.WriteLineTo(8, 8); WriteLine("S"); break;
    case 5: c.WriteMoveTo(8, 0); c.WriteLineTo(0, 8); WriteLine("S"); break;
    case 6:
        c.WriteMoveTo(4, 0); c.WriteLineTo(4, 8); c.WriteMoveTo(0, 4); c.WriteLineTo(8, 4);
        WriteLine("S");
        break;
    case 7:
        c.WriteMoveTo(0, 0); c.WriteLineTo(8, 8); c.WriteMoveTo(8, 0); c.WriteLineTo(0, 8);
        WriteLine("S");
        break;
    default:
        if (pattern.Kind < 0 && !pattern.Tile.isNull()) {
            // The tile is drawn as an image mask: bits of 0 are painted in the colour given with
            // the pattern, bits of 1 leave the page as it is.
            c.WriteTransform(8, 0, 0, 8, 0, 0);
            for (const char* l : {"BI", "/W 8 ", "/H 8 ", "/BPC 1 ", "/F /AHx ", "/IM true ", "ID"})
                WriteLine(l);
            QByteArray hex;
            // Each row is a single byte, so the whole tile is 16 hexadecimal digits.
            for (int y = 0; y < 8; ++y)
                hex += QByteArray(1, char(pattern.Tile.constScanLine(y)[0])).toHex().toUpper();
            WriteLine(hex, false);
            WriteLine("> ");
            WriteLine("EI");
        }
        break;
    }
    // Writing has to go to the file again before the caller starts the pattern object.
    m_capturing = false;
    return m_capture;
}

void TAcrobat::writePatterns(int first, int)
{
    const auto& table = m_canvas->PatternTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const int q = first + 3 * int(i);
        // Three objects per pattern: the pattern, its resources and the length of its content.
        // Paint type 2 means the cell sets no colour itself, so one pattern can serve several
        // colours.
        const QByteArray content = patternContent(table[i]);
        objectHeader(q);
        for (const char* l : {"<< ", "/Type /Pattern ", "/PatternType 1 ", "/PaintType 2 ",
                              "/TilingType 1 ", "/BBox [ 0 0 8 8 ] ", "/XStep 8 ", "/YStep 8 "})
            WriteLine(l);
        WriteLine("/Resources " + n(q + 1) + " 0 R ");
        WriteLine("/Length " + n(q + 2) + " 0 R ");
        WriteLine(">> ");
        WriteLine("stream\r\n", false);
        WriteLine(content, false);
        WriteLine("endstream");
        WriteLine("endobj");
        objectHeader(q + 1);
        WriteLine("<< /ProcSet [ /PDF ] >> ");
        WriteLine("endobj");
        objectHeader(q + 2);
        WriteLine(n(content.size()) + " ");
        WriteLine("endobj");
    }
}

bool TAcrobat::EndVector()
{
    if (m_pageOpen)
        EndVectorPage();
    // Pages never drawn still stand in the document, empty.
    while (m_pagesWritten < PageCount) {
        // Such a page takes the media size that was set last.
        BeginVectorPage();
        EndVectorPage();
    }
    // The last numbers follow the pages. If these end at 15, information is 16, metadata 17, the
    // placeholder 18 and the catalog 19, and /Size is 20. The main section covers 0 to 17, the
    // head section 18 and 19.
    const int info = m_objectCount + 1;
    writeInfoAndMetadata(info);
    const int m = info + 1;
    m_objectCount = m;
    // The page tree goes behind the pages, so that the head area holds a fixed amount.
    objectHeader(1);
    WriteLine("<< ");
    WriteLine("/Type /Pages ");
    WriteLine("/Kids [ ", false);
    for (size_t i = 0; i < m_kids.size(); ++i) {
        WriteLine(n(m_kids[i]) + " 0 R ", false);
        if ((i + 1) % kKidsPerLine == 0)
            WriteLine(" ");
    }
    WriteLine("] ");
    WriteLine("/Count " + n(qsizetype(m_kids.size())) + " ");
    WriteLine(">> ");
    WriteLine("endobj");
    const qint64 mainXref = writeMainXref(m, m + 3);

    auto section = [&](qint64 catalog) {
        QByteArray s = lines({"xref", n(m + 1) + " 2 "}) + entry(kHeader.size()) + entry(catalog);
        return s + lines({"trailer", "<< ", "/Size " + n(m + 3), "/Info " + n(info) + " 0 R ",
                          "/Root " + n(m + 2) + " 0 R ", "/Prev " + n(mainXref) + " ", kId,
                          ">> ", "startxref", "0", "%%EOF\r"});
    };
    // The section contains the offset of the catalog, which stands right behind it. As an entry
    // has the same length for any offset, the section can be measured with 0 first and built with
    // the real value afterwards.
    const qint64 catalog = kRasterHead + section(0).size();
    const QByteArray catalogObject =
        lines({n(m + 2) + " 0 obj", "<< ", "/Type /Catalog ", "/Pages 1 0 R ",
               "/Metadata " + n(m) + " 0 R ", ">> ", "endobj"});
    // A longer head would overwrite the start of the first page, so the document is given up
    // instead.
    if (catalog + catalogObject.size() > kVectorHead) {
        m_failed = true;
        return finish();
    }
    writeAt(0, headStart(m + 1));
    // Blanks that remain up to the first page do no harm, since objects are found by their
    // offsets.
    writeAt(kRasterHead, section(catalog) + catalogObject);
    return finish();
}
