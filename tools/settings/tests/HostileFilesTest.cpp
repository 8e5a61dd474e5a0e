#include "lonset/TForm1.h"
#include "xsset/TForm1.h"

#include "DialogFixture.h"
#include "SettingsFiles.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <sys/stat.h>

#include <filesystem>

// Hostile files of the settings dialogs, each the smallest that broke a reader: the dialog
// reads what the file holds and no more, refuses what is not a file, and Cancel removes a
// plot file only in the case folder that holds the result.
namespace {

using namespace veks::settings;
using namespace veks::settings::testing;
using veks::plot::testing::CaseOut;

class HostileDialogFiles : public DialogFolder {
protected:
    TDoc resultDoc() const
    {
        TDoc doc;
        doc.ResultPath = QString::fromStdString(casePath("Case.out"));
        ReadCaseOutInto(doc);
        return doc;
    }
};

// 94 bytes that claim 100,000,000 profiles.
TEST_F(HostileDialogFiles, NodeCountsPastTheFileOfferNoProfiles)
{
    write("Case1/Case.out", {"         1.0000", "           0.00,         600.00,         600.00,",
                             "         0.0100", "    2,100000000,", "    i,    j,"});
    EXPECT_EQ(resultDoc().NJ, 0);
    for (const bool secondBuild : {false, true}) {
        lonset::TForm1 form(secondBuild);
        EXPECT_EQ(form.ChoiceBoxes[0]->count(), 1) << secondBuild;  // "-" alone
    }
}

TEST_F(HostileDialogFiles, CaptionLineOfEightThousandFieldsIsReadOnce)
{
    CaseOut result;
    result.nx = 2;
    result.ny = 2;
    std::vector<std::string> lines = result.lines();
    std::string caption;
    for (int f = 1; f <= 8000; ++f)
        caption += "c" + std::to_string(f) + ",";
    lines[result.nx * result.ny + 6] = caption;
    veks::plot::testing::WriteFile(casePath("Case.out"), veks::plot::testing::Lines(lines));
    const TDoc doc = resultDoc();
    ASSERT_EQ(doc.ColumnNames.size(), 8000);
    EXPECT_EQ(doc.ColumnNames.front(), "c1");
    EXPECT_EQ(doc.ColumnNames.back(), "c8000");
}

TEST_F(HostileDialogFiles, DistanceFileThatIsNoFileIsNamed)
{
    for (const bool pipe : {false, true}) {
        std::filesystem::remove(path("Distance.txt"));
        if (pipe)
            ASSERT_EQ(mkfifo(path("Distance.txt").c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", path("Distance.txt"));
        messages.asked.clear();
        xsset::TForm1 form;
        ASSERT_FALSE(messages.asked.empty()) << pipe;
        EXPECT_TRUE(messages.asked[0].text.contains(QString::fromStdString(path("Distance.txt"))))
            << messages.asked[0].text.toStdString();
    }
}

TEST_F(HostileDialogFiles, CancelRemovesAPlotOnlyBesideTheResult)
{
    // POST.ini names a folder that holds no result: its plot file stays.
    QDir(dir.path()).mkpath(QStringLiteral("Other"));
    write("Other/lonplot.plt", {"PL    0.00    0.00 999"});
    write("POST.ini",
          {"Sample", "SampleFlood", veks::plot::testing::Quoted(path("Other/Case.out"))});
    {
        lonset::TForm1 form;
        form.Button2->click();
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("Other/lonplot.plt"))));

    // Beside the result, a link of that name is not the plot file: it stays too.
    writePost();
    CaseOut().write(casePath("Case.out"));
    std::filesystem::create_symlink(path("Other/lonplot.plt"), casePath("lonplot.plt"));
    {
        lonset::TForm1 form;
        form.Button2->click();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(casePath("lonplot.plt")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("Other/lonplot.plt"))));
}

}  // namespace
