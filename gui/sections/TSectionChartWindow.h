#pragma once

#include "TSectionChart.h"

#include <QWidget>
#include <functional>

class ImageSurface;
class QComboBox;
class QFrame;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class StringGrid;
class TRProject;

// What the four cross-section chart windows share: the tool bar with the view tools, the chart
// picture Image1 on the client panel Panel4, the point grid StringGrid1 on Panel2, the status
// bar, the chart engine, and the mouse dispatch by tool, the tool being Image1's cursor.
// Each window derives from it and adds its loading and editing through the virtual hooks.
// The main window fills the project pointer and the slots at start-up.
class TSectionChartWindow : public QWidget {
    Q_OBJECT
public:
    // Image1's cursor, which is the tool state.
    enum class TChartCursor { Default, Cross, ZoomIn, ZoomOut, ZoomInOut, HandPoint, SizeAll,
                              HorizontalSize };

    TSectionChartWindow(const QString& formName, const TSectionChartParams& params,
                        QWidget* parent = nullptr);
    ~TSectionChartWindow() override;

    TRProject* Project = nullptr;
    QTimer* TimerX = nullptr;      // the main window's lock timer, not owned
    QComboBox* UnitBox = nullptr;  // the main window's km/m box, not owned

    TSectionChart Chart;

    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel4;
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;    // select
    QToolButton* ToolButton3;    // zoom in
    QToolButton* ToolButton5;    // zoom out
    QToolButton* ToolButton7;    // real-time zoom
    QToolButton* ToolButton9;    // pan
    QToolButton* ToolButton19;   // horizontal step zoom in
    QToolButton* ToolButton21;
    QToolButton* ToolButton23;   // vertical step zoom in
    QToolButton* ToolButton25;
    QToolButton* ToolButton27;   // fit
    QToolButton* ToolButton29;   // point grid shown or hidden
    QComboBox* ComboBox4;        // unit of the axis labels
    ImageSurface* Image1;
    StringGrid* StringGrid1;
    QStatusBar* StatusBar1;

    TChartCursor ImageCursor() const { return m_cursor; }
    void SetImageCursor(TChartCursor cursor);
    QString StatusPanelText(int panel) const;

    void ToolButton1Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void ToolButton7Click();
    void ToolButton9Click();
    void ToolButton19Click();
    void ToolButton21Click();
    void ToolButton23Click();
    void ToolButton25Click();
    void ToolButton27Click();
    void ToolButton29Click();
    void ComboBox4Change();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1MouseMove(Qt::MouseButtons buttons, int x, int y);
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    void FormResize();

    // Paints onto Image1 and shows the result.
    void Paint(const std::function<void(QPainter&)>& draw);
    void DrawL();
    // The first show of a program run sets the logical view size.
    void InitViewSize();
    // The next show is a first show again.
    void ResetViewSize() { m_viewSizeSet = false; }

protected:
    // Editing hooks of the windows; the view tools call them as the tools ask.
    virtual void ToolButton11ClickOff() {}
    virtual void ToolButton17ClickOff() {}
    virtual void HideSelection() {}
    virtual void HideFlagHandle() {}
    virtual void DrawFlag() {}
    virtual void EditMouseDown(int, int) {}
    virtual void EditMouseMove(int, int) {}
    virtual void EditMouseUp(Qt::MouseButton, int, int) {}

    void resizeEvent(QResizeEvent* event) override;
    QToolButton* AddToolButton(const char* name, const QString& caption, const QString& hint,
                               bool checkable);
    // Takes a tool off the bar, as the form holds it hidden.
    void HideToolButton(QToolButton* button);

private:
    void ChooseTool(QToolButton* button, TChartCursor cursor, bool hidesSelection);
    void StepZoom(double x, double y);
    void Refit();
    void Rescale();

    TChartCursor m_cursor = TChartCursor::Default;
    bool m_viewSizeSet = false;
    QLabel* m_statusPanels[3];
};
