#pragma once

#include <QWidget>

#include <array>
#include <functional>

class ImageSurface;
class QAction;
class QFrame;
class QImage;
class QMenu;
class QScrollBar;
class QStatusBar;
class TMarkerLine;
class TRProject;
class TfrmRotSet;

// The bird's-eye view: the plan picture meshplots.bmp of the program folder turned by the
// project's rotation angle and squashed to half its height, with markers of the current and the
// two reference sections and an inset of each section's profile. It only shows; its one input is
// the rotation angle. Created once by the program body, owned by the main window while shown.
class TfrmOverView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmOverView(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmRotSet* RotSet = nullptr;   // the rotation dialog, not owned
    std::function<void(QObject*)> OnCloseReturn;
    // The plan as the picture shows it, row 0 at the top of the plan turned upside down;
    // when set, LoadPicture writes meshplots.bmp from it first.
    std::function<QImage()> PlanPicture;

    QFrame* Panel2;
    ImageSurface* Image1;
    ImageSurface* Image2;   // insets of slots 0, 1, 2
    ImageSurface* Image3;
    ImageSurface* Image4;
    TMarkerLine* Line1;     // markers of slots 0, 1, 2
    TMarkerLine* Line2;
    TMarkerLine* Line3;
    QStatusBar* StatusBar1;
    QScrollBar* HorzScrollBar;
    QScrollBar* VertScrollBar;
    QMenu* PopupMenu1;
    QAction* N1;

    int MarginX = 0, MarginY = 0;   // [px] of the inset graphs
    int PictureTop = 0;             // [px] the row of Image1 where the picture starts
    double MaxLateral = 0, MaxElevation = 0, MinLateral = 0, MinElevation = 0;   // [m]
    double XScale = 0, YScale = 0;  // [px/m] of the insets
    int PictureWidth = 0, PictureHeight = 0;   // [px] of meshplots.bmp as loaded

    // False (with one message naming the file) when the picture cannot be read.
    bool LoadPicture();
    void ResetScale();
    void ShowSection(int sectionNo, int slot);
    static QPoint RotatePoint(QPoint p, int width, int height, double angle);
    // Every second row from row 2 moved up to half height and lightened: min(v + 100, 255).
    static QImage& HalveAndLighten(QImage& bitmap);
    void ClearImage();
    void UpdateScrollBars(int width, int height);
    void HorzScrollBarChange();
    void VertScrollBarChange();
    void N1Click();
    QString PicturePath() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool WritePlanPicture();
    std::array<ImageSurface*, 3> m_insets{};
    std::array<TMarkerLine*, 3> m_markers{};
    int m_imageLeft = 8;
    int m_imageTop = 8;
};
