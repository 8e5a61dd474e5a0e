/*
 * Runs a plot program from the settings dialog to the closed plot file. The dialog has to change
 * the settings file before anything else is read; then come the stored result path, the settings
 * and two passes over the result file. The first pass finds the level limits and the starting bed,
 * the second hands the blocks inside the time window to the caller's page painter. Bad input and
 * write failures travel as InputError up to RunPlotProgram, which turns them into an error line
 * and exit code 1.
 */
#include "PlotProgram.h"

#include "DialogStart.h"
#include "FileStamp.h"
#include "FixedFormat.h"
#include "InputError.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <ostream>

namespace veks::plot {

using veks::engines::FormatFixed;
using veks::engines::InputError;

namespace {

std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder == "." ? name : folder + "/" + name;
}

// Steps before any file is read: false when the run ends here.
bool SettingsRewritten(const PlotProgramKind& kind, const std::string& settingsPath,
                       std::ostream& console, DialogStart& dialog)
{
    const std::optional<FileStamp> before = FileStamp::Of(settingsPath);
    if (!before) {
        console << "error\n";
        return false;
    }
    const int exitCode = dialog.run(kind.dialogName);
    const std::optional<FileStamp> after = FileStamp::Of(settingsPath);
    if (!after) {
        console << "error\n";
        return false;
    }
    // An unchanged stamp counts as a cancelled dialog and ends the run silently. This test comes
    // before the exit code, so a dialog that failed without touching the file prints no error
    // either.
    if (*after == *before)
        return false;
    if (exitCode != 0) {
        console << "error\n";
        return false;
    }
    return true;
}

// Goes through the blocks of the whole file, not just those in the time window. The highest level
// is depth plus bed, the lowest is the bed alone; without any block the starting values are
// printed.
void FirstPass(const PlotProgramKind& kind, PlotResult& result, std::ostream& console)
{
    float zmax = -9999.0f;
    float zmin = 9999.0f;
    while (result.nextBlock()) {
        for (std::size_t k = 0; k < result.zb.size(); ++k) {
            zmax = std::max(zmax, result.h[k] + result.zb[k]);
            zmin = std::min(zmin, result.zb[k]);
        }
        // A block at time 0 replaces the bed from the node table as the original bed that the
        // pages are drawn from.
        if (result.time == 0.0f)
            result.z0 = result.zb;
    }
    if (kind.fixedLimits) {
        console << "zmax:" << FormatFixed(zmax, 15, 4) << '\n';
        console << "zmin:" << FormatFixed(zmin, 15, 4) << '\n';
    } else {
        console << "zmax: " << zmax << '\n';
        console << "zmin: " << zmin << '\n';
    }
}

int Run(const PlotProgramKind& kind, const std::string& folder, std::ostream& console,
        DialogStart& dialog, const PagePainter& drawPage)
{
    const std::string settingsPath = InFolder(folder, kind.settingsName);
    if (!SettingsRewritten(kind, settingsPath, console, dialog))
        return 0;
    const std::string postPath = FindFileNoCase(folder.empty() ? "." : folder, "post.ini");
    if (postPath.empty())
        throw InputError(InFolder(folder, "post.ini") + ": the file cannot be opened");
    PostIni post = ReadPostIni(postPath, kind.kmTable);
    PlotSettings settings = ReadPlotSettings(settingsPath, kind.maxCount, kind.sectionTable);
    const std::string plotPath = FolderOfStoredPath(post.resultPath) + kind.plotName;
    console << " pltファイル：" << plotPath << '\n';

    PlotResult result(post.resultPath);
    result.readHead();
    PlotLib lib(console);
    // The order matters: FitPlotScale uses the extents that this call stores.
    lib.ReportPlotExtent(result.x, result.y, result.nx, result.ny);
    lib.FitPlotScale(settings.margin1, settings.margin2);
    console << (settings.orientation == 1 ? "縦" : "横")
            << veks::engines::FormatInteger(settings.orientation, 2) << '\n';
    FirstPass(kind, result, console);
    // Back to the first block for the second pass. Calling readHead here instead would overwrite
    // the z0 that FirstPass may have taken from the block at time 0.
    result.skipHead();

    if (!lib.OpenPlot(plotPath, settings.paper, settings.orientation))
        throw InputError(plotPath + ": the plot file cannot be written");
    // Settings and post are moved from here, so later code must use run.settings and run.post. The
    // result and the library are held by reference and show the painter the current block.
    PlotRun run{std::move(settings), std::move(post), result, lib};
    while (result.nextBlock()) {
        console << "readtime= " << result.time << '\n';
        // Both ends of the window are included.
        if (result.time < run.settings.start || result.time > run.settings.end)
            continue;
        console << "time=" << FormatFixed(result.time, 15, 2) << '\n';
        lib.SelectFont(2);
        lib.Number(15.0f, kind.timeLabelY, 4.0f, result.time, 0.0f, 2);
        // 999 continues behind the number: 600.00 is 6 characters of height 4, 12 wide, so the
        // unit starts at 27.
        lib.Symbol(999.0f, 999.0f, 4.0f, "(s)", 0.0f, 3);
        drawPage(run);
        // Undoes any origin shift left by the painter, so the next page's time label starts from
        // the page corner again.
        lib.Plot(0.0f, 0.0f, 888);
        lib.Plot(0.0f, 0.0f, 777);
    }
    lib.Plot(0.0f, 0.0f, 999);
    // Checked after code 999, because a failed close is known only then.
    if (!lib.good())
        throw InputError(plotPath + ": the plot file could not be written completely");
    return 0;
}

}  // namespace

std::string PlotDate()
{
    static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    // tm_mon counts from 0 and fits the table directly; tm_year counts from 1900, so 106 becomes
    // 06.
    std::snprintf(buf, sizeof buf, "%02d-%s-%02d", local.tm_mday, kMonths[local.tm_mon],
                  local.tm_year % 100);
    return buf;
}

// Catches InputError only; other exceptions pass through to the caller.
int RunPlotProgram(const PlotProgramKind& kind, const std::string& folder,
                   std::ostream& console, std::ostream& errors, DialogStart& dialog,
                   const PagePainter& drawPage)
{
    console << " plot date " << PlotDate() << '\n';
    try {
        return Run(kind, folder, console, dialog, drawPage);
    } catch (const InputError& e) {
        // Brings out the console lines written so far before the error line appears.
        console.flush();
        errors << e.what() << '\n';
        return 1;
    }
}

}  // namespace veks::plot
