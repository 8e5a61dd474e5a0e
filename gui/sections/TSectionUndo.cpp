/*
 * Keeps a linear history of whole-chart snapshots for a section editor and steps through it.
 * BeforeEdit records the state before a first edit, SaveDataToUndo appends the state after an
 * edit, and Undo and Redo move List.Position and copy that snapshot back through Restore.
 * List.Position is the 0-based snapshot on show, while UndoPos is the 1-based slot the next one
 * takes, so after a plain save UndoPos is Position + 2. BeforeEdit has to run before the chart is
 * changed and SaveDataToUndo after it, or a step back would land on the edited state.
 */
#include "TSectionUndo.h"

#include "TSectionChart.h"

#include <algorithm>

namespace {

// Slots of the snapshot's general stores.
enum ArraySlot { Rectangles = 0, Exaggeration, SectionPositions, Ref1Positions, Ref2Positions,
                 CalcPositions };

// The points {1, 2} and {3, 4} become 1, 2, 3, 4; Unflatten relies on this X-then-Y order.
std::vector<double> Flatten(const std::vector<TChartPoint>& pts)
{
    std::vector<double> out;
    out.reserve(pts.size() * 2);
    for (const TChartPoint& p : pts) {
        out.push_back(double(p.X));
        out.push_back(double(p.Y));
    }
    return out;
}

std::vector<TChartPoint> Unflatten(const std::vector<double>& values)
{
    std::vector<TChartPoint> out;
    // An odd last value has no partner and is left out.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        out.push_back({values[i], values[i + 1]});
    return out;
}

TUndo_YokoEdit_Data Snapshot(const TSectionChart& chart, const std::vector<int>& selection)
{
    TUndo_YokoEdit_Data d;
    d.ExtValues1 = chart.CalcLaterals;
    d.ExtValues2 = chart.CalcElevations;
    for (const TChartSection& s : chart.Sections) {
        d.Values.push_back(s.Distance);
        d.IntValues.push_back(int32_t(s.Points.size()));
        std::vector<double> laterals, elevations;
        for (const TChartPoint& p : s.Points) {
            laterals.push_back(double(p.X));
            elevations.push_back(double(p.Y));
        }
        d.Table.push_back(std::move(laterals));
        d.Table2.push_back(std::move(elevations));
        d.IntTable.push_back(s.Flags);
    }
    d.ViewState[0] = chart.CurIndex;
    d.ViewState[1] = chart.RefIndex1;
    d.ViewState[2] = chart.RefIndex2;
    // Restore reads these six corners back by position, so the order here and its rects[0] to
    // rects[5] must change together.
    d.Arrays[Rectangles] = Flatten({chart.CsvMin, chart.CsvMax, chart.ImgMin, chart.ImgMax,
                                    chart.ZoomMin, chart.ZoomMax});
    d.Arrays[Exaggeration] = {chart.VertExaggeration};
    d.Arrays[SectionPositions] = Flatten(chart.SectionPts);
    d.Arrays[Ref1Positions] = Flatten(chart.Ref1Pts);
    d.Arrays[Ref2Positions] = Flatten(chart.Ref2Pts);
    d.Arrays[CalcPositions] = Flatten(chart.CalcPts);
    d.IntValues2.assign(selection.begin(), selection.end());
    return d;
}

}  // namespace

// Leaves BaseSnapshotPending alone: a caller that wants the next edit to record a fresh base has
// to set it.
void TSectionUndo::UndoClear()
{
    List.Items.clear();
    List.Position = 0;
    UndoPos = 1;
    UndoEnabled = RedoEnabled = false;
    NotifyButtons();
}

void TSectionUndo::BeforeEdit(const TSectionChart& chart, const std::vector<int>& selection)
{
    if (!BaseSnapshotPending)
        return;
    BaseSnapshotPending = false;
    // At the base nothing is left to undo, so the whole list, redo tail included, gives way to a
    // new base.
    if (List.Position == 0)
        UndoClear();
    SaveDataToUndo(chart, selection);
}

void TSectionUndo::SaveDataToUndo(const TSectionChart& chart, const std::vector<int>& selection)
{
    // UndoPos is 1 only for the base snapshot, which adds no step to undo.
    if (UndoPos > 1) {
        UndoEnabled = true;
        ++List.Position;
    }
    if (AfterUndo) {
        // UndoPos still counts from before the undo. With three snapshots and UndoPos 4, one undo
        // leaves Position at 1; the increment above makes it 2, UndoPos becomes 3, and the third
        // snapshot is overwritten.
        UndoPos = List.Position + 1;
        RedoEnabled = false;
        AfterUndo = AfterRedo = false;
    }
    // A new edit after an undo drops the redo tail.
    List.Items.resize(std::size_t(UndoPos));
    TUndo_YokoEdit_Data& entry = List.Items[std::size_t(UndoPos) - 1];
    entry = Snapshot(chart, selection);
    if (SaveExtra)
        SaveExtra(entry);
    // Each snapshot carries the selection of the edit that follows it.
    if (UndoPos > 1) {
        // Kept with the state before the edit, the selection serves both directions: Undo reads it
        // from the snapshot it lands on, Redo from the one it leaves. If the current section
        // differs between the two, zeros of the same count take its place.
        TUndo_YokoEdit_Data& previous = List.Items[std::size_t(UndoPos) - 2];
        if (previous.ViewState[0] == entry.ViewState[0])
            previous.IntValues2 = entry.IntValues2;
        else
            previous.IntValues2.assign(entry.IntValues2.size(), 0);
    }
    ++UndoPos;
    NotifyButtons();
}

bool TSectionUndo::Undo(TSectionChart& chart, std::vector<int>& selection)
{
    if (List.Position <= 0 || List.Position >= int(List.Items.size()))
        return false;
    AfterUndo = true;
    --List.Position;
    Restore(List.Position, chart);
    const auto& restored = List.Items[std::size_t(List.Position)].IntValues2;
    selection.assign(restored.begin(), restored.end());
    UndoEnabled = List.Position > 0;
    RedoEnabled = true;
    // The next BeforeEdit then starts the list over from the state on show.
    if (List.Position == 0)
        BaseSnapshotPending = true;
    NotifyButtons();
    return true;
}

bool TSectionUndo::Redo(TSectionChart& chart, std::vector<int>& selection)
{
    if (List.Position + 1 >= int(List.Items.size()))
        return false;
    AfterRedo = true;
    ++List.Position;
    UndoEnabled = true;
    RedoEnabled = List.Position < int(List.Items.size()) - 1;
    Restore(List.Position, chart);
    const auto& restored = List.Items[std::size_t(List.Position) - 1].IntValues2;
    selection.assign(restored.begin(), restored.end());
    NotifyButtons();
    return true;
}

void TSectionUndo::Restore(int index, TSectionChart& chart) const
{
    const TUndo_YokoEdit_Data& d = List.Items[std::size_t(index)];
    chart.CalcLaterals = d.ExtValues1;
    chart.CalcElevations = d.ExtValues2;
    // Flags stay as they are now: flag moves are not undone.
    std::vector<TChartSection> sections(d.Values.size());
    for (std::size_t s = 0; s < sections.size(); ++s) {
        TChartSection& section = sections[s];
        section.Distance = d.Values[s];
        for (std::size_t i = 0; i < d.Table[s].size(); ++i)
            section.Points.push_back({d.Table[s][i], d.Table2[s][i]});
        if (s < chart.Sections.size())
            section.Flags = chart.Sections[s].Flags;
        // Gives one flag per restored point: added ones start at 0, surplus ones are cut.
        section.Flags.resize(section.Points.size(), 0);
    }
    chart.Sections = std::move(sections);
    chart.CurIndex = d.ViewState[0];
    chart.RefIndex1 = d.ViewState[1];
    chart.RefIndex2 = d.ViewState[2];
    const std::vector<TChartPoint> rects = Unflatten(d.Arrays[Rectangles]);
    // Any other count leaves the chart's present rectangles in place.
    if (rects.size() == 6) {
        chart.CsvMin = rects[0];
        chart.CsvMax = rects[1];
        chart.ImgMin = rects[2];
        chart.ImgMax = rects[3];
        chart.ZoomMin = rects[4];
        chart.ZoomMax = rects[5];
    }
    if (!d.Arrays[Exaggeration].empty())
        chart.VertExaggeration = d.Arrays[Exaggeration][0];
    chart.SectionPts = Unflatten(d.Arrays[SectionPositions]);
    chart.Ref1Pts = Unflatten(d.Arrays[Ref1Positions]);
    chart.Ref2Pts = Unflatten(d.Arrays[Ref2Positions]);
    chart.CalcPts = Unflatten(d.Arrays[CalcPositions]);
    // Runs last, when the chart already holds the snapshot.
    if (RestoreExtra)
        RestoreExtra(d);
}

void TSectionUndo::NotifyButtons()
{
    if (ButtonsChanged)
        ButtonsChanged();
}
