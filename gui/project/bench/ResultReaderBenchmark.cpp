// Reading a Case.out of 400 x 80 nodes and 50 blocks (about 150 MB), as the case tree does at
// every progress refresh, side by side with a copy of the reader as it was before it read
// the numbers on the bytes. The two must give the same values, bit for bit.

#include "TOutParam.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int NI = 400, NJ = 80, Blocks = 50;

// A result file as the engine writes it: head, grid block, then the blocks.
QString writeResult(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("Case.out");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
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
        text = QByteArray::number(b * 1800.0, 'f', 2).rightJustified(15) + "\r\n"
               + "    i,    j,         u(m/s),         v(m/s),           h(m),          zb(m),"
                 "         dzb(m),\r\n";
        for (int i = 1; i <= NI; ++i)
            for (int j = 1; j <= NJ; ++j) {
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

// The reader as it was: every line through QString, every number through QString::toDouble.
bool isSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == ',' || u == ' ' || (u >= '\t' && u <= '\r');
}

// The non-empty fields of a line split at commas and ASCII blanks. Every line of a result file
// passes through here, so it is a plain scan.
QStringList fieldsOf(const QString& line)
{
    QStringList fields;
    qsizetype start = 0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !isSeparator(line[i]))
            continue;
        if (i > start)
            fields << line.mid(start, i - start);
        start = i + 1;
    }
    return fields;
}

struct ConversionError {
    int line;
    QString text;
};

double toReal(const QString& text, int line)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    if (!ok) {
        // The fixed-field writer drops the "E" of a three-digit exponent (0.1234567+100).
        static const QRegularExpression wide(QStringLiteral("^([-+]?\\d*\\.\\d*)([-+]\\d{3})$"));
        const auto match = wide.match(text.trimmed());
        if (match.hasMatch())
            value = (match.captured(1) + "E" + match.captured(2)).toDouble(&ok);
    }
    if (!ok)
        throw ConversionError{line, text};
    return value;
}

int toInteger(const QString& text, int line)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError{line, text};
    return value;
}


bool landedLoad(TOutParam& out, const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    out.FileName = path;
    // Read as a stream: a long run's result file is far larger than what is kept of it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    out.Clear();

    int n = 0;   // number of lines read
    auto nextLine = [&](QString& line) {
        if (file.atEnd())
            return false;
        QByteArray bytes = file.readLine();
        // The engine writes every line with its end; a last line without one is still being
        // written by a running engine and is not read yet, so a number cut in two is no damage.
        if (!bytes.endsWith('\n') && file.atEnd())
            return false;
        if (n == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line = QString::fromLatin1(bytes);
        ++n;
        return true;
    };

    QString line;
    try {
        // Head: five non-empty lines.
        QString fifth;
        int headLines = 0;
        while (headLines < 5 && nextLine(line)) {
            if (line.trimmed().isEmpty())
                continue;
            ++headLines;
            const QStringList fields = fieldsOf(line);
            switch (headLines) {
            case 1:
                out.Dt = toReal(line, n);
                break;
            case 2:
                if (fields.size() >= 3) {
                    out.StartTime = toReal(fields[0], n);
                    out.EndTime = toReal(fields[1], n);
                    out.OutInterval = toReal(fields[2], n);
                }
                break;
            case 3:
                out.ThresholdDepth = toReal(line, n);
                break;
            case 4:
                out.NI = toInteger(fields.value(0), n);
                out.NJ = toInteger(fields.value(1), n);
                break;
            default:
                fifth = line;
                break;
            }
        }
        if (headLines < 5)
            return true;

        // The grid block: one row per node, after one more line when the caption line is short.
        // Every line takes at least its line end, so a grid the file cannot hold is damage.
        const long long nodes = static_cast<long long>(out.NI) * out.NJ;
        const long long skip = fifth.size() < 10 ? nodes + 1 : nodes;
        if (out.NI < 0 || out.NJ < 0 || nodes > TOutParam::MaxNodes
            || skip > file.size() - file.pos()) {
            out.NI = 0;
            out.NJ = 0;
            return false;
        }
        for (long long k = 0; k < skip && nextLine(line); ++k) {
        }

        // Blocks: a time line, a caption line, then one row per node.
        const int blockLines = out.NodeCount() + 2;
        int k = 0;
        TOutParamItem* step = nullptr;
        while (nextLine(line)) {
            const QStringList fields = fieldsOf(line);
            if (fields.isEmpty())
                continue;
            if (k == 0) {
                step = out.AddStep(toReal(fields[0], n));
            } else if (k >= 2) {
                TOutParamUnit& unit = step->GetUnit(k - 2);
                const qsizetype count = std::min<qsizetype>(fields.size(), 7);
                for (qsizetype f = 0; f < count; ++f) {
                    switch (f) {
                    case 0: unit.i = toInteger(fields[f], n); break;
                    case 1: unit.j = toInteger(fields[f], n); break;
                    case 2: unit.u = toReal(fields[f], n); break;
                    case 3: unit.v = toReal(fields[f], n); break;
                    case 4: unit.h = toReal(fields[f], n); break;
                    case 5: unit.zb = toReal(fields[f], n); break;
                    default: unit.dzb = toReal(fields[f], n); break;
                    }
                }
            }
            if (++k >= blockLines)
                k = 0;
        }
    } catch (const ConversionError&) {
        return false;
    }
    if (out.Count() > 0)
        out.LastTime = out.GetStep(out.Count() - 1)->StepTime;
    return true;
}

bool sameValues(const TOutParam& a, const TOutParam& b)
{
    if (a.Count() != b.Count() || a.NI != b.NI || a.NJ != b.NJ || a.LastTime != b.LastTime)
        return false;
    for (int s = 0; s < a.Count(); ++s) {
        const TOutParamItem& x = *a.GetStep(s);
        const TOutParamItem& y = *b.GetStep(s);
        if (x.UnitCount() != y.UnitCount()
            || std::memcmp(&x.GetUnit(0), &y.GetUnit(0),
                           sizeof(TOutParamUnit) * std::size_t(x.UnitCount())) != 0)
            return false;
    }
    return true;
}

struct ResultFile {
    QTemporaryDir dir;
    QString path = writeResult(dir);
};

ResultFile& resultFile()
{
    static ResultFile file;
    return file;
}

void BM_ReadResult_Landed(benchmark::State& state)
{
    const QString& path = resultFile().path;
    for (auto _ : state) {
        TOutParam out;
        benchmark::DoNotOptimize(landedLoad(out, path));
    }
}
BENCHMARK(BM_ReadResult_Landed)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadResult(benchmark::State& state)
{
    const QString& path = resultFile().path;
    TOutParam landed;
    landedLoad(landed, path);
    for (auto _ : state) {
        TOutParam out;
        benchmark::DoNotOptimize(out.LoadFromFile(path));
        state.PauseTiming();
        if (!sameValues(out, landed))
            state.SkipWithError("the values differ from the landed reader's");
        state.ResumeTiming();
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_ReadResult)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
