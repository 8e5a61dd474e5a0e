#pragma once

#include <QString>
#include <memory>
#include <vector>

class TMeshGenerateInfo;

// View and editing settings of a project (Surface.txt): grid division, plan-view position and
// zoom, section-view positions, attribute painting, wizard step and the background image being
// edited. The project owns one as SurEdit; each background image is described by one too.
class TRSurEdit {
public:
    TRSurEdit();
    ~TRSurEdit();
    TRSurEdit(const TRSurEdit&) = delete;
    TRSurEdit& operator=(const TRSurEdit&) = delete;

    std::unique_ptr<TMeshGenerateInfo> GenerateInfo;
    int Visible = 0;        // background image shown (1) or hidden (0)
    int OffsetX = 0;
    int OffsetY = 0;
    int TuneX = 0;
    int TuneY = 0;
    int SizeX = 0;
    int SizeY = 0;
    double Scale = 0;
    int RotBaseX = 0;
    int RotBaseY = 0;
    double Rotation = 0;
    int Contrast = 0;
    QString FileName;       // picture file name in the data folder
    int HorzOffsetX = 0;
    int HorzOffsetY = 0;
    double HorzScale = 0;   // plan-view zoom [%]
    double HorzRotation = 0;
    int CurSection = 0;     // 1-based, 0 none
    int CurLine = 0;        // 1-based, 0 none
    int ViewSectNo1 = 0;
    int ViewSlider1 = 0;
    int ViewSectNo2 = 0;
    int ViewSlider2 = 0;
    int ViewDmPoint = 0;
    int CursolArea = 0;
    int EditAttr = 0;
    double Value = 0;
    bool Modified = false;
    int WizStep = 0;
    bool MeshGenerated = false;
    bool DrawLayerVisible = false;

    // Range and block counts above these are refused when reading: far above any river's
    // sections and blocks, and small enough that a file claiming them loads and saves at once.
    static constexpr int MaxRanges = 10000;
    static constexpr int MaxBlocks = 10000;

    void Reset();
    // Reads Surface.txt; a missing file gives every key its read default.
    void LoadFromFile(const QString& path);
    // Writes Surface.txt, keeping keys it does not know; false when it could not be written.
    bool SaveToFile(const QString& path);
};

// One entry of the project's background-image list: the picture's file name and its settings.
struct TBackImageEntry {
    QString Name;
    std::unique_ptr<TRSurEdit> Image;
};
using TBackImageList = std::vector<TBackImageEntry>;
