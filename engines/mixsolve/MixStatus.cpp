/*
 * Prints the clock, the boundary values and the settings of a run as a block of text.
 * PrintStatusBlock reads the language once from r.io.english, lets EnglishValues or JapaneseValues
 * write the numbers, then prints the option texts that the matching Switches function has chosen.
 * The order of the option lines is held in PrintStatusBlock for both languages, while the layout
 * of the numbers differs between them. Lines about the moving bed appear just when ICAL is 2, the
 * test by which MixStep runs the sediment pass.
 */
#include "MixStatus.h"

#include "DisplayText.h"
#include "FixedFormat.h"
#include "MixState.h"

#include <ostream>
#include <string>

namespace veks::mixsolve {

namespace {

// Each unit text is six characters long, the blank one too, so that a second label on the line
// starts in the same column whatever unit precedes it.
constexpr const char* kSeconds = " s    ";
constexpr const char* kDischarge = " m3/s ";
constexpr const char* kMetres = " m    ";
constexpr const char* kNoUnit = "      ";

// Callers pass labels already padded to one length, so the numbers line up without padding here; a
// new label must put its '=' in the same column.
std::string English(const char* label, double value, const char* unit = "")
{
    return std::string(label) + engines::FormatFixed(value, 17, 7) + unit;
}

// The label goes through FormatDisplayText because the byte count of Japanese text is not its
// width on screen.
std::string Japanese(const char* label, double value, const char* unit)
{
    return engines::FormatDisplayText(label, 17) + engines::FormatFixed(value, 15, 5) + unit;
}

// Extends the single form: 17 for the label, 15 for the value and 6 for the unit put the second
// label after 38 columns, as long as the texts fit.
std::string Japanese(const char* label1, double value1, const char* unit1, const char* label2,
                     double value2, const char* unit2)
{
    return Japanese(label1, value1, unit1) + engines::FormatDisplayText(label2, 17)
           + engines::FormatFixed(value2, 15, 7) + unit2;
}

// Takes off ZSHIFT and adds SLOPE over half of DXDOWN: ZDOWN 12, ZSHIFT 10, SLOPE 0.001 and DXDOWN
// 4 give 12 - 10 + 0.002 = 2.002.
double DownstreamLevel(const MixRun& r)
{
    return r.ZDOWN - r.ZSHIFT + 0.5 * r.SLOPE * r.DXDOWN;
}

void EnglishValues(const MixRun& r, std::ostream& out)
{
    const MixParams& p = r.p;
    const bool bed = p.ICAL == 2;
    out << English(" Present calculation time                   =", p.TIME, kSeconds) << '\n';
    if (bed)
        out << English(" Start time of bed deformation              =", p.TBED, kSeconds) << '\n';
    out << English(" End time                                   =", p.TEND, kSeconds) << '\n'
        << English(" Water discharge at upstream end            =", r.QIN, kDischarge) << '\n'
        << English(" Time step of flow                          =", p.DT, kSeconds) << '\n'
        << English(" Water level at downstream end              =", DownstreamLevel(r), kMetres)
        << '\n'
        << English(" Initial bed slope                          =", r.SLOPE) << '\n'
        << English(" Coefficient for secondary flow             =", p.CSEC) << '\n';
    if (!bed)
        return;
    out << English(" Thickness of exchange layer                =", p.EM, kMetres) << '\n'
        << English(" (Supplied)/(Equilibrium sediment discharge)=", p.QSRATIO) << '\n'
        << English(" (dt of bed deformation)/(dt of flow)       =", p.DTRATIO) << '\n';
}

void JapaneseValues(const MixRun& r, std::ostream& out)
{
    const MixParams& p = r.p;
    const bool bed = p.ICAL == 2;
    out << Japanese("現在の計算時間=", p.TIME, kSeconds) << '\n';
    if (bed)
        out << Japanese("河床変動開始時間=", p.TBED, kSeconds) << '\n';
    out << Japanese("計算終了時間=", p.TEND, kSeconds, "供給流量=", r.QIN, kDischarge) << '\n'
        << Japanese("dt=", p.DT, kSeconds, "下流端水位=", DownstreamLevel(r), kMetres) << '\n';
    // Without a moving bed N* shares its line with the slope; otherwise the slope stands alone and
    // N* is paired with the exchange layer.
    if (!bed) {
        out << Japanese("N*=", p.CSEC, kNoUnit, "初期河床勾配=", r.SLOPE, kNoUnit) << '\n';
        return;
    }
    out << engines::FormatDisplayText("初期河床勾配=", 17) + engines::FormatFixed(r.SLOPE, 15, 5)
        << '\n'
        << Japanese("N*=", p.CSEC, kNoUnit, "交換層厚さ=", p.EM, kMetres) << '\n'
        << Japanese("供給/平衡土砂量=", p.QSRATIO, kNoUnit, "河床dt/流れdt=", p.DTRATIO, kNoUnit)
        << '\n';
}

// Both functions below fill this by position, and the members share one type, so a changed order
// would still compile but print texts on the wrong lines.
struct Switches {
    const char* calculation;
    const char* transport;
    const char* material;
    const char* density;
    const char* height;
    const char* rigid;
};

Switches EnglishSwitches(const MixParams& p)
{
    return {p.ICAL == 1 ? "Type of calculation: Flow calculation only"
                        : "Type of calculation: Bed deformation",
            p.ISUS == 1 ? "Type of sediment transport: Bed load only"
                        : "Type of sediment transport: Bed load + Suspended load",
            p.IBED == 1 ? "Bed material: Uniform" : "Bed material: Non-uniform",
            p.IVEGD == 1 ? "Vegetation density data: In use" : "Vegetation density data: Not in use",
            p.IVEGH == 1 ? "Vegetation height data: In use" : "Vegetation height data: Not in use",
            p.IRIGID == 1 ? "Rigid bed height data: In use" : "Rigid bed height data: Not in use"};
}

Switches JapaneseSwitches(const MixParams& p)
{
    return {p.ICAL == 1 ? "計算の種類：流れの計算のみ（河床変動は計算しません）"
                        : "計算の種類：河床変動計算",
            p.ISUS == 1 ? "流砂形態：掃流砂のみ" : "流砂形態：掃流砂 + 浮遊砂",
            p.IBED == 1 ? "河床材料の種類：一様砂" : "河床材料の種類：混合砂",
            p.IVEGD == 1 ? "植生密生度データを使用しています。"
                         : "植生密生度データを使用していません。",
            p.IVEGH == 1 ? "植生高さデータを使用しています。" : "植生高さデータを使用していません。",
            p.IRIGID == 1 ? "固定高さデータを使用しています。"
                          : "固定床高さデータを使用していません。"};
}

}  // namespace

void PrintStatusBlock(const MixRun& r, std::ostream& out)
{
    const bool english = r.io.english;
    out << '\n'
        << ' ' << (english ? "Non-uniform sediment model Ver.1" : "混合砂モデル Ver.1") << "\n\n";
    if (english)
        EnglishValues(r, out);
    else
        JapaneseValues(r, out);
    const Switches s = english ? EnglishSwitches(r.p) : JapaneseSwitches(r.p);
    const bool bed = r.p.ICAL == 2;
    out << '\n' << ' ' << s.calculation << '\n';
    if (bed)
        out << ' ' << s.transport << '\n' << ' ' << s.material << '\n';
    out << ' ' << s.density << '\n' << ' ' << s.height << '\n';
    if (bed)
        out << ' ' << s.rigid << '\n';
    out << "\n\n";
}

}  // namespace veks::mixsolve
