#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <stdexcept>

// New bitmaps made from a source bitmap: a generic per-pixel transform, nearest-pixel
// stretching, affine transforms, rotation and area-averaging resampling. Each returns a new
// image owned by the caller and leaves the source unchanged; BrightenBitmap works in place.
// Used by the plot renderer, the annotation symbols, the background pictures and the
// bird's-eye view.

// Thrown for a resample of an empty source ("Assertion failure") and for a division by zero
// (a singular affine matrix, a resample to an empty size).
class BitmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Maps a result pixel position to a source pixel position.
using BitmapMapping = std::function<QPoint(int x, int y)>;

// Pixel formats are kept by depth: 1 (MSB first, palette), 8 (palette or grey), 16, 24 (bytes
// blue, green, red) and 32 bits. Positions that map outside the source get the background.
// A width or height of 0 gives an empty (null) image.
QImage TransformBitmap(const QImage& source, int width, int height,
                       const BitmapMapping& mapping, const QColor& background);

QImage StretchBitmap(const QImage& source, int width, int height);

// Source point s is drawn at M (s - (e, f)) + (g, h) with M = [[a, b], [c, d]].
QImage AffineTransformBitmap(const QImage& source, int width, int height, double a, double b,
                             double c, double d, double e, double f, double g, double h,
                             const QColor& background);

// Turns the source about (sourceX, sourceY) onto (resultX, resultY); rows run downwards, so
// a positive angle [rad] turns the picture clockwise on the screen.
QImage RotateBitmap(const QImage& source, int width, int height, double resultX,
                    double resultY, double sourceX, double sourceY, double angle,
                    const QColor& background);

// Area-averaging resample into a new 24-bit image.
QImage ResampleBitmap(const QImage& source, int width, int height);
// The pixels of ResampleBitmap(source, width, height) within part (which lies inside
// width x height), as an image of part's size: its cost follows the part, not the full size.
QImage ResampleBitmapPart(const QImage& source, int width, int height, const QRect& part);

// The pixels within part of RotateBitmap(ResampleBitmap(source, width, height), ...), with the
// result's size left open: only the resampled pixels that the part shows are made, so a
// picture sized far past the page costs no more than the part. Empty for an empty part.
QImage ResampleRotateBitmapPart(const QImage& source, int width, int height, double resultX,
                                double resultY, double sourceX, double sourceY, double angle,
                                const QColor& background, const QRect& part);

// Makes the image 24-bit and adds the amount to every colour byte, limited to 0..255.
QImage& BrightenBitmap(QImage& bitmap, int amount);
