#pragma once

#include "TPlanViewSeam.h"

#include <memory>

class TDrawLayerAdapter;
class TfrmBackImage;
class TDrawLayerEditor;
class TPlanShapeView;
class TPlanTools;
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
    TDrawLayerSeam* DrawLayer() override;
    TDrawLayerEditor* DrawLayerEditor() const { return m_drawLayer.get(); }
    TfrmBackImage* BackImage() const { return m_backImage.get(); }
    void AttachChartWindows(TChartWindowsSeam* windows) override;
    void AttachViewWindows(TViewWindowsSeam* views) override;
    void ResetTools() override;
    bool DivisionCommand() override;
    void ClearRegenerationUndo() override;
    void ResetAttributeUndo() override;
    void MarkAttributesStale() override;
    void CloseAttrWindows() override;

    TPlanTools* Tools() { return m_tools.get(); }

private:
    void bindDrawLayer(TfrmMain& main, TRProject& project);
    void bindBackImage(TfrmMain& main, TRProject& project);

    std::unique_ptr<TPlanView> m_view;
    std::unique_ptr<TPlanShapeView> m_shapeView;
    std::unique_ptr<TDrawLayerEditor> m_drawLayer;
    std::unique_ptr<TDrawLayerAdapter> m_drawLayerSeam;
    std::unique_ptr<TfrmBackImage> m_backImage;
    std::unique_ptr<TPlanTools> m_tools;
    TSectionEditorSeam* m_editor = nullptr;
    TChartWindowsSeam* m_chartWindows = nullptr;
    TViewWindowsSeam* m_views = nullptr;
};
