// Reading a Case.out of 400 x 80 nodes and 50 blocks (about 150 MB), as the case tree does at
// every progress refresh. An earlier commit is measured side by side with
// scripts/bench-baseline.sh.

#include "TOutParam.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

// Each node line takes 94 bytes: two 5-wide indices with commas, five 16-byte numbers and the line
// end. 400 x 80 x 50 lines of 94 bytes give the 150 MB.
constexpr int NI = 400, NJ = 80, Blocks = 50;

// A result file as the engine writes it: head, grid block, then the blocks.
QString writeResult(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("Case.out");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // A number is 15 characters plus a comma, so 32 bytes leave room for the closing null.
    auto e = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%15.7E,", v);
        return QByteArray(buf);
    };
    file.write("         1.0000\r\n           0.00,       86400.00,        1800.00,\r\n"
               "         0.0100\r\n  400,   80,\r\n"
               "    i,    j,     x_coord(m),     y_coord(m),    rb_hight(m),      roughness,"
               " rbv_calc_point,\r\n");
    QByteArray text;
    for (int i = 1; i <= NI; ++i)
        for (int j = 1; j <= NJ; ++j)
            text += QByteArray::number(i).rightJustified(5) + ","
                    + QByteArray::number(j).rightJustified(5) + "," + e(i * 10.0) + e(j * 2.0)
                    + e(20.0 - i * 0.01) + e(0.03) + "              1,\r\n";
    file.write(text);
    for (int b = 1; b <= Blocks; ++b) {
        // The text is started afresh for each block and written whole, which keeps about 3 MB in
        // memory and not the full file.
        text = QByteArray::number(b * 1800.0, 'f', 2).rightJustified(15) + "\r\n"
               + "    i,    j,         u(m/s),         v(m/s),           h(m),          zb(m),"
                 "         dzb(m),\r\n";
        for (int i = 1; i <= NI; ++i)
            for (int j = 1; j <= NJ; ++j) {
                // Within a block i * NJ + j runs from 81 to 32080 without repeats, so neighbouring
                // nodes get different numbers to parse.
                const double a = 0.001 * (i * NJ + j) + b;
                text += QByteArray::number(i).rightJustified(5) + ","
                        + QByteArray::number(j).rightJustified(5) + "," + e(std::sin(a))
                        + e(0.1 * std::cos(a)) + e(1.5 + 0.01 * std::sin(3 * a))
                        + e(20.0 - i * 0.01 + 0.001 * b) + e(-0.0001 * b * std::cos(a)) + "\r\n";
            }
        file.write(text);
    }
    return path;
}

struct ResultFile {
    // The folder must be declared before the path, whose initializer writes into it. The folder
    // and its file go when the object is destroyed.
    QTemporaryDir dir;
    QString path = writeResult(dir);
};

ResultFile& resultFile()
{
    // Built at the first call and kept until the program ends, so the file is written once and
    // outside the timed loop.
    static ResultFile file;
    return file;
}

void BM_ReadResult(benchmark::State& state)
{
    const QString& path = resultFile().path;
    for (auto _ : state) {
        // A new reader for each pass; its construction and destruction both fall in the timed
        // part.
        TOutParam out;
        benchmark::DoNotOptimize(out.LoadFromFile(path));
        // The check of the counts is kept out of the measured time.
        state.PauseTiming();
        if (out.Count() != Blocks || out.NI != NI || out.NJ != NJ)
            state.SkipWithError("the reader did not read every block of the file");
        state.ResumeTiming();
    }
    // Megabytes of 10^6 bytes.
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
// One pass is enough, since a single read already covers 1.6 million node lines.
BENCHMARK(BM_ReadResult)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
