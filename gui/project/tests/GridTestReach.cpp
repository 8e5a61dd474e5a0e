/*
 * Creates a repeatable river reach for grid tests, sets how it is divided, and collects the files
 * the generator wrote. A sine-shaped centre line carries cross sections at right angles to it,
 * with small pseudo-random unevenness in their points. Call FillMeanderReach before
 * DivideMeanderReach, because the division reads its range limits from the sections. The collected
 * bytes can then be compared between runs.
 */
#include "GridTestReach.h"

#include "TMeshGenerateInfo.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"

#include <QFile>

#include <cmath>
#include <cstdint>

namespace {

constexpr int PointsPerSection = 41;
constexpr double SectionSpacing = 50.0;  // [m]
constexpr double HalfWidth = 100.0;      // [m]

// Deterministic unevenness in [-0.5, 0.5).
class Jitter {
public:
    double next()
    {
        // Unsigned arithmetic wraps modulo 2^64 by definition, so the sequence does not depend on
        // the platform.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 53 bits fit a double exactly; dividing by 2^53 gives [0, 1), and the
        // subtraction centres it on zero.
        return double(m_state >> 11) / double(1ULL << 53) - 0.5;
    }

private:
    // A fixed seed, with a new Jitter for each fill, gives the same reach every time.
    std::uint64_t m_state = 12345;
};

double fourDecimals(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

}  // namespace

void FillMeanderReach(TRProject& project, int sections)
{
    TRMeshData& data = *project.MeshData;
    data.Clear();
    Jitter jitter;
    for (int s = 0; s < sections; ++s) {
        const double along = s * SectionSpacing;
        // One full bend takes 1500 m, which is 30 sections.
        const double phase = along / 1500.0 * 2.0 * M_PI;
        const double cx = along, cy = 300.0 * std::sin(phase);
        // The section line is normal to the centre line.
        const double tx = 1.0, ty = 300.0 * std::cos(phase) * 2.0 * M_PI / 1500.0;
        const double t = std::hypot(tx, ty);
        // The tangent turned by 90 degrees and scaled to length 1. At section 0 it is about
        // (-0.78, 0.62), so the first end point lies near (78.2, -62.3).
        const double nx = -ty / t, ny = tx / t;
        // Section distances are in kilometres: 50 m is stored as 0.05.
        TRMeshDataItem& item = *data.AddSection(fourDecimals(along / 1000.0));
        item.Spacing = SectionSpacing;
        item.X1 = fourDecimals(cx - HalfWidth * nx);
        item.Y1 = fourDecimals(cy - HalfWidth * ny);
        item.X2 = fourDecimals(cx + HalfWidth * nx);
        item.Y2 = fourDecimals(cy + HalfWidth * ny);
        item.ResetPoints(PointsPerSection);
        for (int k = 0; k < PointsPerSection; ++k) {
            TRMeshDataPoint& p = item.Points[std::size_t(k)];
            const double lateral = k * 2.0 * HalfWidth / (PointsPerSection - 1);
            // Points are 5 m apart and move by at most half a metre, so laterals keep rising; the
            // two ends stay at exactly 0 and 200. The number and order of the draws shape every
            // later value, so changing them changes the generated files.
            const double inner = k == 0 || k == PointsPerSection - 1 ? 0.0 : jitter.next();
            p.Lateral = fourDecimals(lateral + inner);
            const double fromCentre = (lateral - HalfWidth) / HalfWidth;
            // A parabola: about 20 at the banks and 16 at the centre, falling 1 m per kilometre,
            // before the jitter of at most 0.1.
            p.Elevation = fourDecimals(20.0 - 0.001 * along - 4.0 * (1.0 - fromCentre * fromCentre)
                                       + 0.2 * jitter.next());
            p.Roughness = 0.03;
            // Points 0, 10, 20, 30 and 40 get the flags 1 to 5, which enclose four blocks.
            p.Flag = k % 10 == 0 ? k / 10 + 1 : 0;
            p.Attr[0] = 1;
        }
        item.MinLateral = item.Points.front().Lateral;
        item.MaxLateral = item.Points.back().Lateral;
        item.AttrRowCount = 1;
    }
}

void DivideMeanderReach(TRProject& project, int rowsPerStretch, const std::vector<int>& blocks,
                        bool perRange)
{
    const TRMeshData& data = *project.MeshData;
    const int sections = data.Count();
    TMeshGenerateInfo& info = *project.SurEdit->GenerateInfo;
    const double first = data.GetItem(0)->Distance;
    const double last = data.GetItem(sections - 1)->Distance;
    if (perRange) {
        const int middle = sections / 2;
        // SplitID counts sections from 1 but GetItem from 0, hence middle - 1. With 200 sections
        // the first range ends at section 100, at 4.95 km, where the second begins. At least two
        // sections are needed.
        const double split = data.GetItem(middle - 1)->Distance;
        info.SetSplitNum(2);
        info.SplitID = {middle, sections};
        info.Split = {rowsPerStretch, rowsPerStretch + 1};
        info.SplitP1 = {first, split};
        info.SplitP2 = {split, last};
    } else {
        info.SetSplitNum(1);
        info.SplitID = {sections};
        info.Split = {rowsPerStretch};
        info.SplitP1 = {first};
        info.SplitP2 = {last};
    }
    info.Block.assign(blocks.begin(), blocks.end());
}

QByteArray GeneratedWorkFiles(const TRProject& project)
{
    QByteArray all;
    // The order is part of the result. A file that cannot be opened adds nothing, so its absence
    // shows only as different bytes.
    for (const char* name : {"Surface.csv", "calcdata.csv", "calcdata.txt"}) {
        QFile file(project.ProgramDir + name);
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}
