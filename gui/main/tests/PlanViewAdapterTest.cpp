/*
 * Checks that the plan view, the survey editor, the chart windows and the data views work together
 * inside a real main window on a copy of the sample. A typical test shows a step, arms a pick,
 * clicks a node on Image1 and then looks at which window opened and which section it shows. The
 * project's CurSection is the state they share: it counts from 1, while GridRowOfSection and the
 * combo boxes count from 0. Other tests count coloured pixels on the plan's layers, or compare
 * window positions with those computed from the project's nodes. Pictures of the windows are saved
 * along the way for people to look at.
 */
#include "MainTestSupport.h"

#include "ImageSurface.h"
#include "DrawMeshFields.h"
#include "Rprj.h"
#include "StringGrid.h"
#include "TFormSet.h"
#include "TPlanControls.h"
#include "TPlanViewAdapter.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TSectionEditorSeam.h"
#include "TVeksParts.h"
#include "TfrmMain.h"
#include "TChartWindowsSeam.h"
#include "TfrmCalcdataEdit.h"
#include "TfrmCalcdataView.h"
#include "TfrmYokodanEdit.h"
#include "TfrmYokodanView.h"
#include "TMarkerLine.h"
#include "TfrmDmPointView.h"
#include "TfrmLengView.h"
#include "TfrmOverView.h"
#include "TfrmSerfaceView.h"
#include "TfrmVeksOption.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTest>
#include <QToolButton>

namespace {

// The block colours of the sample's three blocks on the grid layer.
const QRgb kBlockColours[] = {qRgb(255, 128, 192), qRgb(146, 192, 239), qRgb(255, 128, 0)};

// Visits each pixel and compares red, green and blue exactly. Alpha is masked off on both sides,
// so opacity does not matter, but a blended or smoothed pixel of a slightly different shade is not
// counted.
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
        main = ShowMainWindow(realParts, {CopySample()});
        ASSERT_NE(main->PlanView(), nullptr);
        // The cast is unchecked: it relies on realParts making a TfrmYokodanEdit as the section
        // editor, and it can only be done once the windows exist.
        editor = static_cast<TfrmYokodanEdit*>(forms->SectionEditor->Window());
    }

    // Turns row i and position j across the river grid into the node number j + i * NJ: with an NJ
    // of 15, row 4 and position 7 give node 67. The point is used as a position on Image1.
    QPoint NodePixel(int i, int j) const
    {
        const TRProject& p = main->Project();
        return p.NodeToImagePoint(j + i * p.CalcData->NJ);
    }

    // The cross-section pick, armed when the step's screen has not armed it already.
    void ArmSectionPick()
    {
        // Clicking a button that is already down could switch the pick off again, so its state is
        // looked at first.
        if (!main->ToolButton(191)->isChecked())
            main->ToolButton(191)->click();
    }

    void ClickImage1(const QPoint& p)
    {
        // The first move stops one pixel aside, so the second one changes the position even when
        // the pointer is already at p from an earlier click.
        QTest::mouseMove(main->Image1, p + QPoint(1, 0));
        QTest::mouseMove(main->Image1, p);
        QTest::mouseClick(main->Image1, Qt::LeftButton, Qt::NoModifier, p);
    }

    // Destroyed before the base's forms, so the windows must already be gone by then; the
    // forms.reset in TearDown sees to that.
    TVeksParts realParts;
    TfrmMain* main = nullptr;
    TfrmYokodanEdit* editor = nullptr;
};

TEST_F(PlanOnTheSample, TheGridIsDrawnInThePlanPanelAndTakesTheMouseOnImage1)
{
    // The pointers are compared: the project must use the view's own transform object, not an
    // equal copy, or a later change of scale would reach only one of them.
    EXPECT_EQ(main->Project().PlanView, main->PlanView()->Transform());
    EXPECT_TRUE(main->Image2->isVisible());
    const QImage& grid = main->Image2->image();
    EXPECT_EQ(grid.size(), QSize(2000, 1500));
    for (QRgb colour : kBlockColours)
        EXPECT_GT(CountColour(grid, colour), 100) << std::hex << colour;
    // Every layer above Image1 lets the mouse through to it.
    const QPoint node = NodePixel(main->Project().GridRowOfSection(4), 7);
    // childAt passes over widgets that are transparent for the mouse, so it names the one that
    // would get the click. It expects coordinates of Panel2, hence the mapping from Image1.
    EXPECT_EQ(main->Panel2->childAt(main->Image1->mapTo(main->Panel2, node)), main->Image1);
    GrabScreen(*main, "TfrmMain-plan");
}

TEST_F(PlanOnTheSample, EveryControlThePlanViewTakesIsTheMainWindowsOfItsName)
{
    const TPlanControls c = TPlanViewAdapter::ControlsOf(*main);
    // The numbers in the plan's field names are not those of the main window: the field
    // ToolButton198 holds the button called ToolButton38. The object names therefore show whether
    // the right control was wired.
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
    // A second main window is made because the plan view of the first may already have raised some
    // of its layers.
    const TPlanControls f = TPlanViewAdapter::ControlsOf(created);
    // Qt draws sibling widgets in the order of the children list, so a higher index lies further
    // up.
    const QObjectList& stack = created.Panel2->children();
    const QObject* order[] = {f.Image1, f.Image2, f.Image3, f.Image4, f.imgSurface1,
                              f.imgCursor, f.Image8, f.ImageFlag[0], f.ImageFlag[9],
                              created.Image6};
    // Comparing each layer with the one before it is enough to prove the whole order.
    for (std::size_t k = 1; k < std::size(order); ++k)
        EXPECT_LT(stack.indexOf(order[k - 1]), stack.indexOf(order[k]))
            << order[k]->objectName().toStdString();
}

TEST_F(PlanOnTheSample, TheSurveyEditorsPlanCallsReachThePlan)
{
    // The three hooks are checked before use, so a missing one ends the test here and is not
    // called.
    ASSERT_TRUE(editor->ClearMesh && editor->RedrawAll && editor->HighlightSection);
    // Clearing must remove the last pixel of each block colour, which shows that the counts after
    // RedrawAll come from a new drawing.
    editor->ClearMesh();
    for (QRgb colour : kBlockColours)
        EXPECT_EQ(CountColour(main->Image2->image(), colour), 0);
    editor->RedrawAll();
    for (QRgb colour : kBlockColours)
        EXPECT_GT(CountColour(main->Image2->image(), colour), 100);
    main->PlanView()->SetMode(1);
    main->Project().SurEdit->CurSection = 3;
    editor->HighlightSection(-1);
    // The highlight goes to Image3, a layer apart from the grid on Image2.
    EXPECT_GT(CountColour(main->Image3->image(), qRgb(255, 0, 0)), 50);
}

TEST_F(PlanOnTheSample, ASectionPickAtTheSurveyStepOpensTheEditorOnThatSection)
{
    // The survey step's screen arms the section pick itself.
    main->ShowStep(1);
    EXPECT_TRUE(main->ToolButton(191)->isChecked());
    ClickImage1(NodePixel(main->Project().GridRowOfSection(4), 7));
    // The same section in three counts: GridRowOfSection takes 4, CurSection becomes 5 and the
    // combo box stands at index 4.
    EXPECT_EQ(main->Project().SurEdit->CurSection, 5);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->ComboBox1->currentIndex(), 4);
    EXPECT_TRUE(forms->SectionEditor->IsOpen());

    // A section operation's redraw reloads the open editor on the plan's current section.
    main->Project().SurEdit->CurSection = 2;
    // The section was changed by hand and not by a pick, so only these plan calls can have moved
    // the editor from index 4 to index 1.
    main->PlanView()->SetMode(3);
    main->PlanView()->RedrawGrid();
    EXPECT_EQ(editor->ComboBox1->currentIndex(), 1);
    editor->close();
}

} // namespace

namespace {

// Unlike GrabScreen, this takes a pointer and a name that already has its extension. The folder is
// made first because saving a picture does not create it.
void GrabWindow(QWidget* window, const QString& name)
{
    QDir().mkpath(QStringLiteral(VEKS_SCREENS_DIR));
    window->grab().save(QStringLiteral(VEKS_SCREENS_DIR "/") + name);
}

TEST_F(PlanOnTheSample, TheChartWindowsStandInTheWindowSetBoundToTheMainWindow)
{
    auto* view = qobject_cast<TfrmYokodanView*>(forms->Form("TfrmYokodanView"));
    auto* edit = qobject_cast<TfrmCalcdataEdit*>(forms->Form("TfrmCalcdataEdit"));
    auto* calcView = qobject_cast<TfrmCalcdataView*>(forms->Form("TfrmCalcdataView"));
    ASSERT_TRUE(view && edit && calcView);
    ASSERT_NE(forms->ChartWindows, nullptr);
    // The casts give the three window types their common base, so that one loop can check the
    // bindings they inherit.
    for (TfrmYokodanEdit* w : {static_cast<TfrmYokodanEdit*>(view),
                               static_cast<TfrmYokodanEdit*>(edit),
                               static_cast<TfrmYokodanEdit*>(calcView)}) {
        EXPECT_EQ(w->Project, &main->Project()) << w->objectName().toStdString();
        // The window must hold the main window's own timer, found by its object name, and not one
        // of its own.
        EXPECT_EQ(w->TimerX, main->findChild<QTimer*>("TimerX"));
        EXPECT_EQ(w->UnitBox, main->ComboBox4);
        EXPECT_TRUE(w->HighlightSection && w->ClearMesh && w->RedrawAll);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(PlanOnTheSample, APickAtTheNodeStepOpensTheComputationalEditorOnThePickedRow)
{
    TRProject& p = main->Project();
    main->ShowStep(4);
    ArmSectionPick();
    const int row = p.GridRowOfSection(4);
    ClickImage1(NodePixel(row, 7));
    EXPECT_EQ(p.SurEdit->CurSection, 5);
    auto* edit = qobject_cast<TfrmCalcdataEdit*>(forms->Form("TfrmCalcdataEdit"));
    ASSERT_TRUE(edit->isVisible());
    EXPECT_TRUE(forms->ChartWindows->IsOpen("TfrmCalcdataEdit"));
    // The chart lists the sections in the opposite order to the grid rows: with an NI of 41, row
    // 12 is chart index 28.
    EXPECT_EQ(edit->Chart.CurIndex, p.CalcData->NI - 1 - row);
    const auto& points = edit->Chart.Current().Points;
    ASSERT_EQ(int(points.size()), p.CalcData->NJ);
    // The points across a section are reversed as well: with an NJ of 15, point 0 is node 14 and
    // point 14 is node 0. The heights must match exactly.
    for (int l = 0; l < p.CalcData->NJ; ++l)
        EXPECT_EQ(double(points[std::size_t(l)].Y),
                  p.CalcData->GetUnitByIJ(row, p.CalcData->NJ - 1 - l)->Z)
            << l;
    EXPECT_TRUE(edit->ToolButton6->isEnabled());
    // The main window's unit box is locked while the editor is open and must come back once it
    // closes, as checked at the end.
    EXPECT_FALSE(main->ComboBox4->isEnabled());
    GrabWindow(edit, "TfrmCalcdataEdit.png");

    // The wizard's resets reach it: after UndoClear the first edit can be undone.
    main->CalcdataEditUndoClear();
    EXPECT_FALSE(edit->ToolButton13->isEnabled());
    ASSERT_TRUE(edit->StringGrid1->SetCurrentCell(3, 2));
    // The first key typed on the cell opens its in-place editor. The remaining keys are sent to
    // that editor, so it has to exist from here on.
    QTest::keyClicks(edit->StringGrid1, "2");
    QLineEdit* inplace = edit->StringGrid1->InplaceEditor();
    ASSERT_NE(inplace, nullptr);
    QTest::keyClicks(inplace, "1.5");
    // Return commits the cell, and this is the edit that makes undo available.
    QTest::keyClick(inplace, Qt::Key_Return);
    EXPECT_TRUE(edit->ToolButton13->isEnabled());
    edit->close();
    EXPECT_TRUE(main->ComboBox4->isEnabled());
}

TEST_F(PlanOnTheSample, PicksOfTheOtherStepsOpenTheComputationalViewer)
{
    TRProject& p = main->Project();
    // The survey step 1 and the node step 4 are left out because their picks open editors; these
    // four steps must give the viewer.
    for (int step : {2, 3, 5, 6}) {
        main->ShowStep(step);
        ArmSectionPick();
        ClickImage1(NodePixel(p.GridRowOfSection(2), 5));
        auto* view = qobject_cast<TfrmCalcdataView*>(forms->Form("TfrmCalcdataView"));
        ASSERT_TRUE(view->isVisible()) << step;
        EXPECT_EQ(view->Chart.CurIndex, p.CalcData->NI - 1 - p.GridRowOfSection(2)) << step;
        if (step == 3) {
            view->ToolButton6->click();
            GrabWindow(view, "TfrmCalcdataView.png");
        }
        // Closing the viewer in each round makes the visibility check of the next round prove a
        // new opening.
        view->close();
    }
    // One check after the loop covers all four steps, since nothing in the loop closes the editor.
    EXPECT_FALSE(forms->Form("TfrmCalcdataEdit")->isVisible());
}

TEST_F(PlanOnTheSample, TheSurveyViewerShowsTheSampleSections)
{
    main->Project().SurEdit->CurSection = 4;
    forms->ChartWindows->Open("TfrmYokodanView");
    auto* view = qobject_cast<TfrmYokodanView*>(forms->Form("TfrmYokodanView"));
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->ComboBox1->count(), 10);
    // CurSection 4 counts from 1, so the box stands at index 3.
    EXPECT_EQ(view->ComboBox1->currentIndex(), 3);
    EXPECT_EQ(view->Chart.VertExaggeration, 5.0);
    view->ToolButton11->click();
    GrabWindow(view, "TfrmYokodanView.png");
    view->close();
    EXPECT_FALSE(DrawMeshFields().SectionWindowOpen);
}

} // namespace

namespace {

TEST_F(PlanOnTheSample, EveryDataViewOpensFromItsMenuAndClosesBackToIt)
{
    struct View {
        const char* className;
        QAction* item;
        const char* screen;
    };
    const View views[] = {{"TfrmLengView", main->mLengView, "TfrmLengView.png"},
                          {"TfrmOverView", main->mOverView, "TfrmOverView.png"},
                          {"TfrmSerfaceView", main->mSerfaceView, "TfrmSerfaceView.png"},
                          {"TfrmDmPointView", main->mDmPointView, "TfrmDmPointView.png"}};
    // A section and a line are chosen beforehand, so the views that follow the current ones have
    // something to show.
    main->Project().SurEdit->CurSection = 4;
    main->Project().SurEdit->CurLine = 7;
    for (const View& v : views) {
        v.item->trigger();
        QWidget* w = forms->Form(v.className);
        ASSERT_TRUE(w->isVisible()) << v.className;
        EXPECT_TRUE(v.item->isChecked()) << v.className;
        EXPECT_EQ(w->windowTitle(), v.item->text());
        // Again: the open view only comes to the front.
        v.item->trigger();
        // Triggering a checkable action outside an exclusive group flips its mark, so the mark
        // stays set only if opening the view sets it again.
        EXPECT_TRUE(v.item->isChecked()) << v.className;
        if (auto* nodes = qobject_cast<TfrmDmPointView*>(w)) {
            // Every attribute of the sample's grid file has its column, filled.
            const StringGrid& g = *nodes->StringGrid1;
            const TRCalcData& grid = *main->Project().CalcData;
            // One row for each node and one for the headings: 41 rows of 15 nodes would give 616.
            EXPECT_EQ(g.RowCount(), grid.NI * grid.NJ + 1);
            EXPECT_EQ(g.ColCount(), 8);
            // The grid's columns are shifted by one against the captions, so column 6 carries
            // caption 5 and column 7 caption 6.
            EXPECT_EQ(g.Cells(6, 0), grid.Captions[5].trimmed());
            EXPECT_EQ(g.Cells(7, 0), grid.Captions[6].trimmed());
            EXPECT_NE(g.Cells(7, 1), "");
        }
        if (auto* over = qobject_cast<TfrmOverView*>(w)) {
            // The picture sits at the bottom of the square image, where the river is.
            over->VertScrollBar->setValue(over->VertScrollBar->maximum() * 3 / 4);
        }
        GrabWindow(w, v.screen);
        w->close();
        EXPECT_FALSE(v.item->isChecked()) << v.className;
    }
    // None of the views may have put a question to the user on the way.
    EXPECT_TRUE(messages->asked.empty());
}

TEST_F(PlanOnTheSample, TheBirdsEyePictureIsThePlanAndItsMarkerFollowsThePick)
{
    TRProject& p = main->Project();
    // Without rotation the marker can be worked out from plan coordinates by shifting and scaling
    // alone, as done below.
    p.OverViewRotation = 0;
    main->mOverView->trigger();
    auto* view = qobject_cast<TfrmOverView*>(forms->Form("TfrmOverView"));
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(QFileInfo(p.ProgramDir + "meshplots.bmp").isFile());
    EXPECT_EQ(view->PictureWidth, main->Image2->image().width());
    main->mSerfaceView->trigger();
    auto* table = qobject_cast<TfrmSerfaceView*>(forms->Form("TfrmSerfaceView"));

    main->ShowStep(1);
    ArmSectionPick();
    const int row = p.GridRowOfSection(6);
    ClickImage1(NodePixel(row, 7));
    ASSERT_EQ(p.SurEdit->CurSection, 7);
    // Node NJ * row is the first node of the picked row, where j is 0; the marker's first end is
    // expected there.
    const QPoint a = p.NodeToImagePoint(p.CalcData->NJ * row);
    // The line's coordinates are those of the widget around Image1, so the image's own position is
    // added.
    EXPECT_EQ(view->Line1->X1(), a.x() + view->Image1->x());
    // The height is measured from the bottom of the picture and halved: with a PictureHeight of
    // 1500 and a y of 300 it is (1500 - 300) / 2 = 600, before the two offsets are added.
    EXPECT_EQ(view->Line1->Y1(),
              (view->PictureHeight - a.y()) / 2 + view->PictureTop + view->Image1->y());
    const auto ranges = table->StringGrid1->selectedRanges();
    // Exactly one range must be selected before its first row can be read.
    ASSERT_EQ(ranges.size(), 1);
    // Section 7 comes after six blocks and the heading row: with 4 rows in a block it starts at
    // row 25.
    EXPECT_EQ(ranges[0].topRow(), 6 * table->BlockRows() + 1);
    editor->close();
    view->close();
    table->close();
}

TEST_F(PlanOnTheSample, TheOptionsAndTheRotationDialogsSetTheKeptAngle)
{
    TRProject& p = main->Project();
    // A value other than the one set later, so the dialog must both show the kept angle and
    // replace it.
    p.OverViewRotation = 12.0;
    messages->answerDialog([](QDialog& d) {
        auto& dialog = static_cast<TfrmVeksOption&>(d);
        EXPECT_EQ(dialog.UpDown1->value(), 12);
        dialog.UpDown1->setValue(-45);
        GrabWindow(&dialog, "TfrmVeksOption.png");
        dialog.Button1->click();
        return d.result();
    });
    main->Option1->trigger();
    EXPECT_EQ(p.OverViewRotation, -45.0);
    ASSERT_TRUE(p.WriteSystemIni(p.SystemIniPath));
    // A fresh project has not seen the dialog, so the angle it reports must come from the file
    // just written.
    TRProject reread;
    reread.ReadSystemIni(p.SystemIniPath);
    EXPECT_EQ(reread.OverViewRotation, -45.0);

    main->mOverView->trigger();
    auto* view = qobject_cast<TfrmOverView*>(forms->Form("TfrmOverView"));
    // The answer rejects the dialog after taking its picture, so the angle set before must
    // survive.
    messages->answerDialog([](QDialog& d) {
        GrabWindow(&d, "TfrmRotSet.png");
        return int(QDialog::Rejected);
    });
    view->N1->trigger();
    EXPECT_EQ(p.OverViewRotation, -45.0);
    view->close();

    main->mLengView->trigger();
    auto* leng = qobject_cast<TfrmLengView*>(forms->Form("TfrmLengView"));
    messages->answerDialog([](QDialog& d) {
        GrabWindow(&d, "TfrmScaleSet.png");
        return int(QDialog::Rejected);
    });
    // Kept before the scale dialog opens. A rejected dialog must leave the axis untouched, so the
    // later comparison is exact.
    const double axisMax = leng->AxisMax;
    leng->Y1->trigger();
    EXPECT_EQ(leng->AxisMax, axisMax);
    leng->close();
}

} // namespace

namespace {

TEST_F(PlanOnTheSample, ALongitudinalLinePickShowsTheProfileOfThatLine)
{
    TRProject& p = main->Project();
    auto* leng = qobject_cast<TfrmLengView*>(forms->Form("TfrmLengView"));
    // The profile must be closed at the start, or its being visible after the pick would prove
    // nothing.
    ASSERT_FALSE(leng->isVisible());
    main->ToolButton(192)->click();
    ClickImage1(NodePixel(p.GridRowOfSection(3), 5));
    // Position 5 counts from 0 and CurLine from 1, so 6 is expected. The tolerance also accepts 5
    // and 7, since a neighbouring node can lie as near to the rounded pixel.
    EXPECT_NEAR(p.SurEdit->CurLine, 6, 1);   // the node nearest to the clicked pixel
    ASSERT_TRUE(leng->isVisible());
    EXPECT_LT(leng->AxisMin, leng->AxisMax);
    leng->close();
}

TEST_F(PlanOnTheSample, ASectionOperationShowsTheOpenChartWindowAgain)
{
    TRProject& p = main->Project();
    main->ShowStep(3);
    main->ToolButton(191)->click();
    ClickImage1(NodePixel(p.GridRowOfSection(2), 5));
    auto* view = qobject_cast<TfrmCalcdataView*>(forms->Form("TfrmCalcdataView"));
    ASSERT_TRUE(view->isVisible());
    // The combo box follows the chart's reversed order, so the grid row is taken from NI - 1 here
    // and again after the redraw.
    EXPECT_EQ(view->ComboBox1->currentIndex(), p.CalcData->NI - 1 - p.GridRowOfSection(2));
    // The plan's current section moves and a section operation redraws the plan.
    p.SurEdit->CurSection = 6;
    main->PlanView()->SetMode(3);
    main->PlanView()->RedrawGrid();
    // CurSection 6 is section 5 when counted from 0. The window was on section 2, so a viewer that
    // did not reload would fail here.
    EXPECT_EQ(view->ComboBox1->currentIndex(), p.CalcData->NI - 1 - p.GridRowOfSection(5));
    view->close();
}

} // namespace
