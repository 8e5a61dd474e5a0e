/*
 * Builds a complete small case in a temporary folder and runs the engine on it within the calling
 * process. The constructor leaves a case ready to run, with parameters, grid, hydrograph and
 * settings; later calls overwrite single files of it, so the last write before a run counts. A
 * case runs either to its end through MixsolveMain, or only through the reading and starting
 * calls, which leaves the passes to the caller.
 */
#include "MixCase.h"

#include "EngineSettings.h"
#include "MixInput.h"
#include "MixStart.h"
#include "MixState.h"
#include "MixTexts.h"
#include "MixsolveMain.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Fills 15 characters and a comma, so a test can find a field by its offset from the line end. Bed
// detail finer than 0.0001 m is lost.
std::string Number(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%15.4f,", v);
    return buf;
}

}  // namespace

MixCase::MixCase(const ChannelSpec& spec)
    : EngineCaseFolder("mixsolve-test", fs::path("Solver") / spec.language / "mixsolve"),
      m_spec(spec)
{
    fs::copy_file(fs::path(VEKS_BIN_DIR) / "Solver" / spec.language / "mixsolve/Case.dat",
                  dir() / "Case.dat");

    const double angle = spec.turn * std::numbers::pi / 180.0;
    std::ostringstream grid;
    char head[32];
    std::snprintf(head, sizeof head, "%5d,%5d\r\n", spec.ni, spec.nj);
    grid << head << "    i,    j,              x,              y,              z,"
         << "      roughness,   erodible bed,\r\n";
    for (int i = 1; i <= spec.ni; ++i) {
        for (int j = 1; j <= spec.nj; ++j) {
            double x0 = (i - 1) * spec.dx;
            double y0 = (j - 1) * spec.dy;
            if (spec.place)
                spec.place(i, j, x0, y0);
            // A plain rotation, which keeps the node distances: at 90 degrees (25, 0) goes to (0,
            // 25).
            const double x = x0 * std::cos(angle) - y0 * std::sin(angle);
            const double y = x0 * std::sin(angle) + y0 * std::cos(angle);
            double z = -spec.slope * (i - 1) * spec.dx;
            if (spec.bump)
                z += spec.bump(i, j);
            char ij[32];
            std::snprintf(ij, sizeof ij, "%5d,%5d,", i, j);
            grid << ij << Number(x) << Number(y) << Number(z) << Number(spec.n)
                 << Number(spec.flag ? spec.flag(i, j) : 1)
                 << "\r\n";
        }
    }
    write("calcdata.txt", grid.str());
    // One row makes a steady flow and may have the interval 0; with two rows the engine refuses 0.
    setHydrograph({{normalLevel(spec.q), spec.q}}, 0);
    setAttached({});
}

void MixCase::setAttached(const std::vector<std::string>& names) const
{
    // The whole file is rewritten, so a second call replaces the names of the first. The five
    // fixed paths come first and keep their order.
    std::string text = "------test------\r\n";
    for (const char* name : {"Case.dat", "calcdata.txt", "HQ.dat", "Case.out", "Solver.log"})
        text += "\"" + path(name) + "\"\r\n";
    for (const std::string& name : names)
        text += "\"" + path(name) + "\"\r\n";
    write("mixsolve.set", text);
}

void MixCase::setHydrograph(const std::vector<std::pair<double, double>>& rows,
                            double interval) const
{
    char line[64];
    std::snprintf(line, sizeof line, "%10d,%10g,\r\n", static_cast<int>(rows.size()), interval);
    std::string text = line;
    text += "         H,         Q,\r\n";
    for (const auto& [h, q] : rows) {
        std::snprintf(line, sizeof line, "%10.5f,%10.5f,\r\n", h, q);
        text += line;
    }
    write("HQ.dat", text);
}

double MixCase::normalDepth(double q) const
{
    // Manning's formula for a wide channel, with the depth as hydraulic radius. The defaults give
    // 40 m3/s over (11 - 1) * 4 = 40 m, so the depth is (1 * 0.03 / 0.0316)^0.6 = 0.969 m.
    const double width = (m_spec.nj - 1) * std::fabs(m_spec.dy);
    return std::pow(q / width * m_spec.n / std::sqrt(m_spec.slope), 0.6);
}

double MixCase::normalLevel(double q) const
{
    // The bed starts at 0 in the first row, so by default the last row lies at -0.001 * 39 * 25 =
    // -0.975 m and the level at about -0.006 m. Bumps do not count.
    return -m_spec.slope * (m_spec.ni - 1) * m_spec.dx + normalDepth(q);
}

int MixCase::run(std::string* console,
                 const std::function<void(veks::mixsolve::MixRun&)>& hook) const
{
    std::ostringstream out;
    const int status = veks::mixsolve::MixsolveMain(dir().string(), out, hook);
    if (console)
        *console = out.str();
    return status;
}

std::unique_ptr<veks::mixsolve::MixRun> MixCase::start() const
{
    auto r = std::make_unique<veks::mixsolve::MixRun>();
    const veks::engines::EngineSettings files =
        veks::engines::ReadEngineSettings(path("mixsolve.set"));
    std::ostringstream console;
    const auto texts = veks::mixsolve::MixTexts::ForFolder(dir().string());
    const auto restart = veks::mixsolve::PrepareMixRun(*r, files, dir().string(), texts, console);
    // Without a restart the state must come from INITIAL. READING_TEMP_FILES follows in both cases
    // and gets null on a cold start.
    if (!restart)
        veks::mixsolve::INITIAL(*r);
    veks::mixsolve::READING_TEMP_FILES(*r, restart ? &*restart : nullptr);
    return r;
}

std::string ThreeClassGrainFile(double length, double width)
{
    const std::string w = std::to_string(width);
    std::string text = "3\r\n0.0005, 0.002, 0.008\r\n2\r\n";
    // Both sections and both columns hold the same values, the classes in the ratio 1 : 2 : 1, so
    // the mixture does not vary over the channel.
    for (const double x : {0.0, length}) {
        text += "1, 1, " + std::to_string(x) + ", 0.0, " + std::to_string(x) + ", " + w
                + ", 2\r\n";
        text += "0, 0.0, " + w + "\r\n";
        for (int set = 0; set < 2; ++set)
            for (const char* f : {"0, 1.0, 1.0", "0, 2.0, 2.0", "0, 1.0, 1.0"})
                text += std::string(f) + "\r\n";
    }
    return text;
}
