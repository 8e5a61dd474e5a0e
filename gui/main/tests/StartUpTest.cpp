/*
 * Checks how the program starts, from creating the windows to refusing a second instance, and how
 * it asks before a changed project is closed. Settings files are written to bin first, because
 * making the windows already picks the language and the settings path; FormShow then chooses the
 * engine and either reaches the title screen or ends the program. The sample tests pass a project
 * on the command line and work on a copy of it. The last test starts the built program itself as
 * separate processes.
 */
#include "MainTestSupport.h"

#include "CommaText.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "Rprj.h"
#include "TFormSet.h"
#include "TPlanViewPlaceholder.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TSectionEditorPlaceholder.h"
#include "TVeksPlugin.h"
#include "TextFile.h"
#include "TfrmMain.h"
#include "TfrmProjectInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

namespace {

// Looks up a main-window text by its number, so the checks follow the program's own text table
// instead of repeating its wording.
QString Main(int n)
{
    return GetLangText("main", QStringLiteral("str%1").arg(n));
}

using StartUp = MainFixture;

TEST_F(StartUp, TheWindowsAreCreatedInTheirOrderHiddenAndNamed)
{
    MakeWindows();
    const auto& windows = forms->Windows();
    ASSERT_EQ(windows.size(), 35u);
    for (size_t k = 0; k < windows.size(); ++k) {
        // The object name is the class name without its leading T, so TfrmMain is named frmMain.
        EXPECT_EQ(windows[k]->objectName(), TFormSet::ClassOrder()[k].mid(1)) << k;
        EXPECT_FALSE(windows[k]->isVisible()) << k;
    }
    EXPECT_EQ(windows[34]->objectName(), "frmYokodanEdit");
    EXPECT_EQ(forms->frmMain->SystemSettingsPath, bin + "VekS_jp.ini");
}

// The settings name no engine. FormShow offers the engine list, and when that closes without a
// choice it shows a message and ends.
TEST_F(StartUp, WithoutAnEngineTheListShowsThenTheProgramEndsWithTheSettingsWritten)
{
    ASSERT_TRUE(writeTextLinesCrLf(bin + "VekS_jp.ini", {"[System]", "Comment=site"}));
    MakeWindows();
    TfrmMain& main = *forms->frmMain;
    main.FormShow();
    EXPECT_EQ(messages->modalWindows, QStringList({"frmCalcPlugIn"}));
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_EQ(messages->asked.back().text, Main(32) + "\n" + Main(33));
    EXPECT_EQ(messages->asked.back().caption, Main(34));
    EXPECT_TRUE(main.Ended);
    // A default that was not in the file has been added, and the entry that was there is kept.
    const QByteArray written = ReadAll(bin + "VekS_jp.ini");
    EXPECT_TRUE(written.contains("LiverMeshArea=10")) << written.toStdString();
    EXPECT_TRUE(written.contains("Comment=site"));
}

TEST_F(StartUp, ARunningEngineEndsTheStartBeforeAnyControllerExists)
{
    // A running process under the current engine's program file name.
    const QString engine = bin + "Solver/jp/Busy/BusyEngine";
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/proc/4242"));
    // Copies the layout of Linux's /proc, where exe in a process's folder links to its program
    // file. 4242 acts as the process number.
    ASSERT_TRUE(QFile::link(engine, tmp.path() + "/proc/4242/exe"));
    ASSERT_TRUE(writeTextLinesCrLf(bin + "VekS_jp.ini",
                                   {"[PlugIn1]", "PlugTyp=0", "Caption=Busy", "ExePath=" + engine,
                                    "[System]", "CalcCur=Busy"}));
    MakeWindows();
    forms->frmMain->FormShow();
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].text, Main(31));
    EXPECT_TRUE(forms->frmMain->Ended);
    // The start must stop before the plan view is created and before the section editor gets its
    // first call.
    EXPECT_EQ(parts.Plan, nullptr);
    EXPECT_TRUE(parts.SectionEditor->Calls.isEmpty());
}

TEST_F(StartUp, TheTitleScreenShowsWithTheBundledEngine)
{
    MakeWindows();
    TfrmMain& main = *forms->frmMain;
    main.show();
    main.FormShow();
    EXPECT_FALSE(main.Ended);
    ASSERT_NE(main.Project().CalcPlugins->Current(), nullptr);
    // cleanPath brings the expected path into normal form, since the comparison is by text.
    EXPECT_EQ(main.Project().CalcPlugins->Current()->ExePath,
              QDir::cleanPath(bin + "Solver/jp/VekSolver/VekSolver"));
    EXPECT_EQ(WizardStep, 0);
    EXPECT_TRUE(main.Image6->isVisible());
    EXPECT_FALSE(main.Save1->isEnabled());
    EXPECT_TRUE(parts.Plan->Calls.contains("Bind"));
    EXPECT_TRUE(parts.SectionEditor->Calls.contains("Bind"));
    EXPECT_TRUE(messages->asked.empty());
    GrabScreen(main, "TfrmMain_Title");
}

TEST_F(StartUp, EnglishChoosesItsSettingsEngineFolderAndHelp)
{
    // Has to exist before MakeWindows, as the settings path is already the English one before
    // FormShow runs.
    ASSERT_TRUE(writeTextLinesCrLf(bin + "EJSel.ini", {"[Language]", "Select=1"}));
    MakeWindows();
    TfrmMain& main = *forms->frmMain;
    EXPECT_EQ(main.SystemSettingsPath, bin + "VekS_en.ini");
    main.FormShow();
    ASSERT_NE(main.Project().CalcPlugins->Current(), nullptr);
    EXPECT_EQ(main.Project().CalcPlugins->Current()->ExePath,
              QDir::cleanPath(bin + "Solver/en/VekSolver/VekSolver"));
    EXPECT_EQ(main.Label1->text(), "Create a new project");
    main.HelpTop1Click();
    EXPECT_EQ(messages->openedDocuments, QStringList({bin + "VekShelpEN.chm"}));
}

class SampleStart : public MainFixture {
protected:
    void Start(const QString& argument)
    {
        // ShowMainWindow takes the program's arguments as a list, here with the project path as
        // its one entry.
        main = ShowMainWindow(parts, {argument});
    }
    TfrmMain* main = nullptr;
};

TEST_F(SampleStart, TheProjectNamedOnTheCommandLineOpensAndSavesUnchanged)
{
    const QString vek = CopySample();
    Start(vek);
    // The title shows the project's path without the .vek extension.
    const QString expected = "VekS - " + work + "projects/Sample";
    EXPECT_EQ(main->windowTitle(), expected);
    for (QAction* command : {main->Save1, main->SaveAs1, main->Property1, main->mSectionMake,
                             main->mAttrInput, main->mCompCase})
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    EXPECT_TRUE(main->ToolButton(6)->isEnabled());
    EXPECT_EQ(WizardStep, 3);   // the sample's saved step
    EXPECT_EQ(main->Project().MeshData->Count(), 10);
    EXPECT_TRUE(parts.SectionEditor->Calls.contains("FormCreate"));
    // Opening alone must not mark the project as changed, or closing it would ask a needless
    // question.
    EXPECT_FALSE(main->Project().IsModified());
    GrabScreen(*main, "TfrmMain");

    ASSERT_TRUE(main->Save1Click());
    const QString source = QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.file/";
    const QString copy = work + "projects/Sample.file/";
    // Compared with the bundled sample and not with the copy's earlier state, so a change made
    // while opening would show as well.
    for (const char* name : {"Surface.csv", "calcdata.txt", "Case1/Case.dat", "Case1/HQ.dat",
                             "Case1/Property.dat"})
        EXPECT_EQ(ReadAll(copy + name), ReadAll(source + name)) << name;
    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(messages->asked.empty()) << messages->asked[0].text.toStdString();
}

TEST_F(SampleStart, TheSavedWizardStepIsShown)
{
    const QString vek = CopySample();
    // Replaces the sample's saved step 3, so the 4 found below can only come from this file.
    ASSERT_TRUE(writeTextLinesCrLf(work + "projects/Sample.file/Surface.txt",
                                   {"[Wizard]", "WizStep=4", "MeshGenerated=1"}));
    Start(vek);
    EXPECT_EQ(WizardStep, 4);
}

// The extension is compared with its case. The file holds the same bytes as the sample, so its
// name alone keeps it from being opened.
TEST_F(SampleStart, AnUpperCaseExtensionIsNotOpened)
{
    const QString vek = CopySample();
    const QString upper = work + "projects/Sample.VEK";
    ASSERT_TRUE(QFile::copy(vek, upper));
    Start(upper);
    EXPECT_EQ(main->windowTitle(), "VekS -");   // the title screen's caption
    EXPECT_FALSE(main->Save1->isEnabled());
    EXPECT_EQ(main->Project().MeshData->Count(), 0);
}

TEST_F(SampleStart, AChangeOnlyInPropertiesIsAskedForAndKeptWhenTheSaveFails)
{
    Start(CopySample());
    messages->answerDialog([](QDialog& d) {
        auto& info = static_cast<TfrmProjectInfo&>(d);
        info.Edit1->setText("River office");
        info.Memo1->setPlainText("first\nsecond line");
        GrabScreen(info, "TfrmProjectInfo");
        info.Button1->click();
        return info.result();
    });
    main->Property1Click();
    TRProject& p = main->Project();
    EXPECT_EQ(p.Author, "River office");
    // The lines are joined as comma text: a line with a space is put in quotes, one without stays
    // bare.
    EXPECT_EQ(p.Comment, "first,\"second line\"");
    EXPECT_TRUE(p.IsModified());

    // Yes with a failing save: the window stays, the change too.
    QFile::setPermissions(p.ProjectFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    messages->answer(MsgResult::Yes);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    // Found by its buttons, because the failing save may add messages of its own to the list.
    const auto question =
        std::find_if(messages->asked.begin(), messages->asked.end(),
                     [](const auto& a) { return a.buttons == MsgButtons::YesNoCancel; });
    ASSERT_NE(question, messages->asked.end());
    EXPECT_EQ(question->text, Main(35) + "\n" + Main(36));
    EXPECT_EQ(question->caption, Main(37));
    EXPECT_EQ(p.Author, "River office");
    EXPECT_TRUE(p.IsModified());
    QFile::setPermissions(p.ProjectFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Yes with a cancelled Save As (no project file yet): the window stays.
    p.ProjectFile.clear();
    messages->answer(MsgResult::Yes);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(p.IsModified());

    // Cancel keeps it too; No lets it close.
    messages->answer(MsgResult::Cancel);
    EXPECT_FALSE(main->close());
    messages->answer(MsgResult::No);
    // Nothing was saved in any of the attempts, so this close succeeds only because No gives up
    // the change.
    EXPECT_TRUE(main->close());
}

TEST_F(SampleStart, CloseProjectAsksAndCancelKeepsIt)
{
    Start(CopySample());
    // Marks the project as changed without changing it, which is enough to bring up the question.
    main->Project().SurEdit->Modified = true;
    messages->answer(MsgResult::Cancel);
    main->N20Click();
    EXPECT_EQ(WizardStep, 3);
    EXPECT_TRUE(main->Project().IsModified());
    // The second line differs from the one shown when the window is closed, which uses text 36.
    EXPECT_EQ(messages->asked.back().text, Main(35) + "\n" + Main(38));
    messages->answer(MsgResult::No);
    main->N20Click();
    EXPECT_EQ(WizardStep, 0);
    EXPECT_FALSE(main->Project().IsModified());
}

TEST_F(StartUp, TheAssociationIsWrittenOnlyOnYes)
{
    const QString dataHome = tmp.path() + "/data";
    // Sends the association files to the temporary folder instead of the data folder of the user
    // who runs the tests.
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    MakeWindows();
    messages->answer(MsgResult::No);
    forms->frmMain->mProjectLinkClick();
    // No must not even create the folder.
    EXPECT_FALSE(QFileInfo::exists(dataHome));
    messages->answer(MsgResult::Yes);
    forms->frmMain->mProjectLinkClick();
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(messages->asked[0].text, Main(59));
    const QByteArray package = ReadAll(dataHome + "/mime/packages/veks-project.xml");
    EXPECT_TRUE(package.contains("<glob pattern=\"*.vek\"/>"));
    const QByteArray entry = ReadAll(dataHome + "/applications/veks.desktop");
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    // The entry names the running program by its absolute path, here the test program. The quotes
    // keep a path with spaces together, and %f is where the desktop puts the opened file.
    EXPECT_TRUE(entry.contains("Exec=\"" + program.toUtf8() + "\" %f\n")) << entry.toStdString();
}

// The program itself, started twice from one program file and once from a renamed copy.
TEST_F(StartUp, ASecondStartEndsAndARenamedCopyOnTheSameFolderIsRefused)
{
    const QString program = QStringLiteral(VEKS_BIN_DIR) + "/VekS";
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    // Two copies of one program in the same folder: they differ in file name but share the work
    // files.
    ASSERT_TRUE(QFile::copy(program, bin + "VekS"));
    ASSERT_TRUE(QFile::copy(program, bin + "VekS-copy"));
    // An engine that no other test of this machine runs, so that both starts go on.
    WriteEngineSettings("QuietEngine");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the program run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of the test's own, open to its owner alone as XDG asks, keeps these
    // processes apart from a VekS the user may have running.
    env.insert("XDG_RUNTIME_DIR", tmp.path() + "/run");
    QDir().mkpath(tmp.path() + "/run");
    QFile::setPermissions(tmp.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ExeOwner);
    auto start = [&](QProcess& p, const QString& file) {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.start(bin + file, {});
        return p.waitForStarted();
    };
    QProcess first, second, renamed;
    ASSERT_TRUE(start(first, "VekS"));
    // Gives the first process time to take its place before the second one starts.
    QThread::msleep(1500);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(start(second, "VekS"));
    EXPECT_TRUE(second.waitForFinished(2000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // A second start from the same file ends normally with 0, while the renamed copy below is
    // refused with 1.
    EXPECT_EQ(second.exitCode(), 0);
    // A renamed copy is a program of its own, but the work files of the folder are taken.
    ASSERT_TRUE(start(renamed, "VekS-copy"));
    EXPECT_TRUE(renamed.waitForFinished(5000));
    EXPECT_EQ(renamed.exitCode(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The second process has already ended. The others are asked to stop and killed after three
    // seconds if they do not, so none outlives the test and its temporary folder.
    for (QProcess* p : {&first, &renamed}) {
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished();
        }
    }
}

}  // namespace
