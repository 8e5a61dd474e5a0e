// The plan controller's node-attribute layer: node selection in mode 17, the painting of the
// attribute values and the attribute undo and redo.

#include "TfrmSectionEdit.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "NodeAttrValues.h"
#include "Rprj.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmCalTable.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSetNumber.h"

#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

// Drops the fraction toward zero on both axes, so 12.9 becomes 12 and -0.5 becomes 0.
QPoint truncated(const TExtPoint& p)
{
    return QPoint(int(std::trunc(p.X)), int(std::trunc(p.Y)));
}

void enable(QToolButton* button, bool on)
{
    if (button)
        button->setEnabled(on);
}

// A selection can be non-empty and still hold only -1 marks, so testing for an empty vector would
// not do.
bool anySelected(const std::vector<int>& nodes)
{
    for (int n : nodes)
        if (n != -1)
            return true;
    return false;
}

} // namespace

// Rebuilds the node pixels from the renderer's last grid before painting; SelectNodes later
// hit-tests against these same pixels.
void TfrmSectionEdit::RefreshAttrDisplay()
{
    const TRCalcData& grid = *Project->CalcData;
    NodePixels.assign(grid.Nodes.size(), TExtPoint{});
    if (Renderer) {
        for (std::size_t i = 0; i < Renderer->GridPixels.size(); ++i)
            for (std::size_t j = 0; j < Renderer->GridPixels[i].size(); ++j) {
                // Nodes are numbered row by row: with NJ = 5, row 2 and column 3 give node 13. The
                // bound check below protects NodePixels when the renderer's grid holds more points
                // than the current grid.
                const std::size_t n = j + i * std::size_t(grid.NJ);
                if (n < NodePixels.size())
                    NodePixels[n] = Renderer->GridPixels[i][j];
            }
    }
    // The comparison values are read once. While NodeCacheBuilt stays true, later changes to the
    // step copy do not reach the colours.
    if (!NodeCacheBuilt) {
        const TRCalcData& step = *Project->VerticCalcData;
        BaseValues.assign(step.AttrDefs.size(), {});
        for (std::size_t k = 0; k < step.AttrDefs.size(); ++k)
            BaseValues[k] = AttrColumn(step, int(k));
        NodeCacheBuilt = true;
    }
    PaintAttrLayer();
    // Mouse-up, undo and redo raise this flag; it is consumed here, so a plain repaint does not
    // reload the table.
    if (AttrTableDirty) {
        if (CalTable && CalTable->isVisible())
            CalTable->FormShow();
        AttrTableDirty = false;
    }
}

// Blue where the value equals the step copy's, yellow where it was changed; the selection is
// ringed in red. Real attributes show their values beside the nodes.
void TfrmSectionEdit::PaintAttrLayer()
{
    if (!Image8)
        return;
    // The white fill also wipes a rubber band still standing in the image, which mouse-up does not
    // erase itself.
    Image8->fill(Qt::white);
    Image8->setToolTip(QString());
    Image8->raise();
    const TRCalcData& grid = *Project->CalcData;
    const int k = Project->SurEdit->EditAttr;
    const bool real = AttrIsReal(grid, k);
    // Without a base column for this attribute no node counts as changed, and all are drawn blue.
    const std::vector<double>* base =
        k >= 0 && k < int(BaseValues.size()) ? &BaseValues[std::size_t(k)] : nullptr;
    QPainter painter(&Image8->image());
    QFont font = painter.font();
    font.setPointSize(8);
    font.setBold(true);
    painter.setFont(font);
    QColor textColour = Qt::blue;
    auto text = [&](const QPoint& at, double v) {
        if (!real)
            return;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(textColour);
        painter.drawText(at, QString::number(v, 'g', 15));
    };
    for (std::size_t n = 0; n < NodePixels.size(); ++n) {
        const QPoint at = truncated(NodePixels[n]);
        const double v = NodeAttrValue(grid, int(n), k);
        // The comparison is exact, so a node turns blue again only when its value returns to the
        // very same double.
        const bool changed = base && n < base->size() && v != (*base)[n];
        textColour = changed ? QColor(Qt::yellow) : QColor(Qt::blue);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(textColour);
        painter.drawEllipse(QRect(at - QPoint(3, 3), at + QPoint(3, 3)));
        text(at, v);
    }
    // Drawn in a second pass so the red dots, reaching 4 pixels from the centre against 3, cover
    // the nodes' own. The range test skips the -1 marks and any index beyond the current grid.
    for (int n : SelectedNodes) {
        if (n < 0 || n >= int(NodePixels.size()))
            continue;
        const QPoint at = truncated(NodePixels[std::size_t(n)]);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::red);
        painter.drawEllipse(QRect(at - QPoint(4, 4), at + QPoint(4, 4)));
        text(at, NodeAttrValue(grid, n, k));
    }
    painter.end();
    Image8->update();
    if (SetNumber && SetNumber->isVisible())
        SetNumber->RefreshValue();
}

void TfrmSectionEdit::AttrMouseDown(int x, int y)
{
    if (Image3)
        Image3->hide();
    RubberCorner = QPoint(x, y);
    // SelectShift still holds the Ctrl state of the previous mouse-up here. Selecting only governs
    // the drawing of the band; SelectNodes runs on release either way.
    if (!SelectShift)
        Selecting = true;
}

// Draws the closed rectangle between the press point and the given corner. Image8 must exist, and
// DownPointExt must not change between drawing a band and erasing it.
void TfrmSectionEdit::drawRubberBand(const QPoint& corner)
{
    const QPoint press = truncated(DownPointExt);
    const QPoint band[] = {press, QPoint(press.x(), corner.y()), corner,
                           QPoint(corner.x(), press.y()), press};
    QPainter painter(&Image8->image());
    // On white, not-xor yields the pen's red; the same line over that red yields white again.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
    painter.drawPolyline(band, 5);
}

// The band follows every fifth move; drawn in not-xor, the second drawing erases the first.
void TfrmSectionEdit::AttrMouseMove(int x, int y)
{
    // The counter runs from 0 to 5 and the band is drawn at 4. Counting from 0, that is the 5th
    // move, then the 11th and 17th. A press does not reset it, so the first band of a drag may
    // come sooner or later.
    if (RubberBandTick > 5)
        RubberBandTick = 0;
    if (RubberBandTick == 4 && Selecting && Image8) {
        // The old corner must be redrawn before RubberCorner is overwritten, or the old band could
        // no longer be erased.
        drawRubberBand(RubberCorner);
        RubberCorner = QPoint(x, y);
        drawRubberBand(RubberCorner);
        Image8->update();
    }
    ++RubberBandTick;
}

void TfrmSectionEdit::AttrMouseUp(Qt::KeyboardModifiers modifiers)
{
    // Ctrl counts as it is at the release, not at the press.
    SelectShift = modifiers & Qt::ControlModifier;
    SelectNodes(SelectShift);
    Selecting = false;
    AttrTableDirty = true;
    // These flags are set before the refresh that calls the table's FormShow. A selection of
    // nothing but -1 marks still counts as non-empty here.
    if (CalTable && CalTable->isVisible()) {
        if (SelectedNodes.empty())
            CalTable->HideRowPick = true;
        else
            CalTable->ShowPlanSelection = true;
    }
    // In the attribute step the mouse-up repaints the layer; elsewhere the selection shows now.
    if (WizardStep != 5)
        RefreshAttrDisplay();
}

// Needs DownPointExt and UpPointExt set and NodePixels filled by RefreshAttrDisplay.
void TfrmSectionEdit::SelectNodes(bool ctrl)
{
    const TExtPoint d = DownPointExt, u = UpPointExt;
    const long double dx = std::fabs(u.X - d.X), dy = std::fabs(u.Y - d.Y);
    long double left, right, top, bottom;
    // Movement of up to 3 pixels on both axes is a click, searched in a box around the press: a
    // press at (100, 50) released at (102, 51) covers 97 to 103 by 47 to 53.
    if (dx <= 3 && dy <= 3) {
        left = d.X - 3;
        right = d.X + 3;
        top = d.Y - 3;
        bottom = d.Y + 3;
    } else if (dx > 3 && dy > 3) {
        left = std::min(d.X, u.X);
        right = std::max(d.X, u.X);
        top = std::min(d.Y, u.Y);
        bottom = std::max(d.Y, u.Y);
    } else {
        // A drag long on one axis but not the other, such as 20 by 2 pixels, leaves the selection
        // as it was.
        return;
    }
    PreviousSelection = SelectedNodes;
    SelectedNodes.clear();
    for (std::size_t n = 0; n < NodePixels.size(); ++n) {
        const TExtPoint& p = NodePixels[n];
        // The bounds are exclusive: a node exactly 3 pixels from a click is not taken.
        if (p.X > left && p.X < right && p.Y > top && p.Y < bottom)
            SelectedNodes.push_back(int(n));
    }
    // With Ctrl a single node is toggled, even for a dragged box: the lowest-numbered one inside
    // it. A miss restores the former selection.
    if (ctrl) {
        if (SelectedNodes.empty()) {
            SelectedNodes = PreviousSelection;
            return;
        }
        const int hit = SelectedNodes.front();
        bool was = false;
        for (int& n : PreviousSelection)
            if (n == hit) {
                // Taken-out nodes are marked, not erased. From 4, 7, 9 a hit on 7 gives 4, -1, 9;
                // a second hit finds no 7 and appends it, giving 4, -1, 9, 7.
                n = -1;
                was = true;
            }
        if (!was)
            PreviousSelection.push_back(hit);
        SelectedNodes = PreviousSelection;
    }
    if (SetNumber)
        SetNumber->EnableApply(anySelected(SelectedNodes));
}

void TfrmSectionEdit::ToolButton11Click()
{
    if (!SetNumber)
        return;
    // Passing the current flags keeps the dialog a window of its own; setParent with the parent
    // alone would turn it into an embedded child.
    SetNumber->setParent(MainWindowHandle, SetNumber->windowFlags());
    SetNumber->FormShow();
    SetNumber->setWindowTitle(GetLangText(QStringLiteral("SectionEdit"), QStringLiteral("str8")));
    MessageService::instance().runModal(*SetNumber);
}

void TfrmSectionEdit::ToolButton12Click()
{
    if (!CalTable)
        return;
    // Changing the parent hides the widget, so show must come afterwards.
    CalTable->setParent(MainWindowHandle, CalTable->windowFlags());
    CalTable->show();
    CalTable->setWindowTitle(GetLangText(QStringLiteral("SectionEdit"), QStringLiteral("str9")));
    CalTable->raise();
}

namespace {

std::vector<std::array<double, TRCalcDataUnit::AttrSlots>> nodeValues(const TRCalcData& grid)
{
    std::vector<std::array<double, TRCalcDataUnit::AttrSlots>> values;
    values.reserve(grid.Nodes.size());
    for (const TRCalcDataUnit& node : grid.Nodes)
        values.push_back(node.Attr);
    return values;
}

} // namespace

bool TfrmSectionEdit::SaveGrid()
{
    const QString path = Project->ProgramDir + QStringLiteral("calcdata.txt");
    const TRCalcData& grid = *Project->CalcData;
    // All attributes of all nodes must match exactly, not just the edited one. If no start bytes
    // were read, the grid is written by SaveToFile.
    const bool asStarted = !AttrStartFile.isEmpty() && nodeValues(grid) == AttrStartValues;
    // The read-only mark is tested first, so a marked file is not written at all and goes straight
    // to the error.
    if (!MarkedReadOnly(path) &&
        (asStarted ? writeBytes(path, AttrStartFile) : Project->CalcData->SaveToFile(path)))
        return true;
    ShowError(GetLangText(QStringLiteral("SectionEdit"), QStringLiteral("str10")) +
                  QLatin1Char('\n') + path,
              GetLangText(QStringLiteral("SectionEdit"), QStringLiteral("str11")));
    return false;
}

// Changes only the grid in memory; the callers save it. If the lengths differ, the surplus nodes
// or values are left alone.
void TfrmSectionEdit::setAttrValues(int k, const std::vector<double>& values)
{
    TRCalcData& grid = *Project->CalcData;
    for (std::size_t n = 0; n < values.size() && n < grid.Nodes.size(); ++n)
        SetNodeAttrValue(grid, int(n), k, values[n]);
}

// Pairs the file's bytes with the grid's values, so the grid must match calcdata.txt when this is
// called.
void TfrmSectionEdit::ResetAttrUndo()
{
    AttrStartFile.clear();
    readBytes(Project->ProgramDir + QStringLiteral("calcdata.txt"), AttrStartFile);
    AttrStartValues = nodeValues(*Project->CalcData);
    for (int k = 0; k < UndoAttrs; ++k) {
        // Positions count from 1: the snapshot in force is at index position - 1, and position 1
        // means nothing to undo.
        AttrUndoPos[std::size_t(k)] = 1;
        AttrUndoStacks[std::size_t(k)] = {AttrColumn(*Project->CalcData, k)};
    }
}

void TfrmSectionEdit::PushAttrUndo(int k)
{
    if (k >= 0 && k < UndoAttrs) {
        int& p = AttrUndoPos[std::size_t(k)];
        auto& stack = AttrUndoStacks[std::size_t(k)];
        // A new edit cuts off the redo branch. With snapshots A, B, C, D and position 2, the
        // position becomes 3, the stack shrinks to three and C is overwritten by the new values.
        ++p;
        stack.resize(std::size_t(p));
        stack.back() = AttrColumn(*Project->CalcData, k);
    }
    UndoButtonOnOff();
}

// A step whose grid cannot be written is not taken: the values and the position stay those of
// the file.
void TfrmSectionEdit::ToolButton13Click()
{
    AttrTableDirty = true;
    const int k = Project->SurEdit->EditAttr;
    if (k >= 0 && k < UndoAttrs) {
        int& p = AttrUndoPos[std::size_t(k)];
        const auto& stack = AttrUndoStacks[std::size_t(k)];
        if (p > 1 && p - 1 <= int(stack.size())) {
            const std::vector<double> before = AttrColumn(*Project->CalcData, k);
            // The snapshot before the current one: at position 3 this is index 1. The position
            // moves only once the file is written.
            setAttrValues(k, stack[std::size_t(p - 2)]);
            if (SaveGrid()) {
                --p;
                if (SetNumber)
                    SetNumber->RefreshValue();
            } else {
                setAttrValues(k, before);
            }
        }
        enable(ToolButton13, p > 1);
        enable(ToolButton14, true);
    }
    RefreshAttrDisplay();
}

void TfrmSectionEdit::ToolButton14Click()
{
    AttrTableDirty = true;
    enable(ToolButton13, true);
    const int k = Project->SurEdit->EditAttr;
    if (k >= 0 && k < UndoAttrs) {
        int& p = AttrUndoPos[std::size_t(k)];
        const auto& stack = AttrUndoStacks[std::size_t(k)];
        if (p < int(stack.size())) {
            const std::vector<double> before = AttrColumn(*Project->CalcData, k);
            // The position itself is the index of the next snapshot: at position 1 of 2, index 1
            // is applied and the position becomes 2.
            setAttrValues(k, stack[std::size_t(p)]);
            if (SaveGrid()) {
                ++p;
                if (SetNumber)
                    SetNumber->RefreshValue();
            } else {
                setAttrValues(k, before);
            }
        }
        enable(ToolButton14, p < int(stack.size()));
        enable(ToolButton13, p > 1);
    }
    RefreshAttrDisplay();
}

// Sets both buttons for the attribute being edited: with three snapshots and position 2 both are
// enabled. Attributes without a history leave the buttons unchanged.
void TfrmSectionEdit::UndoButtonOnOff()
{
    const int k = Project->SurEdit->EditAttr;
    if (k < 0 || k >= UndoAttrs)
        return;
    enable(ToolButton13, AttrUndoPos[std::size_t(k)] >= 2);
    enable(ToolButton14, int(AttrUndoStacks[std::size_t(k)].size()) > AttrUndoPos[std::size_t(k)]);
}
