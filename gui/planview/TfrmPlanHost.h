#pragma once

#include <QWidget>

#include <array>
#include <memory>

class ImageSurface;
class QComboBox;
class QMenu;
class QScrollBar;
class QToolButton;
class TRProject;
class TfrmDrawMesh_GDI;
class TfrmSectionEdit;

// A small window that hosts the plan view on its own: the plan panel with its layers and
// markers, the plan's tool buttons, the grid renderer and the plan controller, wired as the
// main window wires them. It owns all of them; the project is the caller's.
class TfrmPlanHost : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlanHost(TRProject* project, QWidget* parent = nullptr);
    ~TfrmPlanHost() override;

    QWidget* Panel2;
    ImageSurface* Image1;
    ImageSurface* Image2;
    ImageSurface* Image3;
    ImageSurface* Image4;
    ImageSurface* imgSurface1;
    ImageSurface* imgSurface2;
    ImageSurface* imgSurface3;
    ImageSurface* imgBackImg1;
    ImageSurface* imgBackImg2;
    ImageSurface* imgBackImg3;
    ImageSurface* imgCursor;
    ImageSurface* Image8;
    std::array<ImageSurface*, 10> ImageFlag{};
    QScrollBar* HorzScrollBar;
    QScrollBar* VertScrollBar;
    QComboBox* ComboBox1;
    QComboBox* ComboBox3;
    QMenu* PopupMenu5;
    QToolButton* ToolButton191;
    QToolButton* ToolButton192;
    QToolButton* ToolButton193;
    QToolButton* ToolButton194;
    QToolButton* ToolButton195;
    QToolButton* ToolButton196;
    QToolButton* ToolButton197;
    QToolButton* ToolButton198;
    QToolButton* ToolButton123;
    QToolButton* ToolButton124;
    QToolButton* ToolButton125;
    QToolButton* ToolButton11;
    QToolButton* ToolButton12;
    QToolButton* ToolButton13;
    QToolButton* ToolButton14;
    QToolButton* ToolButton87;
    QToolButton* ToolButton88;

    TfrmDrawMesh_GDI& renderer() { return *m_renderer; }
    TfrmSectionEdit& controller() { return *m_controller; }

    // The plan view command: show, fit when due, clear, redraw all, background.
    void ShowPlan();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ImageSurface* layer(const char* name, int width, int height, bool transparent);
    QToolButton* button(const char* name, const QString& text, const QString& hint,
                        bool checkable);
    void wireController();

    TRProject* m_project;
    std::unique_ptr<TfrmDrawMesh_GDI> m_renderer;
    TfrmSectionEdit* m_controller;
};
