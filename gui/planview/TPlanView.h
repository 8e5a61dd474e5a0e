#pragma once

#include <memory>

class QObject;
class TRProject;
class TfrmDrawMesh_GDI;
class TfrmSectionEdit;
struct TPlanControls;

// The plan view on a host's controls: the grid renderer on Image1 and Image2 (the project's
// PlanView while this lives) and the plan controller, with its handlers bound and, until the
// plan tool bar takes the event, the stand-in for OnSectionEdited. The host keeps the controls
// and fills the controller's other callbacks; the project is the host's too.
class TPlanView {
public:
    TPlanView(TRProject& project, const TPlanControls& controls, QObject* parent);
    ~TPlanView();
    TPlanView(const TPlanView&) = delete;
    TPlanView& operator=(const TPlanView&) = delete;

    TfrmDrawMesh_GDI& renderer() { return *m_renderer; }
    TfrmSectionEdit& controller() { return *m_controller; }

    // The plan view command: show, fit when due, clear, redraw all, background.
    void ShowPlan();
    // The host's drawing area changed size: the next pan release is ignored.
    void Resized();

private:
    TRProject& m_project;
    std::unique_ptr<TfrmDrawMesh_GDI> m_renderer;
    TfrmSectionEdit* m_controller;   // a child of the parent
};
