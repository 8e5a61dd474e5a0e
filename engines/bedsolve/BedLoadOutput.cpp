/*
 * Turns the solver state into text: the head of the result file, one block per output time with a
 * discharge table on the console, and the continuation state. Depth and bed level are held per
 * cell and averaged to nodes for printing, while velocities are already stored at nodes. Writing a
 * block also changes the state, because the node bed level it prints is stored back in zn.
 */
#include "BedLoadOutput.h"

#include "DisplayText.h"
#include "FixedFormat.h"
#include "FreeFormat.h"
#include "LineFile.h"
#include "ReplaceFile.h"
#include "ResultHead.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace veks::bedsolve {

using engines::FormatDisplayText;
using engines::FormatFixed;
using engines::FormatInteger;

namespace {

std::string Captions(std::initializer_list<const char*> texts)
{
    // The first two captions are 5 wide and the others 15, the widths used for the i, j and value
    // columns beneath them.
    std::string line;
    int k = 0;
    for (const char* text : texts)
        line += FormatDisplayText(text, k++ < 2 ? 5 : 15) + ",";
    return line;
}

std::string Cell(double v)
{
    return FormatFixed(v, 15, 4) + ",";
}

// Mean of a cell array over the real cells around node (i, j).
double NodeMean(const BedLoadState& s, const Field& f, int i, int j)
{
    // Real cells run to NI-1 and NJ-1, one fewer than the nodes, so the indices are clamped at the
    // edges. At node (1, 1) all four terms are cell (1, 1), and on a side two cells count twice,
    // so the divisor stays 4.
    const int im = i == 1 ? 1 : i - 1;
    const int ip = i == s.NI ? s.NI - 1 : i;
    const int jm = j == 1 ? 1 : j - 1;
    const int jp = j == s.NJ ? s.NJ - 1 : j;
    return 0.25 * (f(im, jm) + f(im, jp) + f(ip, jm) + f(ip, jp));
}

void PrintDischargeTable(const BedLoadState& s, std::ostream& console)
{
    const int jc = s.centreNode();
    console << ' ' << "               TIME   NO.   DISCHARGE    WATER LEVEL" << '\n';
    for (int k = 1; k <= s.NI - 1; ++k) {
        double q = 0.0;
        for (int j = 1; j <= s.NJ - 1; ++j) {
            const double dx = s.x(k, j + 1) - s.x(k, j);
            const double dy = s.y(k, j + 1) - s.y(k, j);
            // Trapezoidal rule along the section: f1 and f2 are the unit discharges normal to the
            // segment at its two ends. With dx = 0, dy = 2 and qx = 3 at both ends, each is 3 and
            // the segment adds 6. Neighbouring nodes must not coincide, since ds is a divisor.
            const double ds = std::sqrt(dx * dx + dy * dy);
            const double f1 = (s.qx(k, j) * dy - s.qy(k, j) * dx) / ds;
            const double f2 = (s.qx(k, j + 1) * dy - s.qy(k, j + 1) * dx) / ds;
            q += 0.5 * ds * (f1 + f2);
        }
        const double level = s.h(k, jc) + s.zc(k, jc);
        console << "I=" << FormatInteger(k, 3) << "  Q=" << FormatFixed(q, 7, 4)
                << "  H=" << FormatFixed(level, 7, 4) << '\n';
    }
}

}  // namespace

void WriteBedLoadResultHeader(engines::LineFile& file, const BedLoadState& s,
                              const BedLoadParams& p)
{
    engines::ResultTimes times;
    times.dt = p.dt;
    times.start = p.outputStartHours * 3600.0;
    times.end = s.T0 + p.endHours * 3600.0;
    times.interval = p.outputInterval;
    times.minDepth = p.minDepth;
    engines::WriteResultHeadLines(file, times, s.NI, s.NJ);
    file.line(Captions({"i", "j", "x座標(m)", "y座標(m)", "河床高(m)", "粗度係数", "洗掘の可否",
                        "植生"}));
    for (int i = 1; i <= s.NI; ++i) {
        for (int j = 1; j <= s.NJ; ++j) {
            // The last column, vegetation, is a constant zero.
            file.line(FormatInteger(i, 5) + "," + FormatInteger(j, 5) + "," + Cell(s.x(i, j))
                      + Cell(s.y(i, j)) + Cell(s.zn(i, j)) + Cell(s.mann(i, j))
                      + FormatInteger(s.flgn(i, j), 15) + "," + Cell(0.0));
        }
    }
}

void WriteBedLoadResultBlock(engines::LineFile& file, BedLoadState& s, double time,
                             std::ostream& console)
{
    PrintDischargeTable(s, console);
    file.line(FormatFixed(time, 15, 2));
    file.line(Captions({"i", "j", "u(m/s)", "v(m/s)", "h(m)", "zb(m)", "dzb(m)"}));
    for (int i = 1; i <= s.NI; ++i) {
        for (int j = 1; j <= s.NJ; ++j) {
            // A rigid node keeps its bed; its change still shows the scour of the erodible
            // cells beside it.
            double zn = NodeMean(s, s.zc, i, j);
            const double dzb = NodeMean(s, s.zc, i, j) - NodeMean(s, s.zc0, i, j);
            // With zn0 = 10, a mean zc of 9.8 and a mean zc0 of 10, a rigid node prints bed 10 but
            // change -0.2.
            if (s.flgn(i, j) == 0)
                zn = std::max(zn, s.zn0(i, j));
            s.zn(i, j) = zn;
            file.line(FormatInteger(i, 5) + "," + FormatInteger(j, 5) + "," + Cell(s.u(i, j))
                      + Cell(s.v(i, j)) + Cell(NodeMean(s, s.h, i, j)) + Cell(zn) + Cell(dzb));
        }
    }
}

void WriteContinuationState(const std::string& path, const BedLoadState& s, double time)
{
    std::string text;
    auto value = [&](double v) {
        text += engines::FreeReal(v);
        text += "\r\n";
    };
    // Here i runs fastest, unlike in the result blocks, where j does.
    auto group = [&](const Field& f) {
        for (int j = 1; j <= s.NJ; ++j)
            for (int i = 1; i <= s.NI; ++i)
                value(f(i, j));
    };
    group(s.x);
    group(s.y);
    group(s.zc);
    // The file has no labels or counts, so values are known by position alone: the time must stay
    // between zc and u, and the fields in this order.
    value(time);
    for (const Field* f : {&s.u, &s.v, &s.h, &s.qx, &s.qy, &s.Qxi, &s.Qet, &s.cs})
        group(*f);
    engines::ReplaceFile(path, text);
}

}  // namespace veks::bedsolve
