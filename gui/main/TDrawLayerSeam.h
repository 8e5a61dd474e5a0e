#pragma once

#include <QString>

// What the main window needs of its annotation layer on Image4: the files, the text entry
// that a save commits, the drawing mode, and the selection that leaving the plan drops.
class TDrawLayerSeam {
public:
    virtual ~TDrawLayerSeam() = default;

    // Writes DrawData.csv and DrawData.txt; false with the file not written in error.
    virtual bool SaveDrawData(const QString& path, QString& error) = 0;
    // Empties the layer and reads DrawData.csv; a damaged line is named in warning.
    virtual void LoadDrawData(const QString& path, QString& warning) = 0;
    virtual void EndTextInput() = 0;
    // The drawing-layer mode (mDrawEdit, ToolButton85).
    virtual void EnterDrawMode() = 0;
    virtual void ClearSelection() = 0;
    // Empties the layer (closing a project).
    virtual void ClearLayer() = 0;
    virtual void Redraw() = 0;
};
