/*
 * Drives whole viewer windows through opening, paging, zooming, scrolling, animation, dropping and
 * closing, and checks widgets and signals afterwards. Plot files are written into the test
 * environment first, then open() shows them in a window. Timer handlers are mostly called by hand,
 * so page changes and animation steps do not depend on real time. Settings are read when a window
 * opens, so tests store theirs beforehand. Drawing is shared by the process: while one window
 * draws, BusyPlot() is set and other windows are refused.
 */
#include "ImageSurface.h"
#include "TVanteoLib.h"
#include "TVanteoSettings.h"
#include "TfrmErrLog.h"
#include "TfrmVanteo.h"
#include "ViewerTestSupport.h"
#include "WinPlot.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class VanteoWindow : public ViewerTest {};

TEST_F(VanteoWindow, ThreePageFileShowsItsFirstPageAndCommands)
{
    const QString path = writePages("three.plt", 3);
    TfrmVanteo* w = open(path);
    EXPECT_EQ(w->windowTitle(), "Vanteo - " + path);
    EXPECT_EQ(w->lblMax->text(), "3");
    EXPECT_EQ(w->lblNum->text(), "1");
    EXPECT_EQ(w->TrackBar1->maximum(), 3);
    EXPECT_FALSE(w->Help1->menuAction()->isVisible());
    EXPECT_FALSE(w->Exit1->isVisible());
    EXPECT_FALSE(w->FileOption->isVisible());
    for (QAction* a : {w->Save1, w->Copy1, w->Zoom1, w->Forward1, w->BackFeed1, w->ErrLog1,
                       w->AniPlay1, w->Open1, w->Option1, w->BrushGet1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // No printer: printing and paper set-up stay off.
    for (QAction* a : {w->Print1, w->PrintSet1, w->AniStop1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(w->Export1->menuAction()->isEnabled());
    EXPECT_TRUE(w->Panel1->isEnabled());
    EXPECT_FALSE(w->ToolButton10->isHidden());
    EXPECT_TRUE(w->ToolButton13->isHidden());
    EXPECT_EQ(w->Image1->width(), 472);
    EXPECT_FALSE(w->ErrLogWindow()->isVisible());
}

// A page change moves the slider and label at once but leaves the drawing to Timer3, so a burst of
// key presses costs one drawing. PageDrawn is counted to prove it.
TEST_F(VanteoWindow, PageKeysMoveTheSliderAndQuickStepsDrawOnce)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    QSignalSpy drawn(w, &TfrmVanteo::PageDrawn);
    // Already on page 1, so the slider does not move and no drawing is scheduled.
    QTest::keyClick(w, Qt::Key_PageUp);
    EXPECT_EQ(w->TrackBar1->value(), 1);
    EXPECT_FALSE(w->Timer3->isActive());

    // Keys work from the slider as well as from the window. The slider goes 1, 2, 3 and back to 2
    // before anything is drawn.
    QTest::keyClick(w->TrackBar1, Qt::Key_PageDown);
    QTest::keyClick(w, Qt::Key_PageDown);
    QTest::keyClick(w, Qt::Key_PageUp);
    EXPECT_EQ(w->TrackBar1->value(), 2);
    EXPECT_EQ(w->lblNum->text(), "2");
    EXPECT_TRUE(w->Timer3->isActive());
    EXPECT_EQ(drawn.count(), 0);
    // Stands in for the timer running out: the pending page is drawn once and the timer stops.
    w->Timer3Timer();
    EXPECT_EQ(drawn.count(), 1);
    EXPECT_FALSE(w->Timer3->isActive());

    QTest::keyClick(w, Qt::Key_End);
    EXPECT_EQ(w->TrackBar1->value(), 3);
    // Page 3 is the last, so a further step forward must leave the slider where it is.
    QTest::keyClick(w, Qt::Key_PageDown);
    EXPECT_EQ(w->TrackBar1->value(), 3);
    QTest::keyClick(w, Qt::Key_Home);
    EXPECT_EQ(w->TrackBar1->value(), 1);
}

TEST_F(VanteoWindow, SecondPageIsGrabbedForReview)
{
    // The second argument becomes the whole window title, in place of the program name and path.
    TfrmVanteo* w = open(writePages("three.plt", 3), "Longitudinal profile");
    EXPECT_EQ(w->windowTitle(), "Longitudinal profile");
    // BackFeed1 steps forward, from page 1 to 2. Timer3Timer() then draws that page, which would
    // otherwise still be pending when the window is grabbed.
    w->BackFeed1Click();
    w->Timer3Timer();
    EXPECT_EQ(w->lblNum->text(), "2");
    grab(w, "TfrmVanteo");
}

TEST_F(VanteoWindow, AnotherOpenedPlotGivesTheTitleItsName)
{
    TfrmVanteo* w = open(writePages("three.plt", 3), "Longitudinal profile");
    const QString other = writePages("other.plt", 1);
    // The answer must be in place before Open1Click(), which asks for a file. The title given at
    // opening belonged to the first plot and must not survive the change.
    messages->answerFile(other);
    w->Open1Click();
    EXPECT_EQ(w->windowTitle(), "Vanteo - " + other);
}

TEST_F(VanteoWindow, OnePageFileKeepsPlayDisabled)
{
    TfrmVanteo* w = open(writePages("one.plt", 1));
    EXPECT_EQ(w->lblMax->text(), "1");
    EXPECT_FALSE(w->AniPlay1->isEnabled());
    EXPECT_TRUE(w->ToolButton10->isHidden());
}

TEST_F(VanteoWindow, CloseTellsTheOpenerOnceAndHides)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    QSignalSpy closed(w, &TfrmVanteo::OnCloseReturn);
    // Starts the animation so that closing has something to stop; a running Timer2 would go on
    // stepping pages in a hidden window.
    w->AniPlay1Click();
    w->close();
    EXPECT_FALSE(w->Animating());
    EXPECT_FALSE(w->Timer2->isActive());
    ASSERT_EQ(closed.count(), 1);
    // The signal carries the window itself, and the window is hidden rather than destroyed, so the
    // pointer can still be used here. Its log window, however, is gone.
    EXPECT_EQ(closed.first().first().value<TfrmVanteo*>(), w);
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(w->ErrLogWindow(), nullptr);
}

TEST_F(VanteoWindow, ZoomStepsCycleAndEachWindowKeepsItsOwn)
{
    TfrmVanteo* first = open(writePages("three.plt", 3));
    EXPECT_EQ(first->Image1->width(), 472);
    // The default limit allows steps 1, 2 and 3: 472 * 2 = 944, 472 * 3 = 1416, then back to 472.
    // The image must have the width of the widget that shows it.
    for (int expected : {944, 1416, 472}) {
        first->Zoom1Click();
        EXPECT_EQ(first->Image1->width(), expected);
        EXPECT_EQ(first->Image1->image().width(), expected);
    }
    // Leaves the first window at step 2, so a step shared between windows would show up as 2 in
    // the second one.
    first->Zoom1Click();
    TfrmVanteo* second = open(writePages("two.plt", 2));
    EXPECT_EQ(first->ZoomStep(), 2);
    EXPECT_EQ(second->ZoomStep(), 1);
}

// The stored limit is the index of the last usable step in 1, 2, 3, 5, 10. A stored 9 is cut to 4,
// which allows all five before wrapping to 1, and -3 is raised to 0, which leaves step 1 alone.
TEST_F(VanteoWindow, StoredZoomLimitIsClamped)
{
    struct Case {
        const char* stored;
        std::vector<int> steps;
    };
    for (const Case& c : {Case{"9", {2, 3, 5, 10, 1}}, Case{"-3", {1, 1}}}) {
        QSettings("Wyl", "Vanteo").setValue("ZoomRatioMax", c.stored);
        TfrmVanteo* w = open(writePages("three.plt", 3));
        for (int step : c.steps) {
            w->Zoom1Click();
            EXPECT_EQ(w->ZoomStep(), step) << c.stored;
        }
        // Removes the window before the next case stores its own limit and opens another.
        delete w;
    }
    // Checks the last case: the corrected 0 has replaced -3 in the store.
    EXPECT_EQ(QSettings("Wyl", "Vanteo").value("ZoomRatioMax").toString(), "0");
}

TEST_F(VanteoWindow, WheelScrollsOnlyAnImageTallerThanThePanel)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    // At this height the image fits at step 1, so the vertical bar is off; step 2 makes it taller
    // than the panel.
    w->resize(800, 1000);
    QApplication::processEvents();
    auto wheel = [](QWidget* target) {
        // An angle of -120 is one wheel notch towards the user. It moves the bar by 10 when the
        // image can scroll.
        QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(w);
    EXPECT_FALSE(w->verScrollBar->isEnabled());
    EXPECT_EQ(w->verScrollBar->value(), 0);
    w->Zoom1Click();
    ASSERT_TRUE(w->verScrollBar->isEnabled());
    EXPECT_EQ(w->verScrollBar->value(), 0);
    wheel(w);
    EXPECT_EQ(w->verScrollBar->value(), 10);
    // The image sits 8 pixels down when unscrolled, and scrolling by 10 moves it up to -2.
    EXPECT_EQ(w->Image1->y(), 8 - 10);
    // A turn over the page or a bar scrolls the same way.
    wheel(w->Image1);
    wheel(w->verScrollBar);
    EXPECT_EQ(w->verScrollBar->value(), 30);

    // Asks for less than the smallest permitted size; the window must stay at least 720 by 588.
    w->resize(600, 400);
    QApplication::processEvents();
    EXPECT_GE(w->width(), 720);
    EXPECT_GE(w->height(), 588);
}

TEST_F(VanteoWindow, DraggingMovesTheImageWithinTheBars)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    w->resize(800, 1000);
    QApplication::processEvents();
    w->Zoom1Click();
    ASSERT_TRUE(w->verScrollBar->isEnabled());
    // The press fixes the starting point. Moving up from 300 to 250 scrolls down by 50, so the
    // page follows the pointer.
    emit w->Image1->mouseDown(Qt::LeftButton, Qt::NoModifier, 100, 300);
    emit w->Image1->mouseMove(Qt::LeftButton, Qt::NoModifier, 100, 250);
    EXPECT_EQ(w->verScrollBar->value(), 50);
    // Beyond the bar's range nothing moves.
    emit w->Image1->mouseMove(Qt::LeftButton, Qt::NoModifier, 100, -5000);
    // This move asks for 5300, which is 300 + 5000. The bar keeps its 50 instead of running to its
    // end.
    EXPECT_EQ(w->verScrollBar->value(), 50);
    // Releasing ends the drag, so the later move with the same button value has no effect.
    emit w->Image1->mouseUp(Qt::LeftButton, Qt::NoModifier, 100, 250);
    emit w->Image1->mouseMove(Qt::LeftButton, Qt::NoModifier, 100, 200);
    EXPECT_EQ(w->verScrollBar->value(), 50);
}

TEST_F(VanteoWindow, AnimationPlaysEveryPageOnceThenReturnsToTheSlider)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    w->AniPlay1Click();
    ASSERT_TRUE(w->Animating());
    EXPECT_TRUE(w->Timer2->isActive());
    // AnimetonTerm is in seconds and its default 0.5 becomes 500 milliseconds.
    EXPECT_EQ(w->Timer2->interval(), 500);
    EXPECT_TRUE(w->TrackBar1->isHidden());
    EXPECT_FALSE(w->Zoom1->isEnabled());
    EXPECT_TRUE(w->AniStop1->isEnabled());
    EXPECT_EQ(w->lblNum->text(), "1");
    QSignalSpy drawn(w, &TfrmVanteo::PageDrawn);
    w->Timer2Timer();
    EXPECT_EQ(w->lblNum->text(), "2");
    // The second tick reaches the end of the three pages, so without repeat the animation stops
    // and the slider and commands return.
    w->Timer2Timer();
    EXPECT_FALSE(w->Animating());
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_FALSE(w->TrackBar1->isHidden());
    EXPECT_TRUE(w->Zoom1->isEnabled());
    // The spy holds one entry, for page 1: the slider never moved during play, and its page is
    // drawn again at the end. The animation steps add no PageDrawn of their own.
    ASSERT_EQ(drawn.count(), 1);
    EXPECT_EQ(drawn.first().first().toInt(), 1);
}

TEST_F(VanteoWindow, AnimationWithRepeatWrapsToTheFirstPage)
{
    // With repeat on, the tick after page 3 shows page 1 and play goes on until AniStop1Click().
    QSettings("Wyl", "Vanteo").setValue("AnimetonLoop", "-1");
    TfrmVanteo* w = open(writePages("three.plt", 3));
    w->AniPlay1Click();
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        w->Timer2Timer();
        shown << w->lblNum->text();
    }
    EXPECT_EQ(shown, (QStringList{"2", "3", "1"}));
    EXPECT_TRUE(w->Animating());
    w->AniStop1Click();
    EXPECT_FALSE(w->Timer2->isActive());
}

TEST_F(VanteoWindow, OneDrawingAtATimeInTheProcess)
{
    // With a priority the interpreter hands out messages while it draws: the second window
    // then asks to play and to redraw, and is refused both.
    QSettings("Wyl", "Vanteo").setValue("PlotPriority", "1");
    TfrmVanteo* first = open(writePages("three.plt", 3));
    TfrmVanteo* second = open(writePages("two.plt", 2));
    // Created after both windows are open, so the second window's first drawing is not counted.
    QSignalSpy secondDrawn(second, &TfrmVanteo::PageDrawn);
    bool busySeen = false;
    // Queued before the first window draws, so it runs when that drawing hands out messages.
    QTimer::singleShot(0, second, [&] {
        busySeen = TfrmVanteo::BusyPlot() != nullptr;
        second->AniPlay1Click();
        second->Zoom1Click();
    });
    first->DrawCurrentPage();
    // Without this check the test could pass for the wrong reason: had the queued call not run
    // during the drawing, nothing would have been refused.
    ASSERT_TRUE(busySeen);
    EXPECT_FALSE(second->Animating());
    EXPECT_TRUE(second->AniPlay1->isEnabled());
    EXPECT_EQ(secondDrawn.count(), 0);
    EXPECT_EQ(TfrmVanteo::BusyPlot(), nullptr);
}

TEST_F(VanteoWindow, RunLogOpensByItselfOnlyForFaults)
{
    // A log is written even for a plot without faults, but its window stays hidden.
    TfrmVanteo* clean = open(env.write("clean.plt", {"FM  9  1  1", "SC   3", "OF   10.00   10.00",
                                                     "NP   1", "PL   10.00   10.00   3",
                                                     "PL   50.00   50.00   2"}));
    EXPECT_FALSE(clean->ErrLogWindow()->isVisible());
    EXPECT_TRUE(clean->ErrLogWindow()->Memo1->toPlainText().contains("DirectControl"));

    TfrmVanteo* bad = open(env.write("bad.plt", {"NP   1", "XX nonsense", "PL   10.00"}));
    TfrmErrLog* log = bad->ErrLogWindow();
    ASSERT_TRUE(log->isVisible());
    const QString text = log->Memo1->toPlainText();
    EXPECT_TRUE(text.contains("(2) IrregularCommand -> XX nonsense"));
    EXPECT_TRUE(text.contains("(3) SyntaxError -> PL   10.00"));
    grab(log, "TfrmErrLog");
}

TEST_F(VanteoWindow, FileWrittenByTheDocumentOpensWithoutRunLog)
{
    TVanteoLib doc;
    doc.ClearPages();
    for (int p = 0; p < 3; ++p) {
        // The document still has a page after ClearPages(), so AddPage() is called just for the
        // second and third; calling it for the first as well would give four pages.
        if (p > 0)
            doc.AddPage();
        doc.CurrentPage()->AddNewPen(1);
        doc.CurrentPage()->AddLine(3, 10, 10);
        doc.CurrentPage()->AddLine(2, 40 + 10 * p, 50);
        doc.CurrentPage()->AddText(QStringLiteral("page %1").arg(p + 1), 10, 80, 5, 0);
    }
    const QString path = env.path("doc.plt");
    ASSERT_TRUE(doc.WritePlotFile(path));
    TfrmVanteo* w = open(path);
    EXPECT_EQ(w->lblMax->text(), "3");
    // A hidden log means that the reader found no fault in what WritePlotFile() wrote.
    EXPECT_FALSE(w->ErrLogWindow()->isVisible());
}

TEST_F(VanteoWindow, UnreadableFileGivesOneErrorAndAnEmptyWindow)
{
    // The path is formed but no file is written, so opening must fail. The window still exists,
    // with empty labels and its commands off.
    const QString path = env.path("missing.plt");
    TfrmVanteo* w = open(path);
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_EQ(messages->asked[0].type, MsgType::Error);
    EXPECT_TRUE(messages->asked[0].text.contains(path));
    EXPECT_TRUE(w->PlotFileName().isEmpty());
    EXPECT_TRUE(w->lblMax->text().isEmpty());
    EXPECT_FALSE(w->Zoom1->isEnabled());
    EXPECT_FALSE(w->Panel1->isEnabled());
    EXPECT_FALSE(w->ErrLogWindow()->isVisible());
}

TEST_F(VanteoWindow, DroppedFilesOpenHereAndInNewWindows)
{
    TfrmVanteo* w = open(writePages("three.plt", 3));
    const QString first = writePages("first.plt", 2);
    const QString second = writePages("second.plt", 1);
    // A running animation must end when a drop replaces the plot it is playing.
    w->AniPlay1Click();
    ASSERT_TRUE(w->Animating());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    // The drag has to be accepted before the drop is sent. Both events keep a pointer to mime,
    // which must outlive them.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    EXPECT_FALSE(w->Animating());
    // The first dropped file replaces the plot in this window and the second gets a window of its
    // own.
    EXPECT_EQ(w->PlotFileName(), first);
    EXPECT_EQ(w->lblMax->text(), "2");
    const QList<TfrmVanteo*> all = viewers();
    ASSERT_EQ(all.size(), 2);
    // Picks the window that is not w, so the test does not depend on the order of the list.
    TfrmVanteo* other = all[0] == w ? all[1] : all[0];
    EXPECT_EQ(other->PlotFileName(), second);
    EXPECT_TRUE(other->isVisible());
}

TEST_F(VanteoWindow, HelpKeyOpensTheProgramsDocument)
{
    TfrmVanteo* w = open(writePages("one.plt", 1));
    // The document is looked up under the name of the running executable, here the test program,
    // with the ending pdf.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString pdf = env.path("program/" + program + ".pdf");
    w->FileRun1->trigger();
    ASSERT_EQ(messages->asked.size(), 1u);
    EXPECT_TRUE(messages->asked[0].text.contains(pdf));
    EXPECT_TRUE(messages->openedDocuments.isEmpty());
    // Creating the file between two triggers shows that its presence is checked at each use: the
    // first gives a message naming the path, the second opens the document.
    env.write("program/" + program + ".pdf", {"%PDF-1.4"});
    w->FileRun1->trigger();
    EXPECT_EQ(messages->openedDocuments, QStringList{pdf});
}

} // namespace
