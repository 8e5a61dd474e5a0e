#include "TSectionEditorAdapter.h"

#include "TfrmYokodanEdit.h"

TSectionEditorAdapter::TSectionEditorAdapter() : m_window(std::make_unique<TfrmYokodanEdit>()) {}

TSectionEditorAdapter::~TSectionEditorAdapter() = default;

QWidget* TSectionEditorAdapter::Window()
{
    return m_window.get();
}

void TSectionEditorAdapter::Bind(TRProject& project, QTimer* TimerX, QComboBox* ComboBox4,
                                 TPlanViewSeam*)
{
    m_window->Project = &project;
    m_window->TimerX = TimerX;
    m_window->UnitBox = ComboBox4;
}

void TSectionEditorAdapter::FormCreate()
{
    m_window->FormCreate();
}
