/*
 * Runs the main window's New, Open and Save As commands on projects in a temporary work folder and
 * compares the project in memory with the files on disk. Each test queues file names and dialog
 * answers on messages and then calls the command, which uses them up in order. A dialog without a
 * queued answer counts as cancelled, and several tests rely on that. Where a command must leave
 * files alone, the folder is captured byte by byte before and after.
 */
#include "MainTestSupport.h"

#include "LangText.h"
#include "TFormSet.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRParamItem.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TextFile.h"
#include "TfrmMain.h"
#include "TfrmNewDlg.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every file of a folder with its bytes, by relative path.
std::map<QString, QByteArray> Snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    // Hidden files are included so that a stray one also shows up as a difference. Links to
    // folders are not entered, and empty folders leave no trace in the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[QDir(folder).relativeFilePath(file)] = ReadAll(file);
    }
    return files;
}

class ProjectCommands : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        main = ShowMainWindow(parts);
        // Fatal in SetUp, so the test body is skipped when the program ended during start-up.
        ASSERT_FALSE(main->Ended);
    }

    // The first sections of the sample as a section CSV of the user's.
    QString SectionFile(int sections, const QString& name = "river.csv")
    {
        QStringList lines;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a string.
        EXPECT_TRUE(readTextLines(QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.file/Surface.csv",
                                  lines));
        const QString path = work + "source/" + name;
        QDir().mkpath(work + "source");
        // A section takes six lines of the CSV, so 3 sections are the first 18 lines.
        EXPECT_TRUE(writeTextLinesCrLf(path, lines.mid(0, sections * 6)));
        return path;
    }

    // Answers the new-project dialog with a source file.
    void AnswerNewDialog(const QString& source, bool grab = false)
    {
        messages->answerDialog([=](QDialog& d) {
            auto& dialog = static_cast<TfrmNewDlg&>(d);
            dialog.Edit1->setText(source);
            if (grab)
                GrabScreen(dialog, "TfrmNewDlg");
            dialog.Button2->click();
            return dialog.result();
        });
    }

    void OpenSample()
    {
        const QString vek = CopySample();
        messages->answerFile(vek);
        main->Open1Click(main->Open1);
        // The sample has ten sections; tests that make a new project use three, so the count tells
        // which data is loaded.
        ASSERT_EQ(main->Project().MeshData->Count(), 10);
    }

    TfrmMain* main = nullptr;
};

TEST_F(ProjectCommands, NewReadsTheSectionsAndWritesTheProjectWithOneCase)
{
    const QString source = SectionFile(3);
    // New asks for the project file first and then shows its dialog, which receives the section
    // file.
    messages->answerFile(work + "River1.vek");
    AnswerNewDialog(source, true);
    main->New1Click();

    QStringList lines;
    ASSERT_TRUE(readTextLines(work + "River1.vek", lines));
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], "VekSolver");
    const QString data = work + "River1.file/";
    // The user's file is kept in the data folder under its own name, river.csv, beside the
    // Surface.csv the program works with.
    for (const char* name : {"Surface.csv", "calcdata.txt", "calcdata.csv", "river.csv"})
        EXPECT_TRUE(QFileInfo(data + name).isFile()) << name;
    // The new case exists in the parameter list, but its folder is not created yet.
    EXPECT_FALSE(QFileInfo::exists(data + "Case1"));
    TRProject& p = main->Project();
    EXPECT_EQ(p.MeshData->Count(), 3);
    ASSERT_EQ(p.ParamList->Count(), 1);
    EXPECT_EQ(p.ParamList->GetCase(0)->Title, "Case-1");
    const TRParamItem* parameters = p.ParamList->GetCase(0)->FindSection("parameter");
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->Count(), 7);
    EXPECT_EQ(parameters->Values.value(1).trimmed(), "0.1");   // the template's time step
    EXPECT_EQ(main->windowTitle(), "VekS - " + work + "River1");
    EXPECT_TRUE(main->Save1->isEnabled());
    EXPECT_EQ(messages->modalWindows, QStringList({"frmNewDlg"}));
}

TEST_F(ProjectCommands, FlagErrorsOpenTheLogAndTheDialogAgain)
{
    // The block flags of the second section run backwards.
    QString source = SectionFile(3, "bad.csv");
    QStringList lines;
    ASSERT_TRUE(readTextLines(source, lines));
    // Index 10 is the fifth line of the second section, which covers indexes 6 to 11. The order of
    // the two replacements matters: 1, 2 becomes 3, 2 and then 3, 1. Done the other way round, 2
    // would first turn into 1 and then both into 3, and the flags would no longer run backwards.
    lines[10].replace("              1,", "              3,");
    lines[10].replace("              2,", "              1,");
    ASSERT_TRUE(writeTextLinesCrLf(source, lines));
    messages->answerFile(work + "Bad.vek");
    AnswerNewDialog(source);
    main->New1Click();   // the second showing is not answered: Cancel
    EXPECT_EQ(messages->modalWindows, QStringList({"frmNewDlg", "frmNewDlg"}));
    ASSERT_EQ(messages->openedDocuments.size(), 1);
    EXPECT_TRUE(messages->openedDocuments[0].endsWith(".log"))
        << messages->openedDocuments[0].toStdString();
    // The project file must not appear, because the source was rejected and the second dialog
    // cancelled.
    EXPECT_FALSE(QFileInfo::exists(work + "Bad.vek"));
}

TEST_F(ProjectCommands, NewOntoAnExistingProjectThenCancelLeavesItUntouched)
{
    const QString vek = CopySample();
    // Covers the .vek file as well as its data folder, since both lie below projects.
    const auto before = Snapshot(work + "projects");
    messages->answerFile(vek);
    main->New1Click();   // the new-project dialog is cancelled
    EXPECT_EQ(Snapshot(work + "projects"), before);
    EXPECT_TRUE(main->Project().ProjectFile.isEmpty());
    EXPECT_FALSE(main->Project().IsModified());
}

TEST_F(ProjectCommands, NewOntoAnExistingProjectReplacesItsDataFolderWithoutFollowingLinks)
{
    const QString vek = CopySample();
    const QString outside = work + "outside/";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(writeBytes(outside + "keep.txt", "keep"));
    // The link sits inside the data folder that New is going to clear and leads to a folder
    // outside it. Clearing must remove the link itself and leave keep.txt behind it alone.
    ASSERT_TRUE(QFile::link(outside, work + "projects/Sample.file/linked"));
    messages->answerFile(vek);
    AnswerNewDialog(SectionFile(3));
    main->New1Click();
    // Case1 came with the sample, so its absence shows that the old folder was cleared and not
    // merely written over.
    EXPECT_FALSE(QFileInfo::exists(work + "projects/Sample.file/Case1"));
    EXPECT_FALSE(QFileInfo::exists(work + "projects/Sample.file/linked"));
    EXPECT_EQ(ReadAll(outside + "keep.txt"), QByteArray("keep"));
    EXPECT_EQ(main->Project().MeshData->Count(), 3);
}

TEST_F(ProjectCommands, OpenAsksAgainForAMissingFileAndBeforeReloadingTheOpenProject)
{
    const QString vek = CopySample();
    // The first name does not exist, so Open reports it and asks for a file again; the second name
    // then succeeds. That makes two file questions for one command.
    messages->answerFile(work + "missing.vek");
    messages->answerFile(vek);
    main->Open1Click(main->Open1);
    EXPECT_EQ(messages->asked.at(0).text, GetLangText("main", "str41"));
    EXPECT_EQ(messages->fileQuestions.size(), 2);
    EXPECT_EQ(main->windowTitle(), "VekS - " + work + "projects/Sample");

    messages->asked.clear();
    messages->answerFile(vek);
    messages->answer(MsgResult::No);
    // Changed in memory only, as a mark: if the file were read again despite the No, the 7 would
    // not be expected to remain.
    main->Project().SurEdit->CurSection = 7;
    main->Open1Click(main->Open1);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.startsWith(GetLangText("main", "str42")));
    EXPECT_EQ(main->Project().SurEdit->CurSection, 7);   // not read again
}

TEST_F(ProjectCommands, SaveAsCopiesTheCasesAndRepointsThem)
{
    OpenSample();
    TRProject& p = main->Project();
    ASSERT_EQ(p.ParamList->Count(), 1);
    messages->answerFile(work + "copies/Copy.vek");
    QDir().mkpath(work + "copies");
    ASSERT_TRUE(main->SaveAs1Click());
    EXPECT_EQ(p.ProjectFile, work + "copies/Copy.vek");
    EXPECT_TRUE(QFileInfo(work + "copies/Copy.file/Case1/Case.dat").isFile());
    // The case must point into the copy. If it kept its old path, later work on the copy would
    // change the files of the original project.
    EXPECT_EQ(p.ParamList->GetCase(0)->ParamPath, work + "copies/Copy.file/Case1/Case.dat");
    EXPECT_EQ(main->windowTitle(), "VekS - " + work + "copies/Copy");
    // The two files are equal byte for byte although folder and name differ, so the project file
    // holds nothing that depends on its own location.
    EXPECT_EQ(ReadAll(work + "copies/Copy.vek"), ReadAll(work + "projects/Sample.vek"));
}

TEST_F(ProjectCommands, SaveAsUnderItsOwnNameKeepsEveryFile)
{
    OpenSample();
    const auto before = Snapshot(work + "projects/Sample.file");
    // Source and target are the same folder here. Clearing the target before copying would destroy
    // the files that are still to be copied.
    messages->answerFile(work + "projects/Sample.vek");
    ASSERT_TRUE(main->SaveAs1Click());
    const auto after = Snapshot(work + "projects/Sample.file");
    // Walks the files from before the save, so a missing or changed one fails while an additional
    // one is accepted.
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name.toStdString();
        // The settings are written from the open project, whose one range Open fitted to the
        // sections of the data folder.
        if (name != "Surface.txt")
            EXPECT_EQ(after.at(name), bytes) << name.toStdString();
    }
}

TEST_F(ProjectCommands, SaveAsIntoAFolderThatCannotBeWrittenKeepsTheProject)
{
    OpenSample();
    TRProject& p = main->Project();
    const QString before = p.ProjectFile;
    // A file stands where the folder would have to be.
    ASSERT_TRUE(writeBytes(work + "blocked", "x"));
    // Drops anything asked while opening, so that the count of one below covers the failed save
    // alone.
    messages->asked.clear();
    messages->answerFile(work + "blocked/Copy.vek");
    EXPECT_FALSE(main->SaveAs1Click());
    // The new name must not be taken over before the copy has succeeded; project file and data
    // folder both still name the sample.
    EXPECT_EQ(p.ProjectFile, before);
    EXPECT_EQ(p.DataDir, work + "projects/Sample.file/");
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.startsWith(GetLangText("ProjectCmd", "str1")));
}

}  // namespace
