/*
 * Builds the plan view on a host's controls by joining a grid renderer, which it owns, to a plan
 * controller, which belongs to the parent.
 */
#include "TPlanView.h"

#include "TRProject.h"
#include "TfrmDrawMesh_GDI.h"
#include "TfrmSectionEdit.h"

TPlanView::TPlanView(TRProject& project, const TPlanControls& controls, QObject* parent)
    : m_project(project),
      m_renderer(std::make_unique<TfrmDrawMesh_GDI>(controls.Image1, controls.Image2)),
      m_controller(new TfrmSectionEdit(parent))
{
    m_renderer->Project = &project;
    TfrmDrawMesh_GDI::Loaded() = false;
    project.PlanView = m_renderer.get();
    TfrmSectionEdit& c = *m_controller;
    // The controller receives the control pointers first, ahead of BindHandlers and Show.
    static_cast<TPlanControls&>(c) = controls;
    c.Project = &project;
    c.Renderer = m_renderer.get();
    c.BindHandlers();
    c.OnSectionEdited = [&c](QObject* sender) { c.SectionEditedStandIn(sender); };
    c.Show();
}

TPlanView::~TPlanView()
{
    // Another renderer may have been registered with the project since; that one is left alone.
    if (m_project.PlanView == m_renderer.get())
        m_project.PlanView = nullptr;
}

void TPlanView::ShowPlan()
{
    m_controller->Show();
    m_controller->Resize();
    m_controller->ClearMesh();
    m_controller->RedrawAll();
    m_controller->DrawBackImages();
}

void TPlanView::Resized()
{
    TfrmDrawMesh_GDI::SkipNextPan() = true;
}
