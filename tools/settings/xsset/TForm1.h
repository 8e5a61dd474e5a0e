#pragma once

#include "TPlotSetForm.h"

// xsset: the settings dialog of xsplot (time window and up to eight cross-sections chosen by
// their kilometre posts from Distance.txt).

namespace xsset {

class TForm1 : public veks::settings::TPlotSetForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

}  // namespace xsset
