#pragma once

#include "TPlanViewSeam.h"

#include <memory>

class TPlanView;
struct TPlanControls;

// The plan view as the main window reaches it: the renderer and the plan controller wired on
// the main window's Panel2, its layers, markers and buttons, with the controller's callbacks
// going back to the main window and to the survey-section editor. Made by the program body;
// the main window owns it from its first show.
class TPlanViewAdapter : public TPlanViewSeam {
public:
    TPlanViewAdapter();
    ~TPlanViewAdapter() override;

    // The main window's controls under the plan view's names.
    static TPlanControls ControlsOf(TfrmMain& main);

    void Bind(TfrmMain& main, TRProject& project) override;
    PlanTransform* Transform() override;
    void SwitchEditMode(uint8_t mode) override;
    void SetMode(int mode) override;
    void ShowPlan() override;
    void RedrawGrid() override;
    void DropBackImageCache() override;
    void Resized(int centreX, int centreY) override;
    void ClearMesh() override;
    void HighlightSection(int section) override;
    void ViewFlag() override;
    void AttachSurveyEditor(TSectionEditorSeam* editor) override;
    void ResetTools() override;

private:
    std::unique_ptr<TPlanView> m_view;
    TSectionEditorSeam* m_editor = nullptr;
};
