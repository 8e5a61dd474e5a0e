// A first session with the windows the program runs, on a copy of the sample: an edit in the
// survey-section editor reaches the project's files, and the main window's lock follows the
// editor however it goes.

#include "MainTestSupport.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "StringGrid.h"
#include "TFormSet.h"
#include "TRMeshData.h"
#include "TRMeshDataItem.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TSectionEditorSeam.h"
#include "TVeksParts.h"
#include "TfrmMain.h"
#include "TfrmYokodanEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// sendEvent delivers directly, so the widget has handled the event when this returns. As Qt
// expects, button is the one that changed and buttons are those still held: a release has the left
// button and none held, a drag move has none and the left held.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class FirstSession : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        vek = CopySample();
        StartOn(vek);
    }

    // Ends the session before, then starts one on the project. main and editor are set anew, so
    // pointers taken from an earlier session must not be used after this call.
    void StartOn(const QString& project)
    {
        forms.reset();
        main = ShowMainWindow(realParts, {project});
        ASSERT_EQ(main->Project().MeshData->Count(), 10);
        // The cast holds because realParts supplies the program's own section editor.
        editor = static_cast<TfrmYokodanEdit*>(forms->SectionEditor->Window());
    }

    // Sections are numbered from 1 here, while MeshData counts its items from 0. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void OpenEditorOn(int section)
    {
        main->Project().SurEdit->CurSection = section;
        forms->SectionEditor->Open();
        QCoreApplication::processEvents();
        ASSERT_TRUE(editor->isVisible());
    }

    // Cuts the fractions off, so 120.7 becomes 120; the error of less than one pixel lies well
    // within the 4-pixel margin of the selecting band.
    QPoint PointPixel(int i) const
    {
        const TChartPoint& p = editor->Chart.SectionPts[std::size_t(i)];
        return QPoint(int(p.X), int(p.Y));
    }

    // Selects point i with a band around it and drags it by delta, as a hand does.
    void DragPoint(int i, QPoint delta)
    {
        editor->ToolButton1->click();
        const QPoint p = PointPixel(i);
        // The band runs from 4 pixels above and left of the point to 4 below and right, an 8-pixel
        // square that must enclose no neighbouring point.
        SendMouse(editor->Image1, QEvent::MouseButtonPress, p - QPoint(4, 4), Qt::LeftButton,
                  Qt::LeftButton);
        SendMouse(editor->Image1, QEvent::MouseButtonRelease, p + QPoint(4, 4), Qt::LeftButton,
                  Qt::NoButton);
        // The pointer comes back to the point with no button held before the second press, which
        // starts the drag and not another band.
        SendMouse(editor->Image1, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        SendMouse(editor->Image1, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        SendMouse(editor->Image1, QEvent::MouseMove, p + delta, Qt::NoButton, Qt::LeftButton);
        SendMouse(editor->Image1, QEvent::MouseButtonRelease, p + delta, Qt::LeftButton,
                  Qt::NoButton);
    }

    // Fires the lock timer now, as its 500 ms would.
    void LockTimerRuns()
    {
        // Also proves that something started the timer. Stopping it first keeps the real timeout
        // from running the handler a second time later.
        ASSERT_TRUE(main->TimerX->isActive());
        main->TimerX->stop();
        main->TimerXTimer();
    }

    bool Locked() const { return !main->ToolButton(191)->isEnabled(); }

    TVeksParts realParts;
    QString vek;
    TfrmMain* main = nullptr;
    TfrmYokodanEdit* editor = nullptr;
};

TEST_F(FirstSession, ADraggedPointIsAskedAboutAtTheEndAndSavedIntoTheProject)
{
    OpenEditorOn(1);
    const double before = main->Project().MeshData->GetItem(0)->Points[5].Elevation;
    DragPoint(5, QPoint(0, 12));
    const double after = main->Project().MeshData->GetItem(0)->Points[5].Elevation;
    // Pixel rows grow downwards, so a drag by 12 must lower the elevation. Had nothing moved, the
    // comparisons below would prove nothing.
    ASSERT_LT(after, before);
    editor->close();

    messages->answer(MsgResult::Yes);
    main->BBtnEnd->click();
    // The count covers the whole session, so closing the editor must not have asked anything
    // either.
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(main->Ended);

    // A separate object reads the file, so the value compared is the one on disk and not the one
    // still in the project's memory.
    TRMeshData saved;
    saved.NoErrorLog = true;
    ASSERT_TRUE(saved.LoadFromCsv(work + "projects/Sample.file/Surface.csv"));
    EXPECT_DOUBLE_EQ(saved.GetItem(0)->Points[5].Elevation, after);

    StartOn(vek);
    EXPECT_DOUBLE_EQ(main->Project().MeshData->GetItem(0)->Points[5].Elevation, after);
    OpenEditorOn(1);
    // Point 5 stands in column 6, after the caption column, and is shown with four decimals, 12.5
    // as 12.5000.
    EXPECT_EQ(editor->StringGrid1->Cells(6, 2), QString::number(after, 'f', 4));
}

// Each way the survey editor leaves the screen, after a move and a resize by the window
// manager.
struct EditorExit {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    std::function<void(TfrmYokodanEdit&)> leave;
};

class EditorExits : public FirstSession, public testing::WithParamInterface<EditorExit> {};

TEST_P(EditorExits, TheMainWindowIsUnlockedAfterTheEditorIsGone)
{
    OpenEditorOn(2);
    // Opening alone does not lock the main window; the timer's handler does, so it has to run
    // before the lock can be seen.
    LockTimerRuns();
    EXPECT_TRUE(Locked());
    editor->move(editor->pos() + QPoint(30, 20));
    editor->resize(editor->size() + QSize(40, 30));
    QCoreApplication::processEvents();
    GetParam().leave(*editor);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    // The unlocking comes from the timer as well, and the helper's assertion requires it to be
    // running again after the editor has gone.
    LockTimerRuns();
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(DrawMeshFields().SectionWindowOpen);
}

// Here the timer is still pending when the editor goes, so its first run must notice that and set
// no lock.
TEST_P(EditorExits, AnEditorGoneBeforeTheLockCameLeavesNoLock)
{
    OpenEditorOn(2);
    GetParam().leave(*editor);
    QCoreApplication::processEvents();
    LockTimerRuns();
    EXPECT_FALSE(Locked());
}

// Hiding a window sends no close event, so the lock must not depend on one. The last way prepares
// the window twice, and a single close must still undo it.
INSTANTIATE_TEST_SUITE_P(
    FirstSession, EditorExits,
    testing::Values(EditorExit{"Closed", [](TfrmYokodanEdit& e) { e.close(); }},
                    EditorExit{"Hidden", [](TfrmYokodanEdit& e) { e.hide(); }},
                    EditorExit{"ShownAgainThenClosed",
                               [](TfrmYokodanEdit& e) {
                                   e.FormShow();
                                   e.close();
                               }}),
    [](const testing::TestParamInfo<EditorExit>& info) { return info.param.name; });

TEST_F(FirstSession, WindowsOpenWhollyOnTheMainWindowsScreenAtTheSamePlace)
{
    // The available area leaves out task bars and the like, so lying inside it is stricter than
    // being on the screen.
    const QRect area = main->screen()->availableGeometry();
    main->mCompCaseClick();
    std::vector<std::pair<QWidget*, std::function<void()>>> windows{
        {forms->Form("TfrmCompCase"), [this] { main->mCompCaseClick(); }},
        {forms->Form("TfrmCompDlg"), [this] { forms->Form("TfrmCompDlg")->show(); }},
        {editor, [this] { OpenEditorOn(1); }},
    };
    for (auto& [window, show] : windows) {
        show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
        // The frame counts with its title bar and borders, so a title bar above the screen's edge
        // would fail.
        const QRect first = window->frameGeometry();
        EXPECT_TRUE(area.contains(first)) << window->objectName().toStdString();
        window->close();
        QCoreApplication::processEvents();
        show();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->frameGeometry().topLeft(), first.topLeft())
            << window->objectName().toStdString();
        window->close();
        // Left beyond the screen and larger than it, as another screen arrangement leaves it.
        QCoreApplication::processEvents();
        // On an area of 1920 by 1080 at the origin this puts the window at 2419, 1379 with a size
        // of 3840 by 2160, so showing it must both move and shrink it.
        window->move(area.right() + 500, area.bottom() + 300);
        window->resize(area.size() * 2);
        show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->objectName().toStdString();
        window->close();
    }
}

}  // namespace
