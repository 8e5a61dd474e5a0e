#pragma once

#include "TExtPoint.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ImageSurface;
class PlanLayers;
class QComboBox;
class QMenu;
class QScrollBar;
class QToolButton;
class QWidget;
class TRProject;
class TRSurEdit;
class TfrmDrawMesh_GDI;

// The chart window a section pick opens, by wizard step.
enum class TChartWindow { SurveyEditor, SurveyViewer, CalcViewer, CalcEditor };

// The controller behind the plan view: the plan's mode, the mouse on the bottom layer, the
// view tools (zoom, real-time zoom, pan, fit), the section operations (select, insert, delete,
// highlight, snapshot undo) and the redraw of all layers. It has no window: its host (the main
// window, or the plan view's own host) owns the panel, the layers and the buttons, assigns the
// references below, calls BindHandlers and fills the callbacks. Nothing here is owned.
class TfrmSectionEdit : public QObject {
    Q_OBJECT
public:
    explicit TfrmSectionEdit(QObject* parent = nullptr);
    ~TfrmSectionEdit() override;

    // Controls of the host's plan panel, bottom to top as the panel stacks them.
    QWidget* Panel2 = nullptr;
    ImageSurface* Image1 = nullptr;   // background pictures; takes the plan's mouse
    ImageSurface* Image2 = nullptr;   // grid
    ImageSurface* Image3 = nullptr;   // highlights
    ImageSurface* Image4 = nullptr;   // annotation
    ImageSurface* imgSurface1 = nullptr;
    ImageSurface* imgSurface2 = nullptr;
    ImageSurface* imgSurface3 = nullptr;
    ImageSurface* imgBackImg1 = nullptr;
    ImageSurface* imgBackImg2 = nullptr;
    ImageSurface* imgBackImg3 = nullptr;
    ImageSurface* imgCursor = nullptr;
    ImageSurface* Image8 = nullptr;   // node-attribute values
    std::array<ImageSurface*, 10> ImageFlag{};
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QScrollBar* HorzScrollBar = nullptr;
    QScrollBar* VertScrollBar = nullptr;
    QMenu* PopupMenu5 = nullptr;
    QToolButton* ToolButton11 = nullptr;
    QToolButton* ToolButton12 = nullptr;
    QToolButton* ToolButton13 = nullptr;
    QToolButton* ToolButton14 = nullptr;
    QToolButton* ToolButton123 = nullptr;
    QToolButton* ToolButton124 = nullptr;   // block colours
    QToolButton* ToolButton125 = nullptr;   // distance marks
    QToolButton* ToolButton191 = nullptr;   // cross-section select
    QToolButton* ToolButton192 = nullptr;   // longitudinal select
    QToolButton* ToolButton193 = nullptr;   // zoom in
    QToolButton* ToolButton194 = nullptr;   // zoom out
    QToolButton* ToolButton195 = nullptr;   // real-time zoom
    QToolButton* ToolButton196 = nullptr;   // pan
    QToolButton* ToolButton197 = nullptr;   // fit
    QToolButton* ToolButton198 = nullptr;   // attribute point selection
    QToolButton* ToolButton87 = nullptr;    // section-operation undo
    QToolButton* ToolButton88 = nullptr;    // section-operation redo
    // Tool buttons of the host's other tool bars that releasing the drawing tools raises, and
    // the annotation tool that selects shapes.
    std::vector<QToolButton*> ForeignButtons;
    QToolButton* ShapeSelectButton = nullptr;
    PlanLayers* AllLayers = nullptr;   // the annotation layers; null until they exist

    TRProject* Project = nullptr;
    TfrmDrawMesh_GDI* Renderer = nullptr;

    // Callbacks; each is called only when set.
    std::function<void(QObject*)> OnSectionEdited;
    std::function<void(QObject*)> OnCloseReturn;
    std::function<void(QObject*, int, int)> OnPointPick;
    // Opens (shows and loads) the chart window of a section pick.
    std::function<void(TChartWindow)> OpenChartWindow;
    // The survey-section editor: whether it is open, and its reload as at its first show.
    std::function<bool()> SurveyEditorOpen;
    std::function<void()> RefreshSurveyEditor;
    // The plan tool bar's zoom step (factor 1.2 in, 0.8 out) about the zoom centre, and its
    // Show (which takes over OnSectionEdited) when the longitudinal select starts.
    std::function<void(double)> ZoomStep;
    std::function<void()> ShowPlanToolBar;

    // State.
    QPoint MouseDownPoint;
    QPoint MouseLastPoint;
    bool BackButtonDown = false;
    int CurrentLine = 0;
    int InsertSide = 1;
    bool Armed = false;
    bool MouseSeen = false;
    int MarkerCount = 0;
    double FirstPickDistance = 0;
    std::array<ImageSurface*, 6> Markers{};
    std::array<TExtPoint, 4> SavedView{};   // ImgMin, ImgMax, ViewRectMin, ViewRectMax
    int DragScrollOn = 0;
    QPoint DragScrollOrigin;
    TExtPoint DownPointExt, FlagDragPoint, UpPointExt;
    uint8_t Mode = 0;
    uint8_t PreviousMode = 0;

    // Connects the controls' events to the handlers below.
    void BindHandlers();

    void Show();
    void Resize();
    void SetMode(uint8_t mode);
    uint8_t GetMode() const { return Mode; }
    void ClearBackImage();
    void ClearMesh();
    void ClearHighlight();
    void RedrawAll();
    void DrawBackImages();
    void HideMarkers();
    void ResetTools();
    void ReleaseDrawTools();
    void RefreshAttrDisplay();
    std::unique_ptr<TRSurEdit> CloneBackSettings(const TRSurEdit& source) const;
    void SetRotateCursor();
    // What a host binds to OnSectionEdited until the plan tool bar takes it: after an insert or
    // delete the highlight goes and the saved view returns.
    void SectionEditedStandIn(QObject* sender);

    // Mouse on Image1, in image pixels.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

    void ToolButton191Click();
    void ToolButton192Click();
    void ToolButton193Click();
    void ToolButton194Click();
    void ToolButton195Click();
    void ToolButton196Click();
    void ToolButton197Click();
    void ToolButton198Click();
    void ToolButton124Click();
    void ToolButton125Click();
    void ToolButton87Click();
    void ToolButton88Click();

    // Section operations.
    void SelectSection(int x, int y);
    void HoverSection(int x, int y);
    void PickLine(int x, int y, bool fire);
    void InsertAtDistance(int x, int y);
    void InsertBetween(int x, int y);
    void DeleteSection(int x, int y);
    void HighlightSection(int section);
    void HighlightLine(int j);
    void SaveView();
    void RestoreView();

private:
    void fireSectionEdited();
    void viewToolClick(QToolButton* button, uint8_t mode);
    void selectToolClick(QToolButton* button, uint8_t mode);
    void showLayers(bool on);
    void hideFlagMarkers();
    void showMarker(int index, int x, int y);
    void realTimeZoom();
    void pan();
    void dragScroll(int x, int y);
    void backgroundPress(int x, int y);
    void backgroundRelease(int x, int y);
    void regenerate();
    void keepView();
    void redrawInKeptView();
    void displaySwitch(bool& off, QToolButton* button);
    void openChartWindow();
    void setUndoRedo(bool undo, bool redo);
    std::array<QToolButton*, 6> viewButtons() const;
};
