/*
 * Drives the planset wizard in the test's process and judges it by three things: the page it stops
 * on, the messages recorded in messages.asked, and the lines of planset.ini. The fixture writes
 * Case.out and Distance.txt first, and open() then builds a form that reads them, so a test that
 * changes a file does so before open(). From there next() and finish() press the form's own
 * buttons, which keeps the wizard's checks in the path being tested.
 */
#include "planset/TForm1.h"

#include "DialogFixture.h"
#include "TSectionGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>

namespace {

using namespace veks::settings::testing;
using veks::plot::testing::CaseOut;

class PlansetWizard : public DialogFolder {
protected:
    void SetUp() override
    {
        DialogFolder::SetUp();
        writeResult(7);
        // Three sections, numbered within the 11 rows that writeResult gives the result.
        // planset.ini has four head lines for the plain kinds and one line for each section, hence
        // the 4 + 3 = 7 lines expected below.
        write("Distance.txt", {"1,0", "6,0.5", "11,1.0"});
    }

    // A result file whose first block names this many columns.
    void writeResult(int columns)
    {
        CaseOut result;
        result.nx = 11;
        result.ny = 4;
        std::vector<std::string> lines = result.lines();
        // Seven captions are fixed. For 10 columns the loop below adds extra8, extra9 and extra10;
        // for 7 it adds none.
        std::string caption = "    i,    j,         u(m/s),         v(m/s),           h(m),"
                              "          zb(m),         dzb(m),";
        for (int c = 8; c <= columns; ++c)
            caption += "      extra" + std::to_string(c) + ",";
        // With 11 x 4 nodes this is index 50, counted from zero, so the generated caption line is
        // replaced and the rest of the result stays as it was.
        lines[result.nx * result.ny + 6] = caption;
        veks::plot::testing::WriteFile(casePath("Case.out"), veks::plot::testing::Lines(lines));
    }

    QWidget* page() const { return form->pgcSetupWizard->currentWidget(); }
    void next() { form->btnNext->click(); }
    // The lines planset.ini holds after OK on the section page.
    std::vector<std::string> finish()
    {
        // The bound of six presses ends the loop when a refused entry keeps the page; without it
        // such a test would hang. OK is pressed wherever the loop stops.
        for (int k = 0; k < 6 && page() != form->tbsOudan; ++k)
            next();
        form->btnOK->click();
        return veks::plot::testing::ReadLines(path("planset.ini"));
    }
    // The new form is built before the old one is destroyed, so in tests that open twice both
    // exist for a moment.
    void open() { form = std::make_unique<planset::TForm1>(); }

    std::unique_ptr<planset::TForm1> form;
};

TEST_F(PlansetWizard, SevenColumnsGiveTheFiveKinds)
{
    open();
    ASSERT_EQ(form->cmbDrawType->count(), 5);
    EXPECT_EQ(form->edCountofStreamLine->text(), "4");
    EXPECT_EQ(form->edMaximumParticle->text(), "40");
    EXPECT_EQ(form->edOutputTimeInterval->text(), "600");
    form->show();
    // The pages are set directly, past the Next button and its checks, so UpdateButtons has to be
    // called by hand before each picture is taken.
    for (QWidget* p : {form->tbsInit, form->tbsTimeSpan, form->tbsDistance, form->tbsStreamLine,
                       form->tbsParticleTrace, form->tbsOudan}) {
        form->pgcSetupWizard->setCurrentWidget(p);
        form->UpdateButtons();
        Grab(*form, "planset-" + p->objectName());
    }
    // Back to the first page, so that finish() walks the wizard from its start and through its
    // checks.
    form->pgcSetupWizard->setCurrentWidget(form->tbsInit);
    form->UpdateButtons();
    form->cmbEndTime->setCurrentIndex(2);
    const std::vector<std::string> lines = finish();
    ASSERT_EQ(lines.size(), 7u);
    // The first field is the index in cmbDrawType plus one: index 0 gives 1 here, and index 5
    // gives 6 in the next test.
    EXPECT_EQ(lines[0], "1,-1,u(m/s)");
    EXPECT_EQ(lines[1], "0.00(s)");
    EXPECT_EQ(lines[2], "1200.00(s)");
    EXPECT_EQ(lines[3], "1");  // the spacing
    // Number and distance come from Distance.txt, then the drawn flag, the side and the comment.
    // An untouched section is not drawn and has no comment.
    EXPECT_EQ(lines[4], "1,0,0,0,,");
}

TEST_F(PlansetWizard, TenColumnsAddThreeKinds)
{
    writeResult(10);
    open();
    // The five standard kinds plus one for each of columns 8 to 10, so index 5 is the first extra
    // column.
    ASSERT_EQ(form->cmbDrawType->count(), 8);
    EXPECT_EQ(form->cmbDrawType->itemText(5), "extra8");
    form->cmbDrawType->setCurrentIndex(5);
    EXPECT_EQ(finish()[0], "6,2,extra8");
}

TEST_F(PlansetWizard, SpacingLineFollowsTheKind)
{
    struct Case {
        int index;
        std::size_t spacingLine;
    };
    for (const Case c : {Case{3, 5}, Case{4, 8}}) {
        // Removes the file of the previous round, so that the lines read back are those of this
        // one. In the first round there is nothing to remove, which is no error.
        std::filesystem::remove(path("planset.ini"));
        open();
        form->cmbDrawType->setCurrentIndex(c.index);
        next();
        next();
        form->edDistance->setText("3");
        const std::vector<std::string> lines = finish();
        ASSERT_GT(lines.size(), c.spacingLine);
        EXPECT_EQ(lines[c.spacingLine - 1], "3") << c.index;
    }
    open();
    next();
    next();
    // Switching the display off disables the box, and its text is then not checked: "x" does not
    // hold up the wizard and the spacing is written as 0.
    form->chkIsShowDistance->click();
    EXPECT_FALSE(form->edDistance->isEnabled());
    form->edDistance->setText("x");
    EXPECT_EQ(finish()[3], "0");
}

TEST_F(PlansetWizard, BadEntriesKeepThePage)
{
    open();
    form->cmbDrawType->setCurrentIndex(4);
    next();
    next();
    form->edDistance->setText("0");
    next();
    EXPECT_EQ(page(), form->tbsDistance);
    form->edDistance->setText("2");
    next();
    ASSERT_EQ(page(), form->tbsParticleTrace);
    QLineEdit* boxes[] = {form->EdCountofParticle, form->edMaximumParticle,
                          form->edOutputTimeInterval, form->edParticleTimeInterval};
    // Each box gets a fraction, which is refused, and then a whole number, so that in the next
    // round the box under test is the one that holds up the page. The array order is the order of
    // the messages expected below.
    for (QLineEdit* box : boxes) {
        box->setText("1.5");
        next();
        EXPECT_EQ(page(), form->tbsParticleTrace);
        box->setText("7");
    }
    next();
    EXPECT_EQ(page(), form->tbsOudan);
    // Two steps back lead from the section page over the marker page to the distance page. With
    // the kind changed to index 3, Next then leads to the streamline page instead.
    form->btnBack->click();
    form->btnBack->click();
    form->cmbDrawType->setCurrentIndex(3);
    next();
    ASSERT_EQ(page(), form->tbsStreamLine);
    form->edCountofStreamLine->setText("");
    next();
    EXPECT_EQ(page(), form->tbsStreamLine);
    QStringList texts;
    for (const auto& asked : messages.asked)
        texts << asked.text;
    // Comparing the whole list also proves that accepted pages raise no message: one refusal for
    // the spacing, four for the markers, one for the streamlines.
    EXPECT_EQ(texts, QStringList({
        "Wrong \"interval of cross sections at which kilometer posts should be displayed\" has "
        "been set.",
        "Wrong \"number of markers output at once at the upstream end\" has been set.",
        "Wrong \"maximum number of output markers\" has been set",
        "Wrong \"interval of output to the drawing (in seconds)\" has been set.",
        "Wrong \"interval of marker output at the upstream end (in seconds)\" has been set.",
        "Wrong number of streamlines has been set."}));
}

TEST_F(PlansetWizard, TimeWindowIsChecked)
{
    open();
    // The start is moved to the third time while the end keeps its default. The first press leaves
    // the kind page, the second is refused on the time page.
    form->cmbStartTime->setCurrentIndex(2);
    next();
    next();
    EXPECT_EQ(page(), form->tbsTimeSpan);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith("Wrong output time has been specified."));
    // Without a result there is no time to choose, so the reopened wizard stops at the same page
    // and adds one message.
    std::filesystem::remove(casePath("Case.out"));
    open();
    next();
    next();
    EXPECT_EQ(page(), form->tbsTimeSpan);
    EXPECT_EQ(messages.asked.size(), 2u);
}

TEST_F(PlansetWizard, CommentOnAnUndrawnSectionBlocksOk)
{
    open();
    for (int k = 0; k < 6 && page() != form->tbsOudan; ++k)
        next();
    veks::settings::TSectionGrid* grid = form->StringGrid1;
    EXPECT_EQ(grid->Cells(3, 0), "Comments");
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), 188);
    // Cells are addressed by column, then row, and row 0 holds the headings. Rows 1 and 2 get a
    // comment but no side, row 3 gets both.
    grid->SetCells(3, 1, "first");
    grid->SetCells(3, 2, "second");
    grid->SetCells(2, 3, "Right");
    grid->SetCells(3, 3, "third");
    form->btnOK->click();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, "To show comments, select \"Left\" or \"Right\" in the "
                                      "\"Draw cross section\" screen.");
    EXPECT_TRUE(form->cmbCell->isVisibleTo(grid));
    // The model index takes row, then column. Of the two refused rows the drop-down stands on row
    // 2, in the side column, where the choice is missing.
    EXPECT_EQ(form->cmbCell->geometry(), grid->visualRect(grid->model()->index(2, 2)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("planset.ini"))));
    grid->SetCells(2, 1, "Left");
    grid->SetCells(2, 2, "Left");
    form->btnOK->click();
    const std::vector<std::string> lines = veks::plot::testing::ReadLines(path("planset.ini"));
    ASSERT_EQ(lines.size(), 7u);
    // Left is written as drawn 1 and side 0, Right as drawn 1 and side 1. The distance 1.0 keeps
    // the text it has in Distance.txt.
    EXPECT_EQ(lines[4], "1,0,1,0,first,");
    EXPECT_EQ(lines[6], "11,1.0,1,1,third,");
}

TEST_F(PlansetWizard, CancelAndCloseRemoveTheOldPlot)
{
    // Each round writes a new plot file and opens a new form: first the cancel button, then
    // closing the window.
    for (int way = 0; way < 2; ++way) {
        write("Case1/planplot.plt", {"PL    0.00    0.00 999"});
        open();
        form->show();
        if (way == 0)
            form->Button2->click();
        else
            form->close();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(casePath("planplot.plt")))) << way;
    }
}

}  // namespace
