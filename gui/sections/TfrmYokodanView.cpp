/*
 * Turns the survey-section editor into a viewer purely through the base constructor's arguments, a
 * fixed size for the window and its left panel, and three hidden tool buttons; it overrides no
 * behaviour.
 */
#include "TfrmYokodanView.h"

#include <QFrame>
#include <QToolButton>

namespace {

constexpr int FormWidth = 760;
constexpr int FormHeight = 572;
constexpr int LeftPanelWidth = 145;

}  // namespace

TfrmYokodanView::TfrmYokodanView(QWidget* parent)
    : TfrmYokodanEdit(QStringLiteral("frmYokodanView"), TSectionChartParams::YokodanView(),
                      QStringLiteral("YokodanView"), true, true, parent)
{
    setWindowTitle(QStringLiteral("横断図(編集機能なし)ー横断表示"));
    resize(FormWidth, FormHeight);
    Panel1->setFixedWidth(LeftPanelWidth);
    for (QToolButton* button : {ToolButton1, ToolButton13, ToolButton15})
        HideToolButton(button);
}
