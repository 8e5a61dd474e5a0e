#pragma once

#include "TfrmYokodanEdit.h"

#include <array>

struct TRCalcDataUnit;

// The editor of the computational sections of wizard step 4: each row of the grid drawn as a
// cross-section (section s on grid row NI - 1 - s, chart point l on node NJ - 1 - l), with the
// surveyed section laid over on request. Dragging a point or typing its position moves its node
// along the row's line and sets its elevation; every committed change rewrites the program
// folder's calcdata.txt and redraws the plan. Snapshot undo covers the whole grid. Created once
// by the program body and shown many times; the viewer derives from it.
class TfrmCalcdataEdit : public TfrmYokodanEdit {
    Q_OBJECT
public:
    explicit TfrmCalcdataEdit(QWidget* parent = nullptr);

    QToolButton* ToolButton6;   // surveyed-section overlay
    QLabel* Label7;             // its legend
    ImageSurface* Image2;

    void FormCreate() override;
    void FormClose() override;
    void ComboBox1Select() override;
    // Empties the undo list; the next edit records the state before it first.
    void UndoClear();
    void ToolButton6Click();

    // Grid rows as sections: the chart's sections from the grid, ends on the surveyed ends.
    void FromCalcData();
    void ChangePointXY();
    // The path of the grid file every committed change writes.
    QString GridFile() const;

protected:
    TfrmCalcdataEdit(const QString& formName, const TSectionChartParams& params,
                     const QString& textSection, bool viewOnly, QWidget* parent);

    void SectionsShown(bool reloaded) override;
    void GetCalcData() override;
    bool RunMain() override;
    void RunImgPtToCsvPt() override;
    bool CommitPoint(int b, double x, double y) override;
    bool CommitDrag() override;
    void WriteRestored() override;
    void EditMouseDown(int x, int y) override;

private:
    struct TNodeState {
        double X = 0, Y = 0, Z = 0;
    };
    struct TRowLine {
        TChartPoint A, B;            // plan positions of nodes (row, 0) and (row, NJ - 1)
        double Lmin = 0, Lmax = 0;   // the section's stored lateral range [m]
    };

    void ReadSurvey();
    bool SectionPerRow() const;
    void MapRows(int ni);
    int ChartIndexOfSection(int n) const override;
    int SectionNumberOf(int index) const override;
    int RowOfCurrent() const;
    TRowLine RowLine(int row) const;
    // Puts node (row, NJ - 1 - k) where the inverted build mapping puts lateral x on the line,
    // with elevation z.
    void MoveNode(int row, int k, const TRowLine& line, double x, double z);
    // Keeps the current row's nodes and chart points, to put back when a write fails.
    void KeepRow();
    void PutBackRow();
    // Writes the grid file; on failure one message names it and the kept row comes back.
    bool SaveGrid(bool putBack);
    void SaveNodes(TUndo_YokoEdit_Data& d) const;
    void RestoreNodes(const TUndo_YokoEdit_Data& d);

    std::vector<TChartSection> m_working;   // the working file's sections
    std::vector<std::pair<double, double>> m_workingRanges;   // their stored lateral ranges
    // Per chart row: its working section (-1 none), its project section (-1 none), its
    // distance [km] and stored lateral range [m].
    std::vector<int> m_rowSurvey;
    std::vector<int> m_sectionOfRow;
    std::vector<double> m_rowDistance;
    std::vector<std::pair<double, double>> m_rowRange;
    TRowLine m_dragLine;                  // the current row's line when the drag began
    std::vector<TNodeState> m_keptNodes;  // the current row's nodes before the edit
    std::vector<TChartPoint> m_keptPoints;
};
