#pragma once

#include "TExtPoint.h"

#include <QImage>

class QPainter;
class TRSurEdit;

// The placement of one background picture on the plan's background layer, from its settings
// record: scale, rotation, offsets from the lower-left corner of the plan rectangle, and the
// view zoom copied into the record (HorzScale).

// The smallest picture scale the plan's tools leave [%].
constexpr double kMinBackImageScale = 1.0;
// Pictures are not drawn above this scale times the view zoom.
constexpr double kMaxBackImageScale = 6.0;
// Nor when the scaled picture would hold more pixels than this.
constexpr qint64 kMaxBackImagePixels = qint64(1) << 26;

enum class BackImageResult { Drawn, Skipped, TooLarge };

// Turns, scales and brightens the picture as the record says and draws it with painter (when
// given; the layer may be hidden). Stores TuneX/Y, SizeX/Y and RotBaseX/Y in the record.
// (imgMin, imgMax) is the plan rectangle.
BackImageResult DrawBackImage(QPainter* painter, TRSurEdit& image, const QImage& picture,
                              const TExtPoint& imgMin, const TExtPoint& imgMax);
