/*
 * Wires the main window's widgets to the plan renderer and controller, the drawing layer, the
 * background-image tool and the tool bar controllers, then forwards the main window's calls to
 * them. Bind builds the view first, because the other parts take its controller or renderer, and
 * the tools last. Section picks and edits come back through callbacks set in Bind, which read
 * m_views, m_chartWindows and m_editor when they fire, so these may be attached before or after
 * Bind. Until Bind has run, the forwarding calls do nothing or return null or false.
 */
#include "TPlanViewAdapter.h"

#include "TDrawLayerAdapter.h"
#include "TDrawLayerEditor.h"
#include "TFormSet.h"
#include "TPlanControls.h"
#include "TPlanShapeView.h"
#include "TPlanTools.h"
#include "TPlanView.h"
#include "TChartWindowsSeam.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TViewWindowsSeam.h"
#include "TSectionEditorSeam.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmHorzEdit.h"
#include "TfrmMain.h"
#include "TfrmAutoAjust.h"
#include "TfrmBImgOrder.h"
#include "TfrmBImgPar.h"
#include "TfrmBackImage.h"
#include "TfrmSectionEdit.h"
#include "TfrmSymbolDisp.h"
#include "TfrmWidthColor.h"

#include <QFrame>
#include <QToolButton>

namespace {

// The tool buttons of the other tool bars that releasing the drawing tools raises: point
// selection of the attribute bar, the insert and delete buttons of the plan bar, the drawing
// and shape tools of the annotation bar and the mode buttons of the background-image bar.
const int kForeignButtons[] = {38, 43, 44, 45, 59, 60, 64, 65, 66, 67, 68,
                               69, 70, 71, 72, 78, 61, 62, 73, 74, 75};

// The plan controller's mode of the longitudinal-line pick.
constexpr uint8_t kLineSelectMode = 2;

} // namespace

// The drawing layer's tool bar and the layer toggle.
const int kDrawLayerButtons[] = {58, 59, 60, 63, 64, 65, 66, 67, 68,
                                 69, 70, 71, 72, 78, 81, 82, 84};

TPlanViewAdapter::TPlanViewAdapter() = default;

// Defaulted here because the header only forward-declares the member types, and unique_ptr needs
// them complete to delete them. Members go in reverse order of declaration, so the tools, the
// background image and the drawing layer are destroyed before the m_view they were built on.
TPlanViewAdapter::~TPlanViewAdapter() = default;

// Gathers existing widgets under the plan view's names and creates none. The names on the two
// sides often differ, so match a button by the number passed to ToolButton, not by its field name:
// ToolButton11 holds button 47.
TPlanControls TPlanViewAdapter::ControlsOf(TfrmMain& main)
{
    TPlanControls c;
    c.Panel2 = main.Panel2;
    c.Image1 = main.Image1;
    c.Image2 = main.Image2;
    c.Image3 = main.Image3;
    c.Image4 = main.Image4;
    c.imgSurface1 = main.imgSurface1;
    c.imgSurface2 = main.imgSurface2;
    c.imgSurface3 = main.imgSurface3;
    c.imgBackImg1 = main.imgBackImg1;
    c.imgBackImg2 = main.imgBackImg2;
    c.imgBackImg3 = main.imgBackImg3;
    c.imgCursor = main.imgCursor;
    c.Image8 = main.Image8;
    // The bound comes from the destination, so the main window's ImageFlag needs at least as many
    // entries.
    for (std::size_t n = 0; n < c.ImageFlag.size(); ++n)
        c.ImageFlag[n] = main.ImageFlag[n];
    c.ComboBox1 = main.ComboBox1;
    c.ComboBox3 = main.ComboBox3;
    c.HorzScrollBar = main.HorzScrollBar;
    c.VertScrollBar = main.VertScrollBar;
    c.PopupMenu5 = main.PopupMenu5;
    // The attribute bar's buttons act as the controller's attribute buttons.
    c.ToolButton11 = main.ToolButton(47);
    c.ToolButton12 = main.ToolButton(48);
    c.ToolButton13 = main.ToolButton(90);
    c.ToolButton14 = main.ToolButton(91);
    c.ToolButton123 = main.ToolButton(123);
    c.ToolButton124 = main.ToolButton(124);
    c.ToolButton125 = main.ToolButton(125);
    c.ToolButton191 = main.ToolButton(191);
    c.ToolButton192 = main.ToolButton(192);
    c.ToolButton193 = main.ToolButton(193);
    c.ToolButton194 = main.ToolButton(194);
    c.ToolButton195 = main.ToolButton(195);
    c.ToolButton196 = main.ToolButton(196);
    c.ToolButton197 = main.ToolButton(197);
    // Button 38 is handed over twice: here as an attribute button and again through
    // kForeignButtons.
    c.ToolButton198 = main.ToolButton(38);
    c.ToolButton87 = main.ToolButton(87);
    c.ToolButton88 = main.ToolButton(88);
    for (int n : kForeignButtons)
        c.ForeignButtons.push_back(main.ToolButton(n));
    c.ShapeSelectButton = main.ToolButton(58);
    return c;
}

// The controllers and callbacks made here hold references to main and project, so both must
// outlive them. bindDrawLayer and bindBackImage use m_view without a test and must stay after its
// creation.
void TPlanViewAdapter::Bind(TfrmMain& main, TRProject& project)
{
    m_view = std::make_unique<TPlanView>(project, ControlsOf(main), &main);
    TfrmSectionEdit& c = m_view->controller();
    c.OnCloseReturn = [&main](QObject*) { main.PlanEditClosed(); };
    bindDrawLayer(main, project);
    bindBackImage(main, project);
    // A change of the plan's current section reaches the data views after the plan's own
    // handling, whichever tool bar holds that; a pick of a longitudinal line shows the profile.
    c.AfterSectionEdited = [this, &c, &project](QObject*) {
        // The current section is read from the project, not from an argument, so the project must
        // already hold the new section when this runs.
        if (!m_views)
            return;
        if (c.GetMode() == kLineSelectMode)
            m_views->ShowProfile();
        else
            m_views->SelectSection(project.SurEdit->CurSection);
    };
    // A section operation reloads every open chart window, the survey editor among them.
    c.SurveyEditorOpen = [this] {
        // One open window is enough: with only TfrmCalcdataView open and no editor attached, the
        // result is still true.
        return (m_editor && m_editor->IsOpen()) ||
               (m_chartWindows && (m_chartWindows->IsOpen(QStringLiteral("TfrmYokodanView")) ||
                                   m_chartWindows->IsOpen(QStringLiteral("TfrmCalcdataEdit")) ||
                                   m_chartWindows->IsOpen(QStringLiteral("TfrmCalcdataView"))));
    };
    c.RefreshSurveyEditor = [this] {
        // The open test is needed here because TSectionEditorAdapter::Refresh runs FormShow
        // whether or not its window is visible.
        if (m_editor && m_editor->IsOpen())
            m_editor->Refresh();
        if (m_chartWindows)
            m_chartWindows->Refresh();
    };
    c.OpenChartWindow = [this](TChartWindow window) {
        // Handled before the m_chartWindows test because this window is reached through m_editor,
        // so it opens even when no chart windows are attached.
        if (window == TChartWindow::SurveyEditor) {
            if (m_editor)
                m_editor->Open();
            return;
        }
        if (!m_chartWindows)
            return;
        // The last name is the fallback for whatever was not tested before it, so a new
        // TChartWindow value needs its own branch or it would open TfrmCalcdataView.
        const char* name = window == TChartWindow::SurveyViewer ? "TfrmYokodanView"
                           : window == TChartWindow::CalcEditor ? "TfrmCalcdataEdit"
                                                                : "TfrmCalcdataView";
        m_chartWindows->Open(QString::fromLatin1(name));
    };
    m_tools = std::make_unique<TPlanTools>(main, project, c);
    // An editor attached before Bind was kept only in m_editor, as the tools did not exist yet;
    // this passes it on, or null if there is none so far.
    m_tools->AttachSurveyEditor(m_editor);
}

// Builds a chain in which each part uses the one before: renderer, shape view, editor, seam
// adapter. The editor gets only a raw pointer to the shape view, so m_shapeView must stay declared
// before m_drawLayer to be destroyed after it.
void TPlanViewAdapter::bindDrawLayer(TfrmMain& main, TRProject& project)
{
    TDrawLayerControls controls;
    controls.Image4 = main.Image4;
    controls.Edit7 = main.Edit7;
    // Buttons is indexed by the main window's button number, not by position in the list: the
    // first pass fills Buttons[58], not Buttons[0].
    for (int n : kDrawLayerButtons)
        controls.Buttons[n] = main.ToolButton(n);
    controls.PopupMenu4 = main.PopupMenu4;
    controls.GoTo1 = main.GoTo1;
    controls.N28 = main.N28;
    controls.Delete1 = main.Delete1;
    controls.Font1 = main.Font1;
    controls.N36 = main.N36;
    m_shapeView = std::make_unique<TPlanShapeView>(m_view->renderer());
    m_drawLayer = std::make_unique<TDrawLayerEditor>(project, controls, m_shapeView.get());
    TDrawLayerEditor& d = *m_drawLayer;
    // A pointer to the main window's own flag, not a copy, so both sides work on the same value.
    d.DrawModified = &main.DrawDataChanged;
    d.ResetTools = [this] { m_view->controller().ResetTools(); };
    d.ShowLayerToolBar = [&main] { main.ShowLayerToolBar(); };
    // Without a form set the two dialogs are left unassigned. The cast gives null when the form
    // under that name is of another class, such as the placeholder that TVeksParts::CreateForm
    // makes for an unknown name.
    if (TFormSet* forms = main.Forms()) {
        d.WidthColor = qobject_cast<TfrmWidthColor*>(forms->Form("TfrmWidthColor"));
        d.SymbolDisp = qobject_cast<TfrmSymbolDisp*>(forms->Form("TfrmSymbolDisp"));
    }
    // The controller receives the address of the editor's DrawLayers, so it sees later changes to
    // them and depends on the editor staying alive while it uses them.
    m_view->controller().AllLayers = &d.DrawLayers;
    m_drawLayerSeam = std::make_unique<TDrawLayerAdapter>(d);
}

// Needs m_view, whose controller goes to the background-image tool. Names are mapped as in
// ControlsOf: ToolBar1 here is the main window's ToolBar4, and ToolButton1 is its button 27.
void TPlanViewAdapter::bindBackImage(TfrmMain& main, TRProject& project)
{
    TBackImageControls c;
    c.ToolBar1 = main.ToolBar4;
    c.ToolButton1 = main.ToolButton(27);
    c.ToolButton7 = main.ToolButton(29);
    c.Edit1 = main.Edit1;
    c.Edit2 = main.Edit2;
    c.Edit3 = main.Edit3;
    c.Edit4 = main.Edit4;
    c.UpDown1 = main.UpDown1;
    c.UpDown2 = main.UpDown2;
    c.UpDown3 = main.UpDown3;
    c.UpDown4 = main.UpDown4;
    c.TrackBar1 = main.TrackBar1;
    // ComboBox3, like PopupMenu5 below, is also handed to the plan view in ControlsOf, so both
    // controllers work on the same widget.
    c.ComboBox3 = main.ComboBox3;
    c.ToolButton13 = main.ToolButton(77);
    c.ToolButtonb28 = main.ToolButtonb28;
    c.ToolButton14 = main.ToolButton(83);
    c.ToolButton8 = main.ToolButton(61);
    c.ToolButton9 = main.ToolButton(62);
    c.ToolButton10 = main.ToolButton(73);
    c.ToolButton11 = main.ToolButton(74);
    c.ToolButton12 = main.ToolButton(75);
    c.ToolButtonX28 = main.ToolButtonX28;
    c.ToolButton6 = main.ToolButton(31);
    c.ToolButton2 = main.ToolButton(32);
    c.PopupMenu5 = main.PopupMenu5;
    c.OpenPictureDialog1 = main.OpenPictureDialog1;
    m_backImage = std::make_unique<TfrmBackImage>(project, m_view->controller(), c);
    // The dialogs are assigned after construction, so the constructor of TfrmBackImage cannot rely
    // on them.
    if (TFormSet* forms = main.Forms()) {
        m_backImage->BImgPar = qobject_cast<TfrmBImgPar*>(forms->Form("TfrmBImgPar"));
        m_backImage->BImgOrder = qobject_cast<TfrmBImgOrder*>(forms->Form("TfrmBImgOrder"));
        m_backImage->AutoAjust = qobject_cast<TfrmAutoAjust*>(forms->Form("TfrmAutoAjust"));
    }
}

TDrawLayerSeam* TPlanViewAdapter::DrawLayer() { return m_drawLayerSeam.get(); }

PlanTransform* TPlanViewAdapter::Transform()
{
    return m_view ? &m_view->renderer() : nullptr;
}

// Each mode shows its tool bar controller (3: the background-image tool) and closes the
// others; mode 0 also clears the plan's layers.
void TPlanViewAdapter::SwitchEditMode(uint8_t mode)
{
    // Testing m_view also stands for m_tools, which is used untested below; this relies on Bind
    // having run to its end.
    if (!m_view)
        return;
    m_tools->SwitchEditMode(mode);
    if (m_backImage) {
        if (mode == 3)
            m_backImage->Show();
        else
            m_backImage->Close();
    }
    // Mode 5, for example, has by now reached the tools and closed the background-image tool, and
    // leaves here without clearing a layer; only mode 0 goes on.
    if (mode != 0)
        return;
    TfrmSectionEdit& c = m_view->controller();
    c.ClearBackImage();
    c.ClearMesh();
    c.ClearHighlight();
}

void TPlanViewAdapter::SetMode(int mode)
{
    // The cast keeps the low eight bits, so modes must lie within 0 to 255: 256 would arrive as 0
    // and -1 as 255.
    if (m_view)
        m_view->controller().SetMode(uint8_t(mode));
}

void TPlanViewAdapter::ShowPlan()
{
    if (m_view)
        m_view->ShowPlan();
}

void TPlanViewAdapter::RedrawGrid()
{
    if (m_view)
        m_view->controller().RedrawAll();
}

void TPlanViewAdapter::DropBackImageCache()
{
    if (m_view)
        m_view->controller().DropBackImageCache();
}

void TPlanViewAdapter::Resized(int, int)
{
    // The centre given by the caller is not passed on.
    if (m_view)
        m_view->Resized();
}

void TPlanViewAdapter::ClearMesh()
{
    if (m_view)
        m_view->controller().ClearMesh();
}

void TPlanViewAdapter::HighlightSection(int section)
{
    if (m_view)
        m_view->controller().HighlightSection(section);
}

void TPlanViewAdapter::ViewFlag()
{
    if (m_view)
        m_view->controller().ViewFlag();
}

void TPlanViewAdapter::AttachViewWindows(TViewWindowsSeam* views)
{
    m_views = views;
}

void TPlanViewAdapter::AttachChartWindows(TChartWindowsSeam* windows)
{
    // Null is accepted and detaches the windows, since the callbacks test this pointer at each
    // call.
    m_chartWindows = windows;
}

void TPlanViewAdapter::AttachSurveyEditor(TSectionEditorSeam* editor)
{
    // The pointer is kept twice, here for the callbacks and in the tools for their own use, so
    // both copies have to change together.
    m_editor = editor;
    if (m_tools)
        m_tools->AttachSurveyEditor(editor);
}

// True means that the command was handed to the tool bar controller, not that a division took
// place. The click handler is called directly, so the button's enabled state is not consulted
// here.
bool TPlanViewAdapter::DivisionCommand()
{
    if (!m_tools)
        return false;
    m_tools->horzEdit().ToolButton9Click();
    return true;
}

void TPlanViewAdapter::ClearRegenerationUndo()
{
    if (!m_tools)
        return;
    // The enabled state of these two buttons is the mark being cleared; no undo data is touched
    // here. Each pointer is tested by itself, so one missing button does not keep the other from
    // being disabled.
    for (QToolButton* b : {m_tools->horzEdit().ToolButton18, m_tools->horzEdit().ToolButton13})
        if (b)
            b->setEnabled(false);
}

void TPlanViewAdapter::ResetAttributeUndo()
{
    if (m_tools)
        m_tools->ResetAttrUndoPositions();
}

void TPlanViewAdapter::MarkAttributesStale()
{
    if (m_tools)
        m_tools->DropNodeCache();
}

void TPlanViewAdapter::CloseAttrWindows()
{
    if (m_tools)
        m_tools->CloseAttrWindows();
}

void TPlanViewAdapter::ResetTools()
{
    if (m_view)
        m_view->controller().ResetTools();
}
