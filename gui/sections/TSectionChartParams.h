#pragma once

#include <QColor>
#include <QString>
#include <array>

// How the four cross-section chart windows differ: one value per row of their parameter table.
// Each window builds its own set once and hands it to its chart engine.
struct TSectionChartParams {
    enum class TFitRectangle {
        FromPanelWidth,
        Fixed,           // (32, 32)-(600, 328), centre (316, 180)
    };
    enum class TTickPositions {
        Mapped,          // each tick through the data-to-pixel mapping
        Stepped,         // stepped in pixels from the first tick
    };
    enum class TResize {
        Refit,           // a resize or the grid panel refits the chart
        Rescale,         // they scale the drawn chart about the view centre, nothing more
    };
    enum class TExtents {
        ShownSections,   // the current and reference sections; exaggeration by section count
        AllSurvey,       // every surveyed section; exaggeration from the data
    };
    enum class TScaleChoice {
        SmallerNonZero,  // the smaller non-zero scale of the two axes, 1.0 when both are 0
        SyWhenSmaller,   // sy when sx > sy, also when sy is 0
    };
    enum class TRealTimeStep {
        StepForm,      // about the view centre, like a step transform
        PlainProduct,  // scaled about the image origin
    };

    double FixedExaggeration = 0.0;   // 0: 3.0 up to 15 sections, 5.0 from 16
    TFitRectangle FitRectangle = TFitRectangle::FromPanelWidth;
    TScaleChoice ScaleChoice = TScaleChoice::SmallerNonZero;
    QColor LineColour = Qt::black;    // current section's polyline
    int LineWidth = 1;
    QColor MarkerColour = Qt::red;    // current section's point markers
    QColor MarkerOutline = Qt::black;
    int MarkerRadius = 3;
    QColor Ref1Colour = Qt::blue;
    QColor Ref2Colour = Qt::red;
    Qt::PenStyle RefPenStyle = Qt::SolidLine;  // an inside-frame pen of width 1 draws solid
    QColor Background = Qt::white;
    QColor LabelBackground = Qt::white;        // of tick labels and legends
    double AxisMarginX = 0.05;        // fraction of the view width left of the axis area
    double AxisMarginY = 0.05;        // fraction of the view height below it
    int TickSpanX = 200;              // ticks per axis, horizontal and vertical
    int TickSpanY = 200;
    TTickPositions TickPositions = TTickPositions::Mapped;
    double LegendLeft = 0.003;        // x of the vertical-axis legend, fraction of the width
    int LegendUnitBack = 3;           // the unit line starts this many pixels further left
    QString LegendSection = QStringLiteral("YokodanEdit");
    // Two vertical-axis lines and the horizontal title; an empty key draws no line.
    std::array<QString, 3> LegendKeys{QStringLiteral("str12"), QStringLiteral("str13"),
                                      QStringLiteral("str14")};
    TExtents Extents = TExtents::ShownSections;
    TRealTimeStep RealTimeSections = TRealTimeStep::StepForm;  // current and reference sections
    TRealTimeStep RealTimeCalcPoints = TRealTimeStep::PlainProduct;
    bool RedrawAfterRealTime = true;  // the release after a real-time zoom ends with DrawL
    bool RedrawAfterRunOther = true;  // a step transform ends with DrawL
    TResize Resize = TResize::Refit;

    // The system's inactive-caption gradient colour, the viewers' background.
    static QColor GradientInactiveCaption() { return QColor(215, 228, 242); }

    static TSectionChartParams YokodanEdit() { return {}; }
    static TSectionChartParams YokodanView();
    static TSectionChartParams CalcdataEdit();
    static TSectionChartParams CalcdataView();
};
