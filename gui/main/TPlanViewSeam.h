#pragma once

#include <cstdint>

class PlanTransform;
class TDrawLayerSeam;
class TChartWindowsSeam;
class TViewWindowsSeam;
class TRProject;
class TSectionEditorSeam;
class TfrmMain;

// What the main window needs of the plan view: the grid renderer on Image1 and Image2, the
// plan-view controller and the tool bar controllers that drive Panel2's layers and the tool
// bars. The program body makes the one instance; the main window owns it from its first show.
class TPlanViewSeam {
public:
    virtual ~TPlanViewSeam() = default;

    // Creates the controllers on the main window's controls and binds their handlers.
    virtual void Bind(TfrmMain& main, TRProject& project) = 0;
    // The renderer's transform; the project's PlanView.
    virtual PlanTransform* Transform() = 0;
    // Shows the tool bar controller of the mode (2 division, 3 background images, 5 attributes)
    // and closes the others; mode 0 also clears the plan's layers.
    virtual void SwitchEditMode(uint8_t mode) = 0;
    // The plan controller's own mode (0 none).
    virtual void SetMode(int mode) = 0;
    // Shows and redraws the plan view.
    virtual void ShowPlan() = 0;
    // Draws the grid again at the current zoom.
    virtual void RedrawGrid() = 0;
    virtual void DropBackImageCache() = 0;
    // The drawing area changed size; (x, y) is the centre of Image1.
    virtual void Resized(int centreX, int centreY) = 0;

    // What the survey-section editor calls after its edits: clear the grid layer, light up a
    // section (-1: the project's current one), show the current section's block flags.
    virtual void ClearMesh() = 0;
    virtual void HighlightSection(int section) = 0;
    virtual void ViewFlag() = 0;
    // The annotation layer on Image4; null until bound.
    virtual TDrawLayerSeam* DrawLayer() = 0;

    // The editor that a section pick opens and that section operations refresh; not owned.
    virtual void AttachSurveyEditor(TSectionEditorSeam* editor) = 0;
    // The other chart windows that a section pick opens; not owned.
    virtual void AttachChartWindows(TChartWindowsSeam* windows) { (void)windows; }
    // The data views that follow the plan's current section; not owned.
    virtual void AttachViewWindows(TViewWindowsSeam* views) { (void)views; }

    // What the step wizard asks of the plan view and of its tool bar controllers. Each does
    // nothing until the controller that owns it is there.
    // Raises the view tools, default cursor, plan mode 0.
    virtual void ResetTools() {}
    // The plan tool bar's grid division command; false when there is no such command yet.
    virtual bool DivisionCommand() { return false; }
    // Clears the plan tool bar's mark that a regeneration can be undone.
    virtual void ClearRegenerationUndo() {}
    // The attribute controller: its undo positions back to 1; its copy of the step's node
    // values read again at the next display; its dialogs closed.
    virtual void ResetAttributeUndo() {}
    virtual void MarkAttributesStale() {}
    virtual void CloseAttrWindows() {}
};
