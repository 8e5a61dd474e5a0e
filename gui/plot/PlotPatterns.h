#pragma once

#include <QColor>
#include <QImage>
#include <QList>

// The viewer's brush patterns and the hatch cells of the plot renderer: 8 x 8 pictures of our
// own. Patterns are 1-bit pictures (black ink on white) that the renderer recolours with the
// fill and background pens; hatch cells are transparent apart from their lines.
namespace PlotPatterns {

constexpr int kBuiltInCount = 76;
constexpr int kCellSize = 8;

// The 76 built-in patterns; entry k serves hatch style -(k + 1).
QList<QImage> BuiltInPatterns();

// The cell of hatch style 2..7 (horizontal, vertical, backward diagonal, forward diagonal,
// cross, diagonal cross) with its lines in the colour; a null image for other styles.
QImage HatchCell(int style, const QColor& color);

} // namespace PlotPatterns
