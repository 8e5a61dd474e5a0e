/*
 * Turns mouse events and tool buttons on the plan into selection, editing, zooming, panning and
 * background picture changes, and repaints the layers to match. Mode decides what an event means;
 * SetMode changes it and clears the marks of the mode before. Image1MouseMove works out Armed,
 * Image1MouseDown acts on it and records the press point, and Image1MouseUp finishes drags from
 * that point. Image1 carries the background pictures and takes the mouse, Image2 the grid and
 * Image3 the highlight. The controls, Project and Renderer must be set before the handlers are
 * bound and used.
 */
#include "TfrmSectionEdit.h"

#include "BackImageDrawing.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "PlanLayers.h"
#include "Rprj.h"
#include "ScreenAngles.h"
#include "TMeshGenerateInfo.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmDrawMesh_GDI.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QPainter>
#include <QSignalBlocker>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

TExtPoint ext(long double x, long double y)
{
    return TExtPoint{x, y};
}

// Stand-ins for the program's cursor resources in the screen's slots 22 to 25.
QCursor planCursor(int slot)
{
    switch (slot) {
    case 22: return QCursor(Qt::SizeAllCursor);     // rotate
    case 23: return QCursor(Qt::CrossCursor);       // zoom in
    case 24: return QCursor(Qt::UpArrowCursor);     // zoom out
    default: return QCursor(Qt::SizeVerCursor);     // real-time zoom
    }
}

// setChecked does not emit clicked, so changing a button here never runs its tool handler. A
// missing button is skipped.
void setDown(QToolButton* button, bool down)
{
    if (button)
        button->setChecked(down);
}

// The hourglass around a long repaint, with the bottom layer's own cursor kept.
class BusyCursor {
public:
    explicit BusyCursor(QWidget* widget) : m_widget(widget)
    {
        if (m_widget)
            m_saved = m_widget->cursor();
        // Override cursors stack, so a nested BusyCursor is harmless: realTimeZoom holds one while
        // DrawBackImages adds and removes its own.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        QApplication::restoreOverrideCursor();
        if (m_widget)
            m_widget->setCursor(m_saved);
    }
    // A copy would restore the override cursor a second time.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QWidget* m_widget;
    QCursor m_saved;
};

// With the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(long double v)
{
    return int(std::nearbyint(v));
}

} // namespace

TfrmSectionEdit::TfrmSectionEdit(QObject* parent) : QObject(parent) {}

TfrmSectionEdit::~TfrmSectionEdit() = default;

// Call it once: a second call would connect each signal again and run each handler twice. Image1
// must exist, while buttons and scroll bars that are null are skipped.
void TfrmSectionEdit::BindHandlers()
{
    connect(Image1, &ImageSurface::mouseDown, this, &TfrmSectionEdit::Image1MouseDown);
    connect(Image1, &ImageSurface::mouseMove, this, &TfrmSectionEdit::Image1MouseMove);
    connect(Image1, &ImageSurface::mouseUp, this, &TfrmSectionEdit::Image1MouseUp);
    const std::pair<QToolButton*, void (TfrmSectionEdit::*)()> clicks[] = {
        {ToolButton191, &TfrmSectionEdit::ToolButton191Click},
        {ToolButton192, &TfrmSectionEdit::ToolButton192Click},
        {ToolButton193, &TfrmSectionEdit::ToolButton193Click},
        {ToolButton194, &TfrmSectionEdit::ToolButton194Click},
        {ToolButton195, &TfrmSectionEdit::ToolButton195Click},
        {ToolButton196, &TfrmSectionEdit::ToolButton196Click},
        {ToolButton197, &TfrmSectionEdit::ToolButton197Click},
        {ToolButton198, &TfrmSectionEdit::ToolButton198Click},
        {ToolButton124, &TfrmSectionEdit::ToolButton124Click},
        {ToolButton125, &TfrmSectionEdit::ToolButton125Click},
        {ToolButton87, &TfrmSectionEdit::ToolButton87Click},
        {ToolButton88, &TfrmSectionEdit::ToolButton88Click},
        {ToolButton11, &TfrmSectionEdit::ToolButton11Click},
        {ToolButton12, &TfrmSectionEdit::ToolButton12Click},
        {ToolButton13, &TfrmSectionEdit::ToolButton13Click},
        {ToolButton14, &TfrmSectionEdit::ToolButton14Click},
        {ToolButton123, &TfrmSectionEdit::ToolButton123Click},
    };
    for (const auto& [button, handler] : clicks)
        if (button)
            connect(button, &QToolButton::clicked, this, handler);
    // The scroll bars carry no view state and ignore the keyboard.
    for (QScrollBar* bar : {HorzScrollBar, VertScrollBar})
        if (bar)
            bar->setFocusPolicy(Qt::NoFocus);
}

// Gives the other layers the geometry of Image2, so a mouse point on Image1 means the same place
// on each of them. Markers is filled here in the order in which mode 10 uses them.
void TfrmSectionEdit::Show()
{
    Markers = {imgSurface1, imgSurface2, imgSurface3, imgBackImg1, imgBackImg2, imgBackImg3};
    ClearBackImage();
    for (ImageSurface* layer : {Image1, Image3, Image4, Image8})
        if (layer)
            layer->setGeometry(Image2->geometry());
    Image1->setImageSize(Image2->width(), Image2->height());
}

// Fits the whole plan again, which discards the user's zoom and pan. It waits until the mouse has
// moved over the plan and a wizard step is set.
void TfrmSectionEdit::Resize()
{
    if (MouseSeen && WizardStep != 0)
        ToolButton197Click();
}

// Clears the marks of the old mode before the new one draws its own. Tool buttons and the cursor
// of Image1 are left to the callers.
void TfrmSectionEdit::SetMode(uint8_t mode)
{
    Mode = mode;
    if (Image2)
        Image2->unsetCursor();
    if (imgCursor)
        imgCursor->hide();
    HideMarkers();
    ClearHighlight();
    if (mode == 1)
        HighlightSection(-1);
    else if (mode == 2)
        HighlightLine(Project->SurEdit->CurLine - 1);
    else if (mode == 17)
        RefreshAttrDisplay();
}

void TfrmSectionEdit::ClearBackImage()
{
    if (Image1)
        Image1->fill(Qt::white);
}

void TfrmSectionEdit::ClearMesh()
{
    if (Image2)
        Image2->fill(Qt::white);
}

// Also shows the layer again. A caller that wants it hidden has to hide it after SetMode, as
// selectToolClick does.
void TfrmSectionEdit::ClearHighlight()
{
    if (!Image3)
        return;
    Image3->show();
    Image3->fill(Qt::white);
    Image3->setToolTip(QString());
}

// Gives each background picture the scale and offsets of the view and draws it onto Image1. The
// layer is wiped before the early return, so removing the last picture leaves it blank.
void TfrmSectionEdit::DrawBackImages()
{
    ClearBackImage();
    if (!Project || !Image1 || Project->BackImageList.empty())
        return;
    TBackImageList& list = Project->BackImageList;
    TRSurEdit& view = *Project->SurEdit;
    if (ComboBox3) {
        // Keeps the refill of the list from running handlers tied to its index.
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->clear();
        for (const TBackImageEntry& entry : list)
            ComboBox3->addItem(entry.Name);
        ComboBox3->setCurrentIndex(0);
    }
    list.front().Image->Modified = view.Modified;
    BusyCursor busy(Image1);
    // The pictures are drawn only while the annotation layer shows; the placement is still
    // worked out and stored.
    QPainter painter(&Image1->image());
    QPainter* target = Image4 && Image4->isVisible() ? &painter : nullptr;
    bool tooLarge = false;
    // Goes from the back of the list to the front, so the first entry is drawn last and lies on
    // top.
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        TRSurEdit& image = *entry->Image;
        image.HorzScale = view.HorzScale;
        image.HorzOffsetX = view.HorzOffsetX;
        image.HorzOffsetY = view.HorzOffsetY;
        const QImage& picture = backPicture(image.FileName);
        if (DrawBackImage(target, image, picture, TfrmDrawMesh_GDI::ImgMin(),
                          TfrmDrawMesh_GDI::ImgMax()) == BackImageResult::TooLarge)
            tooLarge = true;
    }
    // The painter has to let go of the picture before the layer is repainted from it.
    painter.end();
    Image1->update();
    // The warning comes once when a picture grows past the limit, and again only after a
    // drawing within it.
    if (!tooLarge) {
        m_backLimitArmed = true;
    } else if (m_backLimitArmed) {
        // Disarmed before the message appears, so a redraw while it is open cannot raise it again.
        m_backLimitArmed = false;
        ShowWarning(GetLangText(QStringLiteral("SectionEdit"), QStringLiteral("str1")),
                    GetLangText(QStringLiteral("SectionEdit"), QStringLiteral("str2")));
    }
}

// Loads a picture once and keeps it under its full path. A missing or unreadable file is kept as
// an empty picture, so it is not tried again until DropBackImageCache. The reference returned is
// good until that call.
const QImage& TfrmSectionEdit::backPicture(const QString& fileName)
{
    // Static, because the function returns a reference that must outlive the call.
    static const QImage none;
    if (fileName.isEmpty() || !Project)
        return none;
    const QString path = Project->DataDir + fileName;
    auto found = m_backPictures.find(path);
    if (found == m_backPictures.end()) {
        const QFileInfo info(path);
        QImage picture;
        if (info.isFile())
            picture.load(path);
        found = m_backPictures.emplace(path, std::move(picture)).first;
    }
    return found->second;
}

void TfrmSectionEdit::DropBackImageCache() { m_backPictures.clear(); }

void TfrmSectionEdit::HideMarkers()
{
    for (ImageSurface* marker : Markers)
        if (marker)
            marker->hide();
    // The next point picked in mode 10 starts again with marker 0.
    MarkerCount = 0;
}

// Releases the tools 191 to 196 only; ToolButton198Click sets the other view buttons itself
// afterwards.
void TfrmSectionEdit::ResetTools()
{
    for (QToolButton* b : {ToolButton191, ToolButton192, ToolButton193, ToolButton194,
                           ToolButton195, ToolButton196})
        setDown(b, false);
    Image1->unsetCursor();
    SetMode(0);
}

void TfrmSectionEdit::ReleaseDrawTools()
{
    for (QToolButton* b : ForeignButtons)
        setDown(b, false);
    // Going down and then up changes the state at least once, so the button emits toggled even if
    // it was up before.
    setDown(ShapeSelectButton, true);
    setDown(ShapeSelectButton, false);
    if (OnCloseReturn)
        OnCloseReturn(this);
    if (Image4) {
        Image4->setEnabled(false);
        Image4->setMouseEnabled(false);
    }
}

// Copies field by field, so a new setting in TRSurEdit has to be added here by hand. The wizard
// step, the generated flag and the draw layer flag are reset and not taken from the source.
std::unique_ptr<TRSurEdit> TfrmSectionEdit::CloneBackSettings(const TRSurEdit& source) const
{
    auto copy = std::make_unique<TRSurEdit>();
    copy->Visible = source.Visible;
    copy->OffsetX = source.OffsetX;
    copy->OffsetY = source.OffsetY;
    copy->TuneX = source.TuneX;
    copy->TuneY = source.TuneY;
    copy->SizeX = source.SizeX;
    copy->SizeY = source.SizeY;
    copy->Scale = source.Scale;
    copy->RotBaseX = source.RotBaseX;
    copy->RotBaseY = source.RotBaseY;
    copy->Rotation = source.Rotation;
    copy->Contrast = source.Contrast;
    copy->FileName = source.FileName;
    copy->HorzOffsetX = source.HorzOffsetX;
    copy->HorzOffsetY = source.HorzOffsetY;
    copy->HorzScale = source.HorzScale;
    copy->HorzRotation = source.HorzRotation;
    copy->CurSection = source.CurSection;
    copy->CurLine = source.CurLine;
    copy->ViewSectNo1 = source.ViewSectNo1;
    copy->ViewSlider1 = source.ViewSlider1;
    copy->ViewSectNo2 = source.ViewSectNo2;
    copy->ViewSlider2 = source.ViewSlider2;
    copy->ViewDmPoint = source.ViewDmPoint;
    copy->CursolArea = source.CursolArea;
    copy->EditAttr = source.EditAttr;
    copy->Value = source.Value;
    copy->Modified = source.Modified;
    copy->WizStep = 0;
    copy->MeshGenerated = false;
    copy->DrawLayerVisible = false;
    return copy;
}

void TfrmSectionEdit::SetRotateCursor()
{
    Image1->setCursor(planCursor(22));
}

// Modes 3 to 5 insert or delete sections, so the old highlight is removed before the view is
// restored.
void TfrmSectionEdit::SectionEditedStandIn(QObject*)
{
    if (Mode >= 3 && Mode <= 5) {
        ClearHighlight();
        RestoreView();
    }
}

// OnSectionEdited is the handler the division dialogs replace; AfterSectionEdited runs second and
// is not affected by who holds the first.
void TfrmSectionEdit::fireSectionEdited()
{
    if (OnSectionEdited)
        OnSectionEdited(this);
    if (AfterSectionEdited)
        AfterSectionEdited(this);
}

void TfrmSectionEdit::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                                      int y)
{
    DragScrollOn = 1;
    DragScrollOrigin = QPoint(x, y);
    const bool left = button == Qt::LeftButton;
    // Armed comes from the latest mouse move, not from this press, so Shift counts only as it
    // stood then.
    if (Armed) {
        switch (Mode) {
        case 1: if (left) SelectSection(x, y); break;
        case 2: if (left) PickLine(x, y, true); break;
        case 3: InsertAtDistance(x, y); break;
        case 4: InsertBetween(x, y); break;
        case 5: DeleteSection(x, y); break;
        case 17: AttrMouseDown(x, y); break;
        case 25: FlagMouseDown(x, y); break;
        case 10:
            // There are six markers, with indices 0 to 5. The first press shows marker 0 and makes
            // the count 1; after the sixth, presses do nothing until HideMarkers resets the count.
            if (MarkerCount >= 0 && MarkerCount <= 5) {
                showMarker(MarkerCount, x, y);
                if (OnPointPick)
                    OnPointPick(this, x, y);
                ++MarkerCount;
            }
            break;
        default: break;
        }
    }
    // The press point must be stored before backgroundPress, because the release measures its drag
    // from it.
    MouseDownPoint = QPoint(x, y);
    DownPointExt = ext(x, y);
    if (Renderer)
        Renderer->ZoomCentre = DownPointExt;
    if (left && Mode >= 11 && Mode <= 15)
        backgroundPress(x, y);
}

void TfrmSectionEdit::Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                      int x, int y)
{
    // A skip request lasts only until the next move, so it cannot swallow a later pan.
    TfrmDrawMesh_GDI::SkipNextPan() = false;
    MouseSeen = true;
    // Shift arms the press in each mode, and mode 10 is armed at all times. Otherwise dragging
    // with the left button disarms it, and without that button only the picking and editing modes
    // listed are armed.
    if ((modifiers & Qt::ShiftModifier) || Mode == 10)
        Armed = true;
    else if (buttons & Qt::LeftButton)
        Armed = false;
    else
        Armed = Mode == 1 || Mode == 2 || Mode == 3 || Mode == 4 || Mode == 5 || Mode == 17 ||
                Mode == 25;

    if (Armed) {
        if (Mode == 17)
            Image1->setCursor(Qt::CrossCursor);
        else if (Mode == 25)
            Image1->unsetCursor();
        else
            Image1->setCursor(Qt::PointingHandCursor);
    } else if (Mode == 17) {
        Image1->unsetCursor();
    } else if (Mode >= 20 && Mode <= 22) {
        // Modes 20, 21 and 22 map to slots 23, 24 and 25, the same cursors that modes 11, 12 and
        // 13 use for the background picture.
        Image1->setCursor(planCursor(Mode + 3));
    } else if (Mode == 23) {
        Image1->setCursor(Qt::PointingHandCursor);
    }

    switch (Mode) {
    case 0:
    case 7:
        // In these modes only Shift sets Armed, so a drag scrolls the plan only while Shift is
        // held.
        if (Armed && DragScrollOn)
            dragScroll(x, y);
        break;
    case 1: if (Armed) HoverSection(x, y); break;
    case 2: if (Armed) PickLine(x, y, false); break;
    case 11: Image1->setCursor(planCursor(23)); break;
    case 12: Image1->setCursor(planCursor(24)); break;
    case 13: Image1->setCursor(planCursor(25)); break;
    case 14: Image1->setCursor(Qt::DragMoveCursor); break;
    case 15: SetRotateCursor(); break;
    case 17: AttrMouseMove(x, y); break;
    case 25: FlagMouseMove(x, y); break;
    default: break;
    }
}

void TfrmSectionEdit::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                    int x, int y)
{
    if (button == Qt::RightButton && (Mode == 7 || (Mode >= 11 && Mode <= 15))) {
        if (PopupMenu5)
            PopupMenu5->popup(QCursor::pos());
    }
    if (button != Qt::LeftButton)
        return;
    DragScrollOn = 0;
    UpPointExt = ext(x, y);
    if (Mode == 17)
        AttrMouseUp(modifiers);
    else if (Mode == 25)
        FlagMouseUp();
    // The picture tools act on the whole drag at release, while a click in mode 20 or 21 zooms by
    // a fixed step of 1.2 or 0.8.
    if (Mode >= 13 && Mode <= 15)
        backgroundRelease(x, y);
    else if ((Mode == 20 || Mode == 21) && ZoomStep)
        ZoomStep(Mode == 20 ? 1.2 : 0.8);
    BackButtonDown = false;
    // These modes act on a plain click too. In the others, a release on the very point of the
    // press ends here, so a click in mode 23 does not start a pan of zero length.
    const bool always = Mode == 17 || Mode == 20 || Mode == 21 || Mode == 25;
    if (!always && UpPointExt == DownPointExt)
        return;
    if (Mode == 22)
        realTimeZoom();
    else if (Mode == 23)
        pan();
    if (Mode != 0 && Mode != 1 && Mode != 2 && WizardStep == 5)
        RefreshAttrDisplay();
}

void TfrmSectionEdit::dragScroll(int x, int y)
{
    auto scroll = [](QScrollBar* bar, int by) {
        if (!bar || !bar->isEnabled())
            return;
        // A step that would leave the bar's range is dropped, not cut short: at 95 with a maximum
        // of 100, a step of 10 leaves the bar at 95.
        const int to = bar->value() + by;
        if (to >= bar->minimum() && to <= bar->maximum())
            bar->setValue(to);
    };
    scroll(HorzScrollBar, DragScrollOrigin.x() - x);
    scroll(VertScrollBar, DragScrollOrigin.y() - y);
}

void TfrmSectionEdit::realTimeZoom()
{
    BusyCursor busy(Image1);
    // Must come first, since the steps below use the AppliedZoom that belongs to this drag.
    Renderer->MouseInOut(DownPointExt, UpPointExt);
    TRSurEdit& view = *Project->SurEdit;
    if (AllLayers && AllLayers->LayerCount() > 0) {
        AllLayers->RescaleAll(Renderer->AppliedZoom);
        AllLayers->Redraw();
        AllLayers->SetViewScale(view.HorzScale / 100);
    }
    view.HorzScale *= Renderer->AppliedZoom;
    DrawBackImages();
}

void TfrmSectionEdit::pan()
{
    // The request is used up here, so only one pan is skipped.
    if (TfrmDrawMesh_GDI::SkipNextPan()) {
        TfrmDrawMesh_GDI::SkipNextPan() = false;
        return;
    }
    BusyCursor busy(Image1);
    if (AllLayers && AllLayers->LayerCount() > 0) {
        // The drawing layers move by whole pixels, while the renderer below gets the points as
        // they are.
        const TExtPoint from = ext(roundEven(DownPointExt.X), roundEven(DownPointExt.Y));
        const TExtPoint to = ext(roundEven(UpPointExt.X), roundEven(UpPointExt.Y));
        AllLayers->MoveAll(from, to);
        AllLayers->Redraw();
    }
    // Holds the shift of this pan only, not a running sum: a drag from (100, 50) to (130, 40)
    // stores 30 and -10. DrawBackImages copies both to the pictures, so it runs after this and
    // after the renderer has panned.
    Project->SurEdit->HorzOffsetX = roundEven(UpPointExt.X - DownPointExt.X);
    Project->SurEdit->HorzOffsetY = roundEven(UpPointExt.Y - DownPointExt.Y);
    Renderer->MousePan(DownPointExt, UpPointExt);
    DrawBackImages();
}

// Only the first picture in the list is edited. Modes 11 and 12 change its scale by 10 at once,
// but never below kMinBackImageScale; modes 13 to 15 just note the press and do their work on
// release.
void TfrmSectionEdit::backgroundPress(int x, int y)
{
    (void)x;
    (void)y;
    if (Project->BackImageList.empty())
        return;
    TRSurEdit& image = *Project->BackImageList.front().Image;
    if (Mode == 11 || Mode == 12) {
        image.Scale = std::max(kMinBackImageScale, image.Scale + (Mode == 11 ? 10 : -10));
        fireSectionEdited();
        DrawBackImages();
    } else {
        BackButtonDown = true;
    }
}

void TfrmSectionEdit::backgroundRelease(int x, int y)
{
    if (!BackButtonDown || Project->BackImageList.empty())
        return;
    TRSurEdit& image = *Project->BackImageList.front().Image;
    const QPoint down = MouseDownPoint;
    if (Mode == 13) {
        const double h = Image1->height();
        // The factor grows with the drag relative to the layer's height. At height 400, a drag of
        // 100 gives (100 + 400) / 400 = 1.25: upwards a scale of 80 becomes 100, downwards 64,
        // with the lower limit applied after that.
        const double k = h > 0 ? (std::abs(down.y() - y) + h) / h : 1.0;
        image.Scale = std::max(kMinBackImageScale, y < down.y() ? image.Scale * k : image.Scale / k);
    } else if (Mode == 14) {
        // The picture moves 1.3 times the drag, cut towards zero: 10 pixels give 13 and 5 give 6.
        // Screen y grows downwards, so OffsetY is reduced when the mouse goes down.
        image.OffsetX += int(std::trunc((x - down.x()) * 1.3));
        image.OffsetY -= int(std::trunc((y - down.y()) * 1.3));
    } else {
        MouseLastPoint = QPoint(x, y);
        // The turn is the angle at the rotation base between the press and release points,
        // converted from radians to degrees; TurnSense supplies its direction.
        const TExtPoint c = ext(Project->SurEdit->RotBaseX, Project->SurEdit->RotBaseY);
        const TExtPoint d = ext(down.x(), down.y()), u = ext(x, y);
        const double degrees =
            double(AngleBetween(c, d, u) / std::numbers::pi_v<long double> * 180);
        image.Rotation += TurnSense(c, d, u) * degrees;
    }
    fireSectionEdited();
    DrawBackImages();
}

void TfrmSectionEdit::showMarker(int index, int x, int y)
{
    ImageSurface* marker = Markers[std::size_t(index)];
    if (!marker)
        return;
    // The point is relative to Image1, so its position in the panel is added; half the marker's
    // size then centres the marker on the point.
    marker->move(x + Image1->x() - marker->width() / 2, y + Image1->y() - marker->height() / 2);
    marker->show();
    marker->raise();
}

void TfrmSectionEdit::hideFlagMarkers()
{
    for (ImageSurface* flag : ImageFlag)
        if (flag)
            flag->hide();
}

std::array<QToolButton*, 6> TfrmSectionEdit::viewButtons() const
{
    return {ToolButton193, ToolButton194, ToolButton195, ToolButton196, ToolButton197,
            ToolButton198};
}

// Switches one view tool on and the rest off; a click on the active tool returns to mode 0. Flag
// mode is left first, and since that sets mode 0, the clicked tool is then switched on.
void TfrmSectionEdit::viewToolClick(QToolButton* button, uint8_t mode)
{
    if (TfrmDrawMesh_GDI::FlagMode()) {
        hideFlagMarkers();
        Image3->hide();
        setDown(ToolButton123, false);
        TfrmDrawMesh_GDI::FlagMode() = false;
        SetMode(0);
        TfrmDrawMesh_GDI::StepZoom() = 1.0;
        Renderer->Show();
    }
    if (Mode == mode) {
        SetMode(0);
        setDown(button, false);
        Image1->unsetCursor();
        return;
    }
    SetMode(mode);
    ReleaseDrawTools();
    for (QToolButton* b : viewButtons())
        setDown(b, b == button);
    HighlightSection(-1);
    if (WizardStep == 5)
        RefreshAttrDisplay();
    hideFlagMarkers();
}

void TfrmSectionEdit::ToolButton193Click() { viewToolClick(ToolButton193, 20); }
void TfrmSectionEdit::ToolButton194Click() { viewToolClick(ToolButton194, 21); }
void TfrmSectionEdit::ToolButton195Click() { viewToolClick(ToolButton195, 22); }
void TfrmSectionEdit::ToolButton196Click() { viewToolClick(ToolButton196, 23); }

void TfrmSectionEdit::ToolButton197Click()
{
    // The fit area scales with the panel from a layout of 760 by 432. At just that size it is 357
    // wide, from 201.5 to 558.5 less the x of Image2, and runs from 10 down to 10 + 505 - 95 =
    // 420.
    const long double W = Panel2->width(), H = Panel2->height();
    const long double left = (W - W / 760 * 357) / 2 - Image2->x();
    const long double top = H / 432 * 10;
    const TExtPoint fitMin = ext(left, top);
    const TExtPoint fitMax = ext(left + W / 760 * 357, top + H / 432 * 505 - H / 432 * 95);
    TfrmDrawMesh_GDI::SetFitRect(fitMin, fitMax);
    // Read before SetImgRect replaces them, as the scale ratio below needs the old size.
    const TExtPoint oldMin = TfrmDrawMesh_GDI::ImgMin(), oldMax = TfrmDrawMesh_GDI::ImgMax();
    TfrmDrawMesh_GDI::SetImgRect(fitMin, fitMax);
    Renderer->RefRectMin = Renderer->ViewRectMin = fitMin;
    Renderer->RefRectMax = Renderer->ViewRectMax = fitMax;
    Renderer->TotalZoom = 1.0;
    const long double oldDiagonal = std::hypot(oldMax.X - oldMin.X, oldMax.Y - oldMin.Y);
    const long double fitDiagonal = std::hypot(fitMax.X - fitMin.X, fitMax.Y - fitMin.Y);
    // A view of no size gives no ratio: the view scale stays.
    if (oldDiagonal > 0)
        Project->SurEdit->HorzScale *= double(fitDiagonal / oldDiagonal);
    // The fitted view starts with no pan, so RedrawAll places the background pictures without a
    // shift.
    Project->SurEdit->HorzOffsetX = 0;
    Project->SurEdit->HorzOffsetY = 0;
    TfrmDrawMesh_GDI::StepZoom() = 1.0;
    RedrawAll();
    HighlightSection(-1);
    if (WizardStep == 5)
        RefreshAttrDisplay();
    Image3->hide();
    hideFlagMarkers();
}

// In flag mode the click is refused and the button lifted again, since a checkable button has
// already changed state by itself. Otherwise a second click on the active tool turns it off.
void TfrmSectionEdit::selectToolClick(QToolButton* button, uint8_t mode)
{
    if (TfrmDrawMesh_GDI::FlagMode()) {
        setDown(button, false);
        return;
    }
    if (Mode == mode) {
        SetMode(0);
        setDown(button, false);
        Image1->unsetCursor();
    } else {
        SetMode(mode);
        ReleaseDrawTools();
        if (mode == 2 && ShowPlanToolBar)
            ShowPlanToolBar();
        setDown(button, true);
    }
    // SetMode has just shown this layer again through ClearHighlight, so the hiding has to come
    // last.
    Image3->hide();
}

void TfrmSectionEdit::ToolButton191Click() { selectToolClick(ToolButton191, 1); }
void TfrmSectionEdit::ToolButton192Click() { selectToolClick(ToolButton192, 2); }

// Unlike the other view tools this one does not toggle: clicking it while active leaves mode 17
// on.
void TfrmSectionEdit::ToolButton198Click()
{
    ResetTools();
    SetMode(17);
    for (QToolButton* b : viewButtons())
        setDown(b, b == ToolButton198);
    if (WizardStep == 5)
        RefreshAttrDisplay();
}

// A display switch of the renderer; its button is down while the renderer paints the item.
void TfrmSectionEdit::displaySwitch(bool& off, QToolButton* button)
{
    // The flag says what is left out, so the button shows its opposite: going from false to true
    // hides the item and lifts the button.
    off = !off;
    setDown(button, !off);
    TfrmDrawMesh_GDI::StepZoom() = 1.0;
    Renderer->Show();
    if (WizardStep == 5)
        RefreshAttrDisplay();
}

void TfrmSectionEdit::ToolButton124Click()
{
    displaySwitch(TfrmDrawMesh_GDI::NoBlockFill(), ToolButton124);
}

void TfrmSectionEdit::ToolButton125Click()
{
    displaySwitch(TfrmDrawMesh_GDI::NoLabels(), ToolButton125);
}

// Repaints from the grid up: renderer, background pictures, then the marks of the current mode,
// and last the drawing layers if there are any.
void TfrmSectionEdit::RedrawAll()
{
    BusyCursor busy(Image1);
    Renderer->Show();
    DrawBackImages();
    Image2->setTransparent(true);
    Image3->setTransparent(true);
    switch (Mode) {
    case 0:
    case 7: ClearHighlight(); break;
    case 1: HighlightSection(-1); break;
    case 2: HighlightLine(Project->SurEdit->CurLine - 1); break;
    case 3:
    case 4:
    case 5:
        if (SurveyEditorOpen && SurveyEditorOpen() && RefreshSurveyEditor)
            RefreshSurveyEditor();
        break;
    case 10: HideMarkers(); break;
    case 17: RefreshAttrDisplay(); break;
    default: break;
    }
    if (AllLayers && AllLayers->LayerCount() > 0) {
        TRSurEdit& view = *Project->SurEdit;
        // A scale of -1 is replaced by 200 before use, so the layers get 200 / 100 = 2.
        if (view.HorzScale == -1)
            view.HorzScale = 200;
        AllLayers->RescaleAll(Renderer->AppliedZoom);
        AllLayers->Redraw();
        AllLayers->SetViewScale(view.HorzScale / 100);
    }
    // A full redraw also rewrites the distance file, but only when the project has a data folder.
    if (!Project->DataDir.isEmpty())
        Project->WriteDistanceFile();
}
