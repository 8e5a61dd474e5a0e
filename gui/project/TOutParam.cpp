#include "TOutParam.h"

#include "LangText.h"
#include "MessageService.h"
#include "PlainNumber.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <string_view>

namespace {

bool isSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == ',' || u == ' ' || (u >= '\t' && u <= '\r');
}

// The non-empty fields of a line split at commas and ASCII blanks. Every line of a result file
// passes through here, so it is a plain scan.
QStringList fieldsOf(const QString& line)
{
    QStringList fields;
    qsizetype start = 0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !isSeparator(line[i]))
            continue;
        if (i > start)
            fields << line.mid(start, i - start);
        start = i + 1;
    }
    return fields;
}

struct ConversionError {
    int line;
    QString text;
};

double toReal(const QString& text, int line)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    if (!ok) {
        // The fixed-field writer drops the "E" of a three-digit exponent (0.1234567+100).
        static const QRegularExpression wide(QStringLiteral("^([-+]?\\d*\\.\\d*)([-+]\\d{3})$"));
        const auto match = wide.match(text.trimmed());
        if (match.hasMatch())
            value = (match.captured(1) + "E" + match.captured(2)).toDouble(&ok);
    }
    if (!ok)
        throw ConversionError{line, text};
    return value;
}

int toInteger(const QString& text, int line)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError{line, text};
    return value;
}

// The result file's lines as bytes, read in large pieces. A line ends at LF; the CRs before
// it go too. A last line without its LF is still being written by a running engine and is
// not given, so a number cut in two is no damage.
class ResultLines {
public:
    explicit ResultLines(QFile& file) : m_file(file) {}

    bool next(std::string_view& line)
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n', m_start);
            if (end >= 0) {
                qsizetype last = end;
                while (last > m_start && m_buffer[last - 1] == '\r')
                    --last;
                line = std::string_view(m_buffer.constData() + m_start,
                                        std::size_t(last - m_start));
                m_consumed += end + 1 - m_start;
                m_start = end + 1;
                if (m_count++ == 0 && line.starts_with("\xEF\xBB\xBF"))
                    line.remove_prefix(3);
                return true;
            }
            if (m_file.atEnd())
                return false;
            m_buffer.remove(0, m_start);
            m_start = 0;
            m_buffer += m_file.read(ChunkSize);
        }
    }

    int count() const { return m_count; }
    // Bytes of the lines given so far.
    qint64 consumed() const { return m_consumed; }

private:
    static constexpr qint64 ChunkSize = 1 << 20;
    QFile& m_file;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    qint64 m_consumed = 0;
    int m_count = 0;
};

bool isSeparatorByte(char c)
{
    return c == ',' || c == ' ' || (c >= '\t' && c <= '\r');
}

// The first fields of a line as fieldsOf splits it, and whether it has any.
struct LineFields {
    std::array<std::string_view, 7> field;
    std::size_t count = 0;  // of field, at most 7
};

LineFields firstFieldsOf(std::string_view line)
{
    LineFields out;
    std::size_t i = 0;
    while (out.count < out.field.size()) {
        while (i < line.size() && isSeparatorByte(line[i]))
            ++i;
        if (i == line.size())
            break;
        const std::size_t start = i;
        while (i < line.size() && !isSeparatorByte(line[i]))
            ++i;
        out.field[out.count++] = line.substr(start, i - start);
    }
    return out;
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Plain numbers are read on the bytes; any other text goes the general way and reads as it
// always has.
double fieldReal(std::string_view text, int line)
{
    if (const std::optional<double> v = ReadPlainReal(text))
        return *v;
    return toReal(latin1(text), line);
}

int fieldInteger(std::string_view text, int line)
{
    if (const std::optional<int> v = ReadPlainInteger(text))
        return *v;
    return toInteger(latin1(text), line);
}

void reportDamage(const QString& path, const QString& detail)
{
    ShowError(GetLangText(QStringLiteral("Rparam"), QStringLiteral("str9")) + "\n" + path + "\n"
                  + detail,
              GetLangText(QStringLiteral("Rparam"), QStringLiteral("str10")));
}

}  // namespace

void TOutParamItem::SetUnitCount(int N)
{
    if (N < 0)
        return;
    m_units.assign(static_cast<size_t>(N), TOutParamUnit{});
}

TOutParamItem* TOutParam::AddStep(double time)
{
    m_steps.push_back(std::make_unique<TOutParamItem>());
    m_steps.back()->StepTime = time;
    m_steps.back()->SetUnitCount(NodeCount());
    return m_steps.back().get();
}

void TOutParam::Assign(const TOutParam& source)
{
    m_steps.clear();
    for (const auto& step : source.m_steps)
        m_steps.push_back(std::make_unique<TOutParamItem>(*step));
    Dt = source.Dt;
    ThresholdDepth = source.ThresholdDepth;
    StartTime = source.StartTime;
    EndTime = source.EndTime;
    OutInterval = source.OutInterval;
    LastTime = source.LastTime;
    NI = source.NI;
    NJ = source.NJ;
}

int TOutParam::ProgressPercent() const
{
    if (EndTime == 0 || LastTime == 0)
        return 0;
    const double percent = std::nearbyint(LastTime * 100.0 / EndTime);
    if (!std::isfinite(percent) || std::fabs(percent) > 2.0e9)
        return 0;
    return static_cast<int>(percent);
}

bool TOutParam::LoadFromFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    FileName = path;
    // Read as a stream: a long run's result file is far larger than what is kept of it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    m_steps.clear();

    ResultLines lines(file);
    std::string_view bytes;
    auto nextLine = [&](QString& line) {
        if (!lines.next(bytes))
            return false;
        line = latin1(bytes);
        return true;
    };

    QString line;
    int n = 0;  // number of the line in hand
    try {
        // Head: five non-empty lines.
        QString fifth;
        int headLines = 0;
        while (headLines < 5 && nextLine(line)) {
            n = lines.count();
            if (line.trimmed().isEmpty())
                continue;
            ++headLines;
            const QStringList fields = fieldsOf(line);
            switch (headLines) {
            case 1:
                Dt = toReal(line, n);
                break;
            case 2:
                if (fields.size() >= 3) {
                    StartTime = toReal(fields[0], n);
                    EndTime = toReal(fields[1], n);
                    OutInterval = toReal(fields[2], n);
                }
                break;
            case 3:
                ThresholdDepth = toReal(line, n);
                break;
            case 4:
                NI = toInteger(fields.value(0), n);
                NJ = toInteger(fields.value(1), n);
                break;
            default:
                fifth = line;
                break;
            }
        }
        if (headLines < 5)
            return true;

        // The grid block: one row per node, after one more line when the caption line is short.
        // Every line takes at least its line end, so a grid the file cannot hold is damage.
        const long long nodes = static_cast<long long>(NI) * NJ;
        const long long skip = fifth.size() < 10 ? nodes + 1 : nodes;
        if (NI < 0 || NJ < 0 || nodes > MaxNodes || skip > file.size() - lines.consumed()) {
            reportDamage(path, QStringLiteral("NI = %1, NJ = %2").arg(NI).arg(NJ));
            NI = 0;
            NJ = 0;
            return false;
        }
        for (long long k = 0; k < skip && lines.next(bytes); ++k) {
        }

        // Blocks: a time line, a caption line, then one row per node.
        const int blockLines = NodeCount() + 2;
        int k = 0;
        TOutParamItem* step = nullptr;
        while (lines.next(bytes)) {
            n = lines.count();
            const LineFields fields = firstFieldsOf(bytes);
            if (fields.count == 0)
                continue;
            if (k == 0) {
                step = AddStep(fieldReal(fields.field[0], n));
            } else if (k >= 2) {
                TOutParamUnit& unit = step->GetUnit(k - 2);
                for (std::size_t f = 0; f < fields.count; ++f) {
                    const std::string_view text = fields.field[f];
                    switch (f) {
                    case 0: unit.i = fieldInteger(text, n); break;
                    case 1: unit.j = fieldInteger(text, n); break;
                    case 2: unit.u = fieldReal(text, n); break;
                    case 3: unit.v = fieldReal(text, n); break;
                    case 4: unit.h = fieldReal(text, n); break;
                    case 5: unit.zb = fieldReal(text, n); break;
                    default: unit.dzb = fieldReal(text, n); break;
                    }
                }
            }
            if (++k >= blockLines)
                k = 0;
        }
    } catch (const ConversionError& e) {
        reportDamage(path, QStringLiteral("%1: \"%2\"").arg(e.line).arg(e.text));
        return false;
    }
    if (!m_steps.empty())
        LastTime = m_steps.back()->StepTime;
    return true;
}
