/*
 * Implements the editor seam with a plain named form and logs Bind, FormCreate, Open and Refresh
 * in Calls, in call order.
 */
#include "TSectionEditorPlaceholder.h"

#include "TPlaceholderForm.h"

TSectionEditorPlaceholder::TSectionEditorPlaceholder()
    : m_window(std::make_unique<TPlaceholderForm>(QStringLiteral("TfrmYokodanEdit")))
{
}

TSectionEditorPlaceholder::~TSectionEditorPlaceholder() = default;

QWidget* TSectionEditorPlaceholder::Window()
{
    return m_window.get();
}

void TSectionEditorPlaceholder::Bind(TRProject&, QTimer*, QComboBox*, TPlanViewSeam*)
{
    Calls << QStringLiteral("Bind");
}

void TSectionEditorPlaceholder::FormCreate()
{
    Calls << QStringLiteral("FormCreate");
}

bool TSectionEditorPlaceholder::IsOpen()
{
    // Reads the real form's visibility; Open only logs, so calling it does not make this true.
    return m_window->isVisible();
}

void TSectionEditorPlaceholder::Open()
{
    Calls << QStringLiteral("Open");
}

void TSectionEditorPlaceholder::Refresh()
{
    Calls << QStringLiteral("Refresh");
}
