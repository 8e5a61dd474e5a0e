/*
 * Parses a layout into a tree of nodes and writes values through it into fixed-width lines. Parser
 * builds the tree in the constructor; lines then walks its top-level children with one Output,
 * whose value cursor and current line are shared by the recursive Walk and EmitValue. EmitValue
 * passes numbers and sized texts to the Format functions, which also work alone. Widths count
 * bytes, not display columns.
 */
#include "FixedFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace veks::engines {

// One item of the parsed layout. Blanks keeps its count in w and leaves repeat at 1; d serves only
// Fixed and Exponent, literal only Literal, and children only Group.
struct FixedFormat::Node {
    enum Kind { Group, Integer, Fixed, Exponent, Text, Literal, Blanks } kind = Group;
    int repeat = 1;
    int w = 0;  // 0 for A without width
    int d = 0;
    std::string literal;
    std::vector<Node> children;
};

namespace {

using Node = FixedFormat::Node;

std::string Stars(int w)
{
    return std::string(static_cast<std::size_t>(w), '*');
}

std::string RightAlign(const std::string& s, int w)
{
    if (static_cast<int>(s.size()) > w)
        return Stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// A text that fits only without its leading "0" before the point loses it, as the
// field notation allows.
std::string FitNumber(std::string s, int w)
{
    // With w 3, "0.50" becomes ".50"; with w 4, "-0.50" becomes "-.50". A text still too long ends
    // as asterisks in RightAlign.
    if (static_cast<int>(s.size()) > w) {
        if (s.compare(0, 2, "0.") == 0)
            s.erase(0, 1);
        else if (s.compare(0, 3, "-0.") == 0)
            s.erase(1, 1);
    }
    return RightAlign(s, w);
}

std::string NonFinite(double v, int w)
{
    std::string s = std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
    if (static_cast<int>(s.size()) > w && !std::isnan(v))
        s = v < 0 ? "-Inf" : "Inf";
    return RightAlign(s, w);
}

// Recursive descent with m_pos as its only moving state: items collects a list, item reads one
// descriptor, and a parenthesis met in item leads through group back to items. parse returns only
// when the whole text has been read. The parser holds a view, so the text must outlive it.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    Node parse()
    {
        skipBlanks();
        Node root;
        if (peek() == '(') {
            ++m_pos;
            root = group(1);
            skipBlanks();
            // A parenthesis at the very start is taken as the outer one, so "(I5),I3" is refused
            // for the text after it, while "2(I5),I3" takes the branch below.
            if (m_pos != m_text.size())
                error();
        } else {
            // A layout without its outer parentheses.
            root.kind = Node::Group;
            items(root, false);
        }
        return root;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;

    // NUL at the end of the text matches no digit, quote or descriptor letter, so callers need no
    // bounds check of their own.
    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
    }
    [[noreturn]] void error() const
    {
        throw std::invalid_argument("malformed layout: " + std::string(m_text));
    }
    int number()
    {
        if (!std::isdigit(static_cast<unsigned char>(peek())))
            error();
        int v = 0;
        while (std::isdigit(static_cast<unsigned char>(peek())))
            v = v * 10 + (m_text[m_pos++] - '0');
        return v;
    }

    // Reads items up to the closing parenthesis (consumed) or the end of the text.
    Node group(int repeat)
    {
        Node g;
        g.kind = Node::Group;
        g.repeat = repeat;
        items(g, true);
        return g;
    }

    // closed tells whether a parenthesis is still open: if so, the end of the text is an error; if
    // not, a ')' is.
    void items(Node& g, bool closed)
    {
        for (;;) {
            skipBlanks();
            if (m_pos >= m_text.size()) {
                if (closed)
                    error();
                return;
            }
            const char ch = peek();
            if (ch == ')') {
                if (!closed)
                    error();
                ++m_pos;
                return;
            }
            // Commas are skipped, not required: "I5I3" and "I5,,I3" give the same items as
            // "I5,I3".
            if (ch == ',') {
                ++m_pos;
                continue;
            }
            g.children.push_back(item());
        }
    }

    Node item()
    {
        Node n;
        const char ch = peek();
        if (ch == '"' || ch == '\'') {
            ++m_pos;
            n.kind = Node::Literal;
            for (;;) {
                if (m_pos >= m_text.size())
                    error();
                if (m_text[m_pos] == ch) {
                    // A doubled quote stands for one quote character: 'it''s' gives it's.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == ch) {
                        n.literal += ch;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                n.literal += m_text[m_pos++];
            }
            return n;
        }
        int repeat = 1;
        bool counted = false;
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            repeat = number();
            counted = true;
        }
        // The letter, in either case, must follow its count directly: "3I5" is valid, "3 I5" falls
        // to the default error, and so does a count before a quoted literal.
        const char e = static_cast<char>(std::toupper(static_cast<unsigned char>(peek())));
        ++m_pos;
        switch (e) {
        case '(':
            return group(repeat);
        case 'X':
            if (!counted)
                repeat = 1;
            n.kind = Node::Blanks;
            n.w = repeat;
            return n;
        case 'I':
            n.kind = Node::Integer;
            n.w = number();
            break;
        case 'F':
        case 'E':
            n.kind = e == 'F' ? Node::Fixed : Node::Exponent;
            n.w = number();
            if (peek() != '.')
                error();
            ++m_pos;
            n.d = number();
            break;
        case 'A':
            n.kind = Node::Text;
            n.w = std::isdigit(static_cast<unsigned char>(peek())) ? number() : 0;
            break;
        default:
            error();
        }
        n.repeat = repeat;
        return n;
    }
};

// Writing state of one call of lines. next runs on across nodes, repeats and line breaks, so each
// value is taken once; values refers to the caller's vector.
struct Output {
    const std::vector<FieldValue>& values;
    std::size_t next = 0;
    std::string line;
    bool done() const { return next >= values.size(); }
};

double AsReal(const FieldValue& v)
{
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const long long* i = std::get_if<long long>(&v))
        return static_cast<double>(*i);
    throw std::invalid_argument("a text value met a number field");
}

void EmitValue(const Node& n, Output& out)
{
    // Needs a value left, which Walk checks before calling.
    const FieldValue& v = out.values[out.next++];
    switch (n.kind) {
    case Node::Integer: {
        const long long* i = std::get_if<long long>(&v);
        if (!i)
            throw std::invalid_argument("a non-integer value met an I field");
        out.line += FormatInteger(*i, n.w);
        break;
    }
    case Node::Fixed:
        out.line += FormatFixed(AsReal(v), n.w, n.d);
        break;
    case Node::Exponent:
        out.line += FormatExponent(AsReal(v), n.w, n.d);
        break;
    case Node::Text: {
        const std::string* s = std::get_if<std::string>(&v);
        if (!s)
            throw std::invalid_argument("a number met an A field");
        out.line += n.w == 0 ? *s : FormatText(*s, n.w);
        break;
    }
    default:
        break;
    }
}

// Walks one node; false once a value field finds no value left (the line ends there).
bool Walk(const Node& n, Output& out)
{
    for (int r = 0; r < n.repeat; ++r) {
        switch (n.kind) {
        case Node::Group:
            // With 2(I5,",") and the single value 7, the first pass writes the field and its
            // comma; the second stops at I5, and false travels up through the enclosing groups.
            for (const Node& child : n.children) {
                if (!Walk(child, out))
                    return false;
            }
            break;
        case Node::Literal:
            out.line += n.literal;
            break;
        case Node::Blanks:
            out.line += std::string(static_cast<std::size_t>(n.w), ' ');
            return true;  // the count of nX is its width, not a repeat
        default:
            if (out.done())
                return false;
            EmitValue(n, out);
            break;
        }
    }
    return true;
}

}  // namespace

FixedFormat::FixedFormat(std::string_view layout)
    : m_root(std::make_unique<Node>(Parser(layout).parse()))
{
    // Reversion point: the last group at the top level, or the start.
    for (std::size_t k = 0; k < m_root->children.size(); ++k) {
        // The last match wins: in (I5,2(I5)) the group has index 1, so m_reversion becomes 1.
        if (m_root->children[k].kind == Node::Group)
            m_reversion = k;
    }
}

// Defaulted here, where Node is complete, because unique_ptr needs the full type to delete it.
FixedFormat::~FixedFormat() = default;
FixedFormat::FixedFormat(FixedFormat&&) noexcept = default;
FixedFormat& FixedFormat::operator=(FixedFormat&&) noexcept = default;

std::vector<std::string> FixedFormat::lines(const std::vector<FieldValue>& values) const
{
    Output out{values, 0, {}};
    std::vector<std::string> result;
    std::size_t start = 0;
    // With (I5,2(I5)) and the values 1 to 5, the first pass writes 1, 2, 3 and the second, from
    // index 1, writes 4, 5. An empty list still gives one line, holding whatever literals and
    // blanks precede the first value field.
    for (;;) {
        const std::size_t before = out.next;
        bool ended = false;
        for (std::size_t k = start; k < m_root->children.size(); ++k) {
            if (!Walk(m_root->children[k], out)) {
                ended = true;
                break;
            }
        }
        // A moved-from string has no guaranteed content, so it is cleared before the next line.
        result.push_back(std::move(out.line));
        out.line.clear();
        if (ended || out.done())
            break;
        // A pass from the reversion point that takes no value would repeat forever.
        if (out.next == before && start == m_reversion)
            throw std::invalid_argument("the layout takes no values");
        start = m_reversion;
    }
    return result;
}

std::string FixedFormat::text(const std::vector<FieldValue>& values) const
{
    std::string joined;
    for (const std::string& line : lines(values)) {
        joined += line;
        joined += "\r\n";
    }
    return joined;
}

std::string FormatInteger(long long v, int w)
{
    return RightAlign(std::to_string(v), w);
}

std::string FormatFixed(double v, int w, int d)
{
    if (!std::isfinite(v))
        return NonFinite(v, w);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s = buf;
    // For example, -0.004 with d 2 prints as "-0.00" and becomes "0.00".
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);  // no sign on a value that prints as zero
    return FitNumber(s, w);
}

std::string FormatExponent(double v, int w, int d)
{
    if (!std::isfinite(v))
        return NonFinite(v, w);
    std::string mantissa;
    int exponent = 0;
    bool negative = std::signbit(v) && v != 0.0;
    if (v == 0.0 || d == 0) {
        mantissa = std::string(static_cast<std::size_t>(d), '0');
        if (v != 0.0) {
            // E w.0: no digits after the point, the exponent still counts
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0e", std::fabs(v));
            exponent = std::atoi(std::string(buf).substr(std::string(buf).find('e') + 1).c_str())
                       + 1;
        }
    } else {
        // snprintf puts one digit before the point, the field none: 1234.5 with d 7 prints as
        // 1.234500e+03, so the digits are 1234500, the exponent rises by one and the result is
        // 0.1234500E+04. A carry from rounding is already included: 9.99 with d 2 prints as
        // 1.0e+01 and gives 0.10E+02.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(v));
        const std::string s = buf;  // d.ddddde+xx
        const std::size_t e = s.find('e');
        for (std::size_t k = 0; k < e; ++k) {
            if (s[k] != '.')
                mantissa += s[k];
        }
        exponent = std::atoi(s.c_str() + e + 1) + 1;
    }
    std::string s = negative ? "-0." : "0.";
    s += mantissa;
    const int a = std::abs(exponent);
    char expText[16];
    // The exponent part keeps four characters: E+04 with two digits, but -119 without the E with
    // three.
    if (a <= 99)
        std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', a);
    else if (a <= 999)
        std::snprintf(expText, sizeof expText, "%c%03d", exponent < 0 ? '-' : '+', a);
    else
        return Stars(w);
    s += expText;
    return FitNumber(s, w);
}

void AppendInteger(std::string& out, long long v, int w)
{
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    const int n = static_cast<int>(end - buf);
    if (n > w) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    out.append(static_cast<std::size_t>(w - n), ' ');
    out.append(buf, end);
}

// The common case, a finite nonzero value whose full field fits, goes straight from the
// correctly rounded digits of to_chars into the field (the digits snprintf gives, at a
// fraction of its cost); the rest is FormatExponent's.
void AppendExponent(std::string& out, double v, int w, int d)
{
    // Past this test a sign, "0.", d digits and four exponent characters, d + 7 in all, fit in w,
    // so the blank count below cannot be negative.
    if (!std::isfinite(v) || v == 0.0 || d < 1 || d > 17 || w < d + 7) {
        out += FormatExponent(v, w, d);
        return;
    }
    char buf[48];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, d - 1);
    *end = '\0';
    // d.ddd...e+xx: one digit, the point and d - 1 digits before the exponent.
    const int exponent = std::atoi(buf + (d > 1 ? d + 2 : 2)) + 1;
    const int a = std::abs(exponent);
    if (a > 999) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    const bool negative = v < 0.0;
    // With w 15 and d 7, a positive value gets 15 - 7 - 6 = 2 blanks and a negative one gets 1.
    out.append(static_cast<std::size_t>(w - d - 6 - (negative ? 1 : 0)), ' ');
    out += negative ? "-0." : "0.";
    out += buf[0];
    // buf[1] is the point, so the other d - 1 digits start at buf + 2; with d 1 there is no point.
    if (d > 1)
        out.append(buf + 2, static_cast<std::size_t>(d - 1));
    char tail[5];
    if (a <= 99) {
        tail[0] = 'E';
        tail[1] = exponent < 0 ? '-' : '+';
        tail[2] = static_cast<char>('0' + a / 10);
        tail[3] = static_cast<char>('0' + a % 10);
    } else {
        tail[0] = exponent < 0 ? '-' : '+';
        tail[1] = static_cast<char>('0' + a / 100);
        tail[2] = static_cast<char>('0' + a / 10 % 10);
        tail[3] = static_cast<char>('0' + a % 10);
    }
    out.append(tail, 4);
}

std::string FormatText(std::string_view s, int w)
{
    // A long text keeps its first w bytes: "abcdef" in 3 gives "abc".
    if (static_cast<int>(s.size()) >= w)
        return std::string(s.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

}  // namespace veks::engines
