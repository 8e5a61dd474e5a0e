#pragma once

// The grid renderer's view state that the project and its settings file fill: the data
// rectangle stored in Surface.txt, the initial rectangle, the zoom factor and the switches.
// One program-wide instance; the plan-view renderer works on it.
struct TDrawMeshRect {
    long double Left = 0;     // MinX
    long double Top = 0;      // MinY
    long double Right = 0;    // MaxX
    long double Bottom = 0;   // MaxY
};

struct TDrawMeshFields {
    TDrawMeshRect DataRect;       // current view in the renderer's data coordinates
    TDrawMeshRect InitialRect;    // the view the renderer returns to
    double ZoomFactor = 1.0;      // 1.0 when not zoomed
    bool FirstLoaded = false;     // clear: the next show reads the data folder's Surface.csv
    bool Resized = false;
    bool SectionWindowOpen = false;
    bool ShowBlockFlags = false;
    bool HidePlanColours = false;
    bool HideDistanceMarks = false;
};

TDrawMeshFields& DrawMeshFields();
