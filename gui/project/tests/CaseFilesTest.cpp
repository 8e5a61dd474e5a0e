/*
 * Checks that case parameters, hydrographs and whole case lists survive being saved and loaded,
 * and that the text on disk keeps its exact layout. Each test works in its own temporary folder,
 * writes files either through the classes or as raw bytes, and then compares bytes, fields or the
 * folders left behind. The case list tests build on the two file formats: a case folder holds
 * Case.dat, HQ.dat and Property.dat, and the Modified mark decides whether a plain save writes it.
 * The hydrograph load status is static and so shared between tests, which is why tests that check
 * it set it first.
 */
#include "PackFile.h"
#include "RiverTestSupport.h"
#include "THQParam.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two sections that cover the layout's special cases: entries with and without a check, a value
// wider than its column, and a check that itself contains the separator "!".
TRParamData MakeCase()
{
    TRParamData c;
    TRParamItem* flow = c.AddSection("Flow");
    flow->AddEntry("1.0", "time step (s)", "Real 0.0 100.0");
    flow->AddEntry("3600", "output interval (s)");
    flow->AddEntry("1234567890123", "a long value");
    TRParamItem* bed = c.AddSection("Bed");
    bed->AddEntry("0", "bed load formula", "Select 0 1 ! 2");
    return c;
}

// A value follows four blanks and is right-aligned in nine columns: "1.0" gets six more blanks,
// while the 13-digit value simply runs over. An entry without a check has no third field.
const QByteArray kCaseDat =
    "[Flow]\r\n"
    "          1.0   !time step (s)   !Real 0.0 100.0\r\n"
    "         3600   !output interval (s)\r\n"
    "    1234567890123   !a long value\r\n"
    "[Bed]\r\n"
    "            0   !bed load formula   !Select 0 1 ! 2\r\n"
    "[end]\r\n";

void ExpectSameSections(const TRParamData& a, const TRParamData& b)
{
    // A different count ends the comparison here, before an index could run past the shorter list.
    // ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(a.Count(), b.Count());
    for (int s = 0; s < a.Count(); ++s) {
        EXPECT_EQ(a.GetSection(s)->Name, b.GetSection(s)->Name);
        EXPECT_EQ(a.GetSection(s)->Values, b.GetSection(s)->Values);
        EXPECT_EQ(a.GetSection(s)->Descriptions, b.GetSection(s)->Descriptions);
        EXPECT_EQ(a.GetSection(s)->Checks, b.GetSection(s)->Checks);
    }
}

TEST(CaseDat, WritesTheLayoutAndClearsModified)
{
    QTemporaryDir dir;
    TRParamData c = MakeCase();
    // Set by hand, so that the check below can pass only if saving clears it.
    c.Modified = true;
    const QString path = dir.filePath("Case.dat");
    ASSERT_TRUE(c.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), kCaseDat);
    EXPECT_FALSE(c.Modified);
    EXPECT_EQ(c.ParamPath, path);
}

TEST(CaseDat, ReadsBackPlainAndPacked)
{
    QTemporaryDir dir;
    TRParamData c = MakeCase();
    const QString path = dir.filePath("Case.dat");
    ASSERT_TRUE(c.SaveToFile(path));

    TRParamData plain;
    // The second argument tells the form of the file: 0 for plain, 1 for packed.
    ASSERT_TRUE(plain.LoadFromFile(path, 0));
    ExpectSameSections(c, plain);

    // Packs the file in place, so the same path now holds the packed form.
    ASSERT_TRUE(PackFile(path));
    const QByteArray packed = ReadAll(path);
    TRParamData unpacked;
    ASSERT_TRUE(unpacked.LoadFromFile(path, 1));
    ExpectSameSections(c, unpacked);
    // A packed template stays packed on disk.
    QByteArray inflated;
    ASSERT_TRUE(InflateBytes(ReadAll(path), inflated));
    EXPECT_EQ(inflated, kCaseDat);
    // Should InflateBytes hand plain text through unchanged, the comparison above would also hold
    // for an unpacked file; this one rules that out.
    EXPECT_NE(ReadAll(path), kCaseDat);
    (void)packed;
}

TEST(CaseDat, ReaderRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Case.dat");
    // Covers text before the first section, text after a closing bracket, comment and blank lines,
    // a line without "!", surplus "!" and a section after the end line. Two sections must remain,
    // A with two entries and END with one.
    ASSERT_TRUE(writeBytes(path,
                           "ignored before any section ! x\r\n"
                           "  [A] trailing\r\n"
                           "! a comment line\r\n"
                           "\r\n"
                           "no bang here\r\n"
                           "  5  ! desc with spaces   \r\n"
                           "[END]\r\n"
                           "7 ! d ! check ! with ! bangs\r\n"
                           "[end]\r\n"
                           "[After]\r\n"));
    TRParamData c;
    ASSERT_TRUE(c.LoadFromFile(path, 0));
    ASSERT_EQ(c.Count(), 2);
    const TRParamItem* a = c.GetSection(0);
    EXPECT_EQ(a->Name, "A");
    ASSERT_EQ(a->Count(), 2);
    // Without a "!" the whole line becomes the description, the value stays empty and the check
    // falls back to "None".
    EXPECT_EQ(a->Values[0], "");
    EXPECT_EQ(a->Descriptions[0], "no bang here");
    EXPECT_EQ(a->Checks[0], "None");
    EXPECT_EQ(a->Values[1], "5");
    // With no check after it, the description keeps its leading blank and loses the trailing ones.
    EXPECT_EQ(a->Descriptions[1], " desc with spaces");
    // "[END]" is an ordinary section; only "[end]" ends the file.
    const TRParamItem* end = c.GetSection(1);
    EXPECT_EQ(end->Name, "END");
    ASSERT_EQ(end->Count(), 1);
    // Here a check follows, and the description is trimmed on both sides. The line is split at the
    // first two "!"; later ones belong to the check, which keeps its leading blank.
    EXPECT_EQ(end->Descriptions[0], "d");
    EXPECT_EQ(end->Checks[0], " check ! with ! bangs");
}

TEST(CaseDat, EmptyCaseIsOneEndLine)
{
    QTemporaryDir dir;
    TRParamData c;
    const QString path = dir.filePath("Case.dat");
    ASSERT_TRUE(c.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), QByteArray("[end]\r\n"));
    // Starts with two sections, so a count of 0 shows that loading replaces the old content and
    // does not add to it.
    TRParamData back = MakeCase();
    ASSERT_TRUE(back.LoadFromFile(path, 0));
    EXPECT_EQ(back.Count(), 0);
}

TEST(CaseDat, UnwritableFileKeepsModified)
{
    QTemporaryDir dir;
    // A folder cannot be opened for writing whatever rights the user has, so the failure does not
    // depend on file permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Case.dat"));   // a folder in the file's place
    TRParamData c = MakeCase();
    c.Modified = true;
    EXPECT_FALSE(c.SaveToFile(dir.filePath("Case.dat")));
    EXPECT_TRUE(c.Modified);
}

TEST(HQDat, TwoRowsAreByteExact)
{
    QTemporaryDir dir;
    THQParam hq;
    hq.SetCount(2);
    hq.Interval = 3600;
    hq.H = {10.5, 11.25};
    // With five decimals 1234.56789 fills its ten columns exactly and loses no digit, so the
    // values read back can be compared for equality.
    hq.Q = {100.0, 1234.56789};
    const QString path = dir.filePath("HQ.dat");
    ASSERT_TRUE(hq.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), QByteArray("         2,      3600,\r\n"
                                        "         H,         Q,\r\n"
                                        "  10.50000, 100.00000,\r\n"
                                        "  11.25000,1234.56789,\r\n"));
    THQParam back;
    // Preset to the error value, so that "0" afterwards must come from the load.
    THQParam::LoadStatus = "1";
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(THQParam::LoadStatus, "0");
    EXPECT_EQ(back.Interval, 3600);
    EXPECT_EQ(back.H, hq.H);
    EXPECT_EQ(back.Q, hq.Q);
}

TEST(HQDat, EmptyTableRoundTrips)
{
    QTemporaryDir dir;
    THQParam hq;
    hq.Interval = 60;
    const QString path = dir.filePath("HQ.dat");
    ASSERT_TRUE(hq.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), QByteArray("         0,        60,\r\n         H,         Q,\r\n"));
    THQParam back;
    // Three rows beforehand show that reading a count of 0 empties the table.
    back.SetCount(3);
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Count(), 0);
}

// One first line and its outcome. A bad first line shows in the status, while rows and interval
// keep whatever was set before the fault was met.
struct HQCase {
    const char* name;
    const char* text;
    const char* status;
    int count;        // rows after reading
    int interval;
    // Compared only when the expected count is above 0; in the other cases the number has no
    // effect.
    double lastH;     // H of the last row
};

class HQReader : public testing::TestWithParam<HQCase> {};

TEST_P(HQReader, FirstLineAndRows)
{
    const HQCase& p = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("HQ.dat");
    ASSERT_TRUE(writeBytes(path, p.text));
    THQParam hq;
    // A value found in none of the files: if it is still there after loading, the interval was not
    // taken over.
    hq.Interval = -5;
    THQParam::LoadStatus = "0";
    // The load succeeds even for a bad first line; LoadStatus alone reports that. A bad row, in
    // contrast, makes the load fail.
    ASSERT_TRUE(hq.LoadFromFile(path));
    EXPECT_EQ(THQParam::LoadStatus, p.status);
    EXPECT_EQ(hq.Count(), p.count);
    EXPECT_EQ(hq.Interval, p.interval);
    if (p.count > 0) {
        EXPECT_DOUBLE_EQ(hq.H.back(), p.lastH);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HQReader,
    testing::Values(
        HQCase{"CountBelowRows", "1,10,\r\nH,Q,\r\n1.5,2,\r\n9,9,\r\n", "0", 1, 10, 1.5},
        HQCase{"RealInterval", "2,3600.5,\r\nH,Q,\r\n1,2,\r\n3,4,\r\n", "1", 2, -5, 0.0},
        HQCase{"RealCount", "2.0,3600,\r\n", "1", 0, -5, 0.0},
        HQCase{"NegativeCount", "-4,3600,\r\n", "1", 0, -5, 0.0},
        HQCase{"CountBeyondCapacity", "2000000000,3600,\r\n", "1", 0, -5, 0.0}),
    [](const testing::TestParamInfo<HQCase>& info) { return std::string(info.param.name); });

TEST(HQDat, RowThatDoesNotConvertIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("HQ.dat");
    // The first line and the first row are good, so the error must come from the second row; the
    // message has to quote the text that did not convert.
    ASSERT_TRUE(writeBytes(path, "2,10,\r\nH,Q,\r\n1,2,\r\nabc,3,\r\n"));
    THQParam hq;
    QString error;
    EXPECT_FALSE(hq.LoadFromFile(path, &error));
    EXPECT_TRUE(error.contains("abc"));
}

// Writes a minimal case folder. The data folder must end in "/", since names are appended
// directly. An empty property text leaves Property.dat out, and computed adds a Case.out.
void WriteCaseFolder(const QString& dataDir, const QString& name, const QByteArray& property,
                     bool computed)
{
    ASSERT_TRUE(QDir(dataDir).mkpath(name));
    const QString folder = dataDir + name + "/";
    ASSERT_TRUE(writeBytes(folder + "Case.dat", "[S]\r\n    1   !v\r\n[end]\r\n"));
    ASSERT_TRUE(writeBytes(folder + "HQ.dat", "1,60,\r\nH,Q,\r\n1,2,\r\n"));
    if (!property.isEmpty()) {
        ASSERT_TRUE(writeBytes(folder + "Property.dat", property));
    }
    if (computed) {
        ASSERT_TRUE(writeBytes(folder + "Case.out", "1.0\r\n"));
    }
}

TEST(CaseList, LoadCasesFindsCaseFoldersInNameOrder)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/";
    WriteCaseFolder(dataDir, "case2", "t=Second\r\na=\r\nd=\r\nc=\r\nh=\r\ncalc=0\r\n", true);
    WriteCaseFolder(dataDir, "Case10", "t=Tenth\r\n", false);
    // The key c= occurs twice: the first holds text, the second the computed mark, where -1 means
    // yes. The blank line ends the list of attached files, so b.txt is not taken.
    WriteCaseFolder(dataDir, "Flood", "t=Flood\r\na=me\r\nd=x\r\nc=y\r\nh=hq\r\nc=-1\r\nm=1\r\n"
                                      "p=4\r\n/src/a.txt\r\n\r\n/src/b.txt\r\n", false);
    ASSERT_TRUE(QDir(dataDir).mkpath("DivideIni"));   // no Case.dat: not a case

    TRParamList list;
    QString error;
    ASSERT_TRUE(list.LoadCases(dataDir, &error)) << error.toStdString();
    ASSERT_EQ(list.Count(), 3);
    // The order ignores case, or Flood would come before case2, and compares names as text, which
    // puts Case10 before case2.
    EXPECT_EQ(list.GetCase(0)->Folder, "Case10/");
    EXPECT_EQ(list.GetCase(1)->Folder, "case2/");
    EXPECT_EQ(list.GetCase(2)->Folder, "Flood/");
    EXPECT_EQ(list.GetCase(1)->Title, "Second");
    // Case.out marks a case computed whatever Property.dat says.
    EXPECT_TRUE(list.GetCase(1)->Calculated);
    EXPECT_FALSE(list.GetCase(0)->Calculated);
    const TRParamData* flood = list.GetCase(2);
    // Flood has no Case.out, so this comes from the -1 in its Property.dat.
    EXPECT_TRUE(flood->Calculated);
    EXPECT_EQ(flood->CalcMethod, 1);
    EXPECT_EQ(flood->Property8, 4);
    ASSERT_EQ(flood->OtherFiles.size(), 1u);
    EXPECT_EQ(flood->OtherFiles[0].Source, "/src/a.txt");
    // The copy's path is put together from the data folder, the case folder and the bare file name
    // of the source.
    EXPECT_EQ(flood->OtherFiles[0].Copy.FileName, dataDir + "Flood/a.txt");
    EXPECT_FALSE(flood->OtherFiles[0].AttachedNow);
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.GetCase(i)->Index, i);
        EXPECT_FALSE(list.GetCase(i)->Modified);
        EXPECT_EQ(list.GetCase(i)->HQ.Count(), 1);
    }
}

TEST(CaseList, MissingPropertyFileStopsTheLoadWithAnError)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/";
    WriteCaseFolder(dataDir, "Case1", "t=One\r\n", false);
    WriteCaseFolder(dataDir, "Case2", QByteArray(), false);
    TRParamList list;
    QString error;
    EXPECT_FALSE(list.LoadCases(dataDir, &error));
    EXPECT_TRUE(error.contains("Property.dat"));
    // Case1 was read before the fault and stays in the list. Whether the failing case is in it too
    // is left open.
    EXPECT_GE(list.Count(), 1);
    EXPECT_EQ(list.GetCase(0)->Title, "One");
}

TEST(CaseList, SaveCasesWritesModifiedCasesAndReadsBack)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/";
    TRParamList list;
    TRParamData* c = list.AddCase();
    c->Assign(MakeCase());
    c->Title = "Case-1";
    c->Folder = TRParamList::CaseFolderName(1);
    c->Author = "river office";
    // The comma and the quotes must come back unchanged from Property.dat.
    c->Comment = "first,\"second line\"";
    c->CalcMethod = 1;
    c->Property8 = 2;
    c->HQ.SetCount(1);
    c->HQ.Interval = 600;
    c->Modified = true;
    // Not marked as modified, so the plain save passes over it: no Case2 folder appears and the
    // reload finds one case.
    TRParamData* untouched = list.AddCase();
    untouched->Folder = "Case2/";

    QStringList failed;
    // Mode 0 saves into the project's own folders and writes the modified cases; mode 1, used
    // further down, saves as a new project.
    ASSERT_TRUE(list.SaveCases(dataDir, 0, &failed));
    EXPECT_FALSE(c->Modified);
    EXPECT_TRUE(QFile::exists(dataDir + "Case1/HQ.dat"));
    EXPECT_FALSE(QDir(dataDir + "Case2").exists());

    TRParamList back;
    ASSERT_TRUE(back.LoadCases(dataDir));
    ASSERT_EQ(back.Count(), 1);
    const TRParamData* b = back.GetCase(0);
    EXPECT_EQ(b->Title, "Case-1");
    EXPECT_EQ(b->Author, "river office");
    EXPECT_EQ(b->Comment, c->Comment);
    EXPECT_EQ(b->CalcMethod, 1);
    EXPECT_EQ(b->Property8, 2);
    EXPECT_FALSE(b->Calculated);
    EXPECT_EQ(b->HQ.Interval, 600);
    ExpectSameSections(*c, *b);
}

TEST(CaseList, FailedWriteKeepsModified)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/";
    ASSERT_TRUE(QDir(dataDir).mkpath("Case1/HQ.dat"));   // a folder where HQ.dat goes
    TRParamList list;
    TRParamData* c = list.AddCase();
    c->Folder = "Case1/";
    c->Modified = true;
    QStringList failed;
    EXPECT_FALSE(list.SaveCases(dataDir, 0, &failed));
    EXPECT_TRUE(c->Modified);
    // HQ.dat is the one file reported, so a single failed file is enough to keep the case marked
    // as modified.
    EXPECT_EQ(failed, QStringList{dataDir + "Case1/HQ.dat"});
}

TEST(CaseList, SaveAsNewGivesEveryCaseItsOwnFolder)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/";
    TRParamList list;
    // The folder names are out of order and have gaps, and the second case holds the name that the
    // first will get.
    for (const char* folder : {"Case4/", "Case1/", "Case9/"}) {
        TRParamData* c = list.AddCase();
        c->Folder = folder;
        c->Title = folder;
        c->Modified = true;
    }
    // Mode 1 numbers the folders by place in the list: Case4, Case1, Case9 become Case1, Case2,
    // Case3. Three cases on reloading show that none overwrote another.
    ASSERT_TRUE(list.SaveCases(dataDir, 1));
    EXPECT_EQ(list.GetCase(0)->Folder, "Case1/");
    EXPECT_EQ(list.GetCase(1)->Folder, "Case2/");
    EXPECT_EQ(list.GetCase(2)->Folder, "Case3/");
    TRParamList back;
    ASSERT_TRUE(back.LoadCases(dataDir));
    ASSERT_EQ(back.Count(), 3);
    // No HQ.dat in this mode.
    EXPECT_FALSE(QFile::exists(dataDir + "Case1/HQ.dat"));
}

TEST(CaseList, AttachedFilesComeFromTheirSourceOnlyWhenAttachedNow)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/data/";
    const QString outside = dir.path() + "/outside.txt";
    ASSERT_TRUE(writeBytes(outside, "private"));
    // All eight property lines are given, so that the path after them is read as an attached file.
    WriteCaseFolder(dataDir, "Case1", "t=One\r\na=\r\nd=\r\nc=\r\nh=\r\nc=0\r\nm=0\r\np=0\r\n"
                                      + outside.toUtf8() + "\r\n", false);
    TRParamList list;
    ASSERT_TRUE(list.LoadCases(dataDir));
    TRParamData* c = list.GetCase(0);
    // Without the mark the save would skip the case, and the missing copy would prove nothing.
    c->Modified = true;
    ASSERT_TRUE(list.SaveCases(dataDir, 0));
    // A loaded project does not pull the stored source into itself.
    EXPECT_FALSE(QFile::exists(dataDir + "Case1/outside.txt"));

    // Attaching the file in this session is what permits the save to read the source.
    c->AttachFile(outside);
    c->Modified = true;
    ASSERT_TRUE(list.SaveCases(dataDir, 0));
    EXPECT_EQ(ReadAll(dataDir + "Case1/outside.txt"), QByteArray("private"));
    EXPECT_EQ(c->OtherFiles.back().Copy.FileName, dataDir + "Case1/outside.txt");

    // Saved as a new project, the project's own copy is carried over.
    const QString newDir = dir.path() + "/new/";
    TRParamList reloaded;
    ASSERT_TRUE(reloaded.LoadCases(dataDir));
    ASSERT_TRUE(reloaded.GetCase(0)->OtherFiles.size() >= 1);
    reloaded.GetCase(0)->Modified = true;
    // The source now differs from the project's copy, so the content in the new folder tells which
    // of the two was carried over.
    ASSERT_TRUE(writeBytes(outside, "changed outside"));
    ASSERT_TRUE(reloaded.SaveCases(newDir, 1));
    EXPECT_EQ(ReadAll(newDir + "Case1/outside.txt"), QByteArray("private"));
}

TEST(CaseList, HighestCaseNumberLooksAtFoldersAndTitles)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/";
    ASSERT_TRUE(QDir(dataDir).mkpath("Case7"));
    TRParamList list;
    // The list is still empty, so the 7 comes from the folder on disk.
    EXPECT_EQ(list.HighestCaseNumber(dataDir), 7);
    TRParamData* c = list.AddCase();
    c->Title = "Case-12";
    c->Folder = "Case3/";
    // The largest of 7 on disk, 12 in the title and 3 in the folder name.
    EXPECT_EQ(list.HighestCaseNumber(dataDir), 12);
    c->Title = "Flood";
    c->Folder = "Case15/";
    // A title without a number adds nothing. Case15 counts although no such folder exists on disk.
    EXPECT_EQ(list.HighestCaseNumber(dataDir), 15);
}

}  // namespace

namespace {

TEST(CaseList, NewCaseNeverTakesAFolderInUse)
{
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/";
    ASSERT_TRUE(QDir(dataDir).mkpath("Case3"));
    TRParamList list;
    TRParamData* old = list.AddCase();
    old->Title = "Case-5";
    old->Folder = "Case2/";
    list.CaseCounter = 1;   // as a stale counter would leave it
    // The highest number in use is 5, from the title, against 3 on disk and 2 in the folder name.
    // The new case therefore gets 6, and the counter is moved up from 1 to match.
    TRParamData* c = list.AddNewCase(dataDir);
    EXPECT_EQ(c->Title, "Case-6");
    EXPECT_EQ(c->Folder, "Case6/");
    EXPECT_EQ(list.CaseCounter, 6);
    EXPECT_TRUE(c->Modified);

    TRParamData* loose = list.AddCase();
    loose->Modified = true;
    ASSERT_TRUE(list.SaveCases(dataDir, 0));
    // A modified case without a folder is given the next free number when saved, here 7 after
    // Case6.
    EXPECT_EQ(loose->Folder, "Case7/");
    // With an empty folder name the case's files would have landed in the data folder itself.
    EXPECT_FALSE(QFile::exists(dataDir + "Case.dat"));
}

}  // namespace
