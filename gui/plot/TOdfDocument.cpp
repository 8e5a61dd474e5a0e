/*
 * Packs page pictures into an OpenDocument file, either a text with a paragraph per picture or a
 * spreadsheet with a sheet per picture. WriteText and WriteSpreadsheet build the XML body around
 * frame(), document() wraps it in a root element, and write() puts everything into a zip archive
 * with a manifest. Links, manifest entries and archive names all come from pictureName, so they
 * agree as long as the same picture and index are passed.
 */
#include "TOdfDocument.h"

#include "ZipWriter.h"

namespace {

const char* const kTextMime = "application/vnd.oasis.opendocument.text";
const char* const kSheetMime = "application/vnd.oasis.opendocument.spreadsheet";

// Starts with a space because document() appends it directly to the root element's name.
const QByteArray kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\"";

QByteArray pt(double value)
{
    // QByteArray::number uses a decimal point in every locale, as XML lengths need; 595.25 gives
    // 595.25pt.
    return QByteArray::number(value, 'g', 10) + "pt";
}

QByteArray pictureName(const TOdfDocument::Picture& p, size_t index)
{
    // Uses the position counted from 1, not the page number, so pictures with equal page numbers
    // still get distinct files: index 0 with emf set is Pictures/page1.emf.
    return "Pictures/page" + QByteArray::number(qulonglong(index + 1)) + (p.emf ? ".emf" : ".png");
}

QByteArray frame(const TOdfDocument::Picture& p, size_t index, const QByteArray& anchor)
{
    return "<draw:frame draw:name=\"Page" + QByteArray::number(p.page) + "\" text:anchor-type=\"" +
           anchor + "\" svg:x=\"0pt\" svg:y=\"0pt\" svg:width=\"" + pt(p.widthPt) +
           "\" svg:height=\"" + pt(p.heightPt) + "\"><draw:image xlink:href=\"" +
           pictureName(p, index) +
           "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>";
}

// root comes without its prefix, and the same string closes the element. body must already be
// well-formed XML, as nothing is escaped here.
QByteArray document(const char* root, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:" + QByteArray(root) +
           kNamespaces + ">" + body + "</office:" + root + ">";
}

} // namespace

bool TOdfDocument::write(const QString& path, const char* mimeType, const QByteArray& content,
                         const QByteArray& styles, const std::vector<Picture>& pictures,
                         QString& error)
{
    QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:version=\"1.2\" manifest:media-type=\"" + QByteArray(mimeType) + "\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>";
    // Readers learn the parts of the package from the manifest, so each picture gets an entry
    // whose media type matches its extension.
    for (size_t i = 0; i < pictures.size(); ++i)
        manifest += "<manifest:file-entry manifest:full-path=\"" + pictureName(pictures[i], i) +
                    "\" manifest:media-type=\"" +
                    (pictures[i].emf ? "image/x-emf" : "image/png") + "\"/>";
    manifest += "</manifest:manifest>";
    ZipWriter zip;
    // The media type comes first and uncompressed, so that readers can sniff it.
    bool ok = zip.Open(path) && zip.AddStored("mimetype", mimeType) &&
              zip.AddDeflated("content.xml", content) && zip.AddDeflated("styles.xml", styles) &&
              zip.AddDeflated("META-INF/manifest.xml", manifest);
    // Pictures are stored as they are; PNG data is already compressed.
    for (size_t i = 0; ok && i < pictures.size(); ++i)
        ok = zip.AddStored(QString::fromLatin1(pictureName(pictures[i], i)), pictures[i].data);
    // Close is skipped after a failed step. error is written only on failure, so a successful call
    // leaves the caller's string alone.
    ok = ok && zip.Close();
    if (!ok)
        error = zip.ErrorText();
    return ok;
}

bool TOdfDocument::WriteText(const QString& path, const std::vector<Picture>& pictures,
                             QString& error)
{
    // The first picture sets the paper's orientation (A4).
    const bool landscape = !pictures.empty() && pictures[0].widthPt > pictures[0].heightPt;
    // Only a first picture wider than high gives landscape: 842 x 595 pt does, while a square one
    // or an empty list gives portrait.
    const QByteArray width = landscape ? "297mm" : "210mm";
    const QByteArray height = landscape ? "210mm" : "297mm";
    const QByteArray styles = document(
        "document-styles",
        "<office:automatic-styles><style:page-layout style:name=\"pm1\">"
        "<style:page-layout-properties fo:page-width=\"" + width + "\" fo:page-height=\"" +
            height + "\" style:print-orientation=\"" + (landscape ? "landscape" : "portrait") +
            "\" fo:margin-top=\"10mm\" fo:margin-bottom=\"10mm\" fo:margin-left=\"10mm\""
            " fo:margin-right=\"10mm\"/></style:page-layout></office:automatic-styles>"
            "<office:master-styles><style:master-page style:name=\"Standard\""
            " style:page-layout-name=\"pm1\"/></office:master-styles>");
    // P1 breaks the page before its paragraph. The loop gives it to every picture but the first,
    // where the break could leave a blank page in front.
    QByteArray body =
        "<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:break-before=\"page\"/></style:style>"
        "</office:automatic-styles><office:body><office:text>";
    for (size_t i = 0; i < pictures.size(); ++i)
        body += (i == 0 ? "<text:p>" : "<text:p text:style-name=\"P1\">") +
                frame(pictures[i], i, "as-char") + "</text:p>";
    body += "</office:text></office:body>";
    return write(path, kTextMime, document("document-content", body), styles, pictures, error);
}

bool TOdfDocument::WriteSpreadsheet(const QString& path, const std::vector<Picture>& pictures,
                                    QString& error)
{
    QByteArray body = "<office:body><office:spreadsheet>";
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The sheet is named after the page number, so the numbers have to differ for the sheet
        // names to be distinct.
        body += "<table:table table:name=\"Page(" + QByteArray::number(pictures[i].page) +
                ")\"><table:table-column/><table:table-row><table:table-cell>" +
                frame(pictures[i], i, "cell") +
                "</table:table-cell></table:table-row></table:table>";
    }
    body += "</office:spreadsheet></office:body>";
    // The styles are just an empty root element, needed because write() lists and adds styles.xml
    // for both kinds of document.
    return write(path, kSheetMime, document("document-content", body),
                 document("document-styles", QByteArray()), pictures, error);
}
