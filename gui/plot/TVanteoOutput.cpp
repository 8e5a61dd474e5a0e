/*
 * Turns pages of the window's plot file into picture, video, PDF and DXF files, printed sheets,
 * clipboard data and office documents. Save asks for a name and a page range, confirms
 * replacements and hands the work to one writer, chosen by the filter. Pictures, vector files and
 * prints are drawn by an interpreter made for the run; raster PDF, video and the office exports
 * take the picture the window itself draws, so the window's page is redrawn afterwards. The
 * interpreter registered as busy is shared by the whole process: Save, Print, PrintSetup, Copy and
 * Export return at once while one is set.
 */
#include "TVanteoOutput.h"

#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "MessageService.h"
#include "ConvertOldMetafile.h"
#include "PlotFormat.h"
#include "PlotMetafileTarget.h"
#include "PlotPatterns.h"
#include "PlotDxfTarget.h"
#include "PlotPdfTarget.h"
#include "TAcrobat.h"
#include "TAviCtl.h"
#include "TDrwXFmt.h"
#include "TextFile.h"
#include "TOdfDocument.h"
#include "TVanteoSettings.h"
#include "TfrmFileSave.h"
#include "TfrmVanteo.h"
#include "WinPlot.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSlider>

#include <algorithm>

namespace {

// The order of the entries is a contract: Save uses the 1-based position both to pick the
// extension and to dispatch. A new entry needs its place in kExtensions and in the switch too.
const QString kSaveFilter = QStringLiteral(
    "Bitmap（*.bmp）|*.bmp|Metafile（*.wmf）|*.wmf|JPEG (*.jpg)|*.jpg|"
    "Video clip (*.avi)|*.avi|PDF (*.pdf)|*.pdf|DXF (*.dxf)|*.dxf");
// One more than the built-in patterns: the extra place holds the brush that LoadBrush reads.
constexpr int kMaxPatterns = PlotPatterns::kBuiltInCount + 1;
constexpr int kNamesShown = 10;

QString pageSuffix(int page, int first, int last)
{
    // A single page gets no suffix. Otherwise the width follows the last page, so that all names
    // of one range have the same length: page 3 of 1 to 12 gives "0003", page 3 of 1 to 10000
    // gives "000003".
    if (first == last)
        return QString();
    return last > 9999 ? QString::asprintf("%6.6d", page) : QString::asprintf("%4.4d", page);
}

// The 1-based entry of a pipe-form filter that the picker answered in Qt's form.
int filterIndex(const QString& pipeFilter, const QString& chosen)
{
    // The pipe form is converted the same way as for the picker, so the entries compare equal to
    // its answer. An answer that is not found, such as an empty one, counts as entry 1, the
    // bitmap.
    const QStringList entries = FileDialogTexts::qtFilter(pipeFilter).split(QStringLiteral(";;"));
    const int index = int(entries.indexOf(chosen));
    return index < 0 ? 1 : index + 1;
}

// The hourglass, the hidden slider and the status text of a running output, put back at the
// end whatever happens.
class OutputState {
public:
    OutputState(QSlider* slider, QLabel* status, const QString& text)
        : m_slider(slider), m_status(status)
    {
        m_slider->hide();
        m_status->setText(text);
        // Painted at once, because the output that follows runs without returning to the event
        // loop.
        m_status->repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs on every way out of the scope, so the override cursor set in the constructor is popped
    // exactly once.
    ~OutputState()
    {
        QApplication::restoreOverrideCursor();
        m_slider->show();
        m_status->clear();
    }

private:
    QSlider* m_slider;
    QLabel* m_status;
};

} // namespace

// Tied to a scope, so the busy mark also goes when a command returns early. The mark is a single
// process-wide pointer, so two of these must not overlap: the end of the inner one would clear the
// mark of the outer one.
class TVanteoOutput::BusyPlot {
public:
    BusyPlot() : m_plot(new TWinPlot()) { TfrmVanteo::SetBusyPlot(m_plot); }
    ~BusyPlot()
    {
        // The mark is cleared before the interpreter is deleted, so that nobody can reach a freed
        // object through it.
        TfrmVanteo::SetBusyPlot(nullptr);
        delete m_plot;
    }
    TWinPlot& operator*() { return *m_plot; }
    TWinPlot* operator->() { return m_plot; }

private:
    TWinPlot* m_plot;
};

TVanteoOutput::TVanteoOutput(TfrmVanteo& window) : m_window(window) {}

int TVanteoOutput::PageCount() const
{
    // The slider's maximum stands for the number of pages; the result is at least 1 even when the
    // slider has no range.
    return std::max(1, m_window.TrackBar1->maximum());
}

QString TVanteoOutput::Title() const
{
    return m_window.CaptionText().isEmpty() ? QStringLiteral("Vanteo") : m_window.CaptionText();
}

const QString& TVanteoOutput::SaveFilter()
{
    return kSaveFilter;
}

QString TVanteoOutput::BaseName(const QString& file)
{
    // Only the last suffix goes: "plan.v2.bmp" gives "plan.v2". A name without a suffix comes back
    // unchanged, and dots in folder names do not count.
    const QFileInfo info(file);
    if (info.suffix().isEmpty())
        return file;
    return file.left(file.size() - info.suffix().size() - 1);
}

QStringList TVanteoOutput::PageFileNames(const QString& base, const QString& extension,
                                         int first, int last)
{
    QStringList names;
    // SavePagesAsImage builds its names from the same base and suffix; the two must stay in step,
    // or ConfirmReplace would ask about other files than those written. A reversed range gives an
    // empty list.
    for (int page = first; page <= last; ++page)
        names << base + pageSuffix(page, first, last) + extension;
    return names;
}

bool TVanteoOutput::ChoosePageRange(int& first, int& last)
{
    const int current = m_window.TrackBar1->value();
    first = last = current;
    // The dialog appears only when there is a choice; a file of one page goes straight on with the
    // current page.
    if (m_window.TrackBar1->maximum() != m_window.TrackBar1->minimum()) {
        TfrmFileSave* dialog = m_window.FileSaveDialog();
        if (!dialog)
            return false;
        dialog->load({true, current, current});
        if (dialog->exec() != QDialog::Accepted)
            return false;
        const TfrmFileSave::Values v = dialog->values();
        first = v.allPages ? m_window.TrackBar1->minimum() : v.minPage;
        last = v.allPages ? m_window.TrackBar1->maximum() : v.maxPage;
    }
    // Pages past the file's end would come out blank.
    first = std::max(first, 1);
    last = std::min(last, PageCount());
    // Clamping can turn the range round: 8 to 9 in a file of 5 pages becomes 8 to 5, which is
    // refused here.
    return first <= last;
}

bool TVanteoOutput::ConfirmReplace(const QStringList& names, const QString& chosen)
{
    QStringList existing;
    // The file picked by name is left out of the question, which covers only the names derived
    // from it: picking "plan.bmp" for pages 1 to 3 asks about "plan0001.bmp" and its followers.
    // Absolute paths are compared, so a relative spelling still matches.
    const QString chosenPath = QFileInfo(chosen).absoluteFilePath();
    for (const QString& name : names) {
        if (QFileInfo::exists(name) && QFileInfo(name).absoluteFilePath() != chosenPath)
            existing << QFileInfo(name).fileName();
    }
    if (existing.isEmpty())
        return true;
    // The list is cut to keep the question short: 13 existing files show 10 names and "... (3
    // more)", while exactly 10 are shown without that line.
    const qsizetype more = existing.size() - kNamesShown;
    if (more > 0) {
        existing = existing.mid(0, kNamesShown);
        existing << QStringLiteral("... (%1 more)").arg(more);
    }
    return AskYesNo(QStringLiteral("These files exist and will be replaced:\n") +
                        existing.join('\n'),
                    Title());
}

bool TVanteoOutput::WriteImage(const QImage& image, const QString& name, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The picture is encoded in memory first, so a failed encoding never touches the file on disk.
    // The chain stops at the first failing step, and all of them end in the same message.
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format) && writeBytes(name, bytes))
        return true;
    ShowError(QStringLiteral("The file cannot be written: ") + name, Title());
    return false;
}

bool TVanteoOutput::WriteMetafile(const QByteArray& bytes, const QString& name)
{
    // The fix-up works on the file by its name, so it can only follow a successful write. The name
    // test is case-sensitive and relies on the lower-case ".wmf" that SavePagesAsImage appends; an
    // .emf passes by it.
    bool ok = writeBytes(name, bytes);
    // The old-format fix-up runs on every saved .wmf.
    if (ok && name.endsWith(QLatin1String(".wmf")))
        ok = ConvertOldMetafile(name);
    if (!ok)
        ShowError(QStringLiteral("The file cannot be written: ") + name, Title());
    return ok;
}

QString TVanteoOutput::Description() const
{
    // An enhanced metafile's description holds the application name and the picture name with a
    // null character between them, hence the embedded QChar(0).
    return QStringLiteral("VekS") + QChar(0) + QFileInfo(m_window.PlotFileName()).fileName();
}

void TVanteoOutput::Save()
{
    if (TfrmVanteo::BusyPlot() || m_window.PlotFileName().isEmpty())
        return;
    m_window.SaveDialog1->setFilter(kSaveFilter);
    // The picker starts in the plot file's folder with its name stripped of the extension, since
    // the extension comes from the filter chosen later.
    FileQuestion question = m_window.SaveDialog1->question(
        QFileInfo(m_window.PlotFileName()).absolutePath(),
        QFileInfo(BaseName(m_window.PlotFileName())).fileName());
    question.filter = FileDialogTexts::qtFilter(kSaveFilter);
    QString chosenFilter;
    const QString file = MessageService::instance().saveFileNameAndFilter(question, chosenFilter);
    if (file.isEmpty())
        return;
    int first = 0, last = 0;
    if (!ChoosePageRange(first, last))
        return;
    static const char* const kExtensions[] = {".bmp", ".wmf", ".jpg", ".avi", ".pdf", ".dxf"};
    // The filter decides the format, not the typed name: "plan.png" saved with the JPEG entry
    // becomes "plan.jpg". The index is 1-based, so the array is read one lower.
    const int index = filterIndex(kSaveFilter, chosenFilter);
    const QString extension = QString::fromLatin1(kExtensions[index - 1]);
    const QString base = BaseName(file);
    // The first three entries are picture formats with a file for each page; video, PDF and DXF
    // collect the whole range in one file.
    const bool perPage = index <= 3;
    const QStringList names = perPage ? PageFileNames(base, extension, first, last)
                                      : QStringList{base + extension};
    if (!ConfirmReplace(names, file))
        return;
    // Starts as Failed so that an index without a case could not be reported as saved.
    Outcome outcome = Outcome::Failed;
    {
        // The block ends before the closing message, so the cursor, slider and status text are
        // already back when the box opens.
        OutputState state(m_window.TrackBar1, m_window.Panel3,
                          m_window.Captions().Text(QStringLiteral("msg_Writing"),
                                                   QStringLiteral("出力中")));
        switch (index) {
        // The zoom of 0 stands for the window's own zoom step in the interpreter-drawn outputs.
        case 1: outcome = SavePagesAsImage(file, BMP, 0, first, last); break;
        case 2: outcome = SavePagesAsImage(file, WMF, 0, first, last); break;
        case 3: outcome = SavePagesAsImage(file, JPEG, 0, first, last); break;
        case 4: outcome = SaveRasterOutput(file, false, 0, first, last); break;
        case 5:
            outcome = VanteoSettings().AcrbatVector ? SaveVectorOutput(file, 0, first, last)
                                                    : SaveRasterOutput(file, true, 0, first, last);
            break;
        case 6: outcome = SaveDxfOutput(file, 0, first, last); break;
        default: break;
        }
    }
    // Only success is reported here, because the writers have already shown their own message for
    // NotMade and Failed.
    if (outcome == Outcome::Saved)
        MessageService::instance().message(
            m_window.Captions().Text(QStringLiteral("msg_Saved"),
                                     QStringLiteral("保存しました。")),
            Title(),
                                           MsgType::Information, MsgButtons::Ok);
}

void TVanteoOutput::MeasurePage(TWinPlot& plot, QImage& bitmap, int page)
{
    // The page is drawn once just to learn its extent, then the bitmap and origin are set for the
    // real drawing, which the caller does. With MinX 12.4 and MaxX 111.6 the difference of 99.2
    // rounds to 99, the width is 100 and OriginX is -12. The added 1 counts both edge pixels, and
    // the lower bound of 1 keeps the bitmap valid.
    plot.PaperControl = true;
    // The origin is reset for each page, as the plot still carries the shift worked out for the
    // page before.
    plot.OriginX = 0;
    plot.OriginY = 0;
    plot.DrawToBitmap(m_window.PlotFileName(), page);
    using PlotFormat::RoundHalfAway;
    const int width = std::max(1, RoundHalfAway(plot.MaxX - plot.MinX) + 1);
    const int height = std::max(1, RoundHalfAway(plot.MaxY - plot.MinY) + 1);
    plot.PaperControl = false;
    plot.OriginX = -RoundHalfAway(plot.MinX);
    plot.OriginY = -RoundHalfAway(plot.MinY);
    bitmap = QImage(width, height, QImage::Format_RGB32);
}

TVanteoOutput::Outcome TVanteoOutput::SavePagesAsImage(const QString& file, ImageKind kind,
                                                       double zoom, int first, int last)
{
    const QString base = BaseName(file);
    // JustSizeArea cuts each picture to the drawn area; without it the size comes from SetupPlot
    // and the drawing itself.
    const bool measure = VanteoSettings().JustSizeArea;
    BusyPlot plot;
    m_window.SetupPlot(*plot, zoom == 0 ? m_window.ZoomStep() : zoom);
    plot->KeepOpen = !measure;
    Outcome outcome = Outcome::Saved;
    QImage bitmap;
    plot->Bitmap = &bitmap;
    // The first failure ends the loop, so one message is shown and not one for each page. Files of
    // earlier pages stay on disk.
    for (int page = first; page <= last && outcome == Outcome::Saved; ++page) {
        m_window.lblNum->setText(QString::number(page));
        m_window.lblNum->repaint();
        // The range given here must be the one given to PageFileNames, because it decides whether
        // there is a suffix and how wide it is.
        const QString stem = base + pageSuffix(page, first, last);
        if (measure)
            MeasurePage(*plot, bitmap, page);
        bool written = false;
        if (kind == WMF || kind == EMF) {
            // A new target for each page, so no records of one page run into the next.
            TPlotMetafileTarget target;
            target.SetFixedSize(bitmap.size());
            plot->DrawToTarget(target, m_window.PlotFileName(), page);
            written = kind == WMF ? WriteMetafile(target.Metafile().ToWmf(), stem + ".wmf")
                                  : WriteMetafile(target.Metafile().ToEmf(Description()),
                                                  stem + ".emf");
        } else {
            plot->DrawToBitmap(m_window.PlotFileName(), page);
            written = kind == JPEG ? WriteImage(bitmap, stem + ".jpg", "JPG")
                                   : WriteImage(bitmap, stem + ".bmp", "BMP");
        }
        if (!written)
            outcome = Outcome::Failed;
    }
    // The bitmap is declared after the plot and so destroyed before it; detaching it keeps the
    // interpreter from holding a dead pointer in its last moments.
    plot->Bitmap = nullptr;
    // The label counted through the exported pages, while the slider never moved and still has the
    // page on view.
    m_window.lblNum->setText(QString::number(m_window.TrackBar1->value()));
    return outcome;
}

TVanteoOutput::Outcome TVanteoOutput::NotMade(const QString& reason)
{
    // For an output that could not even be begun: callers use it before any page is drawn. Failed,
    // by contrast, is for a file that broke off later.
    MessageService::instance().message(
        reason.isEmpty() ? QStringLiteral("File not making.")
                         : QStringLiteral("File not making.\n") + reason,
        QStringLiteral("Warning"), MsgType::Warning, MsgButtons::Ok);
    return Outcome::NotMade;
}

TVanteoOutput::Outcome TVanteoOutput::SaveRasterOutput(const QString& file, bool pdf,
                                                       double zoom, int first, int last)
{
    const QString name = BaseName(file) + (pdf ? ".pdf" : ".avi");
    TAcrobat acrobat;
    TAviCtl avi;
    acrobat.PageCount = last - first + 1;
    avi.Interval = VanteoSettings().AnimetonTerm;
    // The two writers share one loop, and only the one chosen by pdf is opened and used. A failed
    // start leaves before the window has drawn another page.
    if (pdf ? !acrobat.BeginRaster(name) : !avi.Open(name))
        return NotMade(pdf ? name : avi.ErrorText());
    bool ok = true;
    {
        // The loop does not draw with this interpreter by name; holding it marks the output as
        // running, so the other commands turn back at their busy check.
        BusyPlot plot;
        for (int page = first; page <= last && ok; ++page) {
            m_window.Panel3->setText(QStringLiteral("Now Drawing ..."));
            m_window.Panel3->repaint();
            m_window.DrawCurrentPage(false, page, zoom, true);
            // Each frame is the picture the window has just drawn, so the drawing must come first.
            // Both writers are fed the same 24-bit RGB layout.
            QImage frame = m_window.Image1->image().convertToFormat(QImage::Format_RGB888);
            ok = pdf ? acrobat.AddBitmapPage(frame) : avi.AddFrame(frame);
        }
        // The closing call stands left of the && so that it runs even when a page has failed; the
        // other way round the file would be left open. An earlier failure still makes the result
        // false.
        ok = (pdf ? acrobat.EndRaster() : avi.Close()) && ok;
    }
    // Comes after the block, when the busy mark is gone, and replaces the last exported page in
    // the window by the one on view.
    m_window.DrawCurrentPage();
    if (ok)
        return Outcome::Saved;
    ShowError(QStringLiteral("The file cannot be written: ") + name +
                  (pdf || avi.ErrorText().isEmpty() ? QString() : "\n" + avi.ErrorText()),
              Title());
    return Outcome::Failed;
}

// The vector branch for CAD: every page of the range into one drawing, written only when
// all of it was drawn.
TVanteoOutput::Outcome TVanteoOutput::SaveDxfOutput(const QString& file, double zoom, int first,
                                                    int last)
{
    const QString name = BaseName(file) + ".dxf";
    TDrwXFmt dxf;
    // The writer is told the number of pages before the file is begun: 3 to 5 gives 3.
    dxf.PageCount = last - first + 1;
    if (!dxf.BeginFile(name))
        return NotMade(name);
    return DrawVectorPages(
        name, zoom, first, last,
        [&](TWinPlot& plot, int page) {
            // The target takes a position within the drawing and not the page number: pages 3 to 5
            // become 0, 1 and 2.
            TPlotDxfTarget target(dxf, page - first);
            plot.DrawToTarget(target, m_window.PlotFileName(), page);
            dxf.EndPage();
        },
        [&] { return dxf.EndFile(); });
}

TVanteoOutput::Outcome TVanteoOutput::SaveVectorOutput(const QString& file, double zoom,
                                                       int first, int last)
{
    const QString name = BaseName(file) + ".pdf";
    TAcrobat acrobat;
    // Set before BeginVector, in the same order as in the DXF and raster outputs.
    acrobat.PageCount = last - first + 1;
    if (!acrobat.BeginVector(name))
        return NotMade(name);
    return DrawVectorPages(
        name, zoom, first, last,
        [&](TWinPlot& plot, int page) {
            // Each page gets its own target on the shared document and is closed before the next
            // begins; EndVector comes once, after the last.
            TPlotPdfTarget target(acrobat);
            plot.DrawToTarget(target, m_window.PlotFileName(), page);
            acrobat.EndVectorPage();
        },
        [&] { return acrobat.EndVector(); });
}

TVanteoOutput::Outcome TVanteoOutput::DrawVectorPages(
    const QString& name, double zoom, int first, int last,
    const std::function<void(TWinPlot&, int)>& drawPage, const std::function<bool()>& endFile)
{
    // The callbacks for a page return nothing, so all pages are drawn and endFile alone decides
    // between Saved and Failed. The caller must have begun the file, and whatever the callbacks
    // capture must outlive this call.
    bool ok = true;
    {
        BusyPlot plot;
        // One set-up serves every page of the run; a zoom of 0 takes the window's current step.
        m_window.SetupPlot(*plot, zoom == 0 ? m_window.ZoomStep() : zoom);
        plot->KeepOpen = true;
        for (int page = first; page <= last; ++page) {
            m_window.Panel3->setText(QStringLiteral("Now Drawing ..."));
            m_window.Panel3->repaint();
            drawPage(*plot, page);
        }
        ok = endFile();
    }
    m_window.DrawCurrentPage();
    if (ok)
        return Outcome::Saved;
    ShowError(QStringLiteral("The file cannot be written: ") + name, Title());
    return Outcome::Failed;
}

void TVanteoOutput::Print()
{
    if (TfrmVanteo::BusyPlot() || m_window.PlotFileName().isEmpty())
        return;
    // The question carries values both ways: it goes out with the slider's limits and the current
    // page as range, and comes back with the user's choice.
    PrintQuestion question;
    question.minPage = m_window.TrackBar1->minimum();
    question.maxPage = m_window.TrackBar1->maximum();
    question.fromPage = question.toPage = m_window.TrackBar1->value();
    if (!MessageService::instance().printRange(question))
        return;
    m_window.Panel3->setText(QStringLiteral("Now Printing ..."));
    m_window.Panel3->repaint();
    PrintPages(question.allPages, question.fromPage, question.toPage);
    m_window.Panel3->clear();
}

void TVanteoOutput::PrintPages(bool allPages, int from, int to)
{
    // The print has its own zoom and offsets in the settings, so the fields are filled here one by
    // one and the window's zoom step plays no part.
    BusyPlot plot;
    m_printer.setDocName(m_window.CaptionText().isEmpty()
                             ? QStringLiteral("Vanteo - ") + m_window.PlotFileName()
                             : m_window.CaptionText());
    const TVanteoSettings& s = VanteoSettings();
    plot->Printer = &m_printer;
    plot->PatternList = m_window.ImageList2;
    plot->YUp = s.PrintAbsZero;
    plot->Priority = s.PlotPriority;
    plot->ReverseAngle = s.StrRotDirect;
    plot->SetTextBasePoint(s.StrBasePoint);
    plot->Unit = s.ScaleSelect;
    plot->CoordScale = s.PrintZoomPar;
    plot->SizeScale = s.PrintZoomPar;
    plot->AspectY = s.AspectRatioY;
    plot->Sy2KaSwitch = s.Sy2Ka_Switch;
    // The offsets are scaled by the print zoom along with the drawing: an offset of 10 at zoom 1.5
    // gives 15.
    plot->OriginX = PlotFormat::RoundHalfAway(s.PrintOffsetX * s.PrintZoomPar);
    plot->OriginY = PlotFormat::RoundHalfAway(s.PrintOffsetY * s.PrintZoomPar);
    // The second argument is 0 for all pages, or -1 when the text names the range, such as "2-5".
    // Any result but 0 is a failure.
    const int result = allPages ? plot->DrawToPrinter(m_window.PlotFileName(), 0)
                                : plot->DrawToPrinter(m_window.PlotFileName(), -1,
                                                      QStringLiteral("%1-%2").arg(from).arg(to));
    plot->Printer = nullptr;
    if (result != 0)
        ShowError(QStringLiteral("The pages could not be printed."), Title());
}

void TVanteoOutput::PrintSetup()
{
    // The busy check stands first, so the set-up dialog does not open while an output is using the
    // printer.
    if (TfrmVanteo::BusyPlot() || !MessageService::instance().printerSetup(m_printer))
        return;
    // The window keeps a copy of the resolution, with 600 in place of one that is not positive. It
    // is stored before the redraw below.
    m_window.m_printerResolution = m_printer.resolution() > 0 ? m_printer.resolution() : 600;
    if (!m_window.PlotFileName().isEmpty()) {
        m_window.DrawCurrentPage();
        return;
    }
    // With no plot file loaded the window shows an empty sheet at a tenth of the printable area's
    // pixels: 4800 by 6800 becomes 480 by 680. The lower bound of 1 keeps the picture valid.
    const QRect page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    QImage blank(std::max(1, page.width() / 10), std::max(1, page.height() / 10),
                 QImage::Format_RGB32);
    blank.fill(Qt::white);
    m_window.ShowImage(blank);
}

void TVanteoOutput::Copy()
{
    if (TfrmVanteo::BusyPlot() || m_window.PlotFileName().isEmpty())
        return;
    if (VanteoSettings().ClipBordForm == 1) {
        // The page is drawn in metafile form first, since PageMetafile is read from the window
        // afterwards. The clipboard gets both forms, so a program that cannot read the metafile
        // can still paste the picture.
        m_window.DrawCurrentPage(true);
        auto* data = new QMimeData();
        data->setData(QStringLiteral("image/x-emf"), m_window.PageMetafile());
        data->setImageData(m_window.Image1->image());
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        QApplication::clipboard()->setMimeData(data);
        // Brings the window back from the metafile drawing to its normal one.
        m_window.DrawCurrentPage();
        return;
    }
    m_window.DrawCurrentPage();
    QApplication::clipboard()->setImage(m_window.Image1->image());
}

void TVanteoOutput::LoadBrush()
{
    m_window.OpenDialog2->setFilter(QStringLiteral("ビットマップ(*.bmp)|*.bmp"));
    const QString file = MessageService::instance().openFileName(m_window.OpenDialog2->question(
        FileDialogTexts::StartFolder(m_window.PlotFileName())));
    if (file.isEmpty())
        return;
    const QImage picture(file);
    if (picture.isNull()) {
        ShowError(QStringLiteral("The brush file is no picture: ") + file, QString());
        return;
    }
    // The top-left 8 x 8 pixels make the brush; a smaller picture is padded white.
    QImage brush(PlotPatterns::kCellSize, PlotPatterns::kCellSize, QImage::Format_RGB32);
    brush.fill(Qt::white);
    // Both loops stop at the smaller of the two sizes: a picture of 5 by 12 fills 5 columns and 8
    // rows, and the other 3 columns stay white.
    for (int y = 0; y < std::min(picture.height(), brush.height()); ++y)
        for (int x = 0; x < std::min(picture.width(), brush.width()); ++x)
            brush.setPixel(x, y, picture.pixel(x, y));
    // Makes room for the append below, so the list never grows past kMaxPatterns. Only entries
    // from the last place on are removed; the patterns before it keep their indexes, and a new
    // brush replaces the one loaded earlier.
    while (m_window.ImageList2.size() >= kMaxPatterns)
        m_window.ImageList2.removeAt(kMaxPatterns - 1);
    m_window.ImageList2.append(brush);
}

int TVanteoOutput::ExportPages(Office office, const QString& file, int first, int last)
{
    // The setting that picks the clipboard's form also decides here between EMF and PNG pictures.
    const bool metafile = VanteoSettings().ClipBordForm == 1;
    std::vector<TOdfDocument::Picture> pictures;
    for (int page = first; page <= last; ++page) {
        m_window.DrawCurrentPage(metafile, page);
        const QImage& image = m_window.Image1->image();
        TOdfDocument::Picture picture;
        picture.page = page;
        picture.emf = metafile;
        // Pixels become points at 0.75 each: a picture 800 pixels wide is placed 600 points wide.
        picture.widthPt = image.width() * 0.75;
        picture.heightPt = image.height() * 0.75;
        if (metafile) {
            picture.data = m_window.PageMetafile();
        } else {
            QBuffer buffer(&picture.data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        // One page without data gives up the whole export before any file is written.
        if (picture.data.isEmpty())
            return 0;
        pictures.push_back(picture);
    }
    QString error;
    const bool written = office == Office::Excel
                             ? TOdfDocument::WriteSpreadsheet(file, pictures, error)
                             : TOdfDocument::WriteText(file, pictures, error);
    if (!written)
        return 1;
    // A document that was written but could not be opened still gives 2, which Export takes as
    // success.
    return MessageService::instance().openDocument(file) ? 3 : 2;
}

void TVanteoOutput::Export(Office office)
{
    if (TfrmVanteo::BusyPlot() || m_window.PlotFileName().isEmpty())
        return;
    int first = 0, last = 0;
    if (!ChoosePageRange(first, last))
        return;
    const bool sheet = office == Office::Excel;
    FileQuestion question;
    question.caption = QStringLiteral("Export");
    question.folder = QFileInfo(m_window.PlotFileName()).absolutePath();
    question.fileName =
        QFileInfo(BaseName(m_window.PlotFileName())).fileName() + (sheet ? ".ods" : ".odt");
    question.filter = sheet ? QStringLiteral("OpenDocument spreadsheet (*.ods)")
                            : QStringLiteral("OpenDocument text (*.odt)");
    const QString file = MessageService::instance().saveFileName(question);
    if (file.isEmpty())
        return;
    const int stage = ExportPages(office, file, first, last);
    // ExportPages drew its pages in the window, so the page on view is restored whatever stage was
    // reached.
    m_window.DrawCurrentPage();
    if (stage >= 2)
        return;
    // Indexed by the Office value, so the order must follow that enum. Only stages 0 and 1 get
    // this far, and the number shown is one of them.
    static const QString kApplications[] = {QStringLiteral("Microsoft Word"),
                                            QStringLiteral("Microsoft Excel"),
                                            QStringLiteral("JustSystem 一太郎")};
    MessageService::instance().message(
        kApplications[int(office)] + QStringLiteral("とのアクセスに失敗しました。ErrorCode = ") +
            QString::number(stage) + "\n" + file,
        QStringLiteral("エラー"), MsgType::Error, MsgButtons::Ok);
}
