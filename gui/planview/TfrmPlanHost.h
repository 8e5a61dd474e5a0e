#pragma once

#include "TPlanControls.h"

#include <QWidget>

#include <memory>

class TPlanView;
class TRProject;
class TfrmDrawMesh_GDI;
class TfrmSectionEdit;

// A small window that hosts the plan view on its own: the plan panel with its layers and
// markers in their stacking order, the plan's tool buttons, and the plan view wired on them as
// the main window wires it. It owns all of them; the project is the caller's.
class TfrmPlanHost : public QWidget, public TPlanControls {
    Q_OBJECT
public:
    explicit TfrmPlanHost(TRProject* project, QWidget* parent = nullptr);
    ~TfrmPlanHost() override;

    TfrmDrawMesh_GDI& renderer();
    TfrmSectionEdit& controller();
    void ShowPlan();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ImageSurface* layer(const char* name, int width, int height, bool transparent);
    QToolButton* button(const char* name, const QString& text, const QString& hint,
                        bool checkable);

    std::unique_ptr<TPlanView> m_plan;
};
