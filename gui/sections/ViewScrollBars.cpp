#include "ViewScrollBars.h"

#include <QScrollBar>

#include <cmath>

void FitScrollBar(QScrollBar* bar, int extent, int panel, int image)
{
    if (panel < extent) {
        const double ratio = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
        bar->setMaximum(extent - panel + 16);
        bar->setValue(int(std::nearbyint(bar->maximum() * ratio)));
        bar->setEnabled(true);
    } else {
        if (image < panel)
            bar->setValue(0);
        bar->setEnabled(false);
    }
}
