#pragma once

#include "TPlotSetForm.h"

// lonset: the settings dialog of lonplot (time window and up to four profiles), and its
// second build lonset2, whose language step keeps the fonts.

namespace lonset {

class TForm1 : public veks::settings::TPlotSetForm {
    Q_OBJECT
public:
    explicit TForm1(bool secondBuild = false, QWidget* parent = nullptr);
};

}  // namespace lonset
