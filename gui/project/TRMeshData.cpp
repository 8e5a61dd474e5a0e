/*
 * Keeps the river's sections in a list, edits it and moves it to and from disk: a CSV layout that
 * is written and read, and a fixed-column DAT layout that is only read. LoadFromFile picks the
 * reader; both readers replace the old sections, fill new ones while parsing and check their
 * flags, which sets MinFlagCount. Failed checks in a CSV go to a log that ShowErrorLog opens
 * later, while in a DAT they discard the import. Sections are held by pointer, so a section's
 * address stays valid while others are inserted or deleted.
 */
#include "TRMeshData.h"

#include "LangText.h"
#include "MessageService.h"
#include "RiverFileText.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

TRMeshDataItem* TRMeshData::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return m_items[static_cast<std::size_t>(Index)].get();
}

void TRMeshData::SetItem(int Index, const TRMeshDataItem& Section)
{
    if (TRMeshDataItem* item = GetItem(Index))
        item->Assign(Section);
}

TRMeshDataItem* TRMeshData::AddSection(double Distance)
{
    TRMeshDataItem* item = InsertItem(Count());
    item->Distance = Distance;
    return item;
}

TRMeshDataItem* TRMeshData::InsertItem(int Index)
{
    // An index below 0 inserts at the front, one past the end appends.
    Index = std::clamp(Index, 0, Count());
    auto item = std::make_unique<TRMeshDataItem>();
    item->m_collection = this;
    TRMeshDataItem* raw = item.get();
    m_items.insert(m_items.begin() + Index, std::move(item));
    return raw;
}

void TRMeshData::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        m_items.erase(m_items.begin() + Index);
}

void TRMeshData::Clear()
{
    m_items.clear();
}

int TRMeshData::IndexOf(const TRMeshDataItem* Section) const
{
    // Compared by address, so an equal copy of a section gives -1.
    for (std::size_t k = 0; k < m_items.size(); ++k)
        if (m_items[k].get() == Section)
            return static_cast<int>(k);
    return -1;
}

int TRMeshData::FindSectionBefore(double D) const
{
    // Stops at the first larger distance, so the sections must be in ascending order. With 0, 1
    // and 2.5, D = 1 gives index 1; a D below the first distance gives -1.
    int n = 0;
    while (n < Count() && m_items[static_cast<std::size_t>(n)]->Distance <= D)
        ++n;
    return n - 1;
}

double PolygonDoubleArea(const std::vector<TPlanPoint>& P)
{
    if (P.empty())
        return 0.0;
    // Subtracting the lowest Y keeps the terms small, so large plan coordinates cost less
    // precision.
    long double m = 1.0e20L;
    for (const TPlanPoint& p : P)
        m = std::min(m, p.Y);
    auto term = [m](const TPlanPoint& a, const TPlanPoint& b) {
        return ((a.Y - m) + (b.Y - m)) * (a.X - b.X);
    };
    long double sum = 0.0L;
    // Sums trapezoids between the edges and the lowest Y. The square (0,0), (2,0), (2,2), (0,2)
    // gives 0 + 0 + 8, and 0 for the closing edge: twice its area of 4.
    for (std::size_t i = 0; i + 1 < P.size(); ++i)
        sum += term(P[i], P[i + 1]);
    sum += term(P.back(), P.front());
    // The sign depends on the direction in which the points run, so it is dropped.
    return static_cast<double>(std::fabs(sum));
}

namespace {

QString Lang(const char* key)
{
    return GetLangText(QStringLiteral("Rdata"), QString::fromLatin1(key));
}

QString SectionPlace(double distance)
{
    return FormatGeneral(distance) + QStringLiteral("km.");
}

// The fixed-width cells of the section CSV: "%15.4f," and "%15d,".
QString RealCell(long double v)
{
    return FormatFixed(v, 15, 4) + ',';
}

QString IntCell15(long long v)
{
    return FormatInt(v, 15) + ',';
}

}  // namespace

bool TRMeshData::WriteCsv(const QString& path, int mode, bool objects) const
{
    if (path.isEmpty())
        return false;
    CrLfWriter out;
    const bool attrRows = mode == 0;
    for (const auto& item : m_items) {
        const TRMeshDataItem& s = *item;
        out.line(RealCell(s.Distance) + RealCell(s.Spacing) + RealCell(s.X1) + RealCell(s.Y1) +
                 RealCell(s.X2) + RealCell(s.Y2) + IntCell15(s.PointCount()));
        // The rows under a section header start with an empty cell; LoadFromCsv takes a filled
        // first cell as the next section's header.
        QString lateral = ",", elevation = ",", roughness = ",", flag = ",";
        for (const TRMeshDataPoint& p : s.Points) {
            lateral += RealCell(p.Lateral);
            double z = p.Elevation;
            // In mode 1 an ObjectElevation of 0 means no object and the point's Elevation is
            // written; in other modes the 0 itself is written.
            if (objects)
                z = (mode == 1 && p.ObjectElevation == 0.0) ? p.Elevation : p.ObjectElevation;
            elevation += RealCell(z);
            roughness += RealCell(p.Roughness);
            flag += IntCell15(p.Flag);
        }
        out.line(lateral).line(elevation).line(roughness).line(flag);
        if (!attrRows)
            continue;
        // Clamped because the count indexes the fixed Attr array of the points.
        const int rows = std::clamp(s.AttrRowCount, 0, TRMeshDataPoint::AttrSlots);
        for (int k = 0; k < rows; ++k) {
            QString row = ",";
            for (const TRMeshDataPoint& p : s.Points)
                row += IntCell15(p.Attr[static_cast<std::size_t>(k)]);
            out.line(row);
        }
    }
    return out.save(path);
}

bool TRMeshData::SaveToCsv(const QString& Path, int Mode)
{
    if (!WriteCsv(Path, Mode, false))
        return false;
    // Reached only after a successful write, so a failed save leaves the edits marked as unsaved.
    Modified = false;
    return true;
}

bool TRMeshData::SaveObjectCsv(const QString& Path, int Mode) const
{
    // Modified is left alone, so exporting object elevations does not count as saving the
    // sections.
    return WriteCsv(Path, Mode, true);
}

bool TRMeshData::LoadFromFile(const QString& Path, int Format)
{
    bool read = false;
    if (Format == 0)
        read = LoadFromCsv(Path);
    else if (Format == 1)
        read = LoadFromDat(Path);
    // The count decides on the warning, not the result: a path that does not exist leaves earlier
    // sections in place, and then the caller just gets false.
    if (Count() == 0) {
        ShowWarning(Lang("str1") + "\n" + Lang("str2") + "\n" + Lang("str3"), Lang("str4"));
        return false;
    }
    // A read that stopped at a bad cell keeps the sections before it, but is no success.
    return read;
}

namespace {

// Block-flag check of one section CSV section; error lines go to errors.
class CsvFlagCheck {
public:
    // Keeps references to both arguments, which must outlive it. One object serves a whole file,
    // since m_orderReported and the minimum carry over from section to section.
    CsvFlagCheck(QStringList& errors, int32_t& minFlagCount)
        : m_errors(errors), m_minFlagCount(minFlagCount),
          m_prefix(Lang("str5") + ":"), m_str6(Lang("str6")), m_str12(Lang("str12")),
          m_str13(Lang("str13")), m_str14(Lang("str14")), m_str15(Lang("str15"))
    {
    }

    void check(const TRMeshDataItem& s)
    {
        const QString place = SectionPlace(s.Distance);
        // Unflagged points may lie between flagged ones, so comparison is with the last non-zero
        // flag. 1, 0, 2, 3, 0, 4 passes: four flagged points, the first point 1 and the last point
        // 4.
        int32_t previous = 0;
        int flagged = 0;
        for (const TRMeshDataPoint& p : s.Points) {
            if (p.Flag == 0)
                continue;
            // A repeat is also a break in the order, so 1, 2, 2 can give both lines.
            if (previous > 0 && p.Flag == previous)
                m_errors << m_prefix + m_str12 + place;
            if (previous > 0 && p.Flag != previous + 1 && !m_orderReported) {
                m_errors << m_prefix + m_str13 + place;
                m_orderReported = true;
            }
            previous = p.Flag;
            ++flagged;
        }
        const int32_t last = previous;
        // A section without points ends here too, which lets the next test use front and back.
        if (last == 0) {
            m_errors << m_prefix + m_str6 + place;
        } else if (flagged != last || s.Points.front().Flag != 1 || s.Points.back().Flag != last) {
            m_errors << m_prefix + m_str14 + place;
        } else if (last < m_minFlagCount) {
            // The first good section brings the minimum down from the reader's 10000. After that a
            // 4 following a 5 lowers it without an error line, while a 5 following a 4 is logged.
            m_minFlagCount = last;
        } else if (last > m_minFlagCount) {
            m_errors << m_prefix + m_str15 + place;
        }
    }

private:
    QStringList& m_errors;
    int32_t& m_minFlagCount;
    bool m_orderReported = false;  // the flag-order line is written once per file
    QString m_prefix, m_str6, m_str12, m_str13, m_str14, m_str15;
};

// Completes a section after its last row: attribute rows are the rows after the flag row.
void CompleteSection(TRMeshDataItem* s, int rows)
{
    // Five rows are fixed: header, lateral, elevation, roughness and flag. Seven rows therefore
    // mean two attribute rows.
    if (s)
        s->AttrRowCount = std::max(rows - 5, 0);
}

// True when the file's last byte ends a line. A file written by the system always ends so; one
// that does not was cut in its last line.
bool EndsWithLineEnd(const QString& path)
{
    QFile file(path);
    // A file that cannot be examined counts as whole, so its last line is not taken for a cut one.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return true;
    char last = 0;
    return !file.seek(file.size() - 1) || !file.getChar(&last) || last == '\n' ||
           last == '\r';
}

// A section may hold this many points: the rows of a real river section stay far below it, and
// a damaged count cannot make the reader allocate without bound.
constexpr int MaxSectionPoints = 100000;

// Points that the rows after a section header can hold at most: the separators of the widest
// of the lines that may be its rows. A count above it claims cells the file does not have.
int RowCapacity(const QStringList& lines, qsizetype header)
{
    // The span covers the four fixed rows and the most attribute rows allowed. It may run into the
    // next section, which can only raise the limit.
    const qsizetype last = std::min(lines.size() - 1, header + 4 + TRMeshDataPoint::AttrSlots);
    qsizetype widest = 0;
    // A written row of n points has n + 1 separators and one without the trailing comma has n, so
    // a true count passes. An empty line ends the span as it ends the reading.
    for (qsizetype k = header + 1; k <= last && !lines[k].isEmpty(); ++k)
        widest = std::max(widest, lines[k].count(','));
    return static_cast<int>(std::min<qsizetype>(widest, MaxSectionPoints));
}

}  // namespace

bool TRMeshData::LoadFromCsv(const QString& Path)
{
    if (Path.isEmpty() || !QFileInfo(Path).isFile())
        return false;
    FileName = Path;
    Modified = false;
    QStringList lines;
    if (!readTextLines(Path, lines)) {
        ShowError(Lang("str10") + "\n" + Lang("str11"), Lang("str4"));
        return false;
    }
    // Old sections are dropped only now; a missing or unreadable file has returned above and left
    // them.
    Clear();
    MinFlagCount = 10000;

    QStringList errors;
    CsvFlagCheck flagCheck(errors, MinFlagCount);
    TRMeshDataItem* section = nullptr;
    // Row within the section: 0 header, 1 lateral, 2 elevation, 3 roughness, 4 flag, 5 and up
    // attributes.
    int r = 0;
    bool rowCut = false;   // the section's last row holds fewer cells than points
    const bool lastLineWhole = EndsWithLineEnd(Path);
    qsizetype lastRead = -1;
    // A section that ends before its flag row, or whose row the end of a cut file shortened,
    // is no section of the river: it goes, and the log names the file and the line.
    auto completeSection = [&] {
        // By now r counts the rows read, so 5 means that the flag row is in.
        if (section && (r < 5 || rowCut)) {
            errors << Lang("str5") + ":" + Lang("str81") + SectionPlace(section->Distance) +
                          " " + Lang("str20") + " " + Path + ", " + Lang("str82") + " " +
                          QString::number(lastRead + 1) + Lang("str21");
            // The open section is the last one added. Its pointer is invalid after this and is
            // reset at once.
            Delete(Count() - 1);
            section = nullptr;
            return;
        }
        CompleteSection(section, r);
        section = nullptr;
    };
    // A refused file: the message names the problem and where, and no half-read section stays.
    auto refuse = [&](const QString& reason) {
        ShowError(reason + "\n" + FileName + ", " +
                      SectionPlace(section ? section->Distance : 0.0),
                  Lang("str4"));
        // Comes after the message, which still reads the section's distance.
        Clear();
        return false;
    };
    // A number that is not an integer where one is required: reported, the sections read stay.
    auto notInteger = [&](const QString& cell) {
        ShowError(Lang("str40") + " '" + cell + "'\n" + FileName, Lang("str4"));
        return false;
    };

    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (line.isEmpty())
            break;
        const QStringList cells = SplitCsvCells(line);
        if (cells.isEmpty())
            continue;
        // With r = 0 no section is open, as on the first line, so there is nothing to close.
        if (!cells[0].isEmpty() && r > 0) {
            completeSection();
            r = 0;
        }
        // Set after the previous section is closed, so that its log entry names its own last line.
        lastRead = index;
        if (r == 0) {
            double v[2] = {};
            long double xy[4] = {};
            bool ok = cells.size() >= 7;
            // Distance and spacing are read as double, the four coordinates in extended precision.
            for (int c = 0; ok && c < 6; ++c)
                ok = c < 2 ? ParseReal(cells[c], v[c]) : ParseExtended(cells[c], xy[c - 2]);
            int n = 0;
            IntCell count = ok ? ParseIntegerCell(cells[6], n) : IntCell::NotNumber;
            // A bad header in the unfinished last line costs that line alone: it is logged and the
            // sections before it stay. Elsewhere a header that is not numeric clears everything.
            if (count != IntCell::Ok && !lastLineWhole && index == lines.size() - 1) {
                errors << Lang("str5") + ":" + Lang("str81") + " " + Lang("str20") + " " + Path +
                              ", " + Lang("str82") + " " + QString::number(index + 1) +
                              Lang("str21");
                r = 0;
                break;
            }
            if (count == IntCell::NotNumber) {
                Clear();
                return false;
            }
            // A section whose point count is not an integer is not kept half made.
            if (count == IntCell::NotInteger)
                return notInteger(cells[6]);
            section = AddSection(v[0]);
            section->Spacing = v[1];
            section->X1 = xy[0];
            section->Y1 = xy[1];
            section->X2 = xy[2];
            section->Y2 = xy[3];
            // Checked before ResetPoints allocates. The section already exists, so the message can
            // give its distance.
            if (n > MaxSectionPoints || n > RowCapacity(lines, index))
                return refuse(Lang("str45"));
            section->ResetPoints(n);
        } else {
            // Keeps r - 5 inside the Attr array in the assignment below.
            if (r - 5 >= TRMeshDataPoint::AttrSlots)
                return refuse(Lang("str43"));
            const int count = section->PointCount();
            // Cell 0 is the empty lead cell, so cell c belongs to point c - 1.
            for (qsizetype c = 1; c < cells.size(); ++c) {
                const int p = static_cast<int>(c - 1);
                const QString cell = cells[c].isEmpty() ? QStringLiteral("0") : cells[c];
                // A trailing comma gives an empty cell past the last point, which is skipped; a
                // filled one means that the row and the count disagree.
                if (p >= count) {
                    if (cells[c].isEmpty())
                        continue;
                    return refuse(Lang("str42"));
                }
                TRMeshDataPoint& point = section->Points[static_cast<std::size_t>(p)];
                if (r <= 3) {
                    double v = 0.0;
                    if (!ParseReal(cell, v)) {
                        // No message here: LoadFromFile finds no sections and shows its own
                        // warning.
                        Clear();
                        return false;
                    }
                    (r == 1 ? point.Lateral : r == 2 ? point.Elevation : point.Roughness) = v;
                } else {
                    int v = 0;
                    const IntCell kind = ParseIntegerCell(cell, v);
                    if (kind == IntCell::NotNumber) {
                        Clear();
                        return false;
                    }
                    if (kind == IntCell::NotInteger)
                        return notInteger(cell);
                    (r == 4 ? point.Flag : point.Attr[static_cast<std::size_t>(r - 5)]) = v;
                }
            }
            if (count > 0) {
                // These are the first and last points' laterals, so they are the extremes when the
                // laterals ascend.
                section->MinLateral = section->Points.front().Lateral;
                section->MaxLateral = section->Points.back().Lateral;
            }
            // For 5 points a whole row has at least six cells with the lead cell; fewer in the
            // unfinished last line mark it as cut.
            rowCut = !lastLineWhole && index == lines.size() - 1 && cells.size() - 1 < count;
            if (r == 4)
                flagCheck.check(*section);
        }
        ++r;
    }
    // No header follows the last section, so it is closed here.
    completeSection();

    if (!NoErrorLog) {
        ErrorLogFile = ChangeFileExt(Path, QStringLiteral("DataErr.log"));
        // A log that cannot be written must not leave an older one to be shown for this read.
        if (!writeTextLinesCrLf(ErrorLogFile, errors))
            QFile::remove(ErrorLogFile);
    }
    return true;
}

void TRMeshData::ShowErrorLog()
{
    // With no log file HasErrors and ErrorsShown keep their values.
    if (ErrorLogFile.isEmpty() || !QFileInfo(ErrorLogFile).isFile())
        return;
    QStringList lines;
    readTextLines(ErrorLogFile, lines);
    if (!lines.isEmpty() && !lines[0].isEmpty()) {
        MessageService::instance().openDocument(ErrorLogFile);
        HasErrors = true;
        ErrorsShown = true;
    } else {
        HasErrors = false;
    }
}

namespace {

// Columns from..to (1-based, inclusive) of a fixed-column line.
QString Columns(const QString& line, int from, int to)
{
    // mid counts from 0, so columns 21 to 30 start at 20. A line that is too short gives a shorter
    // or empty field.
    return line.mid(from - 1, to - from + 1);
}

}  // namespace

bool TRMeshData::LoadFromDat(const QString& Path)
{
    const QString str4 = Lang("str4");
    const QString str6 = Lang("str6");
    const QString str7 = Lang("str7");
    if (Path.isEmpty() || !QFileInfo(Path).isFile())
        return false;
    // The sections take a .csv name, the layout that this class can write.
    FileName = ChangeFileExt(Path, QStringLiteral(".csv"));
    Modified = false;
    QStringList lines;
    if (!readTextLines(Path, lines))
        return false;
    Clear();
    MinFlagCount = 10000;

    // A field that is not a number ends the import with a message; the sections read stay.
    auto notNumber = [&](const QString& field, qsizetype lineIndex) {
        ShowError(Lang("str41") + " '" + field.trimmed() + "'\n" + Path + ", " +
                      QString::number(lineIndex + 1),
                  str4);
        return false;
    };
    QStringList errors;
    auto errorLine = [&](const QString& text, const TRMeshDataItem& s) {
        errors << str4 + ":" + text + SectionPlace(s.Distance);
    };

    qsizetype n = 0;
    // A null QString equals an empty one, so this finds the first empty line, where the data end.
    const qsizetype end = std::find(lines.begin(), lines.end(), QString()) - lines.begin();
    while (n < end) {
        const QString& header = lines[n];
        long double v[6] = {};
        for (int f = 0; f < 6; ++f) {
            // Six fields of ten columns: f = 0 is columns 21 to 30, f = 5 is 71 to 80.
            const QString field = Columns(header, 21 + 10 * f, 30 + 10 * f);
            if (!ParseExtended(field, v[f]))
                return notNumber(field, n);
        }
        TRMeshDataItem* s = AddSection(static_cast<double>(v[0]));
        s->Spacing = static_cast<double>(v[1]);
        s->X1 = v[2];
        s->Y1 = v[3];
        s->X2 = v[4];
        s->Y2 = v[5];
        // The point count stands three lines below the header. Without that line the section is
        // logged, which drops the import below.
        if (n + 3 >= end) {
            errorLine(Lang("str44"), *s);
            break;
        }
        const QString countField = Columns(lines[n + 3], 21, 30);
        int slotCount = 0;
        if (!ParseInteger(countField, slotCount))
            return notNumber(countField, n + 3);
        n += 4;
        slotCount = std::max(slotCount, 0);

        // Points before the first flag overwrite one another; the section keeps the points from
        // the first flagged one up to the first flagged 4 or more.
        int keep = 0;
        int lastFlag = 0;
        bool complete = true;
        for (int slot = 0; slot < slotCount; ++slot) {
            // Four points share a line, 32 columns each. Slot 5 is the second point of line n + 1:
            // flag in columns 33 to 34, lateral 35 to 44, elevation 45 to 54, roughness 55 to 64.
            const qsizetype lineIndex = n + slot / 4;
            if (lineIndex >= end) {
                complete = false;
                break;
            }
            // The remaining slots are not parsed, but the loop goes on to notice missing lines.
            if (lastFlag >= 4)
                continue;
            const QString& line = lines[lineIndex];
            const int g = slot % 4;
            const QString fields[4] = {Columns(line, 32 * g + 1, 32 * g + 2),
                                       Columns(line, 32 * g + 3, 32 * g + 12),
                                       Columns(line, 32 * g + 13, 32 * g + 22),
                                       Columns(line, 32 * g + 23, 32 * g + 32)};
            int flag = 0;
            double value[3] = {};
            if (!ParseInteger(fields[0], flag))
                return notNumber(fields[0], lineIndex);
            for (int f = 0; f < 3; ++f)
                if (!ParseReal(fields[f + 1], value[f]))
                    return notNumber(fields[f + 1], lineIndex);
            // Flags 0, 0, 1, 0, 2, 3, 4, 0 keep five points: the first two land in place 0 and are
            // overwritten by flag 1, and the slot after 4 is skipped.
            if (keep >= s->PointCount())
                s->Points.resize(static_cast<std::size_t>(keep) + 1);
            TRMeshDataPoint& p = s->Points[static_cast<std::size_t>(keep)];
            p = TRMeshDataPoint{};
            p.Flag = flag;
            p.Lateral = value[0];
            p.Elevation = value[1];
            p.Roughness = value[2];
            if (flag != 0)
                lastFlag = flag;
            if (lastFlag > 0)
                ++keep;
        }
        // Without a flag keep is 0 while one overwritten point is still stored; this removes it.
        s->TruncatePoints(keep);
        if (!s->Points.empty()) {
            s->MinLateral = s->Points.front().Lateral;
            s->MaxLateral = s->Points.back().Lateral;
        }
        if (!complete) {
            errorLine(Lang("str44"), *s);
            break;
        }
        // Rounds up to whole lines: 9 slots take 3.
        n += (slotCount + 3) / 4;

        int flagged = 0;
        for (const TRMeshDataPoint& p : s->Points)
            if (p.Flag != 0)
                ++flagged;
        // Without a flag the section has no points, so this case must come before front and back
        // are used.
        if (lastFlag == 0)
            errorLine(str6, *s);
        else if (flagged == lastFlag && s->Points.front().Flag == 1 && s->Points.back().Flag == 4)
            MinFlagCount = std::min(MinFlagCount, lastFlag);
        else
            errorLine(str7, *s);
    }

    if (!errors.isEmpty()) {
        // One failed check discards the whole import, even the good sections. LoadFromFile then
        // finds none and adds its own warning.
        Clear();
        const QString log = ChangeFileExt(Path, QStringLiteral(".log"));
        if (writeTextLinesCrLf(log, errors)) {
            ShowWarning(Lang("str8") + "\n" + Lang("str9") + log + ".", str4);
        } else {
            // No log to point to: an older one must not pass for this import, and the box
            // shows the errors themselves.
            QFile::remove(log);
            ShowWarning(Lang("str8") + "\n" + errors.join('\n'), str4);
        }
        return false;
    }
    return true;
}
