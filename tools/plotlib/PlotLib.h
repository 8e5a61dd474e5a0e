#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "LineFile.h"

// The pen-plotter layer of the result plot programs: moves, draws, pens, texts, numbers,
// markers, polygons, dashed lines and fonts, each written as one record of a plot-command
// file. One object per program run holds the drawing state; positions are in the caller's
// units and become page millimetres as value x factor + origin. Reals are single precision.

namespace veks::plot {

class PlotLib {
public:
    explicit PlotLib(std::ostream& console);

    // Creates (or empties) the plot file and writes the opening records; false when the file
    // cannot be created.
    bool OpenPlot(const std::string& path, int paper, int orientation);
    // False when a record could not be written since the file was opened.
    bool good() const { return !m_failed && m_file.good(); }

    void Plot(float x, float y, int code);
    void NewPen(int pen);
    void Symbol(float x, float y, float height, const std::string& text, float angle,
                int count);
    // Symbol of the whole text at angle 0; a text that would pass rightEnd (half its
    // height per character) starts that much further left.
    void SymbolWithin(float x, float y, float height, const std::string& text, float rightEnd);
    void Number(float x, float y, float height, float value, float angle, int decimals);
    void Polygon(const std::vector<float>& xs, const std::vector<float>& ys, int count,
                 int pen);
    void DashedPlot(float x, float y, int code, float pitch, float fraction);

    void PenHatch(int pen, int style);
    void PenColor(int pen, int red, int green, int blue);
    void SetFont(const std::string& name);
    void SelectFont(int entry);
    void DefinePenColors();

    // Node extents and spacing of an nx x ny grid (x, y indexed i + j * nx, 0-based), printed
    // as six console lines and kept for FitPlotScale.
    void ReportPlotExtent(const std::vector<float>& x, const std::vector<float>& y, int nx,
                          int ny);
    // Page-fit scale of a plan drawing between the two page margins; one console line.
    void FitPlotScale(float margin1, float margin2);
    float plotScale() const { return m_plotScale; }

    // The text that Number writes for a value (decimals -1 to 6).
    static std::string NumberText(float value, int decimals);

private:
    float pageX(float x) const { return x * m_factor + m_originX; }
    float pageY(float y) const { return y * m_factor + m_originY; }
    void writePL(float x, float y, int code);
    void writeText(float X, float Y, float H, float angle, const std::string& text);
    void advance(float x, float y, float H, float angle, int count);
    void CenterSymbol(float x, float y, float height, int n);

    std::ostream& m_console;
    veks::engines::LineFile m_file;
    bool m_failed = false;  // the close at the plot end failed
    float m_factor = 1.0f;
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    int m_pen = 0;
    float m_nextX = 0.0f;   // text continuation point, caller units
    float m_nextY = 0.0f;
    float m_dashX = 0.0f;   // dash state, caller units
    float m_dashY = 0.0f;
    float m_dashCarried = 0.0f;
    bool m_dashUp = false;
    float m_xMax = 0.0f, m_xMin = 0.0f, m_yMax = 0.0f, m_yMin = 0.0f;
    float m_plotScale = 0.0f;
};

}  // namespace veks::plot
