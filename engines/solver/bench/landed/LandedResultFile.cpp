/*
 * Writes one snapshot of the solution as fixed-width text: a time line, a caption line, then a row
 * for each grid node. Velocities are stored at nodes and go out as they are, while depth and bed
 * level live in cells and pass through NodeMean first.
 */
#include "LandedStep.h"

#include "FixedFormat.h"
#include "LineFile.h"

#include <ostream>

namespace veks::solver::landed {

using engines::FieldValue;
using engines::FixedFormat;
using engines::FormatFixed;
using engines::FormatInteger;

namespace {

using Values = std::vector<FieldValue>;

void Write(engines::LineFile& file, const FixedFormat& layout, const Values& values)
{
    for (const std::string& line : layout.lines(values))
        file.line(line);
}

// Mean of a cell array over the four cells around node (i, j); the missing cells at the edges
// are replaced by the adjacent ones.
double NodeMean(const SolverState& s, const Field& a, int i, int j)
{
    // At node (1, 1) all four picks are cell (1, 1); on a straight edge two cells count twice, so
    // dividing by 4 stays right.
    const int il = i == 1 ? 1 : i - 1;
    const int ir = i == s.mx ? s.mx - 1 : i;
    const int jl = j == 1 ? 1 : j - 1;
    const int jr = j == s.ny ? s.ny - 1 : j;
    return (a[s.cell(il, jl)] + a[s.cell(ir, jl)] + a[s.cell(il, jr)] + a[s.cell(ir, jr)])
           / 4.0;
}

}  // namespace

void WriteResultSnapshot(engines::LineFile& file, const SolverState& s, std::ostream& console)
{
    // Static, so the layouts are built once, on the first call.
    static const FixedFormat timeLine("(F15.2)");
    static const FixedFormat captions("(2(A5,','),100(A15,','))");
    static const FixedFormat row("(2(I5,','),100(E15.7,','))");

    Write(file, timeLine, {s.time});
    console << '\n'
            << "call outpt1" << FormatInteger(s.it, 10) << FormatFixed(s.time / 3600.0, 10, 2)
            << '\n'
            << '\n';
    Write(file, captions,
          {std::string("i"), std::string("j"), std::string("u(m/s)"), std::string("v(m/s)"),
           std::string("h(m)"), std::string("zb(m)"), std::string("dzb(m)")});
    // j runs fastest, and the values must keep the order of the captions. The last column is the
    // bed change relative to zb0, positive for deposition.
    for (int i = 1; i <= s.mx; ++i) {
        for (int j = 1; j <= s.ny; ++j) {
            const std::size_t k = s.node(i, j);
            const double zb = NodeMean(s, s.zb, i, j);
            Write(file, row,
                  {static_cast<long long>(i), static_cast<long long>(j), s.u[k], s.v[k],
                   NodeMean(s, s.h, i, j), zb, zb - NodeMean(s, s.zb0, i, j)});
        }
    }
}

}  // namespace veks::solver::landed
