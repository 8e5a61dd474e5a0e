// The main window's side of the annotation layer: its files at save, open and tool start, the
// text entry a save commits, and the drawing-layer mode with its tool bar.

#include "TfrmMain.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "TDrawLayerSeam.h"
#include "TPlanViewSeam.h"

#include <QToolBar>

namespace {

TDrawLayerSeam* drawLayerOf(TPlanViewSeam* plan) { return plan ? plan->DrawLayer() : nullptr; }

}  // namespace

bool TfrmMain::SaveDrawData(const QString& path)
{
    TDrawLayerSeam* layer = drawLayerOf(m_plan.get());
    if (!layer)
        return true;
    QString error;
    if (layer->SaveDrawData(path, error))
        return true;
    // The old pair stays; the drawing still counts as unsaved.
    DrawDataChanged = true;
    ShowError(GetLangText(QStringLiteral("main"), QStringLiteral("str79")) + '\n' + error);
    return false;
}

void TfrmMain::LoadDrawData(const QString& path)
{
    TDrawLayerSeam* layer = drawLayerOf(m_plan.get());
    if (!layer)
        return;
    QString warning;
    layer->LoadDrawData(path, warning);
    if (!warning.isEmpty())
        ShowWarning(GetLangText(QStringLiteral("main"), QStringLiteral("str80")) + '\n' +
                    warning);
}

void TfrmMain::EndTextInput()
{
    if (TDrawLayerSeam* layer = drawLayerOf(m_plan.get()))
        layer->EndTextInput();
}

void TfrmMain::mDrawEditClick()
{
    TDrawLayerSeam* layer = drawLayerOf(m_plan.get());
    if (!layer)
        return;
    // Drawing on a hidden layer would show nothing.
    if (!Image4->isVisible())
        ToolButton63Click();
    layer->EnterDrawMode();
}
