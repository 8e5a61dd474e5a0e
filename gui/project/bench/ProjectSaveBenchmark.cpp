// Save and open of a project with 2,000 split rows and 1,000 sections of 20 points.
#include "MessageService.h"
#include "ProgramDir.h"
#include "TMeshGenerateInfo.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TVeksPlugin.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 1000;
constexpr int kPoints = 20;
// Two split rows for each section; FillLargeProject relies on that ratio when it numbers them.
constexpr int kSplitRows = 2000;

// Creates the engine's files on disk and registers them before selecting the engine by its
// caption. bin must end with a slash, because the folder name is appended directly.
void AddEngine(TRProject& p, const QString& bin)
{
    const QString folder = bin + "Solver/en/VekSolver/";
    QDir().mkpath(folder);
    TVeksPluginItem* item = p.CalcPlugins->AddItem();
    item->Caption = "VekSolver";
    item->ExePath = folder + "VekSolver";
    item->InitSet = folder + "Case.dat";
    item->AttrSet = folder + "AttrSet.ini";
    writeBytes(item->ExePath, "#!/bin/sh\n");
    writeBytes(item->InitSet, "[Flow]\r\n          1.0   !time step (s)\r\n[end]\r\n");
    writeBytes(item->AttrSet, "[System]\r\nCount=0\r\n");
    p.SelectEngine("VekSolver");
    p.EngineCaption = p.GetCalcCur();
}

void FillLargeProject(TRProject& p)
{
    for (int s = 0; s < kSections; ++s) {
        TRMeshDataItem* section = p.MeshData->AddSection(0.1 * s);
        section->Spacing = 10;
        // 190 is (kPoints - 1) * 10, the lateral of the last point; it and MaxLateral below must
        // follow a change of kPoints or of the spacing.
        section->X2 = 190;
        section->Y1 = section->Y2 = 100.0L * s;
        section->ResetPoints(kPoints);
        for (int k = 0; k < kPoints; ++k) {
            TRMeshDataPoint& point = section->Points[static_cast<size_t>(k)];
            point.Lateral = 10.0 * k;
            // Points 6 to 13 form a channel 2 lower than the banks, and each section lies 0.001
            // below the one before: section 0 has 10 on the banks and 8 in the channel.
            point.Elevation = 10.0 - 0.001 * s - (k > 5 && k < 14 ? 2.0 : 0.0);
            point.Roughness = 0.03;
            // Only the two end points are flagged, the first with 1 and the last with 2.
            point.Flag = k == 0 ? 1 : (k == kPoints - 1 ? 2 : 0);
        }
        section->MinLateral = 0;
        section->MaxLateral = 190;
    }
    p.MeshData->Modified = true;
    TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
    info.SetSplitNum(kSplitRows);
    for (int n = 0; n < kSplitRows; ++n) {
        // Ranges of 0.05 join end to end, two to each 0.1 step between sections. Integer division
        // pairs their IDs: rows 0 and 1 get 1, rows 2 and 3 get 2.
        info.SplitP1[static_cast<size_t>(n)] = 0.05 * n;
        info.SplitP2[static_cast<size_t>(n)] = 0.05 * (n + 1);
        info.SplitID[static_cast<size_t>(n)] = n / 2 + 1;
        info.Split[static_cast<size_t>(n)] = 3;
    }
    p.SurEdit->Modified = true;
}

class LargeProject : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        bin = tmp.path() + "/bin/";
        QDir().mkpath(bin);
        SetProgramDir(bin);
        vek = tmp.path() + "/large.vek";
    }
    void TearDown(benchmark::State&) override { SetProgramDir(QString()); }

    QTemporaryDir tmp;
    QString bin;
    QString vek;
    ScriptedMessageService messages;
};

BENCHMARK_F(LargeProject, Save)(benchmark::State& state)
{
    TRProject p;
    AddEngine(p, bin);
    FillLargeProject(p);
    for (auto _ : state) {
        // TRSurEdit::SaveToFile clears Modified when it succeeds, so the flags are set again to
        // start each pass from the same state.
        p.SurEdit->Modified = p.MeshData->Modified = true;
        if (!p.Save(vek, 0))
            state.SkipWithError("the project could not be saved");
    }
}

BENCHMARK_F(LargeProject, Open)(benchmark::State& state)
{
    {
        // This scope writes the file to be opened and destroys its project before timing starts.
        TRProject p;
        AddEngine(p, bin);
        FillLargeProject(p);
        if (!p.Save(vek, 0))
            state.SkipWithError("the project could not be saved");
    }
    for (auto _ : state) {
        // A fresh project for each pass, so nothing loaded earlier is reused; creating it and its
        // engine files is part of the measured time.
        TRProject q;
        AddEngine(q, bin);
        // Checking the counts keeps a partial load from passing as a fast one.
        if (!q.Open(vek) || q.SurEdit->GenerateInfo->SplitNum() != kSplitRows
            || q.MeshData->Count() != kSections)
            state.SkipWithError("the project did not open whole");
    }
}

// A settings file of a few bytes that claims the largest range and block counts read.
BENCHMARK_F(LargeProject, SurfaceTxtAtTheReadCap)(benchmark::State& state)
{
    const QString path = tmp.filePath("Surface.txt");
    for (auto _ : state) {
        // Rewritten on each pass because SaveToFile expands it to 40,000 range keys and 10,000
        // block keys. The counts equal MaxRanges and MaxBlocks; one more would be read as 1.
        writeBytes(path, "[meshGenerate]\r\nSplitNum=10000\r\nBlockNum=10000\r\n");
        TRSurEdit settings;
        settings.LoadFromFile(path);
        if (!settings.SaveToFile(path))
            state.SkipWithError("the settings could not be saved");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object is created before any benchmark runs and outlives them all.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
