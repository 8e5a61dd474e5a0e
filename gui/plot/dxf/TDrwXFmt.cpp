/*
 * Builds the whole drawing in memory and writes it to the file in one go. BeginFile opens the
 * target and resets the handle counter, producers then add entities to the canvas, and EndFile
 * generates the sections. The write functions all append to m_out, and new handles come from
 * m_handle, so the order of the calls decides the numbers. EndFile produces the later sections
 * first and joins them behind the header and classes afterwards.
 */
#include "TDrwXFmt.h"

#include "Cp932.h"

#include <algorithm>

namespace {

// Positive elements are dashes, negative ones gaps, and 0 is a dot. The length is the sum of their
// absolute values: for CENTER, 1.25 + 0.25 + 0.25 + 0.25 = 2.0.
struct LineType {
    const char* name;
    const char* description;
    double length;
    std::vector<double> elements;
};

// The number of entries is repeated as the factor 6 in the LTYPE count of writeTables, so a new
// line type needs a change there too.
const LineType kLineTypes[] = {
    {"CONTINUOUS", "Solid_Line", 0.0, {}},
    {"HIDDEN", "- - - - - - - - - -", 0.375, {0.25, -0.125}},
    {"DASHED", "-- -- -- -- -- -- -- --", 0.75, {0.5, -0.25}},
    {"CENTER", "---- - ---- - ---- - ----", 2.0, {1.25, -0.25, 0.25, -0.25}},
    {"DOT", ". . . . . . . . . .", 0.25, {0.0, -0.25}},
    {"PHANTOM", "---- - - ---- - - ----", 2.5, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
};

// A null application stands for a text that writeClasses puts together at run time and picks by
// the record name.
struct ClassRecord {
    const char* record;
    const char* className;
    const char* application;
    int proxy;
    int entity;
};

const char* const kMail = "veks@localhost";

} // namespace

TDrwXFmt::TDrwXFmt() : m_canvas(std::make_unique<TDXFCanvas>(*this)) {}

TDrwXFmt::~TDrwXFmt() = default;

// Pads to the column width that belongs to the code: 6 under code 70 becomes five blanks and the
// digit, under code 90 eight blanks and the digit, and under code 290 the digit alone.
QString TDrwXFmt::FormatInt(int code, int value)
{
    if (code == 90)
        return QString::asprintf("%9d", value);
    if (code == 290)
        return QString::number(value);
    return QString::asprintf("%6d", value);
}

void TDrwXFmt::WriteGroup(int code, const QString& value)
{
    // The code is plain ASCII, so Latin-1 is enough for it. The value may hold Japanese text and
    // is encoded to match the ANSI_932 that the header declares.
    m_out += QString::asprintf("%3d\r\n", code).toLatin1();
    m_out += Cp932::Encode(value) + "\r\n";
}

void TDrwXFmt::WriteInt(int code, int value)
{
    WriteGroup(code, FormatInt(code, value));
}

void TDrwXFmt::WriteReal(int code, double value)
{
    // Two decimals only: the HIDDEN length 0.375 goes out as 0.38. Values that need more digits
    // have to be passed to WriteGroup as ready text.
    WriteGroup(code, QString::asprintf("%.2f", value));
}

void TDrwXFmt::WriteHandle()
{
    // Counting up before writing makes 1 the first handle after BeginFile, so 0, the null handle
    // of the format, is not given out. Handles are written in hexadecimal, so the tenth is "a".
    WriteGroup(5, QString::number(++m_handle, 16));
}

bool TDrwXFmt::BeginFile(const QString& path)
{
    // Tested before the file is opened, so that a drawing without pages leaves nothing on disk.
    if (PageCount <= 0)
        return false;
    if (!m_file.openFor(path))
        return false;
    m_out.clear();
    m_handle = 0;
    return true;
}

void TDrwXFmt::EndPage()
{
    m_canvas->CloseEntityFile();
}

bool TDrwXFmt::EndFile()
{
    m_canvas->CloseEntityFile();
    // The body comes first so that the header's handle seed lies above every handle.
    m_out.clear();
    writeTables();
    writeBlocks();
    writeEntities();
    writeObjects();
    WriteGroup(0, QStringLiteral("EOF"));
    // The sections are copied out because the same buffer is cleared and takes the header and
    // classes next.
    const QByteArray body = m_out;
    m_out.clear();
    WriteGroup(999, QStringLiteral("VekS plot viewer DXF writer 1.0"));
    // m_handle is the last number given out, so the seed is one above it. This holds because
    // neither writeHeader nor writeClasses calls WriteHandle; if one of them did, its handle would
    // collide with the seed.
    writeHeader(m_handle + 1);
    writeClasses();
    const QByteArray file = m_out + body;
    // The commit is reached only when the write took every byte; a short write makes the result
    // false. The discard follows in both cases.
    const bool ok = m_file.write(file) == file.size() && m_file.commit();
    m_file.discard();
    return ok;
}

void TDrwXFmt::writeHeader(int handleSeed)
{
    WriteGroup(0, "SECTION");
    WriteGroup(2, "HEADER");
    auto var = [this](const char* name) { WriteGroup(9, QString::fromLatin1(name)); };
    // The limits are flat points and have no group 30, while the base point and the extents carry
    // a z value.
    auto point = [this](bool z) {
        WriteReal(10, 0);
        WriteReal(20, 0);
        if (z)
            WriteReal(30, 0);
    };
    var("$ACADVER"); WriteGroup(1, "AC1014");
    var("$ACADMAINTVER"); WriteInt(70, 0);
    var("$DWGCODEPAGE"); WriteGroup(3, "ANSI_932");
    var("$INSBASE"); point(true);
    var("$EXTMIN"); point(true);
    var("$EXTMAX"); point(true);
    var("$LIMMIN"); point(false);
    var("$LIMMAX"); point(false);
    const std::pair<const char*, int> flags1[] = {{"$ORTHOMODE", 0}, {"$REGENMODE", 1},
                                                  {"$FILLMODE", 1},  {"$QTEXTMODE", 0},
                                                  {"$MIRRTEXT", 1},  {"$DRAGMODE", 2}};
    for (const auto& [name, v] : flags1) {
        var(name);
        WriteInt(70, v);
    }
    var("$LTSCALE"); WriteReal(40, 1.0);
    var("$OSMODE"); WriteInt(70, 0);
    var("$ATTMODE"); WriteInt(70, 1);
    var("$TEXTSIZE"); WriteReal(40, 3.0);
    var("$TRACEWID"); WriteReal(40, 0.05);
    var("$TEXTSTYLE"); WriteGroup(7, "STANDARD");
    var("$CLAYER"); WriteGroup(8, "0");
    var("$CELTYPE"); WriteGroup(6, "BYLAYER");
    var("$CECOLOR"); WriteInt(62, 256);
    var("$DIMSCALE"); WriteReal(40, 1.0);
    var("$DIMCEN"); WriteReal(40, 0.09);
    var("$DIMALT"); WriteInt(70, 2);
    var("$DIMALTD"); WriteInt(70, 2);
    var("$DIMALTF"); WriteReal(40, 25.4);
    var("$LUNITS"); WriteInt(70, 2);
    var("$LUPREC"); WriteInt(70, 4);
    var("$SKETCHINC"); WriteReal(40, 0.1);
    var("$AUNITS"); WriteInt(70, 0);
    var("$LIMCHECK"); WriteInt(70, 0);
    var("$SKPOLY"); WriteInt(70, 0);
    var("$ANGBASE"); WriteReal(50, 0.0);
    var("$CELTSCALE"); WriteReal(40, 1.0);
    // In hexadecimal like the handles themselves: after 23 handles the seed is 24, written as 18.
    var("$HANDSEED"); WriteGroup(5, QString::number(handleSeed, 16));
    WriteGroup(0, "ENDSEC");
}

void TDrwXFmt::writeClasses()
{
    const QString wipeout = QStringLiteral("WipeOut|AutoCAD Express Tool|") + kMail;
    const QString rtext = QStringLiteral("RText|AutoCAD Express Tool|") + kMail;
    const QString atext = QStringLiteral("ATEXT|AutoCAD Express Tool|") + kMail;
    const ClassRecord classes[] = {
        {"LWPOLYLINE", "AcDbPolyline", "\"AutoCAD\"", 0, 1},
        {"IMAGE", "AcDbRasterImage", "ISM", 127, 1},
        {"OLE2FRAME", "AcDbOle2Frame", "\"\"", 0, 1},
        {"HATCH", "AcDbHatch", "\"ACAD_SEDONA\"", 0, 1},
        {"DICTIONARYVAR", "AcDbDictionaryVar", "\"AutoCAD\"", 0, 0},
        {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0, 0},
        {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, 0},
        {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, 0},
        {"IDBUFFER", "AcDbIdBuffer", "\"Acad\"", 0, 0},
        {"SPATIAL_FILTER", "AcDbSpatialFilter", "\"Acad\"", 0, 0},
        {"XRECORD", "AcDbXrecord", "\"<Built In>\"", 0, 0},
        {"SORTENTSTABLE", "AcDbSortentsTable", "\"AutoCAD\"", 0, 0},
        {"LAYER_INDEX", "AcDbLayerIndex", "\"Acad\"", 0, 0},
        {"SPATIAL_INDEX", "AcDbSpatialIndex", "\"Acad\"", 0, 0},
        {"OBJECT_PTR", "CAseDLPNTableRecord", "\"ASE-LPNTableRecord\"", 1, 0},
        {"LAYOUT", "AcDbLayout", "\"AutoCAD 2000\"", 1, 0},
        {"PLOTSETTINGS", "AcDbPlotSettings", "\"AutoCAD 2000\"", 1, 0},
        {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "\"AutoCAD 2000\"", 1, 0},
        {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "\"AutoCAD 2000\"", 1, 0},
        {"VBA_PROJECT", "AcDbVbaProject", "\"acadvba\"", 1, 0},
        {"WIPEOUT", "AcDbWipeout", nullptr, 127, 1},
        {"WIPEOUTVARIABLES", "AcDbWipeoutVariables", nullptr, 0, 0},
        {"RTEXT", "RText", nullptr, 0, 1},
        {"ARCALIGNEDTEXT", "AcDbArcAlignedText", nullptr, 0, 1},
    };
    WriteGroup(0, "SECTION");
    WriteGroup(2, "CLASSES");
    for (const ClassRecord& c : classes) {
        const QString record = QString::fromLatin1(c.record);
        QString application = c.application ? QString::fromLatin1(c.application) : QString();
        // RTEXT and ARCALIGNEDTEXT have texts of their own; the other two records with a null
        // application, WIPEOUT and WIPEOUTVARIABLES, share the last one.
        if (!c.application)
            application =
                record == "RTEXT" ? rtext : (record == "ARCALIGNEDTEXT" ? atext : wipeout);
        WriteGroup(0, "CLASS");
        WriteGroup(1, record);
        WriteGroup(2, QString::fromLatin1(c.className));
        WriteGroup(3, application);
        WriteInt(90, c.proxy);
        WriteInt(280, 0);
        WriteInt(281, c.entity);
    }
    WriteGroup(0, "ENDSEC");
}

// Writes only the opening of a table, which takes a handle itself. The caller adds the records, as
// many as count says, and closes with ENDTAB.
void TDrwXFmt::writeTable(const char* name, int count)
{
    WriteGroup(0, "TABLE");
    WriteGroup(2, QString::fromLatin1(name));
    WriteHandle();
    WriteGroup(100, "AcDbSymbolTable");
    WriteInt(70, count);
}

void TDrwXFmt::writeTables()
{
    WriteGroup(0, "SECTION");
    WriteGroup(2, "TABLES");
    const auto& scales = m_canvas->LineTypeScales;
    writeTable("LTYPE", int(6 * scales.size()));
    for (size_t k = 0; k < scales.size(); ++k) {
        // Names must differ within the table: the first set keeps the plain names, the second gets
        // HIDDEN1, DASHED1 and so on.
        const QString suffix = k == 0 ? QString() : QString::number(k);
        for (const LineType& t : kLineTypes) {
            WriteGroup(0, "LTYPE");
            WriteHandle();
            WriteGroup(100, "AcDbSymbolTableRecord");
            WriteGroup(100, "AcDbLinetypeTableRecord");
            WriteGroup(2, QString::fromLatin1(t.name) + suffix);
            // Ready text bypasses FormatInt, so the blanks in the literal supply the six columns
            // that WriteInt would give.
            WriteGroup(70, "    64");
            WriteGroup(3, QString::fromLatin1(t.description) + suffix);
            WriteGroup(72, "    65");
            WriteInt(73, int(t.elements.size()));
            WriteReal(40, t.length);
            // Dashes take the first scale of the pair, gaps the second; a dot stays 0 under
            // either. With the scales 2.0 and 0.5, the HIDDEN elements 0.25 and -0.125 become 0.50
            // and -0.06.
            for (double e : t.elements)
                WriteReal(49, e > 0 ? e * scales[k].first : e * scales[k].second);
        }
    }
    WriteGroup(0, "ENDTAB");
    writeTable("LAYER", int(m_canvas->LayerNames.size()));
    for (const QString& layer : m_canvas->LayerNames) {
        WriteGroup(0, "LAYER");
        WriteHandle();
        WriteGroup(100, "AcDbSymbolTableRecord");
        WriteGroup(100, "AcDbLayerTableRecord");
        WriteGroup(2, layer);
        WriteGroup(70, "     0");
        WriteGroup(62, "     7");
        // This name refers to the LTYPE table above, where the first scale set provides it without
        // a suffix.
        WriteGroup(6, "CONTINUOUS");
    }
    WriteGroup(0, "ENDTAB");
    writeTable("STYLE", int(m_canvas->FontNames.size()));
    // The first font has to be the one called STANDARD, since $TEXTSTYLE in the header refers to
    // that name. The third font would become STANDARD2.
    for (qsizetype i = 0; i < m_canvas->FontNames.size(); ++i) {
        WriteGroup(0, "STYLE");
        WriteHandle();
        WriteGroup(100, "AcDbSymbolTableRecord");
        WriteGroup(100, "AcDbTextStyleTableRecord");
        // Style names are table keys: a second font gets a name of its own.
        WriteGroup(2, i == 0 ? QStringLiteral("STANDARD") : QStringLiteral("STANDARD%1").arg(i));
        WriteGroup(70, "     0");
        WriteGroup(40, "0.0");
        WriteGroup(41, "1.0");
        WriteGroup(50, "0.0");
        WriteGroup(71, "     0");
        WriteGroup(42, "3.0");
        WriteGroup(3, "TXT");
        WriteGroup(4, m_canvas->FontNames[i]);
    }
    WriteGroup(0, "ENDTAB");
    writeTable("BLOCK_RECORD", 2);
    // The same two names are used in writeBlocks, where each record gets its block; the two lists
    // have to agree.
    for (const char* block : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
        WriteGroup(0, "BLOCK_RECORD");
        WriteHandle();
        WriteGroup(100, "AcDbSymbolTableRecord");
        WriteGroup(100, "AcDbBlockTableRecord");
        WriteGroup(2, QString::fromLatin1(block));
    }
    WriteGroup(0, "ENDTAB");
    WriteGroup(0, "ENDSEC");
}

void TDrwXFmt::writeBlocks()
{
    WriteGroup(0, "SECTION");
    WriteGroup(2, "BLOCKS");
    // The default keeps a valid layer name even when the canvas has no layers.
    const QString layer = m_canvas->LayerNames.value(0, QStringLiteral("0"));
    for (const char* block : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
        // The QByteArray makes this a comparison of the characters; two plain pointers would
        // compare addresses.
        const bool paper = QByteArray(block) == "*PAPER_SPACE";
        WriteGroup(0, "BLOCK");
        WriteHandle();
        WriteGroup(100, "AcDbEntity");
        // Group 67 with 1 puts the entity in paper space; without it, model space applies.
        if (paper)
            WriteGroup(67, "     1");
        WriteGroup(8, layer);
        WriteGroup(100, "AcDbBlockBegin");
        WriteGroup(2, QString::fromLatin1(block));
        WriteGroup(70, "     0");
        WriteGroup(10, "0.0");
        WriteGroup(20, "0.0");
        WriteGroup(30, "0.0");
        WriteGroup(3, QString::fromLatin1(block));
        WriteGroup(1, QString());
        WriteGroup(0, "ENDBLK");
        WriteHandle();
        WriteGroup(100, "AcDbEntity");
        if (paper)
            WriteGroup(67, "     1");
        WriteGroup(8, layer);
        WriteGroup(100, "AcDbBlockEnd");
    }
    WriteGroup(0, "ENDSEC");
}

void TDrwXFmt::writeEntities()
{
    WriteGroup(0, "SECTION");
    WriteGroup(2, "ENTITIES");
    for (const auto& entity : m_canvas->Entities()) {
        // An entity that brings its own group 5 keeps it. Otherwise a fresh handle is inserted
        // after the first group, which is why producers have to put group 0 at the front.
        const bool hasHandle = std::any_of(entity.begin(), entity.end(),
                                           [](const auto& g) { return g.first == 5; });
        for (size_t i = 0; i < entity.size(); ++i) {
            WriteGroup(entity[i].first, entity[i].second);
            if (i == 0 && !hasHandle)
                WriteHandle();
        }
    }
    WriteGroup(0, "ENDSEC");
}

// An object of another: its handle, the owner as reactor and as owner.
void TDrwXFmt::ownedObject(const char* type, int owner)
{
    WriteGroup(0, QString::fromLatin1(type));
    WriteHandle();
    WriteGroup(102, "{ACAD_REACTORS");
    WriteGroup(330, QString::number(owner, 16));
    WriteGroup(102, "}");
    WriteGroup(330, QString::number(owner, 16));
}

void TDrwXFmt::writeObjects()
{
    const QString layer = m_canvas->LayerNames.value(0, QStringLiteral("0"));
    WriteGroup(0, "SECTION");
    WriteGroup(2, "OBJECTS");
    // The root dictionary refers to objects that are written after it, so their handles are worked
    // out in advance. If m_handle is 40, the four are 41 to 44, written as 29, 2a, 2b and 2c. The
    // objects below must therefore keep this order, with no other WriteHandle call in between.
    const int root = m_handle + 1;
    const int groups = root + 1;
    const int styles = root + 2;
    const int standard = root + 3;
    WriteGroup(0, "DICTIONARY");
    WriteHandle();
    WriteGroup(100, "AcDbDictionary");
    WriteGroup(3, "ACAD_GROUP");
    WriteGroup(350, QString::number(groups, 16));
    WriteGroup(3, "ACAD_MLINESTYLE");
    WriteGroup(350, QString::number(styles, 16));
    // Receives the number in groups: the ACAD_GROUP dictionary, which stays empty.
    ownedObject("DICTIONARY", root);
    WriteGroup(100, "AcDbDictionary");
    // Receives the number in styles: the ACAD_MLINESTYLE dictionary, with one entry that points to
    // the style below.
    ownedObject("DICTIONARY", root);
    WriteGroup(100, "AcDbDictionary");
    WriteGroup(3, "STANDARD");
    WriteGroup(350, QString::number(standard, 16));
    // Receives the number in standard. Its owner is the style dictionary and not the root,
    // matching the entry that points here.
    ownedObject("MLINESTYLE", styles);
    WriteGroup(100, "AcDbMlineStyle");
    WriteGroup(2, "STANDARD");
    WriteGroup(70, "     0");
    WriteGroup(3, QString());
    WriteGroup(62, "   256");
    WriteGroup(51, "90.0");
    WriteGroup(52, "90.0");
    // Two elements follow, at the offsets 0.5 and -0.5; this count has to match them.
    WriteGroup(71, "     2");
    WriteGroup(49, "0.5");
    WriteGroup(62, "   256");
    WriteGroup(6, layer);
    WriteGroup(49, "-0.5");
    WriteGroup(62, "   256");
    WriteGroup(6, layer);
    WriteGroup(0, "ENDSEC");
}
