#include "MainTestSupport.h"

#include "ImageSurface.h"
#include "Rprj.h"
#include "TFormSet.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TVeksParts.h"
#include "TfrmMain.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// The main window with the program's parts on a copy of the sample: every screen of the
// wizard with the plan drawn, grabbed for review.
class WizardOnTheSample : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        main = ShowMainWindow(realParts);
    }

    void Grab(int step)
    {
        QCoreApplication::processEvents();
        GrabScreen(*main, QStringLiteral("TfrmMain-step%1").arg(step));
    }

    TVeksParts realParts;
    TfrmMain* main = nullptr;
};

TEST_F(WizardOnTheSample, EveryStepShowsItsScreenOverThePlan)
{
    Grab(0);
    messages->answerFile(CopySample());
    main->Label2Click();
    ASSERT_EQ(WizardStep, 3);
    EXPECT_EQ(main->windowTitle(), "VekS - " + work + "projects/Sample");
    Grab(3);
    // Back twice to the survey step (the copies are newer than the work files: OK restores).
    messages->answer(MsgResult::Ok);
    main->BBtnBack->click();
    ASSERT_EQ(WizardStep, 2);
    Grab(2);
    messages->answer(MsgResult::Ok);
    main->BBtnBack->click();
    ASSERT_EQ(WizardStep, 1);
    EXPECT_EQ(main->Project().MeshData->Count(), 10);
    Grab(1);
    main->BBtNext->click();   // the division dialog, unanswered, closes without a division
    ASSERT_EQ(WizardStep, 2);
    main->Project().SurEdit->MeshGenerated = true;
    for (int step = 3; step <= 6; ++step) {
        main->BBtNext->click();
        ASSERT_EQ(WizardStep, step);
        if (step > 3)
            Grab(step);
    }
}

}  // namespace
