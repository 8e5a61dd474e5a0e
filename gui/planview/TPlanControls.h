#pragma once

#include <array>
#include <vector>

class ImageSurface;
class QComboBox;
class QMenu;
class QScrollBar;
class QToolButton;
class QWidget;

// The controls of a plan view's host: the plan panel with its layers bottom to top, the pick
// and flag markers, and the tool buttons the plan controller drives. The host owns them; the
// plan view only refers to them. Names are the host's component names.
struct TPlanControls {
    QWidget* Panel2 = nullptr;
    ImageSurface* Image1 = nullptr;   // background pictures; takes the plan's mouse
    ImageSurface* Image2 = nullptr;   // grid, 2000 x 1500, transparent white
    ImageSurface* Image3 = nullptr;   // highlights, transparent white
    ImageSurface* Image4 = nullptr;   // annotation
    ImageSurface* imgSurface1 = nullptr;   // pick markers, 17 x 17, hidden
    ImageSurface* imgSurface2 = nullptr;
    ImageSurface* imgSurface3 = nullptr;
    ImageSurface* imgBackImg1 = nullptr;
    ImageSurface* imgBackImg2 = nullptr;
    ImageSurface* imgBackImg3 = nullptr;
    ImageSurface* imgCursor = nullptr;
    ImageSurface* Image8 = nullptr;   // node-attribute values, transparent white
    std::array<ImageSurface*, 10> ImageFlag{};   // block-flag markers
    QComboBox* ComboBox1 = nullptr;   // zoom percentage
    QComboBox* ComboBox3 = nullptr;   // background images
    QScrollBar* HorzScrollBar = nullptr;
    QScrollBar* VertScrollBar = nullptr;
    QMenu* PopupMenu5 = nullptr;      // the background modes' right-button menu
    QToolButton* ToolButton11 = nullptr;    // attribute value dialog
    QToolButton* ToolButton12 = nullptr;    // node table
    QToolButton* ToolButton13 = nullptr;    // attribute undo
    QToolButton* ToolButton14 = nullptr;    // attribute redo
    QToolButton* ToolButton123 = nullptr;   // block-flag editing
    QToolButton* ToolButton124 = nullptr;   // block colours
    QToolButton* ToolButton125 = nullptr;   // distance marks
    QToolButton* ToolButton191 = nullptr;   // cross-section select
    QToolButton* ToolButton192 = nullptr;   // longitudinal select
    QToolButton* ToolButton193 = nullptr;   // zoom in
    QToolButton* ToolButton194 = nullptr;   // zoom out
    QToolButton* ToolButton195 = nullptr;   // real-time zoom
    QToolButton* ToolButton196 = nullptr;   // pan
    QToolButton* ToolButton197 = nullptr;   // fit
    QToolButton* ToolButton198 = nullptr;   // attribute point selection
    QToolButton* ToolButton87 = nullptr;    // section-operation undo
    QToolButton* ToolButton88 = nullptr;    // section-operation redo
    // Tool buttons of the host's other tool bars that releasing the drawing tools raises, and
    // the annotation tool that selects shapes.
    std::vector<QToolButton*> ForeignButtons;
    QToolButton* ShapeSelectButton = nullptr;
};
