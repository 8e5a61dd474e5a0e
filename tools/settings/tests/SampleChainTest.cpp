/*
 * Checks that the solver, both plot programs, their dialogs and the viewer agree on the files they
 * pass along. SetUp copies the sample project, runs the solver on the copy and writes the POST.ini
 * that leads the later steps to Case.out and Distance.txt. The test then calls each plot program
 * with InProcessDialog, which writes the settings file the program goes on to read, and plays the
 * resulting plot file.
 */
#include "lonset/TForm1.h"
#include "xsset/TForm1.h"

#include "DialogFixture.h"
#include "DialogStart.h"
#include "LonPlot.h"
#include "PlayPlot.h"
#include "SolverMain.h"
#include "XsPlot.h"

#include <QComboBox>
#include <QPushButton>

#include <filesystem>
#include <sstream>

// The display-tool chain on the sample project: the engine computes Case1, the plot
// programs run their dialogs in-process (defaults, time window 0 to 3600 s), and every
// written page plays clean in the viewer.
namespace {

namespace fs = std::filesystem;
using namespace veks::settings::testing;
using veks::plot::testing::Lines;
using veks::plot::testing::Quoted;
using veks::plot::testing::ReadLines;
using veks::plot::testing::WriteFile;

// Runs the named dialog in the test's process: whole time window, default choices, OK.
class InProcessDialog : public veks::plot::DialogStart {
public:
    int run(const std::string& name) override
    {
        std::unique_ptr<veks::settings::TPlotSetForm> form;
        // A name other than "lonset" opens xsset. The return value is 0 even if OK was refused;
        // the test notices that by the messages it checks at the end.
        if (name == "lonset")
            form = std::make_unique<lonset::TForm1>();
        else
            form = std::make_unique<xsset::TForm1>();
        form->ComboBox1->setCurrentIndex(0);
        form->ComboBox2->setCurrentIndex(form->ComboBox2->count() - 1);
        form->OK->click();
        return 0;
    }
};

class SampleChain : public DialogFolder {
protected:
    void SetUp() override
    {
        DialogFolder::SetUp();
        data = path("Sample.file");
        // The solver writes its results beside its input, so it works on a copy and the sample
        // folder stays unchanged.
        fs::copy(VEKS_SAMPLE_DIR "/Sample.file", data, fs::copy_options::recursive);
        const std::string caseDir = data + "/Case1";
        WriteFile(path("VekSolver.set"),
                  Lines({"------SampleFlood------", Quoted(caseDir + "/Case.dat"),
                         Quoted(data + "/calcdata.txt"), Quoted(caseDir + "/HQ.dat"),
                         Quoted(caseDir + "/Case.out"), Quoted(caseDir + "/Solver.log")}));
        std::ostringstream console;
        // A fatal failure here makes the test framework skip the test body, so no plot program
        // runs without a result.
        ASSERT_EQ(veks::solver::SolverMain(dir.path().toStdString(), console), 0)
            << console.str();
        std::vector<std::string> distance;
        // Ten sections, at rows 1, 6 and so on to 46. Row 6 gives (6 - 1) * 50 = 250 and so
        // "6,250e-3", which is 0.25; whole numbers with an exponent need no decimal point.
        for (int row = 1; row <= 46; row += 5)
            distance.push_back(std::to_string(row) + "," + std::to_string((row - 1) * 50) + "e-3");
        WriteFile(data + "/Distance.txt", Lines(distance));
        write("POST.ini", {"Sample", "SampleFlood", Quoted(caseDir + "/Case.out"),
                           Quoted(data + "/Distance.txt")});
        for (const char* name : {"lonplot.ini", "xsplot.ini"})
            fs::copy_file(std::string(VEKS_SETTINGS_INSTALL_DIR "/") + name, path(name));
    }

    // Seven pages that play clean, the lines from the pen given on staying in their panels.
    void expectCleanPlot(const std::string& name, const std::string& from,
                         const veks::plot::testing::PanelStack& panels)
    {
        const std::string plot = data + "/Case1/" + name;
        const veks::plot::testing::PlayResult played = veks::plot::testing::PlayEveryPage(plot);
        EXPECT_EQ(played.pages, 7) << name;
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(played.badLines.empty()) << name << ": " << played.badLines.front();
        EXPECT_EQ(veks::plot::testing::StretchesOutsidePanels(ReadLines(plot), from, panels),
                  std::vector<std::string>{});
    }

    std::string data;
    InProcessDialog dialog;
    std::ostringstream console, errors;
};

TEST_F(SampleChain, ProfilesAndSectionsOfTheSampleRunPlayClean)
{
    ASSERT_EQ(veks::plot::LonPlotMain(dir.path().toStdString(), console, errors, dialog), 0)
        << errors.str();
    // Index 7 is the line of chosen numbers, behind four head lines, start, end and count.
    EXPECT_EQ(ReadLines(path("lonplot.ini"))[7], "1  4  7  10  ");
    expectCleanPlot("lonplot.plt", "NP  35", {4, 4, 156.0f, 47.0f, 32.0f});

    ASSERT_EQ(veks::plot::XsPlotMain(dir.path().toStdString(), console, errors, dialog), 0)
        << errors.str();
    const std::vector<std::string> xs = ReadLines(path("xsplot.ini"));
    EXPECT_EQ(xs[7], "1  6  11  16  21  26  31  36  ");
    // Eight lines up to the chosen numbers and ten rows of the distance table.
    EXPECT_EQ(xs.size(), 18u);
    // Pen 11 draws the water level. The figures match XsPlot.cpp: eight panels, four to a column,
    // the first at height 150, 45 apart and 35 high.
    expectCleanPlot("xsplot.plt", "NP  11", {8, 4, 150.0f, 45.0f, 35.0f});
    EXPECT_TRUE(messages.asked.empty());
}

}  // namespace
