#pragma once

class QScrollBar;

// The scroll bar of a view over a picture: for a picture extent larger than the panel the bar
// runs over the excess plus 16 pixels and keeps its relative position; otherwise it is disabled,
// and reset when the picture is smaller than the panel.
void FitScrollBar(QScrollBar* bar, int extent, int panel, int image);
