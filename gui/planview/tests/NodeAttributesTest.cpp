/*
 * Checks that an edit of node attributes reaches the grid in memory, calcdata.txt, the plan
 * picture and the undo stacks together, whichever dialog makes it. NodeAttributes loads the
 * sample, links the plan controller with a value dialog and a node table, and switches the plan to
 * mode 17. A test then selects nodes, applies a value, and reads it back through NodeAttrValue,
 * the columns of the file, pixels of Image8 or the undo positions. BatchAttributes adds a dialog
 * that fills whole reaches and blocks. Nodes are numbered from 0, with NJ nodes to a row.
 */
#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "NodeAttrValues.h"
#include "Rprj.h"
#include "StringGrid.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmAttrSet.h"
#include "TfrmCalTable.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"
#include "TfrmSetNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabBar>
#include <QToolButton>

#include <numeric>

namespace {

// The sample's grid with its two attributes (roughness, bed variation), in mode 17 on the plan
// view's own host, with the value dialog and the node table.
class NodeAttributes : public PlanViewFixture {
protected:
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        ASSERT_TRUE(openSample());
        // Both grids get the same two definitions, and their slots are built before the file is
        // loaded into them.
        for (TRCalcData* grid : {project->CalcData.get(), project->VerticCalcData.get()}) {
            grid->AttrDefs = {{"粗度係数", 0, 1}, {"河床変動の有無", 0, 0}};
            grid->BuildSlots();
            ASSERT_TRUE(grid->LoadFromFile(work("calcdata.txt")));
        }
        showPlan();
        setNumber = std::make_unique<TfrmSetNumber>();
        table = std::make_unique<TfrmCalTable>();
        setNumber->Project = table->Project = project.get();
        setNumber->Plan = table->Plan = &plan();
        table->SetNumber = setNumber.get();
        plan().SetNumber = setNumber.get();
        plan().CalTable = table.get();
        host->Image8->show();
        // Attribute 0 is the one the value dialog edits until a test changes this index.
        project->SurEdit->EditAttr = 0;
        // Closer in, so that neighbouring nodes lie more than 3 pixels apart.
        plan().Renderer->ZoomCentre = TExtPoint{380, 245};
        TfrmDrawMesh_GDI::StepZoom() = 3;
        plan().RedrawAll();
        // Taken after the load, this leaves one baseline snapshot for attribute 0 at position 1,
        // so the first edit moves the position to 2.
        plan().ResetAttrUndo();
        plan().UndoButtonOnOff();
        plan().SetMode(17);
    }
    // The controller's pointers are cleared before the dialogs go, and the table goes before the
    // value dialog it points to. The base comes last because plan() needs the host.
    void TearDown() override
    {
        plan().SetNumber = nullptr;
        plan().CalTable = nullptr;
        table.reset();
        setNumber.reset();
        PlanViewFixture::TearDown();
    }
    TfrmSectionEdit& plan() { return host->controller(); }
    QPoint pixel(int node) { return project->NodeToImagePoint(node); }
    // Approaches from the neighbouring pixel, so that the pointer really moves onto the node
    // before the button goes down.
    void click(int node, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPoint p = pixel(node);
        QTest::mouseMove(host->Image1, p + QPoint(1, 0));
        QTest::mouseMove(host->Image1, p);
        QTest::mouseClick(host->Image1, Qt::LeftButton, keys, p);
    }
    // The mask drops the alpha byte, so colours compare as plain RRGGBB values. The position is
    // worked out anew at each call and follows a changed zoom.
    QRgb at(int node) { return host->Image8->image().pixel(pixel(node)) & 0xFFFFFF; }
    QByteArray bytes()
    {
        QByteArray b;
        readBytes(work("calcdata.txt"), b);
        return b;
    }
    // The value of attribute 0 as the grid file holds it.
    QStringList column(int k)
    {
        // Skips the first two lines and takes field 5 + k counted from 0, so entry n is the text
        // of attribute k at node n. For k = 1 that is the seventh field of the line.
        QStringList lines, out;
        readTextLines(work("calcdata.txt"), lines);
        for (int n = 2; n < lines.size(); ++n)
            out << lines[n].section(',', 5 + k, 5 + k).trimmed();
        return out;
    }
    // Sets the selection without the mouse, then applies the value to the attribute in EditAttr.
    // FormShow has to come before the text, because it fills Edit1 from the selection itself.
    void setOn(const std::vector<int>& nodes, const QString& value)
    {
        plan().SelectedNodes = nodes;
        setNumber->FormShow();
        setNumber->Edit1->setText(value);
        setNumber->Button3Click();
    }

    std::unique_ptr<TfrmSetNumber> setNumber;
    std::unique_ptr<TfrmCalTable> table;
};

TEST_F(NodeAttributes, AClickSelectsTheNodeWithinThreePixelsAndCtrlTogglesIt)
{
    const int nj = project->CalcData->NJ;
    const int node = 5 + 20 * nj;
    click(node);
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({node}));
    EXPECT_EQ(at(node), 0xFF0000u);

    click(node + 2, Qt::ControlModifier);
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({node, node + 2}));
    click(node, Qt::ControlModifier);
    // A node taken out leaves -1 in its place instead of closing the gap, so code that reads
    // SelectedNodes must skip negative entries.
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({-1, node + 2}));
    EXPECT_EQ(at(node), 0x0000FFu);

    // A drag along one axis only keeps the selection.
    const QPoint p = pixel(node);
    QTest::mousePress(host->Image1, Qt::LeftButton, Qt::NoModifier, p);
    // The release lies 40 pixels across but only 2 down. The selection must survive with its -1
    // entry still in place.
    QTest::mouseRelease(host->Image1, Qt::LeftButton, Qt::NoModifier, p + QPoint(40, 2));
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({-1, node + 2}));
}

// Follows one edit through file, colours and undo. The file is compared byte by byte, so a step
// that only restored equal numbers in another format would fail.
TEST_F(NodeAttributes, SettingAValueChangesOnlyThoseNodesAndUndoRestoresTheFile)
{
    const int nj = project->CalcData->NJ;
    const std::vector<int> nodes = {3 + 10 * nj, 4 + 10 * nj, 5 + 10 * nj};
    const QByteArray before = bytes();
    const QStringList roughness = column(0), flags = column(1);
    setOn(nodes, "0.05");
    EXPECT_TRUE(messages->asked.empty());
    const QByteArray after = bytes();
    const QStringList changed = column(0);
    // Equal lengths are asserted first, since the loop indexes both lists with the same n.
    ASSERT_EQ(changed.size(), roughness.size());
    for (int n = 0; n < changed.size(); ++n) {
        // The three set nodes must read "0.0500", with four decimals; the others must keep their
        // old text exactly.
        const bool set = std::find(nodes.begin(), nodes.end(), n) != nodes.end();
        EXPECT_EQ(changed[n], set ? "0.0500" : roughness[n]) << n;
    }
    EXPECT_EQ(column(1), flags);
    EXPECT_EQ(plan().AttrUndoPos[0], 2);
    EXPECT_TRUE(host->ToolButton13->isEnabled());

    // Changed nodes are yellow, the selection ringed in red, the rest blue.
    plan().SelectedNodes = {nodes[0]};
    // The selection was assigned directly, so the picture has to be refreshed before its pixels
    // are read.
    plan().RefreshAttrDisplay();
    // This node is both changed and selected, and red wins over yellow at its own pixel.
    EXPECT_EQ(at(nodes[0]), 0xFF0000u);
    EXPECT_EQ(at(nodes[1]), 0xFFFF00u);
    EXPECT_EQ(at(nodes[0] + 2 * nj), 0x0000FFu);
    // Centres the view on the first changed node for the saved picture. The colour check after the
    // undo then reads pixels at this new zoom.
    plan().Renderer->ZoomCentre = TExtPoint{qreal(pixel(nodes[0]).x()), qreal(pixel(nodes[0]).y())};
    TfrmDrawMesh_GDI::StepZoom() = 3;
    plan().RedrawAll();
    grab("planview-attributes.png");

    host->ToolButton13->click();
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(host->ToolButton13->isEnabled());
    EXPECT_TRUE(host->ToolButton14->isEnabled());
    EXPECT_EQ(at(nodes[1]), 0x0000FFu);
    host->ToolButton14->click();
    EXPECT_EQ(bytes(), after);
    EXPECT_FALSE(host->ToolButton14->isEnabled());
}

// A failed write must leave nothing half done: the file, the value in memory, the undo stack and
// the undo button all stay as they were.
TEST_F(NodeAttributes, AGridFileThatCannotBeWrittenIsOneErrorAndNoUndoStep)
{
    const QByteArray before = bytes();
    const double old = NodeAttrValue(*project->CalcData, 7, 0);
    ASSERT_TRUE(QFile::setPermissions(work("calcdata.txt"), QFile::ReadOwner | QFile::ReadGroup));
    setOn({7}, "0.09");
    // Write permission comes back before the first ASSERT, which would leave the test at once and
    // the file read-only.
    QFile::setPermissions(work("calcdata.txt"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(work("calcdata.txt")));
    EXPECT_EQ(messages->asked[0].type, MsgType::Error);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(NodeAttrValue(*project->CalcData, 7, 0), old);
    EXPECT_EQ(plan().AttrUndoPos[0], 1);
    EXPECT_EQ(plan().AttrUndoStacks[0].size(), 1u);
    EXPECT_FALSE(host->ToolButton13->isEnabled());
}

// The baseline and three pushes give position 4, and two undo steps lead back to position 2 with
// 0.01. The next push cuts off the snapshots of 0.02 and 0.03, leaving three: baseline, 0.01 and
// 0.07.
TEST_F(NodeAttributes, AnUndoPushAfterTwoUndoStepsDropsTheirRedoSnapshots)
{
    for (const char* v : {"0.01", "0.02", "0.03"})
        setOn({1}, v);
    EXPECT_EQ(plan().AttrUndoPos[0], 4);
    plan().ToolButton13Click();
    plan().ToolButton13Click();
    EXPECT_EQ(NodeAttrValue(*project->CalcData, 1, 0), 0.01);
    setOn({1}, "0.07");
    EXPECT_EQ(plan().AttrUndoPos[0], 3);
    EXPECT_EQ(plan().AttrUndoStacks[0].size(), 3u);
    EXPECT_FALSE(host->ToolButton14->isEnabled());
}

TEST_F(NodeAttributes, TheValueDialogFollowsTheSelection)
{
    // A list holding only -1 counts as no selection: the field is empty and both buttons are off.
    plan().SelectedNodes = {-1};
    setNumber->FormShow();
    EXPECT_TRUE(setNumber->Edit1->text().isEmpty());
    EXPECT_FALSE(setNumber->Button1->isEnabled());
    EXPECT_FALSE(setNumber->Button3->isEnabled());

    // The leading -1 is passed over, and the value shown is that of node 9.
    plan().SelectedNodes = {-1, 9};
    setNumber->EnableApply(true);
    setNumber->FormShow();
    EXPECT_EQ(setNumber->Edit1->text(),
              QString::number(NodeAttrValue(*project->CalcData, 9, 0), 'g', 15));
    project->SurEdit->EditAttr = 1;
    // The selection stays, but attribute 1 is a flag, so the refresh swaps the text field for the
    // True/False box.
    setNumber->RefreshValue();
    // isVisibleTo gives the state a child would have once the dialog is shown; isVisible would be
    // false for both widgets, as the dialog is still hidden here.
    EXPECT_FALSE(setNumber->Edit1->isVisibleTo(setNumber.get()));
    EXPECT_TRUE(setNumber->ComBox->isVisibleTo(setNumber.get()));
    setNumber->ComBox->setCurrentIndex(0);   // True
    setNumber->Button3Click();
    EXPECT_EQ(NodeAttrValue(*project->CalcData, 9, 1), 1);
    setNumber->show();
    setNumber->grab().save(QString(VEKS_SCREENS_DIR) + "/TfrmSetNumber.png");
}

} // namespace

namespace {

using NodeTable = NodeAttributes;

// NodeTable is an alias of NodeAttributes, so these tests share its set-up under a suite name of
// their own. Row 0 holds the titles, which puts node n in row n + 1.
TEST_F(NodeTable, ColumnsPerDefinitionRowsPickNodesAndAFlagCellPushesOneStep)
{
    table->show();
    table->FormShow();
    StringGrid& grid = *table->StringGrid1;
    const int nodes = int(project->CalcData->Nodes.size());
    // Six leading columns, 0 to 5, and one for each of the two attributes: attribute k stands in
    // column 6 + k.
    EXPECT_EQ(grid.ColCount(), 8);
    EXPECT_EQ(grid.RowCount(), nodes + 1);
    EXPECT_EQ(grid.Cells(1, 0), "i");
    EXPECT_EQ(grid.Cells(6, 0), GetLangText("CalcdataTable", "str1"));
    EXPECT_EQ(grid.Cells(2, 15), "1");   // node 14: the second row's first column
    EXPECT_EQ(grid.Cells(1, 15), "2");
    EXPECT_EQ(grid.Cells(6, 1), QString::number(NodeAttrValue(*project->CalcData, 0, 0)));
    EXPECT_EQ(grid.Cells(7, 1), "False");

    // A current cell in column 0 switches the table to picking whole rows for the plan.
    ASSERT_TRUE(grid.SetCurrentCell(0, 3));
    EXPECT_TRUE(table->RowPickMode);
    // Rows 3 to 5 are nodes 2 to 4. The Ctrl pick of row 9 below then adds node 8 to them instead
    // of replacing them.
    grid.SetSelection(0, 3, 0, 5);
    table->StringGrid1MouseUp(Qt::NoModifier);
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({2, 3, 4}));
    EXPECT_TRUE(table->ShowPlanSelection);
    grid.SetSelection(0, 9, 0, 9);
    table->StringGrid1MouseUp(Qt::ControlModifier);
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({2, 3, 4, 8}));
    // The fixed columns cannot be selected.
    EXPECT_FALSE(grid.SetCurrentCell(3, 4));

    const std::size_t steps = plan().AttrUndoStacks[1].size();
    // Column 7, row 10 is attribute 1 of node 9. A click on a value cell replaces the picked rows
    // with that single node.
    ASSERT_TRUE(grid.SetCurrentCell(7, 10));
    EXPECT_TRUE(table->ComboBox1->isVisible());
    table->StringGrid1Click();
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({9}));
    // True is index 1 in this box, whereas it is index 0 in the value dialog's box.
    table->ComboBox1->setCurrentIndex(1);
    table->ComboBox1Change(1);
    EXPECT_EQ(NodeAttrValue(*project->CalcData, 9, 1), 1);
    EXPECT_EQ(NodeAttrValue(*project->CalcData, 10, 1), 0);
    // One change of the cell makes exactly one undo step, on the stack of the edited attribute.
    EXPECT_EQ(plan().AttrUndoStacks[1].size(), steps + 1);
    EXPECT_EQ(column(1)[9], "1");
    EXPECT_EQ(grid.Cells(7, 10), "True");
    // Editing attribute 1 in the table must not change which attribute the plan is editing.
    EXPECT_EQ(project->SurEdit->EditAttr, 0);
}

TEST_F(NodeTable, EveryDefinitionHasItsColumn)
{
    // The third definition arrives after the file was loaded, so no value was read for it and its
    // column 8 shows 0.
    for (TRCalcData* grid : {project->CalcData.get(), project->VerticCalcData.get()}) {
        grid->AttrDefs.push_back({"植生", 0, 1});
        grid->BuildSlots();
    }
    table->show();
    table->FormShow();
    EXPECT_EQ(table->StringGrid1->ColCount(), 9);
    EXPECT_EQ(table->StringGrid1->Cells(8, 0), GetLangText("CalcdataTable", "str3"));
    EXPECT_EQ(table->StringGrid1->Cells(8, 1), "0");
    plan().SelectedNodes = {0, 1, 2};
    table->ShowPlanSelection = true;
    table->StringGrid1DrawCell();
    table->grab().save(QString(VEKS_SCREENS_DIR) + "/TfrmCalTable.png");
}

// The batch dialog on the sample: two reaches split at 0.45 km, the sample's three blocks.
class BatchAttributes : public NodeAttributes {
protected:
    void SetUp() override
    {
        NodeAttributes::SetUp();
        dialog = std::make_unique<TfrmAttrSet>();
        dialog->Project = project.get();
        dialog->SetNumber = setNumber.get();
        TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
        info.SetSplitNum(2);
        info.SplitP1 = {0, 0.45};
        info.SplitP2 = {0.45, 0.9};
        // Each entry is the row at which its reach ends, counted from the upstream end: reach 0
        // ends at row 23, reach 1 at the last row.
        info.SplitID = {23, project->CalcData->NI};
        info.Split = {5, 5};
        project->SaveSplitState();
    }
    void TearDown() override
    {
        // The batch dialog goes first, as it points to the value dialog and the project that the
        // base tears down.
        dialog.reset();
        NodeAttributes::TearDown();
    }
    // Values of the shown reach and attribute, block by block.
    void type(std::initializer_list<const char*> values)
    {
        // Block b is row b of the grid and its value stands in column 1. Rows beyond the given
        // values keep their text.
        int b = 0;
        for (const char* v : values)
            dialog->StringGrid1->SetCells(1, b++, v);
    }
    // Turns i and j, both counted from 1, into a node number: (1, 1) is node 0 and (2, 1) is node
    // NJ.
    double value(int i, int j, int k)
    {
        return NodeAttrValue(*project->CalcData, (j - 1) + (i - 1) * project->CalcData->NJ, k);
    }

    std::unique_ptr<TfrmAttrSet> dialog;
};

TEST_F(BatchAttributes, RowsCountForTheReachWhoseEndTheyHaveNotReached)
{
    ASSERT_TRUE(writeTextLinesCrLf(work("calcdata.csv"),
                                   {"0.0,1,", ",2,", "5.0,1,", "10.0,1,", ",3,", "15.0,1,",
                                    "20.0,1,"}));
    TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
    info.SplitP1 = {0, 10};
    info.SplitP2 = {10, 20};
    dialog->FormShow();
    // Only lines with a distance count. 0 and 5 lie before the end at 10, while 10 has reached it
    // and counts with 15 for the second reach. The line at 20 has reached the last end and counts
    // for none.
    EXPECT_EQ(dialog->ReachRows, std::vector<int>({2, 2}));
    ASSERT_EQ(dialog->ComboBox1->count(), 2);
    EXPECT_EQ(dialog->ComboBox1->itemText(1), "10Km~20Km");
}

TEST_F(BatchAttributes, WithoutATargetNothingIsApplied)
{
    const QByteArray before = bytes();
    dialog->FormShow();
    // No target box has been ticked, so the dialog warns once and stays open without touching the
    // file.
    dialog->Button1Click();
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].type, MsgType::Warning);
    EXPECT_EQ(bytes(), before);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(BatchAttributes, EveryNodeTakesItsReachAndBlockAndTargetsCopyTheShownReach)
{
    dialog->show();
    dialog->FormShow();
    EXPECT_EQ(dialog->StringGrid1->RowCount(), 3);
    EXPECT_EQ(dialog->StringGrid1->Cells(0, 1), GetLangText("AttrSet", "str3") + " 2 - 3");
    type({"0.01", "0.02", "0.03"});
    // The values typed for reach 0 must outlive the switch to reach 1; the 0.01 and 0.02 expected
    // below depend on it.
    dialog->ComboBox1->setCurrentIndex(1);
    type({"0.04", "0.05", "0.06"});
    dialog->PageControl1->setCurrentIndex(1);
    ASSERT_EQ(dialog->TabAttr(1), 1);
    type({"False", "True", "False"});
    // Ticked while reach 1 and attribute 1 are shown, so the flags are copied to reach 0.
    // Attribute 0 keeps its separate values for each reach.
    dialog->CheckBox1->click();
    QCoreApplication::processEvents();   // the layout takes the tab bar's new height
    dialog->grab().save(QString(VEKS_SCREENS_DIR) + "/TfrmAttrSet.png");
    const std::size_t steps0 = plan().AttrUndoStacks[0].size();
    const std::size_t steps1 = plan().AttrUndoStacks[1].size();
    dialog->Button1Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages->asked.empty());
    const int NI = project->CalcData->NI, NJ = project->CalcData->NJ;
    // Row m = NI - i + 1 counts from the upstream end; m = 23 ends reach 0 and takes reach 1.
    EXPECT_EQ(value(NI, NJ, 0), 0.01);            // m 1, c 0: reach 0, block 0
    // The column is c = NJ - j, so j = NJ - 5 gives c = 5. Likewise i = NI - 21 gives m = 22, the
    // last row before reach 1 begins.
    EXPECT_EQ(value(NI - 21, NJ - 5, 0), 0.02);   // m 22, c 5: block 1
    EXPECT_EQ(value(NI - 22, NJ - 5, 0), 0.05);   // m 23: reach 1
    EXPECT_EQ(value(1, 1, 0), 0.06);              // m NI, c NJ - 1
    EXPECT_EQ(value(NI, NJ - 3, 0), 0.02);        // c 3 on a block border: the later block
    EXPECT_EQ(value(NI, NJ - 5, 1), 1);           // attribute 1 copied from reach 1
    EXPECT_EQ(value(NI, NJ, 1), 0);
    // However many nodes change, one apply pushes a single step for each attribute.
    EXPECT_EQ(plan().AttrUndoStacks[0].size(), steps0 + 1);
    EXPECT_EQ(plan().AttrUndoStacks[1].size(), steps1 + 1);
    EXPECT_EQ(column(0)[0], "0.0600");
}

TEST_F(BatchAttributes, SevenReachesWork)
{
    TMeshGenerateInfo& info = *project->SurEdit->GenerateInfo;
    // The number is set first, because the loop writes entries 0 to 6 by index.
    info.SetSplitNum(7);
    for (int r = 0; r < 7; ++r) {
        info.SplitP1[std::size_t(r)] = 0.9 * r / 7;
        info.SplitP2[std::size_t(r)] = 0.9 * (r + 1) / 7;
        info.SplitID[std::size_t(r)] = project->CalcData->NI * (r + 1) / 7;
    }
    project->SaveSplitState();
    dialog->FormShow();
    EXPECT_EQ(dialog->ComboBox1->count(), 7);
    ASSERT_EQ(dialog->ReachRows.size(), 7u);
    // The sum is one less than NI, because the last row has already reached the last end and
    // belongs to no reach.
    EXPECT_EQ(std::accumulate(dialog->ReachRows.begin(), dialog->ReachRows.end(), 0),
              project->CalcData->NI - 1);
    dialog->ComboBox1->setCurrentIndex(6);
    type({"0.07", "0.07", "0.07"});
    dialog->CheckBox1->click();
    dialog->Button1Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Row 1 lies in the shown reach 6 and row NI in reach 0, so equal values prove that the copy
    // reached the far end.
    EXPECT_EQ(value(1, 1, 0), 0.07);
    EXPECT_EQ(value(project->CalcData->NI, 1, 0), 0.07);
}

} // namespace
