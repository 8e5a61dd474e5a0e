/*
 * Keeps the edge attributes of a grid and moves them to and from a text file with one block per
 * attribute. Attributes are added first, then sized and numbered, and only then loaded, because
 * the reader fills existing attributes and creates none. The shared edge count sizes the
 * attributes, heads the file and gives the reader its block length.
 */
#include "TRLineAttr.h"

#include "LangText.h"
#include "MessageService.h"
#include "RiverFileText.h"
#include "TextFile.h"

#include <QFileInfo>

void TRLineAttr::SetEdgeCount(int N)
{
    // An attribute added after this call has no edges until it is sized by another call or by
    // BuildEdges.
    m_edgeCount = std::max(N, 0);
    for (auto& item : m_items)
        item->SetUnitCount(m_edgeCount);
}

TRLineAttrItem* TRLineAttr::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return m_items[static_cast<std::size_t>(Index)].get();
}

TRLineAttrItem* TRLineAttr::AddAttr(const QString& Caption, int32_t IsReal)
{
    auto item = std::make_unique<TRLineAttrItem>();
    item->Caption = Caption;
    item->IsReal = IsReal;
    item->m_collection = this;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void TRLineAttr::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        m_items.erase(m_items.begin() + Index);
}

void TRLineAttr::Clear()
{
    m_items.clear();
}

int TRLineAttr::EdgeCountFor(int NI, int NJ)
{
    if (NI < 1 || NJ < 1)
        return 0;
    const long long n =
        static_cast<long long>(NI) * (NJ - 1) + static_cast<long long>(NJ) * (NI - 1);
    // The sum is taken in 64 bits, so a too large grid gives 0 instead of wrapping. NI = 3, NJ = 4
    // gives 3 * 3 + 4 * 2 = 17.
    return n > INT32_MAX ? 0 : static_cast<int>(n);
}

void TRLineAttr::BuildEdges(int NI, int NJ)
{
    this->NI = NI;
    this->NJ = NJ;
    const int needed = EdgeCountFor(NI, NJ);
    for (auto& item : m_items) {
        // An attribute sized for another grid is resized rather than written past its end.
        if (item->UnitCount() < needed)
            item->SetUnitCount(needed);
        int k = 0;
        auto set = [&](int is, int js, int ie, int je) {
            TRLineAttrUnit& u = item->Units[static_cast<std::size_t>(k++)];
            u.is = is;
            u.js = js;
            u.ie = ie;
            u.je = je;
        };
        // FindEdge and the file rely on this order. For NI = 2, NJ = 3, edges 0 to 3 run across,
        // from (1,1)-(2,1) to (2,2)-(3,2), and edges 4 to 6 run along, from (1,1)-(1,2) to
        // (3,1)-(3,2).
        for (int r = 1; r <= NI; ++r)
            for (int c = 1; c <= NJ - 1; ++c)
                set(c, r, c + 1, r);
        for (int c = 1; c <= NJ; ++c)
            for (int r = 1; r <= NI - 1; ++r)
                set(c, r, c, r + 1);
    }
}

namespace {

// Each lookup reads the language file, so the texts are fetched only for a warning. A file of
// many unknown blocks gives one warning, naming the first few.
void WarnUnknownCaptions(const QStringList& captions, const QString& path)
{
    constexpr qsizetype kNamed = 10;
    auto text = [](const char* key) { return GetLangText("Rdata", key); };
    QString names = captions.mid(0, kNamed).join(", ");
    // The number is the full count: 12 captions show ten names and then "... (12)".
    if (captions.size() > kNamed)
        names += QStringLiteral(", ... (%1)").arg(captions.size());
    ShowWarning(text("str19") + ":" + names + " " + text("str20") + path + text("str21") +
                    "\n" + text("str22") + "\n" + text("str23"),
                text("str4"));
}

}  // namespace

bool TRLineAttr::LoadFromFile(const QString& Path)
{
    if (Path.isEmpty())
        return false;
    FileName = Path;
    QStringList lines;
    if (!QFileInfo(Path).isFile() || !readTextLines(Path, lines) || lines.isEmpty())
        return false;
    int count = 0;
    // A different count means another grid, whose blocks would be cut at the wrong lines.
    if (!ParseInteger(lines[0], count) || count != m_edgeCount)
        return false;

    const int blockLines = m_edgeCount + 2;
    TRLineAttrItem* target = nullptr;
    QStringList unknown;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // A block is a caption, a heading and the edge lines. With 17 edges it has 19 lines: n = 1
        // is a caption, n = 3 is edge 0, n = 19 is edge 16 and n = 20 the next caption.
        const int m = static_cast<int>((n - 1) % blockLines);
        if (m == 0) {
            target = nullptr;
            // The search runs on after a match, so of two equal captions the later attribute gets
            // the values.
            for (auto& item : m_items)
                if (item->Caption == line)
                    target = item.get();
            if (!target)
                unknown << line;
            continue;
        }
        if (m == 1 || !target)
            continue;
        const QStringList cells = SplitCsvCells(line);
        int ends[4] = {0, 0, 0, 0};
        double value = 0.0;
        bool ok = cells.size() >= 5;
        for (int c = 0; ok && c < 4; ++c)
            ok = ParseInteger(cells[c], ends[c]);
        ok = ok && ParseReal(cells[4], value);
        if (!ok)
            break;  // a bad cell ends the reading; what was read stays
        // The position in the block picks the edge; the ends in the line are stored, not searched
        // for.
        TRLineAttrUnit* unit = target->GetUnit(m - 2);
        if (!unit)
            continue;
        unit->is = ends[0];
        unit->js = ends[1];
        unit->ie = ends[2];
        unit->je = ends[3];
        unit->Value = value;
    }
    if (!unknown.isEmpty())
        WarnUnknownCaptions(unknown, FileName);
    return true;
}

namespace {

// Real edge values are written with as few decimals as read back the stored value, two at
// least, so that the width and look of the usual values stay as they were.
QString RealEdgeValue(double value)
{
    // 0.125 fails to read back with two decimals and is written with three.
    for (int d = 2; d <= 20; ++d) {
        const QString text = FormatFixed(value, 5, d);
        double back = 0.0;
        if (ParseReal(text, back) && back == value)
            return text;
    }
    // Seventeen significant digits identify a double that twenty decimals cannot, such as a very
    // small one.
    return RightAlign(QString::number(value, 'g', 17), 5);
}

}  // namespace

bool TRLineAttr::SaveToFile(const QString& Path)
{
    FileName = Path;
    // Tested before the path, so a grid without attributes saves successfully even with no path.
    if (m_items.empty())
        return true;
    if (Path.isEmpty())
        return false;
    CrLfWriter out;
    out.line(FormatInt(m_edgeCount, 5));
    for (const auto& item : m_items) {
        out.line(item->Caption);
        out.line(QStringLiteral("   is,   js,   ie,   je,Value"));
        for (int k = 0; k < m_edgeCount; ++k) {
            const TRLineAttrUnit* u = item->GetUnit(k);
            const TRLineAttrUnit empty{};
            // Missing edges are written as zeros to keep the block length that LoadFromFile counts
            // on.
            if (!u)
                u = &empty;
            QString line = FormatInt(u->is, 5) + "," + FormatInt(u->js, 5) + "," +
                           FormatInt(u->ie, 5) + "," + FormatInt(u->je, 5) + ",";
            line += item->IsReal ? RealEdgeValue(u->Value) : FormatFixed(u->Value, 5, 0);
            out.line(line);
        }
    }
    return out.save(Path);
}
