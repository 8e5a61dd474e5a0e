// What a first user meets on a copy of the sample: closing and opening projects, files that
// are no project, New from a damaged section file, and the modified marks around a save.

#include "MainTestSupport.h"

#include "LangText.h"
#include "TFormSet.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmMain.h"
#include "TfrmCompDlg.h"
#include "TfrmNewDlg.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>

namespace {

// Every file below a folder with the hash of its bytes, by relative path.
std::map<QString, QByteArray> Hashes(const QString& folder)
{
    // Keyed by relative path, so comparing two maps also reveals files added or removed. Empty
    // folders do not appear, and a file rewritten with the same bytes looks unchanged.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[QDir(folder).relativeFilePath(file)] =
            QCryptographicHash::hash(ReadAll(file), QCryptographicHash::Sha256);
    }
    return files;
}

// Names below the program's folder, checked first as present and later as removed.
const char* const WorkFiles[] = {"Surface.csv", "calcdata.txt", "calcdata.csv"};

// Starts the main window without a project, as a first user finds it; tests that need one call
// OpenSample.
class FirstUser : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        main = ShowMainWindow(parts);
        ASSERT_FALSE(main->Ended);
    }

    // Opens the copy through the Open command, with the file question answered beforehand. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    QString OpenSample()
    {
        const QString vek = CopySample();
        messages->answerFile(vek);
        main->Open1Click(main->Open1);
        EXPECT_EQ(main->Project().MeshData->Count(), 10);
        return vek;
    }

    void AnswerNewDialog(const QString& source)
    {
        // The handler runs only when the dialog is shown, after this function has returned, so it
        // captures the path by copy. It answers one showing.
        messages->answerDialog([=](QDialog& d) {
            auto& dialog = static_cast<TfrmNewDlg&>(d);
            dialog.Edit1->setText(source);
            dialog.Button2->click();
            return dialog.result();
        });
    }

    // The messages shown so far whose text holds the given text.
    int MessagesNaming(const QString& text) const
    {
        int n = 0;
        for (const auto& a : messages->asked)
            n += a.text.contains(text) ? 1 : 0;
        return n;
    }

    TfrmMain* main = nullptr;
};

TEST_F(FirstUser, CloseProjectAnsweredNoLeavesNoProjectBehind)
{
    const QString vek = OpenSample();
    // The reference stays good through closing and opening, since both work on the main window's
    // one project object.
    TRProject& p = main->Project();
    // An unsaved change makes the close ask, and the No below must discard it without touching the
    // files.
    p.SurEdit->Modified = true;
    const auto before = Hashes(work + "projects");
    messages->answer(MsgResult::No);
    main->N20Click();

    EXPECT_EQ(main->windowTitle(), "VekS -");
    for (QAction* item : {main->Save1, main->SaveAs1, main->mCompDlg, main->mCompCase,
                          main->Property1})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    for (int n : {3, 20, 18, 12})
        EXPECT_FALSE(main->ToolButton(n)->isEnabled()) << n;
    EXPECT_TRUE(p.ProjectFile.isEmpty());
    EXPECT_TRUE(p.DataDir.isEmpty());
    EXPECT_EQ(p.MeshData->Count(), 0);
    EXPECT_EQ(p.ParamList->Count(), 0);
    EXPECT_EQ(p.CalcData->NodeCount, 0);
    EXPECT_FALSE(p.IsModified());

    // What the title screen still lets a hand reach writes nothing of the closed project.
    EXPECT_FALSE(main->Save1Click());
    main->FormClose();
    EXPECT_EQ(Hashes(work + "projects"), before);

    // The closed project opens again without being taken for an open one.
    messages->answerFile(vek);
    // Counted after the close, so one more question during the opening would show as a difference.
    const std::size_t asked = messages->asked.size();
    main->Open1Click(main->Open1);
    EXPECT_EQ(messages->asked.size(), asked);
    EXPECT_EQ(p.MeshData->Count(), 10);
    EXPECT_EQ(main->windowTitle(), "VekS - " + work + "projects/Sample");
}

// One way to spoil a project file: the function takes the sample's bytes and returns those to
// write in their place.
struct NotAProject {
    const char* name;
    std::function<QByteArray(const QByteArray& sample)> bytes;
};

class FilesThatAreNoProject : public FirstUser,
                              public testing::WithParamInterface<NotAProject> {};

TEST_P(FilesThatAreNoProject, OpenRefusesThemWithOneErrorAndWritesNothing)
{
    const QString vek = CopySample();
    const QByteArray sample = ReadAll(vek);
    // Only the project file is spoiled; the data folder beside it stays whole, so the refusal must
    // come from the file itself.
    ASSERT_TRUE(writeBytes(vek, GetParam().bytes(sample)));
    // Taken after the spoiling, so that the comparison shows only what the Open command wrote.
    const auto before = Hashes(work + "projects");
    const QString title = main->windowTitle();
    // Whatever is asked is answered OK: nothing may come of it.
    for (int k = 0; k < 4; ++k)
        messages->answer(MsgResult::Ok);
    messages->answerFile(vek);
    main->Open1Click(main->Open1);

    // Four answers are queued, but just one question may be asked; the spare ones keep a further
    // question from going unanswered.
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].type, MsgType::Error);
    EXPECT_TRUE(messages->asked[0].text.contains(vek)) << messages->asked[0].text.toStdString();
    EXPECT_FALSE(messages->asked[0].caption.isEmpty());
    EXPECT_EQ(Hashes(work + "projects"), before);
    EXPECT_EQ(main->windowTitle(), title);
    EXPECT_EQ(main->Project().MeshData->Count(), 0);
}

// Covers a file that is too short, one with no structure, and one that is intact but for an added
// line, which a reader that stops at the last expected line would accept.
INSTANTIATE_TEST_SUITE_P(
    FirstUser, FilesThatAreNoProject,
    testing::Values(
        NotAProject{"CutTo20Bytes", [](const QByteArray& s) { return s.left(20); }},
        NotAProject{"RandomBytes",
                    [](const QByteArray&) {
                        QByteArray bytes(3000, '\0');
                        // The fixed seed gives the same bytes on every run, so a failure can be
                        // repeated.
                        QRandomGenerator random(27);
                        for (char& c : bytes)
                            c = char(random.bounded(256));
                        return bytes;
                    }},
        NotAProject{"SixLines", [](const QByteArray& s) { return s + "more\r\n"; }}),
    [](const testing::TestParamInfo<NotAProject>& info) { return info.param.name; });

TEST_F(FirstUser, NewFromASectionFileCutShortNamesTheLineAndKeepsNoGridOfTheProjectBefore)
{
    OpenSample();
    TRProject& p = main->Project();
    // The work files of the open sample, as its first edit or run leaves them.
    ASSERT_TRUE(p.RegenerateGrid(0));
    for (const char* name : WorkFiles)
        ASSERT_TRUE(QFileInfo(bin + name).isFile()) << name;
    ASSERT_GT(p.CalcData->NodeCount, 0);

    QDir().mkpath(work + "source");
    const QString cut = work + "source/cut.csv";
    // The cut is made by bytes, not lines, so the file may end in the middle of a value.
    ASSERT_TRUE(writeBytes(
        cut, ReadAll(QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.file/Surface.csv").left(3000)));
    messages->answerFile(work + "River.vek");
    AnswerNewDialog(cut);
    main->New1Click();   // the dialog's second showing is not answered: Cancel

    // The reading errors reach the user as a log opened as a document, so the test reads that file
    // and not a message.
    ASSERT_EQ(messages->openedDocuments.size(), 1u);
    QStringList log;
    ASSERT_TRUE(readTextLines(messages->openedDocuments[0], log));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.join('\n').contains(cut)) << log.join('\n').toStdString();
    EXPECT_TRUE(log.join('\n').contains("15")) << log.join('\n').toStdString();
    // The failed New must not leave the sample's grid behind, neither in memory nor in the work
    // files, where it could pass for the new project's.
    EXPECT_EQ(p.CalcData->NodeCount, 0);
    EXPECT_EQ(p.CalcData->NI, 0);
    for (const char* name : WorkFiles)
        EXPECT_FALSE(QFileInfo::exists(bin + name)) << name;
    // The chosen name was only an answer to the file question; no project file may exist after a
    // New that failed.
    EXPECT_FALSE(QFileInfo::exists(work + "River.vek"));
}

TEST_F(FirstUser, NewWhoseGridCannotBeGeneratedLeavesAnEmptyGridAndOneMessage)
{
    OpenSample();
    TRProject& p = main->Project();
    ASSERT_TRUE(p.RegenerateGrid(0));
    // One section reads without an error, but no grid can be made of it.
    QStringList lines;
    ASSERT_TRUE(readTextLines(QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.file/Surface.csv",
                              lines));
    QDir().mkpath(work + "source");
    const QString one = work + "source/one.csv";
    // A section takes six lines of this file, so the first six hold one section, as the first 18
    // hold three in the test of a new project below.
    ASSERT_TRUE(writeTextLinesCrLf(one, lines.mid(0, 6)));
    messages->answerFile(work + "One.vek");
    AnswerNewDialog(one);
    // Messages of the opening and the first grid are already counted here, so the difference
    // belongs to New alone.
    const std::size_t asked = messages->asked.size();
    main->New1Click();

    ASSERT_EQ(messages->asked.size(), asked + 1);
    const auto& shown = messages->asked.back();
    EXPECT_EQ(shown.caption,
              GetLangText(QStringLiteral("meshGenerate"), QStringLiteral("str11")));
    // If the language text were missing and came back empty, the comparison above could pass with
    // an empty caption, so this is checked separately.
    EXPECT_FALSE(shown.caption.isEmpty());
    EXPECT_EQ(p.CalcData->NodeCount, 0);
    for (const char* name : {"calcdata.txt", "calcdata.csv"})
        EXPECT_FALSE(QFileInfo::exists(bin + name)) << name;
}

TEST_F(FirstUser, SaveLeavesNothingToAskAbout)
{
    OpenSample();
    TRProject& p = main->Project();
    // Marks the survey edit, the sections and a case as changed, so a save that clears only some
    // of the marks is caught.
    p.CasesInUse = true;
    p.SurEdit->Modified = true;
    p.MeshData->Modified = true;
    p.ParamList->GetCase(0)->Modified = true;
    ASSERT_TRUE(main->Save1Click());
    EXPECT_FALSE(p.IsModified());
    // The refresh after a save marks nothing that did not change.
    main->Open1Click(nullptr);
    EXPECT_FALSE(p.IsModified());
    const std::size_t asked = messages->asked.size();
    // With nothing modified, closing the project must go through without a question.
    main->N20Click();
    EXPECT_EQ(messages->asked.size(), asked);
}

TEST_F(FirstUser, NewProjectNeedsNoSaveRightAfterItWasMade)
{
    QStringList lines;
    ASSERT_TRUE(readTextLines(QStringLiteral(VEKS_SAMPLE_DIR) + "/Sample.file/Surface.csv",
                              lines));
    QDir().mkpath(work + "source");
    const QString source = work + "source/river.csv";
    ASSERT_TRUE(writeTextLinesCrLf(source, lines.mid(0, 18)));
    messages->answerFile(work + "River.vek");
    AnswerNewDialog(source);
    main->New1Click();
    // 18 lines at six to a section make three, which shows that New read the source before the
    // modified marks are judged.
    ASSERT_EQ(main->Project().MeshData->Count(), 3);
    EXPECT_FALSE(main->Project().IsModified());
    ASSERT_TRUE(main->Save1Click());
    EXPECT_FALSE(main->Project().IsModified());
}

TEST_F(FirstUser, SmallTextsOfTheFirstSession)
{
    // The project dialogs start in the user's folder, not among the program's files.
    messages->answerFile(QString());
    main->New1Click();
    ASSERT_EQ(messages->saveQuestions.size(), 1u);
    EXPECT_EQ(messages->saveQuestions[0].folder, QDir::homePath());

    // The new-project dialog labels its fields.
    TfrmNewDlg& dialog = *forms->frmNewDlg;
    dialog.FormShow();
    // A label's buddy is the field that its shortcut key moves the focus to.
    EXPECT_EQ(dialog.Label2->buddy(), dialog.Edit1);
    EXPECT_EQ(dialog.Label1->buddy(), dialog.ComboBox1);
    EXPECT_FALSE(dialog.Label2->text().isEmpty());

    // The run dialog's caption keeps the blank before the engine's name.
    OpenSample();
    forms->frmCompDlg->FormShow();
    EXPECT_EQ(forms->frmCompDlg->windowTitle(),
              GetLangText("CompDlg", "str1") + " VekSolver");
    // The first check ties the caption to the language text; this one pins the dash and a single
    // blank. With a text of "Run -" the title is "Run - VekSolver", while a text ending in a blank
    // would give two and fail here.
    EXPECT_TRUE(forms->frmCompDlg->windowTitle().endsWith("- VekSolver"));
}

}  // namespace
