#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// The settings every viewer window shares, kept per user in QSettings("Wyl", "Vanteo") as
// text: integers in decimal, reals with up to 15 digits and ".", booleans "0" and "-1".
// A window loads them when it is made; the options dialog and the window's end store them.
struct TVanteoSettings {
    int ScaleSelect = 3;
    double GraphZoomPar = 2.359;
    double PrintZoomPar = 23.5;
    int StrRotDirect = 0;
    int StrBasePoint = 8;
    int PrintOffsetX = 0;
    int PrintOffsetY = 0;
    int PrintAbsZero = 1;
    double AspectRatioY = 1.0;
    int ClipBordForm = 0;
    bool JustSizeArea = false;
    bool RememberForm = false;
    bool ErrorLogShow = true;
    bool ExportMenuSw = false;
    double AnimetonTerm = 0.5;   // seconds per animation frame
    bool AnimetonLoop = false;
    int PlotPriority = 0;
    int FileExtIndex = 0;
    int ZoomRatioMax = 2;
    bool Sy2Ka_Switch = false;
    int BackGroundCl = 16777215; // blue * 65536 + green * 256 + red
    bool AcrbatVector = true;

    // The window's place and outer size, kept while RememberForm is set.
    QRect ScreenSize{0, 0, 720, 588};

    // The defaults for a printer of this many dots per inch.
    static TVanteoSettings Defaults(double printerResolution);

    // Reads every value; a missing one is stored with its default, an unreadable one keeps its
    // default and its name goes into unreadable.
    void Load(QStringList& unreadable);
    void Save() const;
    // The place and size, stored only while RememberForm is set.
    void SaveScreenSize() const;
};

// The settings of the whole process: the last ones any window loaded or changed.
TVanteoSettings& VanteoSettings();
