#pragma once

#include "TVanteoCaptions.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FileDialogTexts;
class ImageSurface;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QSlider;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TWinPlot;
class TfrmErrLog;
class TfrmFileSave;
class TfrmOption;
class TVanteoOutput;

// The plot viewer window: shows a plot-command file page by page, zooms in steps, scrolls,
// plays the pages as an animation and keeps the run log of the last drawing. Made by
// TVanteoLib::ShowViewer; closing hides it, and it lives until the program ends.
class TfrmVanteo : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmVanteo(QWidget* parent = nullptr);
    ~TfrmVanteo() override;

    // What ShowViewer sets before the window is shown: file, caption, hidden menus, dialogs.
    void SetupForViewer(const QString& path, const QString& caption);
    // Shows another file in this window, as Open and a drop do.
    void ShowPlotFile(const QString& path);

    const QString& PlotFileName() const { return m_plotFileName; }
    const QString& CaptionText() const { return m_captionText; }
    int ZoomStep() const { return kZoomSteps[m_zoomIndex]; }
    bool Animating() const { return !m_frames.empty(); }
    // The window's dialogs; null before ShowViewer or a show and after closing.
    TfrmErrLog* ErrLogWindow() const;
    TfrmOption* OptionDialog() const;
    TfrmFileSave* FileSaveDialog() const;

    // Run-log lines that report a fault: not the version line, page ends or direct controls.
    static int FaultCount(const QStringList& log);

    // The interpreter drawing at this moment in the whole process, or null.
    static TWinPlot* BusyPlot();

    // Draws one page into Image1: page 0 = the slider's page, zoom 0 = the current step;
    // continuing draws run inside the busy interpreter their caller made.
    void DrawCurrentPage(bool asMetafile = false, int page = 0, double zoom = 0,
                         bool continuing = false);
    // The enhanced metafile of the last page drawn as metafile; empty after a bitmap draw.
    const QByteArray& PageMetafile() const { return m_pageMetafile; }
    void AdjustScrollBars(int imageWidth, int imageHeight);
    // Every page as a JPEG frame; false when a page could not be drawn.
    bool BuildAnimationFrames(double zoom = 0);

    // Handlers.
    void FormShow();
    void Open1Click();
    void Zoom1Click();
    void Forward1Click();
    void BackFeed1Click();
    void TrackBar1Change();
    void AniPlay1Click();
    void AniStop1Click();
    void ErrLog1Click();
    void Option1Click();
    void Exit1Click();
    void FileRun1Execute();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void verScrollBarChange();
    void holScrollBarChange();
    void MouseWheelHandler(int delta);
    void DropFiles(const QStringList& paths);
    void FormResize();
    // The output commands and the clean-up of their page images; their work belongs to the
    // output code.
    void DeleteTempImages();
    void Save1Click();
    void Print1Click();
    void Copy1Click();
    void PrintSet1Click();
    void BrushGet1Click();
    void MicrosoftWord1Click();
    void MicrosoftExcel1Click();
    void JustSystem1Click();
    TVanteoOutput& Output() { return *m_output; }

    // Components.
    QMenuBar* MainMenu1;
    QMenu* File1;
    QMenu* Edit1;
    QMenu* Show1;
    QMenu* Help1;
    QMenu* Export1;
    QAction* Open1;
    QAction* BrushGet1;
    QAction* FileOption;
    QAction* PrintSet1;
    QAction* MicrosoftWord1;
    QAction* MicrosoftExcel1;
    QAction* JustSystem1;
    QAction* Save1;
    QAction* Print1;
    QAction* Copy1;
    QAction* Exit1;
    QAction* ErrLog1;
    QAction* Zoom1;
    QAction* Forward1;
    QAction* BackFeed1;
    QAction* AniPlay1;
    QAction* AniStop1;
    QAction* Option1;
    QAction* VanteoH1;
    QAction* FileRun1;
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton3;
    QToolButton* ToolButton4;
    QToolButton* ToolButton5;
    QToolButton* ToolButton7;
    QToolButton* ToolButton8;
    QToolButton* ToolButton9;
    QToolButton* ToolButton10;
    QToolButton* ToolButton13;
    QFrame* Panel1;
    QLabel* lblNum;
    QLabel* Label1;
    QLabel* lblMax;
    QSlider* TrackBar1;
    QLabel* Panel3;
    QFrame* Panel2;
    ImageSurface* Image1;
    QScrollBar* holScrollBar;
    QScrollBar* verScrollBar;
    QStatusBar* StatusBar1;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;
    FileDialogTexts* OpenDialog1;
    FileDialogTexts* SaveDialog1;
    FileDialogTexts* OpenDialog2;
    QList<QImage> ImageList2;

signals:
    void OnCloseReturn(TfrmVanteo* sender);
    // After every drawing of a page into Image1.
    void PageDrawn(int page);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TVanteoOutput;
    static constexpr int kZoomSteps[5] = {1, 2, 3, 5, 10};

    static void SetBusyPlot(TWinPlot* plot);
    void buildMenus();
    void buildToolBar();
    void buildPageArea();
    void buildTimers();
    void connectHandlers();
    QToolButton* addToolButton(const char* name, const QString& text,
                               void (TfrmVanteo::*handler)());
    void addSeparator(const char* name);
    // A widget on the tool bar is shown and hidden through its tool bar action.
    void ShowToolWidget(QWidget* widget, bool visible);
    void ApplyCaptions();
    const TVanteoCaptions& Captions() const { return m_captions; }
    void CreateDialogs();
    void FreeDialogs();
    void ShowLoadWarnings(const QStringList& unreadable);
    void SetupPlot(TWinPlot& plot, double zoom) const;
    void ShowImage(const QImage& image);
    void ShowRunLog(const QStringList& log);
    void ShowNothing();
    // Ends an animation; the slider's page is drawn again unless another page follows anyway.
    void StopAnimation(bool redraw);
    void EnablePageCommands(bool on);
    void EnablePlayCommands(bool on);
    void FormKeyDown(int key);
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp();
    void FormDestroy();

    TVanteoCaptions m_captions;
    double m_printerResolution = 600;
    int m_zoomIndex = 0;
    bool m_standAlone = true;
    QString m_captionText;
    QString m_plotFileName;
    int m_rememberedPage = 1;
    std::vector<QByteArray> m_frames;
    int m_currentFrame = 0;
    bool m_dragging = false;
    int m_dragX = 0;
    int m_dragY = 0;
    QPointer<TfrmFileSave> m_frmFileSave;
    QPointer<TfrmErrLog> m_frmErrLog;
    QPointer<TfrmOption> m_frmOption;
    std::unique_ptr<TVanteoOutput> m_output;
    QByteArray m_pageMetafile;
};
