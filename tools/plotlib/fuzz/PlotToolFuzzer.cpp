// One input file of the plot tools' run (VEKS_FUZZ_FILE: Case.out, Post.ini, lonplot.ini or
// xsplot.ini), played by lonplot and xsplot, or by the tool whose settings file it is, in a
// small tool folder (case/) that is also the current folder.
#include "DialogStart.h"
#include "EngineFuzzCase.h"
#include "LonPlot.h"
#include "XsPlot.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The settings dialog's double: rewrites the settings file with what it holds, through a
// rename, so that the tool sees a new file.
class RewritingDialog : public veks::plot::DialogStart {
public:
    explicit RewritingDialog(std::string settings) : m_settings(std::move(settings)) {}
    int run(const std::string&) override
    {
        const std::string temporary = m_settings + ".tmp";
        std::FILE* from = std::fopen(m_settings.c_str(), "rb");
        std::FILE* to = std::fopen(temporary.c_str(), "wb");
        if (from && to) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
                std::fwrite(buffer, 1, n, to);
        }
        if (from)
            std::fclose(from);
        if (to)
            std::fclose(to);
        std::rename(temporary.c_str(), m_settings.c_str());
        return 0;
    }

private:
    std::string m_settings;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EngineFuzzCase fuzzCase(VEKS_FUZZ_SEED_CASE);
    const std::string file = VEKS_FUZZ_FILE;
    const std::string& folder = fuzzCase.prepare(file, data, size);
    // Post.ini names the result relative to the tool's folder; libFuzzer's own paths are
    // relative to the folder it was started in, which is current again after the run.
    const std::filesystem::path started = std::filesystem::current_path();
    if (::chdir(folder.c_str()) != 0)
        return 0;
    std::ostringstream console, errors;
    if (file != "xsplot.ini") {
        RewritingDialog dialog(folder + "/lonplot.ini");
        veks::plot::LonPlotMain(folder, console, errors, dialog);
    }
    if (file != "lonplot.ini") {
        RewritingDialog dialog(folder + "/xsplot.ini");
        veks::plot::XsPlotMain(folder, console, errors, dialog);
    }
    std::filesystem::current_path(started);
    return 0;
}
