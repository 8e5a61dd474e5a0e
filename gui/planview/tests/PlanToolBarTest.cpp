/*
 * Drives the plan tool bar through its buttons and handlers, and checks what they do to the zoom,
 * the work files and the plan's mode. The zoom tests compare TotalZoom, HorzScale and the text of
 * the zoom box, which must agree. The division tests first make the step copy in DivideIni and
 * queue an answer for the modal dialog, then press ToolButton9 and compare the bytes of
 * calcdata.txt. Undo and redo must give those bytes back exactly.
 */
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "Rprj.h"
#include "SnapshotFolder.h"
#include "SplitUndoLists.h"
#include "StringGrid.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmHorzEdit.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmSectionEdit.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The plan tool bar on the plan view's own host, with buttons of its own.
class PlanToolBar : public PlanViewFixture {
protected:
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        ASSERT_TRUE(openSample());
        showPlan();
        SplitFileCounts.clear();
        dialog = std::make_unique<TfrmMakeSectionHor>();
        bar = std::make_unique<TfrmHorzEdit>();
        TfrmHorzEdit& h = *bar;
        h.Project = project.get();
        h.Plan = &host->controller();
        h.MakeSectionHor = dialog.get();
        h.ComboBox1 = host->ComboBox1;
        // Only an editable box has a line edit, which the ZoomBox cases type into.
        host->ComboBox1->setEditable(true);
        host->ComboBox1->addItems({"幅に合せる", "500 %", "200 %", "100 %"});
        // The host is the parent of these buttons and deletes them; the bar merely points to them.
        for (QToolButton** b : {&h.ToolButton3, &h.ToolButton4, &h.ToolButton5, &h.ToolButton6,
                                &h.ToolButton9, &h.ToolButton10, &h.ToolButton11,
                                &h.ToolButton12, &h.ToolButton13, &h.ToolButton18}) {
            *b = new QToolButton(host.get());
            (*b)->setCheckable(true);
        }
        h.ToolButton13->setEnabled(false);
        h.ToolButton18->setEnabled(false);
        // The handlers are bound once all the button pointers are set.
        h.BindHandlers();
        h.Show();
        // The two belong together: a HorzScale of 100 percent is a TotalZoom of 1.
        project->SurEdit->HorzScale = 100;
        host->renderer().TotalZoom = 1;
    }
    void TearDown() override
    {
        // The bar goes before the dialog and the host, since it points to both.
        bar.reset();
        dialog.reset();
        PlanViewFixture::TearDown();
    }
    QByteArray bytes(const QString& path)
    {
        QByteArray b;
        readBytes(path, b);
        return b;
    }
    int snapshotFiles() const
    {
        return int(QDir(SnapshotFolder::path()).entryList(QDir::Files).size());
    }
    // The division dialog answers with these counts of the ranges and executes.
    void answerDivision(std::vector<QString> counts, QString firstEnd = QString())
    {
        // The callback runs later, when the bar opens its dialog, so it holds copies of the
        // arguments. The cast requires that the next dialog to open is the division dialog.
        messages->answerDialog([counts, firstEnd](QDialog& d) {
            auto& dialog = static_cast<TfrmMakeSectionHor&>(d);
            // Ends the first range early, which makes a second range. This must come before the
            // counts are written, so that the second one has its row.
            if (!firstEnd.isEmpty()) {
                dialog.StringGrid1->SetCurrentCell(1, 0);
                const int index = dialog.ComboBox1->findText(firstEnd);
                dialog.ComboBox1->setCurrentIndex(index);
                dialog.ComboBox1Click(index);
            }
            for (std::size_t r = 0; r < counts.size(); ++r)
                dialog.StringGrid1->SetCells(2, int(r), counts[r]);
            dialog.Button1Click();
            return dialog.result();
        });
    }
    // The wizard has made the grid step's copy of the work files.
    void makeStepCopy()
    {
        QDir().mkpath(data("DivideIni"));
        // QFile::copy does not overwrite an existing file, so an old copy has to go first.
        QFile::remove(data("DivideIni/calcdata.txt"));
        ASSERT_TRUE(QFile::copy(data("calcdata.txt"), data("DivideIni/calcdata.txt")));
        WizardStep = 2;
        project->DivideUndoSteps = 0;
    }

    std::unique_ptr<TfrmMakeSectionHor> dialog;
    std::unique_ptr<TfrmHorzEdit> bar;
};

// Each step multiplies by 1.2, and 1.2 to the fifth power is 2.48832. Five steps back must end at
// 100 % within rounding.
TEST_F(PlanToolBar, FiveZoomInsShowTheirPercentAndInThenOutComesBack)
{
    for (int n = 0; n < 5; ++n)
        bar->ToolButton12->click();
    EXPECT_EQ(host->ComboBox1->currentText(), "248.832 %");
    EXPECT_NEAR(host->renderer().TotalZoom, 2.48832, 1e-12);
    for (int n = 0; n < 5; ++n)
        bar->ToolButton11->click();
    EXPECT_EQ(host->ComboBox1->currentText(), "100 %");
    EXPECT_NEAR(host->renderer().TotalZoom, 1.0, 1e-12);
    EXPECT_NEAR(project->SurEdit->HorzScale, 100.0, 1e-9);
}

TEST_F(PlanToolBar, AZoomInPastTheLimitIsRefusedWhole)
{
    // One more step would give 1080, past the limit. Zoom, scale, step and picture must all stay
    // untouched.
    host->renderer().TotalZoom = 900;
    project->SurEdit->HorzScale = 90000;
    const QImage before = host->Image2->image();
    bar->ToolButton12Click();
    EXPECT_EQ(host->renderer().TotalZoom, 900);
    EXPECT_EQ(project->SurEdit->HorzScale, 90000);
    EXPECT_EQ(TfrmDrawMesh_GDI::StepZoom(), 1.0);
    EXPECT_EQ(host->Image2->image(), before);

    // Zooming out is clamped instead of refused: 0.011 / 1.2 is about 0.0092, and the result is
    // 0.01.
    host->renderer().TotalZoom = 0.011;
    bar->ToolButton11Click();
    EXPECT_EQ(host->renderer().TotalZoom, 0.01);
}

struct BoxCase {
    const char* name;
    QString typed;     // typed into the box, then Enter; empty: item 0 chosen
    // The expected HorzScale; -1 stands for fitting the width.
    double scale;
    QString shown;
};

class ZoomBox : public PlanToolBar, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ZoomBox, EnterStoresANumberOfAtLeastOne)
{
    const BoxCase& c = GetParam();
    QLineEdit* edit = host->ComboBox1->lineEdit();
    if (c.typed.isEmpty()) {
        host->ComboBox1->setCurrentIndex(0);
        bar->ComboBox1Select();
    } else {
        edit->clear();
        // Real key strokes pass through the box's input check, which setText would bypass; that is
        // how "1x2" turns into 12.
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(project->SurEdit->HorzScale, c.scale);
    EXPECT_EQ(host->ComboBox1->currentText(), c.shown);
}

// Rejected entries leave the scale at the 100 from the set-up, and the box shows that value again.
INSTANTIATE_TEST_SUITE_P(
    PlanToolBar, ZoomBox,
    ::testing::Values(BoxCase{"aNumber", "150", 150, "150 %"},
                      BoxCase{"belowOneKeepsTheValue", "0.5", 100, "100 %"},
                      BoxCase{"lettersDoNotPass", "1x2", 12, "12 %"},
                      BoxCase{"notANumberKeepsTheValue", "1.2.3", 100, "100 %"},
                      BoxCase{"fitToWidth", "", -1, "幅に合せる"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanToolBar, DivisionRegeneratesAndUndoRedoGiveBackTheBytes)
{
    makeStepCopy();
    const int rows = project->CalcData->NI;
    const QByteArray before = bytes(work("calcdata.txt"));
    const int files = snapshotFiles();
    answerDivision({"10"});
    bar->ToolButton9->click();
    EXPECT_TRUE(messages->asked.empty());
    EXPECT_GT(project->CalcData->NI, rows);
    const QByteArray after = bytes(work("calcdata.txt"));
    EXPECT_NE(after, before);
    // The file starts with the row count, right-aligned to five characters and followed by a
    // comma.
    EXPECT_TRUE(after.startsWith(QString("%1,").arg(project->CalcData->NI, 5).toLatin1()));
    // One division adds three files to the snapshot folder.
    EXPECT_EQ(snapshotFiles(), files + 3);
    EXPECT_TRUE(bar->ToolButton18->isEnabled());
    EXPECT_FALSE(bar->ToolButton13->isEnabled());
    EXPECT_EQ(project->DivideUndoSteps, 1);

    bar->ToolButton18->click();
    // Undo restores the file byte by byte and also reloads the grid, as the old row count in
    // memory shows.
    EXPECT_EQ(bytes(work("calcdata.txt")), before);
    EXPECT_EQ(project->CalcData->NI, rows);
    EXPECT_FALSE(bar->ToolButton18->isEnabled());
    EXPECT_TRUE(bar->ToolButton13->isEnabled());
    bar->ToolButton13->click();
    EXPECT_EQ(bytes(work("calcdata.txt")), after);
    EXPECT_FALSE(bar->ToolButton13->isEnabled());
    EXPECT_TRUE(bar->ToolButton18->isEnabled());
}

TEST_F(PlanToolBar, TheFirstSnapshotLeavesUndoOff)
{
    makeStepCopy();
    // Starting from index 0, the division takes the very first snapshot. There is no earlier state
    // to return to, so undo stays off.
    project->SnapshotIndex = 0;
    answerDivision({"6"});
    bar->ToolButton9Click();
    EXPECT_EQ(project->SnapshotIndex, 1);
    EXPECT_FALSE(bar->ToolButton18->isEnabled());
}

TEST_F(PlanToolBar, CancelAndAMissingStepCopyLeaveTheWorkFiles)
{
    makeStepCopy();
    const QByteArray grid = bytes(work("calcdata.txt")), rows = bytes(work("calcdata.csv"));
    messages->answerDialog([](QDialog& d) {
        static_cast<TfrmMakeSectionHor&>(d).Button2Click();
        return d.result();
    });
    bar->ToolButton9Click();
    EXPECT_EQ(bytes(work("calcdata.txt")), grid);

    QFile::remove(data("DivideIni/calcdata.txt"));
    answerDivision({"10"});
    bar->ToolButton9Click();
    // Exactly one message, from the missing copy; the cancelled dialog before it must not have
    // raised any.
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains("DivideIni/calcdata.txt"));
    EXPECT_EQ(bytes(work("calcdata.txt")), grid);
    EXPECT_EQ(bytes(work("calcdata.csv")), rows);
    // With the step copy missing, the division must stop before it changes or removes any of the
    // work files.
    EXPECT_TRUE(QFileInfo::exists(work("Surface.csv")));
    EXPECT_FALSE(bar->ToolButton18->isEnabled());
}

TEST_F(PlanToolBar, SaveWritesSplitTxtOnceWithTwoOrMoreCounts)
{
    makeStepCopy();
    const QString lastButOne =
        QString::number(project->DivideMeshData->GetItem(project->DivideMeshData->Count() - 3)
                            ->Distance) + "Km";
    // The text must equal an entry of the dialog's distance box, hence the "Km". It splits the
    // length into two ranges with counts 3 and 4.
    answerDivision({"3", "4"}, lastButOne);
    bar->ToolButton9Click();
    ASSERT_EQ(project->SurEdit->GenerateInfo->SplitNum(), 2);
    // The division alone does not write Split.txt; saving the project does.
    ASSERT_FALSE(QFileInfo::exists(data("Split.txt")));
    ASSERT_TRUE(project->Save(project->ProjectFile, 0));
    QStringList lines;
    ASSERT_TRUE(readTextLines(data("Split.txt"), lines));
    EXPECT_EQ(lines, QStringList({"3", "4"}));
    // Once Split.txt has been written, a further save with other counts leaves its content alone.
    SplitFileCounts = {7, 8};
    ASSERT_TRUE(project->Save(project->ProjectFile, 0));
    ASSERT_TRUE(readTextLines(data("Split.txt"), lines));
    EXPECT_EQ(lines, QStringList({"3", "4"}));
}

TEST_F(PlanToolBar, SectionToolsSetThePlanModes)
{
    TfrmSectionEdit& plan = host->controller();
    const std::pair<QToolButton*, int> tools[] = {{bar->ToolButton3, 1}, {bar->ToolButton4, 2},
                                                  {bar->ToolButton5, 3}, {bar->ToolButton10, 4},
                                                  {bar->ToolButton6, 5}};
    // The modes do not follow the button numbers: ToolButton10 sets 4 and ToolButton6 sets 5.
    for (const auto& [button, mode] : tools) {
        button->click();
        EXPECT_EQ(plan.Mode, mode);
    }
    int undo = -1;
    bar->OnUndoCtrl = [&](QObject*, int typ) { undo = typ; };
    // An edit reported in mode 4 must ask for undo type 2, go back to the first tool and mark the
    // project as modified.
    plan.Mode = 4;
    plan.OnSectionEdited(&plan);
    EXPECT_EQ(undo, 2);
    EXPECT_TRUE(bar->ToolButton3->isChecked());
    EXPECT_TRUE(project->SurEdit->Modified);
    bar->Close();
    // Closing the bar takes the plan out of its section mode.
    EXPECT_EQ(plan.Mode, 0);
}

} // namespace
