// Grid generation of 1,991 x 100 nodes from 200 sections with the uniform refinement, and
// the two parts of it that were made fast: the resampling of the 100 node lines on their
// splines, and the numbers of the work files (each cell of calcdata.csv and calcdata.txt
// written twice and read once, of the refined Surface.csv written once, as a generation does).
// An earlier commit is measured side by side with scripts/bench-baseline.sh.

#include "GridTestReach.h"
#include "GridWorkData.h"
#include "MessageService.h"
#include "ProgramDir.h"
#include "RiverFileText.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TextFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int Sections = 200;
constexpr int RowsPerStretch = 10;
const std::vector<int> Blocks{20, 30, 30, 19};

struct Curve {
    std::vector<SplinePoint> controls, rows;
};

// A cell of a work file: its text, and for a real the decimals it is written with.
struct Cell {
    QString text;
    int decimals = -1;  // -1: an integer cell
    long double value = 0;
    int writes = 1;
};

struct Reach {
    Reach()
    {
        SetProgramDir(dir.path());
        project.ProgramDir = project.WorkDir = dir.path() + "/";
        FillMeanderReach(project, Sections);
        DivideMeanderReach(project, RowsPerStretch, Blocks, false);
        GridWorkData::setGeneratorAttrDefs(*project.CalcData);
        project.GenerateGrid(info());
        collectCells("calcdata.csv", 2);
        collectCells("calcdata.txt", 2);
        collectCells("Surface.csv", 1);
        // The node lines before the refinement: every line of nodes across the river through
        // its section nodes.
        project.MeshData->SaveToCsv(project.ProgramDir + "Surface.csv", 1);
        project.BuildGrid(info());
        TRCalcData grid;
        GridWorkData::setGeneratorAttrDefs(grid);
        grid.LoadFromFile(project.ProgramDir + "calcdata.txt");
        const GridNodes nodes = GridWorkData::nodesOf(grid);
        for (int32_t c = 0; c < nodes.NJ; ++c) {
            Curve curve;
            for (int32_t r = 0; r < nodes.NI; ++r) {
                const GridNode& n = nodes.Nodes[std::size_t(c) + std::size_t(r) * nodes.NJ];
                curve.rows.push_back({n.X, n.Y});
                if (r % RowsPerStretch == 0)
                    curve.controls.push_back(curve.rows.back());
            }
            curves.push_back(std::move(curve));
        }
    }

    const TMeshGenerateInfo& info() const { return *project.SurEdit->GenerateInfo; }

    void collectCells(const char* name, int writes)
    {
        QStringList lines;
        readTextLines(project.ProgramDir + name, lines);
        for (const QString& line : lines)
            for (const QString& text : SplitCsvCells(line)) {
                Cell cell{text, -1, 0, writes};
                double v = 0;
                if (text.contains('.') && ParseReal(text, v)) {
                    cell.decimals = int(text.size() - text.indexOf('.') - 1);
                    cell.value = v;
                } else if (int i = 0; !ParseInteger(text, i)) {
                    continue;
                }
                cells.push_back(cell);
            }
    }

    QTemporaryDir dir;
    ScriptedMessageService messages;
    TRProject project;
    std::vector<Curve> curves;
    std::vector<Cell> cells;
};

Reach& reach()
{
    static Reach r;
    return r;
}

void BM_GenerateGrid(benchmark::State& state)
{
    Reach& r = reach();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.project.GenerateGrid(r.info()));
}
BENCHMARK(BM_GenerateGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Resampling(benchmark::State& state)
{
    Reach& r = reach();
    std::vector<std::vector<SplinePoint>> results;
    for (auto _ : state) {
        results.clear();
        for (const Curve& c : r.curves)
            results.push_back(ResampleRowsOnSpline(c.controls, c.rows));
    }
}
BENCHMARK(BM_Resampling)->Unit(benchmark::kMillisecond)->Iterations(1);

// Writes and reads every cell; false when a text or a value differs from the file's.
template <typename Format, typename Real, typename Integer>
bool writeAndReadCells(const std::vector<Cell>& cells, Format format, Real real, Integer integer)
{
    bool same = true;
    for (const Cell& cell : cells) {
        if (cell.decimals >= 0) {
            for (int w = 0; w < cell.writes; ++w)
                same = format(cell.value, int(cell.text.size()), cell.decimals) == cell.text
                       && same;
            double v = 0;
            same = real(cell.text, v) && v == double(cell.value) && same;
        } else {
            int v = 0;
            same = integer(cell.text, v) && same;
        }
    }
    return same;
}

void BM_CellNumbers(benchmark::State& state)
{
    const std::vector<Cell>& cells = reach().cells;
    for (auto _ : state)
        if (!writeAndReadCells(cells, FormatFixed, ParseReal, ParseInteger))
            state.SkipWithError("the routines do not give the file's cells");
    state.counters["cells"] = double(cells.size());
}
BENCHMARK(BM_CellNumbers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
