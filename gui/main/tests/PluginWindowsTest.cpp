/*
 * Drives the engine and tool registration windows through their real buttons and checks the
 * project's lists, the files on disk and the settings file. A test queues its answers on messages
 * first and then clicks, because the click opens the dialog and consumes the answer before it
 * returns. SetUp lays out the files a user would pick and loads VekS_jp.ini, which gives a list
 * holding one engine. Engines are registered through frmCalcPlugIn, while result and input tools
 * go through the main window's OutputOption1 and EditOption1 commands. The tests share the project
 * pointer, which belongs to the current set of windows.
 */
#include "MainTestSupport.h"

#include "LangText.h"
#include "PackFile.h"
#include "Rprj.h"
#include "TFormSet.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TextFile.h"
#include "TfrmCalcAdd.h"
#include "TfrmCalcPlugIn.h"
#include "TfrmDispAdd.h"
#include "TfrmDispPlugIn.h"
#include "TfrmMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString Text(const char* section, const char* key)
{
    return GetLangText(section, key);
}

// Holds the picked files in chosen, apart from bin where the program keeps its copies, so a test
// can tell an original from its copy.
class PluginWindows : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        chosen = work + "chosen/";
        ASSERT_TRUE(QDir().mkpath(chosen));
        for (const char* name : {"mixer", "Mix.dat", "MixAttr.txt"}) {
            ASSERT_TRUE(writeBytes(chosen + name, QByteArray("[System]\r\nCount=0\r\n")));
            // setFileTime works only on an open file. The date is set in a second step, after the
            // content is written, because writing would move the modification time to now.
            QFile file(chosen + name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        MakeWindows();
        project = &forms->frmMain->Project();
        // Loads the plugin lists. The tests count on finding VekSolver as the engine at index 0,
        // so a newly registered engine lands at index 1.
        project->ReadSystemIni(bin + "VekS_jp.ini");
    }

    // Registers an engine through the list's New command with the dialog filled by fill.
    void RegisterEngine(const QString& name, std::function<void(TfrmCalcAdd&)> extra = {})
    {
        // The answer is queued before the New button is clicked. It runs while the dialog is up,
        // fills the fields, and hands back the result that the OK button left in the dialog.
        messages->answerDialog([=, this](QDialog& d) {
            auto& add = static_cast<TfrmCalcAdd&>(d);
            add.Edit1->setText(name);
            add.Edit3->setText(chosen + "mixer");
            add.Edit4->setText(chosen + "Mix.dat");
            add.Edit5->setText(chosen + "MixAttr.txt");
            add.Edit2->setText("tester");
            // Runs after the fields are filled and before the OK click, so a screenshot shows the
            // completed form.
            if (extra)
                extra(add);
            add.Button1->click();
            return add.result();
        });
        forms->frmCalcPlugIn->FormShow();
        forms->frmCalcPlugIn->ToolButton1->click();
    }

    // Answers the tool list: registers one tool through its New command, then Done.
    void AnswerToolRegistration(const QString& name, const QString& file,
                                std::function<void(QDialog&)> look = {})
    {
        // Two answers nest here: the outer one serves the list window and queues the inner one
        // just before pressing New. The lambdas capture by value because this helper returns
        // before the caller opens the list, when name, file and look would otherwise be gone.
        messages->answerDialog([=, this](QDialog& d) {
            auto& list = static_cast<TfrmDispPlugIn&>(d);
            messages->answerDialog([=](QDialog& a) {
                auto& add = static_cast<TfrmDispAdd&>(a);
                add.Edit1->setText(name);
                add.Edit3->setText(file);
                add.Edit2->setText("tester");
                if (look)
                    look(add);
                add.Button1->click();
                return add.result();
            });
            list.ToolButton1->click();
            // Selects the first entry so that look sees the list with a current item.
            list.TreeView1->setCurrentItem(list.TreeView1->topLevelItem(0));
            // look is called a second time here, now with the list window, so a callback has to
            // tell the two dialogs apart.
            if (look)
                look(list);
            list.ToolButton4->click();
            return list.result();
        });
    }

    // The one-digit hour is useful: it shows that the stored text writes hours without a leading
    // zero, 5:06:07, while month and day are padded, 2021/03/04.
    const QDateTime old = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
    QString chosen;
    // Points into frmMain, so it is valid only as long as the windows made in SetUp exist. A test
    // that resets forms has to fetch the project again.
    TRProject* project = nullptr;
};

TEST_F(PluginWindows, AnEngineIsCopiedIntoItsFolderWithItsDatesAndPackedOnYes)
{
    // Answers are used in the order they are queued, so this Yes belongs to the template question
    // and the following No to the attribute file question. The asked texts further down confirm
    // that order.
    messages->answer(MsgResult::Yes);   // pack the template
    messages->answer(MsgResult::No);    // leave the attribute file plain
    RegisterEngine("Mix", [](TfrmCalcAdd& add) { GrabScreen(add, "TfrmCalcAdd"); });
    ASSERT_EQ(project->CalcPlugins->Count(), 2);
    const TVeksPluginItem& e = *project->CalcPlugins->GetItem(1);
    // The engine's folder takes its name from the caption, here Mix, while the copied files keep
    // the names they were picked under.
    const QString folder = bin + "Solver/jp/Mix/";
    EXPECT_EQ(e.Caption, "Mix");
    EXPECT_EQ(e.ExePath, folder + "mixer");
    EXPECT_EQ(e.InitSet, folder + "Mix.dat");
    EXPECT_EQ(e.AttrSet, folder + "MixAttr.txt");
    EXPECT_EQ(e.ExeDateTime, "2021/03/04 5:06:07");
    EXPECT_FALSE(e.CapDate.isEmpty());
    // The copies keep the chosen files' dates; the packed template was written anew.
    for (const QString& path : {e.ExePath, e.AttrSet})
        EXPECT_EQ(QFileInfo(path).lastModified(), old) << path.toStdString();
    EXPECT_TRUE(IsPackedFile(e.InitSet));
    EXPECT_FALSE(IsPackedFile(e.AttrSet));
    EXPECT_EQ(messages->asked[0].text, Text("CalcAdd", "str6"));
    EXPECT_EQ(messages->asked[1].text, Text("CalcAdd", "str7"));
    EXPECT_EQ(forms->frmCalcPlugIn->TreeView1->topLevelItemCount(), 2);
    forms->frmCalcPlugIn->TreeView1->setCurrentItem(
        forms->frmCalcPlugIn->TreeView1->topLevelItem(1));
    GrabScreen(*forms->frmCalcPlugIn, "TfrmCalcPlugIn");
}

TEST_F(PluginWindows, ADuplicateOrAPathAsNameIsRefusedAndNothingIsCopied)
{
    struct Case {
        const char* name;
        const char* key;
    };
    // The first name is already taken by the engine from the settings. The second would climb one
    // level: Solver/jp/../x is Solver/x, which is why both places are checked for a folder
    // afterwards.
    for (const Case& c : {Case{"VekSolver", "str1"}, Case{"../x", "str8"}}) {
        // Clears the questions of the previous round, so that asked[0] is the refusal of this
        // name.
        messages->asked.clear();
        RegisterEngine(c.name);
        EXPECT_EQ(project->CalcPlugins->Count(), 1) << c.name;
        ASSERT_FALSE(messages->asked.empty()) << c.name;
        EXPECT_TRUE(messages->asked[0].text.startsWith(Text("CalcAdd", c.key))) << c.name;
        EXPECT_EQ(messages->asked[0].caption, Text("CalcAdd", "str2"));
    }
    EXPECT_FALSE(QFileInfo::exists(bin + "Solver/x"));
    EXPECT_FALSE(QFileInfo::exists(bin + "Solver/jp/x"));
}

TEST_F(PluginWindows, DeletingAnEngineRemovesOnlyItsFolderAndTheFirstIsKept)
{
    RegisterEngine("Mix");
    ASSERT_EQ(project->CalcPlugins->Count(), 2);
    // The settings file edited by hand: the engine's program points outside its folder.
    const QString outside = work + "elsewhere";
    ASSERT_TRUE(writeBytes(outside, "keep"));
    // Deletion must work from the engine's own folder and not from ExePath. If it followed this
    // path, the file outside would be lost.
    project->CalcPlugins->GetItem(1)->ExePath = outside;
    TfrmCalcPlugIn& list = *forms->frmCalcPlugIn;
    list.FormShow();

    messages->asked.clear();
    // The first engine is refused with a message, and the count stays at 2.
    list.TreeView1->setCurrentItem(list.TreeView1->topLevelItem(0));
    list.ToolButton2->click();
    EXPECT_EQ(messages->asked.back().text, Text("CalcPlugIn", "str11"));
    EXPECT_EQ(project->CalcPlugins->Count(), 2);

    // Makes the engine that is about to go the current one. Without this the last check, that
    // VekSolver is current, would prove nothing about the fallback after a deletion.
    project->SelectEngine("Mix");
    list.TreeView1->setCurrentItem(list.TreeView1->topLevelItem(1));
    messages->answer(MsgResult::Yes);
    list.ToolButton2->click();
    EXPECT_EQ(project->CalcPlugins->Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(bin + "Solver/jp/Mix"));
    EXPECT_TRUE(QFileInfo(outside).isFile());
    // The file the user picked stays; only the copy under Solver/jp/Mix goes.
    EXPECT_TRUE(QFileInfo(chosen + "mixer").isFile());
    EXPECT_EQ(project->CalcPlugins->Current()->Caption, "VekSolver");
}

TEST_F(PluginWindows, TheListStaysOpenWhileAnEngineLacksAField)
{
    project->CalcPlugins->GetItem(0)->Author.clear();
    TfrmCalcPlugIn& list = *forms->frmCalcPlugIn;
    list.FormShow();
    // A dialog that closes sets its result to 0 for rejected or 1 for accepted. With -1 set
    // beforehand, an unchanged value shows that Done did not close the window.
    list.setResult(-1);
    list.ToolButton4->click();
    EXPECT_EQ(list.result(), -1);
    EXPECT_EQ(messages->asked.back().text,
              Text("CalcPlugIn", "str1") + "\n" + Text("CalcPlugIn", "str2"));
}

TEST_F(PluginWindows, AResultToolIsCopiedIntoPostAndJoinsTheMenu)
{
    const QString tool = chosen + "lonplot";
    ASSERT_TRUE(writeBytes(tool, "#!/bin/sh\n"));
    // Called once for the add dialog and once for the list; the cast yields null for the list and
    // so selects the branch.
    AnswerToolRegistration("Profiles", tool, [this](QDialog& window) {
        if (auto* add = qobject_cast<TfrmDispAdd*>(&window)) {
            EXPECT_EQ(add->windowTitle(), Text("main", "str64"));
            GrabScreen(*add, "TfrmDispAdd");
        } else {
            GrabScreen(window, "TfrmDispPlugIn");
        }
    });
    TfrmMain& main = *forms->frmMain;
    // Opens the tool list, which takes the answer queued above. Registration and the menu update
    // are finished when this call returns.
    main.OutputOption1Click(main.OutputOption1);
    ASSERT_EQ(project->PostPlugins->Count(), 1);
    EXPECT_EQ(project->PostPlugins->GetItem(0)->ExePath, bin + "Post/lonplot");
    EXPECT_TRUE(QFileInfo(bin + "Post/lonplot").isFile());
    const QList<QAction*> items = main.N3->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back()->text(), "Profiles");
}

TEST_F(PluginWindows, SettingsWithAGapAndRelativePathsComeBackRenumberedWithTheComment)
{
    // Sections 1, 2 and 4 leave a gap at 3. Reading ends at the gap, so the engine and the result
    // tool come back while the PlugTyp=2 entry in PlugIn4 does not. The paths are relative, and
    // CalcCur and Comment stand in the System section behind the plugins.
    ASSERT_TRUE(writeTextLinesCrLf(
        bin + "VekS_jp.ini",
        {"[PlugIn1]", "PlugTyp=0", "Caption=VekSolver", "ExePath=Solver/jp/VekSolver/VekSolver",
         "InitSet=Solver/jp/VekSolver/Case.dat", "AttrSet=Solver/jp/VekSolver/AttrSet.txt",
         "Author=a", "[PlugIn2]", "PlugTyp=1", "Caption=lonplot", "ExePath=Post/lonplot",
         "Author=a", "[PlugIn4]", "PlugTyp=2", "Caption=past the gap", "[System]",
         "CalcCur=VekSolver", "Comment=licensed to the river office"}));
    // Destroys the windows from SetUp, so the project member must not be used from here on; the
    // test works with p instead.
    forms.reset();
    const QString savedCurrent = QDir::currentPath();
    // Starts the program from a folder other than bin. The paths expected below begin with bin, so
    // they must be resolved against the program's folder and not the current one.
    QDir::setCurrent(work);
    MakeWindows();
    TfrmMain& main = *forms->frmMain;
    main.FormShow();
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // carry the changed folder into later tests.
    QDir::setCurrent(savedCurrent);
    TRProject& p = main.Project();
    ASSERT_EQ(p.CalcPlugins->Count(), 1);
    ASSERT_EQ(p.PostPlugins->Count(), 1);
    EXPECT_EQ(p.PrePlugins->Count(), 0);
    EXPECT_EQ(p.CalcPlugins->GetItem(0)->ExePath,
              QDir::cleanPath(bin + "Solver/jp/VekSolver/VekSolver"));
    EXPECT_EQ(p.PostPlugins->GetItem(0)->ExePath, QDir::cleanPath(bin + "Post/lonplot"));

    const QString tool = chosen + "planview";
    ASSERT_TRUE(writeBytes(tool, "#!/bin/sh\n"));
    AnswerToolRegistration("Plan", tool);
    main.EditOption1Click(main.EditOption1);
    EXPECT_EQ(p.PrePlugins->GetItem(0)->ExePath, bin + "Pre/planview");
    // Closing writes the settings. The engine, the result tool and the new input tool are three
    // entries, numbered 1 to 3 without a gap, so the old PlugIn4 and its caption must be gone.
    main.FormClose();
    QStringList lines;
    ASSERT_TRUE(readTextLines(bin + "VekS_jp.ini", lines));
    for (const char* section : {"[PlugIn1]", "[PlugIn2]", "[PlugIn3]"})
        EXPECT_TRUE(lines.contains(section)) << section;
    EXPECT_FALSE(lines.contains("[PlugIn4]"));
    EXPECT_FALSE(lines.contains("Caption=past the gap"));
    // The Comment key is not touched by the windows, yet it has to survive the rewrite of the
    // file.
    EXPECT_TRUE(lines.contains("Comment=licensed to the river office"));
}

}  // namespace
