/*
 * Lets the main window reach the drawing-layer editor through an abstract seam, holding just a
 * reference, so the editor must outlive the adapter and cannot be exchanged later.
 */
#pragma once

#include "TDrawLayerSeam.h"

class TDrawLayerEditor;

// The main window's annotation seam over the plan view's drawing-layer editor.
class TDrawLayerAdapter : public TDrawLayerSeam {
public:
    explicit TDrawLayerAdapter(TDrawLayerEditor& editor) : m_editor(editor) {}

    bool SaveDrawData(const QString& path, QString& error) override;
    void LoadDrawData(const QString& path, QString& warning) override;
    void EndTextInput() override;
    void EnterDrawMode() override;
    void ClearSelection() override;
    void ClearLayer() override;
    void Redraw() override;

private:
    TDrawLayerEditor& m_editor;
};
