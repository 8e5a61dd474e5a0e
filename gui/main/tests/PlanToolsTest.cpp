/*
 * Drives the plan and attribute tool bars and the cross-division window on a real main window with
 * a copy of the sample project open. Tests trigger menu actions and click tool buttons by number,
 * then read the outcome from the project, the layer images and the files in its data folder. Modal
 * windows take scripted answers, so an answer is queued before the click that needs it. The
 * cross-division window stays open after its menu action returns, so its button handlers are
 * called directly.
 */
#include "MainTestSupport.h"

#include "ImageSurface.h"
#include "StringGrid.h"
#include "TFormSet.h"
#include "TPlanViewAdapter.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TVeksParts.h"
#include "TextFile.h"
#include "TfrmAttrSet.h"
#include "TfrmCalTable.h"
#include "TfrmMain.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmMakeSectionVer.h"
#include "TfrmSetNumber.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolBar>
#include <QTest>
#include <QToolButton>

namespace {

// The main window with the parts the program runs, on a copy of the sample.
class PlanToolsOnTheMainWindow : public MainFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because CopySample needs the work folder it makes.
        MainFixture::SetUp();
        main = ShowMainWindow(realParts, {CopySample()});
        ASSERT_NE(main->PlanView(), nullptr);
    }
    TRProject& project() { return main->Project(); }
    QToolButton* button(int n) { return main->ToolButton(n); }

    // Members of this class are destroyed before the base's forms, so it is the reset in TearDown
    // that lets the windows go while their parts still exist.
    TVeksParts realParts;
    TfrmMain* main = nullptr;
};

TEST_F(PlanToolsOnTheMainWindow, TheFiveWindowsStandInTheWindowSet)
{
    // qobject_cast gives null for an object of another class, so a placeholder registered under
    // the right name fails here too.
    EXPECT_NE(qobject_cast<TfrmMakeSectionHor*>(forms->Form("TfrmMakeSectionHor")), nullptr);
    EXPECT_NE(qobject_cast<TfrmMakeSectionVer*>(forms->Form("TfrmMakeSectionVer")), nullptr);
    EXPECT_NE(qobject_cast<TfrmAttrSet*>(forms->Form("TfrmAttrSet")), nullptr);
    EXPECT_NE(qobject_cast<TfrmSetNumber*>(forms->Form("TfrmSetNumber")), nullptr);
    EXPECT_NE(qobject_cast<TfrmCalTable*>(forms->Form("TfrmCalTable")), nullptr);
}

TEST_F(PlanToolsOnTheMainWindow, ThePlanToolBarZoomsAndDividesTheGrid)
{
    main->mSectionMake->trigger();
    EXPECT_TRUE(main->ToolBar3->isVisible());
    EXPECT_FALSE(button(89)->isEnabled());
    EXPECT_FALSE(button(86)->isEnabled());
    const double scale = project().SurEdit->HorzScale;
    button(24)->click();
    EXPECT_DOUBLE_EQ(project().SurEdit->HorzScale, scale * 1.2);
    // The box shows the scale with up to 15 significant digits: a scale of 100 would become "120
    // %" after one step.
    EXPECT_EQ(main->ComboBox1->currentText(), QString::number(scale * 1.2, 'g', 15) + " %");
    button(25)->click();
    EXPECT_DOUBLE_EQ(project().SurEdit->HorzScale, scale);

    // The step copy the wizard makes when it enters the grid step.
    const QString dataDir = project().DataDir;
    QDir().mkpath(dataDir + "DivideIni");
    // QFile::copy does not overwrite, so a copy left in the folder would make the next line fail.
    QFile::remove(dataDir + "DivideIni/calcdata.txt");
    ASSERT_TRUE(QFile::copy(dataDir + "calcdata.txt", dataDir + "DivideIni/calcdata.txt"));
    project().TakeSnapshot();
    project().SnapshotIndex = project().SnapshotCount = 1;
    const int rows = project().CalcData->NI;
    // Queued before button 39 is clicked. The handler enters 8 in column 2 of row 0, runs the
    // window's own button code and passes on the result that code set.
    messages->answerDialog([](QDialog& d) {
        auto& dialog = static_cast<TfrmMakeSectionHor&>(d);
        dialog.StringGrid1->SetCells(2, 0, "8");
        dialog.Button1Click();
        return dialog.result();
    });
    button(39)->click();
    EXPECT_TRUE(messages->modalWindows.contains("frmMakeSectionHor"));
    EXPECT_GT(project().CalcData->NI, rows);
    EXPECT_TRUE(button(89)->isEnabled());
    // The two buttons exclude each other: after 41 and then 43, only 43 stays down.
    button(41)->click();
    button(43)->click();
    EXPECT_FALSE(button(41)->isChecked());
    EXPECT_TRUE(button(43)->isChecked());
}

TEST_F(PlanToolsOnTheMainWindow, TheAttributeToolBarSelectsSetsAndShowsTheTable)
{
    main->mAttrInput->trigger();
    EXPECT_TRUE(main->ToolBar5->isVisible());
    for (QWidget* idle : {static_cast<QWidget*>(button(40)), static_cast<QWidget*>(main->Edit5)})
        EXPECT_FALSE(idle->isVisible());
    EXPECT_TRUE(main->Image8->isVisible());
    ASSERT_EQ(main->ComboBox2->count(), 2);
    main->ComboBox2->setCurrentIndex(0);
    EXPECT_EQ(project().SurEdit->EditAttr, 0);
    EXPECT_EQ(project().SurEdit->Value, 0.03);
    button(38)->click();
    EXPECT_TRUE(button(38)->isChecked());
    // A rubber band over the middle of the grid selects nodes, ringed on the attribute layer.
    const TRCalcData& grid = *project().CalcData;
    // Nodes are numbered j + i * NJ, so these are node 2 of row 20 and node 11 of row 24. With an
    // NJ of 15 the numbers would be 302 and 371.
    const QPoint a = project().NodeToImagePoint(2 + 20 * grid.NJ);
    const QPoint b = project().NodeToImagePoint(11 + 24 * grid.NJ);
    // Image coordinates may run either way along the grid, so the corners are sorted. The extra
    // pixel on each side puts the two corner nodes inside the band.
    const QPoint from(std::min(a.x(), b.x()) - 1, std::min(a.y(), b.y()) - 1);
    const QPoint to(std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1);
    // Starting one pixel aside makes the next call a real move, even if the pointer already stood
    // at from.
    QTest::mouseMove(main->Image1, from + QPoint(1, 0));
    QTest::mouseMove(main->Image1, from);
    QTest::mousePress(main->Image1, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(main->Image1, to);
    QTest::mouseRelease(main->Image1, Qt::LeftButton, Qt::NoModifier, to);
    const QImage layer = main->Image8->image();
    int red = 0;
    // The mask drops the alpha byte, so a red pixel counts whatever its opacity.
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            red += (layer.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_GT(red, 10);

    messages->answerDialog([](QDialog& d) { return d.result(); });
    button(47)->click();
    EXPECT_TRUE(messages->modalWindows.contains("frmSetNumber"));
    button(48)->click();
    auto* table = qobject_cast<TfrmCalTable*>(forms->Form("TfrmCalTable"));
    ASSERT_TRUE(table->isVisible());
    // Six fixed columns come on top of one for each attribute: two attributes give 8.
    EXPECT_EQ(table->StringGrid1->ColCount(), int(project().CalcData->AttrDefs.size()) + 6);
    table->close();
    messages->answerDialog([](QDialog& d) {
        static_cast<TfrmAttrSet&>(d).Button2Click();
        return d.result();
    });
    button(36)->click();
    EXPECT_TRUE(messages->modalWindows.contains("frmAttrSet"));
    GrabScreen(*main, "TfrmMain-attributes");
}

TEST_F(PlanToolsOnTheMainWindow, CrossDivisionCancelWritesNothing)
{
    const QString grid = project().DataDir + "calcdata.txt";
    // Both files are read before the window opens. If one does not exist yet, its empty result
    // means it must still be missing or empty after the cancel.
    const QByteArray before = ReadAll(grid);
    const QByteArray work = ReadAll(project().ProgramDir + "calcdata.txt");
    main->mVerDivide->trigger();
    auto* dialog = qobject_cast<TfrmMakeSectionVer*>(forms->Form("TfrmMakeSectionVer"));
    ASSERT_TRUE(dialog->isVisible());
    dialog->Button2Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ReadAll(grid), before);
    EXPECT_EQ(ReadAll(project().ProgramDir + "calcdata.txt"), work);
}

TEST_F(PlanToolsOnTheMainWindow, CrossDivisionExecuteSavesUnderTheProjectsName)
{
    main->mVerDivide->trigger();
    auto* dialog = qobject_cast<TfrmMakeSectionVer*>(forms->Form("TfrmMakeSectionVer"));
    ASSERT_EQ(dialog->StringGrid1->RowCount(), 3);
    // Each of the three rows gets 2 divisions, so there are 2 + 2 + 2 = 6 intervals across and 7
    // nodes, the NJ expected below.
    for (int r = 0; r < 3; ++r)
        dialog->StringGrid1->SetCells(1, r, "2");
    dialog->Button1Click();
    EXPECT_EQ(project().CalcData->NJ, 7);
    QStringList settings;
    ASSERT_TRUE(readTextLines(project().DataDir + "Surface.txt", settings));
    EXPECT_TRUE(settings.contains("Block1=2"));
    // The grid file starts with NI and NJ, each right-justified to five places: an NI of 41 would
    // give "   41,    7".
    EXPECT_TRUE(ReadAll(project().DataDir + "calcdata.txt").startsWith(
        QByteArray::number(project().CalcData->NI).rightJustified(5) + ",    7"));
    // Executing also saves the project, so no unsaved change is left.
    EXPECT_FALSE(project().IsModified());
}

} // namespace
