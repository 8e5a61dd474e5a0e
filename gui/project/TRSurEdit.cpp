/*
 * Resets a project's view and editing settings and carries them to and from an ini file.
 * LoadFromFile and SaveToFile mirror each other: they go through the same sections and keys, so a
 * key added to one must be added to the other to survive a round trip. The grid division lives in
 * GenerateInfo, and the plan view's data rectangle in DrawMeshFields(), outside this object.
 * Modified is cleared by Reset, by a load and by a successful save; nothing here sets it.
 */
#include "TRSurEdit.h"

#include "DrawMeshFields.h"
#include "IniFile.h"
#include "TMeshGenerateInfo.h"

#include <cmath>

namespace {

// Section names shared by the reader and the writer. Renaming one makes the values in existing
// files unreachable, and they then read as defaults. OffsetX occurs in both BackImage and
// HorzEdit, so a key needs its section to be unambiguous.
const QString kMesh = QStringLiteral("meshGenerate");
const QString kImage = QStringLiteral("BackImage");
const QString kHorz = QStringLiteral("HorzEdit");
const QString kVert = QStringLiteral("VertEdit");
const QString kAttr = QStringLiteral("AttrEdit");
const QString kWizard = QStringLiteral("Wizard");

// Nearest integer with halves to the even one, as the rectangle is stored.
int roundEven(long double value)
{
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    const long double r = std::nearbyint(value);
    // Tested before the cast, because converting a NaN, an infinity or a value outside int's range
    // is undefined. The test is on the rounded value, so 2147483647.4 still passes.
    if (!std::isfinite(r) || r > 2147483647.0L || r < -2147483648.0L)
        return 0;
    return static_cast<int>(r);
}

}  // namespace

// GenerateInfo has to exist before the body runs, since Reset dereferences it.
TRSurEdit::TRSurEdit() : GenerateInfo(std::make_unique<TMeshGenerateInfo>())
{
    Reset();
}

// Defined here, where TMeshGenerateInfo is complete; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
TRSurEdit::~TRSurEdit() = default;

// These starting values differ from the ones LoadFromFile uses for absent keys: Scale is 1.0 here
// and 0 there, HorzScale 100.0 and 0, CursolArea 100 and 0.
void TRSurEdit::Reset()
{
    GenerateInfo->SetSplitNum(1);
    GenerateInfo->SetBlockNum(1);
    GenerateInfo->Block[0] = 1;
    Visible = 1;
    OffsetX = 0;
    OffsetY = 0;
    TuneX = 0;
    TuneY = 0;
    SizeX = 0;
    SizeY = 0;
    Scale = 1.0;
    Rotation = 0.0;
    Contrast = 0;
    HorzOffsetX = 0;
    HorzOffsetY = 0;
    HorzScale = 100.0;
    HorzRotation = 0.0;
    CurSection = 0;
    CurLine = 0;
    ViewSectNo1 = 0;
    ViewSlider1 = 0;
    ViewSectNo2 = 0;
    ViewSlider2 = 0;
    CursolArea = 100;
    EditAttr = 1;
    Modified = false;
}

// An empty path leaves everything as it was, Modified included. Visible is not stored in the file,
// so a load keeps its value.
void TRSurEdit::LoadFromFile(const QString& path)
{
    if (path.isEmpty())
        return;
    Modified = false;
    const IniFile ini(path);
    TMeshGenerateInfo& info = *GenerateInfo;
    int splitNum = ini.readInteger(kMesh, QStringLiteral("SplitNum"), 1);
    // An out-of-range count falls back to 1 and is not clamped: 10001 becomes 1, while 10000 is
    // accepted, and so is 0, which leaves the loop below nothing to read. The test comes before
    // SetSplitNum so that a huge claimed count never gets that far.
    if (splitNum < 0 || splitNum > MaxRanges)
        splitNum = 1;
    info.SetSplitNum(splitNum);
    int blockNum = ini.readInteger(kMesh, QStringLiteral("BlockNum"), 1);
    if (blockNum < 0 || blockNum > MaxBlocks)
        blockNum = 1;
    info.SetBlockNum(blockNum);
    // Keys count from 1 and arrays from 0, and the number is simply appended: range 3 reads
    // SplitP13, SplitP23, SplitID3 and Split3 into element 2.
    for (int n = 1; n <= splitNum; ++n) {
        const QString s = QString::number(n);
        info.SplitP1[n - 1] = ini.readFloat(kMesh, "SplitP1" + s, 0);
        info.SplitP2[n - 1] = ini.readFloat(kMesh, "SplitP2" + s, 0);
        info.SplitID[n - 1] = ini.readInteger(kMesh, "SplitID" + s, 0);
        info.Split[n - 1] = ini.readInteger(kMesh, "Split" + s, 1);
    }
    for (int n = 1; n <= blockNum; ++n)
        info.Block[n - 1] = ini.readInteger(kMesh, "Block" + QString::number(n), 1);

    OffsetX = ini.readInteger(kImage, QStringLiteral("OffsetX"), 0);
    OffsetY = ini.readInteger(kImage, QStringLiteral("OffsetY"), 0);
    TuneX = ini.readInteger(kImage, QStringLiteral("TuneX"), 0);
    TuneY = ini.readInteger(kImage, QStringLiteral("TuneY"), 0);
    SizeX = ini.readInteger(kImage, QStringLiteral("SizeX"), 0);
    SizeY = ini.readInteger(kImage, QStringLiteral("SizeY"), 0);
    Scale = ini.readFloat(kImage, QStringLiteral("Scale"), 0);
    Rotation = ini.readFloat(kImage, QStringLiteral("Rotation"), 0);
    RotBaseX = ini.readInteger(kImage, QStringLiteral("RotBaseX"), 0);
    RotBaseY = ini.readInteger(kImage, QStringLiteral("RotBaseY"), 0);
    Contrast = ini.readInteger(kImage, QStringLiteral("Contrast"), 0);
    FileName = ini.readString(kImage, QStringLiteral("FileName"), QString());

    HorzOffsetX = ini.readInteger(kHorz, QStringLiteral("OffsetX"), 0);
    HorzOffsetY = ini.readInteger(kHorz, QStringLiteral("OffsetY"), 0);
    HorzScale = ini.readFloat(kHorz, QStringLiteral("Scale"), 0);
    HorzRotation = ini.readFloat(kHorz, QStringLiteral("Rotation"), 0);
    CurSection = ini.readInteger(kHorz, QStringLiteral("CurSection"), 0);
    CurLine = ini.readInteger(kHorz, QStringLiteral("CurLine"), 0);
    // The rectangle is not a member of this object, so loading any TRSurEdit from a path
    // overwrites the one that DrawMeshFields() returns.
    TDrawMeshFields& view = DrawMeshFields();
    view.DataRect.Left = ini.readInteger(kHorz, QStringLiteral("MinX"), 0);
    view.DataRect.Top = ini.readInteger(kHorz, QStringLiteral("MinY"), 0);
    view.DataRect.Right = ini.readInteger(kHorz, QStringLiteral("MaxX"), 0);
    view.DataRect.Bottom = ini.readInteger(kHorz, QStringLiteral("MaxY"), 0);
    // InitialRect is not stored in the file; a load puts it back to these fixed bounds.
    view.InitialRect = TDrawMeshRect{201.5L, 10.0L, 558.5L, 420.0L};

    ViewSectNo1 = ini.readInteger(kVert, QStringLiteral("ViewSectNo1"), 0);
    ViewSlider1 = ini.readInteger(kVert, QStringLiteral("ViewSlider1"), 0);
    ViewSectNo2 = ini.readInteger(kVert, QStringLiteral("ViewSectNo2"), 0);
    ViewSlider2 = ini.readInteger(kVert, QStringLiteral("ViewSlider2"), 0);
    ViewDmPoint = ini.readInteger(kVert, QStringLiteral("ViewDmPoint"), 0);

    CursolArea = ini.readInteger(kAttr, QStringLiteral("CursolArea"), 0);
    EditAttr = ini.readInteger(kAttr, QStringLiteral("EditAttr"), 1);
    Value = ini.readFloat(kAttr, QStringLiteral("Value"), 1.0);
    WizStep = ini.readInteger(kWizard, QStringLiteral("WizStep"), 1);
    // Flags are stored as integers: any nonzero number reads as true, and SaveToFile writes 1 or
    // 0.
    MeshGenerated = ini.readInteger(kWizard, QStringLiteral("MeshGenerated"), 0) != 0;
    DrawLayerVisible = ini.readInteger(kWizard, QStringLiteral("DrawLayerVisible"), 1) != 0;
}

// An empty path counts as success although nothing is written, and Modified then keeps its value.
bool TRSurEdit::SaveToFile(const QString& path)
{
    if (path.isEmpty())
        return true;
    IniFile ini(path);
    // Every key goes to the model first; the file is written once, at the end.
    IniFile::WriteScope scope(ini);
    // Remembers the first failure: && short-circuits, so once a write has failed the later ones
    // are not attempted.
    bool ok = true;
    auto putInt = [&](const QString& section, const QString& key, int value) {
        ok = ok && ini.writeInteger(section, key, value);
    };
    auto putReal = [&](const QString& section, const QString& key, double value) {
        ok = ok && ini.writeFloat(section, key, value);
    };
    const TMeshGenerateInfo& info = *GenerateInfo;
    putInt(kMesh, QStringLiteral("SplitNum"), info.SplitNum());
    putInt(kMesh, QStringLiteral("BlockNum"), info.BlockNum());
    for (int n = 1; n <= info.SplitNum(); ++n) {
        const QString s = QString::number(n);
        putReal(kMesh, "SplitP1" + s, info.SplitP1[n - 1]);
        putReal(kMesh, "SplitP2" + s, info.SplitP2[n - 1]);
        putInt(kMesh, "SplitID" + s, info.SplitID[n - 1]);
        putInt(kMesh, "Split" + s, info.Split[n - 1]);
    }
    for (int n = 1; n <= info.BlockNum(); ++n)
        putInt(kMesh, "Block" + QString::number(n), info.Block[n - 1]);

    putInt(kImage, QStringLiteral("OffsetX"), OffsetX);
    putInt(kImage, QStringLiteral("OffsetY"), OffsetY);
    putInt(kImage, QStringLiteral("TuneX"), TuneX);
    putInt(kImage, QStringLiteral("TuneY"), TuneY);
    putInt(kImage, QStringLiteral("SizeX"), SizeX);
    putInt(kImage, QStringLiteral("SizeY"), SizeY);
    putReal(kImage, QStringLiteral("Scale"), Scale);
    putReal(kImage, QStringLiteral("Rotation"), Rotation);
    putInt(kImage, QStringLiteral("RotBaseX"), RotBaseX);
    putInt(kImage, QStringLiteral("RotBaseY"), RotBaseY);
    putInt(kImage, QStringLiteral("Contrast"), Contrast);
    ok = ok && ini.writeString(kImage, QStringLiteral("FileName"), FileName);

    putInt(kHorz, QStringLiteral("OffsetX"), HorzOffsetX);
    putInt(kHorz, QStringLiteral("OffsetY"), HorzOffsetY);
    putReal(kHorz, QStringLiteral("Scale"), HorzScale);
    putReal(kHorz, QStringLiteral("Rotation"), HorzRotation);
    putInt(kHorz, QStringLiteral("CurSection"), CurSection);
    putInt(kHorz, QStringLiteral("CurLine"), CurLine);
    const TDrawMeshFields& view = DrawMeshFields();
    // The file holds whole numbers, so the fraction is lost on a round trip: 12.7 comes back as
    // 13. A bound that does not fit an int is stored as 0.
    putInt(kHorz, QStringLiteral("MinX"), roundEven(view.DataRect.Left));
    putInt(kHorz, QStringLiteral("MinY"), roundEven(view.DataRect.Top));
    putInt(kHorz, QStringLiteral("MaxX"), roundEven(view.DataRect.Right));
    putInt(kHorz, QStringLiteral("MaxY"), roundEven(view.DataRect.Bottom));

    putInt(kVert, QStringLiteral("ViewSectNo1"), ViewSectNo1);
    putInt(kVert, QStringLiteral("ViewSlider1"), ViewSlider1);
    putInt(kVert, QStringLiteral("ViewSectNo2"), ViewSectNo2);
    putInt(kVert, QStringLiteral("ViewSlider2"), ViewSlider2);
    putInt(kVert, QStringLiteral("ViewDmPoint"), ViewDmPoint);

    putInt(kAttr, QStringLiteral("CursolArea"), CursolArea);
    putInt(kAttr, QStringLiteral("EditAttr"), EditAttr);
    putReal(kAttr, QStringLiteral("Value"), Value);
    putInt(kWizard, QStringLiteral("WizStep"), WizStep);
    putInt(kWizard, QStringLiteral("MeshGenerated"), MeshGenerated ? 1 : 0);
    putInt(kWizard, QStringLiteral("DrawLayerVisible"), DrawLayerVisible ? 1 : 0);
    // commit stands first so that it runs even when an earlier write failed; the save succeeds
    // only if both went well. After a failure Modified is left alone, so unsaved changes stay
    // marked.
    ok = scope.commit() && ok;
    if (ok)
        Modified = false;
    return ok;
}
