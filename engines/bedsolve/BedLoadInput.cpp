/*
 * Fills the parameters, the hydrograph table and the starting state from the input files, and
 * refuses values the step could not run with. The parameters come first: the hydrograph needs dt
 * to count steps between rows, and the grid needs the roughness, grain and bed switch. The state
 * must already have its size NI x NJ when the grid or a saved state is read. Arrays count from 1,
 * and the cell rows and columns past the last real cell are filled by copying.
 */
#include "BedLoadInput.h"

#include "BedLoadConstants.h"
#include "FixedFormat.h"
#include "GridFile.h"
#include "HydrographTable.h"
#include "InputError.h"
#include "ItemReader.h"
#include "PositionalCaseFile.h"
#include "Sediment.h"

#include <cmath>
#include <ostream>

namespace veks::bedsolve {

using engines::FormatFixed;
using engines::FormatInteger;
using engines::Item;
using engines::ItemReader;
using engines::PositionalCaseFile;

namespace {

constexpr int kMaxHydrographRows = 10000;

void Require(const PositionalCaseFile& file, int line, bool ok, const std::string& what)
{
    if (!ok)
        file.fail(line, what);
}

// Runs after the derived values exist, since it tests KMOD too. The conditions are written as what
// must hold, so a NaN, which fails each comparison, is refused as well.
void CheckParameters(const PositionalCaseFile& file, const BedLoadParams& p)
{
    Require(file, 2, p.continueRun == 0 || p.continueRun == 1, "the continue flag is 0 or 1");
    // The time loop takes KSTEP modulo KMOD, so 0 must not pass.
    Require(file, 7, p.KMOD >= 1, "the output interval is shorter than half a time step");
    Require(file, 15, p.minDepth > 0.0, "the threshold depth must be greater than 0");
    Require(file, 16, p.inverseSlope != 0.0 && std::isfinite(p.inverseSlope),
            "the inverse bed slope must not be 0");
    // Without bed change the grain values may be anything, as ReadBedLoadGrid then skips the
    // settling velocity.
    if (p.bedSwitch != 1)
        return;
    Require(file, 20, p.grainDiameter > 0.0, "the grain diameter must be greater than 0");
    Require(file, 21, p.specificGravity > 1.0, "the specific gravity must be greater than 1");
    Require(file, 23, p.porosity >= 0.0 && p.porosity < 1.0,
            "the porosity must lie in 0 <= porosity < 1");
}

}  // namespace

void ReadBedLoadParameters(const PositionalCaseFile& file, BedLoadParams& p, std::ostream& log)
{
    file.header(1);
    p.continueRun = file.integer(2);
    p.bedSwitch = file.integer(3);
    p.dt = file.real(4);
    p.endHours = file.real(5);
    p.outputStartHours = file.real(6);
    p.outputInterval = file.real(7);
    p.bedStartHours = file.real(8);
    p.advectionScheme = file.integer(9);
    p.suspendedScheme = file.integer(10);
    p.bedLoadFormula = file.integer(11);
    file.header(12);
    p.manningN = file.real(13);
    p.eddyViscosityCoefficient = file.real(14);
    p.minDepth = file.real(15);
    p.inverseSlope = file.real(16);
    p.minCurvatureRadius = file.real(17);
    file.header(18);
    p.pickupFormula = file.integer(19);
    p.grainDiameter = file.real(20);
    p.specificGravity = file.real(21);
    file.real(22);
    p.porosity = file.real(23);
    p.spiralFlowCoefficient = file.real(24);
    p.staticFriction = file.real(25);
    p.kineticFriction = file.real(26);

    // Tested before the divisions by dt below.
    Require(file, 4, p.dt > 0.0, "the time step must be greater than 0");
    if (p.outputStartHours > p.endHours) {
        log << " 出力開始時刻が計算終了時刻より遅い" << "\r\n";
        file.fail(6, "the output start lies after the end of the run");
    }
    // Adding 0.5 before truncation rounds to the nearest step. The end is in hours and the output
    // interval in seconds: 2 h at dt = 0.5 gives 14400 steps, while an interval of 0.4 at dt = 1
    // gives 0.9, cut to 0 and refused.
    const double steps = p.endHours * 3600.0 / p.dt + 0.5;
    const double outputSteps = p.outputInterval / p.dt + 0.5;
    // Only counts a long long holds are converted; the rest are refused below.
    auto fits = [](double v) { return v >= 0.0 && v < 9.0e18; };
    p.KEND = fits(steps) ? static_cast<long long>(steps) : -1;
    p.KMOD = fits(outputSteps) ? static_cast<long long>(outputSteps) : 0;
    p.slope = 1.0 / p.inverseSlope;
    p.kappa = kKappa;
    p.g = kGravity;
    p.dxi = 1.0;
    p.deta = 1.0;
    p.sm1 = p.specificGravity - 1.0;
    Require(file, 5, p.KEND >= 0, "the length of the run does not fit the time step");
    CheckParameters(file, p);
}

void ReadBedLoadHydrograph(ItemReader& file, const BedLoadParams& p, BedLoadHydrograph& hq,
                           BedLoadState& s, std::ostream& console)
{
    engines::HydrographTable table = engines::ReadHydrographTable(file, kMaxHydrographRows);
    hq.nhq = table.rows;
    hq.hqInterval = table.interval;
    hq.hqH = std::move(table.level);
    hq.hqQ = std::move(table.flow);
    // The small addition keeps a quotient that rounding left just under a whole number, such as
    // 29.9999999999, from being cut to 29.
    const double steps = hq.hqInterval / p.dt + 1e-7;
    if (!(steps >= 1.0) && hq.nhq > 1)
        file.fail("the time between rows is shorter than the time step");
    // A table of one row may have any interval; hqSteps then stays at least 1, because the
    // boundary routine divides by it.
    hq.hqSteps = steps >= 1.0 && steps < 9.0e18 ? static_cast<long long>(steps) : 1;
    s.hqRow = 1;
    s.hqSubstep = 0;

    console << FormatInteger(hq.nhq, 10) << FormatInteger(hq.hqInterval, 10) << '\n';
    for (int k = 1; k <= hq.nhq; ++k) {
        console << "L=" << FormatInteger(k, 4) << "  WL=" << FormatFixed(hq.hqH[k], 7, 4)
                << "  QUP=" << FormatFixed(hq.hqQ[k], 7, 4) << '\n';
    }
    console << FormatInteger(hq.hqSteps, 15) << '\n';
}

void ReadBedLoadGrid(ItemReader& file, const BedLoadParams& p, BedLoadState& s)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    file.read(2);
    if (!file.readLine())
        file.fail("the column captions are missing");
    engines::ReadGridNodeRows(file, NI, NJ, 7, [&](int i, int j, const std::vector<Item>& row) {
        s.x(i, j) = file.toReal(row[2]);
        s.y(i, j) = file.toReal(row[3]);
        s.zn(i, j) = file.toReal(row[4]);
        // A positive roughness in the case file overrides the column of the grid file at every
        // node.
        s.mann(i, j) = p.manningN > 0.0 ? p.manningN : file.toReal(row[5]);
        s.flgn(i, j) = file.toReal(row[6]) != 0.0 ? 1 : 0;
    });
    for (int i = 1; i <= NI - 1; ++i) {
        for (int j = 1; j <= NJ - 1; ++j) {
            s.zc(i, j) = 0.25 * (s.zn(i, j) + s.zn(i + 1, j) + s.zn(i, j + 1) + s.zn(i + 1, j + 1));
            // One flagged corner node is enough to make the cell erodible.
            const bool erodible = s.flgn(i, j) || s.flgn(i + 1, j) || s.flgn(i, j + 1)
                                  || s.flgn(i + 1, j + 1);
            s.flgc(i, j) = erodible ? 1 : 0;
        }
        s.zc(i, NJ) = s.zc(i, NJ - 1);
    }
    // Follows the loop above because j = NJ copies the corner from zc(NI - 1, NJ), which that loop
    // fills.
    for (int j = 1; j <= NJ; ++j)
        s.zc(NI, j) = s.zc(NI - 1, j);
    // The bed as the grid file gives it, copied once the edges are filled; ReadContinuationState
    // replaces zc but leaves these two alone.
    s.zc0 = s.zc;
    s.zn0 = s.zn;
    for (int i = 1; i <= NI; ++i) {
        s.dcl[i] = p.grainDiameter;
        // Only with the bed switch at 1 have the grain diameter and specific gravity been checked.
        s.w0[i] = p.bedSwitch == 1
                      ? engines::SettlingVelocity(s.dcl[i], p.specificGravity, p.g, kRubeyA)
                      : 0.0;
    }
}

void ReadContinuationState(const std::string& path, BedLoadState& s)
{
    ItemReader file = ItemReader::FromFile(path);
    const long long nodes = static_cast<long long>(s.NI) * s.NJ;
    // Eleven fields of one value a node plus the single T0: a 3 x 2 grid needs 11 * 6 + 1 = 67.
    // The product is taken in long long so that a large grid does not overflow an int.
    const long long expected = 11 * nodes + 1;
    long long present = 0;
    // Counts the lines that are not blank before anything is stored, so a file of the wrong size
    // leaves the state untouched.
    for (std::size_t k = 0; k < file.lineCount(); ++k) {
        if (const std::optional<std::string> line = file.readLine();
            line->find_first_not_of(" \t") != std::string::npos)
            ++present;
    }
    if (present != expected) {
        file.fail("the saved state holds " + std::to_string(present) + " values; a grid of "
                  + std::to_string(s.NI) + " x " + std::to_string(s.NJ) + " needs "
                  + std::to_string(expected));
    }
    // The count used up the lines, so reading starts again from the top.
    file.rewind();
    // Within a field i runs fastest; the groups below must keep the order of the saved values, as
    // nothing in the file names them.
    auto group = [&](Field& f) {
        for (int j = 1; j <= s.NJ; ++j)
            for (int i = 1; i <= s.NI; ++i)
                f(i, j) = file.readReal();
    };
    group(s.x);
    group(s.y);
    group(s.zc);
    s.T0 = file.readReal();
    for (Field* f : {&s.u, &s.v, &s.h, &s.qx, &s.qy, &s.Qxi, &s.Qet, &s.cs})
        group(*f);
}

}  // namespace veks::bedsolve
