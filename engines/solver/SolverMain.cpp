/*
 * Takes a run from the settings file to an engine status. The settings name all other files, so
 * they are read first, then the log is opened, then the three input readers, which are handed to
 * RunSimulation. Errors thrown from there on end in the log with a status that tells input from
 * output failures.
 */
#include "SolverMain.h"

#include "EngineLog.h"
#include "InputError.h"
#include "ItemReader.h"
#include "OutputError.h"
#include "ParameterReader.h"
#include "RunDriver.h"
#include "RunFiles.h"

#include <cstdlib>
#include <optional>
#include <ostream>

namespace veks::solver {

using engines::ItemReader;

int SolverMain(const std::string& workDir, std::ostream& console)
{
    RunFiles files;
    try {
        files = ReadSettingsFile(ResolvePath(workDir, "VekSolver.set"));
    } catch (const engines::InputError& e) {
        // No log is open yet, as its name comes from these settings, so the message goes to the
        // console alone.
        console << e.what() << '\n';
        return kInputFailed;
    }
    EchoRunFiles(files, console);

    // The log is opened first so that every later error reaches it too.
    engines::EngineLog log(console);
    if (!log.open(ResolvePath(workDir, files.log_file)))
        return kOutputFailed;
    SolverIo io{console, log.stream()};

    const RunFiles named = files;  // the driver renames files on a continued run
    int ierr = 0;
    try {
        ItemReader param = ItemReader::FromFile(ResolvePath(workDir, files.param_file));
        ItemReader grid = ItemReader::FromFile(ResolvePath(workDir, files.grid_file));
        ItemReader hydro = ItemReader::FromFile(ResolvePath(workDir, files.hydro_file));
        RunInputs inputs{param, grid, hydro};
        ierr = RunSimulation(files, inputs, workDir, io);
    } catch (const engines::InputError& e) {
        const std::string paramPath = ResolvePath(workDir, named.param_file);
        // The outputs are emptied under their names from the settings, and only if the continue
        // flag can be read from the parameter file; an output error leaves them as they are.
        if (const std::optional<int> icont = ProbeContinueFlag(paramPath, workDir))
            EmptyRunOutputs(named, workDir, *icont);
        return log.fail(e.what(), kInputFailed);
    } catch (const engines::OutputError& e) {
        return log.fail(e.what(), kOutputFailed);
    }

    return log.finish(ierr != 0 ? kRunAborted : kRunComplete);
}

}  // namespace veks::solver
