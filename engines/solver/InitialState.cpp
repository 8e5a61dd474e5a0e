/*
 * Prepares the flow state at the start of a run, either from the first hydrograph row or from the
 * last whole state of an earlier run, and writes the states that a later run can continue from.
 * InitArrays resets the arrays and so comes before the grid is read; the cold start then needs the
 * grid, its Jacobian and the hydrograph in place. Reader and writer share the StateArrays list and
 * walk the nodes in the same order, which keeps both sides of the file in step.
 */
#include "InitialState.h"

#include "FixedFormat.h"
#include "FreeFormat.h"
#include "GridMetrics.h"
#include "InputError.h"
#include "ItemReader.h"
#include "LineFile.h"
#include "PhysicsConstants.h"
#include "Rounding.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <ostream>

namespace veks::solver {

using engines::F32;
using engines::FormatFixed;
using engines::FormatInteger;
using engines::Item;
using engines::ItemReader;

namespace {

double Distance(const SolverState& s, std::size_t a, std::size_t b)
{
    const double dx = s.x[b] - s.x[a];
    const double dy = s.y[b] - s.y[a];
    return std::sqrt(dx * dx + dy * dy);
}

// Face discharge factor: c h^(5/3) on the faces of column i carries q_in in total.
double DischargeFactor(const SolverState& s, int i, double q_in)
{
    // Dividing by the face mean of J turns the stored discharge, which carries the factor J, into
    // a flow that can be summed. The sum grows with c where J > 0, and the search below relies on
    // that.
    auto total = [&](double c) {
        double S = 0.0;
        for (int j = 1; j <= s.ny - 1; ++j) {
            const double h = s.h[s.cell(i, j)];
            if (h < 0.0)
                continue;
            const double Jf = (s.J[s.node(i, j)] + s.J[s.node(i, j + 1)]) / 2.0;
            S += c * std::pow(h, kFiveThirds) / Jf;
        }
        return S;
    };
    if (q_in == 0.0)
        return 0.0;  // the relative test below would divide by zero
    // Starting at -1 makes c = 0 the first trial. If the sum is 10 c and q_in is 25, the trials 0,
    // 1, 2, 3 give 0, 10, 20, 30; the step then becomes -0.5, and c = 2.5 gives 25. A column
    // without depth keeps a sum of 0, uses up all passes and returns a c without effect, as
    // h^(5/3) is 0 there.
    double c = -1.0;
    double step = 1.0;
    double S = 0.0;
    bool overshot = false;
    // Unit steps up until the sum first exceeds q_in, then bisection.
    for (int pass = 0; pass < 10000; ++pass) {
        if (std::fabs(S - q_in) / q_in < F32(1e-4f))
            break;
        if (S > q_in)
            overshot = true;
        if (overshot)
            step = S > q_in ? -std::fabs(step) / 2.0 : std::fabs(step) / 2.0;
        c += step;
        S = total(c);
    }
    return c;
}

// Lays a water surface rising upstream from the outlet at p.slope, spreads the first discharge
// over each column by h^(5/3) and derives the face velocities. Each step reads the result of the
// one before: depths, discharges, velocities.
void ColdStart(SolverState& s, const SolverParams& p, Hydrograph& hq, std::ostream& console)
{
    const int mx = s.mx;
    const int ny = s.ny;

    double B = 0.0;
    double zmin = 1e10;
    int below = 0;
    for (int j = 1; j <= ny - 1; ++j) {
        B += Distance(s, s.node(mx, j), s.node(mx, j + 1));
        const double zb = s.zb[s.cell(mx, j)];
        zmin = std::min(zmin, zb);
        if (zb < hq.hq_level[1])
            ++below;
    }
    if (below == 0) {
        // The given level lies on the bank: take the Manning depth of the section instead.
        const double n = s.n[s.cell(mx, 1)];
        // Wide-channel form h = (n q / sqrt(slope))^0.6 with q = flow / B, set on the lowest bed
        // of the section. With n = 0.03, flow 100, B = 50 and slope 0.001 it gives (0.06 /
        // 0.0316)^0.6 = 1.47 m. The slope must be above 0. The result replaces the level in hq
        // itself, so later readers of row 1 see it.
        hq.hq_level[1] = zmin + std::pow(n * hq.hq_flow[1] / B / std::sqrt(p.slope), F32(0.6f));
    }

    Field& WL = s.work[0];
    WL[static_cast<std::size_t>(mx - 1)] = hq.hq_level[1];
    double L = 0.0;
    // Goes upstream from cell column mx - 1 and sums the distance: at a slope of 0.001 the surface
    // 60 m upstream is 0.06 m higher.
    for (int k = mx - 2; k >= 1; --k) {
        L += CentreLineSpacing(s, k);
        WL[static_cast<std::size_t>(k)] = WL[static_cast<std::size_t>(mx - 1)] + p.slope * L;
    }
    for (int i = 1; i <= mx - 1; ++i) {
        for (int j = 1; j <= ny - 1; ++j) {
            const std::size_t c = s.cell(i, j);
            if (s.mask[c] != 0.0)
                continue;
            double h = WL[static_cast<std::size_t>(i)] - s.zb[c];
            // Also catches a bed above the water surface, where h would be negative.
            if (h <= p.hst)
                h = 0.0;
            s.h[c] = h;
            s.h_new[c] = h;
        }
    }

    console << "下流端水位(m)" << '\n';
    // Column mx repeats the cells of mx - 1. This must precede the discharge loop, which reads the
    // depth of column mx for the outlet faces. A shallow outlet only brings a warning.
    for (int j = 1; j <= ny - 1; ++j) {
        const std::size_t c = s.cell(mx, j);
        s.h[c] = s.h[s.cell(mx - 1, j)];
        s.zb[c] = s.zb[s.cell(mx - 1, j)];
        console << FormatInteger(mx, 5) << FormatInteger(j, 5)
                << FormatFixed(s.x[s.node(mx, j)], 15, 4) << FormatFixed(s.y[s.node(mx, j)], 15, 4)
                << FormatFixed(s.h[c], 15, 4) << FormatFixed(s.zb[c], 15, 4)
                << FormatFixed(s.zb[c] + s.h[c], 15, 4) << '\n';
        if (s.h[c] <= p.hst)
            console << "警告-下流端の水深が水域陸域の判定境界よりも小さい" << '\n';
    }

    s.q_in = hq.hq_flow[1];
    console << '\n' << "q=" << FormatFixed(s.q_in, 10, 1) << '\n';

    // Solved column by column, so that a column with water carries q_in whatever its shape. The
    // power law and the choice of cell (i, j) must match those in DischargeFactor, or the total
    // would be off.
    for (int i = 1; i <= mx; ++i) {
        const double c = DischargeFactor(s, i, s.q_in);
        for (int j = 1; j <= ny - 1; ++j) {
            const std::size_t f = s.face(i, j);
            const double h = s.h[s.cell(i, j)];
            s.qxi_new[f] = h < 0.0 ? 0.0 : c * std::pow(h, kFiveThirds);
            s.qxi[f] = s.qxi_new[f];
            if (i == 1 || i == mx) {
                console << FormatInteger(i, 5) << FormatInteger(j, 5)
                        << FormatFixed(s.qxi[f], 15, 4) << FormatFixed(s.qxi_new[f], 15, 4)
                        << '\n';
            }
        }
    }
    std::fill(s.qeta.begin(), s.qeta.end(), 0.0);
    std::fill(s.qeta_new.begin(), s.qeta_new.end(), 0.0);

    // At the first and the last face column both neighbours are the same inner cell column, so the
    // mean is its own depth. Faces shallower than hst get velocity 0 instead of a quotient by a
    // tiny depth.
    for (int i = 1; i <= mx; ++i) {
        const int il = i == 1 ? 1 : i - 1;
        const int ih = i == mx ? mx - 1 : i;
        for (int j = 1; j <= ny; ++j) {
            const std::size_t f = s.face(i, j);
            const double hu = (s.h[s.cell(ih, j)] + s.h[s.cell(il, j)]) / 2.0;
            s.U[f] = hu >= p.hst ? s.qxi[f] / hu : 0.0;
            if (j == 1) {
                s.V[f] = 0.0;
            } else {
                const double hv = (s.h[s.cell(ih, j)] + s.h[s.cell(ih, j - 1)]) / 2.0;
                s.V[f] = hv >= p.hst ? s.qeta[f] / hv : 0.0;
            }
        }
    }
}

// The arrays of one state, in file order.
template <typename State>
auto StateArrays(State& s)
{
    // This order is the layout of the file: after a change, files already written would load into
    // the wrong arrays. The template yields writable pointers for the restart and const ones for
    // the writer.
    return std::array{&s.zb, &s.u, &s.v, &s.h, &s.qx, &s.qy, &s.qxi, &s.qeta,
                      &s.U, &s.V, &s.qbxi, &s.qbeta, &s.cbe, &s.cb, &s.c};
}

void ReadArray(ItemReader& file, SolverState& s, Field& a)
{
    // Values come row by row with i running fastest, as WriteArray puts them. A short array has to
    // fail here, since Restart tells a cut state from a whole one by the error.
    const std::vector<Item> items = file.read(s.mx * s.ny);
    if (static_cast<int>(items.size()) < s.mx * s.ny)
        file.fail("an array of the state is incomplete");
    std::size_t k = 0;
    for (int j = 1; j <= s.ny; ++j) {
        for (int i = 1; i <= s.mx; ++i)
            file.assign(items, k++, a[s.idx(i, j)]);
    }
}

// The file up to its last line end: a run killed while writing leaves a cut line.
ItemReader WholeLines(const std::string& path)
{
    // A path that does not exist passes this test and is reported by the failed opening below.
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error))
        throw engines::InputError(path + ": not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw engines::InputError(path + ": the file cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    std::string whole = text.str();
    // A number cut in the middle still reads as a number: 12.345 cut to 12.3 would pass unnoticed.
    // A text without any line end becomes empty.
    whole.erase(whole.find_last_of('\n') == std::string::npos ? 0
                                                               : whole.find_last_of('\n') + 1);
    return ItemReader::FromText(path, whole);
}

void Restart(SolverState& s, const std::string& previousFull, std::ostream& console)
{
    ItemReader file = WholeLines(previousFull);
    const std::vector<Item> size = file.read(2);
    if (size.size() < 2 || file.toInt(size[0]) != s.mx || file.toInt(size[1]) != s.ny) {
        file.fail("the state was written for another grid than " + std::to_string(s.mx) + " x "
                  + std::to_string(s.ny));
    }
    file.readReal();  // dt and hst of the earlier run: this run keeps its own
    file.readReal();
    // The three grid arrays x, y and z are read only to get past them.
    Field dropped(s.size(), 0.0);
    for (int k = 0; k < 3; ++k)
        ReadArray(file, s, dropped);

    // Each state is read aside and taken only when it is complete: a run killed while it
    // wrote continues from the last state it wrote whole.
    const auto arrays = StateArrays(s);
    // The copies start from the present values because the file holds only i and j from 1, while
    // whole arrays are put back below; row 0 and column 0 thus keep what they had.
    std::vector<Field> read;
    for (const Field* a : arrays)
        read.push_back(*a);
    int states = 0;
    double last = 0.0;
    for (;;) {
        try {
            const std::optional<std::vector<Item>> time = file.readOrEnd(1);
            if (!time)
                break;
            if (time->empty() || (*time)[0].null)
                file.fail("a state time is missing");
            const double t = file.toReal((*time)[0]);
            for (std::size_t k = 0; k < arrays.size(); ++k)
                ReadArray(file, s, read[k]);
            // Reached only after the last array was read, so s never mixes the arrays of two
            // times.
            for (std::size_t k = 0; k < arrays.size(); ++k)
                *arrays[k] = read[k];
            console << " - " << engines::FreeReal(t) << '\n';
            last = t;
            ++states;
        } catch (const engines::InputError&) {
            // An unreadable value inside a state ends the reading just as a cut end does; with a
            // whole state in hand, the run continues from that one.
            if (states == 0)
                file.fail("the file holds no complete state");
            break;
        }
    }
    if (states == 0)
        file.fail("the file holds no complete state");
    console << "継続計算の開始時刻 (continued from) = " << engines::FreeReal(last) << '\n';
    // h_new and qxi_new are not in the file, so they start equal to h and qxi. The time found is
    // only printed; s.time is not changed here.
    for (int i = 1; i <= s.mx; ++i) {
        for (int j = 1; j <= s.ny; ++j) {
            s.h_new[s.cell(i, j)] = s.h[s.cell(i, j)];
            s.qxi_new[s.face(i, j)] = s.qxi[s.face(i, j)];
        }
    }
}

constexpr int kValuesPerLine = 6;

void WriteArray(engines::LineFile& file, const SolverState& s, const Field& a)
{
    std::string line;
    int count = 0;
    for (int j = 1; j <= s.ny; ++j) {
        for (int i = 1; i <= s.mx; ++i) {
            line += ' ';
            line += engines::FreeReal(a[s.idx(i, j)]);
            if (++count == kValuesPerLine) {
                file.line(line);
                line.clear();
                count = 0;
            }
        }
    }
    // Writes the rest of the array: 4 x 2 values give a line of 6 and one of 2, and the next array
    // starts on a new line.
    if (count > 0)
        file.line(line);
}

}  // namespace

void InitArrays(SolverState& s, SolverParams& p, std::ostream& console)
{
    s.clear();
    p.n_line = 0;
    p.line_i.fill(0);
    p.line_j.fill(0);
    p.line_type.fill(0);
    p.dump = 0.0;
    console << "配列初期化完了" << '\n' << '\n';
}

void SetInitialState(SolverState& s, const SolverParams& p, Hydrograph& hq,
                     const std::string& previousFull, std::ostream& console)
{
    // Any other value of icont leaves the state untouched.
    if (p.icont == 0)
        ColdStart(s, p, hq, console);
    else if (p.icont == 1)
        Restart(s, previousFull, console);
}

void WriteFullState(engines::LineFile& file, const SolverState& s, const SolverParams& p)
{
    // Restart expects the sizes, dt, hst and the grid at the top of the file, so the first state
    // written there must be the one at time 0.
    if (s.time == 0.0) {
        file.line(engines::FreeLine().integer(s.mx).integer(s.ny).str());
        file.line(engines::FreeLine().real(p.dt).str());
        file.line(engines::FreeLine().real(p.hst).str());
        WriteArray(file, s, s.x);
        WriteArray(file, s, s.y);
        WriteArray(file, s, s.z);
    }
    file.line(engines::FreeLine().real(s.time).str());
    for (const Field* a : StateArrays(s))
        WriteArray(file, s, *a);
}

}  // namespace veks::solver
