// A full plan repaint of a curved 1000 x 100 grid at the fit view, with block colours and
// labels, reading both section files as every repaint does; and the paint alone.

#include "ImageSurface.h"
#include "MessageService.h"
#include "ProgramDir.h"
#include "RiverFileText.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TextFile.h"
#include "TfrmDrawMesh_GDI.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 100;

// A grid bending through a quarter circle, rows across the river, its sections in the program
// folder's layout (one section per grid row, last row first) and every tenth as surveyed.
void makeCurvedGrid(TRProject& project, const QString& dataDir)
{
    TRCalcData& grid = *project.CalcData;
    grid.NI = kRows;
    grid.NJ = kColumns;
    grid.ResizeNodes(kRows, kColumns);
    QByteArray sections, surveyed;
    for (int i = 0; i < kRows; ++i) {
        // The angle runs from 0 at row 0 to exactly 90 degrees at row 999, hence the division by
        // kRows - 1.
        const double a = M_PI / 2 * i / (kRows - 1);
        for (int j = 0; j < kColumns; ++j) {
            TRCalcDataUnit& u = *grid.GetUnitByIJ(i, j);
            // The radius grows from 1000 at column 0 to 1198 at column 99.
            const double r = 1000 + 2.0 * j;
            u.I = i + 1;
            u.J = j + 1;
            u.X = r * std::cos(a);
            u.Y = r * std::sin(a);
        }
    }
    for (int s = 0; s < kRows; ++s) {
        // Section 0 describes grid row 999, and section 999 describes grid row 0.
        const int i = kRows - 1 - s;
        const TRCalcDataUnit& a = *grid.GetUnitByIJ(i, 0);
        const TRCalcDataUnit& b = *grid.GetUnitByIJ(i, kColumns - 1);
        QByteArray rows[5];
        // The first line of a section holds s * 0.01, a constant 10, the end nodes a and b of the
        // row and the number of columns.
        rows[0] = FormatFixed(s * 0.01L, 15, 4).toLatin1() + ",        10.0000," +
                  FormatFixed(a.X, 15, 4).toLatin1() + "," + FormatFixed(a.Y, 15, 4).toLatin1() +
                  "," + FormatFixed(b.X, 15, 4).toLatin1() + "," +
                  FormatFixed(b.Y, 15, 4).toLatin1() + "," + FormatInt(kColumns, 15).toLatin1() +
                  ",";
        for (int r = 1; r < 5; ++r) {
            rows[r] = ",";
            for (int j = 0; j < kColumns; ++j) {
                // Columns 0, 25, 50 and 75 get the flags 1, 2, 3 and 4; the others get 0.
                const QString v = r == 4 ? FormatInt(j % 25 == 0 ? j / 25 + 1 : 0, 15)
                                         : FormatFixed(r == 1 ? 2.0L * j : 20.0L, 15, 4);
                rows[r] += v.toLatin1() + ",";
            }
        }
        for (const QByteArray& line : rows) {
            sections += line + "\r\n";
            // Sections 0, 10, .. 990 go into the surveyed file too, 100 in all.
            if (s % 10 == 0)
                surveyed += line + "\r\n";
        }
    }
    writeBytes(project.ProgramDir + "Surface.csv", sections);
    QDir().mkpath(dataDir + "DivideIni");
    writeBytes(dataDir + "DivideIni/Surface.csv", surveyed);
    project.DataDir = dataDir;
    project.SurEdit->GenerateInfo->Block = {30, 40, 29};
}

// Members are destroyed in reverse order, so the renderer goes before the surfaces and the project
// it points to, and the folder goes last.
struct Scene {
    QTemporaryDir folder;
    ScriptedMessageService messages;
    std::unique_ptr<TRProject> project;
    ImageSurface view, mesh;
    std::unique_ptr<TfrmDrawMesh_GDI> renderer;

    Scene()
    {
        SetProgramDir(folder.path());
        project = std::make_unique<TRProject>();
        makeCurvedGrid(*project, folder.path() + "/Data.file/");
        view.setImageSize(2000, 1500);
        mesh.setImageSize(2000, 1500);
        renderer = std::make_unique<TfrmDrawMesh_GDI>(&view, &mesh);
        renderer->Project = project.get();
        // These settings are static, shared by all renderers, so each new scene sets them again.
        TfrmDrawMesh_GDI::SetFitRect({201.5L, 10.0L}, {558.5L, 420.0L});
        TfrmDrawMesh_GDI::SetImgRect({201.5L, 10.0L}, {558.5L, 420.0L});
        TfrmDrawMesh_GDI::Loaded() = true;
    }
};

// The scene is built before the loop, which keeps writing the section files out of the measured
// time.
void BM_Show(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.renderer->Show();
}
BENCHMARK(BM_Show)->Unit(benchmark::kMillisecond);

void BM_PaintOnly(benchmark::State& state)
{
    Scene scene;
    // One unmeasured Show comes first, so the loop times PaintGraph on a plan that has been
    // loaded.
    scene.renderer->Show();
    for (auto _ : state)
        scene.renderer->PaintGraph();
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so this has to come
    // before it. The application in turn must exist before a benchmark builds its widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
