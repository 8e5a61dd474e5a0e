#pragma once

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class TWinPlot;
class TfrmVanteo;

// The output commands of the viewer's File menu: printing, printer set-up, the clipboard,
// saving pages as pictures, video or PDF, the office exports and brush loading. Each command
// draws the pages anew with its own busy interpreter from the window's plot file. Owned by its
// viewer window.
class TVanteoOutput {
public:
    enum ImageKind { BMP = 1, WMF = 2, EMF = 3, JPEG = 4 };
    enum class Outcome { Saved, NotMade, Failed };
    enum class Office { Word, Excel, Ichitaro };

    explicit TVanteoOutput(TfrmVanteo& window);

    void Save();
    void Print();
    void PrintSetup();
    void Copy();
    void LoadBrush();
    // The office exports: an OpenDocument text (Word, Ichitaro) or spreadsheet (Excel) of the
    // page pictures, opened with the desktop's opener.
    void Export(Office office);

    // first..last of the file's pages; false when cancelled or nothing of it is in the file.
    bool ChoosePageRange(int& first, int& last);
    Outcome SavePagesAsImage(const QString& file, ImageKind kind, double zoom, int first,
                             int last);
    // Pages drawn in the window one after another into a PDF of JPEG pages or an AVI clip.
    Outcome SaveRasterOutput(const QString& file, bool pdf, double zoom, int first, int last);
    // Pages drawn as vector drawings into a PDF.
    Outcome SaveVectorOutput(const QString& file, double zoom, int first, int last);
    Outcome SaveDxfOutput(const QString& file, double zoom, int first, int last);
    void PrintPages(bool allPages, int from, int to);

    // The printer the commands print on; its printer and copies are the user's.
    QPrinter& Printer() { return m_printer; }

    // Output names of a range: base + the page suffix + extension, one per page.
    static QStringList PageFileNames(const QString& base, const QString& extension, int first,
                                     int last);
    // The save picker's filter, pipe form; the entries are 1-based dispatch indexes.
    static const QString& SaveFilter();
    // The chosen file without its extension.
    static QString BaseName(const QString& file);

private:
    // Settles the interpreter as the process's busy one for the output and frees it after.
    class BusyPlot;

    int PageCount() const;
    // Stage reached: 0 started, 1 pages drawn, 2 document written, 3 handed to the opener.
    int ExportPages(Office office, const QString& file, int first, int last);
    QString Title() const;
    bool ConfirmReplace(const QStringList& names, const QString& chosen);
    bool WriteMetafile(const QByteArray& bytes, const QString& name);
    QString Description() const;
    bool WriteImage(const QImage& image, const QString& name, const char* format);
    Outcome NotMade(const QString& reason = QString());
    // Draws each page of the range with drawPage, then ends the file; the file's name is
    // in the message when it cannot be written.
    Outcome DrawVectorPages(const QString& name, double zoom, int first, int last,
                            const std::function<void(TWinPlot&, int)>& drawPage,
                            const std::function<bool()>& endFile);
    void MeasurePage(TWinPlot& plot, QImage& bitmap, int page);

    TfrmVanteo& m_window;
    QPrinter m_printer;
};
