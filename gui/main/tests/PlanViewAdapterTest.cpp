#include "MainTestSupport.h"

#include "ImageSurface.h"
#include "Rprj.h"
#include "TFormSet.h"
#include "TPlanControls.h"
#include "TPlanViewAdapter.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TSectionEditorSeam.h"
#include "TVeksParts.h"
#include "TfrmMain.h"
#include "TfrmYokodanEdit.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace {

// The block colours of the sample's three blocks on the grid layer.
const QRgb kBlockColours[] = {qRgb(255, 128, 192), qRgb(146, 192, 239), qRgb(255, 128, 0)};

int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// The main window with the parts the program runs, on a copy of the sample.
class PlanOnTheSample : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        realParts.InstallPlotDocument();
        forms = std::make_unique<TFormSet>(realParts);
        main = forms->frmMain;
        main->CommandLine = {CopySample()};
        main->show();
        main->FormShow();
        ASSERT_NE(main->PlanView(), nullptr);
        editor = static_cast<TfrmYokodanEdit*>(forms->SectionEditor->Window());
    }

    QPoint NodePixel(int i, int j) const
    {
        const TRProject& p = main->Project();
        return p.NodeToImagePoint(j + i * p.CalcData->NJ);
    }

    void ClickImage1(const QPoint& p)
    {
        QTest::mouseMove(main->Image1, p + QPoint(1, 0));
        QTest::mouseMove(main->Image1, p);
        QTest::mouseClick(main->Image1, Qt::LeftButton, Qt::NoModifier, p);
    }

    TVeksParts realParts;
    TfrmMain* main = nullptr;
    TfrmYokodanEdit* editor = nullptr;
};

TEST_F(PlanOnTheSample, TheGridIsDrawnInThePlanPanelAndTakesTheMouseOnImage1)
{
    EXPECT_EQ(main->Project().PlanView, main->PlanView()->Transform());
    EXPECT_TRUE(main->Image2->isVisible());
    const QImage& grid = main->Image2->image();
    EXPECT_EQ(grid.size(), QSize(2000, 1500));
    for (QRgb colour : kBlockColours)
        EXPECT_GT(CountColour(grid, colour), 100) << std::hex << colour;
    // Every layer above Image1 lets the mouse through to it.
    const QPoint node = NodePixel(main->Project().GridRowOfSection(4), 7);
    EXPECT_EQ(main->Panel2->childAt(main->Image1->mapTo(main->Panel2, node)), main->Image1);
    GrabScreen(*main, "TfrmMain-plan");
}

TEST_F(PlanOnTheSample, EveryControlThePlanViewTakesIsTheMainWindowsOfItsName)
{
    const TPlanControls c = TPlanViewAdapter::ControlsOf(*main);
    EXPECT_EQ(c.ToolButton198->objectName(), "ToolButton38");
    EXPECT_EQ(c.ToolButton11->objectName(), "ToolButton47");
    EXPECT_EQ(c.ToolButton14->objectName(), "ToolButton91");
    EXPECT_EQ(c.ForeignButtons.size(), 21u);
    for (QToolButton* b : c.ForeignButtons)
        EXPECT_NE(b, nullptr);
    EXPECT_EQ(c.ShapeSelectButton->objectName(), "ToolButton58");
    for (ImageSurface* m : {c.imgSurface1, c.imgBackImg3, c.imgCursor, c.ImageFlag[0],
                            c.ImageFlag[9]})
        EXPECT_EQ(m->size(), QSize(17, 17)) << m->objectName().toStdString();
    EXPECT_TRUE(c.ToolButton124->isChecked());
    EXPECT_TRUE(c.ToolButton125->isChecked());
    EXPECT_FALSE(c.ToolButton87->isEnabled());
    EXPECT_FALSE(c.ToolButton88->isEnabled());

    // As created, before the plan raises a layer: bottom to top, the title picture over all.
    TfrmMain created(realParts);
    const TPlanControls f = TPlanViewAdapter::ControlsOf(created);
    const QObjectList& stack = created.Panel2->children();
    const QObject* order[] = {f.Image1, f.Image2, f.Image3, f.Image4, f.imgSurface1,
                              f.imgCursor, f.Image8, f.ImageFlag[0], f.ImageFlag[9],
                              created.Image6};
    for (std::size_t k = 1; k < std::size(order); ++k)
        EXPECT_LT(stack.indexOf(order[k - 1]), stack.indexOf(order[k]))
            << order[k]->objectName().toStdString();
}

TEST_F(PlanOnTheSample, TheSurveyEditorsPlanCallsReachThePlan)
{
    ASSERT_TRUE(editor->ClearMesh && editor->RedrawAll && editor->HighlightSection);
    editor->ClearMesh();
    for (QRgb colour : kBlockColours)
        EXPECT_EQ(CountColour(main->Image2->image(), colour), 0);
    editor->RedrawAll();
    for (QRgb colour : kBlockColours)
        EXPECT_GT(CountColour(main->Image2->image(), colour), 100);
    main->PlanView()->SetMode(1);
    main->Project().SurEdit->CurSection = 3;
    editor->HighlightSection(-1);
    EXPECT_GT(CountColour(main->Image3->image(), qRgb(255, 0, 0)), 50);
}

TEST_F(PlanOnTheSample, ASectionPickAtTheSurveyStepOpensTheEditorOnThatSection)
{
    // The survey step's screen arms the section pick itself.
    main->ShowStep(1);
    EXPECT_TRUE(main->ToolButton(191)->isChecked());
    ClickImage1(NodePixel(main->Project().GridRowOfSection(4), 7));
    EXPECT_EQ(main->Project().SurEdit->CurSection, 5);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->ComboBox1->currentIndex(), 4);
    EXPECT_TRUE(forms->SectionEditor->IsOpen());

    // A section operation's redraw reloads the open editor on the plan's current section.
    main->Project().SurEdit->CurSection = 2;
    main->PlanView()->SetMode(3);
    main->PlanView()->RedrawGrid();
    EXPECT_EQ(editor->ComboBox1->currentIndex(), 1);
    editor->close();
}

} // namespace
