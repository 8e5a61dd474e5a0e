#pragma once

#include "TSectionChartWindow.h"
#include "TSectionUndo.h"

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class TRMeshDataItem;

// The editor of the surveyed cross-sections, one section at a time: points by dragging on the
// chart or by typing into the point grid, block flags by dragging their markers, with snapshot
// undo and redo. It draws from its own copy of the sections (the program folder's working
// Surface.csv while that matches the project's sections); each edit goes into the project's
// sections, regenerates the grid and redraws the plan through the callbacks the main window
// fills at start-up. Created once by the program body and shown many times.
class TfrmYokodanEdit : public TSectionChartWindow {
    Q_OBJECT
public:
    explicit TfrmYokodanEdit(QWidget* parent = nullptr);
    ~TfrmYokodanEdit() override;

    // The plan view's calls, each fired only when set.
    std::function<void()> ViewFlag;
    std::function<void(int)> HighlightSection;   // -1: the project's current section
    std::function<void()> ClearMesh;
    std::function<void()> RedrawAll;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QComboBox* ComboBox1;   // current section
    QComboBox* ComboBox2;   // reference section 1
    QComboBox* ComboBox3;   // reference section 2
    ImageSurface* Image12;
    ImageSurface* Image13;
    ImageSurface* Image14;
    QToolButton* ToolButton11;   // flag mode
    QToolButton* ToolButton13;   // undo
    QToolButton* ToolButton15;   // redo
    QToolButton* ToolButton17;   // computational points, hidden
    std::array<ImageSurface*, 9> FlagMarkers;   // Image2 .. Image10: flags 1 .. 9
    ImageSurface* Image11;                      // the flag drag handle

    bool Loaded = false;
    int LastPlanSection = -1;
    std::vector<int> Selection;            // selected points of the current section
    std::vector<TChartPoint> SelectedPts;  // their image positions
    bool HasSelection = false;
    bool CommitOnCellChange = false;
    int GridColumn = 0;
    int GridRow = 0;
    bool CellSelectable = false;
    TSectionUndo UndoList;
    std::array<int, 10> FlagPos{};   // [1..9]: the point carrying the flag, 0 when none

    void FormCreate();
    void FormShow();
    void FormClose();
    void LoadFromFile(const QString& path);
    void ComboBox1Select();
    void ComboBox2Select();
    void ComboBox3Select();
    void ViewStrGrid();
    void StringGrid1KeyPress(QChar* key);
    void StringGrid1KeyUp();
    void StringGrid1SelectCell(int col, int row, bool* canSelect);
    void StringGrid1Click();
    static bool SetPnt(const std::vector<long double>& xs, int index, double x);
    void SelectPoint(int x, int y);
    void RunImgPtToCsvPt();
    bool RunMain();
    bool RunEdited();
    void GetCalcData();
    void ToolButton11Click();
    void ToolButton11ClickOff() override;
    void ToolButton13Click();
    void ToolButton15Click();
    void ToolButton17Click();
    void ToolButton17ClickOff() override;
    void DrawFlag() override;
    void MovementFlag();
    void FlagMarkerMouseDown(int flag);
    void Image11MouseDown(int x);
    void Image11MouseMove(int x);
    void Image11MouseUp();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void HideSelection() override { HasSelection = false; }
    void HideFlagHandle() override;
    void EditMouseDown(int x, int y) override;
    void EditMouseMove(int x, int y) override;
    void EditMouseUp(Qt::MouseButton button, int x, int y) override;

private:
    void CreateFlagMarkers();
    void FillSectionLists();
    void ChooseCurrentSection();
    void ShowReferences();
    void CopyProjectSections();
    void CommitColumn(bool onlyChanged);
    void ApplyPoint(int b, double x, double y);
    void WritePointToProject(int b, double x, double y);
    void RewriteColumn(int col);
    void Repaint();
    void MarkSelection(QPainter& painter) const;
    void DragPoints(int x, int y);
    void RunUnRedo();
    void WithCurSection(const std::function<void()>& call);
    void PlaceOnPoint(ImageSurface* image, int point) const;
    void SyncUndoButtons();

    TRMeshDataItem* m_section = nullptr;   // the project's section being edited
    bool m_selecting = false;
    bool m_draggingPoints = false;
    bool m_pointsMoved = false;
    int m_grabbed = -1;
    TChartPoint m_rubberCorner;
    int m_moveCount = 0;
    long double m_dragTop = 0;             // highest image Y of the section when a drag began
    double m_dragTopElevation = 0;         // and its elevation [m]
    bool m_snapLeft = false;               // the last drag step stopped on a neighbour
    bool m_snapRight = false;
    bool m_snapTop = false;
    std::vector<TChartPoint> m_dragStart;  // data of the selected points when the drag began
    TChartPoint m_dragShift;               // [px] the run's shift since then
    QString m_lastGoodCellText;
    bool m_unitIsMetre = false;            // distances in m rather than km, as at the load
    int m_dragFlag = 0;                    // the flag being dragged
    int m_dragFlagPoint = 0;               // the point its handle is on
    int m_handlePressX = 0;
    bool m_flagDragging = false;
    bool m_handleArmed = false;            // the handle shows the horizontal-resize cursor
    std::array<bool, 10> m_flagCarried{};  // [1..9]: the current section carries the flag
};
