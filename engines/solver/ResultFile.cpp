/*
 * Writes the grid table at the head of the result file and later one block of node values per
 * output time. Head lines and captions go through FixedFormat layouts, while block rows are
 * appended to one string and written in one go. Velocities are already node values; depth and bed
 * live in cells, so NodeMean brings them to the nodes first. The state is only read.
 */
#include "ResultFile.h"

#include "FixedFormat.h"
#include "LineFile.h"
#include "ResultHead.h"

#include <ostream>

namespace veks::solver {

using engines::AppendExponent;
using engines::AppendInteger;
using engines::FieldValue;
using engines::FixedFormat;
using engines::FormatFixed;
using engines::FormatInteger;

namespace {

using Values = std::vector<FieldValue>;

// Two indices of 5 characters and five values of 15, each with its comma, plus the line end: 12 +
// 80 + 2 = 94.
constexpr std::size_t kRowLength = 2 * 6 + 5 * 16 + 2;  // characters of a block row

void Write(engines::LineFile& file, const FixedFormat& layout, const Values& values)
{
    for (const std::string& line : layout.lines(values))
        file.line(line);
}

// Mean of a cell array over the four cells around node (i, j); the missing cells at the edges
// are replaced by the adjacent ones.
double NodeMean(const SolverState& s, const Field& a, int i, int j)
{
    // Cells run from 1 to mx - 1 and 1 to ny - 1, so both directions need at least two nodes. Node
    // (1, 1) takes cell (1, 1) four times, and a node inside an edge takes two cells twice each.
    const int il = i == 1 ? 1 : i - 1;
    const int ir = i == s.mx ? s.mx - 1 : i;
    const int jl = j == 1 ? 1 : j - 1;
    const int jr = j == s.ny ? s.ny - 1 : j;
    return (a[s.cell(il, jl)] + a[s.cell(ir, jl)] + a[s.cell(il, jr)] + a[s.cell(ir, jr)])
           / 4.0;
}

}  // namespace

void WriteResultHeader(engines::LineFile& file, const SolverState& s, const SolverParams& p)
{
    static const FixedFormat captions("(2(A5,','),6(A15,','))");
    static const FixedFormat row("(2(I5,','),4(E15.7,','),I15)");
    static const FixedFormat rowVeg("(2(I5,','),4(E15.7,','),I15,',',E15.7)");

    engines::ResultTimes times;
    times.dt = p.dt;
    // The end time from the step count as a double: exact for every count.
    times.end = static_cast<double>(p.nt) * p.dt;
    times.interval = p.dt_out_s;
    times.minDepth = p.hst;
    engines::WriteResultHeadLines(file, times, s.mx, s.ny);
    // The caption and the rows depend on the same flag, so that the column count agrees throughout
    // the table.
    const bool vegetation = p.n_attr == 3;
    Values caption{std::string("i"), std::string("j"), std::string("x_coord(m)"),
                   std::string("y_coord(m)"), std::string("rb_hight(m)"),
                   std::string("roughness"), std::string("rbv_calc_point")};
    if (vegetation)
        caption.emplace_back(std::string("vegetation_set"));
    Write(file, captions, caption);
    for (int i = 1; i <= s.mx; ++i) {
        for (int j = 1; j <= s.ny; ++j) {
            const std::size_t k = s.idx(i, j);
            // The order must follow the layout: two I5 fields, four E15.7 fields, then the I15
            // flag.
            Values v{static_cast<long long>(i), static_cast<long long>(j), s.x[k], s.y[k],
                     s.z[k], s.n[k], static_cast<long long>(s.bedflag[k])};
            if (vegetation) {
                v.emplace_back(s.veg[k]);
                Write(file, rowVeg, v);
            } else {
                Write(file, row, v);
            }
        }
    }
}

void WriteResultSnapshot(engines::LineFile& file, const SolverState& s, std::ostream& console)
{
    static const FixedFormat timeLine("(F15.2)");
    static const FixedFormat captions("(2(A5,','),100(A15,','))");

    Write(file, timeLine, {s.time});
    console << '\n'
            << "call outpt1" << FormatInteger(s.it, 10) << FormatFixed(s.time / 3600.0, 10, 2)
            << '\n'
            << '\n';
    Write(file, captions,
          {std::string("i"), std::string("j"), std::string("u(m/s)"), std::string("v(m/s)"),
           std::string("h(m)"), std::string("zb(m)"), std::string("dzb(m)")});
    // Rows of (2(I5,','),100(E15.7,',')), written straight into one text.
    std::string text;
    // The cast comes first so that the product is formed in size_t and not in int. A grid of 200 x
    // 50 reserves 940,000 characters.
    text.reserve(static_cast<std::size_t>(s.mx) * s.ny * kRowLength);
    for (int i = 1; i <= s.mx; ++i) {
        for (int j = 1; j <= s.ny; ++j) {
            const std::size_t k = s.node(i, j);
            // Kept in a variable because it is used twice: as the bed itself and, less the node
            // mean of zb0, as the bed change.
            const double zb = NodeMean(s, s.zb, i, j);
            AppendInteger(text, i, 5);
            text += ',';
            AppendInteger(text, j, 5);
            text += ',';
            for (const double value :
                 {s.u[k], s.v[k], NodeMean(s, s.h, i, j), zb, zb - NodeMean(s, s.zb0, i, j)}) {
                AppendExponent(text, value, 15, 7);
                text += ',';
            }
            // These rows bypass Write and so carry their own line end.
            text += "\r\n";
        }
    }
    file.text(text);
}

bool IsOutputStep(int it, const SolverParams& p)
{
    // With n_out0 = 10 and n_outint = 4 the blocks fall on steps 12, 16, 20 and so on, and on the
    // last step nt whatever its number. n_outint must not be zero once n_out0 is reached. The
    // driver handles step 0 itself.
    return (it >= p.n_out0 && it % p.n_outint == 0) || it == p.nt;
}

}  // namespace veks::solver
