#pragma once

#include "DrawMeshFields.h"
#include "PlanTransform.h"
#include "TExtPoint.h"

#include <QColor>
#include <QFont>
#include <QPoint>

#include <memory>
#include <vector>

class ImageSurface;
class QPainter;
class TRProject;

// The grid renderer of the plan view: paints the project's grid on the grid layer and keeps the
// plan view's geometry (extents, image rectangle, zoom, pan) and the data-to-pixel transform.
// One instance, made by the plan view's host, which also owns the two images; the project
// reaches the transform through its PlanView pointer. The view state that the project's
// settings file reads and writes lives in DrawMeshFields().
class TfrmDrawMesh_GDI : public PlanTransform {
public:
    TfrmDrawMesh_GDI(ImageSurface* viewImage, ImageSurface* meshImage);
    ~TfrmDrawMesh_GDI() override;

    TRProject* Project = nullptr;
    ImageSurface* ViewImage;   // the plan's bottom layer; its height scales the real-time zoom
    ImageSurface* MeshImage;   // the grid layer painted here
    TExtPoint CsvMin, CsvMax;  // extents of the grid's nodes [m]
    TExtPoint ZoomCentre;      // pixel about which a zoom step scales the image rectangle
    TExtPoint PanOffset;       // drag of the last pan [px]
    double TotalZoom = 1.0;
    double AppliedZoom = 1.0;  // the zoom step the last paint applied
    TExtPoint ViewRectMin, ViewRectMax;
    TExtPoint RefRectMin, RefRectMax;
    std::vector<QPoint> SplinePoints;
    std::vector<std::vector<QPoint>> ColumnPolylines;
    std::vector<std::vector<TExtPoint>> GridPixels;      // [row][column]
    std::vector<std::vector<TExtPoint>> FlagPixels;      // [section][marker]
    std::vector<std::vector<TExtPoint>> FlagPlanPoints;  // [section][marker]
    std::vector<std::vector<int>> FlagIndices;           // [section][marker], last point first
    std::vector<TExtPoint> FirstPointPlan, FirstPointPixel;
    bool FlagDragging = false;
    int FlagColumn = 0;
    double LabelSize = 0;
    double LabelGapFactor = 0;
    std::unique_ptr<QFont> LabelFont;
    std::vector<double> SurveyDistances;   // distances of the surveyed sections [km]
    int GridRows = 0;
    int GridColumns = 0;

    // The state kept in DrawMeshFields, under the names the plan view uses.
    static TExtPoint ImgMin();
    static TExtPoint ImgMax();
    static void SetImgRect(const TExtPoint& min, const TExtPoint& max);
    static TExtPoint FitMin();
    static TExtPoint FitMax();
    static void SetFitRect(const TExtPoint& min, const TExtPoint& max);
    static double& StepZoom() { return DrawMeshFields().ZoomFactor; }
    static bool& FlagMode() { return DrawMeshFields().ShowBlockFlags; }
    static bool& NoBlockFill() { return DrawMeshFields().HidePlanColours; }
    static bool& NoLabels() { return DrawMeshFields().HideDistanceMarks; }
    static bool& Loaded() { return DrawMeshFields().FirstLoaded; }
    static bool& SkipNextPan() { return DrawMeshFields().Resized; }
    static bool& SectionWindowOpen() { return DrawMeshFields().SectionWindowOpen; }

    // Full repaint: extents and zoom step, both section files, pixels, flags, painting.
    void Show();
    void UpdateExtents();
    // Reads a section file over the section arrays; false when it was refused (message shown).
    bool LoadFromFile(const QString& path);
    void GetAllCoord();
    void GetFlagData();
    void PaintGraph();
    void PaintGraph(QPainter& painter);
    bool SetPenWidth(int row) const;
    // Index of the block colour of a grid column.
    int SetMeshColor(int column) const;
    void MousePan(const TExtPoint& from, const TExtPoint& to);
    void MouseInOut(const TExtPoint& from, const TExtPoint& to);
    // True when the section arrays hold one section per grid row, as labels, bold rows and flag
    // markers need.
    bool SectionsMatchRows() const;

    static TExtPoint CsvPtToImgPt(const TExtPoint& csvMin, const TExtPoint& csvMax,
                                  const TExtPoint& imgMin, const TExtPoint& imgMax,
                                  const TExtPoint& point);
    static TExtPoint ImgPtToCsvPt(const TExtPoint& csvMin, const TExtPoint& csvMax,
                                  const TExtPoint& refMin, const TExtPoint& refMax,
                                  const TExtPoint& viewMin, const TExtPoint& viewMax,
                                  const TExtPoint& pixel);
    // Grid rows from one distance label to the next.
    static int LabelInterval(int rows);
    // The label of a river distance in the project's unit.
    QString DistanceLabel(double km) const;
    // Brush colour of a block-colour index; false above 9 (the brush then stays).
    static bool BlockColour(int index, QColor& colour);

    // The project's transform: the reference rectangle, and pixels from the view rectangle.
    QPoint CsvPtToImgPt(double x, double y) const override;
    QPointF ImgPtToCsvPt(int x, int y) const override;
    void ResetZoomAndRedraw() override;

private:
    void paintFlagView(QPainter& painter);
    void paintGridView(QPainter& painter);
    void DrawDistanceLabels(QPainter& painter);
    void readSectionFiles();
    TExtPoint planPointOnSection(int section, long double lateral) const;
    QPoint nodePoint(int i, int j) const { return m_nodePoints[std::size_t(j + i * GridColumns)]; }

    std::vector<QPoint> m_nodePoints;   // GridPixels as whole pixels, node order
};
