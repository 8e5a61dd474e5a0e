/*
 * Builds the run state of mixsolve from its input files. Parameters, grid size and the count of
 * grain classes come first, because the arrays are sized by them; only then are the node rows read
 * and turned into cells. The hydrograph and the attached fields follow, since they need the datum,
 * slope and bed of the prepared grid. Values out of range are reported through the reader of their
 * file. A restart, where asked for, is read last and handed back to the caller.
 */
#include "MixInput.h"

#include "EngineSettings.h"
#include "GridFile.h"
#include "HydrographTable.h"
#include "InputError.h"
#include "ItemReader.h"
#include "MixGrid.h"
#include "MixSections.h"
#include "MixState.h"
#include "MixTexts.h"
#include "PositionalCaseFile.h"

#include <cmath>
#include <ostream>

namespace veks::mixsolve {

using engines::Item;
using engines::ItemReader;
using engines::PositionalCaseFile;

namespace {

constexpr int kMaxHydrographRows = 10000;

// Reports a failed time check on the console and then as a failure at the given line of the file.
// The callers phrase ok as !(a < b), so a NaN start or end time passes here and is left to the
// finite check in ReadMixParameters.
void TimeCheck(const PositionalCaseFile& file, int line, bool ok, const char* text,
               std::ostream& console)
{
    if (ok)
        return;
    console << '\n' << ' ' << text << '\n' << '\n';
    file.fail(line, text);
}

constexpr int kMaxClasses = 100;
constexpr int kMaxLayers = 1000;
// Values of the deposit-layer store (nodes x classes x layers, 8 bytes each): 80 MB.
constexpr long long kMaxLayerValues = 10000000;
// A node flag is written as an integer of at most 15 characters.
constexpr double kMaxNodeFlag = 1.0e14;

void CheckSwitches(const PositionalCaseFile& file, const MixParams& p)
{
    file.require(2, p.ICAL == 1 || p.ICAL == 2, "the type of calculation is 1 or 2");
    file.require(16, p.IBED == 1 || p.IBED == 2, "the bed material is 1 or 2");
    file.require(17, p.ISUS == 1 || p.ISUS == 2, "the type of sediment transport is 1 or 2");
    // With uniform sand the layer counts of the file are replaced later, so they are checked for
    // grain classes only. NL is tested first because it bounds NBINI.
    if (p.IBED != 2)
        return;
    file.require(23, p.NL >= 1 && p.NL <= kMaxLayers,
                 "the number of deposit layers must be between 1 and 1000");
    file.require(24, p.NBINI >= 1 && p.NBINI <= p.NL,
                 "the initial number of deposit layers must be between 1 and the number of layers");
}

// The answer also sets the place of the grain-class file in the attached list: second when section
// data are in use, else first.
bool SectionDataInUse(const MixParams& p)
{
    return p.IRIGID == 1 || p.IVEGD == 1 || p.IVEGH == 1;
}

// The attached file of line 7 on of the settings file.
ItemReader OpenAttached(const engines::EngineSettings& files, const std::string& workDir,
                        std::size_t index, const std::string& settingsPath, const char* what)
{
    if (index >= files.attached.size() || files.attached[index].empty())
        throw engines::InputError(settingsPath + ": line " + std::to_string(7 + index)
                                  + " must name the " + what + " file");
    return ItemReader::FromFile(engines::ResolvePath(workDir, files.attached[index]));
}

void ReadClassCount(ItemReader& file, MixRun& r)
{
    const int nk = file.readInt();
    if (nk < 1 || nk > kMaxClasses)
        file.fail("the number of grain classes must be between 1 and 100");
    r.NK = nk;
}

// The per-cell fields of the attached files and their completion at the ends and banks.
void ApplySectionData(MixRun& r, const std::vector<Section>& sections)
{
    const SectionSpreader spreader(sections, r);
    MixArrays& a = r.a;
    if (r.p.IVEGD == 1) {
        spreader.spread(0, a.VEGE);
        CopyEndsAndBanks(r, a.VEGE);
    }
    if (r.p.IVEGH == 1) {
        spreader.spread(1, a.VEGEH);
        CopyEndsAndBanks(r, a.VEGEH);
    }
    if (r.p.IRIGID == 1) {
        spreader.spread(2, a.ZBROCK);
        // The end cells keep their neighbour's distance between bed and ZBROCK. Only a difference
        // of ZB enters, so its shift cancels and these values stay on the file's datum until the
        // last loop shifts them. With ZB 105.02 and 105.00 and ZBROCK(2, j) = 3.00, ZBROCK(1, j)
        // becomes 3.02.
        for (int j = 2; j <= r.NY - 1; ++j) {
            a.ZBROCK(1, j) = a.ZB(1, j) - a.ZB(2, j) + a.ZBROCK(2, j);
            a.ZBROCK(r.NX, j) = a.ZB(r.NX, j) - a.ZB(r.NI, j) + a.ZBROCK(r.NI, j);
        }
        CopyBanks(r, a.ZBROCK);
        for (double& z : a.ZBROCK.values())
            z += r.ZSHIFT;
    }
}

void ApplyGrainClasses(MixRun& r, const std::vector<Section>& sections)
{
    const SectionSpreader spreader(sections, r);
    MixArrays& a = r.a;
    Array2 field;
    field.allocate(r.NX, r.NY);
    for (int set = 0; set < 2; ++set) {
        Array4& target = set == 0 ? a.FM : a.FT;
        for (int l = 1; l <= r.NK; ++l) {
            // The columns of FM come first, then those of FT: with NK = 3, class 2 of FT is column
            // 4, counted from 0.
            spreader.spread(set * r.NK + l - 1, field);
            CopyEndsAndBanks(r, field);
            for (int i = 1; i <= r.NX; ++i)
                for (int j = 1; j <= r.NY; ++j)
                    target(i, j, l) = field(i, j);
        }
        // Scales the fractions of each cell to a sum of 1, so only their ratios count: 20, 30 and
        // 50 become 0.2, 0.3 and 0.5.
        for (int i = 1; i <= r.NX; ++i) {
            for (int j = 1; j <= r.NY; ++j) {
                double sum = 0.0;
                for (int l = 1; l <= r.NK; ++l)
                    sum += target(i, j, l);
                for (int l = 1; l <= r.NK; ++l)
                    target(i, j, l) /= sum;
            }
        }
    }
    // The mean diameter, weighted by FM, replaces the uniform one; it needs the scaled fractions
    // and DI already set. Diameters 0.001 and 0.003 with fractions 0.25 and 0.75 give 0.0025.
    for (int i = 1; i <= r.NX; ++i) {
        for (int j = 1; j <= r.NY; ++j) {
            a.DM(i, j) = 0.0;
            for (int l = 1; l <= r.NK; ++l)
                a.DM(i, j) += a.DI[l] * a.FM(i, j, l);
        }
    }
}

}  // namespace

// The two time comparisons run while reading, the other checks once all values are in. For uniform
// sand NK, NL and NBINI get fixed values; with grain classes NK is not set here but comes from the
// grain-class file.
void ReadMixParameters(const PositionalCaseFile& file, MixRun& r, const MixTexts& texts,
                       std::ostream& console)
{
    MixParams& p = r.p;
    file.header(1);
    p.ICAL = file.integer(2);
    p.ISTART = file.integer(3);
    p.TIME = file.real(4);
    p.TBED = file.real(5);
    // Type 1 replaces the bed start time of the file with 1e10, so that entry is not compared with
    // the start time.
    if (p.ICAL == 1)
        p.TBED = 1.0e10;
    else
        TimeCheck(file, 5, !(p.TBED < p.TIME), texts.bedStartTooEarly(), console);
    p.TEND = file.real(6);
    TimeCheck(file, 6, !(p.TEND < p.TIME), texts.endTooEarly(), console);
    p.DT = file.real(7);
    p.DTOUT = file.real(8);
    p.DTDISP = file.real(9);
    file.header(10);
    p.CSEC = file.real(11);
    p.DUNI = file.real(12);
    p.IVEGD = file.integer(13);
    p.IVEGH = file.integer(14);
    file.header(15);
    p.IBED = file.integer(16);
    p.ISUS = file.integer(17);
    p.IPICK = file.integer(18);
    p.IRIGID = file.integer(19);
    p.QSRATIO = file.real(20);
    p.DTRATIO = file.real(21);
    p.EM = file.real(22);
    p.NL = file.integer(23);
    p.NBINI = file.integer(24);

    file.require(4, std::isfinite(p.TIME) && std::isfinite(p.TEND),
            "the start and end times must be numbers");
    file.require(7, p.DT > 0.0 && std::isfinite(p.DT), "the time step must be greater than 0");
    file.require(8, p.DTOUT > 0.0, "the output interval must be greater than 0");
    file.require(12, p.DUNI > 0.0 && std::isfinite(p.DUNI),
            "the grain diameter must be greater than 0");
    file.require(21, p.DTRATIO > 0.0 && std::isfinite(p.DTRATIO),
            "the ratio of the time steps must be greater than 0");
    // A step too small for the clock's magnitude would leave the clock where it is.
    const double step = p.DTRATIO * p.DT;
    // Both ends are tested because the gap between neighbouring doubles grows with magnitude: near
    // 1e9 it is about 1.2e-7, so a step of 1e-8 would be rounded away. No time in between is
    // larger in size than both ends.
    file.require(7, p.TIME + step > p.TIME && p.TEND + step > p.TEND,
            "the time step is too small to move the clock between the start and end times");
    file.require(22, p.ICAL == 1 || (p.EM > 0.0 && std::isfinite(p.EM)),
            "the thickness of the exchange layer must be greater than 0");
    CheckSwitches(file, p);
    if (p.IBED == 2)
        return;
    r.NK = 1;
    p.NL = 5;
    p.NBINI = 3;
}

void ReadMixGridSize(ItemReader& file, MixRun& r)
{
    const auto [ni, nj] = engines::ReadGridSize(file);
    if (ni < 3)
        file.fail("a grid needs at least 3 node rows along the river");
    r.NI = ni;
    r.NJ = nj;
    // One cell per gap between nodes plus one at each end: 21 by 11 nodes give NX = 22 and NY =
    // 12.
    r.NX = ni + 1;
    r.NY = nj + 1;
}

void ReadMixGridNodes(ItemReader& file, MixRun& r)
{
    file.read(2);
    const std::optional<std::string> captions = file.readLine();
    if (!captions)
        file.fail("the column captions are missing");
    std::string line = *captions;
    // Padding to 91 characters, the end of the second cut (76 + 15), keeps substr from throwing on
    // a short line and gives both captions their full width.
    line.resize(std::max<std::size_t>(line.size(), 91), ' ');
    r.captions[0] = line.substr(60, 15);
    r.captions[1] = line.substr(76, 15);
    MixArrays& a = r.a;
    engines::ReadGridNodeRows(
        file, r.NI, r.NJ, 7, [&](int i, int j, const std::vector<Item>& row) {
            a.TE1(i, j) = file.toReal(row[2]);
            a.TE2(i, j) = file.toReal(row[3]);
            a.TE3(i, j) = file.toReal(row[4]);
            a.TE4(i, j) = file.toReal(row[5]);
            a.NTE1(i, j) = file.toReal(row[6]);
            // The negated comparison on the roughness also turns away a NaN, as does the one on
            // the flag below.
            if (!std::isfinite(a.TE1(i, j)) || !std::isfinite(a.TE2(i, j))
                || !std::isfinite(a.TE3(i, j)) || !(a.TE4(i, j) >= 0.0))
                file.fail("a node needs finite coordinates and a roughness of 0 or more");
            if (!(std::fabs(a.NTE1(i, j)) < kMaxNodeFlag))
                file.fail("a node flag must lie between -1e14 and 1e14");
        });
}

void ReadMixHydrograph(ItemReader& file, MixRun& r)
{
    engines::HydrographTable table =
        engines::ReadHydrographTableRealInterval(file, kMaxHydrographRows);
    r.NHQ = table.rows;
    r.DTHQ = table.exactInterval;
    // A single row has no interval to check; TableValue returns it without using DTHQ.
    if (r.NHQ > 1 && !(r.DTHQ > 0.0 && std::isfinite(r.DTHQ)))
        file.fail("the time between rows must be greater than 0");
    r.a.ZDO = std::move(table.level);
    r.a.QUP = std::move(table.flow);
    // Moves the levels to the grid's datum and from the last node row to cell row NX, half a
    // spacing farther down the slope. With ZSHIFT = 95, DXDOWN = 20 and SLOPE = 0.001, a level of
    // 6.00 becomes 100.99. PrepareMixGrid must have run.
    for (int k = 1; k <= r.NHQ; ++k)
        r.a.ZDO[k] += r.ZSHIFT - r.DXDOWN * r.SLOPE * 0.5;
    r.ZDOWN = r.a.ZDO[1];
    r.QIN = r.a.QUP[1];
}

std::optional<FlowRestart> PrepareMixRun(MixRun& r, const engines::EngineSettings& files,
                                         const std::string& workDir, const MixTexts& texts,
                                         std::ostream& console)
{
    using engines::ResolvePath;
    const PositionalCaseFile param =
        PositionalCaseFile::FromFile(ResolvePath(workDir, files.paramFile));
    ItemReader grid = ItemReader::FromFile(ResolvePath(workDir, files.gridFile));
    ItemReader hydro = ItemReader::FromFile(ResolvePath(workDir, files.hydroFile));
    ReadMixGridSize(grid, r);
    ReadMixParameters(param, r, texts, console);
    const std::string settingsPath = ResolvePath(workDir, "mixsolve.set");
    const bool sectionData = SectionDataInUse(r.p);
    std::optional<ItemReader> sectionFile;
    if (sectionData)
        sectionFile = OpenAttached(files, workDir, 0, settingsPath, "section-data");
    // The grain classes are read before anything is sized by their count.
    std::vector<Section> grains;
    std::vector<double> diameters;
    if (r.p.IBED == 2) {
        ItemReader grainFile =
            OpenAttached(files, workDir, sectionData ? 1 : 0, settingsPath, "grain-class");
        ReadClassCount(grainFile, r);
        grains = ReadGrainClasses(grainFile, r.NK, diameters);
    }
    // The cast of the first factor makes the whole product 64-bit. At 8 bytes a value, 125000
    // values are 1 MB: 101 by 21 cells, 10 classes and 1000 layers make 21210000 values, reported
    // as 169 MB and refused before anything is allocated.
    const long long layerValues =
        static_cast<long long>(r.NX) * r.NY * r.NK * static_cast<long long>(r.p.NL);
    param.require(23, layerValues <= kMaxLayerValues,
                  "the deposit layers of this grid and these grain classes would need "
                  + std::to_string(layerValues / 125000) + " MB; at most 80 MB are taken");
    r.allocate();
    ReadMixGridNodes(grid, r);
    PrepareMixGrid(r);
    ReadMixHydrograph(hydro, r);
    // Must follow PrepareMixGrid, which supplies ZB and ZSHIFT and whose uniform fields would
    // otherwise overwrite these.
    if (sectionFile)
        ApplySectionData(r, ReadSectionData(*sectionFile));
    if (r.p.IBED == 2) {
        // DI is replaced before the call because ApplyGrainClasses computes the mean diameters
        // from it.
        r.a.DI = std::move(diameters);
        ApplyGrainClasses(r, grains);
    }
    if (r.p.ISTART == 1)
        return std::nullopt;
    const std::string flowPath = ResolvePath(workDir, "Flow.prn");
    FlowRestart restart = ReadFlowRestart(flowPath, r);
    // Any ISTART other than 1 restarts the flow; the sediment state is read as well only for 2
    // with grain classes, and its stamp then goes to CheckRestartPair together with the flow data.
    if (r.p.ISTART == 2 && r.p.IBED == 2) {
        const std::string sedimentPath = ResolvePath(workDir, "Sediment.prn");
        RestartStamp stamp;
        restart.sediment = ReadSedimentRestart(sedimentPath, r, &stamp);
        CheckRestartPair(flowPath, restart, sedimentPath, stamp);
    }
    return restart;
}

}  // namespace veks::mixsolve
