#include "WinPlot.h"

#include "PlotBitmapTarget.h"
#include "PlotDrawer.h"
#include "PlotFormat.h"
#include "PlotPrinter.h"
#include "PlotPrinterTarget.h"
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

using namespace PlotFormat;

namespace {

const QString kStartLine = QStringLiteral("** VanteoVersion 1.6.0.0 ** ReadStart : ");
constexpr int kLogLimit = 50;

bool validPen(int pen) { return pen >= 1 && pen <= 256; }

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
    int cells = 0;
    for (const QChar c : text)
        cells += c.unicode() >= 0x1100 ? 2 : 1;
    return cells;
}

// Paper and orientation fields of FM: an integer, or a name.
int paperOf(const QString& text)
{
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

} // namespace

TWinPlot::TWinPlot() = default;

TWinPlot::~TWinPlot()
{
    if (m_file)
        m_file->close();
}

// ---- entry points ----

int TWinPlot::DrawToBitmap(const QString& fileName, int page, const QString& pageList)
{
    if (!Bitmap)
        return -1;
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
    if (vector)
        YUp = YUp ? 0 : 1;
    return ok ? 0 : -1;
}

int TWinPlot::CountPages(const QString& fileName)
{
    if (Playing)
        return std::max(PageNo, 1);
    FileName = fileName;
    m_listCount = -1;
    Play(nullptr, 0, QString());
    return std::max(PageNo, 1);
}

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
    if (Target)
        Target->ClearBackground(*this);
    else if (Bitmap && !Bitmap->isNull())
        Bitmap->fill(BackColor);
}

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
    Log << QStringLiteral("Vanteo DovudivEngine is Not able to Starting")
        << QStringLiteral("CanvasBitmap TooLarge") << QStringLiteral("Procedure Killed");
}

// ---- play ----

bool TWinPlot::Play(TPlotTarget* target, int page, const QString& pageList)
{
    const bool countOnly = target == nullptr;
    Target = target;
    m_drawer = target ? target->Drawer() : nullptr;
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
        PumpMessages();
        if (AbortRequest)
            break;
        if (ReadCommand() == 0)
            break;
        if (!PageSelected())
            continue;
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
    if (!KeepOpen || PlayCount == 0 || !m_fileOpen) {
        if (m_file)
            m_file->close();
        m_file = std::make_unique<QFile>(FileName);
        m_fileOpen = m_file->open(QIODevice::ReadOnly);
        PageNo = 1;
        LineNumber = 0;
        if (!m_fileOpen) {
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
    if (!(Zoom > 0)) Zoom = 1.0;
    if (!(CoordScale > 0)) CoordScale = 1.0;
    if (!(SizeScale > 0)) SizeScale = 1.0;
    if (!(AspectY > 0)) AspectY = 1.0;
    if (Unit < 0)
        Unit = 0;
    if (Unit != 0) {
        CoordScale = UnitScale(Unit, DeviceKind, Resolution);
        if (DeviceKind != 2)
            CoordScale *= Zoom;
        SizeScale = CoordScale;
    }
    m_pageStartOriginX = OriginX;
    m_pageStartOriginY = OriginY;
    m_pageStartCoordScale = CoordScale;
    m_pageStartSizeScale = SizeScale;
    ResetExtents();
    ResetPage();
    if (!KeepOpen || PlayCount == 0) {
        LongDash = 6.0 * CoordScale;
        ShortDash = 1.0 * CoordScale;
    }
    if (m_drawer) {
        FontFace = m_drawer->FontFace();
        if (DeviceKind == 1)
            ClearBackground();
    }
    CurrentPen = 1;
    PenTable.fill(TPenEntry());
    HatchTable.fill(THatchEntry());
    Cmd = TPlotCommand();
    m_lastHeaderKind = -1;
    Log.clear();
    Log << kStartLine + FileName;
    return true;
}

void TWinPlot::ReadEnd()
{
    if (!KeepOpen && m_file) {
        m_file->close();
        m_fileOpen = false;
    }
    m_pages.clear();
    m_listCount = 0;
    Playing = false;
    OriginX = m_pageStartOriginX;
    OriginY = m_pageStartOriginY;
    Cmd.Points.clear();
    ++PlayCount;
    if (!KeepOpen && !PageHasDrawing)
        PageNo -= 1;
}

void TWinPlot::ResetExtents()
{
    MaxX = -1000000;
    MaxY = -1000000;
    MinY = 1000000;
    MinX = 1000000;
}

void TWinPlot::ResetPage()
{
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
    if (Priority <= 0)
        return;
    m_messageCounter = (m_messageCounter + 1) % Priority;
    if (m_messageCounter == 0 && QCoreApplication::instance())
        QCoreApplication::processEvents();
}

bool TWinPlot::SetPageList(int page, const QString& list)
{
    m_pages.clear();
    if (page == 0) {
        m_listCount = 0;
        return true;
    }
    if (page > 0) {
        m_pages.push_back(page);
        m_listCount = 1;
        return true;
    }
    if (list.trimmed().isEmpty()) {
        m_listCount = 0;
        return true;
    }
    const QString syntax = QStringLiteral(" PageString Syntax -> ") + list;
    std::set<int> pages;
    const QStringList items = list.split(',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool lastItem = i + 1 == items.size();
        const QStringList ends = items[i].split('-');
        bool empty = false;
        for (const QString& e : ends)
            empty = empty || e.trimmed().isEmpty();
        if (empty) {
            // A separator at the very end leaves an item that is no number.
            if (lastItem && ends.last().trimmed().isEmpty()) {
                Log << syntax;
                return false;
            }
            Log << syntax;
            continue;
        }
        if (ends.size() > 2) {
            Log << syntax;
            continue;
        }
        int a = 0;
        int b = 0;
        if (!ToInt(ends[0].trimmed(), a) || (ends.size() == 2 && !ToInt(ends[1].trimmed(), b))) {
            Log << syntax;
            return false;
        }
        if (ends.size() == 1) {
            pages.insert(a);
        } else if (a <= b) {
            for (int p = a; p <= b; ++p)
                pages.insert(p);
        } else {
            pages.insert(a);
            pages.insert(b);
        }
    }
    m_pages.assign(pages.begin(), pages.end());
    m_listCount = int(m_pages.size());
    return true;
}

bool TWinPlot::PageSelected()
{
    const bool pageEnd = Cmd.Kind == kPL && Cmd.Code == 777;
    if (pageEnd)
        ++PageNo;
    if (m_listCount == -1)
        return false;
    const bool headOfFile =
        (Cmd.Kind == kFM || Cmd.Kind == kSC) && PageNo == 1 && !PageHasDrawing;
    if (m_listCount == 0)
        return true;
    if (PageNo == SelectedPage)
        return true;
    bool result = false;
    if (pageEnd || SelectedPage == -1) {
        bool found = false;
        for (int p : m_pages) {
            if (p == PageNo - 1)
                result = true;
            if (p == PageNo) {
                if (SelectedPage != 0)
                    result = true;
                SelectedPage = PageNo;
                found = true;
                break;
            }
        }
        if (!found)
            SelectedPage = 0;
    }
    return result || headOfFile;
}

bool TWinPlot::Execute()
{
    TPlotCommand& c = Cmd;
    switch (c.Kind) {
    case kCL:
        PenTable[size_t(c.Pen)].Color = QColor(c.Red, c.Green, c.Blue);
        PenTable[size_t(c.Pen)].Attribute = c.Attribute;
        if (c.Pen == CurrentPen && m_drawer)
            m_drawer->SelectPen(*this, CurrentPen);
        break;
    case kNP:
        CurrentPen = c.Pen;
        if (m_drawer)
            m_drawer->SelectPen(*this, CurrentPen);
        break;
    case kPL:
        if (c.Code != 2)
            DashPhase = 0.0;
        if ((c.Code == 2 || c.Code == 3) && m_drawer)
            m_drawer->DrawLine(*this);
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
    if (sizeId >= 0)
        PaperSizeId = sizeId;
    if (PaperInfo.Orientation == 1 || PaperInfo.Orientation == 2)
        PaperOrientation = PaperInfo.Orientation;
    if (Printer) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (PaperInfo.PrinterIndex >= 0 && PaperInfo.PrinterIndex < printers.size() &&
            printers[PaperInfo.PrinterIndex].printerName() != Printer->printerName())
            Printer->setPrinterName(printers[PaperInfo.PrinterIndex].printerName());
        if (sizeId >= 0)
            Printer->setPageSize(QPageSize(QPageSize::PageSizeId(sizeId)));
        if (PaperInfo.Orientation == 1 || PaperInfo.Orientation == 2)
            Printer->setPageOrientation(PaperInfo.Orientation == 2 ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
        if (PaperInfo.ColorMode == 1 || PaperInfo.ColorMode == 2)
            Printer->setColorMode(PaperInfo.ColorMode == 2 ? QPrinter::Color
                                                           : QPrinter::GrayScale);
        if (PaperInfo.Collate == 0 || PaperInfo.Collate == 1)
            Printer->setCollateCopies(PaperInfo.Collate == 1);
        if (PaperInfo.Copies > 0)
            Printer->setCopyCount(PaperInfo.Copies);
    }
    if (DeviceKind != 2)
        Resolution = GetPrinterResolution();
    if (Target)
        Target->ApplyPaperForm(*this);
}

// ---- reading ----

int TWinPlot::ReadCommand()
{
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
        if (LineNumber == 0 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        ++LineNumber;
        const QString line = TrimLine(QString::fromUtf8(raw));
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        const int kind = LookupCommand(line.left(2));
        if (members > 0 && !IsPolygonKind(kind)) {
            LogError(QStringLiteral(" Few Member -> ") + line, true);
            return 0;
        }
        if (CommandsOnPage == 0)
            ResetExtents();
        if (IsPolygonKind(kind)) {
            bool fatal = false;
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
        if (line.size() < MinLength(kind) || !ParseLine(line)) {
            Cmd.Kind = -1;
            LogError(QStringLiteral(" SyntaxError -> ") + line);
        }
    }
}

bool TWinPlot::ParsePolygon(const QString& rawLine, int& blockKind, int& members, bool& fatal)
{
    const QString line = TrimLine(rawLine.left(20));
    const int kind = LookupCommand(line.left(2));
    if (members == 0) {
        if (line.size() < 6)
            return false;
        if (m_lastHeaderKind != -1 && line.size() == 18) {
            LogError(QStringLiteral(" OverMember -> ") + line, true);
            fatal = true;
            return false;
        }
        int count = 0;
        int outline = 0;
        int fill = -1;
        int back = 0;
        const int n = int(line.size());
        bool ok = true;
        auto integer = [&](int col, int width, int& v) { ok = ok && ToInt(Field(line, col, width), v); };
        if (n == 6) {
            integer(3, 4, count);
        } else if (n == 8) {
            integer(3, 6, count);
        } else if (n == 12) {
            integer(3, 6, count);
            integer(9, 4, outline);
        } else if (n == 16) {
            integer(3, 6, count);
            integer(9, 4, outline);
            integer(13, 4, fill);
        } else if (n == 20) {
            integer(3, 6, count);
            integer(9, 4, outline);
            integer(13, 4, fill);
            integer(17, 4, back);
        } else {
            integer(3, 4, count);
            integer(7, 4, outline);
            if (n >= 16)
                integer(13, 4, fill);
        }
        if (!ok)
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
        Cmd.FillPen = fill == -1 ? outline : fill;
        Cmd.BackPen = back;
        blockKind = kind;
        m_lastHeaderKind = kind;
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
    if (!ToReal(Field(line, 3, 8), x) || !ToReal(Field(line, 11, 8), y))
        return false;
    const double xd = x * CoordScale + OriginX;
    const double yd = y * CoordScale + OriginY;
    CheckPaperArea(xd, yd, line);
    Cmd.Points.emplace_back(RoundHalfAway(xd), RoundHalfAway(yd * AspectY));
    ++members;
    if (members > Cmd.Value) {
        Cmd.Kind = blockKind;
        members = 0;
    }
    return true;
}

bool TWinPlot::ParseLine(const QString& line)
{
    TPlotCommand& c = Cmd;
    const int n = int(line.size());
    bool ok = true;
    auto real = [&](int col, int width) {
        double v = 0;
        ok = ok && ToReal(Field(line, col, width), v);
        return v;
    };
    auto integer = [&](int col, int width) {
        int v = 0;
        ok = ok && ToInt(Field(line, col, width), v);
        return v;
    };
    switch (c.Kind) {
    case kCL:
        c.Pen = integer(3, 3);
        c.Red = integer(6, 3) & 0xFF;
        c.Green = integer(9, 3) & 0xFF;
        c.Blue = integer(12, 3) & 0xFF;
        c.Attribute = n >= 18 ? integer(15, 3) : 0;
        if (ok && !validPen(c.Pen))
            c.Kind = -1;
        return ok;
    case kNP:
        c.Pen = integer(3, 4);
        if (ok && !validPen(c.Pen))
            c.Kind = -1;
        return ok;
    case kHT:
    case kPT:
    case kPW:
        c.Pen = integer(3, 3);
        c.Value = integer(6, 3);
        if (ok && !validPen(c.Pen))
            c.Kind = -1;
        return ok;
    case kPL: {
        const double x = real(3, 8);
        const double y = real(11, 8);
        c.Code = integer(19, 4);
        if (!ok)
            return false;
        const double xd = x * CoordScale + OriginX;
        const double yd = y * CoordScale + OriginY;
        c.X = xd;
        c.Y = yd * AspectY;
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
    case kLS: {
        const double shortDash = real(3, 8);
        const double longDash = real(11, 8);
        if (!ok)
            return false;
        ShortDash = shortDash * CoordScale;
        LongDash = longDash * CoordScale;
        return true;
    }
    case kSN: {
        const QString face = TextOperand(line, 3);
        if (face.isEmpty())
            return false;
        FontFace = face;
        return true;
    }
    case kSY:
    case kKA:
        return ParseText(line);
    case kEL:
    case kRE:
    case kCH:
    case kAR:
    case kPE:
    case kRR:
        return ParseShape(line);
    case kFM:
        return ParsePaperForm(line);
    case kGS:
        return ParseOutlineText(line);
    case kSC:
        return ParseScale(line);
    case kOF: {
        const double dx = real(3, 8);
        const double dy = real(11, 8);
        if (!ok)
            return false;
        OriginX += RoundHalfAway(dx * CoordScale);
        OriginY += RoundHalfAway(dy * CoordScale);
        LogError(QStringLiteral(" MoveOffset DirectControl"));
        return true;
    }
    case kTA: {
        const int h = integer(3, 3);
        const int v = integer(6, 3);
        const int reverse = n >= 11 ? integer(9, 3) : 0;
        const int ox = n >= 17 ? integer(12, 3) : 0;
        const int oy = n >= 17 ? integer(15, 3) : 0;
        if (!ok)
            return false;
        AlignH = h == 1 ? 2 : (h == 2 ? 6 : 0);
        AlignV = v == 1 ? 0 : (v == 2 ? 1 : 8);
        ReverseAngle = reverse;
        TextOffsetX = ox;
        TextOffsetY = oy;
        return true;
    }
    case kIM:
        return ParseImage(line);
    case kFI:
    case kSD:
        return true;
    default:
        return false;
    }
}

bool TWinPlot::ParseText(const QString& line)
{
    TPlotCommand& c = Cmd;
    double x = 0, y = 0, h = 0, a = 0;
    if (!ToReal(Field(line, 3, 8), x) || !ToReal(Field(line, 11, 8), y) ||
        !ToReal(Field(line, 19, 8), h) || !ToReal(Field(line, 27, 8), a))
        return false;
    c.Text = TextOperand(line, 35);
    if (c.Text.isEmpty())
        return false;
    if (h <= 0) {
        LogError(QStringLiteral(" String Height = 0"));
        c.Kind = -1;
        return true;
    }
    if (c.Kind == kSY && Sy2KaSwitch && m_drawer && isJapaneseFace(m_drawer->FontFace()))
        c.Kind = kKA;
    if (ReverseAngle != 0)
        a = -a;
    c.X = x * CoordScale + OriginX;
    c.Y = (y * CoordScale + OriginY) * AspectY;
    c.Height = h;
    c.Width = 0;
    c.Angle = a;
    CheckTextBox(line);
    return true;
}

bool TWinPlot::ParseOutlineText(const QString& line)
{
    TPlotCommand& c = Cmd;
    double x = 0, y = 0, w = 0, h = 0, a = 0;
    int reserved = 0, style = 0, charset = 0, outline = 0, fill = 0, back = 0;
    if (!ToReal(Field(line, 3, 8), x) || !ToReal(Field(line, 11, 8), y) ||
        !ToReal(Field(line, 19, 8), w) || !ToReal(Field(line, 27, 8), h) ||
        !ToReal(Field(line, 35, 8), a) || !ToInt(Field(line, 43, 4), reserved) ||
        !ToInt(Field(line, 47, 4), style) || !ToInt(Field(line, 51, 4), charset) ||
        !ToInt(Field(line, 55, 4), outline) || !ToInt(Field(line, 59, 4), fill) ||
        !ToInt(Field(line, 63, 4), back))
        return false;
    c.Text = TextOperand(line, 67);
    if (c.Text.isEmpty())
        return false;
    if (h <= 0) {
        LogError(QStringLiteral(" String Height = 0"));
        c.Kind = -1;
        return true;
    }
    c.X = x * CoordScale + OriginX;
    c.Y = (y * CoordScale + OriginY) * AspectY;
    c.Width = w;
    c.Height = h;
    c.Angle = a;
    c.Reserved = reserved;
    c.Style = style;
    c.CharSet = charset;
    c.OutlinePen = outline;
    c.FillPen = fill;
    c.BackPen = back;
    CheckTextBox(line);
    return true;
}

bool TWinPlot::ParseShape(const QString& line)
{
    TPlotCommand& c = Cmd;
    const int n = int(line.size());
    double x = 0, y = 0, w = 0, h = 0;
    bool ok = ToReal(Field(line, 3, 8), x) && ToReal(Field(line, 11, 8), y) &&
              ToReal(Field(line, 19, 8), w) && ToReal(Field(line, 27, 8), h);
    double rotation = 0, start = 0, end = 360;
    int outline = 0, fill = 0, back = 0;
    auto real = [&](int col, int minLength, double& v) {
        if (n >= minLength)
            ok = ok && ToReal(Field(line, col, 8), v);
    };
    auto integer = [&](int col, int minLength, int& v) {
        if (n >= minLength)
            ok = ok && ToInt(Field(line, col, 4), v);
    };
    real(35, 42, rotation);
    if (c.Kind == kEL || c.Kind == kRE) {
        integer(43, 46, outline);
        integer(47, 50, fill);
        integer(51, 54, back);
    } else {
        real(43, 50, start);
        real(51, 58, end);
        integer(59, 62, outline);
        integer(63, 66, fill);
        integer(67, 70, back);
    }
    if (!ok)
        return false;
    if (w <= 0 || h <= 0) {
        LogError(QStringLiteral("Data Height or Width = 0"));
        c.Kind = -1;
        return true;
    }
    const double xd = x * CoordScale + OriginX;
    const double yd = y * CoordScale + OriginY;
    const bool corner = c.Kind == kRE || c.Kind == kRR;
    double hw = w * CoordScale;
    double hh = h * CoordScale * AspectY;
    double cx = xd;
    double cyPaper = yd;
    if (corner) {
        hw /= 2.0;
        hh /= 2.0;
        cx = xd + hw;
        cyPaper = yd + h * CoordScale / 2.0;
    }
    c.X = cx;
    c.Y = cyPaper * AspectY;
    c.HalfWidth = hw;
    c.HalfHeight = hh;
    c.Rotation = rotation;
    if (c.Kind == kRR) {
        c.StartAngle = start * CoordScale;
        c.EndAngle = end * CoordScale * AspectY;
    } else {
        c.StartAngle = start;
        c.EndAngle = end;
    }
    c.OutlinePen = outline;
    c.FillPen = fill;
    c.BackPen = back;
    const double r = corner ? std::hypot(hw, hh) : std::max(hw, hh);
    CheckPaperArea(cx - r, cyPaper - r, line);
    CheckPaperArea(cx + r, cyPaper + r, line);
    return true;
}

bool TWinPlot::ParsePaperForm(const QString& line)
{
    if (PageHasDrawing || !PaperControl) {
        Cmd.Kind = -1;
        return true;
    }
    const int n = int(line.size());
    TPaperInfo info;
    info.Paper = paperOf(Field(line, 3, 3));
    info.Orientation = orientationOf(Field(line, 6, 3));
    bool ok = true;
    auto optional = [&](int col, int minLength, int& v) {
        if (n >= minLength) {
            int value = 0;
            ok = ok && ToInt(Field(line, col, 3), value);
            v = value;
        }
    };
    int up = 0;
    optional(9, 11, up);
    optional(12, 14, info.PrinterIndex);
    optional(15, 17, info.Copies);
    optional(18, 20, info.Collate);
    optional(21, 23, info.ColorMode);
    optional(24, 26, info.Reserved);
    if (!ok)
        return false;
    PaperInfo = info;
    if (up == 0 || up == 1)
        YUp = up;
    if (DeviceKind == 4 || DeviceKind == 5)
        YUp = YUp ? 0 : 1;
    LogError(QStringLiteral(" PaperForm DirectControl "));
    return true;
}

bool TWinPlot::ParseScale(const QString& line)
{
    int unit = 0;
    if (!ToInt(Field(line, 3, 4), unit))
        return false;
    Unit = std::max(unit, 0);
    double scale = 0;
    // The main program writes this line with 22 characters: both scales are there.
    if (Unit == 0 && line.size() >= 22) {
        if (!ToReal(Field(line, DeviceKind == 2 ? 7 : 15, 8), scale))
            return false;
    } else {
        scale = UnitScale(Unit, DeviceKind, Resolution);
        if (DeviceKind != 2)
            scale *= Zoom;
    }
    if (scale > 0) {
        CoordScale = scale;
        SizeScale = scale;
        if (PageNo == 1 && !PageHasDrawing) {
            m_pageStartCoordScale = scale;
            m_pageStartSizeScale = scale;
        }
        LogError(QStringLiteral(" DrawScale DirectControl "));
        return true;
    }
    CoordScale = 0.1;
    SizeScale = 1.0;
    return false;
}

bool TWinPlot::ParseImage(const QString& line)
{
    TPlotCommand& c = Cmd;
    double x = 0, y = 0, w = 0, h = 0, a = 0, x2 = 0, y2 = 0;
    int brightness = 0;
    if (!ToReal(Field(line, 3, 8), x) || !ToReal(Field(line, 11, 8), y) ||
        !ToReal(Field(line, 19, 8), w) || !ToReal(Field(line, 27, 8), h) ||
        !ToReal(Field(line, 35, 8), a) || !ToReal(Field(line, 43, 8), x2) ||
        !ToReal(Field(line, 51, 8), y2) || !ToInt(Field(line, 59, 8), brightness))
        return false;
    QString name = TextOperand(line, 67);
    c.X = x * CoordScale + OriginX;
    c.Y = (y * CoordScale + OriginY) * AspectY;
    c.Width = w * CoordScale;
    c.ImageHeight = h * CoordScale * AspectY;
    c.Angle = a;
    c.X2 = x2 * CoordScale + OriginX;
    c.Y2 = (y2 * CoordScale + OriginY) * AspectY;
    c.Style = brightness;
    if (name.isEmpty()) {
        c.Text.clear();
        return true;
    }
    // A relative name is taken from the plot file's folder.
    name = FromStoredPath(name);
    if (QFileInfo(name).isRelative())
        name = QFileInfo(FileName).absoluteDir().filePath(name);
    c.Text = name;
    if (!QFileInfo(name).isFile()) {
        LogError(QStringLiteral(" ImageFile Not Found"));
        c.Kind = -1;
        return true;
    }
    if (RoundHalfAway(c.Width) < 1 || RoundHalfAway(c.ImageHeight) < 1) {
        LogError(QStringLiteral("Data Height or Width = 0"));
        c.Kind = -1;
        return true;
    }
    return true;
}

void TWinPlot::CheckPaperArea(double x, double y, const QString& line)
{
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
    const double v0 = AlignV == 0 ? -H : (AlignV == 1 ? -H / 2 : 0.0);
    const double ax = c.X;
    const double ay = c.Y / AspectY;
    const double g = c.Angle * std::numbers::pi / 180.0;
    auto corner = [&](double u, double v) {
        const double ru = u * std::cos(g) - v * std::sin(g);
        const double rv = u * std::sin(g) + v * std::cos(g);
        CheckPaperArea(ax + ru, YUp ? ay + rv : ay - rv, line);
    };
    corner(u0, v0);
    if (c.Angle != 0) {
        corner(u0 + W, v0);
        corner(u0, v0 + H);
    }
    corner(u0 + W, v0 + H);
}
