/*
 * Builds the settings of three chart windows by starting from an existing set and overwriting only
 * what differs. YokodanView and CalcdataEdit begin with the struct's defaults, which are also the
 * YokodanEdit set, so a changed default reaches them wherever they don't override it. CalcdataView
 * begins with the CalcdataEdit set instead.
 */
#include "TSectionChartParams.h"

TSectionChartParams TSectionChartParams::YokodanView()
{
    TSectionChartParams p;
    p.FixedExaggeration = 5.0;
    p.Background = p.LabelBackground = GradientInactiveCaption();
    p.TickSpanX = 80;
    p.TickSpanY = 60;
    p.TickPositions = TTickPositions::Stepped;
    p.LegendLeft = 0.015;
    p.LegendUnitBack = 5;
    p.LegendSection = QStringLiteral("YokodanView");
    // The empty first key leaves out one of the two vertical-axis lines.
    p.LegendKeys = {QString(), QStringLiteral("str13"), QStringLiteral("str14")};
    p.RealTimeSections = TRealTimeStep::PlainProduct;
    p.RedrawAfterRealTime = false;
    p.RedrawAfterRunOther = false;
    p.Resize = TResize::Rescale;
    return p;
}

TSectionChartParams TSectionChartParams::CalcdataEdit()
{
    TSectionChartParams p;
    p.FitRectangle = TFitRectangle::Fixed;
    p.Extents = TExtents::AllSurvey;
    p.LineColour = Qt::blue;
    p.LineWidth = 2;
    p.MarkerColour = p.MarkerOutline = Qt::blue;
    p.MarkerRadius = 5;
    p.Ref1Colour = Qt::black;
    p.Ref2Colour = Qt::red;
    p.AxisMarginX = 0.045;
    p.AxisMarginY = 0.068;
    p.LegendLeft = 0.015;
    p.LegendUnitBack = 5;
    p.LegendSection = QStringLiteral("CalcdataEdit");
    p.RealTimeSections = TRealTimeStep::PlainProduct;
    p.RedrawAfterRealTime = false;
    return p;
}

TSectionChartParams TSectionChartParams::CalcdataView()
{
    // Whatever isn't set below, such as the fixed fit rectangle or the blue line, follows
    // CalcdataEdit().
    TSectionChartParams p = CalcdataEdit();
    p.Background = p.LabelBackground = GradientInactiveCaption();
    p.AxisMarginX = 0.05;
    p.AxisMarginY = 0.055;
    p.LegendLeft = 0.008;
    p.LegendSection = QStringLiteral("CalcdataView");
    p.LegendKeys = {QStringLiteral("str11"), QStringLiteral("str12"), QStringLiteral("str13")};
    return p;
}
