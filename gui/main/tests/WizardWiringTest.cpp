// The wizard's moves reach the chart windows and the plan tools the program runs: each step
// change resets the windows of that step and the plan's undo and tool state.

#include "MainTestSupport.h"

#include "Rprj.h"
#include "TFormSet.h"
#include "TPlanTools.h"
#include "TPlanViewAdapter.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TVeksParts.h"
#include "TfrmCalcdataEdit.h"
#include "TfrmCalcdataView.h"
#include "TfrmHorzEdit.h"
#include "TfrmMain.h"
#include "TfrmSectionEdit.h"
#include "TfrmYokodanView.h"

#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <utility>
#include <vector>

namespace {

class WizardWiring : public MainFixture {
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
        ASSERT_EQ(WizardStep, 3);
        view = qobject_cast<TfrmYokodanView*>(forms->Form("TfrmYokodanView"));
        edit = qobject_cast<TfrmCalcdataEdit*>(forms->Form("TfrmCalcdataEdit"));
        calcView = qobject_cast<TfrmCalcdataView*>(forms->Form("TfrmCalcdataView"));
        ASSERT_TRUE(view && edit && calcView);
        auto* adapter = dynamic_cast<TPlanViewAdapter*>(main->PlanView());
        ASSERT_TRUE(adapter && adapter->Tools());
        plan = adapter->Tools()->horzEdit().Plan;
        ASSERT_NE(plan, nullptr);
    }

    void Back(MsgResult answer)
    {
        messages->answer(answer);
        main->BBtnBack->click();
    }

    TVeksParts realParts;
    TfrmMain* main = nullptr;
    TfrmYokodanView* view = nullptr;
    TfrmCalcdataEdit* edit = nullptr;
    TfrmCalcdataView* calcView = nullptr;
    TfrmSectionEdit* plan = nullptr;
};

TEST_F(WizardWiring, NextFromTheGridStepsResetsTheirChartWindowsAndAttributeUndo)
{
    // Step 3 to 4: the editor's undo list emptied, the viewer made anew.
    calcView->ToolButton1->setChecked(true);
    edit->UndoList.UndoPos = 3;
    edit->UndoList.BaseSnapshotPending = false;
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 4);
    EXPECT_EQ(edit->UndoList.UndoPos, 1);
    EXPECT_TRUE(edit->UndoList.BaseSnapshotPending);
    EXPECT_FALSE(calcView->ToolButton1->isChecked());

    // Step 4 to 5: the editor made anew, no attribute edit to undo.
    edit->ToolButton6->setChecked(true);
    plan->AttrUndoPos.fill(4);
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 5);
    EXPECT_FALSE(edit->ToolButton6->isChecked());
    for (int pos : plan->AttrUndoPos)
        EXPECT_EQ(pos, 1);

    // Step 5 to 6: the viewer made anew, the attribute dialogs closed.
    calcView->ToolButton1->setChecked(true);
    std::vector<QWidget*> dialogs;
    for (const char* name : {"TfrmSetNumber", "TfrmCalTable"}) {
        dialogs.push_back(forms->Form(name));
        ASSERT_NE(dialogs.back(), nullptr);
        dialogs.back()->show();
    }
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 6);
    EXPECT_FALSE(calcView->ToolButton1->isChecked());
    for (QWidget* dialog : dialogs)
        EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();

    // Back from 5 over a changed grid file, whatever the answer: the plan reads the
    // attribute values again.
    Back(MsgResult::Ok);
    ASSERT_EQ(WizardStep, 5);
    QFile grid(main->Project().ProgramDir + "calcdata.txt");
    ASSERT_TRUE(grid.open(QIODevice::ReadWrite));
    ASSERT_TRUE(grid.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    grid.close();
    for (auto [answer, step] : {std::pair{MsgResult::Cancel, 5}, std::pair{MsgResult::Ok, 4}}) {
        plan->NodeCacheBuilt = true;
        Back(answer);
        EXPECT_EQ(WizardStep, step);
        EXPECT_FALSE(plan->NodeCacheBuilt);
    }
}

TEST_F(WizardWiring, TheDivisionStepsResetTheSurveyViewerAndThePlanToolBar)
{
    Back(MsgResult::Ok);
    ASSERT_EQ(WizardStep, 2);
    ASSERT_TRUE(main->Project().SurEdit->MeshGenerated);
    for (TfrmYokodanEdit* w :
         {static_cast<TfrmYokodanEdit*>(view), static_cast<TfrmYokodanEdit*>(calcView)})
        w->ToolButton1->setChecked(true);
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 3);
    EXPECT_FALSE(view->ToolButton1->isChecked());
    EXPECT_FALSE(calcView->ToolButton1->isChecked());

    Back(MsgResult::Ok);
    Back(MsgResult::Ok);
    ASSERT_EQ(WizardStep, 1);
    // Next opens the plan tool bar's division dialog; its regeneration undo starts cleared.
    main->ToolButton(89)->setEnabled(true);
    main->ToolButton(193)->setChecked(true);
    messages->answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    main->BBtNext->click();
    ASSERT_EQ(WizardStep, 2);
    EXPECT_TRUE(messages->modalWindows.contains("frmMakeSectionHor"));
    EXPECT_FALSE(main->ToolButton(89)->isEnabled());
    EXPECT_FALSE(main->ToolButton(193)->isChecked());
}

}  // namespace
