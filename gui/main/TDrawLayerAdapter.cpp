/*
 * Passes each call straight to the drawing-layer editor, adding no state or checks; entering the
 * drawing mode runs the editor's click handler, and a redraw goes to its DrawLayers member.
 */
#include "TDrawLayerAdapter.h"

#include "TDrawLayerEditor.h"

bool TDrawLayerAdapter::SaveDrawData(const QString& path, QString& error)
{
    return m_editor.SaveDrawData(path, error);
}

void TDrawLayerAdapter::LoadDrawData(const QString& path, QString& warning)
{
    m_editor.LoadDrawData(path, warning);
}

void TDrawLayerAdapter::EndTextInput() { m_editor.EndTextInput(); }
void TDrawLayerAdapter::EnterDrawMode() { m_editor.mDrawEditClick(); }
void TDrawLayerAdapter::ClearSelection() { m_editor.ClearSelection(); }
void TDrawLayerAdapter::ClearLayer() { m_editor.ClearLayer(); }
void TDrawLayerAdapter::Redraw() { m_editor.DrawLayers.Redraw(); }
