#pragma once

class QScrollBar;
class QStatusBar;
class QWidget;

// The scroll bar of a view over a picture: for a picture extent larger than the panel the bar
// runs over the excess plus 16 pixels and keeps its relative position; otherwise it is disabled,
// and reset when the picture is smaller than the panel.
void FitScrollBar(QScrollBar* bar, int extent, int panel, int image);

// The frame of a view over a picture: the panel with the vertical bar at its right, the
// horizontal bar and the status bar below, all filling the form.
void LayOutScrolledView(QWidget* form, QWidget* panel, QScrollBar* horz, QScrollBar* vert,
                        QStatusBar* status);

// Both bars of such a view for a picture of the given extent.
void FitScrollBars(QScrollBar* horz, QScrollBar* vert, const QWidget* panel, const QWidget* image,
                   int width, int height);
