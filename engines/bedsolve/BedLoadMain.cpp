/*
 * Runs one case from settings to exit status: it opens the log, prepares the run, writes the
 * starting block and steps through time. Input errors and output errors travel as exceptions and
 * are turned into a status in BedLoadMain, while a numerical abort comes back as false from the
 * time loop. The order matters, since the settings name the log and the result file, and the input
 * is read before the result file is opened.
 */
#include "BedLoadMain.h"

#include "BedLoadOutput.h"
#include "BedLoadRun.h"
#include "EngineLog.h"
#include "EngineSettings.h"
#include "FixedFormat.h"
#include "FreeFormat.h"
#include "InputError.h"
#include "LineFile.h"
#include "OutputError.h"

#include <ostream>

namespace veks::bedsolve {

using engines::EngineLog;
using engines::FreeLine;
using engines::InputError;
using engines::OutputError;
using engines::ResolvePath;

namespace {

void OpenResult(engines::LineFile& file, const std::string& path)
{
    if (!file.open(path))
        throw OutputError(path + ": the file cannot be created");
}

// Runs the time loop; returns false after a numerical abort.
bool RunTimeLoop(BedLoadRunData& run, engines::LineFile& result, const std::string& continuationPath,
                 EngineLog& log, std::ostream& console)
{
    BedLoadParams& p = run.p;
    BedLoadState& s = run.s;
    const double bedStart = p.bedStartHours * 3600.0;
    const double outputStart = p.outputStartHours * 3600.0;
    for (s.KSTEP = 1; s.KSTEP <= p.KEND; ++s.KSTEP) {
        // Built from the step number rather than summed, so rounding does not pile up; T0 shifts
        // it for a continued run. It decides only whether sediment moves in this step.
        const double time = static_cast<double>(s.KSTEP) * p.dt + s.T0;
        const bool sediment = p.bedSwitch == 1 && bedStart <= time;
        AdvanceBedLoadStep(s, p, run.hq, sediment, console);
        // Checked before any writing, so an unusable step leaves neither a result block nor a
        // continuation state; blocks of earlier steps remain.
        if (const std::optional<std::string> message = FindUnusableState(s)) {
            log.fail(*message, engines::kRunAborted);
            return false;
        }
        // The last step always gives a block, on the output grid or not.
        if ((s.KSTEP % p.KMOD == 0 || s.KSTEP == p.KEND) && outputStart <= s.time)
            WriteBedLoadResultBlock(result, s, s.time, console);
        if (s.KSTEP % 1000 == 0) {
            console << "STEP=" << engines::FormatInteger(s.KSTEP, 10) << "  T="
                    << engines::FormatFixed(s.time, 15, 5) << '\n';
        }
        // Tested every step, so a failed write ends the run here instead of after all remaining
        // steps.
        if (!result.good())
            throw OutputError(result.path() + ": the file cannot be written");
        // Only the last step saves the state; with KEND = 0 the loop body does not run and none is
        // saved.
        if (s.KSTEP == p.KEND)
            WriteContinuationState(continuationPath, s, s.time);
    }
    return true;
}

}  // namespace

int BedLoadMain(const std::string& workDir, std::ostream& console)
{
    engines::EngineSettings files;
    try {
        files = engines::ReadEngineSettings(ResolvePath(workDir, "bedsolve.set"));
    } catch (const InputError& e) {
        // The log has no name yet, so this message can go only to the console.
        console << e.what() << '\n';
        return engines::kInputFailed;
    }
    EngineLog log(console);
    if (!log.open(ResolvePath(workDir, files.logFile)))
        return engines::kOutputFailed;

    BedLoadRunData run;
    try {
        PrepareBedLoadRun(run, files, workDir, log.stream(), console);
    } catch (const InputError& e) {
        return log.fail(e.what(), engines::kInputFailed);
    }

    try {
        engines::LineFile result;
        OpenResult(result, ResolvePath(workDir, files.resultFile));
        WriteBedLoadResultHeader(result, run.s, run.p);
        // The state before the first step, written whatever the output start is.
        WriteBedLoadResultBlock(result, run.s, run.s.T0, console);
        console << FreeLine(" KEND=").integer(run.p.KEND).text(" KMOD=").integer(run.p.KMOD).str()
                << '\n'
                << " MAIN LOOP START" << '\n'
                << FreeLine(" slp=").real(run.p.slope).text(" dt = ").real(run.p.dt).str() << '\n';
        const std::string continuation =
            engines::CompanionName(ResolvePath(workDir, files.resultFile), "con");
        const bool complete = RunTimeLoop(run, result, continuation, log, console);
        // Buffered output may fail only when it is flushed, so closing is checked as well.
        if (!result.close())
            throw OutputError(result.path() + ": the file cannot be written");
        // After an abort the loop has already logged the reason; the status still has to be passed
        // on here.
        return log.finish(complete ? engines::kRunComplete : engines::kRunAborted);
    } catch (const OutputError& e) {
        return log.fail(e.what(), engines::kOutputFailed);
    }
}

}  // namespace veks::bedsolve
