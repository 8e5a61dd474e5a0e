#pragma once

#include "TExtPoint.h"
#include "TPlanControls.h"
#include "TRCalcDataUnit.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class PlanLayers;
class QToolButton;
class TRMeshDataItem;
class TfrmCalTable;
class TfrmSetNumber;
class TRProject;
class TRSurEdit;
class TfrmDrawMesh_GDI;

// The chart window a section pick opens, by wizard step.
enum class TChartWindow { SurveyEditor, SurveyViewer, CalcViewer, CalcEditor };

// The controller behind the plan view: the plan's mode, the mouse on the bottom layer, the
// view tools (zoom, real-time zoom, pan, fit), the section operations (select, insert, delete,
// highlight, snapshot undo) and the redraw of all layers. It has no window: its host (the main
// window, or the plan view's own host) owns the panel, the layers and the buttons; TPlanView
// hands them over as the controls, binds the handlers and fills the callbacks. Nothing here is
// owned.
class TfrmSectionEdit : public QObject, public TPlanControls {
    Q_OBJECT
public:
    explicit TfrmSectionEdit(QObject* parent = nullptr);
    ~TfrmSectionEdit() override;

    PlanLayers* AllLayers = nullptr;   // the annotation layers; null until they exist

    TRProject* Project = nullptr;
    TfrmDrawMesh_GDI* Renderer = nullptr;

    // Callbacks; each is called only when set.
    std::function<void(QObject*)> OnSectionEdited;
    // Runs after OnSectionEdited; the tool bars that take that slot over leave this one.
    std::function<void(QObject*)> AfterSectionEdited;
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

    // Node attributes: node pixels, the step copy's values, the selection (-1 marks a node
    // taken out), the rubber band and the per-attribute undo stacks of slots 0 to 5.
    static constexpr int UndoAttrs = 6;
    std::vector<TExtPoint> NodePixels;
    std::vector<std::vector<double>> BaseValues;   // [attribute][node]
    bool NodeCacheBuilt = false;
    std::vector<int> SelectedNodes;
    std::vector<int> PreviousSelection;
    int RubberBandTick = 0;
    QPoint RubberCorner;
    bool Selecting = false;
    bool SelectShift = false;
    std::array<int, UndoAttrs> AttrUndoPos{1, 1, 1, 1, 1, 1};
    std::array<std::vector<std::vector<double>>, UndoAttrs> AttrUndoStacks;
    bool AttrTableDirty = false;
    // The grid file and its node values when the attribute history started: a grid whose values
    // come back to these is written as those bytes, whatever layout the file had.
    QByteArray AttrStartFile;
    std::vector<std::array<double, TRCalcDataUnit::AttrSlots>> AttrStartValues;
    QWidget* MainWindowHandle = nullptr;
    // The attribute dialogs; not owned, and they may go first when the program ends.
    QPointer<TfrmSetNumber> SetNumber;
    QPointer<TfrmCalTable> CalTable;
    // Block flags: the section whose flags are shown.
    TRMeshDataItem* CurrentSectionItem = nullptr;
    // The survey-section editor's flag state around a refresh after a drop; set by the host.
    std::function<void()> RefreshSurveyEditorFlags;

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
    // Forgets the pictures read for the background; the next drawing reads them again.
    void DropBackImageCache();
    void HideMarkers();
    void ResetTools();
    void ReleaseDrawTools();
    void RefreshAttrDisplay();
    void PaintAttrLayer();
    void ToolButton11Click();
    void ToolButton12Click();
    void ToolButton13Click();
    void ToolButton14Click();
    void UndoButtonOnOff();
    // Starts every attribute's undo history afresh with one snapshot of the grid.
    void ResetAttrUndo();
    // Pushes a snapshot of attribute k after its values changed and the grid was written.
    void PushAttrUndo(int k);
    // Writes the grid to the program folder's calcdata.txt; one error naming it on failure.
    bool SaveGrid();
    // Shows the block flags of the project's current section.
    void ViewFlag();
    void ToolButton123Click();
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

    // Node selection and flag dragging on Image1.
    void AttrMouseDown(int x, int y);
    void AttrMouseMove(int x, int y);
    void AttrMouseUp(Qt::KeyboardModifiers modifiers);
    void SelectNodes(bool ctrl);
    void FlagMouseDown(int x, int y);
    void FlagMouseMove(int x, int y);
    void FlagMouseUp();

private:
    const QImage& backPicture(const QString& fileName);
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
    void drawRubberBand(const QPoint& corner);
    void setAttrValues(int k, const std::vector<double>& values);
    void dragFlag();
    int flagTarget(int s) const;

    std::map<QString, QImage> m_backPictures;   // background pictures by path, as read
    bool m_backLimitArmed = false;   // the size warning may come at the next drawing
};
