/*
 * Turns mouse gestures and tool buttons into edits of one annotation layer: creating, selecting,
 * moving, rotating, restyling and deleting shapes. The buttons set ToolState (0 select, 1 create,
 * 5 move, 6 rotate) and CreateKind, and the three mouse handlers branch on them. A press stores
 * DownPoint, moves advance LastPoint and the release finishes the gesture. SelectedShapes and the
 * Current pointers refer to shapes that the layer owns, so they must be dropped whenever those
 * shapes are freed. After shapes come or go, RefreshSymbolList() rebuilds the list shown outside
 * the image.
 */
#include "TDrawLayerEditor.h"

#include "DrawDataFile.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "TRProject.h"
#include "TfrmSymbolDisp.h"
#include "TfrmWidthColor.h"

#include <QAction>
#include <QCursor>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Reach of a click around lines, arrows and polygons; the circle test in hit() has its own 3.0.
constexpr int kTolerance = 3;   // [px]

double distance(const QPoint& a, const QPoint& b)
{
    return std::hypot(double(b.x() - a.x()), double(b.y() - a.y()));
}

bool isKind(const TShapes* shape, std::initializer_list<ShapeKind> kinds)
{
    return std::find(kinds.begin(), kinds.end(), shape->Kind) != kinds.end();
}

// The kinds whose width and colour can be edited through button 84. Texts, symbols and rectangles
// are left out.
bool isStroke(const TShapes* shape)
{
    return isKind(shape, {ShapeKind::Line, ShapeKind::Circle, ShapeKind::Arrow,
                          ShapeKind::PolyRect});
}

// The rotate tool's cursor: a turning arrow of our own.
QCursor rotateCursor()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: the
    // arc starts at 30 degrees and sweeps 280, and the head sits near its start.
    painter.drawArc(4, 4, 16, 16, 30 * 16, 280 * 16);
    const QPoint head[] = {QPoint(18, 2), QPoint(21, 9), QPoint(14, 8)};
    painter.setBrush(Qt::black);
    painter.drawPolygon(head, 3);
    // The hot spot (12, 12) is the middle of the 24 x 24 pixmap, so the cursor turns about the
    // point it marks.
    return QCursor(pixmap, 12, 12);
}

// Builds a list label from a translated name and the shape's ID. A symbol's key is 75 plus its
// place in the name table, so "DAM" gives 77. A rectangle or a symbol with another name keeps key
// 0, and its label is just the ID part.
QString labelOf(const TShapes& shape)
{
    int key = 0;
    switch (shape.Kind) {
    case ShapeKind::Line: key = 70; break;
    case ShapeKind::Circle: key = 71; break;
    case ShapeKind::PolyRect: key = 72; break;
    case ShapeKind::Arrow: key = 73; break;
    case ShapeKind::Content: key = 74; break;
    case ShapeKind::Symbol: {
        const QString& name = static_cast<const TSymbol&>(shape).SymbolName;
        const char* const names[] = {"TREE", "BRIDGE", "DAM", "HOUSE"};
        for (int i = 0; i < 4; ++i)
            if (name == QLatin1String(names[i]))
                key = 75 + i;
        break;
    }
    case ShapeKind::Rectangle: break;
    }
    const QString label =
        key ? GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(key)) : QString();
    return label + QStringLiteral(" ID:") + QString::number(shape.ID);
}

}  // namespace

TDrawLayerEditor::TDrawLayerEditor(TRProject& project, const TDrawLayerControls& controls,
                                   const ShapeView* view)
    : Project(project),
      Controls(controls),
      DrawLayers(controls.Image4, view),
      CurrentLayer(DrawLayers, controls.Image4)
{
    CurrentLayer.Number = 1;
    bindControls();
}

TDrawLayerEditor::~TDrawLayerEditor() = default;

// Connects whatever controls are present. Any pointer in Controls may be null and any button
// number may be absent, which is why each one is tested before it is used.
void TDrawLayerEditor::bindControls()
{
    if (ImageSurface* image = Controls.Image4) {
        connect(image, &ImageSurface::mouseDown, this, &TDrawLayerEditor::Image4MouseDown);
        connect(image, &ImageSurface::mouseMove, this, &TDrawLayerEditor::Image4MouseMove);
        connect(image, &ImageSurface::mouseUp, this, &TDrawLayerEditor::Image4MouseUp);
    }
    if (Controls.Edit7)
        connect(Controls.Edit7, &QLineEdit::returnPressed, this,
                &TDrawLayerEditor::Edit7KeyPress);
    auto bind = [this](int number, void (TDrawLayerEditor::*handler)()) {
        if (QToolButton* b = button(number))
            connect(b, &QToolButton::clicked, this, handler);
    };
    bind(58, &TDrawLayerEditor::ToolButton58Click);
    bind(59, &TDrawLayerEditor::ToolButton59Click);
    bind(60, &TDrawLayerEditor::ToolButton60Click);
    bind(68, &TDrawLayerEditor::ToolButton68Click);
    bind(78, &TDrawLayerEditor::ToolButton78Click);
    bind(81, &TDrawLayerEditor::ToolButton81Click);
    bind(82, &TDrawLayerEditor::ToolButton82Click);
    bind(84, &TDrawLayerEditor::ToolButton84Click);
    for (int number : {64, 65, 66, 67, 69, 70, 71, 72})
        if (QToolButton* b = button(number))
            connect(b, &QToolButton::clicked, this, [this, number] { CreateButtonClick(number); });
    // The grouped tools: pressing one raises the others.
    for (int number : {58, 64, 65, 66, 67, 68, 69, 70, 71, 72, 60, 78})
        if (QToolButton* b = button(number)) {
            b->setCheckable(true);
            b->setAutoExclusive(false);
            // Slots run in the order they were connected, so the tool's own handler has finished
            // before the checked states are set here. A click on the button already down would
            // toggle it up; the loop sets it down again.
            connect(b, &QToolButton::clicked, this, [this, number] {
                for (int other : {58, 64, 65, 66, 67, 68, 69, 70, 71, 72, 60, 78})
                    if (QToolButton* o = button(other))
                        o->setChecked(other == number);
            });
        }
    auto item = [this](QAction* action, auto handler) {
        if (action)
            connect(action, &QAction::triggered, this, handler);
    };
    // Going through click() runs both slots of the button, so the menu item also updates the
    // pressed state, and it does nothing while the button is disabled. The items further down call
    // handlers of ungrouped buttons directly.
    item(Controls.GoTo1, [this] {
        if (QToolButton* b = button(60))
            b->click();
    });
    item(Controls.N28, [this] {
        if (QToolButton* b = button(78))
            b->click();
    });
    item(Controls.Delete1, [this] { ToolButton59Click(); });
    item(Controls.Font1, [this] { ToolButton81Click(); });
    item(Controls.N36, [this] { ToolButton84Click(); });
}

QToolButton* TDrawLayerEditor::button(int number) const
{
    const auto found = Controls.Buttons.find(number);
    return found == Controls.Buttons.end() ? nullptr : found->second;
}

void TDrawLayerEditor::setEnabled(std::initializer_list<int> numbers, bool on)
{
    for (int number : numbers)
        if (QToolButton* b = button(number))
            b->setEnabled(on);
}

void TDrawLayerEditor::enableImage()
{
    if (ImageSurface* image = Controls.Image4) {
        image->setEnabled(true);
        image->setMouseEnabled(true);
    }
}

void TDrawLayerEditor::markModified()
{
    if (DrawModified)
        *DrawModified = true;
}

void TDrawLayerEditor::redraw() { DrawLayers.Redraw(); }

// Paints straight onto the surface's pixels, without redrawing the layers. With no image the
// callback never runs, so nothing it would change, such as LastPoint, changes either.
void TDrawLayerEditor::drawOnImage(const std::function<void(QPainter&)>& paint)
{
    ImageSurface* image = Controls.Image4;
    if (!image || image->image().isNull())
        return;
    QPainter painter(&image->image());
    paint(painter);
    // Painting is ended before the surface is told to show the image, so that no painter is active
    // on it by then.
    painter.end();
    image->update();
}

// The Selected flag and membership of SelectedShapes must always change together; selectRelease()
// relies on the flag to avoid adding a shape twice.
void TDrawLayerEditor::deselectAll()
{
    for (TShapes* shape : SelectedShapes)
        shape->Selected = false;
    SelectedShapes.clear();
}

void TDrawLayerEditor::popup()
{
    if (Controls.PopupMenu4)
        Controls.PopupMenu4->popup(QCursor::pos());
}

// Button 81, the font tool, is not switched on here because it applies to texts only, while
// DisableShapeTools() does switch it off.
void TDrawLayerEditor::EnableShapeTools()
{
    setEnabled({59, 60, 78, 84}, true);
    if (Controls.N36)
        Controls.N36->setEnabled(true);
}

void TDrawLayerEditor::DisableShapeTools()
{
    setEnabled({59, 60, 78, 81, 84}, false);
    for (QAction* action : {Controls.Font1, Controls.N36})
        if (action)
            action->setEnabled(false);
}

// Mouse dispatch.

void TDrawLayerEditor::Image4MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                                       int y)
{
    // Both points start equal, and the release handlers tell a click from a drag by comparing
    // them.
    DownPoint = LastPoint = QPoint(x, y);
    if (ToolState == 1 && !SelectedShapes.empty()) {
        deselectAll();
        redraw();
    }
    const bool left = button == Qt::LeftButton;
    // Only the left button starts a gesture. Or-ing the flag keeps a running drag alive when
    // another button goes down in the middle of it.
    switch (ToolState) {
    case 0: Selecting = Selecting || left; break;
    case 1:
        if (left)
            createPress(x, y);
        break;
    case 5: MovingShapes = MovingShapes || left; break;
    case 6: RotatingShapes = RotatingShapes || left; break;
    default: break;
    }
}

void TDrawLayerEditor::Image4MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    const QPoint to(x, y);
    switch (ToolState) {
    case 0:
        if (Selecting)
            bandMove(to);
        break;
    case 1:
        if (Creating)
            createMove(to);
        break;
    case 5:
        if (MovingShapes)
            moveSelection(to, false);
        break;
    case 6:
        if (RotatingShapes)
            moveSelection(to, true);
        break;
    default: break;
    }
}

void TDrawLayerEditor::Image4MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                     int y)
{
    LastPoint = QPoint(x, y);
    switch (ToolState) {
    case 0: selectRelease(button, shift); break;
    case 1: createRelease(); break;
    case 5:
    case 6:
        // The release of any button ends a move or a turn; the right one also opens the menu if
        // something is selected.
        MovingShapes = RotatingShapes = false;
        if (button == Qt::RightButton && !SelectedShapes.empty())
            popup();
        break;
    default: break;
    }
    // Repaints from the layers, which replaces the rubber-band figures that were drawn directly on
    // the image.
    redraw();
}

// Create tool.

void TDrawLayerEditor::createPress(int x, int y)
{
    Creating = true;
    // The serial goes up on each press of the create tool, even one that only commits a text, so
    // IDs can have gaps.
    ++ShapeSerial;
    switch (CreateKind) {
    case 0: CurrentLine = CurrentLayer.Add<TLine>(ShapeSerial); break;
    case 1: CurrentCircle = CurrentLayer.Add<TCircle>(ShapeSerial); break;
    case 2: textPress(x, y); break;
    case 3: CurrentPolygon = CurrentLayer.Add<TPolyRect>(ShapeSerial); break;
    case 4: CurrentArrow = CurrentLayer.Add<TArrow>(ShapeSerial); break;
    case 6:
        CurrentSymbol = CurrentLayer.Add<TSymbol>(ShapeSerial);
        CurrentSymbol->SymbolName = SymbolToCreate;
        break;
    // Kind 5, which EndTextInput() leaves behind, ends up here: a press then creates nothing.
    default: break;
    }
}

void TDrawLayerEditor::createMove(const QPoint& to)
{
    // The figure is drawn in its pen mode (not-xor): drawing it again at the same place erases it.
    drawOnImage([&](QPainter& painter) {
        switch (CreateKind) {
        case 0:
        case 4: {
            TLine* line = CreateKind == 0 ? CurrentLine : CurrentArrow;
            const bool arrow = CreateKind == 4;
            // Called twice per mouse move: first with the old LastPoint to erase the figure, then
            // with the new one to draw it. The cases for circle and polygon work the same way.
            auto place = [&] {
                line->P1 = DownPoint;
                line->P2 = LastPoint;
                // An arrow of no length gives its head no direction, so it is not drawn. The same
                // test applies when erasing, which keeps draws and erasures in pairs.
                if (!arrow || distance(LastPoint, DownPoint) >= 1)
                    line->Draw(painter);
            };
            place();
            LastPoint = to;
            place();
            line->Length = distance(LastPoint, DownPoint);
            // A move from a point to itself leaves the pixels in place and serves to bring the
            // world points in line with them. The other kinds end their step in the same way.
            line->MoveBy(QPoint(), QPoint());
            break;
        }
        case 1: {
            auto place = [&] {
                CurrentCircle->P1 = DownPoint;
                // The radius is the drag distance rounded to whole pixels: from (10, 10) to (13,
                // 14) gives 5. It depends on the two points alone, so the erasing draw gets the
                // same radius as the one before.
                CurrentCircle->Radius = RoundEven(distance(LastPoint, DownPoint));
                CurrentCircle->Draw(painter);
            };
            place();
            LastPoint = to;
            place();
            CurrentCircle->MoveBy(QPoint(), QPoint());
            CurrentCircle->UpdateWorldRadius();
            break;
        }
        case 3: {
            TPolyRect& poly = *CurrentPolygon;
            auto place = [&] {
                // The corners go round from the press point and come back to it. A drag from (10,
                // 10) to (50, 30) gives (10, 10), (10, 30), (50, 30), (50, 10), (10, 10).
                poly.Points = {DownPoint, QPoint(DownPoint.x(), LastPoint.y()), LastPoint,
                               QPoint(LastPoint.x(), DownPoint.y()), DownPoint};
                poly.P1 = DownPoint;
                poly.P2 = LastPoint;
                poly.Draw(painter);
            };
            place();
            LastPoint = to;
            place();
            // Radii and angles are taken from Points, so this has to follow the second placing.
            poly.UpdateRotationState();
            poly.MoveBy(QPoint(), QPoint());
            break;
        }
        case 6: {
            TSymbol& symbol = *CurrentSymbol;
            // A picture is not erased by drawing it twice; its old box is painted white instead.
            // Other figures under that box are repainted by the redraw on mouse up.
            painter.fillRect(QRect(DownPoint, LastPoint).normalized(), Qt::white);
            LastPoint = to;
            // The order matters from here on: the box sets P1 and P2, the outline is built from
            // them, and the rotation state is then derived from the new position.
            SetSymbolBox(DownPoint, LastPoint);
            symbol.Draw(painter);
            symbol.SetOutlineFromBox();
            symbol.UpdateRotationState();
            symbol.MoveBy(QPoint(), QPoint());
            break;
        }
        default: break;
        }
    });
}

void TDrawLayerEditor::createRelease()
{
    // The test compares end points only, so a drag that returns to its start is dropped as well.
    // Texts are excluded because a single click is how they are placed.
    if (Creating && CreateKind != 2 && CreateKind != 5 && LastPoint == DownPoint) {
        // A click without a drag makes nothing.
        TShapes* made = nullptr;
        switch (CreateKind) {
        case 0: made = CurrentLine; CurrentLine = nullptr; break;
        case 1: made = CurrentCircle; CurrentCircle = nullptr; break;
        case 3: made = CurrentPolygon; CurrentPolygon = nullptr; break;
        case 4: made = CurrentArrow; CurrentArrow = nullptr; break;
        case 6: made = CurrentSymbol; CurrentSymbol = nullptr; break;
        default: break;
        }
        // The matching Current pointer is already null at this point, so nothing refers to the
        // shape once it is freed.
        if (made)
            made->Release();
    } else if (Creating && CreateKind != 2 && CreateKind != 5) {
        markModified();
    }
    if (CurrentLayer.Count() > 0)
        setEnabled({82}, true);
    DisableShapeTools();
    RefreshSymbolList();
    Creating = false;
}

// Sorts the corners so that P1 is the upper left one whatever the drag direction: from (50, 40) to
// (20, 10) gives P1 = (20, 10) and P2 = (50, 40).
void TDrawLayerEditor::SetSymbolBox(const QPoint& a, const QPoint& b)
{
    CurrentSymbol->P1 = QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
    CurrentSymbol->P2 = QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
}

// Text entry.

void TDrawLayerEditor::textPress(int x, int y)
{
    // While an entry is open, a press on the image only closes it; the next press starts a new
    // text.
    if (TextEntryActive) {
        commitText(true);
        return;
    }
    // The text joins the layer at once, still empty. commitText() later fills it or takes it out
    // again.
    CurrentText = CurrentLayer.Add<TContent>(ShapeSerial);
    CurrentText->P1 = QPoint(x, y);
    if (QLineEdit* edit = Controls.Edit7) {
        edit->clear();
        edit->move(x, y);
        edit->show();
        edit->raise();
        edit->setFocus();
    }
    TextEntryActive = true;
}

// Ends the entry in one of two ways: a non-empty text is stored, drawn and listed, an empty one
// frees the shape made by textPress(). The markChange argument decides whether a stored text
// counts as a modification.
void TDrawLayerEditor::commitText(bool markChange)
{
    QLineEdit* edit = Controls.Edit7;
    const QString text = edit ? edit->text() : QString();
    if (edit)
        edit->hide();
    if (CurrentText && !text.isEmpty()) {
        CurrentText->Text = text;
        // Drawing also sets the text's Corners, which hit() needs to find it.
        drawOnImage([&](QPainter& painter) { CurrentText->Draw(painter); });
        CurrentText->MoveBy(QPoint(), QPoint());
        RefreshSymbolList();
        CurrentText->PenMode = pmCopy;
        if (CurrentLayer.Count() > 0)
            setEnabled({82}, true);
        if (markChange)
            markModified();
    } else if (CurrentText) {
        CurrentText->Release();
        CurrentText = nullptr;
    }
    TextEntryActive = false;
}

void TDrawLayerEditor::Edit7KeyPress()
{
    // The flag keeps Return from committing the same text a second time.
    if (TextEntryActive)
        commitText(true);
}

// Closes a text entry that is still open, for callers about to save or to change tools. If the
// text tool is not current or the edit line is not visible, only the flag is reset.
void TDrawLayerEditor::EndTextInput()
{
    if (CreateKind != 2 || !Controls.Edit7 || !Controls.Edit7->isVisible()) {
        TextEntryActive = false;
        return;
    }
    // A text committed by a save is part of that save: the modified mark stays as it was.
    commitText(false);
    // Stops the next press from opening another text; CreateButtonClick() replaces this value with
    // its own kind straight afterwards.
    CreateKind = 5;
}

// Select tool.

void TDrawLayerEditor::bandMove(const QPoint& to)
{
    drawOnImage([&](QPainter& painter) {
        QPen pen(Qt::red, 1, Qt::DotLine);
        painter.setPen(pen);
        // This not-xor mode restores the pixels when the same line is drawn twice, so the first
        // polyline removes the old band and the second shows the new one.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        SelectBand = SelectionBand(DownPoint, LastPoint);
        painter.drawPolyline(SelectBand.R.data(), 5);
        LastPoint = to;
        SelectBand = SelectionBand(DownPoint, LastPoint);
        painter.drawPolyline(SelectBand.R.data(), 5);
    });
}

// Tests one shape against the band or, for a plain click, against LastPoint. Both must be up to
// date before the call. Lines, arrows, circles and polygons are hit near their strokes, while
// texts and symbols are hit anywhere inside.
bool TDrawLayerEditor::hit(const TShapes& shape, bool band) const
{
    const QPoint& p = LastPoint;
    switch (shape.Kind) {
    case ShapeKind::Line:
        return band ? SegmentMeetsBand(shape.P1, shape.P2, SelectBand)
                    : NearSegment(p, shape.P1, shape.P2, kTolerance);
    case ShapeKind::Arrow: {
        const auto& a = static_cast<const TArrow&>(shape);
        // P1 is the tip of the head, so the triangle runs from there to the two base corners as
        // last drawn.
        return band ? SegmentMeetsBand(a.P1, a.P2, SelectBand)
                    : NearSegment(p, a.P1, a.P2, kTolerance) ||
                          NearTriangle(p, a.P1, a.HeadLeft, a.HeadRight, kTolerance);
    }
    case ShapeKind::Circle: {
        const auto& c = static_cast<const TCircle&>(shape);
        // Only the ring counts: with a radius of 20, clicks 17 to 23 pixels from the centre hit,
        // and a click on the centre misses.
        return band ? CircleMeetsBand(c.P1, c.Radius, SelectBand)
                    : std::fabs(distance(p, c.P1) - c.Radius) <= 3.0;
    }
    case ShapeKind::PolyRect: {
        const auto& q = static_cast<const TPolyRect&>(shape).Points;
        return band ? OutlineMeetsBand(q, SelectBand) : NearPolyline(p, q, kTolerance);
    }
    case ShapeKind::Content: {
        const auto& q = static_cast<const TContent&>(shape).Corners;
        return band ? OutlineMeetsBand(q, SelectBand) : PointInPolygon(p, q);
    }
    case ShapeKind::Symbol: {
        const auto& q = static_cast<const TSymbol&>(shape).Outline;
        return band ? OutlineMeetsBand(q, SelectBand) : PointInPolygon(p, q);
    }
    // Rectangles are never hit, so this tool cannot select them.
    case ShapeKind::Rectangle: return false;
    }
    return false;
}

// Finishes a click or a band. Without Ctrl the old selection is replaced; with Ctrl each shape
// that is hit changes its state and the others stay as they are. A click takes every shape within
// reach, not just one.
void TDrawLayerEditor::selectRelease(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (Selecting) {
        const bool band = DownPoint != LastPoint;
        SelectBand = SelectionBand(DownPoint, LastPoint);
        const bool toggle = shift.testFlag(Qt::ControlModifier);
        if (!toggle && !SelectedShapes.empty()) {
            deselectAll();
            DisableShapeTools();
        }
        for (int i = 0; i < CurrentLayer.Count(); ++i) {
            TShapes* shape = CurrentLayer.Items(i);
            if (!hit(*shape, band))
                continue;
            if (toggle && shape->Selected) {
                shape->Selected = false;
                std::erase(SelectedShapes, shape);
            } else if (!shape->Selected) {
                shape->Selected = true;
                SelectedShapes.push_back(shape);
            }
            // Each hit sets the tools for its own kind. With two or more shapes selected,
            // updateSelectionTools() decides afresh after the loop.
            if (shape->Kind == ShapeKind::Content) {
                setEnabled({81}, true);
                setEnabled({84}, false);
                if (Controls.Font1)
                    Controls.Font1->setEnabled(true);
                if (Controls.N36)
                    Controls.N36->setEnabled(false);
            } else if (shape->Kind == ShapeKind::Symbol) {
                setEnabled({81, 84}, false);
                for (QAction* a : {Controls.Font1, Controls.N36})
                    if (a)
                        a->setEnabled(false);
            } else if (!band) {
                EnableShapeTools();
            }
        }
    }
    updateSelectionTools();
    redraw();
    Selecting = false;
    if (button == Qt::RightButton && !SelectedShapes.empty())
        popup();
}

void TDrawLayerEditor::updateSelectionTools()
{
    if (!SelectedShapes.empty())
        setEnabled({59, 60, 78}, true);
    // For a single shape the settings made in selectRelease() stand.
    if (SelectedShapes.size() <= 1)
        return;
    setEnabled({81, 84}, false);
    for (QAction* a : {Controls.Font1, Controls.N36})
        if (a)
            a->setEnabled(false);
    // Several shapes can be styled together only if one dialog fits them all: a line and a circle
    // enable button 84, two texts enable 81, and a line with a text enables neither.
    const bool strokes = std::all_of(SelectedShapes.begin(), SelectedShapes.end(), isStroke);
    const bool texts = std::all_of(SelectedShapes.begin(), SelectedShapes.end(),
                                   [](const TShapes* s) { return s->Kind == ShapeKind::Content; });
    if (strokes) {
        setEnabled({84}, true);
        if (Controls.N36)
            Controls.N36->setEnabled(true);
    }
    if (texts) {
        setEnabled({81}, true);
        if (Controls.Font1)
            Controls.Font1->setEnabled(true);
    }
}

// Works in small steps, each measured from the previous mouse position. A drag over x = 10, 15, 22
// moves the shapes by 5 and then by 7.
void TDrawLayerEditor::moveSelection(const QPoint& to, bool rotate)
{
    if (SelectedShapes.empty()) {
        if (Controls.Image4)
            Controls.Image4->setCursor(Qt::ArrowCursor);
        return;
    }
    LastPoint = to;
    for (TShapes* shape : SelectedShapes) {
        if (rotate)
            shape->Rotate(DownPoint, LastPoint);
        else
            shape->MoveBy(DownPoint, LastPoint);
    }
    // Without this each step would add the whole distance from the press again.
    DownPoint = LastPoint;
    redraw();
    markModified();
}

// Tool buttons.

void TDrawLayerEditor::ToolButton58Click()
{
    // The callback runs before the new tool is chosen, so whatever it changes cannot undo that
    // choice. The other tool handlers keep the same order.
    if (ResetTools)
        ResetTools();
    enableImage();
    // An empty layer offers nothing to select, so ToolState then stays as it was.
    if (CurrentLayer.Count() > 0) {
        ToolState = 0;
        if (Controls.Image4)
            Controls.Image4->setCursor(Qt::ArrowCursor);
    }
}

void TDrawLayerEditor::CreateButtonClick(int number)
{
    if (ResetTools)
        ResetTools();
    enableImage();
    // Has to come before CreateKind is set, because it looks at the old kind to see whether a text
    // is open.
    EndTextInput();
    Selecting = false;
    ToolState = 1;
    static const std::map<int, std::pair<uint8_t, const char*>> kinds = {
        {64, {0, ""}},     {65, {1, ""}},       {66, {3, ""}},    {67, {4, ""}},
        {69, {6, "TREE"}}, {70, {6, "BRIDGE"}}, {71, {6, "DAM"}}, {72, {6, "HOUSE"}}};
    // at() throws for a number that is not in the table, so the table must cover the numbers bound
    // to this handler in bindControls(). Button 71, for instance, gives kind 6 and "DAM".
    const auto& [kind, symbol] = kinds.at(number);
    CreateKind = kind;
    if (kind == 6)
        SymbolToCreate = QString::fromLatin1(symbol);
    if (Controls.Image4)
        Controls.Image4->setCursor(Qt::CrossCursor);
}

void TDrawLayerEditor::ToolButton68Click()
{
    if (ResetTools)
        ResetTools();
    enableImage();
    Selecting = false;
    ToolState = 1;
    CreateKind = 2;
    TextEntryActive = false;
    if (Controls.Image4)
        Controls.Image4->setCursor(Qt::CrossCursor);
}

void TDrawLayerEditor::ToolButton60Click()
{
    if (ResetTools)
        ResetTools();
    enableImage();
    // With nothing selected the move tool is not entered, though the callback has already run.
    if (!SelectedShapes.empty()) {
        ToolState = 5;
        if (Controls.Image4)
            Controls.Image4->setCursor(Qt::SizeAllCursor);
    }
}

void TDrawLayerEditor::ToolButton78Click()
{
    if (ResetTools)
        ResetTools();
    enableImage();
    // One shape that is not a circle is enough to enter the rotate tool. An empty selection gives
    // false, so it needs no test of its own.
    const bool turnable = std::any_of(SelectedShapes.begin(), SelectedShapes.end(),
                                      [](const TShapes* s) { return s->Kind != ShapeKind::Circle; });
    if (turnable) {
        ToolState = 6;
        if (Controls.Image4)
            Controls.Image4->setCursor(rotateCursor());
    }
}

void TDrawLayerEditor::ToolButton59Click()
{
    if (SelectedShapes.empty())
        return;
    // The selected shapes themselves go, whatever their IDs.
    for (TShapes* shape : SelectedShapes) {
        // CurrentText is cleared only if it is itself deleted, while the other Current pointers
        // are dropped in any case after the loop.
        if (shape == CurrentText)
            CurrentText = nullptr;
        shape->Release();
    }
    CurrentLine = nullptr;
    CurrentCircle = nullptr;
    CurrentPolygon = nullptr;
    CurrentArrow = nullptr;
    CurrentSymbol = nullptr;
    // The entries point to freed shapes by now, so the list must be emptied before anything reads
    // it again, including the redraw and the tool change below.
    SelectedShapes.clear();
    markModified();
    if (CurrentLayer.Count() == 0)
        setEnabled({82}, false);
    DisableShapeTools();
    redraw();
    RefreshSymbolList();
    ToolButton58Click();
}

void TDrawLayerEditor::ToolButton84Click()
{
    if (!SelectedShapes.empty() && isStroke(SelectedShapes.front()) && WidthColor) {
        const TShapes& first = *SelectedShapes.front();
        // The dialog starts from the first shape's values, and on acceptance its result goes to
        // all selected shapes.
        WidthColor->load({first.Width, first.Color});
        if (MessageService::instance().runModal(*WidthColor) == QDialog::Accepted) {
            const TfrmWidthColor::Values chosen = WidthColor->values();
            for (TShapes* shape : SelectedShapes) {
                shape->Color = chosen.Color;
                shape->Width = chosen.Width;
            }
            markModified();
            redraw();
        }
    }
    if (ToolState == 0)
        ToolButton58Click();
}

void TDrawLayerEditor::ToolButton81Click()
{
    if (!SelectedShapes.empty() && SelectedShapes.front()->Kind == ShapeKind::Content) {
        QFontDialog dialog;
        dialog.setObjectName(QStringLiteral("FontDialog1"));
        // Several texts may differ in font, so the dialog is preset only when there is a single
        // one.
        if (SelectedShapes.size() == 1)
            dialog.setCurrentFont(static_cast<TContent*>(SelectedShapes.front())->Font);
        if (MessageService::instance().runModal(dialog) == QDialog::Accepted) {
            markModified();
            for (TShapes* shape : SelectedShapes)
                if (shape->Kind == ShapeKind::Content)
                    static_cast<TContent*>(shape)->Font = dialog.selectedFont();
            redraw();
        }
    }
    if (ToolState == 0)
        ToolButton58Click();
}

void TDrawLayerEditor::ToolButton82Click()
{
    if (CurrentLayer.Count() == 0)
        return;
    // The list is rebuilt first, so the window opens with the current shapes.
    RefreshSymbolList();
    if (SymbolDisp) {
        SymbolDisp->show();
        SymbolDisp->raise();
    }
}

void TDrawLayerEditor::mDrawEditClick()
{
    if (ShowLayerToolBar)
        ShowLayerToolBar();
    if (Controls.Image4)
        Controls.Image4->raise();
    enableImage();
    ToolButton58Click();
    // setChecked() does not emit clicked, so the handler called above is not run a second time.
    if (QToolButton* b = button(58))
        b->setChecked(true);
    if (CurrentLayer.Count() == 0)
        setEnabled({82}, false);
    setEnabled({59, 60, 78, 81, 84}, false);
}

// Pairs each label with its shape, in layer order. The pointers are good only as long as the
// shapes exist, so a list must not be kept across a deletion.
std::vector<std::pair<QString, TShapes*>> TDrawLayerEditor::ShapeList() const
{
    std::vector<std::pair<QString, TShapes*>> list;
    for (int i = 0; i < CurrentLayer.Count(); ++i)
        list.emplace_back(labelOf(*CurrentLayer.Items(i)), CurrentLayer.Items(i));
    return list;
}

// Must run after shapes are added or removed, because the window is given the shape pointers
// themselves and would otherwise hold freed ones.
void TDrawLayerEditor::RefreshSymbolList()
{
    const auto list = ShapeList();
    Project.SymbolList.clear();
    for (const auto& entry : list)
        Project.SymbolList << entry.first;
    if (SymbolDisp) {
        SymbolDisp->Redraw = [this] { redraw(); };
        SymbolDisp->Fill(list);
    }
}

void TDrawLayerEditor::ClearSelection()
{
    if (SelectedShapes.empty())
        return;
    deselectAll();
    redraw();
}

void TDrawLayerEditor::ClearLayer()
{
    if (Controls.Edit7)
        Controls.Edit7->hide();
    TextEntryActive = false;
    // All pointers to shapes are dropped before Clear() empties the layer. The Selected flags need
    // no reset, since they go with the shapes.
    SelectedShapes.clear();
    CurrentLine = nullptr;
    CurrentCircle = nullptr;
    CurrentText = nullptr;
    CurrentPolygon = nullptr;
    CurrentArrow = nullptr;
    CurrentSymbol = nullptr;
    CurrentLayer.Clear();
    RefreshSymbolList();
}

// An empty path counts as success and writes nothing.
bool TDrawLayerEditor::SaveDrawData(const QString& path, QString& error)
{
    if (path.isEmpty())
        return true;
    // The leading :: picks the free function; without it the name would mean this member.
    return ::SaveDrawData(path, DrawLayers, error);
}

void TDrawLayerEditor::LoadDrawData(const QString& path, QString& warning)
{
    ClearLayer();
    // A failure that brings no text of its own reports the path, so the caller still sees a
    // warning.
    if (!::LoadDrawData(path, CurrentLayer, warning) && warning.isEmpty())
        warning = path;
    // One hundredth of the horizontal scale, so 500 gives 5; without SurEdit the scale is 1.
    DrawLayers.ViewScale = Project.SurEdit ? Project.SurEdit->HorzScale / 100 : 1.0;
    // Numbering goes on from the last shape loaded: if its ID is 12, the next one created gets 13,
    // since createPress() counts up first. With no shapes the serial keeps its value.
    if (CurrentLayer.Count() > 0)
        ShapeSerial = CurrentLayer.Items(CurrentLayer.Count() - 1)->ID;
    RefreshSymbolList();
}
