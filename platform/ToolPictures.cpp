/*
 * Draws the icons of tool buttons in code, on a canvas of 24 by 24 pixels with y growing
 * downwards. A table maps a kind's name to a function that paints it, mostly out of the small
 * motif helpers; ToolPicture looks the kind up, paints it once and keeps the icon for later calls.
 * Most helpers leave their pen and brush set on the painter, so later steps of a picture may
 * depend on them, and later shapes cover earlier ones. QPixmap and the unguarded icon store tie
 * the calls to the GUI thread.
 */
#include "ToolPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// The drawings use fixed coordinates made for 24, so another value here would crop them or leave a
// margin, not scale them.
constexpr int kSize = 24;   // picture size [px]

// Shared by the pictures: a change here recolours every drawing that names the colour, but not the
// shades written out as numbers.
const QColor kInk(40, 40, 40);
const QColor kWater(50, 110, 190);
const QColor kBank(120, 160, 90);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 150, 60);
const QColor kPaper(250, 250, 245);
const QColor kGold(220, 170, 40);

using Painter = std::function<void(QPainter&)>;

QPen pen(const QColor& colour, double width = 1.6)
{
    // Round caps reach half the width past both ends: a line of width 3 ending at (21, 21) paints
    // to about 1.5 px beyond it, which counts near the canvas edge.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void sheet(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kPaper);
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(15, 2);
    page.lineTo(19, 6);
    page.lineTo(19, 22);
    page.lineTo(5, 22);
    // Closing the path draws the left edge, from (5, 22) back to (5, 2). The cut from (15, 2) to
    // (19, 6) makes the corner.
    page.closeSubpath();
    p.drawPath(page);
}

void river(QPainter& p, QRectF r)
{
    QPainterPath path;
    // An S-curve scaled to r. For a rectangle at (2, 4) of 20 by 16 it starts at (2, 15.2), is
    // pulled towards (9, 4) and then (15, 20), and ends at (22, 8.8). The stroke is 16 * 0.35 =
    // 5.6 wide, so it spreads past the left and right sides of r.
    path.moveTo(r.left(), r.center().y() + r.height() * 0.2);
    path.cubicTo(r.left() + r.width() * 0.35, r.top(), r.left() + r.width() * 0.65, r.bottom(),
                 r.right(), r.center().y() - r.height() * 0.2);
    p.setPen(QPen(kWater, r.height() * 0.35, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void grid(QPainter& p, QRectF r, int nx, int ny)
{
    p.setPen(pen(kWater, 1.0));
    // The loop includes nx, as n cells need n + 1 lines: 4 cells over 3 to 21 give x = 3, 7.5, 12,
    // 16.5 and 21. Both counts must be at least 1, since they divide.
    for (int i = 0; i <= nx; ++i) {
        const double x = r.left() + r.width() * i / nx;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int j = 0; j <= ny; ++j) {
        const double y = r.top() + r.height() * j / ny;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void crossSection(QPainter& p, QRectF r, const QColor& colour = kInk)
{
    p.setPen(pen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    // Corner points are fractions of r, so the shape stretches with it. For (3, 5) with 18 by 14
    // the flat bottom runs from x = 11.1 to 14.7 at y = 19. The polyline stays open at the top.
    const QPointF pts[] = {{r.left(), r.top()},
                           {r.left() + r.width() * 0.3, r.top() + r.height() * 0.45},
                           {r.left() + r.width() * 0.45, r.bottom()},
                           {r.left() + r.width() * 0.65, r.bottom()},
                           {r.left() + r.width() * 0.8, r.top() + r.height() * 0.4},
                           {r.right(), r.top()}};
    p.drawPolyline(pts, 6);
}

void magnifier(QPainter& p, const QString& sign)
{
    p.setPen(pen(kInk, 2.0));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(pen(kInk, 3.0));
    // The lens edge lies at about 14.6 on the diagonal (10 + 6.5 * 0.707), so the handle starts
    // just outside it.
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(pen(kInk, 1.8));
    // "+" and "-" share the level bar, and "+" adds the upright one below. A sign other than these
    // and "~" leaves the lens empty.
    if (sign == "+" || sign == "-")
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
    if (sign == "+")
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
    if (sign == "~") {
        QPainterPath wave;
        wave.moveTo(6.5, 11);
        wave.cubicTo(8.5, 7, 11.5, 15, 13.5, 9);
        p.drawPath(wave);
    }
}

void curvedArrow(QPainter& p, bool back)
{
    p.setPen(pen(kInk, 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    // The two branches are mirror images about x = 12: each x of one is 24 minus the x of the
    // other, as 19 and 5. A change to one needs its mirror in the other.
    if (back) {
        arc.moveTo(19, 18);
        arc.cubicTo(20, 8, 10, 5, 5, 11);
        p.drawPath(arc);
        p.drawLine(QPointF(5, 11), QPointF(5, 5));
        p.drawLine(QPointF(5, 11), QPointF(11, 11));
    } else {
        arc.moveTo(5, 18);
        arc.cubicTo(4, 8, 14, 5, 19, 11);
        p.drawPath(arc);
        p.drawLine(QPointF(19, 11), QPointF(19, 5));
        p.drawLine(QPointF(19, 11), QPointF(13, 11));
    }
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour = kInk)
{
    p.setPen(pen(colour, 2.0));
    p.drawLine(from, to);
    // The head is two strokes of 5 px from the tip, turned 2.6 / 6 = 0.433 rad (about 25 degrees)
    // to either side of the shaft. For (4, 12) to (20, 12) they end near (15.5, 9.9) and (15.5,
    // 14.1). The pen stays set, which "first" and "last" use for their bar.
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (double d : {2.6, -2.6})
        p.drawLine(to, to - QPointF(5 * std::cos(a + d / 6), 5 * std::sin(a + d / 6)));
}

void picture(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(200, 225, 245));
    p.drawRect(QRectF(3, 5, 18, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(kBank);
    // The hill's foot at y = 19 is the frame's lower edge (5 + 14). The gold brush set after it
    // remains when the function returns.
    const QPointF hill[] = {{3, 19}, {10, 10}, {15, 15}, {18, 12}, {21, 19}};
    p.drawPolygon(hill, 5);
    p.setBrush(kGold);
    p.drawEllipse(QPointF(16, 9), 2, 2);
}

void pictureWith(QPainter& p, const Painter& mark)
{
    p.save();
    // A point (x, y) lands at (0.8x - 2, 0.8y - 2), so the frame from (3, 5) to (21, 19) shrinks
    // to (0.4, 2) to (14.8, 13.2) and frees the lower right corner for the mark.
    p.translate(-2, -2);
    p.scale(0.8, 0.8);
    picture(p);
    // Must come before mark, which is drawn in full 24 px coordinates. It also brings back the
    // earlier pen and brush, so mark does not inherit those of picture.
    p.restore();
    mark(p);
}

void flag(QPainter& p, const QColor& colour)
{
    p.setPen(pen(kInk, 1.8));
    // The pole goes first, so the cloth covers the right half of its upper part.
    p.drawLine(QPointF(7, 21), QPointF(7, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF cloth[] = {{7, 3}, {19, 7}, {7, 11}};
    p.drawPolygon(cloth, 3);
}

void lineOnSection(QPainter& p, bool across, const QColor& colour)
{
    // The river is painted first to lie under the line. The line's pen remains set for the caller,
    // and "section-insert-1" outlines its dot with it.
    river(p, QRectF(2, 6, 20, 12));
    p.setPen(pen(colour, 2.2));
    if (across)
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
    else
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
}

void cross(QPainter& p, QPointF at, double r, const QColor& colour = kRed)
{
    p.setPen(pen(colour, 2.2));
    // r is half the extent: at (17, 17) with r = 4 the strokes run from 13 to 21.
    p.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
    p.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
}

void plus(QPainter& p, QPointF at, double r, const QColor& colour = kGreen)
{
    p.setPen(pen(colour, 2.2));
    // Sized as in cross: the arms reach r from the centre, so (18, 18) with r = 4 covers 14 to 22.
    p.drawLine(at + QPointF(-r, 0), at + QPointF(r, 0));
    p.drawLine(at + QPointF(0, -r), at + QPointF(0, r));
}

void sheetTable(QPainter& p, const QColor& head)
{
    p.setPen(pen(kInk, 1.0));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3, 4, 18, 16));
    // The band is inset by half a pixel, which keeps it off the centre line of the outline.
    // fillRect does not touch the pen, so the lines after it are still ink.
    p.fillRect(QRectF(3.5, 4.5, 17, 4), head);
    for (double y : {8.5, 12.5, 16.5})
        p.drawLine(QPointF(3, y), QPointF(21, y));
    // Dividers at 9 and 15 split the width from 3 to 21 into three columns of 6.
    for (double x : {9.0, 15.0})
        p.drawLine(QPointF(x, 4), QPointF(x, 20));
}

void letter(QPainter& p, const QString& text, QRectF box, const QColor& colour = kInk)
{
    QFont font;
    // The letter's size in pixels is the box height cut to a whole number, whatever the screen's
    // resolution. The box must be at least 1 high, as QFont does not accept a pixel size of 0.
    font.setPixelSize(int(box.height()));
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void tree(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(11, 14, 3, 8));
    p.setBrush(kGreen);
    // Painted after the trunk: the crown reaches down to y = 17 and hides the trunk's top from 14
    // on. Both are centred on x = 12.5.
    p.drawEllipse(QPointF(12.5, 10), 7, 7);
}

void house(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 11, 12, 10));
    p.setBrush(kRed);
    // The eaves stand 3 px out on both sides of the walls, and the roof's base at 12 overlaps the
    // wall's top at 11, so no gap shows.
    const QPointF roof[] = {{3, 12}, {12, 4}, {21, 12}};
    p.drawPolygon(roof, 3);
}

void bridge(QPainter& p)
{
    p.fillRect(QRectF(2, 16, 20, 6), kWater);
    p.setPen(pen(kInk, 2.0));
    p.drawLine(QPointF(2, 10), QPointF(22, 10));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right, so 180 * 16
    // is the upper half. The box is centred on y = 16, so the arch springs from the water's
    // surface and touches the deck at y = 10.
    p.drawArc(QRectF(5, 10, 14, 12), 0, 180 * 16);
}

void weir(QPainter& p)
{
    p.fillRect(QRectF(2, 8, 20, 6), kWater);
    p.fillRect(QRectF(2, 16, 20, 6), QColor(110, 160, 215));
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(170, 170, 170));
    // Painted last: the bar from 13 to 17 covers the lower edge of the upper water and the upper
    // edge of the lower, and closes the gap between them.
    p.drawRect(QRectF(2, 13, 20, 4));
}

void play(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    const QPointF tri[] = {{7, 4}, {20, 12}, {7, 20}};
    p.drawPolygon(tri, 3);
}

const QHash<QString, Painter>& painters()
{
    // Built on the first call and not changed afterwards, so iterators into it stay valid. The
    // names are matched exactly, case included; a caller's misspelt name gets the neutral tile,
    // not an error.
    static const QHash<QString, Painter> table{
        {"new", [](QPainter& p) { sheet(p); plus(p, {16, 17}, 4); }},
        {"open", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kGold);
             // The step from (9, 6) to (11, 8) forms the tab above the folder's body. The count
             // passed to drawPolygon must be kept equal to the number of points, here and in the
             // other shapes.
             const QPointF folder[] = {{2, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 20}, {2, 20}};
             p.drawPolygon(folder, 6);
         }},
        {"save", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kWater);
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
             // Just the brush changes; the ink pen set at the start outlines all three parts.
             p.setBrush(kPaper);
             p.drawRect(QRectF(7, 3, 10, 7));
             p.drawRect(QRectF(6, 14, 12, 7));
         }},
        {"print", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawRect(QRectF(7, 3, 10, 7));
             // The order gives the depth: the body covers the foot of the upper sheet, and the
             // lower sheet, painted last, lies over the body.
             p.setBrush(QColor(150, 150, 150));
             p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(7, 15, 10, 6));
         }},
        {"copy", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawRect(QRectF(3, 3, 11, 13));
             // Overlaps the first sheet from (9, 8) to (14, 16) and, being painted later, lies in
             // front.
             p.drawRect(QRectF(9, 8, 11, 13));
         }},
        {"sections-input", [](QPainter& p) {
             sheet(p);
             // The rectangle, 7 to 17 by 9 to 16, keeps the line inside the page's edges at 5 and
             // 19.
             crossSection(p, QRectF(7, 9, 10, 7), kWater);
         }},
        {"grid-division", [](QPainter& p) {
             river(p, QRectF(2, 4, 20, 16));
             grid(p, QRectF(3, 3, 18, 18), 4, 4);
         }},
        {"background-image", [](QPainter& p) { picture(p); }},
        {"survey-edit", [](QPainter& p) {
             crossSection(p, QRectF(3, 5, 18, 13), kWater);
             flag(p, kRed);
         }},
        {"object-edit", [](QPainter& p) {
             crossSection(p, QRectF(3, 6, 18, 14));
             p.fillRect(QRectF(10, 8, 4, 10), QColor(160, 160, 160));
         }},
        {"attribute", [](QPainter& p) {
             grid(p, QRectF(3, 3, 18, 18), 3, 3);
             // Three cells over 18 px are 6 px each, so 9 to 15 is exactly the middle cell.
             p.fillRect(QRectF(9, 9, 6, 6), kGold);
         }},
        {"cases", [](QPainter& p) {
             p.setPen(pen(kInk, 1.4));
             for (int y : {5, 12, 19}) {
                 p.drawLine(QPointF(9, y), QPointF(21, y));
                 // The square is 4 high and starts at y - 2, so it is centred on its line.
                 p.fillRect(QRectF(3, y - 2, 4, 4), kWater);
             }
         }},
        {"run", [](QPainter& p) { play(p); }},
        {"plan", [](QPainter& p) { river(p, QRectF(2, 4, 20, 16)); }},
        {"section-view", [](QPainter& p) { crossSection(p, QRectF(3, 5, 18, 14), kWater); }},
        {"profile", [](QPainter& p) {
             p.setPen(pen(kWater, 2.0));
             p.drawLine(QPointF(2, 8), QPointF(22, 14));
             p.setPen(pen(kInk, 2.0));
             // The bed stays below the water line throughout: at x = 13 the water is at 8 + 11 *
             // 0.3 = 11.3 and the bed at 15.
             const QPointF bed[] = {{2, 14}, {8, 16}, {13, 15}, {18, 19}, {22, 20}};
             p.drawPolyline(bed, 5);
         }},
        {"bird-eye", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kBank);
             const QPointF land[] = {{2, 16}, {12, 8}, {22, 12}, {12, 21}};
             p.drawPolygon(land, 4);
             p.setPen(pen(kWater, 2.4));
             p.drawLine(QPointF(7, 13), QPointF(17, 16));
         }},
        {"table-sections", [](QPainter& p) { sheetTable(p, kWater); }},
        {"table-grid", [](QPainter& p) { sheetTable(p, kBank); }},
        {"table-attributes", [](QPainter& p) { sheetTable(p, kGold); }},
        {"draw-layer", [](QPainter& p) {
             p.setPen(pen(kInk, 1.0));
             // Alpha 160 of 255 lets about 37 percent of the button's background through.
             p.setBrush(QColor(255, 255, 255, 160));
             p.drawRect(QRectF(3, 6, 15, 15));
             p.setPen(pen(kRed, 2.4));
             p.drawLine(QPointF(10, 16), QPointF(20, 4));
         }},
        {"layer-toggle", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(QColor(200, 225, 245));
             const QPointF a[] = {{2, 14}, {12, 9}, {22, 14}, {12, 19}};
             p.drawPolygon(a, 4);
             p.setBrush(QColor(250, 220, 150));
             // The same shape as the sheet before, 5 px higher, and painted second so that it lies
             // on top.
             const QPointF b[] = {{2, 9}, {12, 4}, {22, 9}, {12, 14}};
             p.drawPolygon(b, 4);
         }},
        {"zoom-in", [](QPainter& p) { magnifier(p, "+"); }},
        {"zoom-out", [](QPainter& p) { magnifier(p, "-"); }},
        {"zoom-real", [](QPainter& p) { magnifier(p, "~"); }},
        {"pan", [](QPainter& p) {
             arrow(p, {12, 12}, {12, 2});
             arrow(p, {12, 12}, {12, 22});
             arrow(p, {12, 12}, {2, 12});
             arrow(p, {12, 12}, {22, 12});
         }},
        {"fit", [](QPainter& p) {
             p.setPen(pen(kInk, 2.0));
             for (QPointF c : {QPointF(3, 3), QPointF(21, 3), QPointF(3, 21), QPointF(21, 21)}) {
                 // The signs turn both strokes inwards: the corner (21, 3) gets sx = -1 and sy =
                 // 1, so its strokes end at (16, 3) and (21, 8).
                 const double sx = c.x() < 12 ? 1 : -1, sy = c.y() < 12 ? 1 : -1;
                 p.drawLine(c, c + QPointF(5 * sx, 0));
                 p.drawLine(c, c + QPointF(0, 5 * sy));
             }
             river(p, QRectF(6, 8, 12, 8));
         }},
        {"select", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(Qt::white);
             const QPointF cursor[] = {{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15, 20}, {12, 14},
                                       {18, 14}};
             p.drawPolygon(cursor, 7);
         }},
        {"select-section", [](QPainter& p) { lineOnSection(p, true, kRed); }},
        {"select-longitudinal", [](QPainter& p) { lineOnSection(p, false, kRed); }},
        {"section-insert-1", [](QPainter& p) {
             lineOnSection(p, true, kGreen);
             // The dot's outline is drawn with the green pen that lineOnSection left set.
             p.setBrush(kGreen);
             p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
         }},
        {"section-insert-2", [](QPainter& p) {
             river(p, QRectF(2, 6, 20, 12));
             p.setPen(pen(kGreen, 2.2));
             p.drawLine(QPointF(8, 2), QPointF(16, 22));
             p.setBrush(kGreen);
             p.drawEllipse(QPointF(8, 3), 2.5, 2.5);
             p.drawEllipse(QPointF(16, 21), 2.5, 2.5);
         }},
        {"section-delete", [](QPainter& p) {
             lineOnSection(p, true, kInk);
             cross(p, {17, 17}, 4);
         }},
        {"undo", [](QPainter& p) { curvedArrow(p, true); }},
        {"redo", [](QPainter& p) { curvedArrow(p, false); }},
        {"image-load", [](QPainter& p) {
             // The mark spans 14 to 22 both ways, mostly in the corner that pictureWith leaves
             // free.
             pictureWith(p, [](QPainter& q) { plus(q, {18, 18}, 4); });
         }},
        {"show-hide", [](QPainter& p) {
             p.setPen(pen(kInk, 1.6));
             p.setBrush(Qt::white);
             QPainterPath eye;
             eye.moveTo(2, 12);
             // A quadratic curve reaches halfway to its control point: from y = 12 towards 2 it
             // peaks at 7, and the lower one at 17. The pupil, 8.5 to 15.5, fits between.
             eye.quadTo(12, 2, 22, 12);
             eye.quadTo(12, 22, 2, 12);
             p.drawPath(eye);
             p.setBrush(kWater);
             p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
         }},
        {"auto-fit", [](QPainter& p) {
             pictureWith(p, [](QPainter& q) {
                 q.setPen(pen(kRed, 1.6));
                 for (QPointF c : {QPointF(15, 15), QPointF(21, 21)}) {
                     // The brush is the empty one that pictureWith restored, so these are open
                     // rings.
                     q.drawEllipse(c, 2.5, 2.5);
                 }
             });
         }},
        {"clear", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(QColor(240, 160, 170));
             p.save();
             // The origin moves to the centre before the turn, so the shape, laid out around (0,
             // 0), rotates about its own middle. A negative angle turns it counterclockwise.
             p.translate(12, 12);
             p.rotate(-35);
             p.drawRoundedRect(QRectF(-9, -5, 18, 10), 2, 2);
             p.restore();
         }},
        {"image-select", [](QPainter& p) {
             picture(p);
             p.setPen(QPen(kRed, 1.4, Qt::DashLine));
             // picture leaves its gold brush set; without this line the rectangle would be filled
             // and hide the picture. The dashes run 1.5 px outside the picture's frame on all
             // sides.
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(1.5, 3.5, 21, 17));
         }},
        {"image-zoom-in", [](QPainter& p) {
             // The same plus as in "image-load"; the ink colour in place of green tells the two
             // apart.
             pictureWith(p, [](QPainter& q) { plus(q, {18, 18}, 4, kInk); });
         }},
        {"image-zoom-out", [](QPainter& p) {
             pictureWith(p, [](QPainter& q) {
                 q.setPen(pen(kInk, 2.2));
                 // Covers 14 to 22, the span of the plus in "image-zoom-in", so the two icons
                 // match.
                 q.drawLine(QPointF(14, 18), QPointF(22, 18));
             });
         }},
        {"image-zoom", [](QPainter& p) {
             pictureWith(p, [](QPainter& q) { arrow(q, {14, 14}, {22, 22}); });
         }},
        {"image-move", [](QPainter& p) {
             pictureWith(p, [](QPainter& q) {
                 arrow(q, {18, 18}, {18, 12});
                 // With its round cap the tip at 23 reaches 24, the edge of the canvas, so it
                 // cannot go further right.
                 arrow(q, {18, 18}, {23, 18});
             });
         }},
        {"image-rotate", [](QPainter& p) {
             pictureWith(p, [](QPainter& q) {
                 q.setPen(pen(kInk, 2.0));
                 q.setBrush(Qt::NoBrush);
                 // Starts at 30 degrees and runs 270 counterclockwise to 300, which leaves a
                 // quarter open at the lower right.
                 q.drawArc(QRectF(13, 13, 9, 9), 30 * 16, 270 * 16);
             });
         }},
        {"image-order", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(QColor(200, 225, 245));
             p.drawRect(QRectF(3, 3, 12, 10));
             p.setBrush(QColor(250, 220, 150));
             // Overlaps the blue rectangle from (9, 10) to (15, 13) and lies in front because it
             // comes second.
             p.drawRect(QRectF(9, 10, 12, 10));
         }},
        {"image-position", [](QPainter& p) {
             pictureWith(p, [](QPainter& q) { letter(q, "xy", QRectF(11, 13, 13, 11)); });
         }},
        {"image-delete", [](QPainter& p) {
             pictureWith(p, [](QPainter& q) { cross(q, {18, 18}, 4); });
         }},
        {"batch-attribute", [](QPainter& p) {
             grid(p, QRectF(3, 3, 18, 18), 3, 3);
             // The two fills cover the upper two rows of the grid. They start half a pixel past
             // the lines at 3 and 9, and hide the upright lines inside, so the rows read as bands.
             p.fillRect(QRectF(3.5, 3.5, 17, 5.5), kGold);
             p.fillRect(QRectF(3.5, 9.5, 17, 5.5), kGold);
         }},
        {"point-pick", [](QPainter& p) {
             grid(p, QRectF(3, 3, 18, 18), 3, 3);
             p.setPen(Qt::NoPen);
             p.setBrush(kRed);
             // Centred on a crossing of the grid, whose lines lie at 3, 9, 15 and 21.
             p.drawEllipse(QPointF(9, 9), 3, 3);
         }},
        {"attribute-value", [](QPainter& p) {
             grid(p, QRectF(3, 3, 18, 18), 3, 3);
             letter(p, "=", QRectF(6, 6, 12, 12), kRed);
         }},
        {"attribute-step-back", [](QPainter& p) {
             grid(p, QRectF(3, 3, 18, 18), 3, 3);
             // "attribute-step-on" is the mirror image about x = 12: 20 and 5 become 4 and 19.
             arrow(p, {20, 12}, {5, 12}, kRed);
         }},
        {"attribute-step-on", [](QPainter& p) {
             grid(p, QRectF(3, 3, 18, 18), 3, 3);
             arrow(p, {4, 12}, {19, 12}, kRed);
         }},
        {"shape-select", [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2, Qt::DashLine));
             // No brush is set because draw starts every picture with a fresh painter, whose brush
             // is empty, so the shapes stay hollow.
             p.drawRect(QRectF(3, 3, 18, 18));
             p.setPen(pen(kRed, 2.0));
             p.drawEllipse(QPointF(12, 12), 5, 5);
         }},
        {"shape-delete", [](QPainter& p) {
             p.setPen(pen(kInk, 1.6));
             p.drawEllipse(QPointF(10, 10), 6, 6);
             cross(p, {17, 17}, 4);
         }},
        {"shape-move", [](QPainter& p) {
             p.setPen(pen(kInk, 1.4));
             p.drawRect(QRectF(3, 3, 9, 9));
             arrow(p, {9, 9}, {21, 21}, kRed);
         }},
        {"shape-rotate", [](QPainter& p) {
             p.setPen(pen(kInk, 1.4));
             p.drawRect(QRectF(7, 7, 10, 10));
             p.setPen(pen(kRed, 2.0));
             // Runs from 20 to 160 degrees, evenly about the top. Its radius of 10 clears the
             // square's corners, about 7.1 from the centre.
             p.drawArc(QRectF(2, 2, 20, 20), 20 * 16, 140 * 16);
         }},
        {"line", [](QPainter& p) {
             p.setPen(pen(kInk, 2.2));
             p.drawLine(QPointF(3, 20), QPointF(21, 4));
         }},
        {"circle", [](QPainter& p) {
             p.setPen(pen(kInk, 2.0));
             p.drawEllipse(QPointF(12, 12), 8, 8);
         }},
        {"rectangle", [](QPainter& p) {
             p.setPen(pen(kInk, 2.0));
             p.drawRect(QRectF(3, 6, 18, 12));
         }},
        {"arrow", [](QPainter& p) { arrow(p, {3, 20}, {20, 4}); }},
        {"text", [](QPainter& p) { letter(p, "A", QRectF(2, 2, 20, 20)); }},
        {"tree", [](QPainter& p) { tree(p); }},
        {"bridge", [](QPainter& p) { bridge(p); }},
        {"weir", [](QPainter& p) { weir(p); }},
        {"house", [](QPainter& p) { house(p); }},
        {"font", [](QPainter& p) {
             letter(p, "A", QRectF(1, 3, 13, 16));
             letter(p, "a", QRectF(11, 9, 11, 12), kWater);
         }},
        {"symbols", [](QPainter& p) {
             p.save();
             p.scale(0.55, 0.55);
             tree(p);
             // The shift is in the scaled units: 20 and 18 times 0.55 move the house 11 px right
             // and 9.9 px down, to about x = 12.7 to 22.6, beside the tree.
             p.translate(20, 18);
             house(p);
             p.restore();
         }},
        {"width-colour", [](QPainter& p) {
             p.setPen(pen(kRed, 1.0));
             p.drawLine(QPointF(3, 6), QPointF(21, 6));
             p.setPen(pen(kGreen, 2.5));
             p.drawLine(QPointF(3, 12), QPointF(21, 12));
             p.setPen(pen(kWater, 4.0));
             // The last gap is 7 px, not 6, as this stroke is 4 thick and covers y = 17 to 21.
             p.drawLine(QPointF(3, 19), QPointF(21, 19));
         }},
        {"block-colours", [](QPainter& p) {
             p.fillRect(QRectF(3, 3, 18, 6), QColor(255, 128, 192));
             // The bands meet at y = 9 and 15, each 6 high, so no background shows between them.
             p.fillRect(QRectF(3, 9, 18, 6), QColor(146, 192, 239));
             p.fillRect(QRectF(3, 15, 18, 6), QColor(255, 128, 0));
         }},
        {"distance-marks", [](QPainter& p) {
             river(p, QRectF(2, 10, 20, 10));
             // The text box ends at y = 10, where the river's rectangle begins.
             letter(p, "km", QRectF(3, 1, 18, 9));
         }},
        {"block-flags", [](QPainter& p) { flag(p, kGold); }},
        {"play", [](QPainter& p) { play(p); }},
        {"stop", [](QPainter& p) { p.fillRect(QRectF(6, 6, 12, 12), kRed); }},
        {"previous", [](QPainter& p) { arrow(p, {20, 12}, {4, 12}); }},
        {"next", [](QPainter& p) { arrow(p, {4, 12}, {20, 12}); }},
        {"first", [](QPainter& p) {
             arrow(p, {20, 12}, {7, 12});
             // Drawn with the ink pen of width 2 that arrow left set. The bar covers x = 3 to 5
             // and the arrow's cap ends at 6, so a pixel stays clear.
             p.drawLine(QPointF(4, 5), QPointF(4, 19));
         }},
        {"last", [](QPainter& p) {
             arrow(p, {4, 12}, {17, 12});
             // The mirror image of "first" about x = 12: the bar goes from 4 to 20 and the tip
             // from 7 to 17.
             p.drawLine(QPointF(20, 5), QPointF(20, 19));
         }},
        {"widen", [](QPainter& p) { arrow(p, {12, 12}, {2, 12}); arrow(p, {12, 12}, {22, 12}); }},
        {"narrow", [](QPainter& p) { arrow(p, {2, 12}, {10, 12}); arrow(p, {22, 12}, {14, 12}); }},
        {"stretch", [](QPainter& p) { arrow(p, {12, 12}, {12, 2}); arrow(p, {12, 12}, {12, 22}); }},
        {"shrink", [](QPainter& p) { arrow(p, {12, 2}, {12, 10}); arrow(p, {12, 22}, {12, 14}); }},
        {"points-table", [](QPainter& p) { sheetTable(p, kWater); }},
        {"computational-points", [](QPainter& p) {
             crossSection(p, QRectF(3, 5, 18, 14));
             p.setPen(Qt::NoPen);
             p.setBrush(kRed);
             // These dots are placed by hand near the section's line, not computed from it; when
             // the rectangle above changes they must be moved too.
             for (QPointF c : {QPointF(6, 9), QPointF(10, 15), QPointF(14, 18), QPointF(18, 12)})
                 p.drawEllipse(c, 1.8, 1.8);
         }},
        {"add", [](QPainter& p) { plus(p, {12, 12}, 8); }},
        {"done", [](QPainter& p) {
             p.setPen(pen(kGreen, 3.0));
             const QPointF tick[] = {{4, 13}, {10, 19}, {20, 5}};
             p.drawPolyline(tick, 3);
         }},
        {"delete", [](QPainter& p) { cross(p, {12, 12}, 7); }},
        {"edit", [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kGold);
             p.save();
             p.translate(12, 12);
             p.rotate(45);
             // Reaches 10 px up but 6 down from the turning point. Turned 45 degrees clockwise,
             // the middle of its long end lands near (19.1, 4.9), at the upper right.
             p.drawRect(QRectF(-3, -10, 6, 16));
             p.restore();
         }},
        {"settings", [](QPainter& p) {
             p.setPen(pen(kInk, 3.0));
             for (int k = 0; k < 8; ++k) {
                 // Eight spokes, 45 degrees apart, from radius 6 to 9: k = 0 gives (18, 12) to
                 // (21, 12). The grey disc of radius 6, painted next, covers their inner round
                 // ends.
                 const double a = k * M_PI / 4;
                 p.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)),
                            QPointF(12 + 9 * std::cos(a), 12 + 9 * std::sin(a)));
             }
             p.setPen(pen(kInk, 1.6));
             p.setBrush(QColor(200, 200, 200));
             p.drawEllipse(QPointF(12, 12), 6, 6);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
         }},
    };
    return table;
}

QIcon draw(const Painter& paint)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's content is undefined, so it must be cleared; transparent lets the button's
    // own background show around the shapes.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // Painting is ended before the pixmap is copied into the icon, while p itself is still in
    // scope.
    p.end();
    return QIcon(pixmap);
}

// The picture of an unknown kind: a plain rounded tile.
void neutral(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(220, 225, 230));
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 4, 4);
}

}  // namespace

bool HasToolPicture(const QString& kind)
{
    // False means that ToolPicture would return the neutral tile; nothing is drawn here.
    return painters().contains(kind);
}

QIcon ToolPicture(const QString& kind)
{
    // Lives until the program ends. Unknown kinds are stored too, under their own names, so each
    // name asked for adds one entry.
    static QHash<QString, QIcon> made;
    const auto found = made.constFind(kind);
    if (found != made.constEnd())
        return *found;
    const auto painter = painters().constFind(kind);
    // Wrapping neutral in Painter gives both branches one type.
    const QIcon icon = draw(painter != painters().constEnd() ? *painter : Painter(neutral));
    made.insert(kind, icon);
    return icon;
}

void GiveToolPicture(QToolButton* button, const QString& kind)
{
    // A null button is ignored.
    if (!button)
        return;
    button->setIcon(ToolPicture(kind));
    button->setIconSize(QSize(kSize, kSize));
    // The button's text is no longer displayed, so its meaning has to come from the picture or a
    // tooltip.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}
