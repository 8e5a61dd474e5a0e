#pragma once

#include "TSectionChartParams.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QPen;

// A data point (lateral position [m], elevation [m], exaggerated or not) or a pixel of a chart.
struct TChartPoint {
    long double X = 0;
    long double Y = 0;
};

// One section of a chart's store: its distance and its points in increasing lateral order.
struct TChartSection {
    double Distance = 0.0;            // along the river [km]
    std::vector<TChartPoint> Points;  // lateral [m], elevation [m], not exaggerated
    std::vector<int32_t> Flags;       // block flag per point: 0 none, 1..9
};

// The cross-section chart engine, without a widget: the sections a window shows, the fit and
// zoom transform between data and pixels, painting of the current and reference sections,
// computational points, axes and markers through a QPainter, and the view operations (step
// zoom, zoom click, real-time zoom, pan, fit). Each chart window owns one.
class TSectionChart {
public:
    enum class TMarker { Point, Selected, CalcPoint };

    explicit TSectionChart(const TSectionChartParams& params = TSectionChartParams::YokodanEdit());

    const TSectionChartParams& Params() const { return m_params; }

    // Section store.
    std::vector<TChartSection> Sections;
    int CurIndex = -1;
    int RefIndex1 = -1;   // -1: none
    int RefIndex2 = -1;
    std::vector<long double> CalcLaterals;
    std::vector<long double> CalcElevations;
    // The surveyed sections behind computational ones, section s under Sections[s]; the
    // extents of TExtents::AllSurvey come from them, and the overlay draws the current one.
    std::vector<TChartSection> Survey;
    bool SurveyOverlay = false;

    // View state.
    double VertExaggeration = 3.0;
    TChartPoint CsvMin, CsvMax;    // data extents, Y exaggerated
    TChartPoint ImgMin, ImgMax;    // fit rectangle [px]
    TChartPoint ZoomMin, ZoomMax;  // where the fit rectangle lies now [px]
    TChartPoint ViewCentre;
    int ViewWidth = 640;           // logical drawing area [px]
    int ViewHeight = 360;
    int PrevViewWidth = 640;
    int PrevViewHeight = 360;
    int SeenFormWidth = 0;
    int SeenFormHeight = 0;
    double ZoomStepX = 1.0;
    double ZoomStepY = 1.0;
    TChartPoint PanOffset;
    TChartPoint RecentreShift;
    std::vector<TChartPoint> SectionPts, Ref1Pts, Ref2Pts, CalcPts, SurveyPts;
    bool StepMode = false;
    bool PanMode = false;
    bool RealTimeMode = false;
    bool OverlayOn = false;
    bool FlagMode = false;
    int UnitIndex = 0;             // axis labels in 0 m, 1 cm, 2 mm
    int PressX = 0;
    int PressY = 0;
    int LastY = 0;
    int ZoomMoveCount = 0;
    int ImageHeight = 1200;        // height of the window's picture [px]

    // Called after a transform moved the stored positions while FlagMode is on.
    std::function<void()> DrawFlag;

    bool HasCurrent() const;
    // The current section; only valid while HasCurrent().
    TChartSection& Current() { return Sections[std::size_t(CurIndex)]; }
    const TChartSection& Current() const { return Sections[std::size_t(CurIndex)]; }

    void FMaxMin();
    // FMaxMin, then the fit rectangle from the panel's width; the zoom rectangle returns to it.
    void MaxMin(int panelWidth);
    TChartPoint CsvPtToImgPt(const TChartPoint& p) const;
    TChartPoint ImgPtToCsvPt(const TChartPoint& q) const;
    // The image positions of the named sections from their data (Current also the
    // computational points).
    void MapPositions(bool current, bool ref1, bool ref2);

    void Clear(QPainter& painter) const;
    void PaintGraph(QPainter& painter);
    void DrawCalPt(QPainter& painter) const;
    void CoordView(QPainter& painter) const;
    void CreateCoordSyetem(QPainter& painter, TChartPoint p1, TChartPoint p2) const;
    void DrawLine(QPainter& painter, bool current, bool ref1, bool ref2);
    // The full redraw that every change ends with.
    void DrawL(QPainter& painter);
    // PaintGraph, the overlay when on, the axes.
    void Repaint(QPainter& painter);
    void StampMarker(QPainter& painter, const TChartPoint& at, TMarker marker) const;

    // View operations.
    void RunOther(QPainter& painter);
    void ZoomClick(QPainter& painter, bool zoomIn);
    void PanRelease(QPainter& painter, int x, int y);
    // Counts one mouse move; true when the real-time zoom takes a step on it (every fifth
    // move while the zoom is on).
    bool RealTimeMoveDue();
    void RealTimeStep(QPainter& painter, int y);
    // The zoom rectangle at 10 %-90 % of the logical view, extents anew, DrawL.
    void FitZoom(QPainter& painter);
    // Moves the zoom rectangle as a step transform about the logical view's centre does.
    // False (nothing moved) when the result would have no width or height.
    bool StepZoomRect();

    // "X: …, Y: …" of a pixel, elevation true.
    QString StatusText(int x, int y) const;

    // Axis helpers.
    static double NiceStep(double rough);
    static QString TickLabel(double value, int unitIndex);
    static QString UnitText(int unitIndex);
    // Truncated toward zero after clamping to +-1e6, so that any zoom gives a defined pixel.
    static int Pixel(long double v);

private:
    double Scale(double sx, double sy) const;
    void ExtentsOf(const std::vector<const TChartSection*>& sections);
    void DrawSurvey(QPainter& painter);
    void SteppedTicks(QPainter& painter, double t0X, double t0Y, double stepX, double stepY,
                      double ppsX, double ppsY, TChartPoint origin) const;
    void MoveStored(std::vector<TChartPoint>& pts, std::size_t count, bool calcPoints);
    void DrawPolyline(QPainter& painter, const std::vector<TChartPoint>& pts, std::size_t count,
                      const QPen& pen) const;
    void DrawReference(QPainter& painter, int index, std::vector<TChartPoint>& pts,
                       const QColor& colour);
    void AfterTransform(QPainter& painter);
    int PointCountOf(int index) const;

    TSectionChartParams m_params;
};
