#pragma once

#include "TUndo_YokoEdit.h"

#include <functional>
#include <vector>

class TSectionChart;

// The snapshot undo of a section editor: each edit pushes the window's whole chart state (the
// section store, indices, extents, rectangles, image positions) with the selection of the edit
// onto the window's TUndo_YokoEdit list, whose Position is the snapshot shown at present. Undo
// and redo copy a snapshot back into the chart; the window then writes the restored section
// into the project. Block flags are the chart's own and are never restored. Owned by its window.
class TSectionUndo {
public:
    TUndo_YokoEdit List;
    int UndoPos = 1;              // 1-based place of the next snapshot
    bool AfterUndo = false;
    bool AfterRedo = false;
    bool BaseSnapshotPending = true;
    bool UndoEnabled = false;
    bool RedoEnabled = false;
    // Called whenever UndoEnabled or RedoEnabled may have changed.
    std::function<void()> ButtonsChanged;
    // What a window keeps in a snapshot beside the chart (the grid's nodes), and puts back.
    std::function<void(TUndo_YokoEdit_Data&)> SaveExtra;
    std::function<void(const TUndo_YokoEdit_Data&)> RestoreExtra;

    void UndoClear();
    // The base-snapshot rule, run at the start of an edit: records the state before the first
    // edit after a reset.
    void BeforeEdit(const TSectionChart& chart, const std::vector<int>& selection);
    void SaveDataToUndo(const TSectionChart& chart, const std::vector<int>& selection);
    // False when there is nothing to step to.
    bool Undo(TSectionChart& chart, std::vector<int>& selection);
    bool Redo(TSectionChart& chart, std::vector<int>& selection);

private:
    void Restore(int index, TSectionChart& chart) const;
    void NotifyButtons();
};
