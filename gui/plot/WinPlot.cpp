/*
 * Interprets a plot-command text file and hands its drawing commands to a target such as a bitmap
 * or a printer. DrawToTarget opens the target and runs Play, which repeats three steps:
 * ReadCommand parses lines into the shared Cmd, PageSelected decides whether the current page is
 * wanted, and Execute passes Cmd to the target's drawer. Scales, origin and text alignment already
 * change while parsing, so they also take effect on pages that are not drawn; the pen tables
 * change only in Execute. ReadStart and ReadEnd frame each play, and with KeepOpen the next play
 * continues in the same open file.
 */
#include "WinPlot.h"

#include "PlotBitmapTarget.h"
#include "PlotCoord.h"
#include "PlotDrawer.h"
#include "PlotFormat.h"
#include "PlotPrinter.h"
#include "PlotPrinterTarget.h"
#include "ProgramDir.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace PlotFormat;

namespace {

const QString kStartLine = QStringLiteral("** VanteoVersion 1.6.0.0 ** ReadStart : ");
constexpr int kLogLimit = 50;

// The Japanese Windows faces whose SY texts become KA texts when asked.
bool isJapaneseFace(const QString& face)
{
    static const QStringList faces = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝"),
        QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")};
    return faces.contains(face);
}

// Character cells of a text: wide (East Asian) characters take two, as in the plot files of
// the system's code page.
int cellCount(const QString& text)
{
    // "AB漢字" gives 1 + 1 + 2 + 2 = 6 cells; CheckTextBox takes half a text height for each, so
    // three heights in width.
    int cells = 0;
    for (const QChar c : text)
        cells += c.unicode() >= 0x1100 ? 2 : 1;
    return cells;
}

} // namespace

TWinPlot::TWinPlot() = default;

TWinPlot::~TWinPlot() = default;

// ---- entry points ----

int TWinPlot::DrawToBitmap(const QString& fileName, int page, const QString& pageList)
{
    if (!Bitmap)
        return -1;
    // The target lives only for this call, which is why Play sets Target and m_drawer back to null
    // before it returns.
    TPlotBitmapTarget target(*Bitmap);
    return DrawToTarget(target, fileName, page, pageList);
}

int TWinPlot::DrawToPrinter(const QString& fileName, int page, const QString& pageList)
{
    if (!Printer)
        return -1;
    TPlotPrinterTarget target(*Printer);
    return DrawToTarget(target, fileName, page, pageList);
}

// Returns 0 after a good play and -1 when the target cannot begin, the play fails or the target
// reports a failure. DeviceKind and FileName are set before Begin, which gets this object. End
// follows each Play, also a failed one, but not a failed Begin.
int TWinPlot::DrawToTarget(TPlotTarget& target, const QString& fileName, int page,
                           const QString& pageList)
{
    // A start from a message handled during a play leaves the running play alone.
    if (Playing)
        return 0;
    DeviceKind = target.DeviceKind();
    FileName = fileName;
    if (!target.Begin(*this))
        return -1;
    // Vector pages run upwards: the y direction is turned round for their play.
    const bool vector = DeviceKind == 4 || DeviceKind == 5;
    if (vector)
        YUp = YUp ? 0 : 1;
    const bool ok = Play(&target, page, pageList);
    target.End(*this);
    // The caller's direction comes back here. An FM line with a flag of 0 or 1 stores it turned
    // round during a vector play, so after this step YUp holds the flag as written.
    if (vector)
        YUp = YUp ? 0 : 1;
    return ok && !target.Failed() ? 0 : -1;
}

// Plays the file without a target: lines are parsed but nothing is executed. PageNo starts at 1
// and grows with each 777, and ReadEnd takes one off when nothing was drawn after the last of
// them: two pages that both end in 777 give 3, then 2. An empty or unreadable file counts as 1,
// and during a running play the answer is the page reached so far.
int TWinPlot::CountPages(const QString& fileName)
{
    if (Playing)
        return std::max(PageNo, 1);
    FileName = fileName;
    Play(nullptr, 0, QString());
    return std::max(PageNo, 1);
}

// Splits a combined code into the two alignments that CheckTextBox reads: AlignH 0, 2 or 6 for
// text starting at, ending at or centred on the anchor, AlignV 0, 1 or 8 for text below, centred
// on or above it. 14 gives AlignV 8 and, from the remaining 6, AlignH 6; 7 gives AlignV 1 and
// AlignH 6. The 8 is tested after the odd bit and wins over it, so 9 ends as AlignV 8.
void TWinPlot::SetTextBasePoint(int code)
{
    AlignH = 0;
    AlignV = 0;
    if (code % 2 == 1) {
        AlignV = 1;
        code -= 1;
    }
    if (code / 8 == 1) {
        AlignV = 8;
        code -= 8;
    }
    if (code == 2)
        AlignH = 2;
    else if (code == 6)
        AlignH = 6;
}

void TWinPlot::ClearBackground()
{
    // During a play the target clears its own surface; between plays only the bitmap can be
    // filled.
    if (Target)
        Target->ClearBackground(*this);
    else if (Bitmap && !Bitmap->isNull())
        Bitmap->fill(BackColor);
}

// Device units for one plot unit, without zoom: callers multiply by Zoom themselves for devices
// other than the printer. Unit 1 ignores the resolution, and 0 or an unknown unit gives 1. Unit 2
// on a printer at 300 gives 0.5 * 596.9 = 298.45.
double TWinPlot::UnitScale(int unit, int deviceKind, double resolution)
{
    const double r = resolution / 600.0;
    const bool printer = deviceKind == 2;
    switch (unit) {
    case 1: return printer ? 1.0 : 0.1;
    case 2: return printer ? r * 596.9 : r * 59.9186;
    case 3: return printer ? r * 23.5 : r * 2.359;
    default: return 1.0;
    }
}

QSize TWinPlot::GetPaperBitmapSize() const
{
    const bool landscape = PaperOrientation == 2;
    QSize pixels;
    if (PlotPrinter::SystemPageSize(PaperSizeId, PaperOrientation, pixels)) {
        // The sides are sorted by length, so the result does not depend on which way round the
        // printer reports its page. A page of 4720 by 6774 gives 472 by 677 upright and 677 by 472
        // across. The products are formed in 64 bits, and a side that divides down to 0 falls
        // through to the fixed size.
        const qint64 L = std::max(pixels.width(), pixels.height());
        const qint64 S = std::min(pixels.width(), pixels.height());
        const int w = int(landscape ? L * 677 / 6774 : S * 472 / 4720);
        const int h = int(landscape ? S * 472 / 4720 : L * 677 / 6774);
        if (w > 0 && h > 0)
            return QSize(w, h);
    }
    // Without a printer the page keeps the orientation the plot asked for.
    return landscape ? QSize(677, 472) : QSize(472, 677);
}

int TWinPlot::GetPrinterResolution()
{
    return PlotPrinter::SystemResolution();
}

// Notes such as page ends go through here as well as faults, each with the current line number in
// front. When the log holds 50 entries one closing line is added, and after that messages are
// dropped. A killing message that brings the log to 50 still gets its second line.
void TWinPlot::LogError(const QString& message, bool kill)
{
    if (Log.size() == kLogLimit) {
        Log << QStringLiteral(" ... TooMany Errors ListingStoped");
        return;
    }
    if (Log.size() > kLogLimit)
        return;
    Log << QStringLiteral("(%1)%2").arg(LineNumber).arg(message);
    if (kill)
        Log << QStringLiteral("Procedure Killed");
}

void TWinPlot::LogStartFailure()
{
    // These lines carry no line number and are not held back by the limit. The viewer's animation
    // looks for the second one by its exact text, so the wording and the order matter.
    Log << QStringLiteral("Vanteo DovudivEngine is Not able to Starting")
        << QStringLiteral("CanvasBitmap TooLarge") << QStringLiteral("Procedure Killed");
}

// ---- play ----

bool TWinPlot::Play(TPlotTarget* target, int page, const QString& pageList)
{
    // Without a target this is a counting play. The result is false only when the file does not
    // open or the page list is refused; an abort, the end of the file and a killed procedure all
    // leave it true, and the log tells them apart.
    const bool countOnly = target == nullptr;
    Target = target;
    m_drawer = target ? target->Drawer() : nullptr;
    // A failed ReadStart has already taken back Playing, so ReadEnd must not run; after a good one
    // it always runs, even when the page list is refused.
    if (!ReadStart()) {
        Target = nullptr;
        m_drawer = nullptr;
        return false;
    }
    bool ok = true;
    if (countOnly) {
        m_listCount = -1;
    } else if (!SetPageList(page, pageList)) {
        ok = false;
    }
    while (ok) {
        // Messages are handled before the abort test, so a stop requested in one of them ends the
        // play before another line is read.
        PumpMessages();
        if (AbortRequest)
            break;
        if (ReadCommand() == 0)
            break;
        if (!PageSelected())
            continue;
        // The dash pattern carries on only across consecutive PL commands; a selected command of
        // another kind starts it afresh.
        if (Cmd.Kind != kPL)
            DashPhase = 0.0;
        if (!Execute())
            break;
    }
    ReadEnd();
    Target = nullptr;
    m_drawer = nullptr;
    return ok;
}

bool TWinPlot::ReadStart()
{
    Playing = true;
    AbortRequest = false;
    // The file is opened anew unless KeepOpen is set, an earlier play has finished and the file is
    // still open. In that case reading goes on at the old position, and PageNo and LineNumber keep
    // their values. A changed FileName is not noticed then, so such plays must stay with one file.
    if (!KeepOpen || PlayCount == 0 || !(m_file && m_file->isOpen())) {
        m_file = std::make_unique<QFile>(FileName);
        const bool opened = isRegularFile(FileName) && m_file->open(QIODevice::ReadOnly);
        PageNo = 1;
        LineNumber = 0;
        if (!opened) {
            // A file that cannot be read is a failed play, not an empty page.
            Log.clear();
            Log << kStartLine + FileName;
            LogError(QStringLiteral(" PlotFile Not Opened -> ") + FileName);
            Playing = false;
            return false;
        }
    }
    SelectedPage = -1;
    m_messageCounter = 0;
    if (Priority < 0)
        Priority = 0;
    // Written as a negated comparison so that a NaN is replaced as well as zero and negative
    // values.
    if (!(Zoom > 0)) Zoom = 1.0;
    if (!(CoordScale > 0)) CoordScale = 1.0;
    if (!(SizeScale > 0)) SizeScale = 1.0;
    if (!(AspectY > 0)) AspectY = 1.0;
    if (Unit < 0)
        Unit = 0;
    // A unit other than 0 replaces the caller's scales. With unit 0 the caller's CoordScale stands
    // and Zoom is not applied here.
    if (Unit != 0) {
        CoordScale = UnitScale(Unit, DeviceKind, Resolution);
        if (DeviceKind != 2)
            CoordScale *= Zoom;
        SizeScale = CoordScale;
    }
    // These are the values ResetPage goes back to at each page end, so they must be stored before
    // it is called below.
    m_pageStartOriginX = OriginX;
    m_pageStartOriginY = OriginY;
    m_pageStartCoordScale = CoordScale;
    m_pageStartSizeScale = SizeScale;
    ResetExtents();
    ResetPage();
    // Dash lengths start at 6 and 1 plot units. With KeepOpen they are set for the first play
    // only, so an LS line on one page still holds for later pages.
    if (!KeepOpen || PlayCount == 0) {
        LongDash = 6.0 * CoordScale;
        ShortDash = 1.0 * CoordScale;
    }
    // A bitmap page was filled with the background when its target began.
    if (m_drawer)
        FontFace = m_drawer->FontFace();
    CurrentPen = 1;
    PenTable.fill(TPenEntry());
    HatchTable.fill(THatchEntry());
    Cmd = TPlotCommand();
    // No polygon header has been read yet in this play; ParsePolygon needs this to recognise
    // surplus member lines.
    m_lastHeaderKind = -1;
    Log.clear();
    Log << kStartLine + FileName;
    return true;
}

void TWinPlot::ReadEnd()
{
    if (!KeepOpen && m_file)
        m_file->close();
    // Without a list the count goes back to 0, which stands for every page.
    m_pages.clear();
    m_listCount = 0;
    Playing = false;
    OriginX = m_pageStartOriginX;
    OriginY = m_pageStartOriginY;
    Cmd.Points.clear();
    // ReadStart treats a count of 0 as the first play, so this has to grow even when nothing was
    // drawn.
    ++PlayCount;
    // The 777 of the last page has already moved PageNo on to a page that holds nothing. With
    // KeepOpen the number stays, because the next play starts on that page.
    if (!KeepOpen && !PageHasDrawing)
        PageNo -= 1;
}

void TWinPlot::ResetExtents()
{
    // The limits start crossed, so the first accepted point becomes both minimum and maximum; a
    // maximum below its minimum means that no point was accepted.
    MaxX = -1000000;
    MaxY = -1000000;
    MinY = 1000000;
    MinX = 1000000;
}

void TWinPlot::ResetPage()
{
    // ParseLine calls this as soon as it reads a 777, so the new page's origin and scale are
    // already in force when Execute ends the old page. Text alignment, dash lengths and pens are
    // not touched and run on across pages.
    DashPhase = 0.0;
    CommandsOnPage = 0;
    PageHasDrawing = false;
    OriginX = m_pageStartOriginX;
    OriginY = m_pageStartOriginY;
    CoordScale = m_pageStartCoordScale;
    SizeScale = m_pageStartSizeScale;
    if (m_drawer)
        m_drawer->ResetPosition(*this);
}

void TWinPlot::PumpMessages()
{
    // With a Priority of 5 events are handled on every fifth command, with 0 never. A handler may
    // ask for another drawing on this object, which DrawToTarget and CountPages turn away while
    // Playing is set.
    if (Priority <= 0)
        return;
    m_messageCounter = (m_messageCounter + 1) % Priority;
    if (m_messageCounter == 0 && QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Page 0 or a blank list selects every page, a positive page just that one, and a negative page
// hands the choice to the list text. The list "3,1-2,7-5" becomes the ranges 1-3, 5 and 7 with a
// count of 5. False means that the list is refused and nothing is played.
bool TWinPlot::SetPageList(int page, const QString& list)
{
    m_pages.clear();
    if (page == 0) {
        m_listCount = 0;
        return true;
    }
    if (page > 0) {
        m_pages.emplace_back(page, page);
        m_listCount = 1;
        return true;
    }
    if (list.trimmed().isEmpty()) {
        m_listCount = 0;
        return true;
    }
    const QString syntax = QStringLiteral(" PageString Syntax -> ") + list;
    // Ranges stay ranges: a long one must not become a list of every page in it.
    std::vector<std::pair<int, int>> ranges;
    const QStringList items = list.split(',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool lastItem = i + 1 == items.size();
        const QStringList ends = items[i].split('-');
        const bool empty = std::any_of(ends.begin(), ends.end(), [](const QString& e) {
            return e.trimmed().isEmpty();
        });
        // An empty item in the middle is logged and skipped, so "1,,3" still selects 1 and 3,
        // while "1,3," is refused because of its end.
        if (empty || ends.size() > 2) {
            Log << syntax;
            // A separator at the very end leaves an item that is no number.
            if (empty && lastItem && ends.last().trimmed().isEmpty())
                return false;
            continue;
        }
        int a = 0;
        int b = 0;
        if (!ToInt(ends[0].trimmed(), a) || (ends.size() == 2 && !ToInt(ends[1].trimmed(), b))) {
            Log << syntax;
            return false;
        }
        if (ends.size() == 1) {
            ranges.emplace_back(a, a);
        } else if (a <= b) {
            ranges.emplace_back(a, b);
        } else {
            // A descending range stands for its two end pages only: 7-5 selects 7 and 5, not 6.
            ranges.emplace_back(a, a);
            ranges.emplace_back(b, b);
        }
    }
    // Sorting lets one pass join ranges that overlap or touch, which PageListed relies on. The sum
    // is formed in 64 bits, since a range may end at the largest int.
    std::sort(ranges.begin(), ranges.end());
    for (const auto& r : ranges) {
        if (!m_pages.empty() && qint64(r.first) <= qint64(m_pages.back().second) + 1)
            m_pages.back().second = std::max(m_pages.back().second, r.second);
        else
            m_pages.push_back(r);
    }
    // A range such as 0-2147483647 holds one page more than an int can count, so the total is
    // capped.
    qint64 count = 0;
    for (const auto& r : m_pages)
        count += qint64(r.second) - r.first + 1;
    m_listCount = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    return true;
}

bool TWinPlot::PageListed(int page) const
{
    // Finds the first range that starts after the page and tests the one before it. With 1-3 and
    // 5-5, page 4 lands on 5-5, and the range before it ends at 3, so the answer is no. This needs
    // sorted ranges without overlap.
    const auto it = std::upper_bound(m_pages.begin(), m_pages.end(), page,
                                     [](int p, const std::pair<int, int>& r) {
                                         return p < r.first;
                                     });
    return it != m_pages.begin() && page <= std::prev(it)->second;
}

// SelectedPage is -1 before the first decision, 0 while the current page is not wanted, and
// otherwise the page being drawn. With only page 2 listed, the 777 of page 1 is skipped and sets
// SelectedPage to 2; the next 777 moves PageNo to 3 but is still carried out, because page 2 was
// listed. It must run once for each command, as it advances PageNo.
bool TWinPlot::PageSelected()
{
    const bool pageEnd = Cmd.Kind == kPL && Cmd.Code == 777;
    if (pageEnd)
        ++PageNo;
    // A counting play needs only the page number, so no command is executed.
    if (m_listCount == -1)
        return false;
    // Paper form and scale lines at the top of the file pass even when page 1 is not listed, so
    // the paper applies to the pages that are.
    const bool headOfFile =
        (Cmd.Kind == kFM || Cmd.Kind == kSC) && PageNo == 1 && !PageHasDrawing;
    if (m_listCount == 0)
        return true;
    if (PageNo == SelectedPage)
        return true;
    bool result = false;
    if (pageEnd || SelectedPage == -1) {
        // The page end after a listed page is carried out; a listed page is drawn.
        const bool listed = PageListed(PageNo);
        result = PageListed(PageNo - 1) || (listed && SelectedPage != 0);
        SelectedPage = listed ? PageNo : 0;
    }
    return result || headOfFile;
}

// Carries out the parsed command; false ends the play. The pen numbers index the tables without a
// check here, because ParseLine has already dropped the ones out of range.
bool TWinPlot::Execute()
{
    TPlotCommand& c = Cmd;
    switch (c.Kind) {
    case kCL:
        PenTable[size_t(c.Pen)].Color = QColor(c.Red, c.Green, c.Blue);
        PenTable[size_t(c.Pen)].Attribute = c.Attribute;
        // A change to the pen in use is passed on at once; for another pen the drawer is told when
        // NP selects it.
        if (c.Pen == CurrentPen && m_drawer)
            m_drawer->SelectPen(*this, CurrentPen);
        break;
    case kNP:
        CurrentPen = c.Pen;
        if (m_drawer)
            m_drawer->SelectPen(*this, CurrentPen);
        break;
    case kPL:
        // Code 2 continues the dash pattern of the line before it; code 3 also reaches DrawLine,
        // but with the pattern set back to its start.
        if (c.Code != 2)
            DashPhase = 0.0;
        if ((c.Code == 2 || c.Code == 3) && m_drawer)
            m_drawer->DrawLine(*this);
        // The target decides at a page end whether the play goes on to the next page.
        if (c.Code == 777)
            return Target && Target->PageEnd(*this);
        if (c.Code == 999)
            return false;
        break;
    case kSN:
        if (m_drawer)
            m_drawer->SetFontFace(*this, FontFace);
        break;
    case kSY:
    case kKA:
        if (m_drawer)
            m_drawer->DrawText(*this);
        break;
    case kPO:
    case kPY:
        if (m_drawer)
            m_drawer->DrawPolygon(*this);
        break;
    case kHT: {
        THatchEntry& hatch = HatchTable[size_t(c.Pen)];
        // A value from 0 to 7 sets the style and leaves no pattern, and -77 to -1 is kept as a
        // negative pattern beside the old style. Other values only clear the pattern.
        hatch.Pattern = 0;
        if (c.Value >= 0 && c.Value <= 7)
            hatch.Style = c.Value;
        else if (c.Value >= -77 && c.Value <= -1)
            hatch.Pattern = c.Value;
        break;
    }
    case kPT:
        PenTable[size_t(c.Pen)].LineType = c.Value;
        if (c.Pen == CurrentPen && m_drawer)
            m_drawer->SelectPen(*this, CurrentPen);
        break;
    case kPW:
        PenTable[size_t(c.Pen)].Width = c.Value;
        if (c.Pen == CurrentPen && m_drawer)
            m_drawer->SelectPen(*this, CurrentPen);
        break;
    case kEL:
    case kRE:
    case kRR:
        if (m_drawer)
            m_drawer->DrawBox(*this);
        break;
    case kCH:
    case kAR:
    case kPE:
        if (m_drawer)
            m_drawer->DrawArc(*this);
        break;
    case kFM:
        if (PaperControl)
            ApplyPaperForm();
        break;
    case kBE:
    case kFS:
        if (m_drawer)
            m_drawer->DrawBezier(*this);
        break;
    case kGS:
        if (m_drawer)
            m_drawer->DrawOutlineText(*this);
        break;
    case kIM:
        if (m_drawer)
            m_drawer->DrawImage(*this);
        break;
    default:
        break;
    }
    return true;
}

void TWinPlot::ApplyPaperForm()
{
    // The paper the page is sized for; on an attached printer also its settings.
    const int sizeId = PaperInfo.Paper > 0 ? PlotPrinter::PageSizeIdOfPaperCode(PaperInfo.Paper)
                                           : -1;
    // A paper code that is absent or has no page size leaves the earlier size in place.
    if (sizeId >= 0)
        PaperSizeId = sizeId;
    if (PaperInfo.Orientation == 1 || PaperInfo.Orientation == 2)
        PaperOrientation = PaperInfo.Orientation;
    // Printer, copies and collation stay the user's: a file may set the paper only.
    if (Printer) {
        if (sizeId >= 0)
            Printer->setPageSize(QPageSize(QPageSize::PageSizeId(sizeId)));
        if (PaperInfo.Orientation == 1 || PaperInfo.Orientation == 2)
            Printer->setPageOrientation(PaperInfo.Orientation == 2 ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
        if (PaperInfo.ColorMode == 1 || PaperInfo.ColorMode == 2)
            Printer->setColorMode(PaperInfo.ColorMode == 2 ? QPrinter::Color
                                                           : QPrinter::GrayScale);
    }
    // A later SC line without scales of its own computes with this resolution. When printing, the
    // value set for the play is kept.
    if (DeviceKind != 2)
        Resolution = GetPrinterResolution();
    if (Target)
        Target->ApplyPaperForm(*this);
}

// ---- reading ----

int TWinPlot::ReadCommand()
{
    // Reads lines until one command is complete and returns 1, or returns 0 at the end of the file
    // or after a killing error. Cmd.Kind stays -1 while nothing is ready: a dropped command or an
    // unfinished polygon block just lets the loop read on.
    Cmd.Kind = -1;
    int blockKind = -1;
    int members = 0;
    for (;;) {
        if (Cmd.Kind != -1) {
            if (Cmd.Kind == kPL && Cmd.Code == 777)
                CommandsOnPage = 0;
            else
                ++CommandsOnPage;
            return 1;
        }
        if (!m_file || m_file->atEnd()) {
            LogError(QStringLiteral(" PlotEnd of (Eof) "));
            return 0;
        }
        QByteArray raw = m_file->readLine();
        // A byte order mark would otherwise hide the two command letters of the first line.
        if (LineNumber == 0 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        ++LineNumber;
        const QString line = TrimLine(QString::fromUtf8(raw));
        // Blank and comment lines are skipped inside a polygon block too, without ending it, yet
        // they count in LineNumber.
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        const int kind = LookupCommand(line.left(2));
        // Once a header is read, only member lines may follow until the block is full.
        if (members > 0 && !IsPolygonKind(kind)) {
            LogError(QStringLiteral(" Few Member -> ") + line, true);
            return 0;
        }
        // The limits are cleared by the next page's first line and not by the 777, so after a play
        // they still describe the page just finished.
        if (CommandsOnPage == 0)
            ResetExtents();
        if (IsPolygonKind(kind)) {
            bool fatal = false;
            // A bad member line that is not fatal is logged and passed over; the block goes on
            // waiting for the same number of points.
            if (!ParsePolygon(line, blockKind, members, fatal)) {
                if (fatal)
                    return 0;
                LogError(QStringLiteral(" SyntaxError -> ") + line);
            }
            continue;
        }
        if (kind == -1 || kind == kUH) {
            LogError(QStringLiteral(" IrregularCommand -> ") + line);
            continue;
        }
        Cmd.Kind = kind;
        // ParseLine may also return true with Kind set to -1. Then the command was dropped on
        // purpose and no syntax error is logged.
        if (!ParseLine(line)) {
            Cmd.Kind = -1;
            LogError(QStringLiteral(" SyntaxError -> ") + line);
        }
    }
}

bool TWinPlot::ParsePolygon(const QString& rawLine, int& blockKind, int& members, bool& fatal)
{
    // Only the first 20 characters of a polygon line count. A member must be 18 long after
    // trimming, and that length also marks a surplus member.
    const QString line = TrimLine(rawLine.left(20));
    const int kind = LookupCommand(line.left(2));
    if (members == 0) {
        if (line.size() < 6)
            return false;
        // The block before is already full. With a header for 3 points, a fourth member line
        // arrives here as if it were a header and kills the procedure.
        if (m_lastHeaderKind != -1 && line.size() == 18) {
            LogError(QStringLiteral(" OverMember -> ") + line, true);
            fatal = true;
            return false;
        }
        int count = 0, outline = 0, fill = 0, back = 0;
        if (!ReadBlockHeader(line, count, outline, fill, back))
            return false;
        if (count < 0 || count > 32767) {
            // The count is held in 16 bits: a count that does not fit is refused whole.
            LogError(QStringLiteral(" Memory Overflow -> ") + line, true);
            fatal = true;
            return false;
        }
        if (count == 0)
            return false;
        Cmd.Points.clear();
        Cmd.Points.reserve(size_t(count));
        Cmd.Value = count;
        Cmd.OutlinePen = outline;
        Cmd.FillPen = fill;
        Cmd.BackPen = back;
        blockKind = kind;
        m_lastHeaderKind = kind;
        // The header counts as the first member, so members is one more than the points stored.
        // With a count of 3 it reaches 4 after the third point, and the block is then complete.
        members = 1;
        return true;
    }
    if (kind != blockKind) {
        LogError(QStringLiteral(" IrregularType in Member -> ") + line, true);
        fatal = true;
        return false;
    }
    if (line.size() != 18) {
        LogError(QStringLiteral(" Few Member -> ") + line, true);
        fatal = true;
        return false;
    }
    double x = 0;
    double y = 0;
    if (!ReadBlockMember(line, x, y))
        return false;
    // The paper test takes the point before AspectY is applied; the stored point has it applied
    // and is clamped.
    const double xd = x * CoordScale + OriginX;
    const double yd = y * CoordScale + OriginY;
    CheckPaperArea(xd, yd, line);
    Cmd.Points.emplace_back(PlotCoord::Clamp(xd), PlotCoord::Clamp(yd * AspectY));
    ++members;
    if (members > Cmd.Value) {
        // Only now does ReadCommand see a finished command, and the next polygon line is taken as
        // a header again.
        Cmd.Kind = blockKind;
        members = 0;
    }
    return true;
}

// Turns the fields of one line into device coordinates in Cmd, or changes the drawing state
// directly. False means a syntax error.
bool TWinPlot::ParseLine(const QString& line)
{
    TPlotCommand& c = Cmd;
    if (c.Kind == kFM && line.size() >= MinLength(kFM) && (PageHasDrawing || !PaperControl)) {
        // Paper forms count only at the head of a page, and only under paper control.
        c.Kind = -1;
        return true;
    }
    TPlotLine f;
    if (!ReadPlotLine(line, c.Kind, f))
        return false;
    switch (c.Kind) {
    // The pen commands leave the switch with break and so reach the range check at the end; the
    // other cases return directly.
    case kCL:
        c.Pen = f.Pen;
        c.Red = f.Red;
        c.Green = f.Green;
        c.Blue = f.Blue;
        c.Attribute = f.Attribute;
        break;
    case kNP:
    case kHT:
    case kPT:
    case kPW:
        c.Pen = f.Pen;
        c.Value = f.Value;
        break;
    case kPL: {
        const double xd = f.X * CoordScale + OriginX;
        const double yd = f.Y * CoordScale + OriginY;
        c.X = xd;
        c.Y = yd * AspectY;
        c.Code = f.Code;
        // The two end codes skip the paper test, because it would mark the page as drawn and
        // ReadEnd would then count one page too many.
        if (c.Code == 777) {
            ResetPage();
            LogError(QStringLiteral(" PlotEnd of (777) "));
        } else if (c.Code == 999) {
            LogError(QStringLiteral(" PlotEnd of (999) "));
        } else {
            CheckPaperArea(xd, yd, line);
        }
        return true;
    }
    case kLS:
        // The lengths are scaled when read, so a later SC line does not change them.
        ShortDash = f.X * CoordScale;
        LongDash = f.Y * CoordScale;
        return true;
    case kSN:
        FontFace = f.Text;
        return true;
    case kSY:
    case kKA:
        return ParseText(f, line);
    case kEL:
    case kRE:
    case kCH:
    case kAR:
    case kPE:
    case kRR:
        return ParseShape(f, line);
    case kFM:
        PaperInfo = f.Paper;
        if (f.YUpFlag == 0 || f.YUpFlag == 1)
            YUp = f.YUpFlag;
        if (DeviceKind == 4 || DeviceKind == 5)
            YUp = YUp ? 0 : 1;
        LogError(QStringLiteral(" PaperForm DirectControl "));
        return true;
    case kGS:
        return ParseOutlineText(f, line);
    case kSC:
        return ParseScale(f);
    case kOF:
        // Offsets add up: 10 and then 5 at a scale of 0.1 move the origin by 1.5. The move ends
        // with the page, when ResetPage restores the origin.
        OriginX = PlotCoord::Add(OriginX, f.X * CoordScale);
        OriginY = PlotCoord::Add(OriginY, f.Y * CoordScale);
        LogError(QStringLiteral(" MoveOffset DirectControl"));
        return true;
    case kTA:
        // The file's codes become the values described at SetTextBasePoint: 1 and 2 give 2 and 6
        // across, and 0 and 1 up the page; other codes give 0 and 8.
        AlignH = f.AlignH == 1 ? 2 : (f.AlignH == 2 ? 6 : 0);
        AlignV = f.AlignV == 1 ? 0 : (f.AlignV == 2 ? 1 : 8);
        ReverseAngle = f.Reverse;
        TextOffsetX = f.OffsetX;
        TextOffsetY = f.OffsetY;
        return true;
    case kIM:
        return ParseImage(f);
    default:
        return true;
    }
    // Pen commands: pens outside 1..256 are dropped without a word.
    if (!TWinPlot::ValidPen(c.Pen))
        c.Kind = -1;
    return true;
}

bool TWinPlot::ParseText(const TPlotLine& f, const QString& line)
{
    TPlotCommand& c = Cmd;
    // The command is dropped but reported as parsed, so ReadCommand does not log a second error
    // for the line.
    if (f.Height <= 0) {
        LogError(QStringLiteral(" String Height = 0"));
        c.Kind = -1;
        return true;
    }
    // The face tested is the one the drawer holds, so a counting play never changes the kind.
    if (c.Kind == kSY && Sy2KaSwitch && m_drawer && isJapaneseFace(m_drawer->FontFace()))
        c.Kind = kKA;
    c.X = f.X * CoordScale + OriginX;
    c.Y = (f.Y * CoordScale + OriginY) * AspectY;
    // The height stays in plot units here, while the position is already scaled.
    c.Height = f.Height;
    c.Width = 0;
    c.Angle = ReverseAngle != 0 ? -f.Angle : f.Angle;
    c.Text = f.Text;
    CheckTextBox(line);
    return true;
}

bool TWinPlot::ParseOutlineText(const TPlotLine& f, const QString& line)
{
    TPlotCommand& c = Cmd;
    if (f.Height <= 0) {
        LogError(QStringLiteral(" String Height = 0"));
        c.Kind = -1;
        return true;
    }
    // An outline text keeps its own angle: ReverseAngle is not applied to it, unlike in ParseText.
    c.X = f.X * CoordScale + OriginX;
    c.Y = (f.Y * CoordScale + OriginY) * AspectY;
    c.Width = f.Width;
    c.Height = f.Height;
    c.Angle = f.Angle;
    c.Reserved = f.Reserved;
    c.Style = f.Style;
    c.CharSet = f.CharSet;
    c.OutlinePen = f.OutlinePen;
    c.FillPen = f.FillPen;
    c.BackPen = f.BackPen;
    c.Text = f.Text;
    CheckTextBox(line);
    return true;
}

bool TWinPlot::ParseShape(const TPlotLine& f, const QString& line)
{
    TPlotCommand& c = Cmd;
    if (f.Width <= 0 || f.Height <= 0) {
        LogError(QStringLiteral("Data Height or Width = 0"));
        c.Kind = -1;
        return true;
    }
    const double xd = f.X * CoordScale + OriginX;
    const double yd = f.Y * CoordScale + OriginY;
    // Rectangles become centre and half extents, while the other shapes already give centre and
    // radii. At scale 0.5, aspect 1 and no offset, a corner at 100,200 with extent 40 by 20 gives
    // the centre 60,105 and the halves 10 and 5.
    const bool corner = c.Kind == kRE || c.Kind == kRR;
    double hw = f.Width * CoordScale;
    double hh = f.Height * CoordScale * AspectY;
    double cx = xd;
    double cyPaper = yd;
    if (corner) {
        // Rectangles are given by a corner and their extent.
        hw /= 2.0;
        hh /= 2.0;
        cx = xd + hw;
        cyPaper = yd + f.Height * CoordScale / 2.0;
    }
    c.X = cx;
    c.Y = cyPaper * AspectY;
    c.HalfWidth = hw;
    c.HalfHeight = hh;
    c.Rotation = f.Angle;
    // For RR the two values are lengths and are scaled like the sides; for the other shapes they
    // stay as written.
    if (c.Kind == kRR) {
        c.StartAngle = f.Start * CoordScale;
        c.EndAngle = f.End * CoordScale * AspectY;
    } else {
        c.StartAngle = f.Start;
        c.EndAngle = f.End;
    }
    c.OutlinePen = f.OutlinePen;
    c.FillPen = f.FillPen;
    c.BackPen = f.BackPen;
    // The radius reaches far enough for any rotation: halves of 30 and 40 give 50 for a rectangle
    // and 40 for an ellipse. The test may thus report a shape that lies just inside the edge.
    const double r = corner ? std::hypot(hw, hh) : std::max(hw, hh);
    CheckPaperArea(cx - r, cyPaper - r, line);
    CheckPaperArea(cx + r, cyPaper + r, line);
    return true;
}

bool TWinPlot::ParseScale(const TPlotLine& f)
{
    Unit = std::max(f.Unit, 0);
    double scale = 0;
    // A line with scales of its own must have a readable one for the current device. It is used as
    // written, without Zoom.
    if (f.HasScales) {
        const bool printer = DeviceKind == 2;
        if (!(printer ? f.PrinterScaleRead : f.ScreenScaleRead))
            return false;
        scale = printer ? f.PrinterScale : f.ScreenScale;
    } else {
        scale = UnitScale(Unit, DeviceKind, Resolution);
        if (DeviceKind != 2)
            scale *= Zoom;
    }
    if (scale > 0) {
        CoordScale = scale;
        SizeScale = scale;
        // At the head of the file the scale becomes the starting scale of every page; later in the
        // file it lasts until the next page end.
        if (PageNo == 1 && !PageHasDrawing) {
            m_pageStartCoordScale = scale;
            m_pageStartSizeScale = scale;
        }
        LogError(QStringLiteral(" DrawScale DirectControl "));
        return true;
    }
    // A scale that is not positive leaves these fixed values behind and is logged as a syntax
    // error.
    CoordScale = 0.1;
    SizeScale = 1.0;
    return false;
}

bool TWinPlot::ParseImage(const TPlotLine& f)
{
    TPlotCommand& c = Cmd;
    c.X = f.X * CoordScale + OriginX;
    c.Y = (f.Y * CoordScale + OriginY) * AspectY;
    c.Width = f.Width * CoordScale;
    c.ImageHeight = f.Height * CoordScale * AspectY;
    c.Angle = f.Angle;
    c.X2 = f.X2 * CoordScale + OriginX;
    c.Y2 = (f.Y2 * CoordScale + OriginY) * AspectY;
    c.Style = f.Style;
    c.Text.clear();
    // An image command without a name is kept and goes to the drawer with an empty text.
    if (f.Text.isEmpty())
        return true;
    // A relative name is taken from the plot file's folder.
    QString name = FromStoredPath(f.Text);
    if (QFileInfo(name).isRelative())
        name = QFileInfo(FileName).absoluteDir().filePath(name);
    c.Text = name;
    if (!QFileInfo(name).isFile()) {
        LogError(QStringLiteral(" ImageFile Not Found"));
        c.Kind = -1;
        return true;
    }
    // An image that rounds to less than one pixel is dropped: 0.4 gives 0, while 0.5 still gives
    // 1.
    if (RoundHalfAway(c.Width) < 1 || RoundHalfAway(c.ImageHeight) < 1) {
        LogError(QStringLiteral("Data Height or Width = 0"));
        c.Kind = -1;
    }
    return true;
}

void TWinPlot::CheckPaperArea(double x, double y, const QString& line)
{
    // Set even for a point outside the paper and during a counting play, since page counting and
    // the head-of-page rules depend on it. A point outside is logged and left out of the limits,
    // but its command is still drawn.
    PageHasDrawing = true;
    if (x >= 0 && x <= PageWidth && y >= 0 && y <= PageHeight) {
        MaxX = std::max(MaxX, x);
        MaxY = std::max(MaxY, y);
        MinX = std::min(MinX, x);
        MinY = std::min(MinY, y);
    } else {
        LogError(QStringLiteral(" Draw OutSide PaperArea -> ") + line);
    }
}

void TWinPlot::CheckTextBox(const QString& line)
{
    const TPlotCommand& c = Cmd;
    const bool outline = c.Kind == kGS;
    // The estimate for when nothing can be measured: 4 cells at height 10 and scale 0.5 are 10
    // wide and 5 high. An outline text keeps this height, and its own width, if given, wins over a
    // measured one.
    double W = cellCount(c.Text) / 2.0 * c.Height * CoordScale;
    double H = c.Height * CoordScale;
    if (DeviceKind >= 1 && DeviceKind <= 3 && m_drawer) {
        QSizeF measured;
        if (m_drawer->MeasureText(c.Text, RoundHalfAway(c.Height * SizeScale),
                                  c.Kind == kKA || c.CharSet == 128, measured)) {
            W = measured.width();
            if (!outline)
                H = measured.height();
        }
    }
    if (outline && c.Width != 0)
        W = c.Width * CoordScale;

    // The box in a frame along the text (u) and up the page (v), placed by the alignment.
    const double u0 = AlignH == 2 ? -W : (AlignH == 6 ? -W / 2 : 0.0);
    // v grows up the page, so alignment 0 hangs the box below the anchor, 1 centres it and 8
    // stands it on the anchor.
    double v0 = AlignV == 0 ? -H : (AlignV == 1 ? -H / 2 : 0.0);
    const double ax = c.X;
    // The paper test works without AspectY, so the factor put in by the parser is taken out again;
    // ReadStart keeps it above 0.
    double ay = c.Y / AspectY;
    if (AlignV == 1 && DeviceKind >= 1 && DeviceKind <= 3) {
        // The painter draws a middle-aligned text bottom-aligned from an anchor moved down the
        // page by half its height, whatever the angle.
        const double shift = c.Height * SizeScale / 2.0;
        // Down the page is negative when y runs up. At angle 0 a shift of 10 for a height of 20
        // puts the box from 10 below to 10 above the old anchor.
        ay += YUp ? -shift : shift;
        v0 = 0.0;
    }
    const double g = c.Angle * std::numbers::pi / 180.0;
    auto corner = [&](double u, double v) {
        const double ru = u * std::cos(g) - v * std::sin(g);
        const double rv = u * std::sin(g) + v * std::cos(g);
        CheckPaperArea(ax + ru, YUp ? ay + rv : ay - rv, line);
    };
    // Two opposite corners bound an upright box; a turned one needs all four. Corners outside the
    // paper log a line each, so one text can leave several.
    corner(u0, v0);
    if (c.Angle != 0) {
        corner(u0 + W, v0);
        corner(u0, v0 + H);
    }
    corner(u0 + W, v0 + H);
}
