/*
 * Works the case window and the parameter editor on a copy of the sample and compares the case
 * list, the case folders and the messages. The fixture opens the project and the window; a test
 * picks a case, presses a button and looks at both the objects in memory and the files on disk.
 * The editor is driven by a function that is queued as the answer to the next dialog and runs
 * while the editor is open. No engine runs here: a computed case is imitated by writing a result
 * file into its folder. The tables at the end check the rules for parameter values without a
 * window.
 */
#include "CaseRunTestSupport.h"

#include "CommaText.h"
#include "LangText.h"
#include "TFormSet.h"
#include "TRParamData.h"
#include "TRParamItem.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TextFile.h"
#include "TfrmCompCase.h"
#include "TfrmMain.h"
#include "TfrmParamEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace {

// Starts each test with the sample open and the case window visible. tree belongs to the form set
// and is only borrowed here.
class CaseTree : public CaseRunFixture {
protected:
    void SetUp() override
    {
        CaseRunFixture::SetUp();
        OpenSample();
        main->mCompCaseClick();
        tree = forms->frmCompCase;
        ASSERT_TRUE(tree->isVisible());
    }

    void Pick(int caseIndex)
    {
        tree->TreeView1->setCurrentItem(tree->TreeView1->topLevelItem(caseIndex));
    }

    // Text from the list beside the tree, by default its second column. A missing row gives an
    // empty string, so the comparison fails without a crash.
    QString Row(int row, int column = 1) const
    {
        QTreeWidgetItem* item = tree->ListView1->topLevelItem(row);
        return item ? item->text(column) : QString();
    }

    // The picture number that the window keeps with the tree item. The caller has to name an
    // existing case, as there is no check.
    int Image(int caseIndex) const
    {
        return tree->TreeView1->topLevelItem(caseIndex)->data(0, Qt::UserRole + 1).toInt();
    }

    // Opens the editor on the picked case and lets the test drive it.
    void Edit(std::function<void(TfrmParamEdit&)> drive)
    {
        messages->answerDialog([drive](QDialog& d) {
            auto& editor = static_cast<TfrmParamEdit&>(d);
            drive(editor);
            return editor.result();
        });
        tree->ToolButton6Click();
    }

    TfrmCompCase* tree = nullptr;
};

TEST_F(CaseTree, NewCopyAndDeleteKeepTheirOwnFolders)
{
    Pick(0);
    tree->ToolButton1Click();
    ASSERT_EQ(P().ParamList->Count(), 2);
    EXPECT_EQ(P().ParamList->GetCase(1)->Title, "Case-2");
    QStringList property;
    ASSERT_TRUE(readTextLines(data + "Case2/Property.dat", property));
    EXPECT_EQ(property.size(), 8);
    // A new case starts with an empty hydrograph: zero counts and the column heads, but no rows.
    EXPECT_EQ(ReadAll(data + "Case2/HQ.dat"),
              "         0,         0,\r\n         H,         Q,\r\n");
    QStringList sections;
    ASSERT_TRUE(readTextLines(data + "Case2/Case.dat", sections));
    QStringList templ;
    ASSERT_TRUE(readTextLines(bin + "Solver/jp/VekSolver/Case.dat", templ));
    // Filtering for "[" counts the section heads, so the new case has to have as many sections as
    // the engine's template.
    EXPECT_EQ(sections.filter("[").size(), templ.filter("[").size());
    EXPECT_EQ(tree->TreeView1->topLevelItem(1)->childCount(), P().ParamList->GetCase(1)->Count());

    Pick(0);
    // Copies the picked first case. The copy takes the next number for title and folder, and its
    // files have to match those of Case1 byte for byte.
    tree->ToolButton3Click();
    ASSERT_EQ(P().ParamList->Count(), 3);
    EXPECT_EQ(P().ParamList->GetCase(2)->Title, "Case-3");
    for (const char* name : {"Case.dat", "HQ.dat"})
        EXPECT_EQ(ReadAll(data + "Case3/" + name), ReadAll(data + "Case1/" + name)) << name;

    Pick(2);
    // Deleting asks first, so the consent is queued before the button is pressed.
    messages->answer(MsgResult::Yes);
    tree->ToolButton2Click();
    EXPECT_FALSE(QFileInfo::exists(data + "Case3"));
    EXPECT_EQ(P().ParamList->Count(), 2);
    EXPECT_TRUE(QFileInfo::exists(data + "Case1/Case.dat"));
    // Just the deletion asks; creating and copying have gone through without a question.
    EXPECT_TRUE(messages->asked.size() == 1);
}

TEST_F(CaseTree, ACaseShowsItsRowsAndItsProgressFromItsOwnFolder)
{
    Pick(0);
    ASSERT_EQ(tree->ListView1->topLevelItemCount(), 6);
    EXPECT_EQ(Row(1), "0 %");
    EXPECT_EQ(Row(2), "HQ.dat");
    EXPECT_EQ(Image(0), TfrmCompCase::CaseImage);

    // The file ends at 45 s of 120 s, which is 37.5 % and shows as 38 %. Its presence is enough to
    // make the case count as computed.
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", CaseOut(45)));
    // The window learns of the new file through the refresh, and the case is picked again so that
    // its rows are filled from the new state.
    tree->RefreshTree();
    Pick(0);
    EXPECT_EQ(Row(1), "38 %");
    EXPECT_EQ(Image(0), TfrmCompCase::ComputedImage);
    GrabScreen(*tree, "TfrmCompCase");

    // The progress follows the file as it grows.
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", CaseOut(120)));
    tree->RefreshTree();
    Pick(0);
    EXPECT_EQ(Row(1), "100 %");

    // A section lists its entries and disables the case commands.
    tree->TreeView1->setCurrentItem(tree->TreeView1->topLevelItem(0)->child(1));
    EXPECT_EQ(tree->ListView1->topLevelItemCount(),
              P().ParamList->GetCase(0)->GetSection(1)->Count());
    EXPECT_FALSE(tree->ToolButton1->isEnabled());
}

TEST_F(CaseTree, NewInAReadOnlyDataFolderGivesOneErrorNamingTheFile)
{
    // Without write permission on the data folder, no Case2 folder can be created in it.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner);
    Pick(0);
    tree->ToolButton1Click();
    // Given back before the first ASSERT, which could leave the test early and keep the folder
    // from being cleaned up.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(data + "Case2"))
        << messages->asked[0].text.toStdString();
    // After the failure the list must be as before, with no case that lacks a folder.
    EXPECT_EQ(P().ParamList->Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(data + "Case2"));
}

TEST_F(CaseTree, OkWithoutChangesWritesTheCaseFilesAgainByteForByte)
{
    const QByteArray caseDat = ReadAll(data + "Case1/Case.dat");
    const QByteArray hq = ReadAll(data + "Case1/HQ.dat");
    // The files are deleted first, so finding the same bytes afterwards proves that they were
    // written again although nothing had changed.
    QFile::remove(data + "Case1/Case.dat");
    QFile::remove(data + "Case1/HQ.dat");
    Pick(0);
    Edit([](TfrmParamEdit& e) { e.Button1->click(); });
    EXPECT_EQ(ReadAll(data + "Case1/Case.dat"), caseDat);
    EXPECT_EQ(ReadAll(data + "Case1/HQ.dat"), hq);
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(CaseTree, TheCommentMemoKeepsLinesWithBlanksWhole)
{
    TRParamData& c = *P().ParamList->GetCase(0);
    c.Comment = "Flood of 2026 with bed change";
    Pick(0);
    Edit([](TfrmParamEdit& e) {
        EXPECT_EQ(e.Memo1->toPlainText(), "Flood of 2026 with bed change");
        e.Memo1->setPlainText("Flood of 2026 with bed change\nsecond line");
        e.Button1->click();
    });
    // The comment is stored as one string and split into lines again by CommentLines. Blanks must
    // not act as separators, or the first line would fall apart into words.
    EXPECT_EQ(CommentLines(c.Comment),
              QStringList({"Flood of 2026 with bed change", "second line"}));
    Edit([](TfrmParamEdit& e) {
        EXPECT_EQ(e.Memo1->toPlainText(), "Flood of 2026 with bed change\nsecond line");
        e.Button2->click();
    });
}

TEST_F(CaseTree, AnEmptyFieldIsRefusedAndChangesNothing)
{
    const QStringList before = P().ParamList->GetCase(0)->GetSection(0)->Values;
    Pick(0);
    Edit([this](TfrmParamEdit& e) {
        // The first field gets an acceptable value and only the third is emptied. If values were
        // taken over one by one, the "3" would already be in the case when the refusal comes.
        e.Edits[0]->setText("3");
        e.Edits[2]->clear();
        e.Button1->click();
        // The refusal turns to the page that holds the bad field.
        EXPECT_EQ(e.PageControl1->currentIndex(), 1);
        GrabScreen(e, "TfrmParamEdit");
        // The editor stays open after a refusal, so the test has to close it itself.
        e.reject();
    });
    ASSERT_EQ(messages->asked.size(), 1u);
    // Only the first line is the fixed text; the rest of the message is not compared.
    EXPECT_EQ(messages->asked[0].text.section('\n', 0, 0), GetLangText("ParamEdit", "str1"));
    EXPECT_EQ(P().ParamList->GetCase(0)->GetSection(0)->Values, before);
    EXPECT_FALSE(P().ParamList->GetCase(0)->Modified);
}

TEST_F(CaseTree, CancelAfterARemovalKeepsTheCopyAndTheEntry)
{
    const QString source = work + "extra.txt";
    ASSERT_TRUE(writeBytes(source, "extra\r\n"));
    TRParamData& c = *P().ParamList->GetCase(0);
    // Attaching directly at the case stands in for the editor's own button. The file then has to
    // be found in the case folder.
    c.AttachFile(source);
    c.Modified = true;
    tree->RefreshTree();
    ASSERT_TRUE(QFileInfo::exists(data + "Case1/extra.txt"));
    Pick(0);
    Edit([](TfrmParamEdit& e) {
        e.ListBox1->setCurrentRow(0);
        // The entry leaves the list at once, but the copy on disk is deleted only when the editor
        // is confirmed. That is what lets the cancel below restore everything.
        e.Button5->click();
        EXPECT_EQ(e.ListBox1->count(), 0);
        e.Button2->click();
    });
    EXPECT_TRUE(QFileInfo::exists(data + "Case1/extra.txt"));
    EXPECT_EQ(c.OtherFiles.size(), 1u);

    // Removed and confirmed: the copy goes with the entry.
    Pick(0);
    Edit([](TfrmParamEdit& e) {
        e.ListBox1->setCurrentRow(0);
        e.Button5->click();
        e.Button1->click();
    });
    EXPECT_FALSE(QFileInfo::exists(data + "Case1/extra.txt"));
    EXPECT_TRUE(c.OtherFiles.empty());
}

TEST_F(CaseTree, IncompleteHydrographsAndClashingAttachmentsAreRefusedByName)
{
    const QString shortHq = work + "short.dat";
    // The head announces three rows and only two follow, so the file is incomplete.
    ASSERT_TRUE(writeBytes(shortHq, "3,600\r\nH,Q\r\n1.0,2.0\r\n1.5,3.0\r\n"));
    const QString clash = work + "HQ.dat";
    // Complete in itself, with one row as announced, but it has the name of the case's own
    // hydrograph file.
    ASSERT_TRUE(writeBytes(clash, "1,600\r\nH,Q\r\n1.0,2.0\r\n"));
    // Answers are used in the order they are queued: Button3 gets the short file and Button4 the
    // clashing one.
    messages->answerFile(shortHq);
    messages->answerFile(clash);
    Pick(0);
    Edit([&](TfrmParamEdit& e) {
        e.Button3->click();
        EXPECT_EQ(e.edtHQFile->text(), "HQ.dat");
        e.Button4->click();
        EXPECT_EQ(e.ListBox1->count(), 0);
        e.Button1->click();
    });
    ASSERT_EQ(messages->asked.size(), 2u);
    EXPECT_TRUE(messages->asked[0].text.contains(shortHq + ": line "))
        << messages->asked[0].text.toStdString();
    EXPECT_TRUE(messages->asked[1].text.contains(clash)) << messages->asked[1].text.toStdString();
    // The five rows of the sample remain, so the refused file has replaced nothing.
    EXPECT_EQ(P().ParamList->GetCase(0)->HQ.Count(), 5);
}

TEST_F(CaseTree, AComputedCaseOpensReadOnly)
{
    ASSERT_TRUE(writeBytes(data + "Case1/Case.out", CaseOut(45)));
    tree->RefreshTree();
    Pick(0);
    Edit([](TfrmParamEdit& e) {
        EXPECT_FALSE(e.Button1->isEnabled());
        EXPECT_FALSE(e.Button3->isEnabled());
        EXPECT_FALSE(e.edtAuthor->isEnabled());
        EXPECT_TRUE(e.Edits[0]->isReadOnly());
        // The editor shows the same rounded progress as the case window: 45 of 120 is 37.5, shown
        // as 38.
        EXPECT_EQ(e.Gauge1->value(), 38);
        EXPECT_EQ(e.StaticText1->text(), "120");
        e.Button2->click();
    });
}

// One row of the table: the text typed, the check it is held against and the expected verdict. The
// name becomes part of the test's name, so it has to be unique and without blanks or punctuation.
struct CheckRow {
    const char* name;
    const char* text;
    const char* check;
    bool accepted;
};

class CheckValueTable : public testing::TestWithParam<CheckRow> {};

TEST_P(CheckValueTable, AcceptsExactlyTheValuesOfTheCheck)
{
    // The text is read as UTF-8 because one row holds a full-width digit.
    EXPECT_EQ(TfrmParamEdit::CheckValue(QString::fromUtf8(GetParam().text), GetParam().check),
              GetParam().accepted);
}

// A check gives the kind, the lower bound, the upper bound and optionally a special value; "*"
// leaves a bound open. Bounds belong to the range. A special value outside it is accepted as well:
// -1 with 0 to 10. One inside it is excluded: 5 with 0 to 10 refuses 5 but takes 4.9 and 5.1. With
// both bounds open, 0 lies inside and is refused. "None" takes finite numbers separated by commas.
INSTANTIATE_TEST_SUITE_P(
    ParamEdit, CheckValueTable,
    testing::Values(CheckRow{"IntLowerBound", "1", "int,1,*", true},
                    CheckRow{"IntLarge", "1000", "int,1,*", true},
                    CheckRow{"IntBelow", "0", "int,1,*", false},
                    CheckRow{"IntFraction", "2.5", "int,1,*", false},
                    CheckRow{"IntWithPoint", "1.0", "i,1,*", false},
                    CheckRow{"RealLower", "0", "real,0,10,-1", true},
                    CheckRow{"RealUpper", "10", "real,0,10,-1", true},
                    CheckRow{"RealSpecialOutside", "-1", "real,0,10,-1", true},
                    CheckRow{"RealAbove", "11", "real,0,10,-1", false},
                    CheckRow{"SpecialInsideExcluded", "5", "real,0,10,5", false},
                    CheckRow{"SpecialInsideBelow", "4.9", "real,0,10,5", true},
                    CheckRow{"SpecialInsideAbove", "5.1", "real,0,10,5", true},
                    CheckRow{"OpenBothButSpecial", "0", "real,*,*,0", false},
                    CheckRow{"OpenBoth", "-7.5", "real,*,*,0", true},
                    CheckRow{"NoneList", "10,7", "None", true},
                    CheckRow{"NoneNumber", "3", "None", true},
                    CheckRow{"NoneLetter", "10,a", "None", false},
                    CheckRow{"NoneInfinite", "inf", "None", false},
                    CheckRow{"NoneNotANumber", "nan", "None", false},
                    CheckRow{"NoneFullWidth", "１", "None", false},
                    CheckRow{"Letters", "abc", "real,*,*", false},
                    CheckRow{"InfiniteInOpenRange", "inf", "real,*,*", false},
                    CheckRow{"MalformedCheck", "3", "real,0", false}),
    [](const testing::TestParamInfo<CheckRow>& row) { return std::string(row.param.name); });

// Both a bad value and a bad check give false; the optional flag tells them apart.
TEST(ParamEditCheck, AMalformedCheckIsToldApart)
{
    bool malformed = false;
    EXPECT_FALSE(TfrmParamEdit::CheckValue("3", "real,0", &malformed));
    EXPECT_TRUE(malformed);
    EXPECT_FALSE(TfrmParamEdit::CheckValue("3", "real,a,5", &malformed));
    EXPECT_TRUE(malformed);
    // The flag is still true from the call before, so this also shows that CheckValue clears it. 7
    // is merely above 5, and the check itself is well formed.
    EXPECT_FALSE(TfrmParamEdit::CheckValue("7", "real,0,5", &malformed));
    EXPECT_FALSE(malformed);
}

}  // namespace
