/*
 * Scales, rotates and brightens images in two ways. TransformBitmap asks a mapping for the source
 * position of every result pixel and copies that one pixel or the background; stretching, affine
 * transforms and rotation only supply different mappings. ResampleBitmapPart instead averages the
 * source area under each result pixel. ResampleRotateBitmapPart joins the two, resampling just the
 * region that the rotated part needs. Failures are thrown as BitmapError, while the mapped
 * functions return a null image for a result without pixels.
 */
#include "BitmapUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Our device-independent layouts. Formats whose bytes do not follow them are converted.
QImage workingCopy(const QImage& source)
{
    switch (source.format()) {
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return source;
    // The 1-bit code below takes the highest bit of a byte as the leftmost pixel, and this format
    // has the opposite order.
    case QImage::Format_MonoLSB:
        return source.convertToFormat(QImage::Format_Mono);
    // The 24-bit code writes the background blue first, so red-first pixels are swapped
    // beforehand.
    case QImage::Format_RGB888:
        return source.convertToFormat(QImage::Format_BGR888);
    default:
        return source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                               : QImage::Format_RGB32);
    }
}

// The colour as a raw pixel value for the depths that take its low bits (0x00BBGGRR).
quint32 colorValue(const QColor& c)
{
    // Red ends up in the lowest byte. An 8-bit result therefore gets the red value as its
    // background index, and a 1-bit result the lowest bit of red: 255 gives 1, 0 gives 0.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// The pixels are left uninitialised, so the caller has to write every one. The colour table is
// copied because indexed pixels are moved as plain numbers and would change colour without it.
QImage newLike(const QImage& work, int width, int height)
{
    QImage result(width, height, work.format());
    if (result.isNull())
        throw BitmapError("Out of memory");
    result.setColorTable(work.colorTable());
    result.setDotsPerMeterX(work.dotsPerMeterX());
    result.setDotsPerMeterY(work.dotsPerMeterY());
    return result;
}

// Source position of a result pixel under the inverse of s -> M (s - (e, f)) + (g, h), with
// M = [[a, b], [c, d]]; computed once per transform.
class AffineInverse {
public:
    AffineInverse(double a, double b, double c, double d, double e, double f, double g,
                  double h)
    {
        // The casts come before the products, so the difference is taken in long double and loses
        // less when both products are nearly equal.
        const long double det = (long double)a * d - (long double)b * c;
        if (det == 0.0L)
            throw BitmapError("Floating point division by zero");
        k1 = d / det;
        k2 = -b / det;
        k3 = -c / det;
        k4 = a / det;
        k5 = ((long double)b * h - (long double)d * g) / det + e;
        // k5 and k6 are the source position of result pixel (0, 0). Doubling with (e, f) = (0, 0)
        // and (g, h) = (10, 10) gives k1 = 2 / 4 = 0.5 and k5 = -20 / 4 = -5, so result x = 12
        // reads source x = 6 - 5 = 1.
        k6 = ((long double)c * g - (long double)a * h) / det + f;
    }
    long double sourceX(int x, int y) const { return x * k1 + y * k2 + k5; }
    long double sourceY(int x, int y) const { return x * k3 + y * k4 + k6; }
    QPoint operator()(int x, int y) const
    {
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        const long double rx = std::nearbyint(sourceX(x, y));
        const long double ry = std::nearbyint(sourceY(x, y));
        // Far outside positions stay outside without overflowing an int.
        const int ix = (rx < -1e9L || rx > 1e9L) ? -1 : int(rx);
        const int iy = (ry < -1e9L || ry > 1e9L) ? -1 : int(ry);
        return QPoint(ix, iy);
    }

private:
    long double k1, k2, k3, k4, k5, k6;
};

// Places source point (sourceX, sourceY) on result point (resultX, resultY) and turns about it. As
// y grows downward, a positive angle turns clockwise on screen. The determinant is cos² + sin²,
// about 1, so an ordinary angle cannot cause the division error.
AffineInverse rotationInverse(double resultX, double resultY, double sourceX, double sourceY,
                              double angle)
{
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    return AffineInverse(cs, -sn, sn, cs, sourceX, sourceY, resultX, resultY);
}

// The source pixels that the result pixels of part map to, within width x height; a single
// pixel when none does (every result pixel then gets the background).
QRect sourceBounds(const AffineInverse& inverse, const QRect& part, int width, int height)
{
    // The mapping is affine, so the corners hold its extremes; a pixel each side covers the
    // rounding.
    long double x0 = HUGE_VALL, x1 = -HUGE_VALL, y0 = HUGE_VALL, y1 = -HUGE_VALL;
    for (const QPoint& p : {part.topLeft(), part.topRight(), part.bottomLeft(),
                            part.bottomRight()}) {
        x0 = std::min(x0, inverse.sourceX(p.x(), p.y()));
        x1 = std::max(x1, inverse.sourceX(p.x(), p.y()));
        y0 = std::min(y0, inverse.sourceY(p.x(), p.y()));
        y1 = std::max(y1, inverse.sourceY(p.x(), p.y()));
    }
    const long double left = std::max(0.0L, std::floor(x0) - 1);
    const long double top = std::max(0.0L, std::floor(y0) - 1);
    // right and bottom are exclusive. With x1 = 7.3 the rounded position is at most 8, one column
    // of margin makes 9, and the end is 10 = ceil(7.3) + 2.
    const long double right = std::min((long double)width, std::ceil(x1) + 2);
    const long double bottom = std::min((long double)height, std::ceil(y1) + 2);
    // Positions wholly beyond the picture leave nothing between the limits: for a width of 100,
    // left may be 119 while right is held at 100.
    if (!(left < right && top < bottom))
        return QRect(0, 0, 1, 1);
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

} // namespace

QImage TransformBitmap(const QImage& source, int width, int height,
                       const BitmapMapping& mapping, const QColor& background)
{
    // A result without pixels is an empty image, not a failure.
    if (width <= 0 || height <= 0)
        return QImage();
    const QImage work = workingCopy(source);
    QImage result = newLike(work, width, height);
    const int depth = work.depth();
    const int sw = work.width();
    const int sh = work.height();
    const quint32 value = colorValue(background);
    const uchar bb = uchar(background.blue());
    const uchar bg = uchar(background.green());
    const uchar br = uchar(background.red());
    // A 32-bit pixel of ours is 0xAARRGGBB; the background is written as that colour, opaque.
    const quint32 value32 = qRgb(background.red(), background.green(), background.blue());

    // Row addresses are fetched once, since the mapping can jump to a different source row at
    // every pixel.
    std::vector<const uchar*> srcRows(static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y)
        srcRows[size_t(y)] = work.constScanLine(y);

    for (int y = 0; y < height; ++y) {
        uchar* d = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QPoint s = mapping(x, y);
            const bool inside = s.x() >= 0 && s.x() < sw && s.y() >= 0 && s.y() < sh;
            // The row stays null for an outside position, so each case below must test inside
            // before it reads.
            const uchar* srow = inside ? srcRows[size_t(s.y())] : nullptr;
            const int sx = s.x();
            switch (depth) {
            case 1: {
                // Eight pixels share a byte: x = 10 is in byte 1 under the mask 0x80 >> 2 = 0x20.
                // The bit is set or cleared explicitly because the new row holds arbitrary bits.
                const uchar mask = uchar(0x80 >> (x % 8));
                const bool bit = inside ? (srow[sx / 8] & (0x80 >> (sx % 8))) != 0
                                        : (value & 1) != 0;
                if (bit)
                    d[x / 8] |= mask;
                else
                    d[x / 8] &= uchar(~mask);
                break;
            }
            case 8:
                d[x] = inside ? srow[sx] : uchar(value & 0xFF);
                break;
            case 16: {
                // Moved as a raw 16-bit number, whatever the split into channels. The background
                // is the low half of the value, green above red.
                const quint16 v = inside ? reinterpret_cast<const quint16*>(srow)[sx]
                                         : quint16(value & 0xFFFF);
                reinterpret_cast<quint16*>(d)[x] = v;
                break;
            }
            case 24:
                if (inside) {
                    std::memcpy(d + 3 * x, srow + 3 * sx, 3);
                } else {
                    d[3 * x] = bb;
                    d[3 * x + 1] = bg;
                    d[3 * x + 2] = br;
                }
                break;
            case 32:
                reinterpret_cast<quint32*>(d)[x] =
                    inside ? reinterpret_cast<const quint32*>(srow)[sx] : value32;
                break;
            default:
                break;
            }
        }
    }
    return result;
}

QImage StretchBitmap(const QImage& source, int width, int height)
{
    // The 64-bit sizes keep x * sw from overflowing an int. The division rounds down, so
    // stretching 4 columns to 8 reads 0, 0, 1, 1, 2, 2, 3, 3. The last position stays below sw, so
    // the black background is never used.
    const qint64 sw = source.width();
    const qint64 sh = source.height();
    // An empty result is returned before any position is mapped, so the sizes divide safely.
    return TransformBitmap(
        source, width, height,
        [=](int x, int y) { return QPoint(int(x * sw / width), int(y * sh / height)); },
        QColor(0, 0, 0));
}

QImage AffineTransformBitmap(const QImage& source, int width, int height, double a, double b,
                             double c, double d, double e, double f, double g, double h,
                             const QColor& background)
{
    // The inverse is built before the size is looked at, so a matrix with determinant 0 throws
    // even when the result would be empty.
    return TransformBitmap(source, width, height, AffineInverse(a, b, c, d, e, f, g, h),
                           background);
}

QImage RotateBitmap(const QImage& source, int width, int height, double resultX,
                    double resultY, double sourceX, double sourceY, double angle,
                    const QColor& background)
{
    // width and height only set the frame of the result; the picture is turned at its own scale
    // and cut off at the edges.
    return TransformBitmap(source, width, height,
                           rotationInverse(resultX, resultY, sourceX, sourceY, angle),
                           background);
}

// Works as if the source were scaled to width x height and then rotated, with only part of the
// outcome returned. sourceX and sourceY are therefore positions in the scaled picture, and part is
// in coordinates of the rotated result.
QImage ResampleRotateBitmapPart(const QImage& source, int width, int height, double resultX,
                                double resultY, double sourceX, double sourceY, double angle,
                                const QColor& background, const QRect& part)
{
    if (part.isEmpty())
        return QImage();
    const AffineInverse inverse = rotationInverse(resultX, resultY, sourceX, sourceY, angle);
    const QRect needed = sourceBounds(inverse, part, width, height);
    const QImage sized = ResampleBitmapPart(source, width, height, needed);
    const QPoint from = part.topLeft();
    const QPoint origin = needed.topLeft();
    return TransformBitmap(
        sized, part.width(), part.height(),
        [&](int x, int y) {
            const QPoint s = inverse(x + from.x(), y + from.y());
            // Positions outside the picture stay outside the part.
            if (s.x() < 0 || s.y() < 0)
                return QPoint(-1, -1);
            // sized begins at origin, not at (0, 0): if needed starts at (40, 10), scaled position
            // (45, 12) is pixel (5, 2) of it.
            return s - origin;
        },
        background);
}

QImage ResampleBitmap(const QImage& source, int width, int height)
{
    return ResampleBitmapPart(source, width, height, QRect(0, 0, width, height));
}

// Each result pixel is the mean of a bilinear surface through the source pixels, taken over the
// area it covers. Even at unchanged size this softens a little: along one axis a pixel becomes
// about 1/8 of its left neighbour, 3/4 of itself and 1/8 of its right one. part must overlap the
// result, because an image without pixels is null and throws below.
QImage ResampleBitmapPart(const QImage& source, int width, int height, const QRect& part)
{
    const int sw = source.width();
    const int sh = source.height();
    if (sw < 1 || sh < 1)
        throw BitmapError("Assertion failure");
    if (width <= 0 || height <= 0)
        throw BitmapError("Floating point division by zero");
    const double fx = double(sw) / width;
    const double fy = double(sh) / height;
    // The source pixels under one result pixel, which is also the sum of the weights: 8 x 8
    // reduced to 4 x 2 gives 2 x 4 = 8.
    const double area = double(sw) * sh / width / height;

    const QRect made = part & QRect(0, 0, width, height);
    QImage result(made.width(), made.height(), QImage::Format_BGR888);
    const QImage work = source.convertToFormat(QImage::Format_BGR888);
    if (result.isNull() || work.isNull())
        throw BitmapError("Out of memory");
    std::vector<const uchar*> rows(static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y)
        rows[size_t(y)] = work.constScanLine(y);

    // Overlap of the footprint [lo, hi] with the cell [j, j + 1]: width and centre from j.
    auto overlap = [](int j, double lo, double hi, double& w, double& u) {
        const bool fromStart = j > lo;
        const bool toEnd = j + 1 < hi;
        if (fromStart && toEnd) {
            w = 1.0;
            u = 0.5;
        } else if (!fromStart && toEnd) {
            // The footprint begins inside this cell: lo = 2.25 in cell 2 leaves a width of 0.75
            // with its centre at 0.625.
            w = 1.0 - (lo - j);
            u = (lo - j + 1.0) / 2.0;
        } else if (fromStart) {
            // The footprint ends inside this cell: hi = 5.4 in cell 5 gives a width of 0.4 with
            // its centre at 0.2.
            w = hi - j;
            u = (hi - j) / 2.0;
        } else {
            // Both ends are in one cell, as happens when enlarging: 2.2 to 2.6 gives a width of
            // 0.4 with its centre at 0.4.
            w = hi - lo;
            u = ((hi - j) + (lo - j)) / 2.0;
        }
    };

    for (int Y = made.top(); Y <= made.bottom(); ++Y) {
        uchar* out = result.scanLine(Y - made.top());
        // Pixel values sit at whole coordinates, so source pixel 0 reaches from -0.5 to 0.5 and
        // footprints are shifted by half a pixel.
        const double y0 = Y * fy - 0.5;
        // The end is kept just short of the boundary. Reducing 3 rows to 2, the first footprint
        // would end at exactly 1.0 and floor would add a cell of no width; this way it stops in
        // cell 0.
        const double y1 = (Y + 1) * fy - 0.500001;
        for (int X = made.left(); X <= made.right(); ++X) {
            const double x0 = X * fx - 0.5;
            const double x1 = (X + 1) * fx - 0.500001;
            double sum[3] = {0.0, 0.0, 0.0};
            for (int i = int(std::floor(y0)); i <= int(std::floor(y1)); ++i) {
                double wy = 0.0;
                double uy = 0.0;
                overlap(i, y0, y1, wy, uy);
                // The first footprint starts at -0.5, in cell -1, and the last can reach past the
                // final row. Clamping repeats the edge pixels there.
                const uchar* r0 = rows[size_t(std::clamp(i, 0, sh - 1))];
                const uchar* r1 = rows[size_t(std::clamp(i + 1, 0, sh - 1))];
                for (int j = int(std::floor(x0)); j <= int(std::floor(x1)); ++j) {
                    double wx = 0.0;
                    double ux = 0.0;
                    overlap(j, x0, x1, wx, ux);
                    const int c0 = 3 * std::clamp(j, 0, sw - 1);
                    const int c1 = 3 * std::clamp(j + 1, 0, sw - 1);
                    for (int ch = 0; ch < 3; ++ch) {
                        const double p00 = r0[c0 + ch];
                        const double p01 = r0[c1 + ch];
                        const double p10 = r1[c0 + ch];
                        const double p11 = r1[c1 + ch];
                        // The mean of a bilinear surface over a rectangle equals its value at the
                        // rectangle's centre, so one evaluation at (ux, uy) times the overlap area
                        // is the whole integral for this cell.
                        const double fv = p00 + (p01 - p00) * ux + (p10 - p00) * uy +
                                          (p11 + p00 - p01 - p10) * ux * uy;
                        sum[ch] += wx * wy * fv;
                    }
                }
            }
            for (int ch = 0; ch < 3; ++ch) {
                // Rounding comes before the clamp, so the cast to a byte always gets a whole
                // number from 0 to 255.
                const double v = std::nearbyint(sum[ch] / area);
                out[3 * (X - made.left()) + ch] = uchar(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    return result;
}

// Changes the caller's image and returns the same object. The conversion leaves it in 24-bit form,
// so an alpha channel or colour table is gone afterwards.
QImage& BrightenBitmap(QImage& bitmap, int amount)
{
    bitmap.convertTo(QImage::Format_BGR888);
    // Only the pixel bytes are touched, not the padding at the row's end: 10 pixels take 30 bytes
    // of a 32-byte row. The sum is formed in 64 bits, so an extreme amount cannot overflow before
    // the clamp; 15 with -20 gives 0.
    const int rowBytes = bitmap.width() * 3;
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int i = 0; i < rowBytes; ++i)
            row[i] = uchar(std::clamp(qint64(row[i]) + amount, qint64(0), qint64(255)));
    }
    return bitmap;
}
