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

    // The message keys of the loader: the file missing, the boxes' caption, and the two lines
    // of the message when it cannot be read.
    struct TLoadMessageKeys {
        const char* Missing = "str5";
        const char* Caption = "str6";
        const char* Unreadable1 = "str7";
        const char* Unreadable2 = "str8";
    };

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

    virtual void FormCreate();
    void FormShow();
    virtual void FormClose();
    void LoadFromFile(const QString& path);
    virtual void ComboBox1Select();
    void ComboBox2Select();
    void ComboBox3Select();
    void ViewStrGrid();
    void StringGrid1KeyPress(QChar* key);
    void StringGrid1KeyUp();
    void StringGrid1SelectCell(int col, int row, bool* canSelect);
    void StringGrid1Click();
    static bool SetPnt(const std::vector<long double>& xs, int index, double x);
    void SelectPoint(int x, int y);
    virtual void RunImgPtToCsvPt();
    virtual bool RunMain();
    bool RunEdited();
    virtual void GetCalcData();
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
    // The windows built on this editor: their form name, chart parameters, language section and
    // whether they only view (no point or flag edits, no table entry, no regeneration, and
    // distances always in km).
    TfrmYokodanEdit(const QString& formName, const TSectionChartParams& params,
                    const QString& textSection, bool viewOnly, bool withFlags, QWidget* parent);

    QString Text(const char* key) const;
    // After the sections were loaded (reloaded: read anew) at a show.
    virtual void SectionsShown(bool reloaded) { (void)reloaded; }
    // The chart's section of the project's section number (1-based), and back; one for one
    // here, through the grid's rows in the computational-section windows.
    virtual int ChartIndexOfSection(int n) const { return n - 1; }
    virtual int SectionNumberOf(int index) const { return index + 1; }
    // Puts the accepted table entry of point b into the chart and the project; false when it
    // was not taken.
    virtual bool CommitPoint(int b, double x, double y);
    // The project's side of a drag's end; false when it was not taken (no snapshot follows).
    virtual bool CommitDrag();
    // The project's side of an undo or redo.
    virtual void WriteRestored();
    void ApplyPoint(int b, double x, double y);
    void RewriteColumn(int col);
    void ShowReferences();

    const bool m_viewOnly;
    QString m_textSection;
    TLoadMessageKeys m_loadKeys;
    QString m_headerUnit = QStringLiteral("(m)");   // after the table's row headers
    double m_changeTolerance = 1e-5;   // a cell left with a smaller change commits nothing
    bool m_leaveKeepsCommit = false;   // leaving a committed cell keeps the commit pending
    bool m_enterNeedsChange = false;   // Enter on an unchanged cell commits nothing
    bool m_usesUnitBox = !m_viewOnly;  // the lists follow the main window's km/m box
    TRMeshDataItem* m_section = nullptr;   // the project's section being edited

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void HideSelection() override { HasSelection = false; }
    void HideFlagHandle() override;
    void EditMouseDown(int x, int y) override;
    void EditMouseMove(int x, int y) override;
    void EditMouseUp(Qt::MouseButton button, int x, int y) override;

protected:
    void CreateFlagMarkers();
    void FillSectionLists();
    void ChooseCurrentSection();
    void CopyProjectSections();
    void CommitColumn(bool onlyChanged);
    void WritePointToProject(int b, double x, double y);
    void Repaint();
    void MarkSelection(QPainter& painter) const;
    void DragPoints(int x, int y);
    // Where the drag puts point k, the n-th of the selection: lateral x and elevation y [m].
    void DraggedPoint(std::size_t n, int k, double& x, double& y) const;
    void RunUnRedo();
    void WithCurSection(const std::function<void()>& call);
    void PlaceOnPoint(ImageSurface* image, int point) const;
    void SyncUndoButtons();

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
