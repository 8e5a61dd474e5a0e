/*
 * Keeps a grid of NI by NJ nodes in one flat array, J running fastest, and carries it to and from
 * comma-separated text. LoadAttrDefs collects the attribute definitions and ends in BuildSlots,
 * which gives node definitions their places in each node's Attr array. SaveToFile and LoadFromFile
 * find attribute columns through those slots, so the definitions have to be in place before a grid
 * is read. NotSaved is cleared by a successful save and at the start of a load.
 */
#include "TRCalcData.h"

#include "IniFile.h"
#include "LangText.h"
#include "MessageService.h"
#include "PackFile.h"
#include "RiverFileText.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

// The pointer leads into the Nodes vector, so it is dead after ResizeNodes, ClearGrid or a load.
// An index outside the grid gives null.
TRCalcDataUnit* TRCalcData::GetUnit(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Nodes.size()))
        return nullptr;
    return &Nodes[static_cast<std::size_t>(Index)];
}

TRCalcDataUnit* TRCalcData::GetUnitByIJ(int I0, int J0)
{
    // J0 is checked here because a wrong one could still give a valid index: with NJ = 5, I0 = 1
    // and J0 = 5 would reach index 10, which is node (2, 0). A wrong I0 falls outside the array
    // and GetUnit catches it.
    if (J0 < 0 || J0 >= NJ)
        return nullptr;
    return GetUnit(J0 + I0 * NJ);
}

const TRCalcDataUnit* TRCalcData::GetUnit(int Index) const
{
    // The cast selects the non-const overload, which changes nothing.
    return const_cast<TRCalcData*>(this)->GetUnit(Index);
}

const TRCalcDataUnit* TRCalcData::GetUnitByIJ(int I0, int J0) const
{
    return const_cast<TRCalcData*>(this)->GetUnitByIJ(I0, J0);
}

// The attribute definitions and their slots stay, so another grid can be loaded without reading
// them again.
void TRCalcData::ClearGrid()
{
    NodeCount = 0;
    NI = 0;
    NJ = 0;
    Nodes.clear();
    LineAttr.Clear();
    FileName.clear();
    Captions.clear();
    NotSaved = true;
    Generated = false;
}

void TRCalcData::ResizeNodes(int NI, int NJ)
{
    this->NI = NI;
    this->NJ = NJ;
    // The product is computed in int, so the caller must pass sizes whose product fits. A size of
    // zero or less gives an empty grid, though NI and NJ keep the values passed.
    NodeCount = (NI > 0 && NJ > 0) ? NI * NJ : 0;
    Nodes.assign(static_cast<std::size_t>(NodeCount), TRCalcDataUnit{});
    for (int k = 0; k < NodeCount; ++k)
        Nodes[static_cast<std::size_t>(k)].Index = k;
}

int TRCalcData::NodeAttrDefCount() const
{
    int n = 0;
    for (const TAttrType& d : AttrDefs)
        if (d.IsEdge == 0)
            ++n;
    return n;
}

namespace {

QString Lang(const char* section, const char* key)
{
    return GetLangText(QString::fromLatin1(section), QString::fromLatin1(key));
}

QString NodeLabels(const TRCalcDataUnit& u)
{
    return FormatInt(u.I, 5) + ',' + FormatInt(u.J, 5) + ',';
}

QString Real15(double v)
{
    return FormatFixed(v, 15, 4) + ',';
}

// The caption line is split at its commas only, so that a caption may hold blanks. After the
// generator's five captions its two attribute captions follow without commas, set apart by a
// run of blanks.
QStringList CaptionCells(const QString& line)
{
    QStringList cells;
    for (const QString& cell : line.split(','))
        cells << cell.trimmed();
    // Files written by SaveToFile end the caption line with a comma, so their last cell is empty
    // and is not split here. A last cell "A one     B" becomes "A one" and "B"; the single blank
    // survives.
    if (cells.size() > 1 && !cells.back().isEmpty()) {
        const QString rest = cells.takeLast();
        static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
        cells << rest.split(gap, Qt::SkipEmptyParts);
    }
    return cells;
}

// Columns without a slot take the slots below slotCount that no column holds, in order.
void assignFreeSlots(std::vector<int>& columnSlot, int slotCount)
{
    // Slots -1, 0, -1 with slotCount 3 become 1, 0, 2. With slotCount 2 the last column stays at
    // -1, and LoadFromFile then skips its values. The search can go on from next because the slots
    // below it are all taken.
    int next = 0;
    auto taken = [&](int s) {
        return std::find(columnSlot.begin(), columnSlot.end(), s) != columnSlot.end();
    };
    for (int& slot : columnSlot) {
        if (slot >= 0)
            continue;
        while (next < slotCount && taken(next))
            ++next;
        if (next >= slotCount)
            return;
        slot = next++;
    }
}

}  // namespace

bool TRCalcData::HasHeader() const
{
    // A generated grid counts as having a header even before it has captions.
    return Captions.size() >= 5 || Generated;
}

bool TRCalcData::SaveToFile(const QString& Path)
{
    if (Path.isEmpty())
        return false;
    // Without a header there is nothing to write: the call succeeds, no file is touched and
    // NotSaved keeps its value.
    if (!HasHeader())
        return true;
    // The attribute columns: value slots whose definition has a caption.
    std::vector<int> valueSlots;
    // Runs parallel to valueSlots: entry c of both describes the same output column.
    std::vector<const TAttrType*> defs;
    for (int s = 0; s < std::min<int>(AttrCount, MaxAttrs); ++s) {
        const int d = SlotDef[static_cast<std::size_t>(s)];
        if (d < 0 || d >= static_cast<int>(AttrDefs.size()))
            continue;
        if (AttrDefs[static_cast<std::size_t>(d)].Caption.isEmpty())
            continue;
        valueSlots.push_back(s);
        defs.push_back(&AttrDefs[static_cast<std::size_t>(d)]);
    }
    // Stands in for captions that a generated grid does not have yet.
    static const char* const fallback[5] = {"i", "j", "xg", "yg", "zg"};
    auto caption = [&](int k) {
        return k < Captions.size() ? Captions[k] : QString::fromLatin1(fallback[k]);
    };
    CrLfWriter out;
    out.line(FormatInt(NI, 5) + ',' + FormatInt(NJ, 5));
    // The comma is added before aligning, so the widths of 6 and 16 match the data cells of 5 and
    // 15 characters plus their comma.
    QString head = RightAlign(caption(0) + ',', 6) + RightAlign(caption(1) + ',', 6);
    for (int k = 2; k < 5; ++k)
        head += RightAlign(caption(k) + ',', 16);
    for (const TAttrType* d : defs)
        head += RightAlign(d->Caption + ',', 16);
    out.line(head);
    for (const TRCalcDataUnit& u : Nodes) {
        QString line = NodeLabels(u) + Real15(u.X) + Real15(u.Y) + Real15(u.Z);
        for (std::size_t c = 0; c < valueSlots.size(); ++c) {
            const double v = u.Attr[static_cast<std::size_t>(valueSlots[c])];
            line += FormatFixed(v, 15, defs[c]->IsReal ? 4 : 0) + ',';
        }
        out.line(line);
    }
    if (!out.save(Path))
        return false;
    NotSaved = false;
    return true;
}

bool TRCalcData::SaveGeneratedFile(const QString& Path)
{
    if (Path.isEmpty())
        return false;
    if (!HasHeader())
        return true;
    const long long nodes = static_cast<long long>(NI) * NJ;
    // The loop below indexes Nodes up to NodeCount - 1, so the array must hold exactly NI * NJ
    // nodes.
    if (NI < 0 || NJ < 0 || nodes != static_cast<long long>(Nodes.size()))
        return false;
    NodeCount = NI * NJ;
    CrLfWriter out;
    out.line(FormatInt(NI, 5) + ',' + FormatInt(NJ, 5));
    // The two attribute captions have no comma between them, just blanks; CaptionCells relies on
    // that run of blanks to part them.
    out.line(QStringLiteral("   i,    j,             xg,             yg,             zg,       ") +
             Lang("Rdata", "str18") + QStringLiteral("     ") + Lang("Rdata", "str24"));
    // Labels run forward while values run backward: with 6 nodes, row 0 carries the labels of node
    // 0 and the values of node 5. The nodes in memory are not reordered, so reading the file back
    // gives the values in reverse order.
    for (int k = 0; k < NodeCount; ++k) {
        const TRCalcDataUnit& label = Nodes[static_cast<std::size_t>(k)];
        const TRCalcDataUnit& u = Nodes[static_cast<std::size_t>(NodeCount - 1 - k)];
        // Writes slots 0 and 1, a real and an integer, in the order LoadAttrDefs sets up its two
        // fixed definitions.
        out.line(NodeLabels(label) + Real15(u.X) + Real15(u.Y) + Real15(u.Z) + Real15(u.Attr[0]) +
                 FormatFixed(u.Attr[1], 15, 0) + ',');
    }
    if (!out.save(Path))
        return false;
    NotSaved = false;
    return true;
}

bool TRCalcData::LoadFromFile(const QString& Path)
{
    if (Path.isEmpty())
        return false;
    // Path and flag change even when the read fails below.
    FileName = Path;
    NotSaved = false;
    QStringList text;
    if (!QFileInfo(Path).isFile() || !readTextLines(Path, text))
        return false;
    std::vector<QStringList> lines;
    for (const QString& line : text) {
        if (line.isEmpty())
            break;
        QStringList cells = SplitCsvCells(line);
        if (cells.isEmpty())
            continue;
        // When one line is held, the next is the caption line, which needs its own splitting.
        lines.push_back(lines.size() == 1 ? CaptionCells(line) : std::move(cells));
    }
    // Returns false so that a caller can report and leave in one statement; line counts from 0
    // here and is shown from 1.
    auto conversionError = [&](const QString& cell, std::size_t line, bool integer = true) {
        ShowError(Lang("Rdata", integer ? "str40" : "str41") + " '" + cell + "'\n" + Path + ", " +
                      QString::number(line + 1),
                  Lang("Rdata", "str4"));
        return false;
    };
    auto refuse = [&](const char* key) {
        ShowError(Lang("Rdata", key) + "\n" + Path, Lang("Rdata", "str4"));
        return false;
    };

    bool read = false;
    if (!lines.empty()) {
        const QStringList& size = lines[0];
        int ni = 0, nj = 0;
        if (size.size() < 2)
            return refuse("str46");
        if (!ParseInteger(size[0], ni))
            return conversionError(size[0], 0);
        if (!ParseInteger(size[1], nj))
            return conversionError(size[1], 0);
        // The size must fit and match the node lines the file holds; checked before anything
        // changes, so a damaged file leaves the grid as it was.
        const long long nodes = static_cast<long long>(ni) * nj;
        // The size and caption lines are not nodes: a 3 by 4 grid needs 12 node lines, 14 lines in
        // all.
        const long long nodeLines =
            lines.size() > 2 ? static_cast<long long>(lines.size()) - 2 : 0;
        // Negative sizes need their own test, since -3 and -4 multiply to a plausible 12. The
        // upper limit keeps the int product in ResizeNodes from overflowing.
        if (ni < 0 || nj < 0 || nodes > INT32_MAX)
            return refuse("str46");
        if (nodeLines != nodes)
            return refuse("str47");
        // Column map: caption k >= 5 that names a node definition maps to that definition's
        // value slot, so a column stays with its attribute whatever the column order. A caption
        // that names none (another language's, or an older file's) takes the next slot no
        // column claimed, in column order.
        std::vector<int> columnSlot;
        QStringList captions;
        if (lines.size() > 1) {
            captions = lines[1];
            qsizetype last = captions.size();
            if (last > 0 && captions[last - 1].isEmpty())
                --last;  // the empty cell after the final comma
            // With fewer than five captions the difference is negative and the loop below does not
            // run.
            if (last - 5 > MaxAttrs)
                return refuse("str48");
            for (qsizetype k = 5; k < last; ++k) {
                int mapped = -1;
                for (std::size_t d = 0; d < AttrDefs.size() && mapped < 0; ++d) {
                    if (AttrDefs[d].IsEdge != 0 || AttrDefs[d].Caption != captions[k])
                        continue;
                    // A definition that matches by name but has no slot leaves mapped at -1, and
                    // the column is then treated like an unknown one.
                    for (int s = 0; s < MaxAttrs; ++s)
                        if (SlotDef[static_cast<std::size_t>(s)] == static_cast<int>(d))
                            mapped = s;
                    break;
                }
                columnSlot.push_back(mapped);
            }
            assignFreeSlots(columnSlot, std::min(NodeAttrDefCount(), int(MaxAttrs)));
        }

        // From here on the old grid is gone. A cell that does not convert further down returns
        // false and leaves the new grid partly filled. ResizeNodes comes first because it sets the
        // NI and NJ that the edges are built from.
        ResizeNodes(ni, nj);
        LineAttr.SetEdgeCount(TRLineAttr::EdgeCountFor(NI, NJ));
        LineAttr.BuildEdges(NI, NJ);
        Captions = captions;
        AttrCount = NodeAttrDefCount();
        read = true;
        for (std::size_t m = 2; m < lines.size(); ++m) {
            TRCalcDataUnit& u = Nodes[m - 2];
            const QStringList& cells = lines[m];
            for (qsizetype k = 0; k < cells.size(); ++k) {
                const QString& cell = cells[k];
                // An empty cell leaves the node's initial value.
                if (cell.isEmpty())
                    continue;
                if (k < 2) {
                    int v = 0;
                    if (!ParseInteger(cell, v))
                        return conversionError(cell, m);
                    (k == 0 ? u.I : u.J) = v;
                    continue;
                }
                const int slot = k < 5 ? -1
                                 : (k - 5 < static_cast<qsizetype>(columnSlot.size())
                                        ? columnSlot[static_cast<std::size_t>(k - 5)]
                                        : -1);
                // Skipped before the conversion, so text in a column without a slot cannot fail
                // the load.
                if (k >= 5 && slot < 0)
                    continue;
                double v = 0.0;
                if (!ParseReal(cell, v))
                    return conversionError(cell, m, false);
                if (k == 2)
                    u.X = v;
                else if (k == 3)
                    u.Y = v;
                else if (k == 4)
                    u.Z = v;
                else
                    u.Attr[static_cast<std::size_t>(slot)] = v;
            }
        }
    }
    // The warning does not alter the result: a file announcing an empty grid still counts as read.
    if (NodeCount == 0)
        ShowWarning(Lang("Rdata", "str16") + "\n" + Lang("Rdata", "str17"), Lang("Rdata", "str4"));
    return read;
}

void TRCalcData::BuildSlots()
{
    // -1 marks a slot without a definition. For definitions node, edge, node the slots become 0
    // and 2, the positions in AttrDefs, while the edge one goes to LineAttr.
    SlotDef.fill(-1);
    LineAttr.Clear();
    int s = 0;
    for (std::size_t k = 0; k < AttrDefs.size(); ++k) {
        const TAttrType& d = AttrDefs[k];
        if (d.IsEdge == 0) {
            if (s < MaxAttrs)
                SlotDef[static_cast<std::size_t>(s++)] = static_cast<int32_t>(k);
        } else {
            LineAttr.AddAttr(d.Caption, d.IsReal);
        }
    }
    // Uses the present grid size; LoadFromFile sizes the edges again once it knows the new one.
    if (LineAttr.Count() > 0) {
        LineAttr.SetEdgeCount(TRLineAttr::EdgeCountFor(NI, NJ));
        LineAttr.BuildEdges(NI, NJ);
    }
}

namespace {

// A packed definition file does not begin, after blanks, with "[" on its first line.
bool LooksPacked(const QByteArray& bytes)
{
    qsizetype p = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (p < bytes.size() && bytes[p] != '\n' && static_cast<unsigned char>(bytes[p]) <= ' ')
        ++p;
    // A file with a blank first line also counts as packed.
    return p >= bytes.size() || bytes[p] != '[';
}

}  // namespace

bool TRCalcData::LoadAttrDefs(const QString& AttrSetPath)
{
    const QString errorCaption = QStringLiteral("Error");
    QByteArray bytes;
    if (AttrSetPath.isEmpty() || !QFileInfo(AttrSetPath).isFile() ||
        !readBytes(AttrSetPath, bytes))
        return false;

    // A packed file is read through an unpacked copy, so the engine's file itself is never
    // rewritten and stays byte for byte as it was.
    std::optional<QTemporaryDir> temp;
    QString iniPath = AttrSetPath;
    if (LooksPacked(bytes)) {
        QByteArray plain;
        // temp is declared outside this block because its destructor deletes the folder, and the
        // copy must last until the ini file has been read.
        temp.emplace();
        iniPath = temp->filePath(QStringLiteral("AttrSet.ini"));
        if (!temp->isValid() || !InflateBytes(bytes, plain) || !writeBytes(iniPath, plain)) {
            ShowWarning(Lang("Rprj", "str31") + "\n" + AttrSetPath, errorCaption);
            return false;
        }
    }
    const IniFile ini(iniPath);
    const int count = ini.readInteger(QStringLiteral("System"), QStringLiteral("Count"), 0);
    if (count < 0) {
        ShowWarning(Lang("Rprj", "str31") + "\n" + Lang("Rdata", "str49"), errorCaption);
        return false;
    }

    // The failures above return before this point, so they leave the earlier definitions in force.
    AttrDefs.clear();
    AttrDefs.push_back({Lang("Rprj", "str23"), 0, 1});
    AttrDefs.push_back({Lang("Rprj", "str24"), 0, 0});
    int nodeDefs = 2;
    bool tooMany = false;
    for (int N = 1; N <= count; ++N) {
        const QString section = QStringLiteral("Attr%1").arg(N);
        const QString caption = ini.readString(section, QStringLiteral("Caption"));
        // The first section without a caption ends the list, whatever Count announces.
        if (caption.isEmpty())
            break;
        const bool edge = ini.readInteger(section, QStringLiteral("AttrType"), 0) != 0;
        const bool real = ini.readInteger(section, QStringLiteral("DataType"), 0) != 0;
        // A repeated caption replaces the earlier definition in its place, fixed ones included.
        auto found = std::find_if(AttrDefs.begin(), AttrDefs.end(),
                                  [&](const TAttrType& d) { return d.Caption == caption; });
        // The change in the number of node definitions: 1 for a new node attribute or an edge
        // turned node, 0 for a node replaced by a node, -1 for a node turned edge.
        const int nodeChange = (found == AttrDefs.end() || found->IsEdge != 0 ? 0 : -1) +
                               (edge ? 0 : 1);
        // The grid stores at most ten node attributes; the ones beyond are left out.
        if (nodeDefs + nodeChange > MaxAttrs) {
            tooMany = true;
            // The loop goes on, since later edge attributes or replacements may still fit.
            continue;
        }
        nodeDefs += nodeChange;
        TAttrType def{caption, edge ? 1 : 0, real ? 1 : 0};
        if (found != AttrDefs.end())
            *found = def;
        else
            AttrDefs.push_back(def);
    }
    // Must follow the last change to AttrDefs, because the slots hold positions in that list.
    BuildSlots();
    if (tooMany)
        ShowWarning(Lang("Rprj", "str31") + "\n" + Lang("Rdata", "str50"), errorCaption);
    return true;
}
