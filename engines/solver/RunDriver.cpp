#include "RunDriver.h"

#include "BedEvolution.h"
#include "BedLoad.h"
#include "BoundaryConditions.h"
#include "Continuity.h"
#include "Curvature.h"
#include "DurableFile.h"
#include "DepthMeans.h"
#include "EddyViscosity.h"
#include "FixedFormat.h"
#include "GridMetrics.h"
#include "GridReader.h"
#include "HydrographReader.h"
#include "InitialState.h"
#include "InputError.h"
#include "ItemReader.h"
#include "LineFile.h"
#include "Momentum.h"
#include "OutputError.h"
#include "ParameterReader.h"
#include "ResultFile.h"
#include "RunMonitor.h"
#include "RunSummary.h"
#include "SecondaryFlow.h"
#include "StepRegion.h"
#include "SuspendedLoad.h"

#include <fstream>
#include <new>
#include <ostream>
#include <unistd.h>

namespace veks::solver {

namespace files = veks::files;

using engines::FormatInteger;
using engines::FormatText;
using engines::LineFile;

namespace {

void Open(LineFile& file, const std::string& path)
{
    if (!file.open(path))
        throw engines::OutputError(path + ": the file cannot be created");
}

void Close(LineFile& file)
{
    const std::string path = file.path();
    const bool ok = file.good();
    if (!file.close() || !ok)
        throw engines::OutputError(path + ": the file could not be written completely");
}

// The boundary and curvature signs of the scheme hold for a right-handed grid only, so a
// mirrored or folded grid is refused rather than computed with wrong signs.
void CheckOrientation(const SolverState& s, const std::string& gridName)
{
    const GridOrientation o = CheckGridOrientation(s);
    if (o.kind == GridOrientation::Mirrored) {
        throw engines::InputError(
            gridName
            + ": the grid is mirrored: its node rows j run towards the right bank, looking "
              "downstream along i; number the points of each section from the right bank "
              "to the left bank");
    }
    if (o.kind == GridOrientation::Folded) {
        throw engines::InputError(gridName + ": the grid folds over itself: it turns the other "
                                  "way at node " + std::to_string(o.i) + " "
                                  + std::to_string(o.j) + " than at node 1 1");
    }
}

void NodeVelocitiesAndBedLoadOfRow(SolverState& s, const SolverParams& p, int j)
{
    NodeVelocitiesOfRow(s, p, j);
    physics::BedLoadOfRow(s, p, j);
}

}  // namespace

void EmptyRunOutputs(RunFiles files, const std::string& workDir, int icont)
{
    if (icont == 1)
        files.useContinuedNames();
    for (const std::string& name :
         {files.result_file, files.full_file, files.chk_file, files.result_file + ".txt"}) {
        const std::string path = ResolvePath(workDir, name);
        if (std::ifstream(path).good()) {
            const int fd = files::OpenGrowing(path);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

void AdvanceOneStep(SolverState& s, const SolverParams& p, const Hydrograph& hq, SolverIo& io,
                    bool bedActive)
{
    // One parallel region for the whole step; every routine works on its threads.
#pragma omp parallel num_threads(ReserveStepThreads(s))
    {
        physics::ApplyBoundaryConditions(s, p, hq, io);
        physics::SolveContinuity(s, p);
        physics::ComputeDepthMeans(s);
        // The curvature row by row with the stresses, which read neither it nor the secondary
        // flow that takes it, and the secondary flow row by row behind the curvature, on the
        // rows whose face depth factors the same thread has just computed.
        physics::ComputeEddyViscosity(s, p, io, physics::StreamlineCurvatureOfRow,
                                      p.isecflow == 1);
        physics::SolveMomentum(s, p);
        // The node velocities one row behind the face velocities that they take.
        if (!bedActive) {
            physics::AdvanceTimeLevel(s, p, io, NodeVelocitiesOfRow);
        } else {
            // Each row's bed load right behind its node velocities, and the face fluxes of the
            // bed one row behind the bed load that they take; the suspended load reads
            // neither, nor the new bed, which each row takes right after its transport.
            physics::AdvanceTimeLevel(s, p, io, NodeVelocitiesAndBedLoadOfRow,
                                      physics::BedFaceFluxesOfRow);
            if (p.isus != 0) {
                physics::FinishBedFaceFluxes(s);
                physics::ComputeSuspendedLoad(s, p, physics::AdvanceBedOfRow);
            } else {
                physics::UpdateBedElevationFromFaces(s, p);
            }
        }
    }
}

void SetUpRunState(SolverState& s, SolverParams& p, Hydrograph& hq, RunInputs& in,
                   const std::string& workDir, const std::string& previousFull,
                   std::ostream& console)
{
    ReadGridFile(in.grid, s, p, workDir, in.param.name(), console);
    console << "地盤データ読込完了" << '\n' << '\n';
    ReadHydrograph(in.hydro, hq, s, p, console);
    console << "流量ハイドロ読込完了" << '\n' << '\n';

    if (const auto bad = ComputeGridMetrics(s)) {
        throw engines::InputError(in.grid.name() + ": the grid cell at node "
                                  + std::to_string(bad->first) + " "
                                  + std::to_string(bad->second) + " has no area");
    }
    CheckOrientation(s, in.grid.name());
    SetInitialState(s, p, hq, previousFull, console);
    ComputeContravariantVelocity(s);

    if (p.ibed != 0)
        physics::InitSuspendedLoad(s, p);
}

int RunSimulation(RunFiles& files, RunInputs& in, const std::string& workDir, SolverIo& io)
{
    std::ostream& console = io.console;
    const auto [mx, ny] = ReadGridSize(in.grid);
    console << FormatText("mx=", 5) << FormatInteger(mx, 3) << FormatText("ny=", 5)
            << FormatInteger(ny, 3) << '\n'
            << '\n';

    SolverState s;
    try {
        s.allocate(mx, ny);
    } catch (const std::bad_alloc&) {
        throw engines::InputError(in.grid.name() + ": no memory for a grid of "
                                  + std::to_string(mx) + " x " + std::to_string(ny));
    }
    console << "配列定義完了" << '\n' << '\n';

    SolverParams p;
    Hydrograph hq;
    InitArrays(s, p, console);
    ReadParameterFile(in.param, p, workDir, console);
    CheckRunParameters(p, in.param.name(), console);
    console << "基本パラメータ読込完了" << '\n' << '\n';

    // The continue flag is known now: a continued run reads the earlier full-state file and
    // writes only the "_c" files, so the earlier run stays as it was. The outputs are emptied
    // here, before anything else can fail, so that old results never pass for this run's.
    const std::string previousFull = ResolvePath(workDir, files.full_file);
    if (p.icont == 1)
        files.useContinuedNames();
    EmptyRunOutputs(files, workDir, 0);
    LineFile result, full, chk;
    Open(result, ResolvePath(workDir, files.result_file));
    Open(full, ResolvePath(workDir, files.full_file));
    Open(chk, ResolvePath(workDir, files.chk_file));

    SetUpRunState(s, p, hq, in, workDir, previousFull, console);
    const std::string resultPath = ResolvePath(workDir, files.result_file);
    if (!WriteRunSummary(resultPath, files, s, p))
        throw engines::OutputError(resultPath + ".txt: the file cannot be written");

    RunMonitor monitor;
    s.it = 0;
    s.time = 0.0;
    monitor.MonitorRun(s, p, chk, console);
    WriteResultHeader(result, s, p);
    if (p.n_out0 == 0)
        WriteResultSnapshot(result, s, console);
    WriteFullState(full, s, p);

    const int nt = p.nt;
    for (int it = 1; it <= nt; ++it) {
        s.it = it;
        s.time = p.dt * static_cast<double>(it);
        monitor.MonitorRun(s, p, chk, console);
        AdvanceOneStep(s, p, hq, io, p.ibed != 0 && it >= p.n_bed0);
        if (IsOutputStep(it, p)) {
            WriteResultSnapshot(result, s, console);
            WriteFullState(full, s, p);
        }
        if (s.ierr != 0)
            break;
    }

    Close(result);
    Close(full);
    Close(chk);
    return s.ierr;
}

}  // namespace veks::solver
