#pragma once

#include "DialogStart.h"
#include "ResultFixture.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veks::plot::testing {

// A settings-dialog double: rewrites the settings file through a temporary file and a
// rename, as the dialogs do, with the lines given (none: leaves it alone), and exits with
// the code given.
class FakeDialog : public DialogStart {
public:
    explicit FakeDialog(std::string settingsPath) : m_path(std::move(settingsPath)) {}
    int run(const std::string& name) override
    {
        names.push_back(name);
        if (!lines.empty()) {
            WriteFile(m_path + ".tmp", Lines(lines));
            std::filesystem::rename(m_path + ".tmp", m_path);
        }
        return exitCode;
    }
    std::vector<std::string> names;
    std::vector<std::string> lines;
    int exitCode = 0;

private:
    std::string m_path;
};

// A tool folder with Post.ini naming <tool>/Case1/Case.out and <tool>/Distance.txt, a
// dialog double for the settings file and the program's two outputs.
struct ToolRun {
    explicit ToolRun(const std::string& settingsName) : dialog(tool.file(settingsName))
    {
        std::filesystem::create_directories(caseDir);
        WriteFile(tool.file("Post.ini"),
                  Lines({"Sample", "Flood", Quoted(caseDir + "/Case.out"),
                         Quoted(tool.path() + "/Distance.txt")}));
    }

    TempFolder tool;
    std::string caseDir = tool.path() + "/Case1";
    FakeDialog dialog;
    std::ostringstream console, errors;
};

}  // namespace veks::plot::testing
