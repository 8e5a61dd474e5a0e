/*
 * Places one background picture on the plan and keeps the placement in its record. Scale and view
 * zoom become one factor, the picture is brightened, stretched and then turned about its centre.
 * Skipped and TooLarge return before the record is written, so the old placement stays.
 */
#include "BackImageDrawing.h"

#include "BitmapUtils.h"
#include "Rprj.h"
#include "TRSurEdit.h"

#include <QPainter>

#include <cmath>

namespace {

int R(double v) { return RoundOff(v, 0.5); }

}  // namespace

BackImageResult DrawBackImage(QPainter* painter, TRSurEdit& image, const QImage& picture,
                              const TExtPoint& imgMin, const TExtPoint& imgMax)
{
    if (image.Visible == 0 || picture.isNull())
        return BackImageResult::Skipped;
    const double z = image.HorzScale;
    const double a = (image.Scale / 100) * (z / 100);
    // The negated test also turns away a NaN factor. With Scale 200 and HorzScale 150 the factor
    // is 2 * 1.5 = 3.
    if (!(a > 0))
        return BackImageResult::Skipped;
    if (a > kMaxBackImageScale)
        return BackImageResult::TooLarge;
    // The product is taken in double, where it can't overflow int, and before StretchBitmap makes
    // the large image.
    const double scaledW = std::round(picture.width() * a), scaledH = std::round(picture.height() * a);
    if (scaledW * scaledH > double(kMaxBackImagePixels))
        return BackImageResult::TooLarge;

    const long double lx = imgMin.X, ly = imgMin.Y, hy = imgMax.Y;
    const int ph = picture.height();
    const int plan = int(std::trunc(double(hy - ly)));
    const int bx = R(image.RotBaseX * z / 100);
    const int by = plan - R(ph * a) - R(image.RotBaseY * z / 100);
    const int ox = R(image.OffsetX * z / 100);
    // Offsets count upwards but pixels count downwards: plan height 500, scaled picture 200 and
    // offset 30 give a top of 270.
    const int oy = plan - R(ph * a) - R(image.OffsetY * z / 100);

    QImage bitmap = picture.convertToFormat(QImage::Format_RGB32);
    BrightenBitmap(bitmap, image.Contrast);
    const QImage s = StretchBitmap(bitmap, R(bitmap.width() * a), R(bitmap.height() * a));
    if (s.isNull())
        return BackImageResult::Skipped;

    const double t = 3.1415926535897932385 * image.Rotation / 180;
    const double c = std::cos(t), sn = std::sin(t);
    const int w = s.width(), h = s.height();
    const int A = R(std::fabs(w * c) + std::fabs(h * sn));
    const int C = R(std::fabs(w * sn) + std::fabs(h * c));
    // Half the growth of the bounding box, taken off left and top below so that the centre stays
    // put. A 200 x 100 picture turned by 90 degrees gives A = 100, C = 200, D = -50 and E = 50.
    const int D = (A - w) / 2, E = (C - h) / 2, F = w / 2, G = h / 2;
    const int I = R((bx - F) * c - (by - G) * sn) + F;
    const int J = R((bx - F) * sn + (by - G) * c) + G;
    image.TuneX = bx - I - D;
    image.TuneY = by - J - E;
    const QImage rotated = RotateBitmap(s, A, C, A / 2, C / 2, F, G, t, Qt::white);

    const int left = int(std::nearbyint(double(lx))) + ox - D;
    const int top = int(std::nearbyint(double(ly))) + oy - E;
    if (painter && !rotated.isNull())
        painter->drawImage(left, top, rotated);
    image.SizeX = rotated.width();
    image.SizeY = rotated.height();
    // RotBaseX/Y were read above as unzoomed offsets and now become positions, so they must be set
    // again before the record is drawn anew.
    image.RotBaseX = int(std::nearbyint(double(lx))) + image.HorzOffsetX + ox - D;
    image.RotBaseY = int(std::nearbyint(double(ly))) + image.HorzOffsetY + oy - E;
    return BackImageResult::Drawn;
}
