/*
 * Builds 8 x 8 brush pictures from per-pixel tests. BuiltInPatterns collects Ink functions in a
 * list, each telling whether pixel (x, y) is inked, and monoPattern runs them over a cell. The
 * order of that list matters, because a pattern's position fixes its hatch style number. HatchCell
 * does not use the list and paints its lines straight into a transparent cell.
 */
#include "PlotPatterns.h"

#include <functional>

namespace PlotPatterns {

namespace {

using Ink = std::function<bool(int x, int y)>;

// Inked pixels take colour index 0 (black), the others index 1 (white); on a 1-bit image setPixel
// expects an index, not a colour.
QImage monoPattern(const Ink& ink)
{
    QImage image(kCellSize, kCellSize, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x)
            image.setPixel(x, y, ink(x, y) ? 0 : 1);
    }
    return image;
}

// Ordered-dither thresholds 0..63 of an 8 x 8 Bayer matrix.
int bayer(int x, int y)
{
    // Bit 0 is handled first and so ends with weight 16, which puts neighbours far apart in rank:
    // (0,0) gives 0, (1,0) gives 32, (1,1) gives 16 and (0,1) gives 48.
    int value = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int bx = (x >> bit) & 1;
        const int by = (y >> bit) & 1;
        value = value * 4 + ((bx ^ by) << 1 | by);
    }
    return value;
}

// A clustered-dot order: distance from the cell centre.
int cluster(int x, int y)
{
    // Doubled coordinates keep the centre at 3.5 in whole numbers: (3,3) gives 2 and (0,0) gives
    // 98.
    const int dx = 2 * x - 7;
    const int dy = 2 * y - 7;
    return dx * dx + dy * dy;
}

// For a positive n the result is never negative, unlike that of %: mod(-1, 8) is 7. The x - y
// patterns need this, since a plain -1 would pass the < t test and be inked.
int mod(int a, int n) { return ((a % n) + n) % n; }

} // namespace

QList<QImage> BuiltInPatterns()
{
    // Inserting an entry shifts the style of those after it. The dispersed greys take entries 0 to
    // 15 (styles -1 to -16), the clustered greys 16 to 30, and the horizontal lines start at 31,
    // which is style -32.
    QList<Ink> inks;
    // Grey levels of 4/64 to 64/64 ink, dispersed dots.
    for (int level = 1; level <= 16; ++level)
        inks << Ink([level](int x, int y) { return bayer(x, y) < level * 4; });
    // Grey levels with clustered dots.
    for (int level = 1; level <= 15; ++level) {
        // A pixel's rank is the number of pixels with a smaller key. Position breaks ties between
        // equal distances, so the ranks run from 0 to 63 without repeats and a level inks exactly
        // level * 4 pixels; level 1 inks the four in the centre.
        inks << Ink([level](int x, int y) {
            int rank = 0;
            const int own = cluster(x, y) * 64 + y * 8 + x;
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u)
                    rank += cluster(u, v) * 64 + v * 8 + u < own ? 1 : 0;
            return rank < level * 4;
        });
    }
    // Lines: horizontal, vertical, both diagonals; period and thickness.
    const int lineSets[][2] = {{8, 1}, {8, 2}, {8, 3}, {8, 4}, {4, 1}, {4, 2}, {2, 1}};
    // The pair {8, 3} inks rows 0 to 2 of the cell. The periods all divide 8, so the spacing
    // carries on across tiles.
    for (const auto& s : lineSets) {
        const int p = s[0];
        const int t = s[1];
        inks << Ink([p, t](int, int y) { return mod(y, p) < t; });
    }
    for (const auto& s : lineSets) {
        const int p = s[0];
        const int t = s[1];
        inks << Ink([p, t](int x, int) { return mod(x, p) < t; });
    }
    // k from 0 to 3 gives period 8 with thickness 1 to 4; k of 4 and 5 gives period 4 with
    // thickness 1 and 2. The sum x + y is constant along lines rising to the right.
    for (int k = 0; k < 6; ++k) {
        const int p = k < 4 ? 8 : 4;
        const int t = k < 4 ? k + 1 : k - 3;
        inks << Ink([p, t](int x, int y) { return mod(x + y, p) < t; });
    }
    for (int k = 0; k < 6; ++k) {
        const int p = k < 4 ? 8 : 4;
        const int t = k < 4 ? k + 1 : k - 3;
        inks << Ink([p, t](int x, int y) { return mod(x - y, p) < t; });
    }
    // Grids and diagonal grids.
    for (const auto& s : {std::pair{8, 1}, std::pair{8, 2}, std::pair{4, 1}}) {
        const int p = s.first;
        const int t = s.second;
        inks << Ink([p, t](int x, int y) { return mod(x, p) < t || mod(y, p) < t; });
    }
    for (const auto& s : {std::pair{8, 1}, std::pair{8, 2}, std::pair{4, 1}}) {
        const int p = s.first;
        const int t = s.second;
        inks << Ink([p, t](int x, int y) { return mod(x + y, p) < t || mod(x - y, p) < t; });
    }
    // Checkerboards of 1, 2 and 4 pixel squares.
    inks << Ink([](int x, int y) { return (x / 2 + y) % 2 == 0; });
    for (int size : {2, 4})
        inks << Ink([size](int x, int y) { return ((x / size) + (y / size)) % 2 == 0; });
    // Sparse dots on square grids.
    inks << Ink([](int x, int y) { return x % 4 == 0 && y % 8 == 0; });
    inks << Ink([](int x, int y) { return x == 0 && y == 0; });
    inks << Ink([](int x, int y) { return (x == 0 && y == 0) || (x == 4 && y == 4); });
    // Bricks, horizontal and vertical.
    inks << Ink([](int x, int y) { return y % 4 == 0 || (x == (y < 4 ? 0 : 4)); });
    inks << Ink([](int x, int y) { return x % 4 == 0 || (y == (x < 4 ? 0 : 4)); });
    // Zigzags, waves, diamonds, plus signs, crosses, scales, weave.
    inks << Ink([](int x, int y) { return y == (x < 4 ? x : 7 - x); });
    inks << Ink([](int x, int y) { return x == (y < 4 ? y : 7 - y); });
    inks << Ink([](int x, int y) {
        // wave[x] is the one inked row of column x; rows 4 to 7 stay blank.
        static const int wave[8] = {2, 1, 0, 0, 1, 2, 3, 3};
        return y % 4 == wave[x] % 4 && y < 4;
    });
    // The outline spans 0 to 6 around (3,3), so row and column 7 stay blank between tiles.
    inks << Ink([](int x, int y) { return std::abs(x - 3) + std::abs(y - 3) == 3; });
    inks << Ink([](int x, int y) { return std::abs(x - 3) + std::abs(y - 3) <= 3; });
    inks << Ink([](int x, int y) { return (x == 3 && y >= 1 && y <= 5) || (y == 3 && x >= 1 && x <= 5); });
    inks << Ink([](int x, int y) { return (x == y || x == 6 - y) && x <= 6 && y <= 6; });
    inks << Ink([](int x, int y) { return y == 7 || (y >= 4 && std::abs(x - 3) * 2 + 4 == y + 3); });
    inks << Ink([](int x, int y) { return (x < 4) == (y < 4) ? y % 2 == 0 : x % 2 == 0; });
    inks << Ink([](int x, int y) { return (x == 0 || x == 7 || y == 0 || y == 7); });
    inks << Ink([](int x, int y) { return x >= 2 && x <= 5 && y >= 2 && y <= 5; });
    inks << Ink([](int x, int y) { return (x + 2 * y) % 8 == 0; });
    inks << Ink([](int x, int y) { return mod(2 * x - y, 8) == 0; });
    inks << Ink([](int x, int y) { return y % 2 == 0 && x % 2 == 0; });
    inks << Ink([](int x, int y) { return y % 2 == 0 && x % 4 == (y % 4 == 0 ? 0 : 2); });
    inks << Ink([](int x, int y) { return bayer(x, y) >= 32 && bayer(x, y) < 48; });

    QList<QImage> patterns;
    for (int i = 0; i < inks.size() && i < kBuiltInCount; ++i)
        patterns << monoPattern(inks[i]);
    return patterns;
}

QImage HatchCell(int style, const QColor& color)
{
    if (style < 2 || style > 7)
        return {};
    QImage cell(kCellSize, kCellSize, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    // qRgb gives full opacity, so any transparency of the colour is dropped.
    const QRgb ink = qRgb(color.red(), color.green(), color.blue());
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            const bool horizontal = y == 0;
            const bool vertical = x == 0;
            const bool backward = x + y == kCellSize - 1;  // "/" rising to the right
            const bool forward = x == y;                    // "\" falling to the right
            bool on = false;
            switch (style) {
            case 2: on = horizontal; break;
            case 3: on = vertical; break;
            case 4: on = backward; break;
            case 5: on = forward; break;
            // The cross runs through row and column 4, whereas styles 2 and 3 use row and column
            // 0.
            case 6: on = x == 4 || y == 4; break;
            case 7: on = backward || forward; break;
            default: break;
            }
            if (on)
                cell.setPixel(x, y, ink);
        }
    }
    return cell;
}

} // namespace PlotPatterns
