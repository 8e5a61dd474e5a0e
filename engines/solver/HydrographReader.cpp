/*
 * Loads the hydrograph table into hq, turns its row interval into a whole number of time steps and
 * shortens the run if the table ends first. p.dt and p.nt must be set before the call.
 */
#include "HydrographReader.h"

#include "FixedFormat.h"
#include "FreeFormat.h"
#include "HydrographTable.h"
#include "ItemReader.h"
#include "Rounding.h"

#include <algorithm>
#include <ostream>

namespace veks::solver {

using engines::FormatFixed;
using engines::FormatInteger;
using engines::FreeLine;

void ReadHydrograph(engines::ItemReader& file, Hydrograph& hq, SolverState& s, SolverParams& p,
                    std::ostream& console)
{
    const engines::HydrographTable table = engines::ReadHydrographTable(file, kHydroCapacity - 1);
    hq.n_hq = table.rows;
    hq.hq_interval = table.interval;
    std::copy(table.level.begin(), table.level.end(), hq.hq_level.begin());
    std::copy(table.flow.begin(), table.flow.end(), hq.hq_flow.begin());
    s.hq_step = 0;
    s.hq_row = 1;

    // The negated test also stops a NaN. Less than half a step would round to none, and the upper
    // limit keeps the conversion to int in range. An interval of 10 s with dt = 4 gives 2.5,
    // rounded to 3 steps.
    const double steps = engines::ThroughSingle(hq.hq_interval) / p.dt;
    if (!(steps >= 0.5) || steps > 2147483647.0) {
        file.fail(FreeLine("the row interval").integer(hq.hq_interval)
                      .text("s does not fit the time step").real(p.dt).str());
    }
    hq.hq_nstep = static_cast<int>(engines::NearestAway(steps));

    console << FreeLine().integer(hq.n_hq).integer(hq.hq_interval).str() << '\n';
    console << FreeLine().integer(hq.hq_nstep).integer(hq.hq_interval).real(p.dt).str() << '\n';
    // Computed in 64 bits, since rows times steps can exceed an int.
    const long long covered = static_cast<long long>(hq.n_hq) * hq.hq_nstep;
    console << "ハイドロと計算終了時間" << FormatInteger(covered, 15) << FormatInteger(p.nt, 15)
            << '\n';
    if (covered <= p.nt) {
        p.nt = static_cast<int>(covered);
        p.t_end_h = p.nt * p.dt / 3600.0;
        console << "計算終了時間がハイドロよりも長いのでハイドロに合わせた"
                << FormatInteger(p.nt, 10) << '\n';
    }
    console << FormatInteger(hq.n_hq, 5) << '\n';
    for (int k = 1; k <= hq.n_hq; ++k) {
        console << FormatInteger(k, 5) << FormatFixed(hq.hq_level[k], 15, 4)
                << FormatFixed(hq.hq_flow[k], 15, 4) << '\n';
    }
    // The run length counts a whole interval for the last row too, so a row with the same values
    // closes that interval.
    hq.hq_level[hq.n_hq + 1] = hq.hq_level[hq.n_hq];
    hq.hq_flow[hq.n_hq + 1] = hq.hq_flow[hq.n_hq];
}

}  // namespace veks::solver
