/*
 * Builds a grid from cross-sections in steps that feed each other: sections are divided into equal
 * numbers of points, rows are interpolated between neighbouring sections, and a row's points are
 * set on the straight line between its ends. The refinements then move row ends and interior nodes
 * onto splines and add the in-between rows to the section list. They take the grid with rows and
 * columns reversed. Nothing is kept between calls.
 */
#include "GridGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename T>
T mix(T a, T b, long double t)
{
    // t = 0 gives a, t = 1 gives b, and a t outside 0..1 extrapolates.
    return T(a * (1.0L - t) + b * t);
}

// End 2 (second) or end 1 of a section, and the same end of every section of a list.
SplinePoint endOf(const GridSection& s, bool second)
{
    return second ? SplinePoint{s.X2, s.Y2} : SplinePoint{s.X1, s.Y1};
}

std::vector<SplinePoint> endsOf(const std::vector<GridSection>& sections, bool second)
{
    std::vector<SplinePoint> ends;
    for (const GridSection& s : sections)
        ends.push_back(endOf(s, second));
    return ends;
}

void setEnd(GridSection& s, bool second, const SplinePoint& p)
{
    (second ? s.X2 : s.X1) = p.X;
    (second ? s.Y2 : s.Y1) = p.Y;
}

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// The row at fraction t1 of the way from section A to section B for end 1 and the points, and
// t2 for end 2; the points keep B's attributes and carry no object elevation.
GridSection rowBetween(const GridSection& A, const GridSection& B, double distance,
                       long double t1, long double t2)
{
    // Points pair by index, so A needs at least as many as B, and B at least one.
    GridSection row;
    row.Distance = distance;
    row.X1 = mix(A.X1, B.X1, t1);
    row.Y1 = mix(A.Y1, B.Y1, t1);
    row.X2 = mix(A.X2, B.X2, t2);
    row.Y2 = mix(A.Y2, B.Y2, t2);
    row.AttrRowCount = B.AttrRowCount;
    for (std::size_t j = 0; j < B.Points.size(); ++j) {
        GridSectionPoint p = B.Points[j];
        p.Lateral = mix(A.Points[j].Lateral, B.Points[j].Lateral, t1);
        p.Elevation = mix(A.Points[j].Elevation, B.Points[j].Elevation, t1);
        p.ObjectElevation = 0;
        row.Points.push_back(p);
    }
    row.MinLateral = row.Points.front().Lateral;
    row.MaxLateral = row.Points.back().Lateral;
    return row;
}

// Range ends E[r] (1-based section numbers). When there are fewer sections than the first
// range claims, the ends are estimated from the distances and the first section's spacing.
std::vector<int32_t> rangeEnds(const std::vector<GridSection>& sections,
                               const TMeshGenerateInfo& info)
{
    const int32_t ranges = info.SplitNum();
    const auto count = int32_t(sections.size());
    std::vector<int32_t> ends(std::size_t(std::max(ranges, 0)), 0);
    const double spacing = sections.empty() ? 0.0 : sections.front().Spacing;
    const bool estimate = ranges > 0 && count < info.SplitID[0] && spacing > 0.0;
    int32_t previous = 1;
    for (int32_t r = 0; r < ranges; ++r) {
        if (estimate) {
            // With a spacing of 500 m, a first range from 0 to 2 km has 2 * 1000 / 500 = 4 rows
            // and ends at 1 + 4 = 5; the next range counts on from there.
            const double rows = (info.SplitP2[r] - info.SplitP1[r]) * 1000.0 / spacing;
            ends[r] = previous + int32_t(rows + 0.5);
        } else {
            ends[r] = info.SplitID[r];
        }
        previous = ends[r];
    }
    // A single range with end 0 covers the whole list.
    if (!estimate && ranges == 1 && info.SplitID[0] == 0)
        ends[0] = count;
    return ends;
}

} // namespace

double GridGenerator::ElevationAt(const GridSection& section, int32_t n, double x)
{
    n = std::min<int32_t>(n, int32_t(section.Points.size()));
    if (n <= 0)
        return 0.0;
    const auto& p = section.Points;
    for (int32_t c = 0; c < n; ++c) {
        // The strict comparison leaves p[c - 1] at or left of x, so the divisor is above zero even
        // where points share a lateral. Left of the first point the elevation stays level.
        if (p[c].Lateral > x) {
            if (c == 0)
                return p[0].Elevation;
            return p[c - 1].Elevation + (p[c].Elevation - p[c - 1].Elevation) *
                                            (x - p[c - 1].Lateral) /
                                            (p[c].Lateral - p[c - 1].Lateral);
        }
    }
    if (n == 1)
        return p[0].Elevation;
    const double d = p[n - 1].Lateral - p[n - 2].Lateral;
    // The final segment is continued: (0, 10) and (4, 8) at x = 6 give t = 1.5 and elevation 7. A
    // segment under 0.0001 long has no usable slope, so the last elevation is taken.
    const double t = d < 0.0001 ? 1.0 : (x - p[n - 2].Lateral) / d;
    return p[n - 2].Elevation + (p[n - 1].Elevation - p[n - 2].Elevation) * t;
}

bool GridGenerator::DivideSection(const GridSection& section, const TMeshGenerateInfo& info,
                                  GridSection& divided, QString* reason)
{
    GridSection s = section;
    if (s.Points.empty()) {
        setReason(reason, QStringLiteral("str8"));
        return false;
    }
    const double first = s.Points.front().Lateral;
    for (GridSectionPoint& p : s.Points)
        p.Lateral -= first;

    std::vector<std::size_t> flagged;
    for (std::size_t k = 0; k < s.Points.size(); ++k)
        if (s.Points[k].Flag != 0)
            flagged.push_back(k);
    const int32_t blocks = info.BlockNum();
    // Neighbouring blocks share a flagged point, so 3 blocks need 4; a single block runs from the
    // first flagged point to the last.
    const std::size_t needed = blocks == 1 ? 2 : std::size_t(blocks) + 1;
    if (blocks < 1 || flagged.size() < needed) {
        setReason(reason, QStringLiteral("str2"));
        return false;
    }
    for (int32_t b : info.Block)
        if (b < 1) {
            setReason(reason, QStringLiteral("str4"));
            return false;
        }

    // The section's own values, with new points.
    divided = section;
    divided.Points.clear();
    const auto pointCount = int32_t(s.Points.size());

    int32_t nextFlag = 2;
    for (int32_t b = 0; b < blocks; ++b) {
        const GridSectionPoint& from = s.Points[flagged[std::size_t(b)]];
        const GridSectionPoint& to =
            s.Points[blocks == 1 ? flagged.back() : flagged[std::size_t(b) + 1]];
        const double a = from.Lateral;
        const double step = (to.Lateral - a) / info.Block[b];
        // Later blocks skip k = 0, as the block before wrote the shared point. Flags at 0, 10 and
        // 25 with counts 2 and 3 give 0, 5, 10, then 15, 20, 25.
        const int32_t k0 = b == 0 ? 0 : 1;
        double position = b == 0 ? a : a + step;
        for (int32_t k = k0; k <= info.Block[b]; ++k) {
            GridSectionPoint p;
            p.Lateral = position;
            p.Elevation = ElevationAt(s, pointCount, position);
            p.Roughness = from.Roughness;
            p.Attr0 = from.Attr0;
            // The shared point carries the previous block's attribute until a 0 in this block
            // overrides it.
            if (from.Attr0 == 0 && k == 1 && !divided.Points.empty())
                divided.Points.back().Attr0 = 0;
            // Three blocks on four flagged points are flagged 1, 2, 3, 4. The last point takes the
            // count of flagged points, so one block over five gets 1 and 5.
            if (divided.Points.empty())
                p.Flag = 1;
            else if (k == info.Block[b])
                p.Flag = b == blocks - 1 ? int32_t(flagged.size()) : nextFlag++;
            divided.Points.push_back(p);
            position += step;
        }
    }
    return true;
}

bool GridGenerator::BuildRows(const std::vector<GridSection>& divided,
                              const TMeshGenerateInfo& info, std::vector<GridSection>& rows,
                              std::vector<int32_t>& stretchRows, QString* reason)
{
    rows.clear();
    stretchRows.clear();
    if (divided.size() < 2 || info.SplitNum() < 1) {
        setReason(reason, QStringLiteral("str3"));
        return false;
    }
    // rowBetween and NodesFromRows pair points by index, so unequal counts are refused here.
    const std::size_t nj = divided.front().Points.size();
    for (const GridSection& d : divided)
        if (d.Points.size() != nj) {
            setReason(reason, QStringLiteral("str7"));
            return false;
        }
    rows.push_back(divided.front());

    // A single range with split 0 asks for one row at p1, slanted so that end 2 lies at p2,
    // instead of evenly spaced rows.
    const bool twoDistance = info.SplitNum() == 1 && info.Split[0] == 0;
    if (twoDistance) {
        const double p1 = info.SplitP1[0], p2 = info.SplitP2[0];
        std::size_t a = 0, b = 0;
        bool found = false;
        // p1 must lie strictly between neighbouring sections; one exactly on a section is refused.
        // The second loop serves falling distances and swaps the pair, so span is positive either
        // way.
        for (std::size_t s = 1; s < divided.size() && !found; ++s)
            if (divided[s - 1].Distance < p1 && p1 < divided[s].Distance) {
                a = s - 1, b = s, found = true;
            }
        for (std::size_t s = 1; s < divided.size() && !found; ++s)
            if (divided[s - 1].Distance > p1 && p1 > divided[s].Distance) {
                a = s, b = s - 1, found = true;
            }
        if (!found) {
            setReason(reason, QStringLiteral("str5"));
            return false;
        }
        const GridSection& A = divided[a];
        const GridSection& B = divided[b];
        const long double span = (long double)B.Distance - A.Distance;
        // Sections at 10 and 12 km with p1 = 10.5 and p2 = 11 give ta = 0.25 and tb = 0.5. p2 may
        // lie outside the pair, and end 2 is then extrapolated.
        const long double ta = (p1 - A.Distance) / span;
        const long double tb = (p2 - A.Distance) / span;
        rows.push_back(rowBetween(A, B, p1, ta, tb));
        stretchRows.push_back(1);
        return true;
    }

    const std::vector<int32_t> ends = rangeEnds(divided, info);
    int32_t n = std::max<int32_t>(1, info.Split.back());
    for (std::size_t s = 1; s < divided.size(); ++s) {
        // Stretch s joins sections s and s + 1, counted from 1: with ends 3 and 6, stretches 1 and
        // 2 take the first split and 3 to 5 the second. Past all ends, n stays as it was.
        for (std::size_t r = 0; r < ends.size(); ++r)
            if (ends[r] > int32_t(s)) {
                n = info.Split[r];
                break;
            }
        if (n < 1) {
            setReason(reason, QStringLiteral("str6"));
            return false;
        }
        stretchRows.push_back(n);
        const GridSection& A = divided[s - 1];
        const GridSection& B = divided[s];
        // A's row is already there, so q starts at 1; q = n lands on B. Splits 4 and 2 make 1 + 4
        // + 2 = 7 rows.
        for (int32_t q = 1; q <= n; ++q) {
            const long double t = (long double)q / n;
            rows.push_back(rowBetween(A, B, mix<long double>(A.Distance, B.Distance, t), t, t));
        }
    }
    return true;
}

GridNodes GridGenerator::NodesFromRows(const std::vector<GridSection>& rows)
{
    GridNodes g;
    g.NI = int32_t(rows.size());
    g.NJ = rows.empty() ? 0 : int32_t(rows.front().Points.size());
    g.Nodes.resize(std::size_t(g.NI) * std::size_t(g.NJ));
    for (int32_t r = 0; r < g.NI; ++r) {
        const GridSection& row = rows[std::size_t(r)];
        // Laterals are taken as counted from 0, so the last is the width: lateral 25 of 100 lies a
        // quarter of the way from end 1 to end 2.
        const double width = row.Points.back().Lateral;
        for (int32_t c = 0; c < g.NJ; ++c) {
            const GridSectionPoint& p = row.Points[std::size_t(c)];
            GridNode& node = g.at(r, c);
            node.I = r + 1;
            node.J = c + 1;
            node.Z = p.Elevation;
            node.Attr0 = p.Roughness;
            node.Attr1 = p.Attr0;
            long double f;
            if (c == 0)
                f = 0;
            else if (c == g.NJ - 1)
                f = 1;
            else if (width != 0.0)
                f = p.Lateral / width;
            else
                f = (long double)c / (g.NJ - 1);  // a section of no width: even spacing
            node.X = double(c == g.NJ - 1 ? row.X2 : mix(row.X1, row.X2, f));
            node.Y = double(c == g.NJ - 1 ? row.Y2 : mix(row.Y1, row.Y2, f));
        }
    }
    return g;
}

std::vector<int32_t> GridGenerator::SectionRows(const std::vector<int32_t>& stretchRows)
{
    // Running sum: stretches of 4 and 2 rows put the sections at rows 0, 4 and 6.
    std::vector<int32_t> result{0};
    for (int32_t n : stretchRows)
        result.push_back(result.back() + n);
    return result;
}

namespace {

// Puts the end points of the rows A onto the grid G (read-back order: generator row i is
// G row NI-1-i, column 0 at end 2).
void endNodesFromRows(const std::vector<GridSection>& A, GridNodes& G)
{
    const int32_t rows = std::min<int32_t>(G.NI, int32_t(A.size()));
    // The last row is left out, so its end nodes in G stay as read.
    for (int32_t i = 0; i + 1 < rows; ++i) {
        GridNode& e2 = G.at(G.NI - 1 - i, 0);
        e2.X = double(A[i].X2);
        e2.Y = double(A[i].Y2);
        GridNode& e1 = G.at(G.NI - 1 - i, G.NJ - 1);
        e1.X = double(A[i].X1);
        e1.Y = double(A[i].Y1);
    }
}

std::vector<SplinePoint> columnPoints(GridNodes& G, int32_t c)
{
    std::vector<SplinePoint> points;
    for (int32_t r = 0; r < G.NI; ++r)
        points.push_back({G.at(r, c).X, G.at(r, c).Y});
    return points;
}

// Every row end of A takes the nearest sample of the spline through the sections' ends.
void snapEnds(std::vector<GridSection>& A, const std::vector<GridSection>& S, bool second)
{
    const std::vector<SplinePoint> samples = SampleSplineCurve(endsOf(S, second));
    const NearestSampleIndex index(samples);
    for (GridSection& row : A) {
        // A negative index means no sample was found, and the end stays put.
        const long k = index.nearest(endOf(row, second));
        if (k >= 0)
            setEnd(row, second, samples[std::size_t(k)]);
    }
}

} // namespace

void GridGenerator::RefineUniform(std::vector<GridSection>& A, std::vector<GridSection>& S,
                                  GridNodes& G)
{
    if (A.size() < 2 || S.size() < 2 || G.NI < 2)
        return;
    for (const bool second : {true, false}) {
        const std::vector<SplinePoint> entries =
            ResampleRowsOnSpline(endsOf(S, second), endsOf(A, second));
        for (std::size_t i = 0; i < entries.size(); ++i)
            setEnd(A[i], second, entries[i]);
    }
    // Must follow the loop above, since it copies the moved ends from A.
    endNodesFromRows(A, G);

    // Rows per stretch, taken as equal: 13 rows over 4 sections give 12 / 3 = 4, so G rows 0, 4, 8
    // and 12 are the sections, counted from either end.
    const auto m = int32_t((A.size() - 1) / (S.size() - 1));
    if (m < 1)
        return;
    for (int32_t c = 1; c + 1 < G.NJ; ++c) {
        const std::vector<SplinePoint> rows = columnPoints(G, c);
        std::vector<SplinePoint> controls;
        for (int32_t r = 0; r < G.NI; r += m)
            controls.push_back(rows[std::size_t(r)]);
        const std::vector<SplinePoint> entries = ResampleRowsOnSpline(controls, rows);
        for (std::size_t r = 0; r < entries.size(); ++r) {
            G.at(int32_t(r), c).X = double(entries[r].X);
            G.at(int32_t(r), c).Y = double(entries[r].Y);
        }
    }

    // Read before the inserts, because S grows. Going upwards keeps indexes in step: with m = 4,
    // rows 1 to 3 push the second section to index 4, its place in A.
    const std::size_t stretches = S.size() - 1;
    for (std::size_t o = 0; o < stretches; ++o)
        for (int32_t t = 1; t < m; ++t) {
            const std::size_t k = std::size_t(t) + std::size_t(m) * o;
            if (k < A.size() && k <= S.size())
                S.insert(S.begin() + long(k), A[k]);
        }
}

void GridGenerator::RefinePerRange(std::vector<GridSection>& A, std::vector<GridSection>& S,
                                   GridNodes& G, const std::vector<int32_t>& sectionRows)
{
    if (A.size() < 2 || S.size() < 2 || G.NI < 2)
        return;
    snapEnds(A, S, true);
    snapEnds(A, S, false);
    endNodesFromRows(A, G);

    std::vector<bool> isSection(A.size(), false);
    for (int32_t k : sectionRows)
        if (k >= 0 && std::size_t(k) < A.size())
            isSection[std::size_t(k)] = true;

    for (int32_t c = 1; c + 1 < G.NJ; ++c) {
        const std::vector<SplinePoint> nodes = columnPoints(G, c);
        // G counts its rows from the last section, so generator row NI-1-r is G row r.
        std::vector<SplinePoint> controls;
        for (int32_t r = 0; r < G.NI; ++r) {
            const std::size_t k = std::size_t(G.NI - 1 - r);
            // Seven rows with sections at 0, 4 and 6 give controls from G rows 0, 2 and 6.
            if (k < isSection.size() && isSection[k])
                controls.push_back(nodes[std::size_t(r)]);
        }
        const std::vector<SplinePoint> samples = SampleSplineCurve(controls);
        const NearestSampleIndex index(samples);
        // nodes still holds the positions from before the moves. The last G row, the first
        // section, keeps its nodes.
        for (int32_t r = 0; r + 1 < G.NI; ++r) {
            const long k = index.nearest(nodes[std::size_t(r)]);
            if (k < 0)
                continue;
            G.at(r, c).X = double(samples[std::size_t(k)].X);
            G.at(r, c).Y = double(samples[std::size_t(k)].Y);
        }
    }

    // Ascending order puts each row at its own index in A: with sections at 0, 4 and 6, rows 1, 2,
    // 3 and 5 go in and S grows from 3 to 7.
    for (std::size_t k = 1; k + 1 < A.size(); ++k)
        if (!isSection[k] && k <= S.size())
            S.insert(S.begin() + long(k), A[k]);
}

std::vector<int32_t> GridGenerator::SectionRowsByEnds(const std::vector<GridSection>& A,
                                                      const std::vector<GridSection>& S)
{
    auto same = [](long double a, long double b) { return std::fabs(double(a - b)) < 0.01; };
    std::vector<int32_t> rows;
    std::size_t s = 0;
    // s moves on only at a match, so rows come out ascending and each section is matched at most
    // once. A section without a match holds back those after it, and the result is then shorter
    // than S.
    for (std::size_t k = 0; k < A.size() && s < S.size(); ++k) {
        const GridSection& a = A[k];
        const GridSection& b = S[s];
        if (same(a.X1, b.X1) && same(a.Y1, b.Y1) && same(a.X2, b.X2) && same(a.Y2, b.Y2)) {
            rows.push_back(int32_t(k));
            ++s;
        }
    }
    return rows;
}
