/*
 * Fills a page with draw items. Each Add method stores its arguments in a record of the type that
 * goes with the item's kind, all through one template that also makes the new item current. Pens
 * and colours out of range are replaced, not refused.
 */
#include "TVanteoPage.h"

#include "PlotFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// 0, -1 and 300 all become 1.
std::int16_t penOrOne(int pen)
{
    return std::int16_t(pen >= 1 && pen <= 255 ? pen : 1);
}

std::int16_t penOrZero(int pen)
{
    // Unlike penOrOne this keeps 0, which is also the substitute for bad values.
    return std::int16_t(pen >= 0 && pen <= 255 ? pen : 0);
}

std::uint8_t colourOrZero(int value)
{
    // Not a clamp: 300 gives 0, not 255.
    return std::uint8_t(value >= 0 && value <= 255 ? value : 0);
}

} // namespace

template <typename Record>
Record& TVanteoPage::add(int kind)
{
    TDrawItem* item = Items.Add();
    item->Kind = kind;
    auto record = std::make_unique<Record>();
    // The reference stays valid after the move, which passes on the pointer and leaves the record
    // in place.
    Record& data = *record;
    item->Data = std::move(record);
    CurrentItem = item;
    return data;
}

void TVanteoPage::Clear()
{
    Items.Clear();
    // The pointer led into the items just cleared.
    CurrentItem = nullptr;
}

void TVanteoPage::AddPaperForm(int paper, int orientation, int yUp)
{
    // The form borrows the colour record for its three bytes; the casts keep only the low 8 bits.
    auto& d = add<Data_PenColor>(PlotFormat::kFM);
    d.Value1 = std::uint8_t(paper);
    d.Value2 = std::uint8_t(orientation);
    d.Value3 = std::uint8_t(yUp);
}

void TVanteoPage::AddNewPen(int pen)
{
    add<Data_PenType>(PlotFormat::kNP).Pen = penOrOne(pen);
}

void TVanteoPage::AddPenColor(int pen, int red, int green, int blue)
{
    auto& d = add<Data_PenColor>(PlotFormat::kCL);
    d.Pen = penOrOne(pen);
    d.Value1 = colourOrZero(red);
    d.Value2 = colourOrZero(green);
    d.Value3 = colourOrZero(blue);
}

void TVanteoPage::AddPenWidth(int pen, int width)
{
    auto& d = add<Data_PenType>(PlotFormat::kPW);
    d.Pen = penOrOne(pen);
    // Kept within 1 to 32767, the top of a 16-bit value: 0 gives 1, 40000 gives 32767.
    d.Value = std::int16_t(width < 1 ? 1 : std::min(width, 32767));
}

void TVanteoPage::AddLine(int code, double x, double y)
{
    auto& d = add<Data_Line>(PlotFormat::kPL);
    d.Code = std::int16_t(code);
    d.X = x;
    d.Y = y;
}

void TVanteoPage::AddText(const QString& text, double x, double y, double height, double angle)
{
    // Nothing is added, so CurrentItem stays at the earlier item.
    if (text.isEmpty())
        return;
    auto& d = add<Data_Text>(PlotFormat::kKA);
    d.X = x;
    d.Y = y;
    d.Height = height;
    d.Angle = angle;
    d.Text = text;
}

void TVanteoPage::AddEllipse(int pen, int backPen, double x1, double y1, double x2, double y2,
                             double angle, int fillPen)
{
    auto& d = add<Data_Arc>(PlotFormat::kEL);
    d.Pen = penOrZero(pen);
    d.FillPen = penOrZero(fillPen);
    d.BackPen = penOrZero(backPen);
    // Opposite corners become centre and half axes, in either order: (10,20) and (50,40) give
    // centre (30,30), half axes 20 and 10.
    d.Reals[0] = (x1 + x2) / 2;
    d.Reals[1] = (y1 + y2) / 2;
    d.Reals[2] = std::abs(x2 - x1) / 2;
    d.Reals[3] = std::abs(y2 - y1) / 2;
    d.Reals[4] = angle;
}

void TVanteoPage::AddImage(int brightness, const QString& fileName, double x, double y,
                           double width, double height, double angle, double x2, double y2)
{
    // Pictures share the text record, with the file name in Text.
    auto& d = add<Data_Text>(PlotFormat::kIM);
    d.X = x;
    d.Y = y;
    d.Width = width;
    d.Height = height;
    d.Angle = angle;
    d.X2 = x2;
    d.Y2 = y2;
    d.Ints[0] = std::int16_t(brightness);
    d.Text = fileName;
}
