/*
 * Turns the computational-section editor into a viewer: the base constructor takes the view-only
 * flag and the viewer's own chart parameters, and the body then narrows the left panel and hides
 * three tool buttons.
 */
#include "TfrmCalcdataView.h"

#include <QFrame>
#include <QToolButton>

namespace {

constexpr int LeftPanelWidth = 153;

}  // namespace

TfrmCalcdataView::TfrmCalcdataView(QWidget* parent)
    : TfrmCalcdataEdit(QStringLiteral("frmCalcdataView"), TSectionChartParams::CalcdataView(),
                       QStringLiteral("CalcdataView"), true, parent)
{
    setWindowTitle(QStringLiteral("横断図表示（編集不可）"));
    m_loadKeys = {"str4", "str5", "str6", "str7"};
    m_headerUnit.clear();
    Panel1->setFixedWidth(LeftPanelWidth);
    for (QToolButton* button : {ToolButton1, ToolButton13, ToolButton15})
        HideToolButton(button);
}
