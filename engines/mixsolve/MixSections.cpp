/*
 * Reads values given along cross sections and spreads them over the cell points of the grid. The
 * readers check counts, lengths, order and finiteness first, and the interpolation relies on those
 * checks instead of repeating them. The spreader then samples each section at evenly spaced points
 * and stores, for each cell, its nearest sample, a neighbouring section and a weight. That search
 * runs once, in the constructor; each later spread interpolates one row of values along the
 * sections and blends it with the stored weights.
 */
#include "MixSections.h"

#include "ItemReader.h"
#include "MixGrid.h"
#include "MixState.h"

#include <cmath>

namespace veks::mixsolve {

using engines::ItemReader;

namespace {

// The error messages below spell out these limits as text, so both must change together.
constexpr int kMaxSections = 1001;
constexpr int kMaxPoints = 1001;

int ReadSectionCount(ItemReader& file)
{
    const int n = file.readInt();
    // Two is the least because each cell blends its nearest section with a second one.
    if (n < 2 || n > kMaxSections)
        file.fail("the number of sections must be between 2 and 1001");
    return n;
}

// One line: an ignored value, then count values.
std::vector<double> ReadRow(ItemReader& file, int count)
{
    // The extra item is the leading one; the loop starts at index 1 to skip it.
    const std::vector<engines::Item> items = file.read(count + 1);
    if (static_cast<int>(items.size()) < count + 1)
        file.fail("a line holds fewer values than its section has points");
    std::vector<double> row;
    row.reserve(count);
    for (int p = 1; p <= count; ++p) {
        const double v = file.toReal(items[p]);
        // A NaN must stop here, since a later test such as f < 0.0 would let it pass.
        if (!std::isfinite(v))
            file.fail("a section value is not a finite number");
        row.push_back(v);
    }
    return row;
}

// Takes the head line and the line of positions after it; the caller reads the value rows next,
// with s.size() as their length. The first two items of the head are not used.
Section ReadSectionHead(ItemReader& file)
{
    const std::vector<engines::Item> items = file.read(7);
    if (items.size() < 7)
        file.fail("a section line needs two values, its end points and its number of points");
    Section section;
    section.x1 = file.toReal(items[2]);
    section.y1 = file.toReal(items[3]);
    section.x2 = file.toReal(items[4]);
    section.y2 = file.toReal(items[5]);
    const int np = file.toInt(items[6]);
    if (np < 1 || np > kMaxPoints)
        file.fail("the number of points of a section must be between 1 and 1001");
    // The negated comparison also refuses a NaN, which a plain test for <= 0.0 would accept.
    if (!(std::hypot(section.x2 - section.x1, section.y2 - section.y1) > 0.0))
        file.fail("the end points of a section must differ");
    section.s = ReadRow(file, np);
    // Strict ascent keeps the divisor in LateralValue above zero; two equal positions would divide
    // by 0.
    for (int p = 1; p < np; ++p)
        if (!(section.s[p] > section.s[p - 1]))
            file.fail("the positions of a section must ascend");
    return section;
}

// Refuses a claimed count of sections that the file cannot hold.
void CheckRoom(ItemReader& file, int sections, int linesPerSection)
{
    // The product is formed in 64 bits so that a large count cannot overflow, and it is tested
    // before memory is reserved for the sections.
    const long long needed = static_cast<long long>(sections) * linesPerSection;
    if (needed > static_cast<long long>(file.lineCount()))
        file.fail("the file holds fewer lines than its " + std::to_string(sections)
                  + " sections need");
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace

std::vector<Section> ReadSectionData(ItemReader& file)
{
    const int n = ReadSectionCount(file);
    // Five lines per section: the head, the positions and three rows of values.
    CheckRoom(file, n, 5);
    std::vector<Section> sections;
    sections.reserve(n);
    for (int k = 0; k < n; ++k) {
        Section section = ReadSectionHead(file);
        for (int q = 0; q < 3; ++q)
            section.values.push_back(ReadRow(file, static_cast<int>(section.s.size())));
        sections.push_back(std::move(section));
    }
    return sections;
}

std::vector<Section> ReadGrainClasses(ItemReader& file, int nk, std::vector<double>& di)
{
    const std::vector<engines::Item> items = file.read(nk);
    if (static_cast<int>(items.size()) < nk)
        file.fail("the line of class diameters holds fewer than " + std::to_string(nk) + " values");
    // Diameters are stored from index 1, with entry 0 left at 0.0, while the items on the line
    // count from 0.
    di.assign(nk + 1, 0.0);
    for (int k = 1; k <= nk; ++k) {
        di[k] = file.toReal(items[k - 1]);
        if (!(di[k] > 0.0 && std::isfinite(di[k])))
            file.fail("a class diameter must be greater than 0");
    }
    const int n = ReadSectionCount(file);
    // Head and positions take two lines, the two sets nk lines each: 8 lines per section for three
    // classes.
    CheckRoom(file, n, 2 + 2 * nk);
    std::vector<Section> sections;
    sections.reserve(n);
    for (int k = 0; k < n; ++k) {
        Section section = ReadSectionHead(file);
        const int np = static_cast<int>(section.s.size());
        for (int q = 0; q < 2 * nk; ++q)
            section.values.push_back(ReadRow(file, np));
        for (int set = 0; set < 2; ++set) {
            for (int p = 0; p < np; ++p) {
                double sum = 0.0;
                for (int l = 0; l < nk; ++l) {
                    // All classes of the first set come before those of the second. With nk = 3,
                    // class index 2 of set 1 is row 5.
                    const double f = section.values[set * nk + l][p];
                    if (f < 0.0)
                        file.fail("a class fraction must not be negative");
                    sum += f;
                }
                // The sum has to be positive but need not be 1; the fractions are stored as read,
                // without scaling.
                if (!(sum > 0.0))
                    file.fail("the class fractions of section " + std::to_string(k + 1)
                              + ", point " + std::to_string(p + 1) + " sum to 0");
            }
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

// Interpolates linearly between ascending positions and holds the end values outside them.
// Positions 0 and 10 with values 2 and 4 give 2.5 at s = 2.5. At least one position is required.
double LateralValue(const std::vector<double>& positions, const std::vector<double>& values,
                    double s)
{
    const std::size_t n = positions.size();
    for (std::size_t p = 0; p < n; ++p) {
        if (s <= positions[p]) {
            if (p == 0)
                return values[0];
            return values[p - 1]
                   + (values[p] - values[p - 1]) * (s - positions[p - 1])
                         / (positions[p] - positions[p - 1]);
        }
        // A position beyond the last one, or short of it by less than 1.0e-10, takes the last
        // value on the first pass. This absorbs rounding in a position built up by repeated
        // addition.
        if (s > positions[n - 1] - 1.0e-10)
            return values[n - 1];
    }
    return values[n - 1];
}

SectionSpreader::SectionSpreader(const std::vector<Section>& sections, const MixRun& r)
    : m_sections(sections), m_nx(r.NX), m_ny(r.NY)
{
    const int n = static_cast<int>(sections.size());
    m_x.assign(n, std::vector<double>(kSectionPoints));
    m_y.assign(n, std::vector<double>(kSectionPoints));
    for (int k = 0; k < n; ++k) {
        const Section& c = sections[k];
        for (int m = 0; m < kSectionPoints; ++m) {
            const double t = static_cast<double>(m) / (kSectionPoints - 1);
            // The last sample copies the end point, so rounding in the formula cannot move it.
            m_x[k][m] = m == kSectionPoints - 1 ? c.x2 : c.x1 + (c.x2 - c.x1) * t;
            m_y[k][m] = m == kSectionPoints - 1 ? c.y2 : c.y1 + (c.y2 - c.y1) * t;
        }
    }
    m_blends.resize(static_cast<std::size_t>(m_nx) * m_ny);
    for (int i = 1; i <= m_nx; ++i) {
        for (int j = 1; j <= m_ny; ++j) {
            const double x = r.a.X(i, j);
            const double y = r.a.Y(i, j);
            CellBlend b;
            // The strict comparison keeps the first of equally near samples, in order of section
            // and then point. Just samples nearer than this start value are taken.
            double d1 = 1.0e7;
            for (int k = 0; k < n; ++k) {
                for (int m = 0; m < kSectionPoints; ++m) {
                    const double d = PointDistance(x, y, m_x[k][m], m_y[k][m]);
                    if (d < d1) {
                        d1 = d;
                        b.k1 = k;
                        b.m = m;
                    }
                }
            }
            // The first and last sections have a neighbour on one side, so no test of direction is
            // needed.
            if (b.k1 == 0) {
                b.k2 = 1;
            } else if (b.k1 == n - 1) {
                b.k2 = n - 2;
            } else {
                // The side of the cell along the line from the nearest point to the same
                // point of the next section.
                const double ax = m_x[b.k1][b.m], ay = m_y[b.k1][b.m];
                const double dx = m_x[b.k1 + 1][b.m] - ax, dy = m_y[b.k1 + 1][b.m] - ay;
                // t is 0 at the nearest sample and 1 at its partner on the next section. From (0,
                // 0) towards (10, 0), a cell at (3, 4) gives 0.3 and takes the next section; one
                // at (-2, 4) gives -0.2 and takes the previous.
                const double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
                b.k2 = t > 0.0 && t < 1.0 ? b.k1 + 1 : b.k1 - 1;
            }
            const double d2 = PointDistance(x, y, m_x[b.k2][b.m], m_y[b.k2][b.m]);
            // The weight belongs to the second section: distances 2 and 6 give 0.25. It stays at
            // or below 0.5 because d1 is the smallest distance, and the test avoids 0 / 0.
            b.w = d1 + d2 > 0.0 ? d1 / (d1 + d2) : 0.0;
            m_blends[index(i, j)] = b;
        }
    }
}

// The first index runs fastest and both start at 1: with m_nx = 10, point (3, 2) is entry 12.
std::size_t SectionSpreader::index(int i, int j) const
{
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(m_nx) * (j - 1);
}

// Here q picks a row of each section's values in the order the reader stored them, so each section
// must hold more than q rows.
void SectionSpreader::spread(int q, Array2& field) const
{
    const int n = static_cast<int>(m_sections.size());
    std::vector<std::vector<double>> points(n, std::vector<double>(kSectionPoints));
    for (int k = 0; k < n; ++k) {
        const Section& c = m_sections[k];
        const double length = PointDistance(c.x1, c.y1, c.x2, c.y2);
        double s = 0.0;
        for (int m = 0; m < kSectionPoints; ++m) {
            // s is the distance from the section's first end point, so the positions read from the
            // file must be measured from there too.
            points[k][m] = LateralValue(c.s, c.values[q], s);
            s += length / (kSectionPoints - 1);
        }
    }
    for (int i = 1; i <= m_nx; ++i) {
        for (int j = 1; j <= m_ny; ++j) {
            const CellBlend b = blend(i, j);
            // Both sections are read at the same sample number, which blends matching places
            // across the channel. Values 4 and 8 with weight 0.25 give 5.
            const double v1 = points[b.k1][b.m];
            field(i, j) = v1 + (points[b.k2][b.m] - v1) * b.w;
        }
    }
}

}  // namespace veks::mixsolve
