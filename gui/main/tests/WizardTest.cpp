/*
 * Drives the main window through its wizard steps 0 to 6 by clicking its buttons and calling its
 * handlers, then checks the step reached, the files on disk and the project's state. Answers to
 * questions are queued in a scripted message service before the click that asks for them, and the
 * same service records what was asked or shown. Next copies the work files from the program folder
 * into a folder of the step being entered, and Back compares those copies with the work files and
 * may restore them. Smaller suites then check the shipped settings, the banner of a run and the
 * start of an edit tool.
 */
#include "MainTestSupport.h"

#include "ImageSurface.h"
#include "IniFile.h"
#include "LangText.h"
#include "Rprj.h"
#include "SplitUndoLists.h"
#include "TFormSet.h"
#include "TMeshGenerateInfo.h"
#include "TPlanViewPlaceholder.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TextFile.h"
#include "TfrmMain.h"
#include "TfrmNewDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// The number becomes a key, so 30 is looked up as str30 in section main. Expectations therefore
// follow the loaded language text instead of repeating its wording.
QString mainText(int n)
{
    return GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(n));
}

// A tool button shows when the action its tool bar keeps for it is visible.
bool ButtonShown(TfrmMain& main, int number)
{
    // The button must be a direct child of a QToolBar: the cast gives null for any other parent,
    // and the loop below uses the result unchecked.
    QToolButton* button = main.ToolButton(number);
    auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
    for (QAction* a : bar->actions()) {
        // The bar is asked with isVisibleTo, which ignores whether the main window itself is on
        // screen, so a hidden bar hides its buttons but an unshown window does not.
        if (bar->widgetForAction(a) == button)
            return a->isVisible() && bar->isVisibleTo(&main);
    }
    // A button that its bar holds no action for counts as not shown.
    return false;
}

// The file must exist already to have a meaningful time, and ReadWrite opens it without truncating
// it. A failed assertion leaves only this helper: the failure is recorded, but the calling test
// runs on.
void SetTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// A new QFileInfo for each call reads the time from disk, so a value cached before a step click
// cannot be returned.
QDateTime TimeOf(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// Searches the whole record of questions, which is not cleared here. A true result means the text
// was asked at some point in the test, not necessarily by the last click; tests that need that
// compare counts instead.
bool AskedFor(const ScriptedMessageService& messages, const QString& text)
{
    for (const auto& a : messages.asked) {
        if (a.text.contains(text))
            return true;
    }
    return false;
}

// Opens the main window on the fixture's parts before each test. P() and Info() go through the
// window on each call, so they reach the project it holds at that moment.
class Wizard : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        main = ShowMainWindow(parts);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a window that has already ended.
        ASSERT_FALSE(main->Ended);
    }

    TRProject& P() { return main->Project(); }
    TMeshGenerateInfo& Info() { return *P().SurEdit->GenerateInfo; }

    // A new project River1 from the sample's section file, through the title screen's entry.
    void NewFromSample()
    {
        // The count of 10 sections matters later: the undo of a division is expected to leave a
        // single range ending at section 10.
        NewFromSampleSections(*main, work + "River1.vek");
        ASSERT_EQ(P().MeshData->Count(), 10);
        ASSERT_EQ(WizardStep, 1);
    }

    void OpenSample()
    {
        // The file answer has to be queued before the command runs, because the command asks for
        // the file at once. The sample opens at step 3, so tests using it skip the survey and
        // division steps.
        messages->answerFile(CopySample());
        main->Open1Click(main->Open1);
        ASSERT_EQ(WizardStep, 3);
    }

    // Returns a copy of the calls recorded by the plan part since the window was opened, so
    // contains() tells that a call was made but not which step made it.
    QStringList PlanCalls() const { return parts.Plan->Calls; }

    TfrmMain* main = nullptr;
};

TEST_F(Wizard, TheTitleScreenClearsTheWorkFilesAndItsEntriesStartTheirCommands)
{
    // The window is already open by now, so the files are planted first and the title step is
    // shown again; their absence afterwards is then the work of ShowStep(0).
    for (const char* name : {"Surface.csv", "calcdata.txt", "calcdata.csv"})
        ASSERT_TRUE(writeBytes(bin + name, "old work file\r\n"));
    main->ShowStep(0);
    for (const char* name : {"Surface.csv", "calcdata.txt", "calcdata.csv"})
        EXPECT_FALSE(QFileInfo::exists(bin + name)) << name;
    EXPECT_EQ(main->windowTitle(), "VekS -");
    EXPECT_EQ(WizardStep, 0);
    EXPECT_TRUE(main->BBtnEnd->isVisibleTo(main));
    EXPECT_FALSE(main->BBtNext->isVisibleTo(main));
    EXPECT_FALSE(main->BBtnBack->isVisibleTo(main));
    for (QAction* item : {main->N17, main->SaveAs2, main->N18, main->N19, main->N15, main->N20})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();

    // Hover swaps each entry's picture and back.
    ASSERT_FALSE(main->HoverPicture.isNull());
    // One pixel stands for the whole picture. It has to differ between the two pictures, otherwise
    // the swap checks below would pass without any swap.
    const QRgb hover = main->HoverPicture.pixel(10, 10);
    const QRgb plain = main->PlainPicture.pixel(10, 10);
    ASSERT_NE(hover, plain);
    // Pointers to members tie each label's two handlers to the image they change, so one loop
    // covers the three entries. The numbers do not match: Label1 changes Image10, Label2 Image9
    // and Label3 Image7.
    struct Entry {
        void (TfrmMain::*enter)();
        void (TfrmMain::*leave)();
        ImageSurface* TfrmMain::*image;
    };
    for (const Entry& e : {Entry{&TfrmMain::Label1MouseEnter, &TfrmMain::Label1MouseLeave,
                                 &TfrmMain::Image10},
                           Entry{&TfrmMain::Label2MouseEnter, &TfrmMain::Label2MouseLeave,
                                 &TfrmMain::Image9},
                           Entry{&TfrmMain::Label3MouseEnter, &TfrmMain::Label3MouseLeave,
                                 &TfrmMain::Image7}}) {
        (main->*e.enter)();
        EXPECT_EQ((main->*e.image)->image().pixel(10, 10), hover);
        (main->*e.leave)();
        EXPECT_EQ((main->*e.image)->image().pixel(10, 10), plain);
    }

    // New asks for the project file, Open for the file to open, the archive entry shows its
    // dialog; all three cancelled here.
    main->Label1Click();
    // No answer is queued, so each question counts as cancelled, yet OpenedFromTitle is still set:
    // 0 by the first entry and 1 by the second.
    EXPECT_EQ(OpenedFromTitle, 0);
    main->Label2Click();
    EXPECT_EQ(OpenedFromTitle, 1);
    main->Label3Click();
    // Two file questions, one from each of the first two entries; the third opens a dialog window
    // instead and adds none.
    EXPECT_EQ(messages->fileQuestions.size(), 2);
    EXPECT_TRUE(messages->modalWindows.contains("frmOpenZip"));
    main->SpeedButton3->click();
    EXPECT_EQ(messages->modalWindows.count("frmOpenZip"), 2);
}

TEST_F(Wizard, ANewProjectWalksFromTheSurveyStepThroughTheDivision)
{
    NewFromSample();
    EXPECT_FALSE(main->BBtnBack->isEnabled());
    EXPECT_TRUE(main->ToolButton(191)->isChecked());
    EXPECT_TRUE(PlanCalls().contains("SetMode1"));

    // A section error keeps the wizard at step 1 and shows the error log.
    const QString log = work + "survey/Surface.log";
    // Next looks at the content of the log named in ErrorLogFile: with a line in it the step is
    // refused, and once it is emptied below the same click goes through, though the file still
    // exists.
    ASSERT_TRUE(writeTextLinesCrLf(log, {"line 3: a point is missing"}));
    P().MeshData->ErrorLogFile = log;
    main->BBtNext->click();
    EXPECT_EQ(WizardStep, 1);
    EXPECT_TRUE(messages->openedDocuments.contains(log));
    EXPECT_TRUE(P().SurEdit->Modified);
    ASSERT_TRUE(writeBytes(log, ""));   // the sections mended: an empty log

    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 2);
    const QString data = P().DataDir;
    EXPECT_EQ(ReadAll(data + "DivideIni/Surface.csv"), ReadAll(bin + "Surface.csv"));
    EXPECT_EQ(ReadAll(data + "DivideIni/calcdata.txt"), ReadAll(bin + "calcdata.txt"));
    // Entering step 2 opens the division dialog by itself once. The refused Next further down
    // opens it again, which is why the count there is 2.
    EXPECT_EQ(messages->modalWindows.count("frmMakeSectionHor"), 1);
    EXPECT_EQ(P().SnapshotIndex, 1);
    EXPECT_TRUE(main->BBtnBack->isEnabled());
    EXPECT_TRUE(ButtonShown(*main, 39));
    EXPECT_FALSE(ButtonShown(*main, 43));

    // No division yet: str30, the dialog again, and the wizard stays.
    Info().SetBlockNum(1);
    Info().Split[0] = 1;
    P().SurEdit->MeshGenerated = false;
    main->BBtNext->click();
    EXPECT_EQ(WizardStep, 2);
    EXPECT_TRUE(AskedFor(*messages, mainText(30)));
    EXPECT_EQ(messages->modalWindows.count("frmMakeSectionHor"), 2);
}

TEST_F(Wizard, NextFromTheDivisionRenumbersTheRangesAndBackRestoresThem)
{
    NewFromSample();
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 2);
    // Two ranges ending at survey sections 3 and 5, divided in 2 and 3.
    TMeshGenerateInfo& info = Info();
    info.SetSplitNum(2);
    // The ranges join without a gap: the second starts at 0.2, where the first ends.
    info.SplitP1 = {0.0, 0.2};
    info.SplitP2 = {0.2, 0.4};
    info.SplitID = {3, 5};
    info.Split = {2, 3};
    P().SurEdit->MeshGenerated = true;
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 3);
    // Section numbers are recounted after the division. From section 1 to 3 are 2 intervals, each
    // cut in 2, so the first range ends at 1 + 2 * 2 = 5; from 3 to 5 are 2 intervals, each cut in
    // 3, so the second ends at 5 + 2 * 3 = 11. The split counts drop to 1 because the cuts are now
    // real sections.
    EXPECT_EQ(info.SplitID, (std::vector<int32_t>{5, 11}));
    EXPECT_EQ(info.Split, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(P().SnapshotIndex, 2);
    EXPECT_EQ(P().SnapshotCount, 2);
    EXPECT_EQ(P().StepFirstSnapshot, 1);
    // The undo list starts with the renumbered state, not with the settings of step 2; those come
    // back only through the Back button.
    ASSERT_EQ(SplitIDUndoList.size(), 1u);
    EXPECT_EQ(SplitIDUndoList[0].SplitID, (std::vector<int32_t>{5, 11}));
    const QString horizon = P().DataDir + "HorizonIni/";
    EXPECT_EQ(ReadAll(horizon + "Surface.csv"), ReadAll(bin + "Surface.csv"));
    EXPECT_EQ(ReadAll(horizon + "calcdata.txt"), ReadAll(bin + "calcdata.txt"));
    for (int n : {43, 44, 45, 87, 88})
        EXPECT_TRUE(ButtonShown(*main, n)) << n;
    EXPECT_FALSE(ButtonShown(*main, 39));

    // Work files of the same two-second time as the copies: back without a question, the
    // split settings of step 2 come back and the division dialog stays shut.
    const QDateTime even = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    for (const char* name : {"Surface.csv", "calcdata.txt"}) {
        SetTime(horizon + name, even);
        SetTime(bin + name, even.addMSecs(1500));
    }
    // The counts are taken just before the click, since earlier steps have already opened the
    // dialog. Equal counts afterwards show that this Back asked nothing and opened nothing.
    const size_t asked = messages->asked.size();
    const qsizetype dialogs = messages->modalWindows.count("frmMakeSectionHor");
    main->BBtnBack->click();
    EXPECT_EQ(WizardStep, 2);
    EXPECT_EQ(messages->asked.size(), asked);
    EXPECT_EQ(info.SplitID, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(info.Split, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(messages->modalWindows.count("frmMakeSectionHor"), dialogs);

    // A changed work file asks str26: Cancel changes nothing, OK restores the copies.
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 3);
    const QByteArray kept = ReadAll(horizon + "Surface.csv");
    ASSERT_TRUE(writeBytes(bin + "Surface.csv", kept + " "));
    // Ten seconds puts the work file clearly in a later slot than its copy. Without it the rewrite
    // could fall in the same slot and Back would ask no question.
    SetTime(bin + "Surface.csv", TimeOf(horizon + "Surface.csv").addSecs(10));
    messages->answer(MsgResult::Cancel);
    main->BBtnBack->click();
    EXPECT_EQ(WizardStep, 3);
    EXPECT_TRUE(AskedFor(*messages, mainText(26)));
    // The added space is still there, which shows that Cancel left the edited work file alone
    // instead of restoring the copy first.
    EXPECT_EQ(ReadAll(bin + "Surface.csv"), kept + " ");
    EXPECT_EQ(info.SplitID, (std::vector<int32_t>{5, 11}));

    messages->answer(MsgResult::Ok);
    main->BBtnBack->click();
    EXPECT_EQ(WizardStep, 2);
    EXPECT_EQ(ReadAll(bin + "Surface.csv"), kept);
    // The restored surface is also written to the temporary folder as Surface0.csv, so that file
    // has to follow the work file on Back.
    EXPECT_EQ(ReadAll(P().TempDir + "/Surface0.csv"), kept);
    EXPECT_EQ(P().SnapshotIndex, 1);
    EXPECT_TRUE(P().SurEdit->MeshGenerated);
    EXPECT_EQ(info.SplitID, (std::vector<int32_t>{3, 5}));
    for (int n : {86, 87, 88, 89})
        EXPECT_FALSE(main->ToolButton(n)->isEnabled()) << n;
}

TEST_F(Wizard, BackToTheSurveyStepUndoesTheDivision)
{
    NewFromSample();
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 2);
    TMeshGenerateInfo& info = Info();
    info.SetSplitNum(2);
    info.SplitP1 = {0.0, 0.2};
    info.SplitP2 = {0.2, 0.9};
    info.SplitID = {3, 10};
    info.Split = {2, 3};
    // The copies carry the time of Next; a division rewrote the work files later.
    SetTime(bin + "Surface.csv", TimeOf(P().DataDir + "DivideIni/Surface.csv").addSecs(4));
    messages->answer(MsgResult::Ok);
    main->BBtnBack->click();
    EXPECT_TRUE(AskedFor(*messages, mainText(25)));
    EXPECT_EQ(WizardStep, 1);
    EXPECT_FALSE(main->BBtnBack->isEnabled());
    // Undoing the division merges the ranges into one that keeps the end of the last: section 10
    // and position 0.9 move from the second entry to the first, with a split count of 1.
    EXPECT_EQ(info.SplitNum(), 1);
    EXPECT_EQ(info.SplitID[0], 10);
    EXPECT_EQ(info.Split[0], 1);
    EXPECT_DOUBLE_EQ(info.SplitP2[0], 0.9);
    EXPECT_EQ(P().SnapshotIndex, 0);
    EXPECT_FALSE(P().SurEdit->MeshGenerated);
    EXPECT_EQ(ReadAll(bin + "Surface.csv"), ReadAll(P().DataDir + "DivideIni/Surface.csv"));
}

TEST_F(Wizard, TheSampleGoesOnToTheCasesAndBackFromThemDeletesOnlyTheirFiles)
{
    OpenSample();
    const QString data = P().DataDir;
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 4);
    EXPECT_EQ(ReadAll(data + "VerticIni/Surface.csv"), ReadAll(bin + "Surface.csv"));
    EXPECT_EQ(ReadAll(data + "VerticIni/calcdata.txt"), ReadAll(bin + "calcdata.txt"));
    EXPECT_TRUE(main->N24->isEnabled());
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 5);
    EXPECT_TRUE(QFileInfo(data + "AttrivIni/calcdata.txt").isFile());
    EXPECT_TRUE(main->Image8->isVisibleTo(main));
    EXPECT_TRUE(main->ToolBar5->isVisibleTo(main));
    EXPECT_TRUE(PlanCalls().contains("ResetAttributeUndo"));

    // Saved at step 5, the project opens at step 5 again.
    ASSERT_TRUE(main->Save1Click());
    // Two answers are queued, one for the file question and one for the message that the project
    // is already open. Both must be there before the command runs.
    messages->answerFile(P().ProjectFile);
    messages->answer(MsgResult::Yes);   // it is open already: read it again
    main->Open1Click(main->Open1);
    ASSERT_EQ(WizardStep, 5);

    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 6);
    // Entering step 6 makes the folder and file of Case1 but leaves the list empty; the list is
    // filled by the LoadCases call further down.
    EXPECT_EQ(P().ParamList->Count(), 0);
    EXPECT_TRUE(P().CasesInUse);
    EXPECT_TRUE(QFileInfo(data + "Case1/Case.dat").isFile());
    for (int n : {18, 20, 55})
        EXPECT_TRUE(ButtonShown(*main, n)) << n;
    EXPECT_TRUE(main->BBtnEnd->isVisibleTo(main));
    EXPECT_FALSE(main->BBtNext->isVisibleTo(main));

    // The cases of the step: Case1 with an attached file, Case2 without, and a case whose
    // folder lies outside the data folder.
    ASSERT_TRUE(QDir().mkpath(data + "Case2"));
    const char* const caseFiles[] = {"Property.dat", "HQ.dat",     "Case.dat",      "Case.out",
                                     "Case.out.txt", "Solver.log", "Case.full.out", "Case.chk.out"};
    // Files the sample already has in Case1 are kept and the others are filled with a dummy line,
    // so both cases hold the full set. QFile::copy does not overwrite, so Case2 must not hold them
    // beforehand.
    for (const char* name : caseFiles) {
        if (!QFileInfo::exists(data + "Case1/" + name)) {
            ASSERT_TRUE(writeBytes(data + "Case1/" + name, "x\r\n"));
        }
        ASSERT_TRUE(QFile::copy(data + "Case1/" + name, data + "Case2/" + name));
    }
    // A file outside the set above. It must survive the deletion and so keeps the folder Case1 in
    // place, while Case2, holding nothing else, disappears with its files.
    ASSERT_TRUE(writeBytes(data + "Case1/attached.csv", "keep\r\n"));
    const QString outside = work + "elsewhere/";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::copy(data + "Case1/Case.dat", outside + "Case.dat"));
    ASSERT_TRUE(P().ParamList->LoadCases(data));
    ASSERT_EQ(P().ParamList->Count(), 2);
    // Added after LoadCases, which finds the two cases in the data folder, so this third one is in
    // the list only through its path. It is the one entry expected to remain after Back.
    TRParamData* far = P().ParamList->AddCase();
    far->ParamPath = outside + "Case.dat";
    far->Modified = false;

    messages->answer(MsgResult::Ok);
    main->BBtnBack->click();
    EXPECT_TRUE(AskedFor(*messages, mainText(29)));
    EXPECT_EQ(WizardStep, 5);
    EXPECT_FALSE(P().CasesInUse);
    for (const char* name : caseFiles)
        EXPECT_FALSE(QFileInfo::exists(data + "Case1/" + name)) << name;
    EXPECT_EQ(ReadAll(data + "Case1/attached.csv"), QByteArray("keep\r\n"));
    EXPECT_FALSE(QFileInfo::exists(data + "Case2"));
    EXPECT_TRUE(QFileInfo(outside + "Case.dat").isFile());
    ASSERT_EQ(P().ParamList->Count(), 1);
    EXPECT_EQ(P().ParamList->GetCase(0), far);
    int reported = 0;
    // The final slash is cut off so that a message matches whether it names the folder or a file
    // in it. The sum must be 1: the outside folder is reported once, not once per file.
    for (const auto& a : messages->asked)
        reported += a.text.contains(outside.chopped(1)) ? 1 : 0;
    EXPECT_EQ(reported, 1);
}

TEST_F(Wizard, BackFromTheCasesWithCancelKeepsThemAndStays)
{
    OpenSample();
    for (int k = 0; k < 3; ++k)
        main->BBtNext->click();
    ASSERT_EQ(WizardStep, 6);
    ASSERT_TRUE(P().ParamList->LoadCases(P().DataDir));
    messages->answer(MsgResult::Cancel);
    main->BBtnBack->click();
    EXPECT_EQ(WizardStep, 6);
    // The flag is down although the wizard is still at step 6, so it cannot be used to tell which
    // step is shown.
    EXPECT_FALSE(P().CasesInUse);
    EXPECT_EQ(P().ParamList->Count(), 1);
    EXPECT_TRUE(QFileInfo(P().DataDir + "Case1/Case.dat").isFile());
}

TEST_F(Wizard, AStepFolderThatCannotBeWrittenKeepsTheStepAndNamesTheFile)
{
    OpenSample();
    const QString data = P().DataDir;
    // A folder in the place of the copy.
    ASSERT_TRUE(QDir().mkpath(data + "VerticIni/Surface.csv"));
    main->BBtNext->click();
    EXPECT_EQ(WizardStep, 3);
    // The exact count makes sure that one failed Next gives one message; the second attempt below
    // is then found at index 1.
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(data + "VerticIni/Surface.csv"));
    EXPECT_EQ(messages->asked[0].type, MsgType::Error);
    // The folder is removed so that the next attempt has to create it, which the read-only data
    // folder prevents.
    ASSERT_TRUE(QDir(data + "VerticIni").removeRecursively());

    // A data folder marked read-only.
    ASSERT_EQ(chmod(QFile::encodeName(data).constData(), 0555), 0);
    main->BBtNext->click();
    // The mode is put back before any check, so a failing assertion cannot leave a folder that the
    // clean-up is unable to empty. The refusal itself depends on an ordinary user, as root may
    // write regardless of the mode.
    chmod(QFile::encodeName(data).constData(), 0755);
    EXPECT_EQ(WizardStep, 3);
    ASSERT_EQ(messages->asked.size(), 2u);
    EXPECT_TRUE(messages->asked[1].text.contains(data + "VerticIni/Surface.csv"));
    EXPECT_FALSE(QFileInfo::exists(data + "VerticIni"));
}

TEST_F(Wizard, TheBottomButtonsAndTheirMenusReachEveryCommand)
{
    OpenSample();
    // The project menu in the wizard's order, with the tool lists in its sub-menu.
    QStringList items;
    for (QAction* a : main->PopupMenu1->actions()) {
        if (!a->isSeparator())
            items << a->objectName();
    }
    EXPECT_EQ(items, QStringList({"N17", "SaveAs2", "N18", "N19", "N15", "N20", "N22", "Help2",
                                  "About2", "N29", "Exit2"}));
    QStringList tools;
    for (QAction* a : main->N22->actions())
        tools << a->objectName();
    EXPECT_EQ(tools, QStringList({"N24", "N25", "N26"}));

    // Properties, About, the engine, result-tool and edit-tool lists open their windows.
    for (QAction* item : {main->N19, main->About2, main->N24, main->N25, main->N26})
        item->trigger();
    for (const char* window : {"frmProjectInfo", "frmAboutBox", "frmCalcPlugIn",
                               "frmDispPlugIn"})
        EXPECT_TRUE(messages->modalWindows.contains(window)) << window;
    // N25 and N26 open the same window, so five commands give four window names, one of them
    // twice.
    EXPECT_EQ(messages->modalWindows.count("frmDispPlugIn"), 2);

    // The viewer menu: result tools need a computed case, both need a generated grid.
    TVeksPluginItem* tool = P().PostPlugins->AddItem();
    tool->Caption = "lonplot";
    TVeksPluginItem* edit = P().PrePlugins->AddItem();
    edit->Caption = "planset";
    P().SurEdit->MeshGenerated = true;
    main->BBtnViewerClick();
    ASSERT_EQ(main->POST1->actions().size(), 1);
    EXPECT_EQ(main->POST1->actions()[0]->text(), "lonplot");
    ASSERT_EQ(main->POST2->actions().size(), 1);
    EXPECT_FALSE(main->POST1->isEnabled());
    EXPECT_TRUE(main->POST2->isEnabled());
    main->PopupMenu3->hide();
    // Any Case.out in a case folder counts as a computed case; its content is a dummy. The file
    // stays for the last opening, where only the cleared MeshGenerated flag disables both
    // submenus.
    ASSERT_TRUE(writeBytes(P().DataDir + "Case1/Case.out", "result\r\n"));
    main->BBtnViewerClick();
    EXPECT_TRUE(main->POST1->isEnabled());
    main->PopupMenu3->hide();
    P().SurEdit->MeshGenerated = false;
    main->BBtnViewerClick();
    EXPECT_FALSE(main->POST1->isEnabled());
    EXPECT_FALSE(main->POST2->isEnabled());
    // The views of the river are reached from the viewer menu.
    for (QAction* view : {main->mOverView, main->mLengView, main->mSerfaceView,
                          main->mDmPointView})
        EXPECT_TRUE(main->PopupMenu3->actions().contains(view)) << view->objectName().toStdString();
    main->PopupMenu3->hide();

    // The annotation-layer mode hides Back and puts End over Next; the grid-data mode returns.
    main->N32->trigger();
    EXPECT_EQ(main->EditSubMode, 1);
    EXPECT_FALSE(main->BBtnBack->isVisibleTo(main));
    EXPECT_TRUE(main->BBtnEnd->isVisibleTo(main));
    for (int n : {7, 85, 63})
        EXPECT_TRUE(ButtonShown(*main, n)) << n;
    main->N31Click();   // without sender: the step's screen is not drawn again
    EXPECT_EQ(main->EditSubMode, 0);
    EXPECT_TRUE(main->BBtnBack->isVisibleTo(main));
    EXPECT_FALSE(ButtonShown(*main, 43));
    main->N31->trigger();
    EXPECT_TRUE(ButtonShown(*main, 43));
    EXPECT_EQ(WizardStep, 3);

    // The log command says when no case has a log, and shows the first one that has.
    main->mCompLog->trigger();
    EXPECT_TRUE(AskedFor(*messages, mainText(56)));
    EXPECT_TRUE(main->Timer1->isActive());
    const QString log = P().DataDir + "Case1/Solver.log";
    ASSERT_TRUE(writeBytes(log, "run log\r\n"));
    QString shown;
    // The callback replaces the real log window and only notes the path. As no window is opened,
    // the timer handler called below finds none and stops the timer.
    P().ShowLogWindow = [&](const QString& path) { shown = path; };
    main->mCompLog->trigger();
    // Both paths are made canonical because the same file may be spelled differently, for instance
    // through a link or a doubled slash.
    EXPECT_EQ(QFileInfo(shown).canonicalFilePath(), QFileInfo(log).canonicalFilePath());
    // The refresh stops once no log window is open any more.
    main->Timer1Timer();
    EXPECT_FALSE(main->Timer1->isActive());
}

TEST_F(Wizard, TheEndButtonClosesOnlyAfterASaveThatSaved)
{
    OpenSample();
    P().SurEdit->Modified = true;
    messages->answer(MsgResult::Yes);
    // The read-only folder makes the save fail after the answer Yes, and the window must then stay
    // open. Cancel also keeps it open, and No closes it without saving.
    ASSERT_EQ(chmod(QFile::encodeName(P().DataDir).constData(), 0555), 0);
    main->BBtnEndClick();
    chmod(QFile::encodeName(P().DataDir).constData(), 0755);
    EXPECT_FALSE(main->Ended);
    messages->answer(MsgResult::Cancel);
    main->Exit2->trigger();
    EXPECT_FALSE(main->Ended);
    messages->answer(MsgResult::No);
    main->BBtnEndClick();
    EXPECT_TRUE(main->Ended);
}

TEST_F(Wizard, ThePlanPictureLaysTheLayersOverEachOther)
{
    OpenSample();
    main->Image1->fill(Qt::white);
    main->Image2->fill(Qt::white);
    main->Image3->fill(Qt::white);
    // A layer moved in the panel is laid where it shows.
    main->Image2->move(10, 20);
    // One coloured pixel per layer on white shows where the layer lands: pixel 5,5 of a layer at
    // 10,20 belongs at 15,25 of the picture. Image3 is checked against its own position.
    main->Image2->image().setPixel(5, 5, qRgb(0, 0, 255));
    main->Image3->image().setPixel(6, 5, qRgb(255, 0, 0));
    const QString target = work + "plan";
    messages->answerFile(target + ".png");
    main->N15->trigger();
    // The answer named a .png file, but the picture is written under the same name with the ending
    // .bmp, and no .png appears.
    const QImage picture(target + ".bmp");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), main->Panel2->size());
    const QPoint origin = main->Image2->pos();
    EXPECT_EQ(picture.pixel(origin + QPoint(5, 5)), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(main->Image3->pos() + QPoint(6, 5)), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(origin + QPoint(7, 5)), qRgb(255, 255, 255));
    EXPECT_FALSE(QFileInfo::exists(target + ".png"));

    // A picture that cannot be written is reported with its name.
    ASSERT_TRUE(QDir().mkpath(work + "taken.bmp"));
    messages->answerFile(work + "taken.bmp");
    main->N15->trigger();
    // One message in total also shows that the first, successful picture raised none.
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(work + "taken.bmp"));
}

}  // namespace

namespace {

// A new user chooses any bundled engine and shows results with both plot tools at once: the
// shipped settings of both languages register them with files the build installs.
TEST(ShippedSettings, RegisterTheThreeEnginesAndBothPlotToolsInBothLanguages)
{
    for (const char* language : {"jp", "en"}) {
        const IniFile ini(QStringLiteral(VEKS_SETTINGS_DIR) + "/VekS_" + language + ".ini");
        QStringList engines, tools;
        // Sections are read as PlugIn1, PlugIn2 and so on until one has no PlugTyp, where the
        // default -1 ends the loop. A gap in the numbering would hide the entries after it.
        for (int n = 1;; ++n) {
            const QString section = QStringLiteral("PlugIn%1").arg(n);
            const int type = ini.readInteger(section, "PlugTyp", -1);
            if (type < 0)
                break;
            const QString caption = ini.readString(section, "Caption", QString());
            const QString program = QStringLiteral(VEKS_BIN_DIR) + "/"
                                    + ini.readString(section, "ExePath", QString());
            EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
            if (type == 0) {
                engines << caption;
                EXPECT_TRUE(program.contains(QStringLiteral("/Solver/%1/").arg(language)));
                // An unset key leaves only the folder in the path, which isFile refuses, so both
                // settings must name a real file.
                for (const char* key : {"InitSet", "AttrSet"}) {
                    const QString file = QStringLiteral(VEKS_BIN_DIR) + "/"
                                         + ini.readString(section, key, QString());
                    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
                }
            } else if (type == 1) {
                tools << caption;
            }
        }
        // The lists are compared in order, so the numbering of the sections in the settings
        // counts, not just their presence.
        EXPECT_EQ(engines, QStringList({"VekSolver", "mixsolve", "bedsolve"})) << language;
        EXPECT_EQ(tools, QStringList({"lonplot", "xsplot"})) << language;
        EXPECT_EQ(ini.readString("System", "CalcCur", QString()), "VekSolver");
        EXPECT_FALSE(ini.readString("System", "Comment", QString()).isEmpty());
    }
}

}  // namespace

namespace {

// A fixture of its own because RealCaseRun is set before the window is opened, while the Wizard
// fixture opens it in SetUp.
class RunBanner : public MainFixture {};

// A run holds the window under its banner, and its end says so in the guide band.
TEST_F(RunBanner, TheGuideBandShowsTheRunAndItsEnd)
{
    parts.RealCaseRun = true;
    TfrmMain* main = ShowMainWindow(parts);
    messages->answerFile(CopySample());
    main->Open1Click(main->Open1);
    ASSERT_EQ(WizardStep, 3);
    // Draws a title and text in the guide band and returns a copy of the picture, giving a
    // reference to compare with later without reading the text back.
    auto banner = [&](int title, int text) {
        main->DrawGuide(mainText(title), mainText(text), -1);
        return main->Image5->image().copy();
    };
    const QImage running = banner(23, 24);
    const QImage ended = banner(15, 16);
    // The band is set back to its normal content and checked to differ, so the match after
    // LockForRun cannot come from the reference drawing itself.
    main->DrawGuide();
    ASSERT_NE(main->Image5->image(), running);
    main->LockForRun();
    EXPECT_EQ(main->Image5->image(), running);
    EXPECT_FALSE(main->BBtnSave->isEnabled());
    // The timer handler is called directly with no run going, so it takes the run as ended, shows
    // the end banner and enables the buttons again.
    main->Timer4Timer();
    EXPECT_EQ(main->Image5->image(), ended);
    EXPECT_TRUE(main->BBtnSave->isEnabled());
}

}  // namespace

namespace {

class EditTools : public MainFixture {};

// The viewer menu's edit tools get the hand-over file and start in their own folder.
TEST_F(EditTools, AnEditToolGetsPreIniAndStarts)
{
    TfrmMain* main = ShowMainWindow(parts);
    messages->answerFile(CopySample());
    main->Open1Click(main->Open1);
    const QString folder = work + "tool/";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The script writes ran.txt by a relative name, so the file appears in this folder only if the
    // tool is started with the folder as its working directory.
    ASSERT_TRUE(writeBytes(folder + "edit", "#!/bin/sh\necho ran > ran.txt\n"));
    ASSERT_TRUE(QFile::setPermissions(folder + "edit", QFile::ReadOwner | QFile::WriteOwner
                                                           | QFile::ExeOwner));
    TVeksPluginItem* tool = main->Project().PrePlugins->AddItem();
    tool->Caption = "edit";
    tool->ExePath = folder + "edit";
    // The edit tools submenu is enabled only with a generated grid, and a disabled entry would not
    // start the tool.
    main->Project().SurEdit->MeshGenerated = true;
    main->BBtnViewerClick();
    ASSERT_EQ(main->POST2->actions().size(), 1);
    main->POST2->actions()[0]->trigger();
    main->PopupMenu3->hide();
    QStringList pre;
    ASSERT_TRUE(readTextLines(bin + "Pre/Pre.ini", pre));
    EXPECT_EQ(pre.value(0), "Sample");
    // The tool runs as a separate process, so its file is awaited in up to 100 pauses of 50 ms, 5
    // seconds in all, and the loop ends as soon as it appears.
    for (int waited = 0; waited < 100 && !QFileInfo::exists(folder + "ran.txt"); ++waited)
        QThread::msleep(50);
    EXPECT_TRUE(QFileInfo::exists(folder + "ran.txt"));
}

}  // namespace
