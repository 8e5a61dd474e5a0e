// The viewer window's animation: every page drawn once into JPEG frames, then played.
#include "TfrmVanteo.h"

#include "ImageSurface.h"
#include "MessageService.h"
#include "PlotFormat.h"
#include "PlotPrinter.h"
#include "TVanteoSettings.h"
#include "WinPlot.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// When LogStartFailure writes into an empty log, the first of these texts lands at index 1, behind
// one leading line. A log of fewer than two lines never counts as too large.
bool pageTooLarge(const QStringList& log)
{
    return log.size() > 1 && (log[1] == QLatin1String("CanvasBitmap TooLarge") ||
                              log[1] == QLatin1String("Memory Overflow"));
}

} // namespace

void TfrmVanteo::AniPlay1Click()
{
    // One drawing at a time: no play while another drawing runs.
    if (BusyPlot() || Animating())
        return;
    const bool exportSwitch = VanteoSettings().ExportMenuSw;
    for (QAction* a : {Open1, Save1, Copy1, Zoom1, Print1, Forward1, BackFeed1, BrushGet1,
                       PrintSet1, Option1})
        a->setEnabled(false);
    for (QToolButton* b : {ToolButton1, ToolButton3, ToolButton4, ToolButton5, ToolButton7,
                           ToolButton8, ToolButton9})
        b->setEnabled(false);
    if (exportSwitch)
        Export1->menuAction()->setEnabled(false);
    AniPlay1->setEnabled(false);
    AniStop1->setEnabled(true);
    TrackBar1->setVisible(false);
    ShowToolWidget(ToolButton10, false);
    ShowToolWidget(ToolButton13, true);
    ToolButton13->setEnabled(true);
    ToolBar1->repaint();
    // The text is set before the build because BuildAnimationFrames counts the pages in lblNum
    // only while Panel3 is not empty. The repaint calls show the changed controls at once, as this
    // handler stays busy until every frame is built.
    Panel3->setText(QStringLiteral("画像蓄積中"));
    Panel3->repaint();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool built = BuildAnimationFrames(ZoomStep());
    QApplication::restoreOverrideCursor();
    Panel3->clear();
    // On failure the frame list is already empty; AniStop1Click gives back the commands disabled
    // above and draws the slider's page.
    if (!built) {
        Timer1->stop();
        AniStop1Click();
        return;
    }
    lblNum->setText(QStringLiteral("1"));
    m_currentFrame = 0;
    ShowImage(QImage::fromData(m_frames.front(), "JPG"));
    AdjustScrollBars(Image1->width(), Image1->height());
    // The setting is in seconds and the timer in milliseconds: 0.25 gives 250.
    Timer2->setInterval(PlotFormat::RoundHalfEven(VanteoSettings().AnimetonTerm * 1000));
    Timer2->start();
}

// One interpreter with KeepOpen reads the file from front to back, so page 2 goes on where page 1
// stopped instead of searching from the top. Animating() is true from the assign on, while the
// frames are still empty.
bool TfrmVanteo::BuildAnimationFrames(double zoom)
{
    if (zoom == 0)
        zoom = ZoomStep();
    m_currentFrame = 0;
    m_frames.assign(size_t(TrackBar1->maximum()), QByteArray());
    TWinPlot plot;
    SetupPlot(plot, zoom);
    plot.KeepOpen = true;
    SetBusyPlot(&plot);
    QImage bitmap;
    plot.Bitmap = &bitmap;
    bool ok = true;
    for (int page = 1; page <= TrackBar1->maximum(); ++page) {
        if (!Panel3->text().isEmpty()) {
            lblNum->setText(QString::number(page));
            lblNum->repaint();
        }
        // Between plays the interpreter has no target, so this fills the reused bitmap directly;
        // before page 1 the bitmap is still null and nothing is filled.
        plot.ClearBackground();
        plot.DrawToBitmap(m_plotFileName, page);
        QBuffer stream(&m_frames[size_t(page - 1)]);
        if (pageTooLarge(plot.Log) || bitmap.isNull() || !stream.open(QIODevice::WriteOnly) ||
            !bitmap.save(&stream, "JPG")) {
            ok = false;
            break;
        }
    }
    // The bitmap and the interpreter both end with this method, so the pointers to them are taken
    // back first.
    plot.Bitmap = nullptr;
    SetBusyPlot(nullptr);
    if (!ok) {
        m_frames.clear();
        ShowError(QStringLiteral("CanvasBitmap TooLarge Memory Overflow."),
                  QStringLiteral("Error"));
    }
    return ok;
}

void TfrmVanteo::Timer2Timer()
{
    if (!Animating())
        return;
    m_currentFrame += 1;
    // With three pages the index runs 1, 2, 0, 1 and the label shows one more.
    if (m_currentFrame >= TrackBar1->maximum())
        m_currentFrame = 0;
    lblNum->setText(QString::number(m_currentFrame + 1));
    lblNum->repaint();
    Image1->setEnabled(false);
    ShowImage(QImage::fromData(m_frames[size_t(m_currentFrame)], "JPG"));
    Image1->setEnabled(true);
    // Without looping the play ends once the last page is shown. AniStop1Click empties m_frames,
    // so no frame may be used after it.
    if (!VanteoSettings().AnimetonLoop && m_currentFrame + 1 >= TrackBar1->maximum())
        AniStop1Click();
}

void TfrmVanteo::AniStop1Click()
{
    StopAnimation(true);
}

void TfrmVanteo::StopAnimation(bool redraw)
{
    // Without frames Animating() is false, so a timer tick that still arrives does nothing.
    m_frames.clear();
    const bool exportSwitch = VanteoSettings().ExportMenuSw;
    for (QAction* a : {Open1, Save1, Copy1, Zoom1, Forward1, BackFeed1, BrushGet1, Option1})
        a->setEnabled(true);
    for (QToolButton* b : {ToolButton1, ToolButton3, ToolButton5, ToolButton7, ToolButton8,
                           ToolButton9})
        b->setEnabled(true);
    // The print commands come back only when a printer exists, whatever their state was before the
    // play.
    const bool printer = PlotPrinter::HasSystemPrinter();
    for (QAction* a : {Print1, PrintSet1})
        a->setEnabled(printer);
    ToolButton4->setEnabled(printer);
    if (exportSwitch)
        Export1->menuAction()->setEnabled(true);
    AniPlay1->setEnabled(true);
    AniStop1->setEnabled(false);
    ShowToolWidget(ToolButton10, true);
    ToolButton10->setEnabled(true);
    ShowToolWidget(ToolButton13, false);
    TrackBar1->setVisible(true);
    ToolBar1->repaint();
    Timer2->stop();
    Panel3->clear();
    lblNum->setText(QString::number(TrackBar1->value()));
    if (redraw)
        DrawCurrentPage();
}
