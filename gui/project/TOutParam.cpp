#include "TOutParam.h"

#include "LangText.h"
#include "MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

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

    int n = 0;   // number of lines read
    auto nextLine = [&](QString& line) {
        if (file.atEnd())
            return false;
        QByteArray bytes = file.readLine();
        // The engine writes every line with its end; a last line without one is still being
        // written by a running engine and is not read yet, so a number cut in two is no damage.
        if (!bytes.endsWith('\n') && file.atEnd())
            return false;
        if (n == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line = QString::fromLatin1(bytes);
        ++n;
        return true;
    };

    QString line;
    try {
        // Head: five non-empty lines.
        QString fifth;
        int headLines = 0;
        while (headLines < 5 && nextLine(line)) {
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
        if (NI < 0 || NJ < 0 || nodes > MaxNodes || skip > file.size() - file.pos()) {
            reportDamage(path, QStringLiteral("NI = %1, NJ = %2").arg(NI).arg(NJ));
            NI = 0;
            NJ = 0;
            return false;
        }
        for (long long k = 0; k < skip && nextLine(line); ++k) {
        }

        // Blocks: a time line, a caption line, then one row per node.
        const int blockLines = NodeCount() + 2;
        int k = 0;
        TOutParamItem* step = nullptr;
        while (nextLine(line)) {
            const QStringList fields = fieldsOf(line);
            if (fields.isEmpty())
                continue;
            if (k == 0) {
                step = AddStep(toReal(fields[0], n));
            } else if (k >= 2) {
                TOutParamUnit& unit = step->GetUnit(k - 2);
                const qsizetype count = std::min<qsizetype>(fields.size(), 7);
                for (qsizetype f = 0; f < count; ++f) {
                    switch (f) {
                    case 0: unit.i = toInteger(fields[f], n); break;
                    case 1: unit.j = toInteger(fields[f], n); break;
                    case 2: unit.u = toReal(fields[f], n); break;
                    case 3: unit.v = toReal(fields[f], n); break;
                    case 4: unit.h = toReal(fields[f], n); break;
                    case 5: unit.zb = toReal(fields[f], n); break;
                    default: unit.dzb = toReal(fields[f], n); break;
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
