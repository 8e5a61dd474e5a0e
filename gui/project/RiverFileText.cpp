/*
 * Reads and writes the cells of the text files without regard to locale. The QString readers pass
 * through ParseNumber, which copies a short ASCII cell into a stack buffer, and meet the byte
 * readers in ParseNumberBytes, so both kinds accept the same number forms. On the writing side
 * FormatFixed picks integer arithmetic in FixedDigits for the usual range and snprintf for the
 * rest. The readers leave their output argument untouched when they return false.
 */
#include "RiverFileText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

// Blanks end an unquoted cell just as commas do. The line ,a b,"c d", gives five cells: an empty
// one, a, b, c d and an empty one.
QStringList SplitCsvCells(const QString& line)
{
    // Blank means every character up to the space, as the system's list splitter treats them.
    auto blank = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; };
    QStringList cells;
    const qsizetype n = line.size();
    qsizetype p = 0;
    while (p < n && blank(line[p]))
        ++p;
    while (p < n) {
        QString cell;
        if (line[p] == '"') {
            ++p;
            // A quoted cell without a closing quote runs to the end of the line.
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        cell += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                cell += line[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && !blank(line[p]) && line[p] != ',')
                ++p;
            cell = line.mid(start, p - start);
        }
        cells << cell;
        while (p < n && blank(line[p]))
            ++p;
        if (p < n && line[p] == ',') {
            // The outer loop ends with the line, so the empty cell after a comma in the last
            // position has to be added here.
            if (p + 1 == n)
                cells << QString();
            ++p;
            while (p < n && blank(line[p]))
                ++p;
        }
    }
    return cells;
}

namespace {

// The cell as ASCII bytes without its surrounding blanks; false when it holds another
// character, or is too long for the buffer, and must take the general way.
bool AsciiCell(const QString& text, char (&buf)[64], std::size_t& size)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype first = 0, last = text.size();
    auto space = [](char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (first < last && space(p[first]))
        ++first;
    while (last > first && space(p[last - 1]))
        --last;
    // A cell of more than 64 characters is not refused; ParseNumber then reads it through a
    // std::string.
    if (last - first > qsizetype(sizeof buf))
        return false;
    for (qsizetype k = first; k < last; ++k) {
        if (p[k] >= 0x80)
            return false;
        buf[k - first] = char(p[k]);
    }
    size = std::size_t(last - first);
    return true;
}

// One strict reader for every number type: from_chars takes neither a leading "+" nor blanks,
// so both are dealt with here, and "+-1" stays invalid.
template <typename Number>
bool ParseNumberBytes(const char* first, const char* last, Number& value)
{
    if (first < last && *first == '+') {
        ++first;
        // Without this test "+-1" would lose its plus and be read as -1.
        if (first < last && (*first == '-' || *first == '+'))
            return false;
    }
    if (first >= last)
        return false;
    Number v = 0;
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<Number>)
        r = std::from_chars(first, last, v, std::chars_format::general);
    else
        r = std::from_chars(first, last, v, 10);
    // Text left over after the number fails the cell: "12abc" is refused, and so is "1.5" for an
    // integer type, where reading stops at the point. An integer too large for the type is
    // reported in ec.
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    // from_chars accepts "inf" and "nan" as floating-point text, but a cell must hold a finite
    // number.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(v))
            return false;
    }
    value = v;
    return true;
}

template <typename Number>
bool ParseNumber(const QString& text, Number& value)
{
    char buf[64];
    std::size_t size = 0;
    if (AsciiCell(text, buf, size))
        return ParseNumberBytes(buf, buf + size, value);
    // Other blanks are trimmed too; any other character fails the conversion.
    const std::string s = text.trimmed().toStdString();
    return ParseNumberBytes(s.data(), s.data() + s.size(), value);
}

}  // namespace

bool ParseReal(const QString& text, double& value)
{
    return ParseNumber(text, value);
}

bool ParseExtended(const QString& text, long double& value)
{
    return ParseNumber(text, value);
}

bool ParseInteger(const QString& text, int& value)
{
    return ParseNumber(text, value);
}

bool ParseRealBytes(const char* first, const char* last, double& value)
{
    return ParseNumberBytes(first, last, value);
}

bool ParseIntegerBytes(const char* first, const char* last, int& value)
{
    return ParseNumberBytes(first, last, value);
}

// "12" gives Ok; "12.0" and "3000000000" give NotInteger, as they are readable only as reals;
// "abc" gives NotNumber. Only Ok sets value.
IntCell ParseIntegerCell(const QString& text, int& value)
{
    if (ParseInteger(text, value))
        return IntCell::Ok;
    double real = 0.0;
    return ParseReal(text, real) ? IntCell::NotInteger : IntCell::NotNumber;
}

namespace {

// True when value lies exactly halfway between two neighbours at the given number of
// decimals: value = m * 2^e with m odd is a tie at d decimals exactly when e = -(d + 1).
bool IsDecimalTie(long double value, int decimals)
{
    // Multiplying by 10^d adds d factors of two, so m * 2^e becomes an odd number of halves just
    // when e + d = -1. For 0.125 the loop ends with m = 1 and e = -3, a tie at 2 decimals (12.5
    // hundredths) but not at 1 or 3.
    if (value == 0.0L || !std::isfinite(value))
        return false;
    int e = 0;
    const long double f = std::frexp(std::fabs(value), &e);   // f in [0.5, 1)
    constexpr int bits = std::numeric_limits<long double>::digits;
    unsigned long long m = static_cast<unsigned long long>(std::ldexp(f, bits));
    e -= bits;
    while (m != 0 && (m & 1ULL) == 0) {
        m >>= 1;
        ++e;
    }
    return e == -(decimals + 1);
}

QString Printf(const char* format, int width, int decimals, long double value)
{
    char buf[512];
    // snprintf returns the length the whole text needs, even when it did not fit. A longer text is
    // therefore written a second time into a string of that size plus one for the closing zero.
    const int n = std::snprintf(buf, sizeof buf, format, width, decimals, value);
    if (n < 0)
        return QString();
    if (n < static_cast<int>(sizeof buf))
        return QString::fromLatin1(buf, n);
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, width, decimals, value);
    return QString::fromLatin1(big.data(), n);
}

}  // namespace

namespace {

// The characters right-aligned in a field of blanks; a longer text is kept whole.
QString RightAligned(const char* first, const char* last, int width)
{
    const auto size = qsizetype(last - first);
    // The field is at least as long as the text, so the start position below is never negative,
    // even for a width below zero.
    QString out(std::max<qsizetype>(width, size), QLatin1Char(' '));
    QChar* to = out.data() + (out.size() - size);
    for (; first != last; ++first)
        *to++ = QLatin1Char(*first);
    return out;
}

// "%<width>.<decimals>f" of |value| < 2^63 with decimals 0..9 by integer arithmetic: the exact
// binary value times 10^decimals, rounded half away from zero.
QString FixedDigits(long double value, int width, int decimals)
{
    // The 80-bit format: a 64-bit significand with its leading bit, then sign and exponent.
    static_assert(std::numeric_limits<long double>::digits == 64);
    unsigned long long m = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&m, &value, sizeof m);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + sizeof m,
                sizeof signExponent);
    // The exponent is stored with 16383 added and m counts units of 2^-63 of the leading bit. For
    // 1.0 m is 2^63 and shift is 63. The caller's bound of 2^63 keeps shift at 1 or more, which
    // the shift by shift - 1 below needs.
    const int shift = 16383 + 63 - (signExponent & 0x7FFF);  // |value| = m / 2^shift, >= 1
    unsigned long long scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    unsigned __int128 q = 0;
    // The product stays below 2^94, so from a shift of 127 on the value is far under half a unit
    // and q rightly stays 0. The test also keeps the shifts within the 128-bit type.
    if (m != 0 && shift < 127) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * scale;
        // Adding half of 2^shift before cutting rounds halves up in magnitude. For 2.5 without
        // decimals shift is 62 and m is 2.5 * 2^62; adding 2^61 makes it 3 * 2^62, and q is 3.
        q = (scaled + (static_cast<unsigned __int128>(1) << (shift - 1))) >> shift;
    }
    char digits[48];
    char* end = digits + sizeof digits;
    char* p = end;
    auto put = [&p](auto& n) {
        *--p = char('0' + int(n % 10));
        n /= 10;
    };
    // Digits are written from the last to the first. Both branches do the same, but 64-bit
    // division is cheaper where q fits. The do loops write at least one digit before the point: q
    // = 5 with 2 decimals becomes "0.05".
    if (q >> 64 == 0) {
        auto n = static_cast<unsigned long long>(q);
        for (int d = 0; d < decimals; ++d)
            put(n);
        if (decimals > 0)
            *--p = '.';
        do
            put(n);
        while (n != 0);
    } else {
        for (int d = 0; d < decimals; ++d)
            put(q);
        if (decimals > 0)
            *--p = '.';
        do
            put(q);
        while (q != 0);
    }
    // The sign comes from the value, not from the rounded digits: -0.001 with 2 decimals gives
    // "-0.00", as printf would.
    if (std::signbit(value))
        *--p = '-';
    return RightAligned(p, end, width);
}

}  // namespace

QString FormatFixed(long double value, int width, int decimals)
{
    if (value == 0.0L)
        value = 0.0L;  // no "-0.0000" for a negative zero
    if (std::isfinite(value) && std::fabs(value) < 0x1p63L && decimals >= 0 && decimals <= 9)
        return FixedDigits(value, width, decimals);
    // printf rounds an exact tie to the even digit. Moving the value one step away from zero first
    // makes it round outwards.
    if (IsDecimalTie(value, decimals))
        value = std::nextafter(value, value > 0 ? std::numeric_limits<long double>::infinity()
                                                : -std::numeric_limits<long double>::infinity());
    return Printf("%*.*Lf", width, decimals, value);
}

QString FormatInt(long long value, int width)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return RightAligned(digits, end, width);
}

QString RightAlign(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), ' ') + text;
}

QString FormatGeneral(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    // Round to 15 significant digits first; the decimal exponent decides the form.
    char buf[64];
    // The rounding can raise the exponent, so the form is chosen from the rounded text:
    // 999999999999999.9 becomes 1.00000000000000e+15 and is written "1E15".
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string s(buf);
    const auto epos = s.find('e');
    const int exponent = std::stoi(s.substr(epos + 1));
    std::string mantissa = s.substr(0, epos);
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    // The digits carry no point, and the exponent tells where it goes. 0.00012 has digits 12 and
    // exponent -4, so three zeros follow "0."; 1200 has digits 12 and exponent 3, so two zeros are
    // appended; 12.5 has digits 125 and exponent 1, so the text is cut after two.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<int>(digits.size()) <= exponent + 1) {
            const std::size_t zeros = static_cast<std::size_t>(exponent + 1) - digits.size();
            out = digits + std::string(zeros, '0');
        } else {
            out = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                  digits.substr(static_cast<std::size_t>(exponent + 1));
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            // With a string argument, the 1 is a start position: everything after the first digit
            // is appended.
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

QString ChangeFileExt(const QString& path, const QString& ext)
{
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const qsizetype dot = path.lastIndexOf('.');
    // A dot in a folder name is no extension: "a.b/c" with ".txt" becomes "a.b/c.txt". Without dot
    // and slash both positions are -1, and ext is appended too.
    if (dot > slash)
        return path.left(dot) + ext;
    return path + ext;
}
