/*
 * Frames a picture panel with two scroll bars and a status bar, then fits each bar to its axis
 * through one shared routine.
 */
#include "ViewScrollBars.h"

#include <QBoxLayout>
#include <QScrollBar>
#include <QStatusBar>

#include <cmath>

void FitScrollBar(QScrollBar* bar, int extent, int panel, int image)
{
    if (panel < extent) {
        // The ratio is read before setMaximum, which can clamp the value. Value 50 of 100 with
        // extent 400 and panel 284 gives maximum 132 and value 66.
        const double ratio = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
        bar->setMaximum(extent - panel + 16);
        bar->setValue(int(std::nearbyint(bar->maximum() * ratio)));
        bar->setEnabled(true);
    } else {
        // This tests the image widget, not the extent: with an image at least as large as the
        // panel, the disabled bar keeps its value.
        if (image < panel)
            bar->setValue(0);
        bar->setEnabled(false);
    }
}

void LayOutScrolledView(QWidget* form, QWidget* panel, QScrollBar* horz, QScrollBar* vert,
                        QStatusBar* status)
{
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(panel, 1);
    middle->addWidget(vert);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(middle, 1);
    layout->addWidget(horz);
    layout->addWidget(status);
}

void FitScrollBars(QScrollBar* horz, QScrollBar* vert, const QWidget* panel, const QWidget* image,
                   int width, int height)
{
    FitScrollBar(vert, height, panel->height(), image->height());
    FitScrollBar(horz, width, panel->width(), image->width());
}
