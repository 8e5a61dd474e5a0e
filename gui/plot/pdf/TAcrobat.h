#pragma once

#include "TextFile.h"

#include "TAcroCanvas.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

// Writes a PDF 1.4 document from plot pages, front to back in one pass: in raster mode each
// page is one JPEG picture, in vector mode the pages are drawn through the writer's canvas.
// A head area is filled in at the end with the catalog and a first cross-reference section
// whose trailer leads on to the main one. Owned by the output command that writes the file.
class TAcrobat {
public:
    TAcrobat();
    ~TAcrobat();

    TAcroCanvas& Canvas() { return *m_canvas; }
    int PageCount = 0;
    // Vector mode: the size of the next page, set before it is drawn.
    int MediaWidth = 0;
    int MediaHeight = 0;
    int PagesWritten() const { return m_pagesWritten; }
    bool PageOpen() const { return m_pageOpen; }

    bool BeginRaster(const QString& path);
    bool AddBitmapPage(const QImage& bitmap);
    bool EndRaster();

    bool BeginVector(const QString& path);
    void BeginVectorPage();
    // Closes the open page; a page on which nothing was drawn is written empty.
    void EndVectorPage();
    bool EndVector();

    // Appends the text, and a CR when asked.
    void WriteLine(const QByteArray& text, bool lineEnd = true);
    // Hundredths, halves away from zero, shortest form: 30, 0.5, -1.23.
    static QByteArray FormatReal(double x);
    // The PDF and metadata forms of the local time with its offset from UTC.
    static QByteArray PdfDate(const QDateTime& time);
    static QByteArray XmpDate(const QDateTime& time);
    // A name in PDF name syntax (without the slash).
    static QByteArray PdfName(const QString& name, int charSet);

    // False once a write failed.
    bool Ok() const { return !m_failed; }

private:
    bool create(const QString& path);
    void objectHeader(int number);
    void setOffset(int number, qint64 offset);
    qint64 offset(int number) const;
    QByteArray entry(qint64 offset) const;
    void writeInfoAndMetadata(int info);
    qint64 writeMainXref(int last, int size);
    void writePageObject(int number, const QByteArray& w, const QByteArray& h, int parent,
                         const QByteArray& resources);
    void writeLines(std::initializer_list<QByteArray> items);
    void writeFonts(int first);
    void writePatterns(int first, int fontCount);
    QByteArray patternContent(const TAcroCanvas::PatternEntry& pattern);
    void writeAt(qint64 position, const QByteArray& bytes);
    QByteArray headStart(int placeholder) const;
    bool finish();

    std::unique_ptr<TAcroCanvas> m_canvas;
    ReplacingFile m_file;
    std::vector<qint64> m_offsets;
    std::vector<int> m_kids;
    int m_objectCount = 0;
    int m_pagesWritten = 0;
    qint64 m_streamStart = 0;
    qint64 m_prevPos = 0;
    bool m_pageOpen = false;
    bool m_failed = false;
    QByteArray m_capture;    // pattern content being assembled
    bool m_capturing = false;
};
