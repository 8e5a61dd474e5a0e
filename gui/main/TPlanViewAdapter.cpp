#include "TPlanViewAdapter.h"

#include "TPlanControls.h"
#include "TPlanView.h"
#include "TChartWindowsSeam.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TViewWindowsSeam.h"
#include "TSectionEditorSeam.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmMain.h"
#include "TfrmSectionEdit.h"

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

TPlanViewAdapter::TPlanViewAdapter() = default;

TPlanViewAdapter::~TPlanViewAdapter() = default;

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
    c.ToolButton198 = main.ToolButton(38);
    c.ToolButton87 = main.ToolButton(87);
    c.ToolButton88 = main.ToolButton(88);
    for (int n : kForeignButtons)
        c.ForeignButtons.push_back(main.ToolButton(n));
    c.ShapeSelectButton = main.ToolButton(58);
    return c;
}

void TPlanViewAdapter::Bind(TfrmMain& main, TRProject& project)
{
    m_view = std::make_unique<TPlanView>(project, ControlsOf(main), &main);
    TfrmSectionEdit& c = m_view->controller();
    c.OnCloseReturn = [&main](QObject*) { main.PlanEditClosed(); };
    // A change of the plan's current section reaches the data views after the plan's own
    // handling; a pick of a longitudinal line shows the profile.
    c.OnSectionEdited = [this, &c, &project, own = c.OnSectionEdited](QObject* sender) {
        if (own)
            own(sender);
        if (!m_views)
            return;
        if (c.GetMode() == kLineSelectMode)
            m_views->ShowProfile();
        else
            m_views->SelectSection(project.SurEdit->CurSection);
    };
    // A section operation reloads every open chart window, the survey editor among them.
    c.SurveyEditorOpen = [this] {
        return (m_editor && m_editor->IsOpen()) ||
               (m_chartWindows && (m_chartWindows->IsOpen(QStringLiteral("TfrmYokodanView")) ||
                                   m_chartWindows->IsOpen(QStringLiteral("TfrmCalcdataEdit")) ||
                                   m_chartWindows->IsOpen(QStringLiteral("TfrmCalcdataView"))));
    };
    c.RefreshSurveyEditor = [this] {
        if (m_editor && m_editor->IsOpen())
            m_editor->Refresh();
        if (m_chartWindows)
            m_chartWindows->Refresh();
    };
    c.OpenChartWindow = [this](TChartWindow window) {
        if (window == TChartWindow::SurveyEditor) {
            if (m_editor)
                m_editor->Open();
            return;
        }
        if (!m_chartWindows)
            return;
        const char* name = window == TChartWindow::SurveyViewer ? "TfrmYokodanView"
                           : window == TChartWindow::CalcEditor ? "TfrmCalcdataEdit"
                                                                : "TfrmCalcdataView";
        m_chartWindows->Open(QString::fromLatin1(name));
    };
}

PlanTransform* TPlanViewAdapter::Transform()
{
    return m_view ? &m_view->renderer() : nullptr;
}

// The tool bar controllers of the modes are not here yet; mode 0 clears the plan's layers.
void TPlanViewAdapter::SwitchEditMode(uint8_t mode)
{
    if (mode != 0 || !m_view)
        return;
    TfrmSectionEdit& c = m_view->controller();
    c.ClearBackImage();
    c.ClearMesh();
    c.ClearHighlight();
}

void TPlanViewAdapter::SetMode(int mode)
{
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

// The background images are drawn afresh at every repaint; there is no cache to drop.
void TPlanViewAdapter::DropBackImageCache() {}

void TPlanViewAdapter::Resized(int, int)
{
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
    m_chartWindows = windows;
}

void TPlanViewAdapter::AttachSurveyEditor(TSectionEditorSeam* editor)
{
    m_editor = editor;
}
