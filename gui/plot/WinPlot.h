#pragma once

#include "PlotLine.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QPrinter;
class TPlotDrawer;
class TPlotTarget;

struct TPenEntry {
    int LineType = 0;
    int Width = 1;            // device units
    QColor Color{0, 0, 0};
    int Attribute = 0;        // kept, no effect
};

struct THatchEntry {
    int Pattern = 0;          // 0 none, -1..-77 brush pattern
    int Style = 0;            // 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 backward
                              // diagonal, 5 forward diagonal, 6 cross, 7 diagonal cross
};

// The command being read and carried out; device values as the interpreter computes them.
struct TPlotCommand {
    int Kind = -1;
    int Pen = 0;              // CL/NP/HT/PT/PW pen
    int Code = 0;             // PL code
    int Value = 0;            // HT/PT/PW value
    int Red = 0, Green = 0, Blue = 0, Attribute = 0;
    int OutlinePen = 0;       // shapes, blocks, GS; outside 1..256 = resolved when drawing
    int FillPen = 0;
    int BackPen = 0;
    double X = 0, Y = 0;      // point, centre or text anchor
    double HalfWidth = 0, HalfHeight = 0;
    double Rotation = 0;      // degrees
    double StartAngle = 0;    // degrees; RR corner width
    double EndAngle = 360;    // degrees; RR corner height
    double Height = 0;        // character height [plot units]
    double Width = 0;         // GS text width [plot units]; IM width [device units]
    double ImageHeight = 0;   // IM height [device units]
    double Angle = 0;         // text or image angle [degrees]
    double X2 = 0, Y2 = 0;    // IM rotation point
    int Reserved = 0;
    int Style = 0;            // GS style code; IM brightness
    int CharSet = 0;
    QString Text;             // text, font face or image file
    std::vector<QPoint> Points;
};

// Plays a plot-command file: reads it command by command, keeps the drawing state (pens,
// fonts, scale, origin, alignment, paper form), selects pages, and hands every command to be
// drawn to the drawing callbacks of a target. One object serves one output operation of the
// viewer; the run log tells what went wrong, line by line.
class TWinPlot {
public:
    TWinPlot();
    ~TWinPlot();
    TWinPlot(const TWinPlot&) = delete;
    TWinPlot& operator=(const TWinPlot&) = delete;

    // Entry points: 0 when the play ran, -1 when it could not start or the file could not be
    // read. page 0 draws all pages, page > 0 that page, page < 0 the pages of the list.
    int DrawToBitmap(const QString& fileName, int page = 0, const QString& pageList = {});
    int DrawToPrinter(const QString& fileName, int page = 0, const QString& pageList = {});
    int DrawToTarget(TPlotTarget& target, const QString& fileName, int page = 0,
                     const QString& pageList = {});
    int CountPages(const QString& fileName);

    void SetTextBasePoint(int code);
    // Fills the page with BackColor: the running target's, else the attached bitmap.
    void ClearBackground();

    // Device units per plot unit of a unit on a device kind.
    static double UnitScale(int unit, int deviceKind, double resolution);
    // Bitmap page size for the paper of the system printer; 472 x 677 without one.
    QSize GetPaperBitmapSize() const;
    static int GetPrinterResolution();

    void LogError(const QString& message, bool kill = false);
    void LogStartFailure();

    // Settings.
    int DeviceKind = 1;
    QImage* Bitmap = nullptr;
    QPrinter* Printer = nullptr;
    QList<QImage> PatternList;
    int Unit = 0;
    double Zoom = 1.0;
    double CoordScale = 1.0;
    double SizeScale = 1.0;
    int OriginX = 0;
    int OriginY = 0;
    double AspectY = 1.0;
    int YUp = 0;
    bool Sy2KaSwitch = false;
    int Priority = 0;
    int ReverseAngle = 0;
    int AlignH = 0;
    int AlignV = 8;
    int TextOffsetX = 0;
    int TextOffsetY = 0;
    QColor BackColor{255, 255, 255};
    bool PaperControl = true;
    bool KeepOpen = false;

    // Play state.
    QString FileName;
    bool Playing = false;
    bool AbortRequest = false;
    int PlayCount = 0;
    double Resolution = 600.0;
    int PageWidth = 0;
    int PageHeight = 0;
    double MaxX = -1000000, MaxY = -1000000, MinY = 1000000, MinX = 1000000;
    int PageNo = 1;
    int SelectedPage = -1;
    int LineNumber = 0;
    int CommandsOnPage = 0;
    bool PageHasDrawing = false;
    // Pens 1..256; entry 0 of the tables stays unused.
    static constexpr int kPenCount = 256;
    static bool ValidPen(int pen) { return pen >= 1 && pen <= kPenCount; }
    std::array<TPenEntry, kPenCount + 1> PenTable;
    std::array<THatchEntry, kPenCount + 1> HatchTable;
    int CurrentPen = 1;
    double ShortDash = 1.0;
    double LongDash = 6.0;
    std::array<double, 6> DashPattern{};
    double DashPhase = 0.0;
    QString FontFace;
    QStringList Log;
    TPaperInfo PaperInfo;
    TPlotCommand Cmd;

    // The target of the running play; null outside a play.
    TPlotTarget* Target = nullptr;

    // Paper of the last FM carried out (a QPageSize id and 1 portrait, 2 landscape).
    int PaperSizeId = -1;
    int PaperOrientation = 1;

private:
    bool Play(TPlotTarget* target, int page, const QString& pageList);
    bool ReadStart();
    void ReadEnd();
    int ReadCommand();
    bool PageSelected();
    bool Execute();
    void ResetPage();
    void ResetExtents();
    bool SetPageList(int page, const QString& list);
    bool PageListed(int page) const;
    void PumpMessages();
    void CheckPaperArea(double x, double y, const QString& line);
    void CheckTextBox(const QString& line);
    void ApplyPaperForm();

    // Read-time effects of a line; false for a syntax error.
    bool ParseLine(const QString& line);
    bool ParsePolygon(const QString& rawLine, int& blockKind, int& members, bool& fatal);
    bool ParseShape(const TPlotLine& fields, const QString& line);
    bool ParseText(const TPlotLine& fields, const QString& line);
    bool ParseOutlineText(const TPlotLine& fields, const QString& line);
    bool ParseImage(const TPlotLine& fields);
    bool ParseScale(const TPlotLine& fields);

    std::unique_ptr<QFile> m_file;
    int m_listCount = 0;            // -1 count only, 0 all pages, n listed pages
    std::vector<std::pair<int, int>> m_pages;  // listed pages: ascending, disjoint ranges
    int m_pageStartOriginX = 0, m_pageStartOriginY = 0;
    double m_pageStartCoordScale = 1.0, m_pageStartSizeScale = 1.0;
    int m_lastHeaderKind = -1;
    int m_messageCounter = 0;
    TPlotDrawer* m_drawer = nullptr;
};
