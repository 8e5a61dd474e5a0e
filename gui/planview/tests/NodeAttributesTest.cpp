#include "PlanViewFixture.h"

#include "ImageSurface.h"
#include "NodeAttrValues.h"
#include "Rprj.h"
#include "TRCalcData.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmCalTable.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"
#include "TfrmSetNumber.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The sample's grid with its two attributes (roughness, bed variation), in mode 17 on the plan
// view's own host, with the value dialog and the node table.
class NodeAttributes : public PlanViewFixture {
protected:
    void SetUp() override
    {
        PlanViewFixture::SetUp();
        ASSERT_TRUE(openSample());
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
        project->SurEdit->EditAttr = 0;
        // Closer in, so that neighbouring nodes lie more than 3 pixels apart.
        plan().Renderer->ZoomCentre = TExtPoint{380, 245};
        TfrmDrawMesh_GDI::StepZoom() = 3;
        plan().RedrawAll();
        // The grid file as the attribute tools write it: the generator lays it out otherwise.
        ASSERT_TRUE(plan().SaveGrid());
        plan().ResetAttrUndo();
        plan().UndoButtonOnOff();
        plan().SetMode(17);
    }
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
    void click(int node, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPoint p = pixel(node);
        QTest::mouseMove(host->Image1, p + QPoint(1, 0));
        QTest::mouseMove(host->Image1, p);
        QTest::mouseClick(host->Image1, Qt::LeftButton, keys, p);
    }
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
        QStringList lines, out;
        readTextLines(work("calcdata.txt"), lines);
        for (int n = 2; n < lines.size(); ++n)
            out << lines[n].section(',', 5 + k, 5 + k).trimmed();
        return out;
    }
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
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({-1, node + 2}));
    EXPECT_EQ(at(node), 0x0000FFu);

    // A drag along one axis only keeps the selection.
    const QPoint p = pixel(node);
    QTest::mousePress(host->Image1, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(host->Image1, Qt::LeftButton, Qt::NoModifier, p + QPoint(40, 2));
    EXPECT_EQ(plan().SelectedNodes, std::vector<int>({-1, node + 2}));
}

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
    ASSERT_EQ(changed.size(), roughness.size());
    for (int n = 0; n < changed.size(); ++n) {
        const bool set = std::find(nodes.begin(), nodes.end(), n) != nodes.end();
        EXPECT_EQ(changed[n], set ? "0.0500" : roughness[n]) << n;
    }
    EXPECT_EQ(column(1), flags);
    EXPECT_EQ(plan().AttrUndoPos[0], 2);
    EXPECT_TRUE(host->ToolButton13->isEnabled());

    // Changed nodes are yellow, the selection ringed in red, the rest blue.
    plan().SelectedNodes = {nodes[0]};
    plan().RefreshAttrDisplay();
    EXPECT_EQ(at(nodes[0]), 0xFF0000u);
    EXPECT_EQ(at(nodes[1]), 0xFFFF00u);
    EXPECT_EQ(at(nodes[0] + 2 * nj), 0x0000FFu);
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

TEST_F(NodeAttributes, AGridFileThatCannotBeWrittenIsOneErrorAndNoUndoStep)
{
    const QByteArray before = bytes();
    const double old = NodeAttrValue(*project->CalcData, 7, 0);
    ASSERT_TRUE(QFile::setPermissions(work("calcdata.txt"), QFile::ReadOwner | QFile::ReadGroup));
    setOn({7}, "0.09");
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
    plan().SelectedNodes = {-1};
    setNumber->FormShow();
    EXPECT_TRUE(setNumber->Edit1->text().isEmpty());
    EXPECT_FALSE(setNumber->Button1->isEnabled());
    EXPECT_FALSE(setNumber->Button3->isEnabled());

    plan().SelectedNodes = {-1, 9};
    setNumber->EnableApply(true);
    setNumber->FormShow();
    EXPECT_EQ(setNumber->Edit1->text(),
              QString::number(NodeAttrValue(*project->CalcData, 9, 0), 'g', 17));
    project->SurEdit->EditAttr = 1;
    setNumber->RefreshValue();
    EXPECT_FALSE(setNumber->Edit1->isVisibleTo(setNumber.get()));
    EXPECT_TRUE(setNumber->ComBox->isVisibleTo(setNumber.get()));
    setNumber->ComBox->setCurrentIndex(0);   // True
    setNumber->Button3Click();
    EXPECT_EQ(NodeAttrValue(*project->CalcData, 9, 1), 1);
    setNumber->show();
    setNumber->grab().save(QString(VEKS_SCREENS_DIR) + "/TfrmSetNumber.png");
}

} // namespace
