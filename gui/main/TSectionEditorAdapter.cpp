/*
 * Owns the survey-section editor window and links it with the plan view in both directions. Bind
 * gives the window callbacks into the plan and registers this adapter there, after which the plan
 * can call IsOpen, Open and Refresh.
 */
#include "TSectionEditorAdapter.h"

#include "TPlanViewSeam.h"
#include "TfrmYokodanEdit.h"

TSectionEditorAdapter::TSectionEditorAdapter() : m_window(std::make_unique<TfrmYokodanEdit>()) {}

TSectionEditorAdapter::~TSectionEditorAdapter() = default;

QWidget* TSectionEditorAdapter::Window()
{
    return m_window.get();
}

void TSectionEditorAdapter::Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
                                 TPlanViewSeam* plan)
{
    m_window->Project = &project;
    m_window->TimerX = TimerX;
    m_window->UnitBox = ComboBox4;
    // Without a plan the project, timer and box are still set, but the four callbacks are not.
    if (!plan)
        return;
    // The callbacks hold the bare pointer, so the plan must outlive their use.
    m_window->ViewFlag = [plan] { plan->ViewFlag(); };
    m_window->HighlightSection = [plan](int section) { plan->HighlightSection(section); };
    m_window->ClearMesh = [plan] { plan->ClearMesh(); };
    m_window->RedrawAll = [plan] { plan->RedrawGrid(); };
    plan->AttachSurveyEditor(this);
}

void TSectionEditorAdapter::FormCreate()
{
    m_window->FormCreate();
}

bool TSectionEditorAdapter::IsOpen()
{
    return m_window->isVisible();
}

// Showing runs the editor's FormShow; an open editor runs it again for the new section.
void TSectionEditorAdapter::Open()
{
    if (m_window->isVisible())
        m_window->FormShow();
    else
        m_window->show();
    m_window->raise();
}

void TSectionEditorAdapter::Refresh()
{
    // Cleared before FormShow so that it loads as at a first show; Open leaves the flag alone.
    m_window->Loaded = false;
    m_window->FormShow();
}
