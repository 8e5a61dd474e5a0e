#pragma once

#include "Layers.h"
#include "ShapeHitTests.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class ImageSurface;
class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TRProject;
class TfrmSymbolDisp;
class TfrmWidthColor;

// The main window's controls that the drawing layer works with.
struct TDrawLayerControls {
    ImageSurface* Image4 = nullptr;   // the drawing image over the grid
    QLineEdit* Edit7 = nullptr;       // in-place text box on the plan panel
    // The drawing layer's tool bar (58 .. 84) and the layer toggle 63, by number.
    std::map<int, QToolButton*> Buttons;
    QMenu* PopupMenu4 = nullptr;      // the shape pop-up
    QAction *GoTo1 = nullptr, *N28 = nullptr, *Delete1 = nullptr, *Font1 = nullptr,
            *N36 = nullptr;
};

// The annotation layer of the main window: its one layer of shapes on Image4, the selection,
// the drawing tools and their mouse handling, the in-place text entry and the shape pop-up.
// Made once when the plan view is bound; the main window reaches it through its plan seam.
class TDrawLayerEditor : public QObject {
    Q_OBJECT
public:
    TDrawLayerEditor(TRProject& project, const TDrawLayerControls& controls,
                     const ShapeView* view);
    ~TDrawLayerEditor() override;

    TRProject& Project;
    TDrawLayerControls Controls;
    TLays DrawLayers;
    TLay CurrentLayer;
    std::vector<TShapes*> SelectedShapes;
    int32_t ShapeSerial = 0;
    // 0 select, 1 create, 2 to 4 no action, 5 move, 6 rotate.
    uint8_t ToolState = 2;
    // 0 line, 1 circle, 2 text, 3 rectangle, 4 arrow, 5 none, 6 symbol.
    uint8_t CreateKind = 5;
    QString SymbolToCreate;
    TLine* CurrentLine = nullptr;
    TCircle* CurrentCircle = nullptr;
    TContent* CurrentText = nullptr;
    TPolyRect* CurrentPolygon = nullptr;
    TArrow* CurrentArrow = nullptr;
    TSymbol* CurrentSymbol = nullptr;
    QPoint DownPoint, LastPoint;
    SelectionBand SelectBand;
    bool Creating = false;
    bool TextEntryActive = false;
    bool Selecting = false;
    bool MovingShapes = false;
    bool RotatingShapes = false;
    // The annotations changed since the last save; the main window owns the flag.
    bool* DrawModified = nullptr;

    // What the plan and the main window give: the plan controller's tool reset, the layer
    // mode's tool bar, and the two dialogs (may stay null).
    std::function<void()> ResetTools;
    std::function<void()> ShowLayerToolBar;
    TfrmWidthColor* WidthColor = nullptr;
    TfrmSymbolDisp* SymbolDisp = nullptr;

    void Image4MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image4MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void Image4MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Edit7KeyPress();
    void ToolButton58Click();
    void ToolButton59Click();
    void ToolButton60Click();
    void ToolButton68Click();
    void ToolButton78Click();
    void ToolButton81Click();
    void ToolButton82Click();
    void ToolButton84Click();
    // The create buttons of lines (64), circles (65), rectangles (66), arrows (67) and the
    // symbols (69 .. 72).
    void CreateButtonClick(int number);
    void mDrawEditClick();

    void EndTextInput();
    void RefreshSymbolList();
    void SetSymbolBox(const QPoint& a, const QPoint& b);
    void EnableShapeTools();
    void DisableShapeTools();
    // Drops the selection and repaints (when the plan's editing mode closes).
    void ClearSelection();
    // Empties the layer, the selection and any open text entry.
    void ClearLayer();
    // The shape list of the dialog: label and shape, in drawing order.
    std::vector<std::pair<QString, TShapes*>> ShapeList() const;

    // Writes DrawData.csv and DrawData.txt; false with the file named when they were not written.
    bool SaveDrawData(const QString& path, QString& error);
    // Empties the layer and reads DrawData.csv; a damaged line is named in the warning.
    void LoadDrawData(const QString& path, QString& warning);

private:
    QToolButton* button(int number) const;
    void setEnabled(std::initializer_list<int> numbers, bool on);
    void enableImage();
    void markModified();
    void redraw();
    void deselectAll();
    void popup();
    void createPress(int x, int y);
    void createMove(const QPoint& to);
    void createRelease();
    void textPress(int x, int y);
    void commitText(bool markChange);
    void bandMove(const QPoint& to);
    void selectRelease(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void updateSelectionTools();
    bool hit(const TShapes& shape, bool band) const;
    void moveSelection(const QPoint& to, bool rotate);
    void drawOnImage(const std::function<void(QPainter&)>& paint);
    void bindControls();
};
