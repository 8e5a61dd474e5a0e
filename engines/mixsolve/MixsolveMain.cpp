/*
 * Carries one simulation from the settings file to its exit code. MixsolveMain reads the settings,
 * opens the log, prepares the run and writes the starting state; RunTimeLoop then repeats MixStep,
 * checks the fields, writes a block when one is due and rewrites the trace. A single MixRun holds
 * the state throughout, and its ACCOUT and TIME decide when output is written and when the loop
 * ends. Input errors and output errors are caught apart, so that each ends with its own code.
 */
#include "MixsolveMain.h"

#include "EngineLog.h"
#include "EngineSettings.h"
#include "FreeFormat.h"
#include "InputError.h"
#include "LineFile.h"
#include "MixInput.h"
#include "MixOutput.h"
#include "MixStart.h"
#include "MixState.h"
#include "MixStep.h"
#include "MixTexts.h"
#include "MixTrace.h"
#include "OutputError.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include <unistd.h>


namespace veks::mixsolve {

using engines::EngineLog;
using engines::InputError;
using engines::OutputError;
using engines::ResolvePath;

namespace {

// A message for the first node whose depth, level or velocity is not finite.
std::optional<std::string> FindUnusableState(const MixRun& r)
{
    const MixArrays& a = r.a;
    // The order decides which field the message names when several have gone bad: depth, then
    // level, then velocity.
    const std::pair<const char*, const Array2*> fields[] = {
        {"depth", &a.H}, {"water level", &a.Z}, {"velocity", &a.UX}, {"velocity", &a.VY}};
    for (const auto& [name, f] : fields) {
        for (int j = 1; j <= r.NY; ++j) {
            for (int i = 1; i <= r.NX; ++i) {
                if (!std::isfinite((*f)(i, j))) {
                    return "The computation broke down at " + engines::FreeReal(r.p.TIME)
                           + " s: the " + name + " at cell (" + std::to_string(i) + ", "
                           + std::to_string(j) + ") is not a finite number.";
                }
            }
        }
    }
    return std::nullopt;
}

void Check(engines::LineFile& result)
{
    if (!result.good())
        throw OutputError(result.path() + ": the file cannot be written");
}

bool OutputDue(const MixRun& r)
{
    // The margin of a thousandth of DT accepts a sum that falls just short: with DTOUT 10 and DT
    // 0.1 a block is due from 9.9999 on.
    return r.p.DTOUT - engines::F32(0.001f) * r.p.DT <= r.ACCOUT;
}

// After a block the accumulator restarts from the clock's remainder, so that the blocks keep
// to the multiples of the interval; a remainder within a pass of the next multiple (a clock
// off the grid of multiples) restarts from what the pass went past it. A clock that fell just
// short of a multiple restarts from (almost) zero, not from a whole pass on.
void RestartSchedule(MixRun& r)
{
    const double step = r.p.DTRATIO * r.p.DT;
    // With DTOUT 10, DT 0.1 and DTRATIO 1, a clock of 19.99999 leaves 9.99999, which counts as due
    // and becomes -0.00001. A clock of 29.95 leaves 9.95, which is not due but within a pass of
    // it, and becomes 9.95 + 0.1 - 10 = 0.05.
    r.ACCOUT = std::fmod(r.p.TIME, r.p.DTOUT);
    if (OutputDue(r))
        r.ACCOUT -= r.p.DTOUT;
    else if (r.ACCOUT + step >= r.p.DTOUT)
        r.ACCOUT += step - r.p.DTOUT;
}

struct RunFiles {
    engines::LineFile result;
    std::string flow;
    std::string sediment;
    MixTrace trace;
};

// The time loop; false after a numerical abort.
bool RunTimeLoop(MixRun& r, RunFiles& files, EngineLog& log, const PassHook& hook)
{
    // The end time is tested after the pass, so at least one pass is made.
    do {
        MixStep(r);
        if (hook)
            hook(r);
        // Checked ahead of the output, so that no block is written from a broken state; the trace
        // is still rewritten to keep the markers of the failing pass.
        if (const std::optional<std::string> message = FindUnusableState(r)) {
            files.trace.rewrite();
            log.fail(*message, engines::kRunAborted);
            return false;
        }
        if (OutputDue(r)) {
            MAKING_TEMP_FILES(r, files.flow, files.sediment);
            MAKING_DATA_FILES(files.result, r);
            Check(files.result);
            RestartSchedule(r);
        }
        files.trace.time(r.p.TIME, r.a.HPR(r.NX, std::min(5, r.NY)));
        files.trace.rewrite();
    } while (r.p.TIME < r.p.TEND);
    return true;
}

}  // namespace

int MixsolveMain(const std::string& workDir, std::ostream& console, const PassHook& hook)
{
    const MixTexts texts = MixTexts::ForFolder(workDir);
    engines::EngineSettings settings;
    // The log's name comes from these settings, so an error here goes straight to the console.
    try {
        settings = engines::ReadEngineSettings(ResolvePath(workDir, "mixsolve.set"));
    } catch (const InputError& e) {
        console << e.what() << '\n';
        return engines::kInputFailed;
    }
    console << ' ' << texts.loading() << '\n' << '\n';
    EngineLog log(console);
    if (!log.open(ResolvePath(workDir, settings.logFile)))
        return engines::kOutputFailed;

    auto run = std::make_unique<MixRun>();
    MixRun& r = *run;
    r.io.out = &console;
    r.io.english = texts.english;
    r.io.waits = ::isatty(STDIN_FILENO) == 1;
    std::optional<FlowRestart> restart;
    try {
        restart = PrepareMixRun(r, settings, workDir, texts, console);
    } catch (const InputError& e) {
        return log.fail(e.what(), engines::kInputFailed);
    }

    try {
        const std::string resultPath = ResolvePath(workDir, settings.resultFile);
        RunFiles files{{}, ResolvePath(workDir, "Flow.prn"), ResolvePath(workDir, "Sediment.prn"),
                       MixTrace(ResolvePath(workDir, "Overflow.dat"))};
        if (!files.result.open(resultPath))
            throw OutputError(resultPath + ": the file cannot be created");
        WriteMixResultHead(files.result, r);
        // The run only borrows the trace, so files must outlive each MixStep, which marks through
        // this pointer.
        r.trace = &files.trace;
        files.trace.mark("1");
        // A restart takes the place of INITIAL; READING_TEMP_FILES gets a null pointer when there
        // is none.
        if (!restart)
            INITIAL(r);
        READING_TEMP_FILES(r, restart ? &*restart : nullptr);
        restart.reset();
        if (hook)
            hook(r);
        MAKING_DATA_FILES(files.result, r);
        Check(files.result);
        console << ' ' << texts.start() << '\n' << '\n';
        const bool complete = RunTimeLoop(r, files, log, hook);
        // Closed and checked after an abort too; a failure here leaves through the catch below and
        // not with kRunAborted.
        if (!files.result.close())
            throw OutputError(resultPath + ": the file cannot be written");
        if (!complete)
            return log.finish(engines::kRunAborted);
        console << ' ' << texts.finish() << '\n' << '\n';
        return log.finish(engines::kRunComplete);
    } catch (const OutputError& e) {
        return log.fail(e.what(), engines::kOutputFailed);
    }
}

}  // namespace veks::mixsolve
