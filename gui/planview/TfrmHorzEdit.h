#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QComboBox;
class QToolBar;
class QToolButton;
class TRProject;
class TfrmMakeSectionHor;
class TfrmSectionEdit;

// The plan tool bar controller: the section tools, the grid division with its regeneration
// and the undo and redo of regenerations, and the zoom buttons with the zoom percentage box.
// No window of its own: the main window owns the controls, creates one instance at its first
// show and binds its handlers; the project, the plan and the dialog are the main window's.
class TfrmHorzEdit : public QObject {
    Q_OBJECT
public:
    explicit TfrmHorzEdit(QObject* parent = nullptr);

    std::function<void(QObject*, int)> OnUndoCtrl;
    // Refreshes the open section windows after a plan edit in the plan mode given.
    std::function<void(uint8_t)> RefreshViews;

    TRProject* Project = nullptr;
    TfrmSectionEdit* Plan = nullptr;
    TfrmMakeSectionHor* MakeSectionHor = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QToolButton* ToolButton3 = nullptr;    // section select
    QToolButton* ToolButton4 = nullptr;    // longitudinal select
    QToolButton* ToolButton5 = nullptr;    // insert at one point
    QToolButton* ToolButton6 = nullptr;    // delete
    QToolButton* ToolButton18 = nullptr;   // undo a regeneration
    QToolButton* ToolButton9 = nullptr;    // grid division
    QToolButton* ToolButton10 = nullptr;   // insert between two points
    QToolButton* ToolButton11 = nullptr;   // zoom out
    QToolButton* ToolButton12 = nullptr;   // zoom in
    QToolButton* ToolButton13 = nullptr;   // redo a regeneration

    // Connects the bound controls' events to the handlers below.
    void BindHandlers();

    void Show();
    void HookViews();
    void Close();
    void ShowZoom();
    void FireUndoCtrl(int Typ);
    void SectionEdited(QObject* Sender);
    void SurveyParamChanged(QObject* Sender);

    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton10Click();
    void ToolButton9Click();
    void ToolButton18Click();
    void ToolButton13Click();
    void ToolButton12Click();
    void ToolButton11Click();
    void ComboBox1Select();
    // True when the key may pass into the zoom box.
    static bool ComboBox1KeyPress(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool restoreWorkFiles();
    void reloadGrids();
    void repaintInInsertMode();
    void zoomed();
};
