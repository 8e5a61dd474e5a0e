#include "RiverFileText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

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

// One strict reader for every number type: from_chars takes neither a leading "+" nor blanks,
// so both are dealt with here, and "+-1" stays invalid.
template <typename Number>
bool ParseNumberBytes(const char* first, const char* last, Number& value)
{
    if (first < last && *first == '+') {
        ++first;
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
    if (r.ec != std::errc() || r.ptr != last)
        return false;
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

QString FormatFixed(long double value, int width, int decimals)
{
    if (value == 0.0L)
        value = 0.0L;  // no "-0.0000" for a negative zero
    if (IsDecimalTie(value, decimals))
        value = std::nextafter(value, value > 0 ? std::numeric_limits<long double>::infinity()
                                                : -std::numeric_limits<long double>::infinity());
    return Printf("%*.*Lf", width, decimals, value);
}

QString FormatInt(long long value, int width)
{
    return RightAlign(QString::number(value), width);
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
    if (dot > slash)
        return path.left(dot) + ext;
    return path + ext;
}
