/*
 * Reads the node table of the grid file and turns it into cell values of bed, roughness,
 * vegetation and erodible flag. The captions are checked first, since the number of columns
 * decides whether vegetation is read. Node and cell values share arrays in s, which fixes the
 * order of the steps: all nodes are read, then all cells averaged, and only then are the means put
 * back. The shortest cell edge, the advisory time-step table and the optional cell mask follow.
 */
#include "GridReader.h"

#include "FixedFormat.h"
#include "FreeFormat.h"
#include "InputError.h"
#include "ItemReader.h"
#include "Rounding.h"
#include "RunFiles.h"

#include <cmath>
#include <ostream>

namespace veks::solver {

using engines::FormatFixed;
using engines::FormatInteger;
using engines::FormatText;
using engines::Item;
using engines::ItemReader;

namespace {

// Counts the commas before the last non-blank character, so one trailing comma adds no column:
// "a,b,c," and "a,b,c" both give 3. A blank caption gives 1, like one without commas, and the
// caller rejects both.
int FieldCount(const std::string& header)
{
    const std::size_t last = header.find_last_not_of(" \t");
    if (last == std::string::npos)
        return 1;
    int commas = 0;
    for (std::size_t k = 0; k < last; ++k) {
        if (header[k] == ',')
            ++commas;
    }
    return commas + 1;
}

// Prints the message on the console, then throws the reason headed by the file name.
[[noreturn]] void Stop(const ItemReader& file, std::ostream& console,
                       const std::string& message, const std::string& reason)
{
    console << message << '\n';
    throw engines::InputError(file.name() + ": " + reason);
}

// Compares dt with dx_min / sqrt(19.6 h). With dx_min = 1 and h = 5 the limit is 1 / sqrt(98) =
// 0.101; a negative last column means that dt lies above it. The table only informs: nothing here
// stops the run.
void PrintTimeStepTable(const SolverParams& p, std::ostream& console)
{
    console << '\n' << "タイムステップチェック" << '\n';
    console << "   " << FormatText("depth", 15) << FormatText("dx min", 15)
            << FormatText("dt_check", 15) << FormatText("dt", 15) << FormatText("diff", 15)
            << '\n';
    // The depth sums the single-precision 0.1 in double, so row 50 shows 5.000000.
    double hk = 0.0;
    for (int k = 1; k <= 50; ++k) {
        hk += engines::F32(0.1f);
        const double dtCheck = p.dx_min / std::sqrt(engines::F32(19.6f) * hk);
        console << "   " << FormatFixed(hk, 15, 6) << FormatFixed(p.dx_min, 15, 6)
                << FormatFixed(dtCheck, 15, 6) << FormatFixed(p.dt, 15, 6)
                << FormatFixed(dtCheck - p.dt, 15, 6) << '\n';
    }
}

void ReadMeshStructure(SolverState& s, const SolverParams& p, const std::string& workDir,
                       std::ostream& console)
{
    ItemReader file = ItemReader::FromFile(ResolvePath(workDir, p.meshstr_file));
    // The rows come from ny - 1 down to 1, so the first one read has the highest j. A nonzero
    // value closes its cell: the cold start sets no depth there and the momentum equations shut
    // its faces.
    for (int j = s.ny - 1; j >= 1; --j) {
        console << j << '\n';
        const std::vector<Item> items = file.read(s.mx - 1);
        for (int i = 1; i <= s.mx - 1; ++i)
            file.assign(items, static_cast<std::size_t>(i - 1), s.mask[s.cell(i, j)]);
    }
}

}  // namespace

void ReadGridFile(ItemReader& file, SolverState& s, SolverParams& p, const std::string& workDir,
                  const std::string& paramFile, std::ostream& console)
{
    const int mx = s.mx;
    const int ny = s.ny;
    // Cell (i, j) and node (i, j) share an index, and s.n and s.veg hold node values until the
    // averaging ends. A mean written in place would spoil a corner that a later cell still needs.
    Field roughCell(s.size(), 0.0);
    Field vegCell(s.size(), 0.0);
    std::fill(s.cellflag.begin(), s.cellflag.end(), 0);

    file.read(2);
    const std::optional<std::string> header = file.readLine();
    if (!header)
        file.fail("the column captions are missing");
    std::string caption = *header;
    if (caption.size() > 255)
        caption.resize(255);
    const int fields = FieldCount(caption);
    if (fields == 1) {
        Stop(file, console, "座標データがCSV形式ではありません。\n終了します。",
             "the grid file is not comma-separated");
    }
    // 7 columns give 2 attributes, 8 give 3. Both counts are printed before the test below, so a
    // rejected file shows them too.
    p.n_attr = fields - 5;
    console << "データ項目数" << FormatInteger(fields, 5) << '\n';
    console << "属性項目数" << FormatInteger(p.n_attr, 5) << '\n';
    if (fields != 7 && fields != 8) {
        Stop(file, console, "座標データの項目数が 7 でも 8 でもありません。\n終了します。",
             std::to_string(fields) + " columns; a grid file has 7 or 8");
    }

    // Stores one node. The first two columns are converted but dropped: the place comes from the i
    // and j passed in. With 7 columns veg keeps the value it had before.
    auto readNode = [&](int i, int j, const std::vector<Item>& items) {
        const std::size_t k = s.node(i, j);
        int unused = 0;
        file.assign(items, 0, unused);
        file.assign(items, 1, unused);
        file.assign(items, 2, s.x[k]);
        file.assign(items, 3, s.y[k]);
        file.assign(items, 4, s.z[k]);
        file.assign(items, 5, s.n[k]);
        file.assign(items, 6, s.bedflag[k]);
        // A flag is set or not; stored as 1 or 0, so that the corner sum cannot overflow.
        s.bedflag[k] = s.bedflag[k] != 0 ? 1 : 0;
        if (fields == 8)
            file.assign(items, 7, s.veg[k]);
        // The negated test also stops on a NaN.
        if (!(s.n[k] > 0.0)) {
            Stop(file, console,
                 "座標の粗度係数がおかしい" + FormatInteger(i, 5) + FormatInteger(j, 5),
                 "the roughness of node " + std::to_string(i) + " " + std::to_string(j)
                     + " is 0 or less");
        }
    };
    engines::ReadGridNodeRows(file, mx, ny, fields, readNode);

    for (int i = 1; i <= mx - 1; ++i) {
        for (int j = 1; j <= ny - 1; ++j) {
            const std::size_t c[4] = {s.node(i, j), s.node(i + 1, j), s.node(i, j + 1),
                                      s.node(i + 1, j + 1)};
            const std::size_t cell = s.cell(i, j);
            s.zb[cell] = 0.25 * (s.z[c[0]] + s.z[c[1]] + s.z[c[2]] + s.z[c[3]]);
            // Three of the four corners must be set: flags 1, 1, 1, 0 sum to 3 and set the cell,
            // while 1, 1, 0, 0 leave it 0.
            if (s.bedflag[c[0]] + s.bedflag[c[1]] + s.bedflag[c[2]] + s.bedflag[c[3]] >= 3)
                s.cellflag[cell] = 1;
            roughCell[cell] = 0.25 * (s.n[c[0]] + s.n[c[1]] + s.n[c[2]] + s.n[c[3]]);
            // Only corners with vegetation enter the mean: 0.4, 0.2, 0 and -1 give 0.6 / 2 = 0.3.
            // Without any the cell gets -1, which the drag term, acting only above 0, ignores.
            double sum = 0.0;
            int count = 0;
            for (std::size_t corner : c) {
                if (s.veg[corner] > 0.0) {
                    sum += s.veg[corner];
                    ++count;
                }
            }
            vegCell[cell] = count > 0 ? sum / count : -1.0;
        }
    }
    // Copied back only now, as the loop above needs the node flags of the corners.
    for (int i = 1; i <= mx - 1; ++i) {
        for (int j = 1; j <= ny - 1; ++j)
            s.bedflag[s.cell(i, j)] = s.cellflag[s.cell(i, j)];
    }
    // The outer cells repeat their inner neighbours. Column mx comes first, because the loop over
    // rows 0 and ny runs to i = mx and copies from it.
    for (Field* a : {&s.zb, &roughCell, &vegCell}) {
        Field& v = *a;
        for (int j = 1; j <= ny - 1; ++j)
            v[s.cell(mx, j)] = v[s.cell(mx - 1, j)];
        for (int i = 1; i <= mx; ++i) {
            v[s.cell(i, 0)] = v[s.cell(i, 1)];
            v[s.cell(i, ny)] = v[s.cell(i, ny - 1)];
        }
    }
    for (int i = 1; i <= mx; ++i) {
        for (int j = 1; j <= ny; ++j) {
            const std::size_t cell = s.cell(i, j);
            s.zb0_copy[cell] = s.zb[cell];
            s.zb0[cell] = s.zb[cell];
            s.n[cell] = roughCell[cell];
            s.veg[cell] = vegCell[cell];
        }
    }

    // Replaces the roughness of the file, which must still be above 0 at each node to get this
    // far.
    if (p.irough == 1) {
        console << "一律設定粗度係数：" << FormatFixed(p.n_case, 15, 4) << '\n';
        if (!(p.n_case > 0.0)) {
            throw engines::InputError(
                paramFile + ": [flow condition]: a uniform roughness must be greater than 0");
        }
        for (int i = 1; i <= mx; ++i) {
            for (int j = 1; j <= ny; ++j)
                s.n[s.cell(i, j)] = p.n_case;
        }
    }

    // Edges of zero length are passed over, as they would make every dt_check 0. The table below
    // needs the finished minimum.
    p.dx_min = 99999.0;
    for (int i = 1; i <= mx - 1; ++i) {
        for (int j = 1; j <= ny - 1; ++j) {
            const std::size_t a = s.node(i, j);
            const std::size_t b = s.node(i + 1, j);
            const std::size_t c = s.node(i, j + 1);
            const double along = std::sqrt((s.x[b] - s.x[a]) * (s.x[b] - s.x[a])
                                           + (s.y[b] - s.y[a]) * (s.y[b] - s.y[a]));
            const double across = std::sqrt((s.x[c] - s.x[a]) * (s.x[c] - s.x[a])
                                            + (s.y[c] - s.y[a]) * (s.y[c] - s.y[a]));
            for (double len : {along, across}) {
                if (len != 0.0 && len < p.dx_min)
                    p.dx_min = len;
            }
        }
    }
    PrintTimeStepTable(p, console);

    if (p.imeshstr == 1)
        ReadMeshStructure(s, p, workDir, console);
}

}  // namespace veks::solver
