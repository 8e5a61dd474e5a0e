/*
 * Runs calculations through the run dialog with fake engines and fake terminals, and checks the
 * shell script, the settings files, the case marks and the locking of the main window. A test sets
 * up its engine, opens the sample, then has the dialog answered by a handler queued before the
 * dialog opens. Where a run really starts, the tests call the timer handlers by hand until the run
 * button is enabled again. Messages the program shows collect in messages->asked, which is how a
 * reported failure is told from a silent one.
 */
#include "CaseRunTestSupport.h"

#include "DrawMeshFields.h"
#include "LangText.h"
#include "Rprj.h"
#include "TCaseRun.h"
#include "TLogViewer.h"
#include "TFormSet.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TextFile.h"
#include "TfrmCompDlg.h"
#include "TfrmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <csignal>

namespace {

// Quotes text as one shell word. Inside single quotes the shell expands nothing, so $, ; and
// backticks stay plain text. A quote in the text closes the word, adds an escaped quote and opens
// it again: A'B becomes 'A'\''B'.
QString q(const QString& text)
{
    return "'" + QString(text).replace("'", "'\\''") + "'";
}

// Gives the script line that prints text as it stands. The text is an argument and not the format,
// so percent signs and backslashes in it are not interpreted.
QString echo(const QString& text)
{
    return "printf '%s\\n' " + q(text);
}

class RunBatch : public CaseRunFixture {
protected:
    // Opens the run dialog, queues the cases of the given indexes and presses the button.
    void RunDialog(const std::vector<int>& queued, const char* button, bool redirect = false)
    {
        // Queued before mCompDlgClick, because the handler has to be waiting when the dialog
        // appears.
        messages->answerDialog([=](QDialog& d) {
            auto& dialog = static_cast<TfrmCompDlg&>(d);
            // Button3 works on the selected row, so each row is made current before its click; the
            // order of queued is the order of the clicks.
            for (int row : queued) {
                dialog.ListView1->setCurrentRow(row);
                dialog.Button3->click();
            }
            // Set in both cases, so the box ends up as the caller asks whatever state the dialog
            // opened with.
            dialog.CheckBox1->setChecked(redirect);
            GrabScreen(dialog, "TfrmCompDlg");
            dialog.findChild<QPushButton*>(button)->click();
            return dialog.result();
        });
        main->mCompDlgClick();
    }

    // Calls the run-end timer's handler until the run button is enabled again; the number of
    // calls, -1 after 20 s.
    int TicksUntilUnlocked(const QString& endMarker = QString())
    {
        QElapsedTimer clock;
        clock.start();
        for (int tick = 1; clock.elapsed() < 20000; ++tick) {
            // Looked up before the handler runs. If it were looked up afterwards, an engine ending
            // in between could hide an unlock that came too early.
            const bool ended = endMarker.isEmpty() || QFileInfo::exists(endMarker);
            main->Timer4Timer();
            if (main->ToolButton(20)->isEnabled()) {
                EXPECT_TRUE(ended) << "unlocked before the script ended";
                // An unlock on the first call gives 1, so a caller that expects more than 1 proves
                // that at least one call found the run still going.
                return tick;
            }
            QThread::msleep(100);
        }
        return -1;
    }

    // The common start of the run's file names; .sh gives the script and .pid the file that holds
    // the script's process number.
    QString Base() const { return engineDir + "VekSolver"; }
};

// Button7 writes the batch without starting it, so the files can be compared exactly and the
// window has nothing to wait for.
TEST_F(RunBatch, OneCaseGivesTheReferenceScriptAndItsSettingsFile)
{
    const QString exe = FakeEngine("exit 0");
    OpenSample("projects", 1);
    RunDialog({0}, "Button7");
    QByteArray script;
    ASSERT_TRUE(readBytes(Base() + ".sh", script));
    // The script changes to the folder without its trailing slash, which chopped(1) takes off.
    const QString folder = engineDir.chopped(1);
    const QString title = "SampleFlood";
    // The order of the steps matters. The old status and error files are removed before the engine
    // starts, so what is found later belongs to this run. The engine's $? is stored right after it
    // ends, because the cat that follows would replace it. The closing read waits for a key only
    // when standard input is a terminal, so a script started without one does not hang.
    const QStringList reference = {
        "#!/bin/sh",
        "echo \"$$\" > " + q(Base() + ".pid"),
        "cd -- " + q(folder) + " || exit 1",
        echo("--- (BatchFile Echo) Start Case = " + title + " ---"),
        "cp -f -- 'VekSolver.set0' 'VekSolver.set'",
        "rm -f -- " + q(data + "Case1/Engine.status") + " " + q(data + "Case1/Engine.err"),
        "date +%x < Dmy",
        "date +%X < Dmy",
        echo("[" + title + "] *** " + RprjText("str2") + ":*** "),
        echo("--- (BatchFile Echo) Execute Start:"),
        q(exe) + " 2> " + q(data + "Case1/Engine.err") + "; printf '%s\\n' \"$?\" > "
            + q(data + "Case1/Engine.status") + "; cat -- " + q(data + "Case1/Engine.err")
            + " >&2 2> /dev/null",
        echo("--- (BatchFile Echo) Execute End:"),
        echo("[" + title + "] *** " + RprjText("str3") + ":*** "),
        "date +%x < Dmy",
        "date +%X < Dmy",
        echo("-----"),
        echo("*** " + RprjText("str4") + " ***"),
        "if [ -t 0 ]; then read -r answer; fi"};
    EXPECT_EQ(QString::fromUtf8(script), reference.join('\n') + '\n');
    // A heading with the title and five quoted paths, six lines in all, each ended by CR LF.
    EXPECT_EQ(ReadAll(engineDir + "VekSolver.set0"),
              ("------SampleFlood------\r\n\"" + data + "Case1/Case.dat\"\r\n\"" + data
               + "calcdata.txt\"\r\n\"" + data + "Case1/HQ.dat\"\r\n\"" + data
               + "Case1/Case.out\"\r\n\"" + data + "Case1/Solver.log\"\r\n")
                  .toUtf8());
    EXPECT_EQ(ReadAll(engineDir + "Dmy"), "\r\n");
    // The script itself copies VekSolver.set0 to this name just before the engine starts, so it
    // must not exist while the script has not run.
    EXPECT_FALSE(QFileInfo::exists(engineDir + "VekSolver.set"));
    // The engines get the project's grid in the layout they read.
    QStringList grid;
    ASSERT_TRUE(readTextLines(data + "calcdata.txt", grid));
    EXPECT_TRUE(grid.value(1).endsWith(',')) << grid.value(1).toStdString();
    // One line for each node and two more.
    EXPECT_EQ(grid.size(), P().CalcData->NodeCount + 2);
    // Batch only marks and counts the case and leaves the window unlocked.
    EXPECT_TRUE(P().ParamList->GetCase(0)->Calculated);
    EXPECT_EQ(P().ParamList->GetCase(0)->Property8, 1);
    EXPECT_TRUE(main->ToolButton(20)->isEnabled());
    EXPECT_FALSE(main->Timer4->isActive());
}

// Checks what a second case adds: its own numbered settings file, a line for the attachment, and a
// second block in the same script.
TEST_F(RunBatch, TwoRedirectedCasesWithAnAttachment)
{
    FakeEngine("exit 0");
    OpenSample();
    TRParamList& list = *P().ParamList;
    TRParamData* second = list.AddNewCase(data);
    // The first case's values are copied, yet the heading expected below is Case-2, so the title
    // is not among what is taken over.
    second->Assign(*list.GetCase(0));
    const QString extra = work + "inflow.txt";
    ASSERT_TRUE(writeBytes(extra, "1\r\n"));
    second->AttachFile(extra);
    ASSERT_TRUE(list.SaveCases(data, 0));
    P().RedirectOutput = true;
    RunDialog({0, 1}, "Button7");
    QStringList set1;
    ASSERT_TRUE(readTextLines(engineDir + "VekSolver.set1", set1));
    // The six lines of a case without attachments and one for the attached file, which comes last
    // at index 6.
    EXPECT_EQ(set1.size(), 7);
    EXPECT_EQ(set1.value(0), "------Case-2------");
    EXPECT_EQ(set1.value(6), "\"" + data + "Case2/inflow.txt\"");
    QStringList script;
    ASSERT_TRUE(readTextLines(Base() + ".sh", script));
    // The plain script of the test above has 3 lines before the case, 13 for the case and 2 after
    // it. Two plain cases would make 3 + 2 * 13 + 2 = 31 lines, so redirection accounts for ten
    // more, five a case.
    EXPECT_EQ(script.size(), 41);
    EXPECT_EQ(script.value(6), "date +%x < Dmy >> " + q(data + "Case1/Solver.txt"));
    EXPECT_TRUE(QFileInfo::exists(engineDir + "VekSolver.set0"));
}

// The title holds a quote, a command separator, both forms of command substitution and a trailing
// space, and the project folder holds a variable name. If one of them reached the shell unquoted,
// a file x, y or z would appear or a path would change.
TEST_F(RunBatch, OutsideTextsNeverRunAsCommands)
{
    FakeEngine("echo engine ran");
    OpenSample("my $HOME projects");
    const QString title = "A'B; touch x $(touch y) `touch z` ";
    TRParamData& c = *P().ParamList->GetCase(0);
    c.Title = title;
    c.Modified = true;
    messages->answer(MsgResult::Yes);   // save the changed case before the run
    RunDialog({0}, "Button1", true);
    EXPECT_FALSE(main->ToolButton(20)->isEnabled());
    // The run has to be over before the folders are searched, since a file could still appear
    // while the script is going.
    EXPECT_GT(TicksUntilUnlocked(), 0);
    // The one message is the question about saving, so the run itself reported nothing.
    EXPECT_EQ(messages->asked.size(), 1u);
    for (const QString& folder : {engineDir, data, work, bin}) {
        for (const char* name : {"x", "y", "z"})
            EXPECT_FALSE(QFileInfo::exists(folder + name)) << (folder + name).toStdString();
    }
    QStringList log;
    ASSERT_TRUE(readTextLines(data + "Case1/Solver.txt", log));
    // The title must arrive in the log character for character, including the space at its end.
    EXPECT_TRUE(log.contains("[" + title + "] *** " + RprjText("str2") + ":*** "))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("engine ran"));
}

// Engines that did not end with status 0: the case is named with its status and the engine's
// message, and stays not computed, also when the project is opened again.
TEST_F(RunBatch, AFailedEngineIsReportedByCaseAndLeavesItNotComputed)
{
    enum Fault { Removed, Killed, FolderDeleted };
    struct FailedRun {
        const char* name;
        const char* engine;
        Fault fault;
        const char* status;
    };
    // The shell gives 127 for a command it cannot find and 128 plus the signal number for a killed
    // one, so SIGKILL gives 128 + 9 = 137. With the case folder deleted there is nowhere to store
    // a status, and the report shows a dash. The killed engine uses exec, so the process number it
    // wrote belongs to the sleep itself.
    for (const FailedRun& run :
         {FailedRun{"removed", "exit 0", Removed, "status 127"},
          FailedRun{"killed", "echo $$ > \"$0.engine\"\nexec sleep 30", Killed, "status 137"},
          FailedRun{"folder deleted", "sleep 4\nexit 0", FolderDeleted, "status -"}}) {
        SCOPED_TRACE(run.name);
        const QString exe = FakeEngine(run.engine);
        OpenSample(QStringLiteral("projects %1").arg(run.name));
        // Otherwise the search below could find the report of the round before.
        messages->asked.clear();
        if (run.fault == Removed)
            ASSERT_TRUE(QFile::remove(exe));
        RunDialog({0}, "Button1");
        QElapsedTimer clock;
        clock.start();
        // The removed engine needs no action during the run, as its file is gone before the start.
        bool acted = run.fault == Removed;
        while (!main->ToolButton(20)->isEnabled() && clock.elapsed() < 20000) {
            // Two seconds leave the engine time to start and write its process number, and still
            // fall within the four seconds that the third engine sleeps.
            if (!acted && clock.elapsed() > 2000) {
                acted = true;
                if (run.fault == Killed) {
                    QByteArray pid;
                    ASSERT_TRUE(readBytes(exe + ".engine", pid));
                    ::kill(pid.trimmed().toInt(), SIGKILL);
                } else {
                    ASSERT_TRUE(QDir(data + "Case1").removeRecursively());
                }
            }
            main->Timer4Timer();
            QThread::msleep(100);
        }
        ASSERT_TRUE(main->ToolButton(20)->isEnabled());
        // Searched by its opening text, so other messages in the list do not matter.
        const auto report = std::find_if(
            messages->asked.begin(), messages->asked.end(),
            [](const auto& a) { return a.text.startsWith(RprjText("str63")); });
        ASSERT_NE(report, messages->asked.end());
        EXPECT_TRUE(report->text.contains("[SampleFlood]"));
        EXPECT_TRUE(report->text.contains(run.status)) << report->text.toStdString();
        EXPECT_FALSE(P().ParamList->GetCase(0)->Calculated);
        if (run.fault == Killed) {
            // A result left behind does not make the case computed when it is loaded again.
            ASSERT_TRUE(writeBytes(data + "Case1/Case.out", CaseOut(45)));
            TRParamList reloaded;
            ASSERT_TRUE(reloaded.LoadCases(data));
            EXPECT_FALSE(reloaded.GetCase(0)->Calculated);
        }
        // Drops this round's windows, so that nothing of the failed run reaches the next round's
        // project.
        forms.reset();
    }
}

TEST_F(RunBatch, AGeneratorErrorWritesNothingToTheEngineFolder)
{
    FakeEngine("exit 0");
    OpenSample();
    // Taken just before the run, so a script or settings file written in spite of the error would
    // show up as an extra name.
    const QStringList before = QDir(engineDir).entryList(QDir::Files);
    P().SurEdit->GenerateInfo->Block = {3, 7, 300};   // more lateral steps than any section allows
    P().SurEdit->GenerateInfo->SetBlockNum(5);
    RunDialog({0}, "Button1");
    EXPECT_EQ(QDir(engineDir).entryList(QDir::Files), before);
    EXPECT_FALSE(P().ParamList->GetCase(0)->Calculated);
    EXPECT_TRUE(main->ToolButton(20)->isEnabled());
    EXPECT_FALSE(messages->asked.empty());
}

TEST_F(RunBatch, AnUnstartableBatchLocksAndMarksNothing)
{
    FakeEngine("exit 0");
    OpenSample();
    FakeTerminal("");
    QFile::remove(tmp.path() + "/terms/x-terminal-emulator");
    // The file may be executed but names an interpreter that does not exist, so starting it fails
    // outright. That differs from a terminal that starts and then does nothing, which a later test
    // covers.
    ASSERT_TRUE(writeBytes(tmp.path() + "/terms/x-terminal-emulator", "#!/no/such/shell\n"));
    QFile(tmp.path() + "/terms/x-terminal-emulator")
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RunDialog({0}, "Button1");
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_TRUE(messages->asked.back().text.contains(Base() + ".sh"));
    EXPECT_TRUE(main->ToolButton(20)->isEnabled());
    EXPECT_FALSE(main->Timer4->isActive());
    EXPECT_FALSE(P().ParamList->GetCase(0)->Calculated);
    // The run count stays at 0, where a batch that was written successfully raises it to 1.
    EXPECT_EQ(P().ParamList->GetCase(0)->Property8, 0);
}

TEST_F(RunBatch, AFileThatCannotBeWrittenIsNamedAndNothingRuns)
{
    FakeEngine("echo > ran");
    OpenSample();
    ASSERT_TRUE(QDir().mkpath(engineDir + "Dmy"));   // a folder in the way of the file
    RunDialog({0}, "Button1");
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(engineDir + "Dmy"));
    EXPECT_TRUE(main->ToolButton(20)->isEnabled());
    EXPECT_FALSE(P().ParamList->GetCase(0)->Calculated);
    // The failed file must stop the run before a script exists, as without a script nothing could
    // start the engine.
    EXPECT_FALSE(QFileInfo::exists(Base() + ".sh"));
}

TEST_F(RunBatch, NoRunWhenTheProjectCannotBeSaved)
{
    FakeEngine("echo > ran");
    OpenSample();
    // Without write permission no file can be created in the folder, which makes the save before
    // the run fail.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner);
    RunDialog({0}, "Button1");
    // Given back before the checks, so that the folder can be cleaned up even when one of them
    // fails.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The dialog does not open at all, so the answer queued by RunDialog is not used.
    EXPECT_TRUE(messages->modalWindows.isEmpty());
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(data));
    EXPECT_FALSE(QFileInfo::exists(Base() + ".sh"));
}

TEST_F(RunBatch, TheWindowStaysLockedUntilTheScriptEnds)
{
    // The script changes to the engine folder first, so the marker file appears there.
    FakeEngine("sleep 3; echo > ended");
    OpenSample();
    RunDialog({0}, "Button1");
    EXPECT_FALSE(main->ToolButton(20)->isEnabled());
    EXPECT_TRUE(main->Timer4->isActive());

    // Saving meanwhile leaves the grid in use alone.
    const QByteArray grid = ReadAll(data + "calcdata.txt");
    P().MeshData->Modified = true;
    ASSERT_TRUE(P().Save(P().ProjectFile, 0));
    EXPECT_EQ(ReadAll(data + "calcdata.txt"), grid);
    // The flag stays set, so the grid still counts as not written and a later save can take it.
    EXPECT_TRUE(P().MeshData->Modified);

    EXPECT_GT(TicksUntilUnlocked(engineDir + "ended"), 1);
    EXPECT_FALSE(main->Timer4->isActive());
    EXPECT_TRUE(P().ParamList->GetCase(0)->Calculated);
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(RunBatch, ATerminalThatReturnsAtOnceDoesNotEndTheRun)
{
    FakeEngine("sleep 3; echo > ended");
    OpenSample();
    // Drops the terminal's first argument, runs the rest in the background and returns. The end of
    // the terminal process therefore says nothing about the end of the script.
    FakeTerminal("shift\n\"$@\" < /dev/null > /dev/null 2>&1 &\nexit 0");
    RunDialog({0}, "Button1");
    EXPECT_FALSE(main->ToolButton(20)->isEnabled());
    EXPECT_GT(TicksUntilUnlocked(engineDir + "ended"), 1);
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(RunBatch, ATerminalThatNeverRunsTheScriptUnlocksWithAnError)
{
    FakeEngine("exit 0");
    OpenSample();
    FakeTerminal("exit 0");
    bool repainted = false;
    // Nothing between here and the check runs an event loop except RunDialog, so the flag shows
    // that events are handled while the program waits for the script to begin.
    QTimer::singleShot(50, [&] { repainted = true; });
    RunDialog({0}, "Button1", true);
    EXPECT_TRUE(repainted);
    // One call may be enough here, because no script is running that the window would have to wait
    // for.
    EXPECT_GE(TicksUntilUnlocked(), 1);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(Base() + ".sh"))
        << messages->asked[0].text.toStdString();
}

TEST_F(RunBatch, TheSectionLockFollowsTheSectionWindowsButWaitsForARun)
{
    FakeEngine("sleep 2; echo > ended");
    OpenSample();
    QToolButton* division = main->ToolButton(39);
    ASSERT_NE(division, nullptr);
    // Starts the timer by hand and calls its handler once. Whether the timer is still active
    // afterwards tells if the handler finished its work or wants to be called again.
    auto tick = [&](bool windowOpen) {
        DrawMeshFields().SectionWindowOpen = windowOpen;
        main->TimerX->start();
        main->TimerXTimer();
    };
    tick(true);
    EXPECT_TRUE(main->SectionLockOn);
    EXPECT_FALSE(division->isEnabled());
    EXPECT_FALSE(main->TimerX->isActive());
    tick(false);
    EXPECT_FALSE(main->SectionLockOn);
    EXPECT_TRUE(division->isEnabled());

    RunDialog({0}, "Button1");
    // With a run going the lock is neither set nor forgotten: the handler leaves the state alone
    // and keeps its timer.
    tick(true);
    EXPECT_FALSE(main->SectionLockOn);
    EXPECT_TRUE(main->TimerX->isActive());   // tried again until the run has ended
    EXPECT_GT(TicksUntilUnlocked(engineDir + "ended"), 1);
    // Puts the window flag back to closed once the run is over.
    tick(false);
}

// Plays the part of a growing log by appending to the file itself, so the test does not depend on
// when the engine prints.
TEST_F(RunBatch, TheSolverTxtWindowFollowsTheGrowingFileUntilItIsClosed)
{
    FakeEngine("echo first; sleep 2; echo > ended");
    OpenSample();
    RunDialog({0}, "Button1", true);
    const QString solverTxt = data + "Case1/Solver.txt";
    TLogViewer* log = parts.Runner->LogViewer(solverTxt);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(main->Timer5->isActive());

    QFile file(solverTxt);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("appended\n");
    // Moves the text out of QFile's buffer into the file, where the window's next read can see it.
    file.flush();
    main->Timer5Timer();
    EXPECT_TRUE(log->Memo1->toPlainText().contains("appended"));

    log->close();
    file.write("more\n");
    file.flush();
    // Text that arrives after closing must not bring the window back.
    main->Timer5Timer();
    EXPECT_FALSE(log->isVisible());
    EXPECT_GT(TicksUntilUnlocked(engineDir + "ended"), 1);
    EXPECT_FALSE(main->Timer5->isActive());
}

}  // namespace
