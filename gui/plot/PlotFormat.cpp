/*
 * Takes plot-command lines apart: a table maps command codes to kinds, Field cuts out a column
 * range, ToReal and ToInt convert it, and TextOperand unquotes text. An empty number field counts
 * as zero, while a malformed one returns false and leaves zero in the value. Both converters check
 * the syntax themselves, then try the plain-number readers, and leave to Qt what those decline.
 */
#include "PlotFormat.h"

#include "PlainNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace PlotFormat {

namespace {

struct CommandEntry {
    const char* code;
    int minLength;
};

// The position in the table is the kind: LookupCommand returns it, and CommandCode and MinLength
// index by it. The order must therefore match the command constants.
const std::array<CommandEntry, kCommandCount> kTable = {{
    {"CL", 14}, {"NP", 3}, {"PL", 19}, {"LS", 18}, {"SN", 4}, {"SY", 35}, {"KA", 35},
    {"PO", 0}, {"PY", 0}, {"HT", 8}, {"PT", 8}, {"PW", 8}, {"EL", 34}, {"CH", 34},
    {"AR", 34}, {"PE", 34}, {"FM", 8}, {"BE", 0}, {"RE", 34}, {"GS", 67}, {"SC", 6},
    {"OF", 18}, {"UH", 0}, {"TA", 8}, {"RR", 34}, {"FS", 0}, {"IM", 67}, {"FI", 0},
    {"SD", 0},
}};

// Control characters such as tabs count as blanks too.
bool isBlank(QChar c) { return c.unicode() <= 32; }

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The field's characters as bytes; the callers have checked that they are ASCII.
std::string_view asciiBytes(const QString& text, char (&buf)[16])
{
    // Text beyond the buffer would be cut silently, so callers compare the length with the buffer
    // first.
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(sizeof buf));
    for (qsizetype i = 0; i < n; ++i)
        buf[i] = char(text[i].unicode());
    return std::string_view(buf, std::size_t(n));
}

// A double holds both int limits exactly, so the comparison is exact.
bool inInt32(double v)
{
    return v >= double(std::numeric_limits<int>::min()) &&
           v <= double(std::numeric_limits<int>::max());
}

} // namespace

namespace {

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString TrimLine(const QString& line)
{
    return trimmed(line).toString();
}

int LookupCommand(const QString& code)
{
    if (code.size() != 2)
        return -1;
    for (int kind = 0; kind < kCommandCount; ++kind) {
        // The comparison is case-sensitive: a lower-case code is not found.
        if (code == QLatin1String(kTable[kind].code))
            return kind;
    }
    return -1;
}

QString CommandCode(int kind)
{
    if (kind < 0 || kind >= kCommandCount)
        return {};
    return QString::fromLatin1(kTable[kind].code);
}

int MinLength(int kind)
{
    if (kind < 0 || kind >= kCommandCount)
        return 0;
    return kTable[kind].minLength;
}

bool IsPolygonKind(int kind)
{
    return kind == kPO || kind == kPY || kind == kBE || kind == kFS;
}

QString Field(const QString& line, int column, int width)
{
    // Columns count from 1: column 3 with width 8 covers the indexes 2 to 9. A line that ends
    // inside the field yields the part it has.
    const qsizetype start = column - 1;
    if (start >= line.size() || width <= 0)
        return {};
    // Trimmed before the cut to 16 characters, so leading blanks do not use up that limit.
    return trimmed(QStringView(line).mid(start, width)).left(16).toString();
}

bool ToReal(const QString& text, double& value)
{
    value = 0.0;
    if (text.isEmpty())
        return true;
    // Optional sign, digits with an optional decimal point, optional exponent.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipDigits = [&] {
        const qsizetype start = i;
        while (i < n && isAsciiDigit(text[i]))
            ++i;
        return i - start;
    };
    if (text[i] == '+' || text[i] == '-')
        ++i;
    qsizetype digits = skipDigits();
    if (i < n && text[i] == '.') {
        ++i;
        digits += skipDigits();
    }
    // A lone sign or point is refused, while 5. and .5 both pass.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (skipDigits() == 0)
            return false;
    }
    // Anything left over, as in 1.5x, makes the field invalid.
    if (i != n)
        return false;
    char buf[16];
    if (n <= qsizetype(sizeof buf)) {
        if (const std::optional<double> plain = ReadPlainReal(asciiBytes(text, buf))) {
            value = *plain;
            return true;
        }
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    // The syntax check does not bound the size: 1e999 is well formed but has no finite value.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ToInt(const QString& text, int& value)
{
    value = 0;
    if (text.isEmpty())
        return true;
    qsizetype i = 0;
    if (text[0] == '+' || text[0] == '-')
        i = 1;
    if (i == text.size())
        return false;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (!isAsciiDigit(text[k]))
            return false;
    }
    char buf[16];
    if (text.size() <= qsizetype(sizeof buf)) {
        if (const std::optional<int> plain = ReadPlainInteger(asciiBytes(text, buf))) {
            value = *plain;
            return true;
        }
    }
    bool ok = false;
    // toInt() reports a number outside the int range as a failure and does not wrap it.
    const int v = text.toInt(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

QString TextOperand(const QString& line, int column)
{
    const QStringView text = trimmed(QStringView(line).mid(column - 1));
    // Unquoted text runs to the end of the line, without its outer blanks.
    if (!text.startsWith(u'"'))
        return text.toString();
    QString result;
    qsizetype from = 1;  // start of the run not yet copied
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] != u'"')
            continue;
        // Copies the run before the quote. For "a""b" this first adds a; the next run starts at
        // the second quote and adds "b, which gives a"b.
        result += text.mid(from, i - from);
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            from = i + 1;  // the second quote of the pair starts the next run
            ++i;
            continue;
        }
        // A single quote closes the text; whatever follows it is ignored.
        return result;
    }
    // With no closing quote, the text reaches to the end of the line.
    result += text.mid(from);
    return result;
}

int RoundHalfAway(double value)
{
    // Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double r = value >= 0.0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    // A value outside int becomes 0, not the nearest limit as in PlotCoord::Clamp.
    if (!std::isfinite(r) || !inInt32(r))
        return 0;
    return int(r);
}

int RoundHalfEven(double value)
{
    // nearbyint() follows the current rounding mode, by default halves to even: 2.5 gives 2 and
    // 3.5 gives 4.
    const double r = std::nearbyint(value);
    if (!std::isfinite(r) || !inInt32(r))
        return 0;
    return int(r);
}

} // namespace PlotFormat
