#include "lonset/TForm1.h"

#include <QLabel>

namespace lonset {

TForm1::TForm1(bool secondBuild, QWidget* parent)
    : TPlotSetForm(Kind::Profiles, !secondBuild, parent)
{
    // The second build gives its two prompts more room.
    if (secondBuild) {
        Label11->setMinimumHeight(30);
        Label10->setMinimumHeight(44);
    }
}

}  // namespace lonset
