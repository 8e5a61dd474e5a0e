#include "ColumnSpline.h"

#include <cmath>

namespace {

// Tangents of one coordinate: D0 = Dn = 0 and, inside,
// h[i+1] D[i-1] + 2 (h[i] + h[i+1]) D[i] + h[i] D[i+1]
//   = 3 (h[i]/h[i+1] (P[i+1] - P[i]) + h[i+1]/h[i] (P[i] - P[i-1])),
// solved by forward elimination and back substitution.
void solveTangents(const std::vector<double>& h, const std::vector<double>& p,
                   std::vector<double>& d, std::vector<double>& c)
{
    const std::size_t n = p.size() - 1;
    d.assign(n + 1, 0.0);
    c.assign(n + 1, 0.0);
    // Row i: a D[i-1] + b D[i] + e D[i+1] = r; rows 0 and n are D = 0.
    for (std::size_t i = 1; i < n; ++i) {
        const double a = h[i + 1], b = 2 * (h[i] + h[i + 1]), e = h[i];
        const double r = 3 * (h[i] / h[i + 1] * (p[i + 1] - p[i]) +
                              h[i + 1] / h[i] * (p[i] - p[i - 1]));
        const double m = b - a * c[i - 1];
        c[i] = e / m;
        d[i] = (r - a * d[i - 1]) / m;
    }
    for (std::size_t i = n - 1; i >= 1; --i)
        d[i] -= c[i] * d[i + 1];
}

// Nearest integer with halves to even: adding and taking away 1.5 x 2^52 leaves the value
// rounded by the machine's own round-to-nearest-even (exact for pixels far below 2^51).
int roundEven(double v)
{
    constexpr double shift = 6755399441055744.0;
    return int((v + shift) - shift);
}

} // namespace

void SplinePolyline(const std::vector<QPoint>& points, std::vector<QPoint>& out)
{
    out.clear();
    if (points.size() < 2)
        return;
    const std::size_t n = points.size() - 1;
    std::vector<double> h(n + 1, 0.0), px(n + 1), py(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        px[i] = points[i].x();
        py[i] = points[i].y();
    }
    for (std::size_t i = 1; i <= n; ++i) {
        h[i] = std::hypot(px[i] - px[i - 1], py[i] - py[i - 1]);
        if (h[i] < 1e-5)
            h[i] = 1.0;
    }
    // Every chord gives one point a tenth of a pixel and its end node.
    double samples = 0;
    for (std::size_t i = 1; i <= n; ++i)
        samples += std::floor(h[i] * 10) + 2;
    out.reserve(std::size_t(samples));
    std::vector<double> dx, dy, scratch;
    if (n >= 2) {
        solveTangents(h, px, dx, scratch);
        solveTangents(h, py, dy, scratch);
    } else {
        dx.assign(n + 1, 0.0);
        dy.assign(n + 1, 0.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double L = h[i + 1];
        const double cx = (3 * (px[i + 1] - px[i]) / L - 2 * dx[i] - dx[i + 1]) / L;
        const double cy = (3 * (py[i + 1] - py[i]) / L - 2 * dy[i] - dy[i + 1]) / L;
        const double ex = (2 * (px[i] - px[i + 1]) / L + dx[i] + dx[i + 1]) / (L * L);
        const double ey = (2 * (py[i] - py[i + 1]) / L + dy[i] + dy[i + 1]) / (L * L);
        // t advances by counted steps of 0.1 so that no rounding drift skips the last sample.
        for (long k = 0;; ++k) {
            const double t = k * 0.1;
            if (t > L)
                break;
            out.emplace_back(roundEven(((ex * t + cx) * t + dx[i]) * t + px[i]),
                             roundEven(((ey * t + cy) * t + dy[i]) * t + py[i]));
        }
        out.push_back(points[i + 1]);
    }
}
