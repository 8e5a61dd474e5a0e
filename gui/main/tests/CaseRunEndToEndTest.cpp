/*
 * Runs whole computations with the engine from the build and checks the files, the case state and
 * the windows afterwards. A test puts the engine in place, opens a copy of the sample, shortens
 * its first case and starts the run through the dialog or directly at the project. It then polls
 * until the run has ended, with a limit of two minutes, and looks at the results. The helpers
 * depend on that order, because the shortening works on the project and the data folder that
 * OpenSample sets.
 */
#include "CaseRunTestSupport.h"

#include "TCaseRun.h"
#include "TFormSet.h"
#include "TLogViewer.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRParamItem.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TextFile.h"
#include "TfrmCompCase.h"
#include "TfrmCompDlg.h"
#include "TfrmMain.h"
#include "TfrmOutCase.h"
#include "TfrmParamEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Adds the real engine and a bounded wait to the fixture with the real case runner.
class CaseRunEndToEnd : public CaseRunFixture {
protected:
    // The bundled engine as the build made it, in place of the stand-in.
    void UseTheBuiltEngine()
    {
        const QString engine = bin + "Solver/jp/VekSolver/VekSolver";
        // QFile::copy doesn't overwrite an existing file, so the one standing there has to go
        // first.
        QFile::remove(engine);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VEKS_SOLVER_PATH), engine));
    }

    // The first case as a short flood: 36 s with a result every 12 s, saved.
    void ShortenTheFirstCase()
    {
        TRParamData& c = *P().ParamList->GetCase(0);
        TRParamItem& parameters = *c.FindSection("parameter");
        // The duration is given in hours: 0.01 h is 36 s. With a result every 12 s, the run passes
        // three output steps.
        parameters.Values[2] = "0.01";
        parameters.Values[4] = "12.0";
        // The values were changed directly and not through the editor, so the flag is set by hand
        // before saving.
        c.Modified = true;
        ASSERT_TRUE(P().ParamList->SaveCases(data, 0));
    }

    // The window's timer ticks until the run has ended or two minutes have passed.
    void WaitForTheRun()
    {
        QElapsedTimer clock;
        clock.start();
        // Button 20 is disabled while a run is active. Running out of time ends the loop silently,
        // so callers check the button again afterwards.
        while (!main->ToolButton(20)->isEnabled() && clock.elapsed() < 120000) {
            QThread::msleep(200);
            // The sleep blocks the event loop and the window's own timer can't fire meanwhile, so
            // its handler is called by hand.
            main->Timer4Timer();
        }
    }
};

// The engine reads the names of a project folder holding quotes from its settings file.
TEST_F(CaseRunEndToEnd, AProjectFolderNamedWithQuotesComputes)
{
    // An ASSERT inside a helper only leaves the helper. This wrapper makes the test stop as well.
    ASSERT_NO_FATAL_FAILURE(UseTheBuiltEngine());
    OpenSample(QStringLiteral("say \"hi\" it's"));
    ASSERT_NO_FATAL_FAILURE(ShortenTheFirstCase());
    // Queued before mCompDlgClick, which opens the dialog and would otherwise find no answer.
    messages->answerDialog([](QDialog& d) {
        auto& dialog = static_cast<TfrmCompDlg&>(d);
        dialog.ListView1->setCurrentRow(0);
        dialog.Button3->click();
        dialog.Button1->click();
        return dialog.result();
    });
    main->mCompDlgClick();
    WaitForTheRun();
    ASSERT_TRUE(main->ToolButton(20)->isEnabled());
    EXPECT_TRUE(QFileInfo(data + "Case1/Case.out").size() > 0);
    EXPECT_EQ(ReadAll(data + "Case1/Engine.status"), "0\n");
    EXPECT_TRUE(P().ParamList->GetCase(0)->Calculated);
    EXPECT_TRUE(messages->asked.empty());
}

// Links inside a project to files outside: open, save and a run replace the links and leave
// what they point at as it was.
TEST_F(CaseRunEndToEnd, LinksInTheProjectAreNeverWrittenThrough)
{
    ASSERT_NO_FATAL_FAILURE(UseTheBuiltEngine());
    const QString vek = CopySample("linked");
    const QString projectData = QFileInfo(vek).absolutePath() + "/Sample.file/";
    const QString outside = work + "outside/";
    ASSERT_TRUE(QDir().mkpath(outside));
    const QStringList linked{"SurfaceDataErr.log", "Case1/Case.out", "Case1/Solver.log"};
    // Each target holds the name of its link, so a wrong content can be traced to its file. The
    // targets use only the last part of the name, Case1/Case.out becoming outside/Case.out, so
    // these last parts have to differ within the list.
    const auto link = [&](const QString& name) {
        const QString target = outside + QFileInfo(name).fileName();
        ASSERT_TRUE(writeBytes(target, "kept " + name.toUtf8()));
        // A link can't be created under a name that is taken, so the sample's own file is removed
        // first.
        QFile::remove(projectData + name);
        ASSERT_TRUE(QFile::link(target, projectData + name));
    };
    // This link has to exist before the project is opened, so that the opening meets it too.
    link(linked[0]);
    OpenSample("linked");
    // Linked once the case is open, so that it is still to be computed.
    link(linked[1]);
    link(linked[2]);
    // Marks the mesh data as changed, so that the save has something to write.
    P().MeshData->Modified = true;
    ASSERT_TRUE(P().Save(P().ProjectFile, 0));
    ASSERT_NO_FATAL_FAILURE(ShortenTheFirstCase());
    TRParamData& c = *P().ParamList->GetCase(0);
    // The run as the dialog starts it: the case's result file stands there already.
    ASSERT_TRUE(P().RunCases(bin + "Solver/jp/VekSolver/VekSolver.sh", {&c}, true));
    QElapsedTimer clock;
    clock.start();
    // This run was not started from the window, so the wait asks the project itself. The single
    // tick after it lets the window deal with the ended run before Calculated is checked.
    while (P().BatchActive() && clock.elapsed() < 120000)
        QThread::msleep(200);
    main->Timer4Timer();
    EXPECT_TRUE(P().ParamList->GetCase(0)->Calculated);
    for (const QString& name : linked)
        EXPECT_EQ(ReadAll(outside + QFileInfo(name).fileName()), "kept " + name.toUtf8())
            << name.toStdString();
    // The size alone would prove nothing, since QFileInfo follows a link and would report the size
    // of the kept text. The name must first be shown to be no link any more.
    EXPECT_FALSE(QFileInfo(projectData + "Case1/Case.out").isSymLink());
    EXPECT_GT(QFileInfo(projectData + "Case1/Case.out").size(), 0);
}

TEST_F(CaseRunEndToEnd, TheSampleCaseRunsAndItsResultIsShown)
{
    // The bundled engine as the build made it.
    ASSERT_NO_FATAL_FAILURE(UseTheBuiltEngine());
    const QString tool = FakeTool("out=$(sed -n 3p PostNew.ini | tr -d '\"\\r')\n"
                                  "printf 'plot\\n' > \"$(dirname \"$out\")/lonplot.plt\"");
    OpenSample();
    ASSERT_NO_FATAL_FAILURE(ShortenTheFirstCase());

    messages->answerDialog([](QDialog& d) {
        auto& dialog = static_cast<TfrmCompDlg&>(d);
        dialog.ListView1->setCurrentRow(0);
        dialog.Button3->click();
        dialog.CheckBox1->setChecked(true);
        dialog.Button1->click();
        return dialog.result();
    });
    main->mCompDlgClick();
    // Checked right after the click: if no run had started, the button would still be enabled and
    // the wait would return at once.
    ASSERT_FALSE(main->ToolButton(20)->isEnabled());
    WaitForTheRun();
    ASSERT_TRUE(main->ToolButton(20)->isEnabled());
    ASSERT_TRUE(QFileInfo::exists(data + "Case1/Case.out"));

    TLogViewer* log = parts.Runner->LogViewer(data + "Case1/Solver.txt");
    ASSERT_NE(log, nullptr);
    log->Reload();
    EXPECT_TRUE(log->Memo1->toPlainText().contains("SampleFlood"));
    GrabScreen(*log, "TLogViewer");

    main->mCompCaseClick();
    TfrmCompCase& tree = *forms->frmCompCase;
    tree.TreeView1->setCurrentItem(tree.TreeView1->topLevelItem(0));
    EXPECT_EQ(tree.TreeView1->topLevelItem(0)->data(0, Qt::UserRole + 1).toInt(),
              TfrmCompCase::ComputedImage);
    EXPECT_EQ(tree.ListView1->topLevelItem(1)->text(1), "100 %");
    // The progress is measured against the shortened duration that was saved, so a full run shows
    // 100 %.
    bool readOnly = false;
    // Capturing by reference works because the dialog opens and closes within ToolButton6Click,
    // while readOnly is still alive.
    messages->answerDialog([&](QDialog& d) {
        auto& editor = static_cast<TfrmParamEdit&>(d);
        readOnly = !editor.Button1->isEnabled() && editor.Edits[0]->isReadOnly();
        return int(QDialog::Rejected);
    });
    tree.ToolButton6Click();
    EXPECT_TRUE(readOnly);

    messages->answerDialog([](QDialog& d) {
        static_cast<TfrmOutCase&>(d).Button1->click();
        return d.result();
    });
    main->N3D1Click(0);
    const QString toolDir = QFileInfo(tool).absolutePath() + "/";
    for (const QString& file : {toolDir + "Post.ini", toolDir + "PostNew.ini",
                                data + "danmenPost.ini", data + "Distance.txt"})
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    // A viewer is recorded as its file and its caption, joined by "|". The caption is the one
    // FakeTool wrote into the settings.
    EXPECT_EQ(parts.OpenedViewers, QStringList({data + "Case1/lonplot.plt|Profile plot"}));
    // The streamed part is evaluated only when the check fails, so asked[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(messages->asked.empty()) << messages->asked[0].text.toStdString();
}

}  // namespace
