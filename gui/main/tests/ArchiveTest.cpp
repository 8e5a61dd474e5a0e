/*
 * Drives project export and import through the main window and compares what is left on disk and
 * on screen with what is expected. The fixture shows a fresh window, and its helpers open a
 * renamed sample, export it and import an archive into a folder. Answers to dialogs are queued in
 * messages before the action that asks for them, and messages->asked then holds the questions and
 * errors that came up. Archives come from an export, from crafted files in the test data or from
 * ZipWriter. The last two tests drive the import dialog and the about box directly.
 */
#include "MainTestSupport.h"

#include "LabeledEdit.h"
#include "LangText.h"
#include "Rprj.h"
#include "TFormSet.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TextFile.h"
#include "TfrmAboutBox.h"
#include "TfrmMain.h"
#include "TfrmOpenZip.h"
#include "VekSVersion.h"
#include "ZipReader.h"
#include "ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QApplication>

#include <map>

namespace {

// Maps each path below folder, relative to it, to its content. Folders and hidden files get a key
// too, so even a new empty folder makes two snapshots differ.
std::map<QString, QByteArray> Snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[QDir(folder).relativeFilePath(file)] = ReadAll(file);
    }
    return files;
}

// The names in the order in which the archive lists them. An archive that can't be opened is
// reported as a failure, but the caller goes on with whatever entries the reader gives.
QStringList EntryNames(const QString& archive)
{
    ZipReader zip;
    EXPECT_TRUE(zip.Open(archive)) << zip.ErrorText().toStdString();
    QStringList names;
    for (const auto& e : zip.Entries())
        names << e.name;
    return names;
}

class Archive : public MainFixture {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can use main without
    // checking it.
    void SetUp() override
    {
        MainFixture::SetUp();
        main = ShowMainWindow(parts);
        ASSERT_FALSE(main->Ended);
    }

    // The sample as p/River1.vek with its data folder, opened.
    QString OpenRiver1()
    {
        const QString sample = CopySample("p");
        const QString vek = work + "p/River1.vek";
        EXPECT_TRUE(QFile::rename(sample, vek));
        // The data folder takes the new base name together with the project file, so that
        // River1.vek still has its River1.file beside it.
        EXPECT_TRUE(QDir().rename(work + "p/Sample.file", work + "p/River1.file"));
        // The answer has to wait in the queue before the click, because the click itself asks for
        // the file.
        messages->answerFile(vek);
        main->Open1Click(main->Open1);
        EXPECT_EQ(main->Project().MeshData->Count(), 10);
        return vek;
    }

    // Returns the path whether or not an archive was written, so that a test can write the call
    // and the path in one line and check the file itself.
    QString Export(const QString& archive)
    {
        messages->answerFile(archive);
        main->N18->trigger();
        return archive;
    }

    // Answers the import dialog with an archive and a folder.
    void AnswerImport(const QString& archive, const QString& folder)
    {
        // The answer runs only when Label3Click opens the dialog, after this method has returned.
        // The strings are therefore captured by copy.
        messages->answerDialog([=](QDialog& d) {
            // The cast is unchecked: the next dialog to open after this call has to be the import
            // dialog.
            auto& dialog = static_cast<TfrmOpenZip&>(d);
            dialog.LabeledEdit1->setText(archive);
            dialog.LabeledEdit2->setText(folder);
            dialog.Button3->click();
            return dialog.result();
        });
    }

    // A crafted archive from the test data folder, whose path the build passes in as a macro.
    static QString Fixture(const char* name)
    {
        return QStringLiteral(VEKS_MAIN_TEST_DATA) + "/" + QLatin1String(name);
    }

    TfrmMain* main = nullptr;
};

TEST_F(Archive, ExportPacksTheProjectAtTheTopLevelAndTouchesNothingElse)
{
    OpenRiver1();
    // A folder of the project's data folder's name elsewhere stays as it is.
    ASSERT_TRUE(QDir().mkpath(work + "River1.file"));
    ASSERT_TRUE(writeBytes(work + "River1.file/mine.txt", "mine\r\n"));
    // The save comes before the snapshot, so whatever it writes counts in both snapshots and only
    // the export's own effects can differ.
    ASSERT_TRUE(main->Save1Click());
    const auto before = Snapshot(work);
    const QString archive = Export(work + "out.zip");
    ASSERT_TRUE(QFileInfo(archive).isFile());
    auto after = Snapshot(work);
    // The archive lies inside the folder being compared, so it is the one difference allowed.
    after.erase("out.zip");
    EXPECT_EQ(after, before);

    const QStringList names = EntryNames(archive);
    // The project file has to be the first entry. On an empty list value(0) gives an empty string,
    // so an empty archive fails here instead of stopping the program.
    EXPECT_EQ(names.value(0), "River1.vek");
    EXPECT_TRUE(names.contains("River1.file/"));
    for (const char* name : {"River1.file/Surface.csv", "River1.file/Case1/Case.dat",
                             "River1.file/DivideIni/Surface.csv"})
        EXPECT_TRUE(names.contains(name)) << name;
    for (const QString& name : names)
        EXPECT_TRUE(name == "River1.vek" || name.startsWith("River1.file/")) << name.toStdString();
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(Archive, AFailedExportLeavesNoArchiveAndNamesIt)
{
    OpenRiver1();
    // The target's parent folder doesn't exist. The export has to fail without creating it, and
    // its single error has to show the full path.
    const QString archive = work + "no-such-folder/River1.zip";
    Export(archive);
    EXPECT_FALSE(QFileInfo::exists(work + "no-such-folder"));
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(archive));
    EXPECT_EQ(messages->asked[0].type, MsgType::Error);
}

TEST_F(Archive, ImportOpensTheProjectItWroteIntoAnEmptyOrAnOccupiedFolder)
{
    OpenRiver1();
    const QString archive = Export(work + "River1.zip");
    ASSERT_TRUE(QFileInfo(archive).isFile());

    // The second pass puts a foreign A.vek into the folder first. It sorts before River1.vek, so
    // an import that opened the first project found in the folder, not the one it unpacked, would
    // show the wrong title.
    for (const bool occupied : {false, true}) {
        const QString folder = work + (occupied ? "occupied" : "empty");
        ASSERT_TRUE(QDir().mkpath(folder));
        if (occupied)
            ASSERT_TRUE(writeBytes(folder + "/A.vek", "VekS\r\n"));
        AnswerImport(archive, folder);
        main->Label3Click();
        // The title shows the whole path without the ".vek" ending, which tells the unpacked copy
        // from the project in "p" that was open before.
        EXPECT_EQ(main->windowTitle(), "VekS - " + folder + "/River1") << occupied;
        EXPECT_EQ(main->Project().MeshData->Count(), 10);
        EXPECT_EQ(ReadAll(folder + "/River1.file/Surface.csv"),
                  ReadAll(work + "p/River1.file/Surface.csv"));
        EXPECT_EQ(WizardStep, 3);
    }

    // Once more into the same folder: one question with the count; No writes nothing.
    const QString folder = work + "empty";
    // The file gets content that the archive doesn't have, so an overwrite would show in the last
    // check.
    ASSERT_TRUE(writeBytes(folder + "/River1.file/Surface.csv", "mine\r\n"));
    // Only questions that come after this point count, so the check below asks for exactly one
    // more.
    const size_t asked = messages->asked.size();
    messages->answer(MsgResult::No);
    AnswerImport(archive, folder);
    main->Label3Click();
    ASSERT_EQ(messages->asked.size(), asked + 1);
    // Folder entries end in "/" and are left out by the pattern: River1.file/Surface.csv counts,
    // River1.file/ does not. The question has to show this number of files.
    const int files = int(EntryNames(archive).filter(QRegularExpression("[^/]$")).size());
    EXPECT_TRUE(messages->asked.back().text.contains(QString::number(files)))
        << messages->asked.back().text.toStdString();
    EXPECT_EQ(ReadAll(folder + "/River1.file/Surface.csv"), QByteArray("mine\r\n"));
}

// An entry that would land outside the chosen folder makes the import refuse the archive as a
// whole, with one message that shows the entry's name.
TEST_F(Archive, AnEntryLeavingTheFolderWritesNothingAndIsNamed)
{
    struct Crafted {
        const char* archive;
        const char* entry;
    };
    for (const Crafted& c : {Crafted{"dotdot.zip", "../evil.txt"},
                             Crafted{"absolute.zip", "/abs.txt"},
                             Crafted{"link.zip", "River1.file/link"}}) {
        // Each archive gets its own empty folder, so what one leaves behind can't hide in the
        // check of the next.
        const QString folder = work + "into-" + c.archive;
        ASSERT_TRUE(QDir().mkpath(folder));
        const size_t asked = messages->asked.size();
        AnswerImport(Fixture(c.archive), folder);
        main->Label3Click();
        EXPECT_TRUE(QDir(folder).isEmpty()) << c.archive;
        // From work/into-dotdot.zip the entry "../evil.txt" leads to work/evil.txt, one level
        // above the chosen folder.
        EXPECT_FALSE(QFileInfo::exists(work + "evil.txt"));
        ASSERT_EQ(messages->asked.size(), asked + 1) << c.archive;
        EXPECT_TRUE(messages->asked.back().text.contains(QLatin1String(c.entry))) << c.archive;
        // This is the title while no project is open.
        EXPECT_EQ(main->windowTitle(), "VekS -");
    }
    EXPECT_FALSE(QFileInfo::exists("/abs.txt"));

    // A link in the folder that an entry's path would pass through.
    const QString outside = work + "outside";
    const QString folder = work + "linked";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(folder));
    // With this link in place, River1.file/Surface.csv would be written into the outside folder
    // although the entry's name looks harmless.
    ASSERT_TRUE(QFile::link(outside, folder + "/River1.file"));
    OpenRiver1();
    const QString archive = Export(work + "River1.zip");
    AnswerImport(archive, folder);
    main->Label3Click();
    EXPECT_TRUE(QDir(outside).isEmpty());
    // The project file's own path doesn't pass through the link, yet it must be missing too: the
    // refusal has to come before the first file is written.
    EXPECT_FALSE(QFileInfo::exists(folder + "/River1.vek"));
}

TEST_F(Archive, AnArchiveWithoutAProjectOpensNothingAndSaysSo)
{
    const QString folder = work + "notes";
    ASSERT_TRUE(QDir().mkpath(folder));
    // A project that was in the folder before must not be opened in place of the one the archive
    // lacks.
    ASSERT_TRUE(writeBytes(folder + "/Other.vek", "VekS\r\n"));
    AnswerImport(Fixture("novek.zip"), folder);
    main->Label3Click();
    // The archive is unpacked all the same; what fails is only the opening afterwards.
    EXPECT_TRUE(QFileInfo(folder + "/notes.txt").isFile());
    EXPECT_EQ(main->windowTitle(), "VekS -");
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(
        GetLangText(QStringLiteral("Archive"), QStringLiteral("str6"))));
}

TEST_F(Archive, AnArchivedFileThatIsNoProjectIsRefusedAndOpensNothing)
{
    const QString archive = work + "bad.zip";
    {
        // The block ends the writer's life before the import opens the same file.
        ZipWriter zip;
        ASSERT_TRUE(zip.Open(archive));
        // The blank after \x02 also ends the hex escape, which would otherwise take in following
        // hex digits.
        ASSERT_TRUE(zip.AddDeflated("Bad.vek", QByteArray("\x01\x02 not a project")));
        ASSERT_TRUE(zip.AddDeflated("Bad.file/notes.txt", "notes\r\n"));
        ASSERT_TRUE(zip.Close());
    }
    const QString folder = work + "bad";
    ASSERT_TRUE(QDir().mkpath(folder));
    AnswerImport(archive, folder);
    main->Label3Click();
    EXPECT_EQ(main->windowTitle(), "VekS -");
    EXPECT_EQ(main->Project().MeshData->Count(), 0);
    ASSERT_FALSE(messages->asked.empty());
    // The last message has to name the refused project file, not just the archive it came from.
    EXPECT_TRUE(messages->asked.back().text.contains("Bad.vek"))
        << messages->asked.back().text.toStdString();
}

TEST_F(Archive, TheImportDialogKeepsTheFocusOnTheFirstFieldThatNamesNothing)
{
    TfrmOpenZip& dialog = *forms->frmOpenZip;
    // The dialog is shown here without the main window, so FormShow is called by hand first.
    dialog.FormShow();
    dialog.show();
    dialog.LabeledEdit1->setText(work + "missing.zip");
    dialog.LabeledEdit2->setText(work);
    dialog.Button3->click();
    EXPECT_TRUE(dialog.isVisible());
    // focusWidget() gives the child that would have the focus inside this dialog, so the check
    // holds even if the window is not the active one.
    EXPECT_EQ(dialog.focusWidget(), dialog.LabeledEdit1->edit());
    // Two bytes are enough for the dialog, which lets this file pass below. It checks that the
    // archive exists, not that it can be read.
    ASSERT_TRUE(writeBytes(work + "present.zip", "PK"));
    dialog.LabeledEdit1->setText(work + "present.zip");
    dialog.LabeledEdit2->setText(work + "no-such-folder");
    dialog.Button3->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.LabeledEdit2->edit());
    GrabScreen(dialog, "TfrmOpenZip");
    dialog.LabeledEdit2->setText(work);
    dialog.Button3->click();
    EXPECT_EQ(dialog.result(), 1);
    // Once both fields name something that exists, the dialog hands the two paths over through the
    // project.
    EXPECT_EQ(main->Project().ZipFile, work + "present.zip");
    EXPECT_EQ(main->Project().UnzipFolder, work);
}

TEST_F(Archive, TheAboutBoxShowsTheVersionTextsAndTheSystemComment)
{
    // Set before the box is shown, since the box has to display it from then on.
    main->Project().SystemComment = "Installed for the river office";
    TfrmAboutBox& box = *forms->frmAboutBox;
    box.show();
    EXPECT_EQ(box.ProductName->text(), QStringLiteral(VEKS_FILE_DESCRIPTION));
    EXPECT_EQ(box.Version->text(), QStringLiteral(VEKS_VERSION));
    // Pins the version itself: raising VEKS_VERSION means changing this line as well.
    EXPECT_EQ(QStringLiteral(VEKS_VERSION), "1.1.0");
    EXPECT_EQ(box.Comments->text(), "Installed for the river office");
    EXPECT_FALSE(box.MakeDate->text().isEmpty());
    GrabScreen(box, "TfrmAboutBox");
    box.OKButton->click();
    EXPECT_EQ(box.result(), 1);
    main->About2->trigger();
    EXPECT_TRUE(messages->modalWindows.contains("frmAboutBox"));
}

}  // namespace
