// Playing a plot file of about 5 MB, 100,000 line and 48,000 text commands, onto a bitmap,
// and the two parts of it that were made fast: the number fields of the file's commands, and
// the texts (each measured for its box check, aligned and drawn). An earlier commit is
// measured side by side with scripts/bench-baseline.sh.

#include "PlotCanvas.h"
#include "PlotFonts.h"
#include "PlotFormat.h"
#include "PlotLine.h"
#include "PlotPatterns.h"
#include "PlotPrinter.h"
#include "WinPlot.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Both limits are tested at the top of each pass in writePlot, so the loop goes on until the
// slower one is met.
constexpr int Lines = 100000, Texts = 48000;

// The format must take two doubles and an int in that order, since asprintf reads its arguments
// unchecked.
QByteArray plotLine(const char* format, double a, double b, int code)
{
    return QString::asprintf(format, a, b, code).toLatin1() + "\r\n";
}

// A millimetre page of polylines and labels: station texts, left, centred and right, some
// of them Japanese.
QString writePlot(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("long.plt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "FM  9  1  1\r\nSC   3\r\nSN \"MS Gothic\"\r\nCL  1  0  0255\r\nNP   1\r\n";
    int lines = 0, texts = 0;
    for (int n = 0; lines < Lines || texts < Texts; ++n) {
        // 170 columns by 260 rows, starting over after 44,200 passes; n = 171 gives x = 11 and y =
        // 10 + 1 + 0.75 = 11.75. Values stay small enough for the eight-character fields.
        const double x = 10.0 + (n % 170), y = 10.0 + (n / 170 % 260) + 0.25 * (n % 4);
        for (int k = 0; k < 2 && lines < Lines; ++k, ++lines)
            text += plotLine("PL%8.2f%8.2f%4d", x + 0.5 * k, y + 0.3 * k, k == 0 ? 3 : 2);
        if (n % 2 == 0 && texts < Texts) {
            // The first field runs 0, 2, 6 as n % 3 runs 0, 1, 2; the second is n % 3 itself. This
            // line counts towards Lines too, so two passes add five lines until the limit is met.
            text += QString::asprintf("TA%3d%3d", n % 3 * 2 % 6 == 4 ? 6 : n % 3 * 2, n % 3)
                        .toLatin1() + "\r\n";
            ++lines;
            // Only even n get here, so one text in four is Japanese, and one in five (n a multiple
            // of 10) is turned by 90 degrees.
            const bool japanese = n % 8 == 0;
            text += QString::asprintf("%s%8.2f%8.2f%8.2f%8.2f ", japanese ? "KA" : "SY", x, y,
                                      2.5, n % 5 == 0 ? 90.0 : 0.0).toUtf8()
                    + (japanese ? QString::fromUtf8("\"測点%1 左岸\"").arg(n).toUtf8()
                                : QByteArray("\"No.") + QByteArray::number(n) + " 12.5k\"")
                    + "\r\n";
            ++texts;
        }
    }
    text += plotLine("PL%8.2f%8.2f%4d", 0, 0, 999);
    file.write(text);
    // QFile's destructor flushes and closes the file on return, before PlotFile opens the path for
    // reading.
    return path;
}

struct PlotFile {
    PlotFile()
    {
        path = writePlot(dir);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            while (!file.atEnd())
                lines << PlotFormat::TrimLine(QString::fromUtf8(file.readLine()));
    }
    // Removes the directory when destroyed, so it has to live as long as path is in use.
    QTemporaryDir dir;
    QString path;
    QStringList lines;
};

const PlotFile& plotFile()
{
    // Built by the first caller and then shared, so the file is written once per run, whichever
    // benchmarks are chosen.
    static const PlotFile file;
    return file;
}

// Each iteration takes a fresh player and an empty image, so their setup and the loading of the
// patterns are part of the measured time.
void BM_PlayPlot(benchmark::State& state)
{
    const QString& path = plotFile().path;
    for (auto _ : state) {
        TWinPlot plot;
        plot.PatternList = PlotPatterns::BuiltInPatterns();
        QImage page;
        plot.Bitmap = &page;
        benchmark::DoNotOptimize(plot.DrawToBitmap(path, 1, ""));
    }
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_PlayPlot)->Unit(benchmark::kMillisecond)->Iterations(3);

// The real and integer fields of the file's line, text and alignment commands.
struct NumberFields {
    QStringList reals, integers;
};

const NumberFields& numberFields()
{
    static const NumberFields fields = [] {
        NumberFields f;
        for (const QString& line : plotFile().lines) {
            const int kind = PlotFormat::LookupCommand(line.left(2));
            if (kind == PlotFormat::kPL || kind == PlotFormat::kSY || kind == PlotFormat::kKA) {
                // Columns count from 1 and the reals are 8 wide from column 3: PL has them at 3
                // and 11, then its integer at 19; SY and KA have them at 3, 11, 19 and 27.
                const int reals = kind == PlotFormat::kPL ? 2 : 4;
                for (int r = 0; r < reals; ++r)
                    f.reals << PlotFormat::Field(line, 3 + 8 * r, 8);
                if (kind == PlotFormat::kPL)
                    f.integers << PlotFormat::Field(line, 19, 4);
            } else if (kind == PlotFormat::kTA) {
                f.integers << PlotFormat::Field(line, 3, 3) << PlotFormat::Field(line, 6, 3);
            }
        }
        return f;
    }();
    return fields;
}

// Reads every number field; their sum, so that none of the reads is left out.
double readFields()
{
    double sum = 0;
    for (const QString& text : numberFields().reals) {
        // Starts at 0 for each field, so a value left unset cannot carry over from the field
        // before.
        double v = 0;
        PlotFormat::ToReal(text, v);
        sum += v;
    }
    for (const QString& text : numberFields().integers) {
        int v = 0;
        PlotFormat::ToInt(text, v);
        sum += v;
    }
    return sum;
}

void BM_PlotNumbers(benchmark::State& state)
{
    numberFields();  // the fields are gathered before the clock runs
    for (auto _ : state)
        benchmark::DoNotOptimize(readFields());
    state.counters["fields"] =
        double(numberFields().reals.size() + numberFields().integers.size());
}
BENCHMARK(BM_PlotNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);

// One text command in page pixels.
struct TextCommand {
    QString text;
    // Pixels from the top left, alignment bits, and the angle in tenths of a degree (90 becomes
    // 900).
    int x, y, align, escapement;
    bool japanese;
};

const std::vector<TextCommand>& textCommands()
{
    static const std::vector<TextCommand> commands = [] {
        std::vector<TextCommand> out;
        // Carried from line to line: a TA command holds for the texts after it until the next one,
        // so the lines must be read in file order.
        int align = 0;
        for (const QString& line : plotFile().lines) {
            const int kind = PlotFormat::LookupCommand(line.left(2));
            TPlotLine f;
            // AlignH 2 with AlignV 0 gives 6 | 8 = 14.
            if (kind == PlotFormat::kTA && PlotFormat::ReadPlotLine(line, kind, f))
                align = (f.AlignH == 1 ? 2 : (f.AlignH == 2 ? 6 : 0)) | (f.AlignV == 0 ? 8 : 0);
            // Scales by 2.25 pixels per plot unit and turns y over, as the plot counts upwards: y
            // = 10 becomes 677 - 22 = 655. The 677 must match the page height in drawTexts.
            if ((kind == PlotFormat::kSY || kind == PlotFormat::kKA)
                && PlotFormat::ReadPlotLine(line, kind, f))
                out.push_back({f.Text, int(f.X * 2.25), 677 - int(f.Y * 2.25), align,
                               int(f.Angle * 10), kind == PlotFormat::kKA});
        }
        return out;
    }();
    return commands;
}

// Close to the file's text height at the same scale: 2.5 * 2.25 = 5.6.
constexpr int TextPixels = 6;

void canvasTexts(QPainter& painter)
{
    TPlotCanvas canvas;
    canvas.SetPainterSource([&painter] { return &painter; });
    canvas.FontFace = "MS Gothic";
    canvas.FontHeight = TextPixels;
    for (const TextCommand& c : textCommands()) {
        // The canvas still has the previous text's Japanese flag here, so the flag is set on the
        // spec before measuring.
        TPlotFontSpec spec = canvas.FontSpec();
        spec.Japanese = c.japanese;
        benchmark::DoNotOptimize(canvas.TextExtent(spec, c.text));
        canvas.Japanese = c.japanese;
        canvas.TextAlign = c.align;
        canvas.Escapement = c.escapement;
        canvas.TextOut(c.x, c.y, c.text);
    }
}

QImage drawTexts()
{
    QImage page(472, 677, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    page.fill(Qt::white);
    QPainter painter(&page);
    canvasTexts(painter);
    // Ended by hand because the image is returned before the painter's destructor would run.
    painter.end();
    return page;
}

void BM_PlotTexts(benchmark::State& state)
{
    textCommands();  // the commands are gathered before the clock runs
    for (auto _ : state)
        benchmark::DoNotOptimize(drawTexts());
    state.counters["texts"] = double(textCommands().size());
}
BENCHMARK(BM_PlotTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts are used. It also takes its own options out of
    // argc and argv before the benchmark library reads the rest.
    QGuiApplication app(argc, argv);
    // Has to come before the runs: without a system printer the bitmap page is 472 x 677, the size
    // drawTexts uses, whatever printer the machine has.
    PlotPrinter::SetSystemPrinterHidden(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
