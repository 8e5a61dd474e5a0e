/*
 * Connects the plan view with its dialogs and the main window's tool bars. The constructor looks
 * the dialogs up in the window set and shares the project, the plan and callbacks among them;
 * bindDialogs must run first because both bar bindings pass on pointers it fills. Afterwards
 * SwitchEditMode shows or closes the bars, and refresh requests from dialogs and the plan bar meet
 * in refreshViews, which acts on the survey-section editor. Dialogs missing from the set stay null
 * and are tested before use.
 */
#include "TPlanTools.h"

#include "ImageSurface.h"
#include "TFormSet.h"
#include "TRProject.h"
#include "TSectionEditorSeam.h"
#include "TfrmAttrEdit.h"
#include "TfrmAttrSet.h"
#include "TfrmCalTable.h"
#include "TfrmHorzEdit.h"
#include "TfrmMain.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmMakeSectionVer.h"
#include "TfrmSectionEdit.h"
#include "TfrmSetNumber.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Gives nullptr when the main window has no window set yet, when the name is not in the table, or
// when the window found is of another class, such as a placeholder.
template <typename T>
T* formOf(TfrmMain& main, const char* className)
{
    return main.Forms() ? qobject_cast<T*>(main.Forms()->Form(QString::fromLatin1(className)))
                        : nullptr;
}

} // namespace

TPlanTools::TPlanTools(TfrmMain& main, TRProject& project, TfrmSectionEdit& plan)
    : m_main(main), m_project(project), m_plan(plan), m_horz(new TfrmHorzEdit(&main)),
      m_attr(new TfrmAttrEdit(&main))
{
    bindDialogs();
    bindPlanToolBar();
    bindAttrToolBar();
    plan.MainWindowHandle = &main;
    // Only the direction of the factor counts: 1.25 and 2 both press button 12 once, while 1 or
    // less presses button 11.
    plan.ZoomStep = [this](double factor) {
        if (factor > 1)
            m_horz->ToolButton12Click();
        else
            m_horz->ToolButton11Click();
    };
    plan.ShowPlanToolBar = [this] { m_horz->Show(); };
    // m_editor is read when the callback runs, so an editor set after this binding is still found.
    plan.RefreshSurveyEditorFlags = [this] {
        if (m_editor && m_editor->IsOpen())
            m_editor->Refresh();
    };
}

TPlanTools::~TPlanTools() = default;

void TPlanTools::bindDialogs()
{
    m_hor = formOf<TfrmMakeSectionHor>(m_main, "TfrmMakeSectionHor");
    m_ver = formOf<TfrmMakeSectionVer>(m_main, "TfrmMakeSectionVer");
    m_setNumber = formOf<TfrmSetNumber>(m_main, "TfrmSetNumber");
    m_calTable = formOf<TfrmCalTable>(m_main, "TfrmCalTable");
    m_attrSet = formOf<TfrmAttrSet>(m_main, "TfrmAttrSet");
    auto refresh = [this](uint8_t mode) { refreshViews(mode); };
    if (m_hor) {
        m_hor->Project = &m_project;
        m_hor->Plan = &m_plan;
        m_hor->RefreshViews = refresh;
    }
    if (m_ver) {
        m_ver->Project = &m_project;
        m_ver->Plan = &m_plan;
        m_ver->RefreshViews = refresh;
        m_ver->OnUndoCtrl = [](QObject*, int) {};
        // Only an executed division is saved, under the project's own name; the open
        // command's completion then shows it again.
        m_ver->OnCloseReturn = [this](QObject*) {
            // A project without a file name has nowhere to be saved, so it stops here too; after a
            // failed save the open command is not run.
            if (m_ver->result() != QDialog::Accepted || m_project.ProjectFile.isEmpty())
                return;
            if (m_project.Save(m_project.ProjectFile, 0))
                m_main.Open1Click(nullptr);
        };
    }
    if (m_setNumber) {
        m_setNumber->Project = &m_project;
        m_setNumber->Plan = &m_plan;
    }
    if (m_calTable) {
        m_calTable->Project = &m_project;
        m_calTable->Plan = &m_plan;
        m_calTable->SetNumber = m_setNumber;
    }
    if (m_attrSet) {
        m_attrSet->Project = &m_project;
        m_attrSet->SetNumber = m_setNumber;
    }
    m_plan.SetNumber = m_setNumber;
    m_plan.CalTable = m_calTable;
    // The main window is the context object, so the connection lasts as long as that window does;
    // this object must be alive whenever the action can fire.
    QObject::connect(m_main.mVerDivide, &QAction::triggered, &m_main,
                     [this] { mVerDivideClick(); });
}

void TPlanTools::bindPlanToolBar()
{
    TfrmHorzEdit& h = *m_horz;
    h.Project = &m_project;
    h.Plan = &m_plan;
    h.MakeSectionHor = m_hor;
    h.ToolBar1 = m_main.ToolBar3;
    h.ComboBox1 = m_main.ComboBox1;
    h.ToolButton3 = m_main.ToolButton(41);
    h.ToolButton4 = m_main.ToolButton(42);
    h.ToolButton5 = m_main.ToolButton(43);
    h.ToolButton10 = m_main.ToolButton(44);
    h.ToolButton6 = m_main.ToolButton(45);
    h.ToolButton18 = m_main.ToolButton(89);
    h.ToolButton13 = m_main.ToolButton(86);
    h.ToolButton9 = m_main.ToolButton(39);
    h.ToolButton11 = m_main.ToolButton(25);
    h.ToolButton12 = m_main.ToolButton(24);
    h.OnUndoCtrl = [](QObject*, int) {};
    h.RefreshViews = [this](uint8_t mode) { refreshViews(mode); };
    // The five section tools are one group of check buttons; undo and redo wait for a
    // regeneration.
    auto* group = new QButtonGroup(m_main.ToolBar3);
    // Checking button 43 releases whichever of the other four was down. The group is a child of
    // the tool bar, which deletes it.
    group->setExclusive(true);
    for (int n : {41, 42, 43, 44, 45}) {
        m_main.ToolButton(n)->setCheckable(true);
        group->addButton(m_main.ToolButton(n));
    }
    m_main.ToolButton(86)->setEnabled(false);
    m_main.ToolButton(89)->setEnabled(false);
    QComboBox* zoom = m_main.ComboBox1;
    zoom->clear();
    zoom->addItems({QStringLiteral("幅に合せる"), QStringLiteral("500 %"), QStringLiteral("200 %"),
                    QStringLiteral("100 %"), QStringLiteral("75 %"), QStringLiteral("50 %"),
                    QStringLiteral("25 %")});
    // Changes just the text shown in the box, not its current index.
    zoom->setEditText(QStringLiteral("75 %"));
    zoom->setMinimumWidth(90);
    // Comes last, when the button pointers are set and the box is filled, so that the signals sent
    // by filling it do not reach handlers connected here.
    h.BindHandlers();
}

void TPlanTools::bindAttrToolBar()
{
    TfrmAttrEdit& a = *m_attr;
    a.Project = &m_project;
    a.Plan = &m_plan;
    a.SetNumber = m_setNumber;
    a.AttrSet = m_attrSet;
    a.ToolBar1 = m_main.ToolBar5;
    a.ComboBox1 = m_main.ComboBox2;
    a.ToolButton8 = m_main.ToolButton(36);
    // The kind panel shows its text on a label of its own.
    QFrame* panel = m_main.Panel1;
    panel->setFixedSize(64, 20);
    m_kind = new QLabel(panel);
    m_kind->setObjectName(QStringLiteral("Panel1Caption"));
    m_kind->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_kind);
    a.Panel1 = m_kind;
    m_main.ComboBox2->setMinimumWidth(120);
    // The bar's value boxes and their buttons have no task here: they stay out of sight.
    const QWidget* idle[] = {m_main.ToolButton(40), m_main.ToolButton(46), m_main.Edit5,
                             m_main.Edit6, m_main.UpDown5};
    // A tool bar controls the visibility of its widgets through their actions, so the action is
    // hidden and not the widget itself.
    for (QAction* action : m_main.ToolBar5->actions())
        if (std::find(std::begin(idle), std::end(idle),
                      m_main.ToolBar5->widgetForAction(action)) != std::end(idle))
            action->setVisible(false);
    m_main.ToolButton(90)->setEnabled(false);
    m_main.ToolButton(91)->setEnabled(false);
    a.BindHandlers();
}

// Mode 1 opens the editor again on the current section, modes 3 to 5 refresh it, and others, such
// as 2, do nothing. A closed editor stays closed in every mode.
void TPlanTools::refreshViews(uint8_t mode)
{
    // Of the section windows only the survey-section editor has landed.
    if (!m_editor || !m_editor->IsOpen())
        return;
    if (mode == 1)
        m_editor->Open();
    else if (mode >= 3 && mode <= 5)
        m_editor->Refresh();
}

// Mode 2 shows the plan bar, mode 5 the attribute bar with Image8, and other modes close both.
// Going from 2 to 5 therefore closes the plan bar before the attribute bar appears.
void TPlanTools::SwitchEditMode(uint8_t mode)
{
    if (mode == 2)
        m_horz->Show();
    else
        m_horz->Close();
    if (mode == 5) {
        m_main.Image8->show();
        m_attr->Show();
    } else {
        m_attr->Close();
        m_main.Image8->hide();
    }
}

void TPlanTools::mVerDivideClick()
{
    if (!m_ver)
        return;
    // The flags are passed because setParent without them would turn the dialog into an embedded
    // child. The call also hides the window, so show() has to follow. The window set still frees
    // the dialog before the main window, and a deleted child leaves its parent's list, so it is
    // not deleted twice.
    m_ver->setParent(&m_main, m_ver->windowFlags() | Qt::Dialog);
    m_ver->setModal(false);
    m_ver->show();
    SwitchEditMode(1);
    // The dialog is modeless and does not block the main window by itself, so the image is
    // disabled to keep input off it.
    m_main.Image4->setEnabled(false);
}

void TPlanTools::ResetAttrUndoPositions()
{
    m_plan.AttrUndoPos.fill(1);
}

// Only the flag is cleared; the cached data itself is not touched here.
void TPlanTools::DropNodeCache()
{
    m_plan.NodeCacheBuilt = false;
}

void TPlanTools::CloseAttrWindows()
{
    // The list type is spelled out because the two pointers have different classes. Hidden windows
    // are skipped, so they get no close event.
    for (QWidget* w : std::initializer_list<QWidget*>{m_setNumber, m_calTable})
        if (w && w->isVisible())
            w->close();
}
