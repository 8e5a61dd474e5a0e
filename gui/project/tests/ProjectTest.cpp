/*
 * Drives TRProject through save, open, save as new and engine selection against real files in a
 * temporary folder, then checks the bytes on disk, the reloaded objects and the messages shown.
 * Most of the larger tests fill a project with Build, save it, let that object go and open the
 * result in a second object. SplitFileCounts and SectionArrays live outside the project objects,
 * so tests read or preset them directly. The program folder has to be set before a TRProject is
 * constructed, and replies to questions have to be queued before the call that asks.
 */
#include "DrawMeshFields.h"
#include "MessageService.h"
#include "PackFile.h"
#include "ProgramDir.h"
#include "RiverTestSupport.h"
#include "Rprj.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One section with one value line. The round trip relies on this when it expects Count() to be 1
// in each reloaded case, and line ends are CRLF like the files the project writes.
const QByteArray kTemplate = "[Flow]\r\n          1.0   !time step (s)   !Real 0 10\r\n[end]\r\n";

// Gives each test its own temporary root, a program folder under it and a scripted message
// service. GoogleTest builds a new fixture object for each test, so the recorded messages and the
// files start empty.
class ProjectFixture : public testing::Test {
protected:
    void SetUp() override
    {
        root = tmp.path() + "/";
        // Both paths end in a slash because the tests append file names to them directly.
        bin = root + "bin/";
        ASSERT_TRUE(QDir().mkpath(bin));
        // Must come before a test constructs its TRProject: a new object takes ProgramDir and
        // WorkDir from here and clears old work files out of this folder.
        SetProgramDir(bin);
        SplitFileCounts.clear();
    }

    // The program folder and the split counts are process-wide, so they are put back here;
    // otherwise a later test could see a path to a deleted folder. TearDown also runs after a test
    // that left early on a failed ASSERT.
    void TearDown() override
    {
        SetProgramDir(QString());
        SplitFileCounts.clear();
    }

    // Registers an engine with its program, template and attribute file under bin/Solver/.
    TVeksPluginItem* AddEngine(TRProject& p, const QString& caption, bool packedTemplate = false,
                               const QByteArray& templateText = kTemplate)
    {
        const QString folder = bin + "Solver/en/" + caption + "/";
        // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(QDir().mkpath(folder));
        TVeksPluginItem* item = p.CalcPlugins->AddItem();
        item->Caption = caption;
        item->ExePath = folder + caption;
        item->InitSet = folder + "Case.dat";
        item->AttrSet = folder + "AttrSet.ini";
        EXPECT_TRUE(writeBytes(item->ExePath, "#!/bin/sh\n"));
        EXPECT_TRUE(writeBytes(item->InitSet, templateText));
        // Packs the template in place: InitSet keeps its path, but the file behind it now has to
        // be unpacked before its text can be used as a case file.
        if (packedTemplate) {
            EXPECT_TRUE(PackFile(item->InitSet));
        }
        EXPECT_TRUE(writeBytes(item->AttrSet, "[System]\r\nCount=0\r\n"));
        return item;
    }

    // Three sections, a 3 x 2 grid, two cases with hydrographs, two ranges.
    void Build(TRProject& p)
    {
        // The engine comes first because the cases further down load their template through
        // CalcPlugins->Current().
        AddEngine(p, "VekSolver");
        p.SelectEngine("VekSolver");
        p.EngineCaption = p.GetCalcCur();   // as the New command does
        p.LoadAttrDefs();
        p.Author = "river office";
        p.Comment = "first,\"second line\"";
        // Sections at distances 1.0, 1.5 and 2.0, each running from X 0 to 40 at Y 0, 100 and 200.
        for (int s = 0; s < 3; ++s) {
            TRMeshDataItem* section = p.MeshData->AddSection(1.0 + 0.5 * s);
            section->Spacing = 10;
            section->X1 = 0;
            section->Y1 = 100.0L * s;
            section->X2 = 40;
            section->Y2 = 100.0L * s;
            // Points has to be given its size before the loop below indexes it.
            section->ResetPoints(3);
            for (int k = 0; k < 3; ++k) {
                TRMeshDataPoint& point = section->Points[static_cast<size_t>(k)];
                point.Lateral = 20.0 * k;
                // A V-shaped profile that drops slightly from section to section: for s = 1 the
                // three elevations are 9.9, 7.9 and 9.9. The flags run 1, 0, 2, so both ends can
                // be told apart from the middle and from each other.
                point.Elevation = 10.0 - s * 0.1 - (k == 1 ? 2.0 : 0.0);
                point.Roughness = 0.03;
                point.Flag = k == 1 ? 0 : (k == 0 ? 1 : 2);
            }
            section->MinLateral = 0;
            section->MaxLateral = 40;
        }
        p.MeshData->Modified = true;

        p.CalcData->ResizeNodes(3, 2);
        p.CalcData->Generated = true;
        for (int n = 0; n < 6; ++n) {
            // The second grid index runs fastest. For n = 3 this gives I = 2, J = 2, X = 40, Y =
            // 100 and Z = 9.2, so each node has its own position and height and a swapped order
            // shows up after reloading.
            TRCalcDataUnit& u = p.CalcData->Nodes[static_cast<size_t>(n)];
            u.I = n / 2 + 1;
            u.J = n % 2 + 1;
            u.X = 40.0 * (n % 2);
            u.Y = 100.0 * (n / 2);
            u.Z = 9.5 - 0.1 * n;
            u.Attr[0] = 0.035;
            u.Attr[1] = n % 2;
        }
        // Taken from the data object's own count of definitions, not from the two Attr values
        // filled above.
        p.CalcData->AttrCount = p.CalcData->NodeAttrDefCount();
        p.CalcData->NotSaved = true;

        for (int c = 1; c <= 2; ++c) {
            TRParamData* item = p.ParamList->AddCase();
            // ASSERT works here because Build returns void. It leaves Build alone, so the calling
            // test carries on with whatever has been set up so far.
            ASSERT_TRUE(item->LoadFromFile(p.CalcPlugins->Current()->InitSet, 0));
            item->Title = QStringLiteral("Case-%1").arg(c);
            item->Folder = TRParamList::CaseFolderName(c);
            item->HQ.SetCount(2);
            item->HQ.Interval = 3600;
            // The values depend on the case number so that mixed-up cases are noticed. Case 2 gets
            // H 12 and 13 with Q 200 and 400, the rows expected later in Case2/HQ.dat.
            item->HQ.H = {10.0 + c, 11.0 + c};
            item->HQ.Q = {100.0 * c, 200.0 * c};
            item->Modified = true;
        }
        p.CasesInUse = true;

        // Two ranges that meet at the middle section: 1.0 to 1.5 and 1.5 to 2.0.
        TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
        info.SetSplitNum(2);
        info.SplitP1 = {1.0, 1.5};
        info.SplitP2 = {1.5, 2.0};
        info.SplitID = {2, 3};
        info.Split = {2, 3};
        p.SurEdit->WizStep = 6;
        p.SurEdit->Modified = true;
        SplitFileCounts = {2, 3};

        auto image = std::make_unique<TRSurEdit>();
        image->FileName = "aerial photo.jpg";
        // Braced initialisation evaluates its items from left to right, so the name is read before
        // the pointer is moved away.
        p.BackImageList.push_back(TBackImageEntry{image->FileName, std::move(image)});

        // A work file in the program folder. Save has to carry it into the data folder under the
        // same name, which the first test checks by content.
        ASSERT_TRUE(writeBytes(bin + "calcdata.csv", "work file\r\n"));
    }

    // Sets every file under the folder to an old time, so that rewrites show.
    static void AgeFiles(const QString& folder)
    {
        // The year 2001 is the mark that RewrittenFiles looks for, so the two helpers have to
        // agree on it.
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // setFileTime needs an open file. ReadWrite is used because it keeps the content,
            // whereas WriteOnly would truncate it.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }

    // Lists the files changed or created since AgeFiles ran on the same folder. Paths are relative
    // to the folder and sorted, so a comparison does not depend on the order in which the
    // directory is walked.
    static QStringList RewrittenFiles(const QString& folder)
    {
        QStringList names;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (info.lastModified().date().year() != 2001)
                names << QDir(folder).relativeFilePath(info.filePath());
        }
        names.sort();
        return names;
    }

    // Deletes the whole tree when the fixture is destroyed. Tests that take write permission away
    // give it back first, so that this removal can succeed.
    QTemporaryDir tmp;
    QString root;
    QString bin;
    // Japanese: its attribute captions hold no blank, which the grid file's caption line needs.
    TestLanguage language{"0"};
    // answer() sets the reply for a coming question, and asked collects the messages in order. The
    // list is not emptied between calls within a test, so the expected counts are running totals.
    ScriptedMessageService messages;
};

TEST_F(ProjectFixture, SaveWritesTheProjectAndOpenReadsItBack)
{
    TRProject p;
    Build(p);
    const QString vek = root + "river.vek";
    ASSERT_TRUE(p.Save(vek, 0));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_FALSE(p.IsModified());
    EXPECT_EQ(p.DataDir, root + "river.file/");

    // Five plain lines: author, creation date, engine caption, engine program name and comment.
    // The comma and quotes in the comment are written as they are, since each line holds a single
    // value.
    EXPECT_EQ(ReadAll(vek), ("river office\r\n" + p.CreateDate + "\r\nVekSolver\r\nVekSolver\r\n"
                             "first,\"second line\"\r\n").toUtf8());
    const QString data = p.DataDir;
    // No edge attribute is defined, so there is no LineParameter.dat.
    for (const char* name : {"Surface.csv", "Object.csv", "calcdata.txt", "calcdata.csv",
                             "Split.txt", "Surface.txt", "BackImage.csv",
                             "Case1/Case.dat", "Case1/HQ.dat", "Case1/Property.dat",
                             "Case2/Case.dat", "Case2/HQ.dat", "Case2/Property.dat"})
        EXPECT_TRUE(QFileInfo(data + name).isFile()) << name;
    EXPECT_EQ(ReadAll(data + "Split.txt"), QByteArray("2\r\n3\r\n"));
    EXPECT_EQ(ReadAll(data + "calcdata.csv"), QByteArray("work file\r\n"));
    // The first line holds the number of rows and the interval, then come the headings and one H,
    // Q pair per line, in columns ten characters wide with a comma after each.
    EXPECT_EQ(ReadAll(data + "Case2/HQ.dat"), QByteArray("         2,      3600,\r\n"
                                                         "         H,         Q,\r\n"
                                                         "  12.00000, 200.00000,\r\n"
                                                         "  13.00000, 400.00000,\r\n"));

    // A project held by another object cannot be opened until it lets go.
    p.ReleaseProjectLock();
    TRProject q;
    AddEngine(q, "VekSolver");
    q.SelectEngine("VekSolver");
    ASSERT_TRUE(q.Open(vek));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_FALSE(q.CancelFlag);
    EXPECT_EQ(q.Author, p.Author);
    EXPECT_EQ(q.CreateDate, p.CreateDate);
    EXPECT_EQ(q.Comment, p.Comment);
    // ASSERT guards the counts before the loops index both objects; with fewer sections the test
    // stops here instead of reading past the end.
    ASSERT_EQ(q.MeshData->Count(), 3);
    for (int s = 0; s < 3; ++s) {
        const TRMeshDataItem* a = p.MeshData->GetItem(s);
        const TRMeshDataItem* b = q.MeshData->GetItem(s);
        EXPECT_DOUBLE_EQ(a->Distance, b->Distance);
        ASSERT_EQ(b->PointCount(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(a->Points[k].Elevation, b->Points[k].Elevation);
            EXPECT_EQ(a->Points[k].Flag, b->Points[k].Flag);
        }
    }
    ASSERT_EQ(q.CalcData->NI, 3);
    ASSERT_EQ(q.CalcData->NJ, 2);
    for (int n = 0; n < 6; ++n) {
        const TRCalcDataUnit& a = p.CalcData->Nodes[static_cast<size_t>(n)];
        const TRCalcDataUnit& b = q.CalcData->Nodes[static_cast<size_t>(n)];
        EXPECT_EQ(a.I, b.I);
        EXPECT_EQ(a.J, b.J);
        EXPECT_DOUBLE_EQ(a.X, b.X);
        EXPECT_DOUBLE_EQ(a.Z, b.Z);
        EXPECT_DOUBLE_EQ(a.Attr[0], b.Attr[0]);
    }
    ASSERT_EQ(q.ParamList->Count(), 2);
    for (int c = 0; c < 2; ++c) {
        const TRParamData* a = p.ParamList->GetCase(c);
        const TRParamData* b = q.ParamList->GetCase(c);
        EXPECT_EQ(b->Title, a->Title);
        EXPECT_EQ(b->Folder, a->Folder);
        // Comparing whole vectors checks their lengths as well as their values.
        EXPECT_EQ(b->HQ.H, a->HQ.H);
        EXPECT_EQ(b->HQ.Q, a->HQ.Q);
        EXPECT_EQ(b->HQ.Interval, 3600);
        ASSERT_EQ(b->Count(), 1);
        EXPECT_EQ(b->GetSection(0)->Values, a->GetSection(0)->Values);
    }
    const TMeshGenerateInfo& info = *q.SurEdit->GenerateInfo;
    EXPECT_EQ(info.SplitID, p.SurEdit->GenerateInfo->SplitID);
    EXPECT_EQ(info.Split, p.SurEdit->GenerateInfo->Split);
    EXPECT_EQ(info.SplitP2, p.SurEdit->GenerateInfo->SplitP2);
    EXPECT_EQ(q.SurEdit->WizStep, 6);
    ASSERT_EQ(q.BackImageList.size(), 1u);
    EXPECT_EQ(q.BackImageList[0].Name, "aerial photo.jpg");
    // Build had filled this with 2 and 3. Open has to leave it empty, or those counts could be
    // written as the split file of another project.
    EXPECT_TRUE(SplitFileCounts.empty());
    EXPECT_FALSE(q.IsModified());

    // A second Save of the unchanged project rewrites the project file and the settings only.
    AgeFiles(root);
    // Marks the cases as in use, as Build does for p. The case files are still expected to keep
    // their old times because none of the cases was changed.
    q.CasesInUse = true;
    ASSERT_TRUE(q.Save(vek, 0));
    // The expected names must be in sorted order to match the helper. The whole root was aged, so
    // this also shows that nothing in the program folder was rewritten.
    EXPECT_EQ(RewrittenFiles(root),
              (QStringList{"river.file/BackImage.csv", "river.file/Surface.txt", "river.vek"}));
}

TEST_F(ProjectFixture, UnchangedProjectWithoutImagesWritesAnEmptyImageList)
{
    TRProject p;
    Build(p);
    // Takes out Build's one image while the other parts keep their modified flags. An empty list
    // has to give a file of zero bytes, without a blank line that a later read would have to
    // interpret.
    p.BackImageList.clear();
    ASSERT_TRUE(p.Save(root + "river.vek", 0));
    EXPECT_EQ(QFileInfo(p.DataDir + "BackImage.csv").size(), 0);
}

// The name becomes part of the test name, where GoogleTest accepts just letters, digits and
// underscores. The blocked path is relative to the data folder and is also looked for in the
// message text.
struct BlockedCase {
    const char* name;
    const char* blocked;   // a folder put where this data file goes
};

// Joins the two bases so that a parameterised test can use both Build and GetParam.
class BlockedSave : public ProjectFixture, public testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedSave, ReportsOnceAndStaysModified)
{
    TRProject p;
    Build(p);
    // A directory cannot be opened as a file for writing, so this forces a failure without relying
    // on permissions, which a superuser would bypass. mkpath also creates the parents, such as
    // Case2 for Case2/Case.dat.
    ASSERT_TRUE(QDir().mkpath(root + "river.file/" + GetParam().blocked));
    EXPECT_FALSE(p.Save(root + "river.vek", 0));
    // Exactly one message is expected, although Save handles several files and the failure may
    // come early or late among them.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].type, MsgType::Error);
    EXPECT_TRUE(messages.asked[0].text.contains(GetParam().blocked));
    EXPECT_TRUE(p.IsModified());
}

// Runs the test once per kind of file. The last argument turns the parameter's name into the
// suffix, so a failure is reported as, for example,
// Files/BlockedSave.ReportsOnceAndStaysModified/Grid.
INSTANTIATE_TEST_SUITE_P(
    Files, BlockedSave,
    testing::Values(BlockedCase{"Settings", "Surface.txt"}, BlockedCase{"Sections", "Surface.csv"},
                    BlockedCase{"Grid", "calcdata.txt"}, BlockedCase{"Images", "BackImage.csv"},
                    BlockedCase{"CaseFile", "Case2/Case.dat"}),
    [](const testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectFixture, LinkAtTheSplitFileIsReplacedNotFollowed)
{
    TRProject p;
    Build(p);
    ASSERT_TRUE(QDir().mkpath(root + "river.file"));
    // A link to nowhere: no Split.txt is found, and none is written through it.
    ASSERT_TRUE(QFile::link(root + "nowhere/Split.txt", root + "river.file/Split.txt"));
    EXPECT_TRUE(p.Save(root + "river.vek", 0));
    // isSymLink looks at the link itself and not at its target, so this proves that a real entry
    // took its place.
    EXPECT_FALSE(QFileInfo(root + "river.file/Split.txt").isSymLink());
    // Had the write gone through the link, it would have needed this folder, so its absence shows
    // that the target was left alone.
    EXPECT_FALSE(QFileInfo::exists(root + "nowhere"));
    EXPECT_FALSE(p.IsModified());
}

TEST_F(ProjectFixture, SaveIntoReadOnlyDataFolderReportsOnce)
{
    TRProject p;
    Build(p);
    ASSERT_TRUE(p.Save(root + "river.vek", 0));
    // The first Save cleared the modified flags, so a setting and a case are marked again to give
    // the second Save something to write.
    p.SurEdit->Modified = true;
    p.ParamList->GetCase(0)->Modified = true;
    AgeFiles(root);
    // Without the write bit on a directory, entries cannot be created, renamed or removed in it.
    // The execute bits stay so that the files inside can still be reached.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser
                                        | QFile::ExeUser;
    QFile::setPermissions(root + "river.file", readOnly);
    const bool saved = p.Save(root + "river.vek", 0);
    // Restored before the checks, because a failing ASSERT would return at once and leave a folder
    // that cannot be cleaned up.
    QFile::setPermissions(root + "river.file", readOnly | QFile::WriteOwner | QFile::WriteUser);
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.contains("river.file"));
    EXPECT_TRUE(p.IsModified());
    // The root was aged as a whole, so the empty list covers river.vek too, although it lies
    // outside the read-only folder: a failed Save must not leave a new project file beside old
    // data.
    EXPECT_EQ(RewrittenFiles(root), QStringList());
}

TEST_F(ProjectFixture, NewProjectIntoReadOnlyFolderStaysUnsaved)
{
    TRProject p;
    Build(p);
    // Clears the flags of the sections, the settings and the cases but leaves CalcData->NotSaved
    // as Build set it.
    p.MeshData->Modified = false;
    p.SurEdit->Modified = false;
    for (int i = 0; i < p.ParamList->Count(); ++i)
        p.ParamList->GetCase(i)->Modified = false;
    ASSERT_TRUE(QDir().mkpath(root + "river.file"));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    QFile::setPermissions(root + "river.file", readOnly);
    // The 1 requests a save as a new project. The result is kept in a variable so that the
    // permissions can be restored before anything is checked.
    const bool saved = p.Save(root + "river.vek", 1);
    QFile::setPermissions(root + "river.file", readOnly | QFile::WriteOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(p.IsModified());
}

TEST_F(ProjectFixture, UnwritableProjectFileStopsTheSave)
{
    TRProject p;
    Build(p);
    // A folder under the project file's own name makes writing that file fail while the data
    // folder could still be created.
    ASSERT_TRUE(QDir().mkpath(root + "river.vek"));
    EXPECT_FALSE(p.Save(root + "river.vek", 0));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.contains("river.vek"));
    // The project file comes before the settings, so a failure there has to end the Save before
    // Surface.txt appears.
    EXPECT_FALSE(QFile::exists(root + "river.file/Surface.txt"));
    EXPECT_TRUE(p.IsModified());
}

TEST_F(ProjectFixture, OpenWritesNothingWhenTheEngineIsUnchanged)
{
    {
        // The inner scope destroys this object before q opens the same project, since a project
        // held by one object cannot be opened by another.
        TRProject p;
        Build(p);
        ASSERT_TRUE(p.Save(root + "river.vek", 0));
    }
    AgeFiles(root + "river.file");
    {
        // The project file lies beside river.file, not in it, so the call above did not reach it
        // and its time is set by itself.
        QFile vek(root + "river.vek");
        ASSERT_TRUE(vek.open(QIODevice::ReadWrite));
        ASSERT_TRUE(vek.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)),
                                    QFileDevice::FileModificationTime));
    }
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    // With the root read-only, Open cannot create anything beside river.vek and still has to
    // succeed. AddEngine below keeps working because bin/ has its own permissions and the engine
    // folder already exists from Build.
    QFile::setPermissions(root, readOnly);
    TRProject q;
    AddEngine(q, "VekSolver");
    q.SelectEngine("VekSolver");
    const bool opened = q.Open(root + "river.vek");
    QFile::setPermissions(root, readOnly | QFile::WriteOwner);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(q.MeshData->Count(), 3);
    EXPECT_EQ(q.ParamList->Count(), 2);
    // Only the section reader's own error log may be touched (it fails quietly when read-only).
    QStringList rewritten = RewrittenFiles(root + "river.file");
    rewritten.removeAll("SurfaceDataErr.log");
    EXPECT_EQ(rewritten, QStringList());
    // Opening with the engine named in the project file leaves that file as it was; another engine
    // would cause an update.
    EXPECT_EQ(QFileInfo(root + "river.vek").lastModified().date().year(), 2001);
}

TEST_F(ProjectFixture, OpenWithAnotherEngineAsksAndReplacesTheCaseFiles)
{
    {
        TRProject p;
        Build(p);
        ASSERT_TRUE(p.Save(root + "river.vek", 0));
    }
    const QByteArray other = "[Bed]\r\n            2   !formula\r\n[end]\r\n";
    {
        TRProject q;
        // The engine differs from the one stored in the project, so Open has to ask. The template
        // is packed to check that the cases receive its unpacked text.
        AddEngine(q, "bedsolve", true, other);
        q.SelectEngine("bedsolve");
        // Cancelling has to leave q without sections and with CancelFlag set, and the files have
        // to stay usable for the second attempt below.
        messages.answer(MsgResult::Cancel);
        EXPECT_FALSE(q.Open(root + "river.vek"));
        EXPECT_TRUE(q.CancelFlag);
        EXPECT_EQ(q.MeshData->Count(), 0);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].buttons, MsgButtons::OkCancel);
        EXPECT_TRUE(messages.asked[0].text.contains("VekSolver"));
    }
    TRProject q;
    AddEngine(q, "bedsolve", true, other);
    q.SelectEngine("bedsolve");
    messages.answer(MsgResult::Ok);
    ASSERT_TRUE(q.Open(root + "river.vek"));
    // Two in total: one question from the cancelled Open and one from this one. The update itself
    // adds no message.
    EXPECT_EQ(messages.asked.size(), 2u);
    const QStringList lines = [&] {
        QStringList l;
        readTextLines(root + "river.vek", l);
        return l;
    }();
    ASSERT_EQ(lines.size(), 5);
    // Indexes 2 and 3 are the engine caption and the engine program name, and both have to change
    // together.
    EXPECT_EQ(lines[2], "bedsolve");
    EXPECT_EQ(lines[3], "bedsolve");
    // The cases received the unpacked template and were read again from it.
    EXPECT_EQ(ReadAll(root + "river.file/Case1/Case.dat"), other);
    EXPECT_EQ(ReadAll(root + "river.file/Case2/Case.dat"), other);
    ASSERT_EQ(q.ParamList->Count(), 2);
    EXPECT_EQ(q.ParamList->GetCase(0)->GetSection(0)->Name, "Bed");
    // Unpacking goes into the case files; the template in the engine folder stays packed for the
    // next use.
    EXPECT_TRUE(IsPackedFile(q.CalcPlugins->Current()->InitSet));
}

TEST_F(ProjectFixture, SelectEngineTakesTheLastOfEqualCaptionsAndAsksForUnknownOnes)
{
    TRProject p;
    AddEngine(p, "A");
    TVeksPluginItem* second = AddEngine(p, "B");
    // Built by hand with the same caption and program as the second item, so the pointer is the
    // one thing that tells which of the two was chosen.
    TVeksPluginItem* third = p.CalcPlugins->AddItem();
    third->Caption = "B";
    third->ExePath = second->ExePath;
    p.SelectEngine("B");
    EXPECT_EQ(p.CalcPlugins->Current(), third);
    EXPECT_EQ(p.GetCalcCur(), "B");
    EXPECT_TRUE(messages.asked.empty());

    messages.answer(MsgResult::Cancel);
    p.SelectEngine("Missing");
    EXPECT_TRUE(p.CancelFlag);
    // The requested caption is kept as the current name even though no such engine exists and the
    // question was cancelled.
    EXPECT_EQ(p.GetCalcCur(), "Missing");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.contains("Not Found : Missing"));
}

TEST_F(ProjectFixture, SplitFileIsWrittenOnceAndOnlyForTwoOrMoreRanges)
{
    TRProject p;
    Build(p);
    // A single count is below the minimum of two, so this Save creates no split file. The next
    // one, with two counts, does.
    SplitFileCounts = {4};
    ASSERT_TRUE(p.Save(root + "river.vek", 0));
    EXPECT_FALSE(QFile::exists(p.DataDir + "Split.txt"));
    SplitFileCounts = {4, 5};
    ASSERT_TRUE(p.Save(root + "river.vek", 0));
    EXPECT_EQ(ReadAll(p.DataDir + "Split.txt"), QByteArray("4\r\n5\r\n"));
    // Once Split.txt exists it is left alone: the file still has to hold 4 and 5 after this Save,
    // not the three new counts.
    SplitFileCounts = {6, 7, 8};
    ASSERT_TRUE(p.Save(root + "river.vek", 0));
    EXPECT_EQ(ReadAll(p.DataDir + "Split.txt"), QByteArray("4\r\n5\r\n"));
}

TEST_F(ProjectFixture, SaveAsNewProjectWritesEverythingIntoTheNewFolder)
{
    TRProject p;
    Build(p);
    ASSERT_TRUE(p.Save(root + "river.vek", 0));
    // Nothing is modified after the first Save, so a Save that wrote just changed parts would
    // leave copy.file incomplete. The second argument of 1 has to make it write all of these files
    // again.
    ASSERT_TRUE(p.Save(root + "copy.vek", 1));
    for (const char* name : {"Surface.csv", "calcdata.txt", "Surface.txt", "Case1/Case.dat",
                             "Case2/Case.dat", "Case2/Property.dat"})
        EXPECT_TRUE(QFileInfo(root + "copy.file/" + name).isFile()) << name;
    EXPECT_FALSE(p.IsModified());
}

TEST_F(ProjectFixture, NewObjectDefaultsAndWorkFiles)
{
    for (const char* name : {"Surface.csv", "calcdata.txt", "LineParameter.dat", "calcdata.csv",
                             "meshGenerate.ini"})
        ASSERT_TRUE(writeBytes(bin + name, "x"));
    // Same name as a work file but in the parent folder, to show that the constructor's clean-up
    // stays inside the program folder.
    ASSERT_TRUE(writeBytes(root + "Surface.csv", "elsewhere"));
    // Constructing the object is the step under test: it removes the work files seeded above.
    TRProject p;
    for (const char* name : {"Surface.csv", "calcdata.txt", "LineParameter.dat", "calcdata.csv"})
        EXPECT_FALSE(QFile::exists(bin + name)) << name;
    EXPECT_TRUE(QFile::exists(root + "Surface.csv"));
    EXPECT_EQ(p.ProgramDir, bin);
    EXPECT_EQ(p.WorkDir, bin);
    EXPECT_DOUBLE_EQ(p.OverViewRotation, 45.0);
    EXPECT_EQ(p.LiverMeshArea, 10);
    EXPECT_EQ(p.AttrPointMax, 9);
    EXPECT_EQ(p.PageLines, 58);
    EXPECT_EQ(p.PageLine, 1);
    EXPECT_EQ(p.LinePitch, 5);
    EXPECT_EQ(p.ListTextHeight, 4);
    EXPECT_EQ(p.Comment, "(" + TestLanguage::Text("Rprj", "str1") + ")");
    // The colon reveals a time of day. A newly constructed object has one in its date text, and
    // New() replaces it with a text that has none.
    EXPECT_TRUE(p.CreateDate.contains(':'));
    p.New();
    EXPECT_FALSE(p.CreateDate.contains(':'));
}

TEST_F(ProjectFixture, ReadProjectFileWithThreeLines)
{
    TRProject p;
    // Preset so that the check below proves the value is cleared when the file has no fourth line,
    // and not simply left unset.
    p.EngineExeName = "old";
    ASSERT_TRUE(writeBytes(root + "short.vek", "me\r\n2020/01/01\r\nVekSolver\r\n"));
    p.ReadProjectFile(root + "short.vek");
    // The data folder is derived from the project file's name: short.vek gives short.file/.
    EXPECT_EQ(p.DataDir, root + "short.file/");
    EXPECT_EQ(p.EngineCaption, "VekSolver");
    EXPECT_EQ(p.EngineExeName, "");
    EXPECT_EQ(p.Comment, "");
}

TEST_F(ProjectFixture, CopyIntoDataDirLeavesAFileAlreadyThere)
{
    TRProject p;
    p.DataDir = root + "d.file/";
    ASSERT_TRUE(QDir().mkpath(p.DataDir));
    ASSERT_TRUE(writeBytes(p.DataDir + "photo.jpg", "picture"));
    // Source and destination are the same file here. It has to count as success and keep its
    // content, since opening the destination for writing first would empty the source.
    EXPECT_TRUE(p.CopyIntoDataDir(p.DataDir + "photo.jpg"));
    // The same file spelled differently, so comparing the two path texts would not be enough to
    // recognise it.
    EXPECT_TRUE(p.CopyIntoDataDir(p.DataDir + "./photo.jpg"));
    EXPECT_EQ(ReadAll(p.DataDir + "photo.jpg"), QByteArray("picture"));
    ASSERT_TRUE(writeBytes(root + "source.jpg", QByteArray(5000, 'x')));
    // The second argument gives the copy a new name in the data folder; without it the source's
    // own file name is used.
    EXPECT_TRUE(p.CopyIntoDataDir(root + "source.jpg", "target.jpg"));
    EXPECT_EQ(ReadAll(p.DataDir + "target.jpg"), QByteArray(5000, 'x'));
    // A source that does not exist is not treated as a failure.
    EXPECT_TRUE(p.CopyIntoDataDir(root + "missing.jpg"));
}

TEST_F(ProjectFixture, BackImageListRoundTripsItsSeventeenFields)
{
    TRProject p;
    // The second name contains the field separator and still has to come back whole from the
    // comma-separated line.
    for (const char* name : {"first photo.jpg", "odd,name.png"}) {
        auto image = std::make_unique<TRSurEdit>();
        image->FileName = name;
        // Several fields get values different from one another, so two swapped columns would show.
        // The rest keep their defaults, such as the 1 in the first column and the scale of 1.0000.
        image->OffsetX = -12;
        image->SizeY = 480;
        image->RotBaseX = 7;
        image->Rotation = -1.25;
        image->Contrast = 3;
        image->HorzOffsetY = 9;
        image->HorzScale = 250.5;
        image->HorzRotation = 0.5;
        p.BackImageList.push_back(TBackImageEntry{name, std::move(image)});
    }
    const QString path = root + "BackImage.csv";
    ASSERT_TRUE(p.SaveBackImages(path));
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    ASSERT_EQ(lines.size(), 2);
    // Numbers are right-aligned in fifteen characters, real ones with four decimals, so -1.25
    // appears as -1.2500. The file name is written without padding, and a comma follows the last
    // field as well.
    EXPECT_EQ(lines[0],
              "              1,            -12,              0,              0,              0,"
              "              0,            480,         1.0000,              7,              0,"
              "        -1.2500,              3,first photo.jpg,              0,              9,"
              "       250.5000,         0.5000,");
    EXPECT_TRUE(ReadAll(path).endsWith(",\r\n"));

    TRProject q;
    ASSERT_TRUE(q.ReadBackImages(path));
    ASSERT_EQ(q.BackImageList.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TRSurEdit& a = *p.BackImageList[i].Image;
        const TRSurEdit& b = *q.BackImageList[i].Image;
        EXPECT_EQ(q.BackImageList[i].Name, a.FileName);
        EXPECT_EQ(b.FileName, a.FileName);
        EXPECT_EQ(b.Visible, a.Visible);
        EXPECT_EQ(b.OffsetX, a.OffsetX);
        EXPECT_EQ(b.SizeY, a.SizeY);
        EXPECT_DOUBLE_EQ(b.Scale, a.Scale);
        EXPECT_EQ(b.RotBaseX, a.RotBaseX);
        EXPECT_DOUBLE_EQ(b.Rotation, a.Rotation);
        EXPECT_EQ(b.Contrast, a.Contrast);
        EXPECT_EQ(b.HorzOffsetY, a.HorzOffsetY);
        EXPECT_DOUBLE_EQ(b.HorzScale, a.HorzScale);
        EXPECT_DOUBLE_EQ(b.HorzRotation, a.HorzRotation);
    }
}

TEST_F(ProjectFixture, DamagedBackImageLineKeepsTheEntriesBefore)
{
    const QString path = root + "BackImage.csv";
    // The second line has a word where its fourth number belongs. Reading stops there with one
    // message, and the entry from the first line stays in the list.
    ASSERT_TRUE(writeBytes(path, "1,0,0,0,0,0,0,1.0,0,0,0.0,0,a.jpg,0,0,100.0,0.0,\r\n"
                                 "1,0,0,zero,0,0,0,1.0,0,0,0.0,0,b.jpg,0,0,100.0,0.0,\r\n"));
    TRProject p;
    EXPECT_FALSE(p.ReadBackImages(path));
    EXPECT_EQ(p.BackImageList.size(), 1u);
    EXPECT_EQ(messages.asked.size(), 1u);
}

TEST_F(ProjectFixture, ReadSectionArraysSkipsAttributeRowsAndStopsAtAnEmptyLine)
{
    const QString path = root + "Surface.csv";
    // A line with a value in its first cell starts a section and ends with the point count. The
    // lines that start with a comma belong to it, in the order lateral, elevation, roughness and
    // flags. The row of 99s is a fifth such line and is skipped, and the section at 3.0 is not
    // read because it follows the empty line.
    ASSERT_TRUE(writeBytes(path,
                           "1.5, 10.0, 0.0, 0.0, 40.0, 0.0, 3,\r\n"
                           ", 0.0, 20.0, 40.0,\r\n"
                           ", 10.0, 8.0, 10.0,\r\n"
                           ", 0.03, , 0.04,\r\n"
                           ", 1, 0, 2,\r\n"
                           ", 99, 99, 99,\r\n"
                           "2.0, 10.0, 0.0, 100.0, 40.0, 100.0, 2,\r\n"
                           ", 0.0, 40.0,\r\n"
                           "\r\n"
                           "3.0, 10.0, 0.0, 200.0, 40.0, 200.0, 2,\r\n"));
    TRProject p;
    ASSERT_TRUE(p.ReadSectionArrays(path));
    // The result goes into this shared object and not into the project, so each successful read
    // replaces the one before.
    const TSectionArrays& a = SectionArrays;
    ASSERT_EQ(a.SectionCount(), 2);
    EXPECT_DOUBLE_EQ(a.Distance[1], 2.0);
    // The second section comes from the header after the skipped row: 2.0 is its first cell and
    // 100.0 its sixth.
    EXPECT_DOUBLE_EQ(a.Y2[1], 100.0);
    EXPECT_EQ(a.Count[0], 3);
    EXPECT_EQ(a.Lateral[0][2], 40.0L);
    EXPECT_EQ(a.Elevation[0][1], 8.0L);
    EXPECT_DOUBLE_EQ(a.Roughness[0][0], 0.03);
    EXPECT_DOUBLE_EQ(a.Roughness[0][1], 0.0);   // empty cell: nothing stored
    EXPECT_DOUBLE_EQ(a.Roughness[0][2], 0.04);
    EXPECT_EQ(a.Flags[0][2], 2);
    // Both pointers have to lead to the Distance vector inside the shared object itself, so that
    // they stay valid after the read.
    EXPECT_EQ(a.DistanceA, &a.Distance);
    EXPECT_EQ(a.DistanceB, &a.Distance);
}

TEST_F(ProjectFixture, ReadSectionArraysRefusesDamagedFilesAndGrowsForWideOnes)
{
    const QString path = root + "Surface.csv";
    TRProject p;
    // One lateral row of 301 values in which each value equals its index, so the last element must
    // be exactly 300.
    QByteArray wide = "1.5, 10.0, 0.0, 0.0, 40.0, 0.0, 301,\r\n,";
    for (int k = 0; k < 301; ++k)
        wide += QByteArray::number(k) + ",";
    ASSERT_TRUE(writeBytes(path, wide + "\r\n"));
    EXPECT_TRUE(p.ReadSectionArrays(path));
    ASSERT_EQ(SectionArrays.SectionCount(), 1);
    ASSERT_GE(SectionArrays.Lateral[0].size(), 301u);
    EXPECT_EQ(SectionArrays.Lateral[0][300], 300.0L);

    // A short header or a letter keeps the arrays of the last good read.
    ASSERT_TRUE(writeBytes(path, "1.5, 10.0, 0.0, 0.0, 40.0, 3,\r\n"));
    EXPECT_FALSE(p.ReadSectionArrays(path));
    // The header is complete this time and the x on the second line is what fails. The new
    // distance of 2.5 must not replace the 1.5 from the good read.
    ASSERT_TRUE(writeBytes(path, "2.5, 10.0, 0.0, 0.0, 40.0, 0.0, 2,\r\n, 0.0, x,\r\n"));
    EXPECT_FALSE(p.ReadSectionArrays(path));
    ASSERT_EQ(SectionArrays.SectionCount(), 1);
    EXPECT_DOUBLE_EQ(SectionArrays.Distance[0], 1.5);
    ASSERT_EQ(messages.asked.size(), 2u);
    // The message gives the path followed by the number of the offending line, counted from 1.
    EXPECT_TRUE(messages.asked[1].text.contains(path + " (2)"));
}

TEST_F(ProjectFixture, SystemSettingsRoundTripRenumbersByType)
{
    const QString path = bin + "VekS_en.ini";
    // PlugTyp sorts the tools: 0 goes to the engines, 1 to PostPlugins and 2 to PrePlugins. The
    // numbering jumps from 4 to 6, and reading stops at the gap, so two of the three engines
    // listed are loaded.
    ASSERT_TRUE(writeBytes(path,
                           "[PlugIn1]\r\nPlugTyp=1\r\nCaption=lonplot\r\nExePath=Post/lonplot\r\n"
                           "[PlugIn2]\r\nPlugTyp=0\r\nCaption=VekSolver\r\n"
                           "ExePath=/e/VekSolver\r\nInitSet=/e/Case.dat\r\nAuthor=a\r\n"
                           "[PlugIn3]\r\nPlugTyp=0\r\nCaption=bedsolve\r\n"
                           "ExePath=/e/bedsolve\r\n"
                           "[PlugIn4]\r\nPlugTyp=2\r\nCaption=planview\r\n"
                           "[PlugIn6]\r\nPlugTyp=0\r\nCaption=after a gap\r\n"
                           "[System]\r\nCalcCur=bedsolve\r\nLookUpDir=/home/projects\r\n"
                           "Comment=site licence\r\nOverViewRotation=30.5\r\n"
                           "LiverMeshArea=12\r\nMeshGeneraterSelect=2\r\nAttrPointMax=7\r\n"
                           "[Other]\r\nKeep=1\r\n"));
    TRProject p;
    p.ReadSystemIni(path);
    ASSERT_EQ(p.CalcPlugins->Count(), 2);
    ASSERT_EQ(p.PostPlugins->Count(), 1);
    ASSERT_EQ(p.PrePlugins->Count(), 1);
    // The current engine is found by matching CalcCur with a caption; bedsolve is the second
    // engine, so falling back to the first would be noticed.
    EXPECT_EQ(p.CalcPlugins->Current()->Caption, "bedsolve");
    EXPECT_EQ(p.GetCalcCur(), "bedsolve");
    EXPECT_TRUE(QFileInfo(p.PostPlugins->GetItem(0)->ExePath).isAbsolute());
    EXPECT_EQ(p.LookUpDir, "/home/projects");
    EXPECT_EQ(p.SystemComment, "site licence");
    EXPECT_DOUBLE_EQ(p.OverViewRotation, 30.5);
    EXPECT_EQ(p.LiverMeshArea, 12);
    EXPECT_EQ(p.MeshGeneraterSelect, 2);
    EXPECT_EQ(p.AttrPointMax, 7);
    EXPECT_TRUE(messages.asked.empty());

    // Writes over the file just read, so it also tests how existing sections are treated. The
    // numbers are given out again by type: VekSolver 1, bedsolve 2, lonplot 3 and planview 4.
    ASSERT_TRUE(p.WriteSystemIni(path));
    TRProject q;
    q.ReadSystemIni(path);
    ASSERT_EQ(q.CalcPlugins->Count(), 2);
    EXPECT_EQ(q.CalcPlugins->GetItem(0)->Caption, "VekSolver");
    EXPECT_EQ(q.CalcPlugins->GetItem(0)->InitSet, "/e/Case.dat");
    EXPECT_EQ(q.CalcPlugins->GetItem(0)->Author, "a");
    EXPECT_EQ(q.PostPlugins->GetItem(0)->Caption, "lonplot");
    EXPECT_EQ(q.PrePlugins->GetItem(0)->Caption, "planview");
    EXPECT_EQ(q.CalcPlugins->Current()->Caption, "bedsolve");
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    // Engines first, then display tools, then edit tools; unknown sections stay.
    EXPECT_GT(lines.indexOf("Caption=lonplot"), lines.indexOf("Caption=bedsolve"));
    EXPECT_GT(lines.indexOf("Caption=planview"), lines.indexOf("Caption=lonplot"));
    EXPECT_TRUE(lines.contains("Keep=1"));
    EXPECT_TRUE(lines.contains("Comment=site licence"));
}

TEST_F(ProjectFixture, SystemSettingsPathsAreUnderTheProgramFolderAndGapsDoNotReturn)
{
    const QString path = bin + "VekS_jp.ini";
    // The paths are relative, and one uses backslashes, which have to come back as forward
    // slashes. Section 4 follows a gap and must not be loaded.
    ASSERT_TRUE(writeBytes(path,
                           "[PlugIn1]\r\nPlugTyp=0\r\nCaption=VekSolver\r\n"
                           "ExePath=Solver/jp/VekSolver/VekSolver\r\n"
                           "InitSet=Solver\\jp\\VekSolver\\Case.dat\r\n"
                           "AttrSet=Solver/jp/VekSolver/AttrSet.ini\r\n"
                           "[PlugIn2]\r\nPlugTyp=1\r\nCaption=lonplot\r\nExePath=Post/lonplot\r\n"
                           "[PlugIn4]\r\nPlugTyp=2\r\nCaption=past the gap\r\n"
                           "[System]\r\nCalcCur=VekSolver\r\nComment=site licence\r\n"));
    // The current directory is moved away from the program folder, so paths resolved against it
    // would come out under root and fail the checks. It belongs to the whole process and is put
    // back before the first ASSERT that follows the read.
    const QString savedCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    TRProject p;
    p.ReadSystemIni(path);
    QDir::setCurrent(savedCurrent);
    ASSERT_EQ(p.CalcPlugins->Count(), 1);
    ASSERT_EQ(p.PostPlugins->Count(), 1);
    EXPECT_EQ(p.PrePlugins->Count(), 0);
    // cleanPath drops the trailing slash, which is why the expected paths below begin with one.
    const QString program = QDir::cleanPath(bin);
    EXPECT_EQ(p.CalcPlugins->GetItem(0)->ExePath, program + "/Solver/jp/VekSolver/VekSolver");
    EXPECT_EQ(p.CalcPlugins->GetItem(0)->InitSet, program + "/Solver/jp/VekSolver/Case.dat");
    EXPECT_EQ(p.PostPlugins->GetItem(0)->ExePath, program + "/Post/lonplot");

    // Brings the total to three tools, so writing fills the number that was the gap.
    TVeksPluginItem* tool = p.PrePlugins->AddItem();
    tool->Caption = "planview";
    ASSERT_TRUE(p.WriteSystemIni(path));
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    EXPECT_TRUE(lines.contains("[PlugIn3]"));
    // The old section 4 has to be removed on writing. With section 3 now present there is no gap,
    // and the next read would otherwise load it as a fourth tool.
    EXPECT_FALSE(lines.contains("[PlugIn4]"));
    EXPECT_FALSE(lines.contains("Caption=past the gap"));
    EXPECT_TRUE(lines.contains("Comment=site licence"));
    TRProject q;
    q.ReadSystemIni(path);
    EXPECT_EQ(q.CalcPlugins->Count() + q.PostPlugins->Count() + q.PrePlugins->Count(), 3);
}

TEST_F(ProjectFixture, ShellCopyAndDeleteOfFolders)
{
    TRProject p;
    const QString source = root + "old.file";
    ASSERT_TRUE(QDir().mkpath(source + "/Case1"));
    ASSERT_TRUE(writeBytes(source + "/Case1/Case.dat", "[end]\r\n"));
    ASSERT_TRUE(writeBytes(source + "/Surface.txt", "[Wizard]\r\n"));
    // The target does not exist yet, so the source's content becomes new.file itself.
    EXPECT_TRUE(p.ShellCopy(source, root + "new.file", 532));
    EXPECT_EQ(ReadAll(root + "new.file/Case1/Case.dat"), QByteArray("[end]\r\n"));
    ASSERT_TRUE(QDir().mkpath(root + "archive"));
    // This target does exist, so the source is placed inside it under its own name, giving
    // archive/old.file.
    EXPECT_TRUE(p.ShellCopy(source, root + "archive", 532));
    EXPECT_TRUE(QFileInfo(root + "archive/old.file/Surface.txt").isFile());

    EXPECT_TRUE(p.ShellDelete(root + "new.file", 20));
    EXPECT_FALSE(QFileInfo::exists(root + "new.file"));
    // An empty path and the root directory are both refused, and the source folder has to survive
    // the attempts.
    EXPECT_FALSE(p.ShellDelete(QString(), 20));
    EXPECT_FALSE(p.ShellDelete("/", 20));
    EXPECT_TRUE(QFileInfo(source + "/Surface.txt").isFile());
}

TEST_F(ProjectFixture, SelectEngineFallbackReplacesTheFirstCaseWithThePlainTemplate)
{
    TRProject p;
    Build(p);
    ASSERT_TRUE(p.Save(root + "river.vek", 0));
    const QByteArray other = "[Bed]\r\n            2   !formula\r\n[end]\r\n";
    TRProject q;
    AddEngine(q, "bedsolve", true, other);
    q.SelectEngine("bedsolve");
    // Loads the project file and the cases directly instead of through Open, so the one question
    // counted below comes from SelectEngine. The order matters because ReadProjectFile sets the
    // DataDir that LoadCases is given.
    q.ReadProjectFile(root + "river.vek");
    ASSERT_TRUE(q.ParamList->LoadCases(q.DataDir));
    q.SystemIniPath = bin + "VekS_en.ini";
    // Accepting makes SelectEngine fall back to an engine that is present; bedsolve is the only
    // one q has.
    messages.answer(MsgResult::Ok);
    q.SelectEngine("VekSolver");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_FALSE(q.CancelFlag);
    EXPECT_EQ(q.GetCalcCur(), "bedsolve");
    EXPECT_EQ(q.EngineCaption, "bedsolve");
    // The fallback writes the unpacked template over the first case and leaves the second as it
    // was, unlike Open, which replaces both.
    EXPECT_EQ(ReadAll(q.DataDir + "Case1/Case.dat"), other);
    EXPECT_NE(ReadAll(q.DataDir + "Case2/Case.dat"), other);
    QStringList lines;
    ASSERT_TRUE(readTextLines(root + "river.vek", lines));
    // value() gives an empty string when the line is absent, so a short file fails the check
    // without an index error.
    EXPECT_EQ(lines.value(3), "bedsolve");
    EXPECT_TRUE(QFileInfo(bin + "VekS_en.ini").isFile());
}

TEST_F(ProjectFixture, OpeningASecondProjectKeepsNothingOfTheFirst)
{
    {
        TRProject p;
        Build(p);
        ASSERT_TRUE(p.Save(root + "first.vek", 0));
    }
    // The second project has settings and an image but no sections.
    ASSERT_TRUE(QDir().mkpath(root + "second.file"));
    // Author, date and comment are empty, and both engine lines name the selected engine so that
    // Open asks nothing.
    ASSERT_TRUE(writeBytes(root + "second.vek", "\r\n\r\nVekSolver\r\nVekSolver\r\n\r\n"));
    ASSERT_TRUE(writeBytes(root + "second.file/Surface.txt", "[Wizard]\r\nWizStep=2\r\n"));
    ASSERT_TRUE(writeBytes(root + "second.file/BackImage.csv",
                           "1,0,0,0,0,0,0,1.0,0,0,0.0,0,map.png,0,0,100.0,0.0,\r\n"));

    TRProject q;
    AddEngine(q, "VekSolver");
    q.SelectEngine("VekSolver");
    ASSERT_TRUE(q.Open(root + "first.vek"));
    // Stands for counts left over from work on the first project; the second Open has to clear
    // them.
    SplitFileCounts = {5, 6};
    ASSERT_TRUE(q.Open(root + "second.vek"));
    EXPECT_TRUE(messages.asked.empty());
    // The first project was saved with step 6, so the 2 shows that the settings were read afresh.
    EXPECT_EQ(q.SurEdit->WizStep, 2);
    ASSERT_EQ(q.BackImageList.size(), 1u);
    EXPECT_EQ(q.BackImageList[0].Name, "map.png");
    EXPECT_EQ(q.MeshData->Count(), 0);
    EXPECT_TRUE(SplitFileCounts.empty());
    // Cases are read only for a project with sections; the first project's are gone.
    EXPECT_EQ(q.ParamList->Count(), 0);
}

TEST_F(ProjectFixture, OpenFixesASingleRangeAndKeepsTheStateFromBefore)
{
    {
        TRProject p;
        Build(p);
        TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
        // A single range with values that Open is expected to correct, in contrast to the two
        // ranges that Build sets up.
        info.SetSplitNum(1);
        info.SplitID = {2};
        info.Split = {4};
        p.SurEdit->WizStep = 3;
        ASSERT_TRUE(p.Save(root + "river.vek", 0));
    }
    TRProject q;
    AddEngine(q, "VekSolver");
    q.SelectEngine("VekSolver");
    ASSERT_TRUE(q.Open(root + "river.vek"));
    // Open changes the ID from 2 to 3 and the split from 4 to 1, and keeps the values from the
    // file in SavedSplitID and SavedSplit. RestoreSplitState then puts those back.
    EXPECT_EQ(q.SurEdit->GenerateInfo->SplitID, std::vector<int32_t>{3});
    EXPECT_EQ(q.SurEdit->GenerateInfo->Split, std::vector<int32_t>{1});
    EXPECT_EQ(q.SavedSplitID, std::vector<int32_t>{2});
    EXPECT_EQ(q.SavedSplit, std::vector<int32_t>{4});
    q.RestoreSplitState();
    EXPECT_EQ(q.SurEdit->GenerateInfo->SplitID, std::vector<int32_t>{2});
    EXPECT_EQ(q.SurEdit->GenerateInfo->Split, std::vector<int32_t>{4});
    EXPECT_EQ(q.SurEdit->GenerateInfo->SplitNum(), 1);
}

TEST_F(ProjectFixture, ReadOnlyProjectFileOpensWithAnotherEngineAndReportsOnce)
{
    {
        TRProject p;
        Build(p);
        ASSERT_TRUE(p.Save(root + "river.vek", 0));
    }
    const QByteArray before = ReadAll(root + "river.vek");
    // Just the project file is write-protected; its folder is not. Open can therefore still load
    // the data but cannot record the new engine in river.vek.
    QFile::setPermissions(root + "river.vek", QFile::ReadOwner | QFile::ReadUser);
    TRProject q;
    AddEngine(q, "bedsolve");
    q.SelectEngine("bedsolve");
    messages.answer(MsgResult::Ok);
    const bool opened = q.Open(root + "river.vek");
    QFile::setPermissions(root + "river.vek", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(opened);
    EXPECT_EQ(q.MeshData->Count(), 3);
    ASSERT_EQ(messages.asked.size(), 2u);   // the engine question and the failed update
    EXPECT_EQ(messages.asked[1].type, MsgType::Error);
    EXPECT_TRUE(messages.asked[1].text.contains("river.vek"));
    // The content has to be identical, which also rules out replacing the protected file through
    // its writable folder.
    EXPECT_EQ(ReadAll(root + "river.vek"), before);
}

TEST_F(ProjectFixture, CancelledOpenKeepsTheOpenProjectAndItsPlace)
{
    {
        TRProject p;
        Build(p);
        ASSERT_TRUE(p.Save(root + "first.vek", 0));
    }
    {
        TRProject other;
        AddEngine(other, "bedsolve");
        other.SelectEngine("bedsolve");
        // Save stores this caption in the project file. It differs from q's engine, and that is
        // what makes Open ask later.
        other.EngineCaption = other.GetCalcCur();
        other.Author = "other office";
        ASSERT_TRUE(other.Save(root + "second.vek", 0));
    }
    // Taken before q touches anything, so the comparison at the end covers both the cancelled Open
    // and the Save after it.
    const QByteArray secondVek = ReadAll(root + "second.vek");
    const QByteArray secondSettings = ReadAll(root + "second.file/Surface.txt");

    TRProject q;
    AddEngine(q, "VekSolver");
    q.SelectEngine("VekSolver");
    ASSERT_TRUE(q.Open(root + "first.vek"));
    messages.answer(MsgResult::Cancel);
    EXPECT_FALSE(q.Open(root + "second.vek"));
    EXPECT_TRUE(q.CancelFlag);
    // By the time it asks, Open has read the second file to learn its engine, so path, folder,
    // author and caption all have to be those of the first project again after the cancel.
    EXPECT_EQ(q.ProjectFile, root + "first.vek");
    EXPECT_EQ(q.DataDir, root + "first.file/");
    EXPECT_EQ(q.Author, "river office");
    EXPECT_EQ(q.EngineCaption, "VekSolver");
    EXPECT_EQ(q.MeshData->Count(), 3);

    // The next Save goes to the open project, not over the one that was not opened.
    q.SurEdit->WizStep = 4;
    // Save writes the settings even for an unchanged project, so a DataDir still pointing at
    // second.file would show up as a changed Surface.txt there.
    ASSERT_TRUE(q.Save(q.ProjectFile, 0));
    EXPECT_EQ(ReadAll(root + "second.vek"), secondVek);
    EXPECT_EQ(ReadAll(root + "second.file/Surface.txt"), secondSettings);
    EXPECT_TRUE(ReadAll(root + "first.vek").startsWith("river office\r\n"));
}

}  // namespace
