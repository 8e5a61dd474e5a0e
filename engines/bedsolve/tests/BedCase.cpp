/*
 * Writes a bedsolve case to a temporary folder and runs the engine on it in-process. The
 * constructor leaves a complete case: parameter file, grid, steady hydrograph and bedsolve.set.
 * Later calls overwrite single lines or whole files before run. Levels and depths of uniform flow
 * come from the same channel spec as the grid, so the default downstream level fits the bed.
 */
#include "BedCase.h"

#include "BedLoadMain.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Number(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%15.4f,", v);
    return buf;
}

}  // namespace

BedCase::BedCase(const ChannelSpec& spec) : EngineCaseFolder("bedsolve-test"), m_spec(spec)
{
    fs::copy_file(fs::path(VEKS_BIN_DIR) / "Solver/en/bedsolve/Case.dat", dir() / "Case.dat");

    // The turn changes x and y only; the bed falls along the unturned x0, or along the station, so
    // a turned channel keeps its bed levels.
    const double angle = spec.turn * std::numbers::pi / 180.0;
    std::ostringstream grid;
    char head[32];
    std::snprintf(head, sizeof head, "%5d,%5d\r\n", spec.ni, spec.nj);
    grid << head << "    i,    j,              x,              y,              z,"
         << "      roughness,        bedflag,\r\n";
    // j runs fastest within i, the order the grid header is followed by and At counts on in the
    // result blocks.
    for (int i = 1; i <= spec.ni; ++i) {
        for (int j = 1; j <= spec.nj; ++j) {
            const double x0 = (i - 1) * spec.dx;
            const double y0 = (j - 1) * spec.dy;
            double x = x0 * std::cos(angle) - y0 * std::sin(angle);
            double y = x0 * std::sin(angle) + y0 * std::cos(angle);
            if (spec.place)
                spec.place(i, j, x, y);
            double z = -spec.slope * (spec.station ? spec.station(i) : x0);
            if (spec.bump)
                z += spec.bump(i, j);
            const int flag = spec.flag ? spec.flag(i, j) : 1;
            char ij[32];
            std::snprintf(ij, sizeof ij, "%5d,%5d,", i, j);
            grid << ij << Number(x) << Number(y) << Number(z) << Number(spec.n)
                 << Number(flag) << "\r\n";
        }
    }
    write("calcdata.txt", grid.str());
    setHydrograph({{normalLevel(40.0), 40.0}, {normalLevel(40.0), 40.0}}, 3600);
    write("bedsolve.set", "------test------\r\n\"" + path("Case.dat") + "\"\r\n\"" + path("calcdata.txt")
                              + "\"\r\n\"" + path("HQ.dat") + "\"\r\n\"" + path("Case.out")
                              + "\"\r\n\"" + path("Solver.log") + "\"\r\n");
    setLine(3, "0");
    setLine(16, std::to_string(1.0 / spec.slope));
}

void BedCase::setHydrograph(const std::vector<std::pair<double, double>>& rows, int interval) const
{
    char line[64];
    std::snprintf(line, sizeof line, "%10d,%10d,\r\n", static_cast<int>(rows.size()), interval);
    std::string text = line;
    text += "         H,         Q,\r\n";
    for (const auto& [h, q] : rows) {
        std::snprintf(line, sizeof line, "%10.5f,%10.5f,\r\n", h, q);
        text += line;
    }
    write("HQ.dat", text);
}

double BedCase::normalDepth(double q) const
{
    // The width takes the size of dy, since a mirrored grid has a negative one and pow would give
    // NaN.
    const double width = (m_spec.nj - 1) * std::fabs(m_spec.dy);
    // Manning's formula for a wide channel, solved for depth. By default 40 m3/s over 40 m gives
    // (1 * 0.03 / sqrt(0.001))^0.6, about 0.969 m.
    return std::pow(q / width * m_spec.n / std::sqrt(m_spec.slope), 0.6);
}

double BedCase::normalLevel(double q) const
{
    // The middle of the last cell lies 1.5 spacings short of ni * dx: (40 - 1.5) * 25 = 962.5 m,
    // where the bed is at -0.9625 m. A bump is not counted.
    const double xLastCell = m_spec.station
                                 ? 0.5 * (m_spec.station(m_spec.ni - 1) + m_spec.station(m_spec.ni))
                                 : (m_spec.ni - 1.5) * m_spec.dx;
    return -m_spec.slope * xLastCell + normalDepth(q);
}

int BedCase::run(std::string* console) const
{
    std::ostringstream out;
    const int status = veks::bedsolve::BedLoadMain(dir().string(), out);
    if (console)
        *console = out.str();
    return status;
}

double At(const ResultFile::Block& b, int nj, int i, int j, int k)
{
    // Two head lines come before the nodes: with nj = 11, node (2, 3) is at index 2 + 11 + 2 = 15.
    // A block that is too short throws.
    const std::string& line = b.lines.at(2 + static_cast<std::size_t>((i - 1) * nj + (j - 1)));
    return std::stod(Fields(line).at(k));
}
