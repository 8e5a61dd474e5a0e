#pragma once

#include <QWidget>

#include <functional>

class ImageSurface;
class QFrame;
class QLineEdit;
class QMenu;
class QAction;
class QPainter;
class QScrollBar;
class QStatusBar;
class TRProject;
class TfrmScaleSet;

// The longitudinal profile of one grid column (the project's CurLine) at every surveyed
// section: distance to the right, bed elevation upwards, on a vertical axis fitted to the grid
// or set by hand. It only shows. Created once by the program body, owned by the main window
// while shown.
class TfrmLengView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLengView(QWidget* parent = nullptr);

    TRProject* Project = nullptr;
    TfrmScaleSet* ScaleSet = nullptr;   // the scale dialog, not owned
    std::function<void(QObject*)> OnCloseReturn;

    QFrame* Panel2;
    ImageSurface* Image1;
    QLineEdit* Edit1;
    QStatusBar* StatusBar1;
    QScrollBar* HorzScrollBar;
    QScrollBar* VertScrollBar;
    QMenu* PopupMenu1;
    QAction* N1;   // reset the scale
    QAction* Y1;   // set the vertical scale by hand

    int EditTarget = 0;    // what Edit1 holds: 1 maximum, 2 minimum, 3 tick interval
    double TickStep = 0;   // [m]
    double AxisMax = 0;    // [m]
    double AxisMin = 0;    // [m]
    double XScale = 0;     // [px/km]
    double YScale = 0;     // [px/m]

    // A rounded axis value: x to one of 2, 3, 5, 10 times 10^(k - 1), sign kept.
    static double NiceAxisValue(int k, double x);
    // The axis from a range of elevations [m].
    void FitAxis(double zMin, double zMax);
    void ResetScale();
    void Redraw();
    void ClearImage();
    void UpdateScrollBars(int width, int height);
    void FormShow();
    void FormResize();
    void HorzScrollBarChange();
    void VertScrollBarChange();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Edit1KeyDown();
    void N1Click();
    void Y1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DrawProfile(QPainter& p, int w, int h);
    bool m_shown = false;
};
