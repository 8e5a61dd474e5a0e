/*
 * Pads UTF-8 text to a field measured in display columns, where an East Asian wide character takes
 * two.
 */
#include "DisplayText.h"

namespace veks::engines {

namespace {

bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF)
           || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
           || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
           || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

}  // namespace

// Malformed bytes raise no error: a stray continuation byte counts as one column, and a character
// cut off at the end is still counted. The bytes E5 BA A7 give 0x5EA7, which is wide, so 2.
int DisplayWidth(std::string_view utf8)
{
    int width = 0;
    for (std::size_t k = 0; k < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[k]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        }
        for (std::size_t m = 1; m < length && k + m < utf8.size(); ++m)
            c = (c << 6) | (static_cast<unsigned char>(utf8[k + m]) & 0x3F);
        width += IsWide(c) ? 2 : 1;
        k += length;
    }
    return width;
}

// Right-aligns the text, and returns it uncut when it is wider than w.
std::string FormatDisplayText(std::string_view utf8, int w)
{
    const int width = DisplayWidth(utf8);
    std::string field(width < w ? w - width : 0, ' ');
    field += utf8;
    return field;
}

}  // namespace veks::engines
