/*
 * Builds the state a run starts from and reads and writes the two text files that let a later run
 * go on from it. A cold start works levels, velocities and strip depths out of the first
 * hydrograph row. A hot start copies a checked list of numbers into the same arrays, and both then
 * share one completion of the bed material. Reader and writer use the same slot table and field
 * list, so record order is fixed in one place for the flow file, while the sediment file's nested
 * loops must be kept alike by hand. Reading and checking touch no run state; only the later
 * restore does.
 */
#include "MixStart.h"

#include "FreeFormat.h"
#include "InputError.h"
#include "ItemReader.h"
#include "MixCurve.h"
#include "MixFaces.h"
#include "MixGrid.h"
#include "MixOutput.h"
#include "MixState.h"
#include "MixSuspended.h"
#include "ReplaceFile.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::F32;

namespace {

constexpr int kHeadValues = 35;
// Must equal the length of the list from NodeFields. The bed is a thirteenth value per node,
// written in a block of its own, hence the + 1 in the size check.
constexpr int kNodeValues = 12;
// The stamp of a restart set: RSV3 and RSV4 in the head of Flow.prn, two records at the end
// of Sediment.prn.
constexpr int kStampPosition = 19;
constexpr long long kStampValues = 2;

// Positions (from 0) of the integers in the head record of Flow.prn.
constexpr int kIntegerPositions[] = {17, 18, 25, 26, 29, 30, 31};
// Slot of IBEG in the table of Slots.
constexpr int kFirstBedRowPosition = 29;

// The literals are floats, so 0.4f stands for about 0.400000006; writing 0.4 would shift results
// in the later digits. A hot start does not come through here but takes these values from the head
// record.
void SetConstants(MixConstants& c)
{
    c.GRAV = F32(9.81f);
    c.KAPPA = F32(0.4f);
    c.CMU = F32(0.09f);
    c.SIGE = F32(1.3f);
    c.C1E = F32(1.44f);
    c.C2E = F32(1.92f);
    c.SIGK = 1.0;
    c.ANU = F32(1.0038e-6f);
    c.CDIFF = F32(0.3f);
    c.AR = 8.5;
    c.AS = 6.0;
    c.SG = F32(2.65f);
    c.SG1 = F32(1.65f);
    c.C0005 = F32(0.0005f);
    c.ONEA = c.ONEB = c.ONEC = c.ONED = 1.0;
    c.ZEROA = 0.0;
    c.C04A = F32(0.4f);
    c.CDVEG = F32(0.4f);
    c.IOPT1 = 1;
    c.IOPT2 = 2;
    c.IOPT3 = 1;
    c.ITVD = 1;
    c.ISECFLOW = 2;
    c.ISCHEME = 1;
    c.IBEG = 1;
}

// The head record of Flow.prn in its order, as pointers into the run.
struct HeadSlots {
    double* reals[kHeadValues] = {};
    int* integers[kHeadValues] = {};
};

// Exactly one of the two pointers is set for each position: a nullptr among the reals marks a
// place that the integer list fills, in the order of kIntegerPositions. Position 17 is thus IOPT1
// and position 31 ISECFLOW. The pointers lead into r, which must outlive the result.
HeadSlots Slots(MixRun& r)
{
    MixConstants& c = r.c;
    HeadSlots s;
    double* reals[] = {&c.RSV1, &c.RSV2, &r.p.DUNI, &c.ONEA, &c.C0005, &c.KAPPA, &c.GRAV,
                       &c.SG1, &c.ONEB, &c.ONEC, &c.CMU, &c.SIGE, &c.C1E, &c.C2E, &c.SIGK,
                       &c.ANU, &c.CDIFF, nullptr, nullptr, &c.RSV3, &c.RSV4, &c.ZEROA, &c.AR,
                       &c.AS, &c.ONED, nullptr, nullptr, &c.SG, &c.C04A, nullptr, nullptr,
                       nullptr, &c.CDVEG, &r.VEGFAC, &r.ZSHIFT};
    int* integers[] = {&c.IOPT1, &c.IOPT2, &c.IOPT3, &c.ITVD, &c.IBEG, &c.ISCHEME, &c.ISECFLOW};
    for (int k = 0; k < kHeadValues; ++k)
        s.reals[k] = reals[k];
    for (int k = 0; k < 7; ++k)
        s.integers[kIntegerPositions[k]] = integers[k];
    return s;
}

// The order here is the record order within a node of Flow.prn, for writing and restoring alike.
// Reordering it makes existing files load into the wrong arrays without any count check noticing.
std::vector<Array2*> NodeFields(MixArrays& a)
{
    return {&a.H, &a.ZBVEGE, &a.HPR1, &a.ZPR1, &a.ZPR, &a.HPR, &a.RN, &a.Z, &a.UX, &a.VY,
            &a.UXPR, &a.VYPR};
}

double Dist(const MixArrays& a, int i1, int j1, int i2, int j2)
{
    return Distance(a.X(i1, j1), a.Y(i1, j1), a.X(i2, j2), a.Y(i2, j2));
}

// Needs ZDOWN, SLOPE, the bed and the first hydrograph row in place, with SLOPE above zero and NY
// above 2, since both are divided by.
void InitialLevels(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    for (int j = 1; j <= NY; ++j)
        a.Z(NX, j) = r.ZDOWN;
    for (int i = 1; i <= NX - 1; ++i) {
        const double b = Dist(a, i, 1, i, NY);
        double zbm = 0.0;
        double nm = 0.0;
        for (int j = 2; j <= NY - 1; ++j) {
            zbm += a.ZB(i, j);
            nm += a.CMN(i, j);
        }
        zbm /= NY - 2;
        nm /= NY - 2;
        // Normal depth of a wide channel by Manning: with n = 0.03, a discharge of 100, a slope of
        // 0.0009 and a width of 100, the base is 3 / 3 and h0 = 1. Over a mean bed of 2.0 the
        // level becomes 3.0, unless ZDO[1] is higher.
        const double h0 = std::pow(nm * a.QUP[1] / (std::sqrt(r.SLOPE) * b), F32(0.6f));
        const double z = a.ZDO[1] >= zbm + h0 ? a.ZDO[1] : zbm + h0;
        for (int j = 1; j <= NY; ++j)
            a.Z(i, j) = z;
    }
    // Smooths the steps between sections with weights 1-2-1. It works in place, so Z(i - 1) is
    // already the value of this sweep; rows 1 and NX stay fixed and hold the end levels.
    for (int sweep = 0; sweep < 50; ++sweep)
        for (int i = 2; i <= NX - 1; ++i)
            for (int j = 1; j <= NY; ++j)
                a.Z(i, j) = (2.0 * a.Z(i, j) + a.Z(i + 1, j) + a.Z(i - 1, j)) * 0.25;
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX; ++i) {
            a.ZPR(i, j) = a.Z(i, j);
            a.H(i, j) = a.Z(i, j) - a.ZB(i, j);
            a.HPR(i, j) = a.H(i, j);
            a.ZPR1(i, j) = a.Z(i, j);
            a.HPR1(i, j) = a.H(i, j);
            const double d = a.DM(i, j);
            // A node at or below d counts as dry and gets exactly the depth d. The strict
            // comparisons in InitialVelocity therefore leave it out of the flow. Its level Z is
            // not raised with it.
            if (a.H(i, j) > d) {
                a.RN(i, j) = d;
            } else {
                a.H(i, j) = d;
                a.HPR(i, j) = d;
                a.RN(i, j) = 1.0e6;
            }
        }
    }
}

// Shares the first discharge over the wet strips as Manning does for equal slope and roughness, in
// proportion to depth to the power 2/3. Must run after InitialLevels, whose clamped depths decide
// what is wet.
void InitialVelocity(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    const double fiveThirds = F32(5.0f / 3.0f);
    const double twoThirds = F32(2.0f / 3.0f);
    // Strip of node j from midpoint to midpoint; the first and last inner nodes reach out to the
    // bank node, so that the strips together cover the full width.
    auto width = [&](int j) {
        const double lx = j == 2 ? a.X(1, 1) : 0.5 * (a.X(1, j) + a.X(1, j - 1));
        const double ly = j == 2 ? a.Y(1, 1) : 0.5 * (a.Y(1, j) + a.Y(1, j - 1));
        const double rx = j == NY - 1 ? a.X(1, NY) : 0.5 * (a.X(1, j) + a.X(1, j + 1));
        const double ry = j == NY - 1 ? a.Y(1, NY) : 0.5 * (a.Y(1, j) + a.Y(1, j + 1));
        return Distance(lx, ly, rx, ry);
    };
    auto cellLength = [&](int j) {
        return Distance(a.XFL(1, j), a.YFL(1, j), a.XFL(2, j), a.YFL(2, j));
    };
    for (int i = 1; i <= NX - 1; ++i) {
        double k = 0.0;
        for (int j = 2; j <= NY - 1; ++j)
            if (a.H(i, j) > a.DM(i, j))
                k += std::pow(a.H(i, j), fiveThirds) * width(j);
        for (int j = 2; j <= NY - 1; ++j) {
            double u = F32(1.0e-11f);
            if (a.H(i, j) > a.DM(i, j) && a.H(i + 1, j) > a.DM(i, j)) {
                const double hm = (a.H(i, j) + a.H(i + 1, j)) / 2.0;
                // Two strips of depth 1 and width 10 give k = 20, so a discharge of 40 yields u =
                // 2 and 2 x 1 x 20 = 40 again. k cannot be zero here, because the wet test above
                // has already added this node's own share to it.
                u = std::pow(hm, twoThirds) * a.QUP[1] / k;
            }
            // UX is kept as velocity over cell length: 2 m/s in a cell 10 m long is stored as 0.2.
            a.UX(i, j) = u / (0.5 * (cellLength(j - 1) + cellLength(j)));
        }
    }
    // The last row has no i + 1 to test, so it repeats the row before. The bank columns follow
    // afterwards, which also fills their corners in row NX.
    for (int j = 1; j <= NY; ++j)
        a.UX(NX, j) = a.UX(NX - 1, j);
    for (int i = 1; i <= NX; ++i) {
        a.UX(i, 1) = a.UX(i, 2);
        a.UX(i, NY) = a.UX(i, NY - 1);
    }
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX; ++i) {
            a.UXPR(i, j) = a.UX(i, j);
            a.VY(i, j) = F32(1.0e-11f);
            a.VYPR(i, j) = F32(1.0e-11f);
        }
    }
}

// The layers of a continued mixed-sand bed; the mean diameter follows the restored fractions.
void RestoreBedMaterial(MixRun& r, const std::vector<double>& values)
{
    MixArrays& a = r.a;
    // One running index walks the list, so these loops must nest exactly as those that write
    // Sediment.prn.
    std::size_t n = 0;
    for (int i = 1; i <= r.NX; ++i) {
        for (int j = 1; j <= r.NY; ++j) {
            a.ET(i, j) = values[n++];
            a.NB(i, j) = values[n++];
            a.DM(i, j) = 0.0;
            for (int k = 1; k <= r.NK; ++k) {
                a.FM(i, j, k) = values[n++];
                a.FT(i, j, k) = values[n++];
                for (int m = 1; m <= r.p.NL; ++m)
                    a.FD(i, j, k, m) = values[n++];
                // Fractions of 0.5 each of 1 mm and 4 mm give a mean of 2.5 mm. The sum is not
                // divided by the total of the fractions.
                a.DM(i, j) += a.DI[k] * a.FM(i, j, k);
            }
        }
    }
}

// Needs the final ZB of the start, since the exchange layer is measured from it. Without restored
// sediment values the deposit layers are filled from FT, the fractions below the exchange layer.
void CompleteBedMaterial(MixRun& r, const FlowRestart* restart)
{
    MixArrays& a = r.a;
    MixConstants& c = r.c;
    c.MUK = F32(0.85f);
    c.MUS = F32(0.795f);
    c.EMMIN = r.p.EM * F32(1.0e-5f);
    c.EMD = r.p.EM;
    c.ISLOPE = 2;
    const int NY = r.NY;
    // FD has storage for NL layers only, so NBINI = 7 with NL = 5 fills five.
    const int layers = std::min(r.p.NBINI, r.p.NL);
    for (int i = 1; i <= r.NX; ++i) {
        // The sand above the rock, held between EMMIN and EM. With EM = 0.1, a cover of 0.04 stays
        // 0.04, one of 0.3 becomes 0.1, and bare rock gets 0.000001 rather than zero.
        for (int j = 1; j <= NY; ++j)
            a.EMB(i, j) = std::min(std::max(a.ZB(i, j) - a.ZBROCK(i, j), c.EMMIN), r.p.EM);
        a.EMB(i, 1) = a.EMB(i, 2);
        a.EMB(i, NY) = a.EMB(i, NY - 1);
    }
    // The restored values include the bank columns, so the copying below is not needed for them.
    if (restart && !restart->sediment.empty()) {
        RestoreBedMaterial(r, restart->sediment);
        return;
    }
    for (int i = 1; i <= r.NX; ++i) {
        for (int j = 1; j <= NY; ++j) {
            a.ET(i, j) = a.DI[r.NK];
            a.NB(i, j) = r.p.NBINI;
            for (int k = 1; k <= r.NK; ++k)
                for (int m = 1; m <= layers; ++m)
                    a.FD(i, j, k, m) = a.FT(i, j, k);
        }
        for (Array2* f : {&a.ET, &a.NB}) {
            (*f)(i, 1) = (*f)(i, 2);
            (*f)(i, NY) = (*f)(i, NY - 1);
        }
        for (int k = 1; k <= r.NK; ++k) {
            for (int m = 1; m <= layers; ++m) {
                a.FD(i, 1, k, m) = a.FD(i, 2, k, m);
                a.FD(i, NY, k, m) = a.FD(i, NY - 1, k, m);
            }
        }
    }
}

// Relies on the count check of ReadFlowRestart for the same NX and NY; the index is not tested
// here. The head also replaces DUNI, VEGFAC and ZSHIFT of the run.
void RestoreFlow(MixRun& r, const FlowRestart& restart)
{
    const HeadSlots slots = Slots(r);
    std::size_t n = 0;
    for (int k = 0; k < kHeadValues; ++k, ++n) {
        if (slots.integers[k])
            *slots.integers[k] = static_cast<int>(restart.values[n]);
        else
            *slots.reals[k] = restart.values[n];
    }
    MixArrays& a = r.a;
    const std::vector<Array2*> fields = NodeFields(a);
    for (int i = 1; i <= r.NX; ++i)
        for (int j = 1; j <= r.NY; ++j)
            for (Array2* f : fields)
                (*f)(i, j) = restart.values[n++];
    // The bed of a continued run: the state's own bed, so a bed change goes on from where
    // the last run left it.
    for (int i = 1; i <= r.NX; ++i)
        for (int j = 1; j <= r.NY; ++j) {
            const double zb = restart.values[n++];
            // For any other ISTART the bed already in the run stays.
            if (r.p.ISTART == 2)
                a.ZB(i, j) = zb;
        }
}

}  // namespace

// The strip's flow area over its wetted bed length. Depths of 2 at both nodes, 10 apart on a level
// bed, give 20 / 10 = 2; with the bank addition the wall's depth joins the length and it becomes
// 20 / 12, about 1.67.
void StripDepths(MixRun& r, bool bankAdditions)
{
    MixArrays& a = r.a;
    const int NY = r.NY;
    for (int i = 1; i <= r.NX; ++i) {
        for (int j = 1; j <= NY - 1; ++j) {
            const double lxy = Dist(a, i, j, i, j + 1);
            const double dz = a.ZB(i, j + 1) - a.ZB(i, j);
            double l = std::sqrt(lxy * lxy + dz * dz);
            if (bankAdditions && j == 1)
                l += a.H(i, 2);
            if (bankAdditions && j == NY - 1)
                l += a.H(i, NY - 1);
            a.RDY(i, j) = (a.H(i, j) + a.H(i, j + 1)) * lxy * 0.5 / l;
        }
    }
    // The friction factors derive from the strip depths and would be stale if left for later.
    FrictionFactors(r);
}

// The order matters: levels need the bed and the hydrograph, velocities need the depths, and strip
// depths need the depths too.
void INITIAL(MixRun& r)
{
    SetConstants(r.c);
    MixArrays& a = r.a;
    a.RN = a.DM;
    G11G22(r);
    TRAGUEA(r);
    a.ZBPR = a.ZB;
    std::fill(a.ZBG.values().begin(), a.ZBG.values().end(), 0.0);
    InitialLevels(r);
    InitialVelocity(r);
    StripDepths(r, true);
    CURVETOCARTESIANNEW(r);
    CURVE(r);
}

// On a cold start INITIAL must have run before, as only the bed material and the suspended load
// are handled then.
void READING_TEMP_FILES(MixRun& r, const FlowRestart* restart)
{
    if (restart) {
        RestoreFlow(r, *restart);
        r.a.ZBPR = r.a.ZB;
        G11G22(r);
        TRAGUEA(r);
        StripDepths(r, false);
    }
    // Comes after RestoreFlow because the exchange layer is cut from the restored bed.
    CompleteBedMaterial(r, restart);
    if (restart) {
        CURVETOCARTESIANNEW(r);
        CURVE(r);
    }
    // Neither restart file holds suspended concentrations, so a continued run sets them up anew as
    // well.
    if (r.p.ISUS == 2)
        EquilibriumSuspended(r);
}

FlowRestart ReadFlowRestart(const std::string& path, const MixRun& r)
{
    engines::ItemReader file = engines::ItemReader::FromFile(path);
    const long long nodes = static_cast<long long>(r.NX) * r.NY;
    // One value per line: a 10 x 5 node grid needs 35 + 13 x 50 = 685. Checking the count first
    // reports a file of another grid before any value is read.
    const long long expected = kHeadValues + (kNodeValues + 1) * nodes;
    const long long present = static_cast<long long>(file.filledLineCount());
    if (present != expected) {
        file.fail("the restart file holds " + std::to_string(present) + " values; a grid of "
                  + std::to_string(r.NI) + " x " + std::to_string(r.NJ) + " needs "
                  + std::to_string(expected));
    }
    FlowRestart restart;
    restart.values.reserve(static_cast<std::size_t>(expected));
    for (int k = 0; k < kHeadValues; ++k) {
        const bool integer =
            std::find(std::begin(kIntegerPositions), std::end(kIntegerPositions), k)
            != std::end(kIntegerPositions);
        restart.values.push_back(integer ? file.readInt() : file.readReal());
    }
    // Position 30 is ISCHEME and 31 is ISECFLOW. The cold start sets 1 and 2, which pass both
    // tests.
    if (restart.values[30] != 1)
        file.fail("the restart holds a time integration other than the two-stage step");
    if (restart.values[31] == 1)
        file.fail("the restart holds the secondary-flow stress term, which this engine lacks");
    // The first bed row bounds the loops over the rows.
    const double ibeg = restart.values[kFirstBedRowPosition];
    if (!(ibeg >= 1 && ibeg <= r.NX - 1))
        file.fail("the first bed row of the restart must lie between 1 and "
                  + std::to_string(r.NX - 1));
    // The tolerance is relative for large datums and absolute below 1: a shift of 500 allows 5e-7,
    // one of 0.2 allows 1e-9.
    if (std::fabs(restart.values[34] - r.ZSHIFT) > 1.0e-9 * std::max(1.0, std::fabs(r.ZSHIFT)))
        file.fail("the restart was written for another grid (its datum differs)");
    for (long long k = kHeadValues; k < expected; ++k) {
        const double v = file.readReal();
        if (!std::isfinite(v))
            file.fail("a value of the restart is not a finite number");
        restart.values.push_back(v);
    }
    return restart;
}

std::vector<double> ReadSedimentRestart(const std::string& path, const MixRun& r,
                                        RestartStamp* stamp)
{
    engines::ItemReader file = engines::ItemReader::FromFile(path);
    const long long expected =
        static_cast<long long>(r.NX) * r.NY * (2 + static_cast<long long>(r.NK) * (2 + r.p.NL));
    const long long present = static_cast<long long>(file.filledLineCount());
    // Exactly two extra records mean a stamp; any other surplus is refused.
    const bool stamped = present == expected + kStampValues;
    if (present != expected && !stamped) {
        file.fail("the restart file holds " + std::to_string(present) + " values; the case needs "
                  + std::to_string(expected));
    }
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(expected));
    // Each node holds ET, NB, then per class FM, FT and NL deposit layers; NB counts the
    // layers in use and indexes them.
    const long long perNode = 2 + static_cast<long long>(r.NK) * (2 + r.p.NL);
    for (long long k = 0; k < expected; ++k) {
        const double v = file.readReal();
        if (!std::isfinite(v))
            file.fail("a value of the restart is not a finite number");
        // The second value of each node is NB. With NK = 2 and NL = 5 a node takes 16 values, so k
        // = 1, 17, 33 and so on are tested.
        if (k % perNode == 1 && !(v >= 0 && v <= r.p.NL && v == std::floor(v)))
            file.fail("a layer count of the restart must be a whole number from 0 to "
                      + std::to_string(r.p.NL));
        values.push_back(v);
    }
    // Without a stamp the caller's object is left as it was, which for a fresh RestartStamp means
    // 0 and 0.
    if (stamped && stamp) {
        stamp->time = file.readReal();
        stamp->count = file.readReal();
    }
    return values;
}

RestartStamp FlowStamp(const FlowRestart& restart)
{
    return {restart.values[kStampPosition], restart.values[kStampPosition + 1]};
}

void CheckRestartPair(const std::string& flowPath, const FlowRestart& flow,
                      const std::string& sedimentPath, const RestartStamp& sediment)
{
    const RestartStamp stamp = FlowStamp(flow);
    // Exact equality of doubles works because both files receive the same text for the same
    // number.
    if (stamp == sediment)
        return;
    const auto text = [](const RestartStamp& s) {
        return "time " + engines::FreeReal(s.time) + ", write " + engines::FreeReal(s.count);
    };
    throw engines::InputError(flowPath + " and " + sedimentPath
                              + ": the restart files are not of one output (" + text(stamp)
                              + " against " + text(sediment) + ")");
}

void MAKING_TEMP_FILES(MixRun& r, const std::string& flowPath, const std::string& sedimentPath)
{
    // Both files carry one stamp, so that a pair torn by a kill between the renames is found.
    static int writes = 0;
    r.c.RSV3 = r.p.TIME;
    // The count starts at 1 in each process, so the clock time is needed beside it to tell outputs
    // of different runs apart.
    r.c.RSV4 = ++writes;
    const HeadSlots slots = Slots(r);
    std::string flow;
    for (int k = 0; k < kHeadValues; ++k) {
        flow += slots.integers[k] ? engines::FreeInt(*slots.integers[k])
                                  : engines::FreeReal(*slots.reals[k]);
        flow += "\r\n";
    }
    MixArrays& a = r.a;
    const std::vector<Array2*> fields = NodeFields(a);
    for (int i = 1; i <= r.NX; ++i)
        for (int j = 1; j <= r.NY; ++j)
            for (Array2* f : fields)
                flow += engines::FreeReal((*f)(i, j)) + "\r\n";
    for (int i = 1; i <= r.NX; ++i)
        for (int j = 1; j <= r.NY; ++j)
            flow += engines::FreeReal(a.ZB(i, j)) + "\r\n";
    std::string sediment;
    for (int i = 1; i <= r.NX; ++i) {
        for (int j = 1; j <= r.NY; ++j) {
            sediment += engines::FreeReal(a.ET(i, j)) + "\r\n";
            sediment += engines::FreeReal(a.NB(i, j)) + "\r\n";
            for (int k = 1; k <= r.NK; ++k) {
                sediment += engines::FreeReal(a.FM(i, j, k)) + "\r\n";
                sediment += engines::FreeReal(a.FT(i, j, k)) + "\r\n";
                for (int m = 1; m <= r.p.NL; ++m)
                    sediment += engines::FreeReal(a.FD(i, j, k, m)) + "\r\n";
            }
        }
    }
    // The stamp goes last, where ReadSedimentRestart looks for it after the expected values.
    sediment += engines::FreeReal(r.c.RSV3) + "\r\n" + engines::FreeReal(r.c.RSV4) + "\r\n";
    // Both texts are complete in memory before either file is touched.
    engines::ReplaceFiles({{flowPath, flow}, {sedimentPath, sediment}});
}

}  // namespace veks::mixsolve
