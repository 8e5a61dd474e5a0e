/*
 * Checks the writer by the files it produces. Each parameterised case writes a one-page drawing to
 * a temporary folder, splits it into code and value pairs and looks up groups by their content. A
 * case consists of a set-up, which changes the writer before the file is begun, and a check on the
 * result. Separate tests cover the refusals of BeginFile and the loading of a drawing with ezdxf.
 */
#include "TDrwXFmt.h"

#include "Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Groups = std::vector<std::pair<QString, QString>>;

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened gives the same empty result as an empty file; the parameterised
    // test rejects both.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a one-page drawing after the set-up and returns its bytes.
QByteArray drawing(const QString& path, const std::function<void(TDrwXFmt&)>& setup = {})
{
    TDrwXFmt dxf;
    dxf.PageCount = 1;
    // Cases without a set-up pass an empty function, which must not be called.
    if (setup)
        setup(dxf);
    if (!dxf.BeginFile(path))
        return QByteArray();
    dxf.EndPage();
    dxf.EndFile();
    return readAll(path);
}

// The groups of the file as (code text, value) pairs.
Groups groupsOf(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    Groups groups;
    // Splitting at LF leaves a CR on each line, which chopped(1) removes, and an empty piece after
    // the last LF. One group thus gives three pieces, and the bound i + 1 < size stops before the
    // odd one. Codes keep their padding, so lookups need "  2" and not "2".
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        groups.emplace_back(QString::fromLatin1(lines[i].chopped(1)),
                            QString::fromUtf8(lines[i + 1].chopped(1)));
    return groups;
}

// The groups that follow the first group (code, value).
Groups after(const Groups& groups, const QString& code, const QString& value, size_t count)
{
    // The matching group itself is not part of the result. Near the end of the file fewer than
    // count groups come back, and none when there is no match.
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first == code && groups[i].second == value)
            return Groups(groups.begin() + qsizetype(i) + 1,
                          groups.begin() + qsizetype(std::min(groups.size(), i + 1 + count)));
    }
    return {};
}

QString valueOf(const Groups& groups, const QString& code)
{
    // The first match wins; a missing code gives a null string, so a comparison with a real value
    // fails.
    for (const auto& g : groups) {
        if (g.first == code)
            return g.second;
    }
    return QString();
}

} // namespace

// The name becomes part of the test name, so it must be unique and may hold only letters, digits
// and underscores.
struct DxfCase {
    const char* name;
    std::function<void(TDrwXFmt&)> setup;
    std::function<void(const QByteArray& bytes, const Groups& groups)> check;
};

class DrwXFmtTest : public ::testing::TestWithParam<DxfCase> {};

TEST_P(DrwXFmtTest, WritesTheDrawing)
{
    QTemporaryDir dir;
    const QByteArray bytes = drawing(dir.filePath("d.dxf"), GetParam().setup);
    ASSERT_FALSE(bytes.isEmpty());
    GetParam().check(bytes, groupsOf(bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrwXFmtTest,
    ::testing::Values(
        DxfCase{"initialTables", {},
                [](const QByteArray&, const Groups& g) {
                    // Four groups are enough to reach the count: handle, subclass marker and then
                    // group 70.
                    EXPECT_EQ(valueOf(after(g, "  2", "LTYPE", 4), " 70"), "     6");
                    EXPECT_EQ(valueOf(after(g, "  2", "LAYER", 4), " 70"), "     1");
                    EXPECT_EQ(valueOf(after(g, "  0", "LAYER", 8), "  2"), "0");
                    const Groups style = after(g, "  0", "STYLE", 20);
                    EXPECT_EQ(valueOf(style, "  2"), "STANDARD");
                    // The file holds the font name in code page 932, but groupsOf decodes as
                    // UTF-8. The expected bytes go through the same lossy decoding, so that both
                    // sides are altered alike.
                    EXPECT_EQ(valueOf(style, "  4").toLatin1(), QString::fromUtf8(
                        Cp932::Encode(QStringLiteral("ＭＳ ゴシック"))).toLatin1());
                    EXPECT_EQ(valueOf(after(g, "  2", "HIDDEN", 10), " 49"), "0.25");
                }},
        DxfCase{"secondScaleSet",
                [](TDrwXFmt& d) { d.DxfCanvas().LineTypeScales.emplace_back(2.0, 0.5); },
                [](const QByteArray&, const Groups& g) {
                    EXPECT_EQ(valueOf(after(g, "  2", "LTYPE", 4), " 70"), "    12");
                    const Groups hidden = after(g, "  2", "HIDDEN1", 12);
                    EXPECT_EQ(valueOf(hidden, " 40"), "0.38");
                    ASSERT_GE(hidden.size(), 7u);
                    // Five groups (70, 3, 72, 73, 40) precede the elements, so these are at 5 and
                    // 6. The dash is 0.25 * 2.0 = 0.50; the gap is -0.125 * 0.5 = -0.0625, rounded
                    // to -0.06.
                    EXPECT_EQ(hidden[5], std::make_pair(QString(" 49"), QString("0.50")));
                    EXPECT_EQ(hidden[6], std::make_pair(QString(" 49"), QString("-0.06")));
                }},
        DxfCase{"groupCodesAndValues", {},
                [](const QByteArray& b, const Groups& g) {
                    EXPECT_TRUE(b.startsWith("999\r\n"));
                    EXPECT_TRUE(b.contains(" 70\r\n"));
                    EXPECT_TRUE(b.contains(" 62\r\n   256\r\n"));
                    EXPECT_EQ(after(g, "  9", "$DIMALTF", 1).at(0),
                              std::make_pair(QString(" 40"), QString("25.40")));
                    EXPECT_EQ(valueOf(after(g, "  9", "$DWGCODEPAGE", 1), "  3"), "ANSI_932");
                }},
        DxfCase{"crLfLineEnds", {},
                [](const QByteArray& b, const Groups&) {
                    // Equal counts in both directions rule out a lone LF as well as a lone CR.
                    EXPECT_EQ(b.count('\n'), b.count("\r\n"));
                    EXPECT_EQ(b.count('\r'), b.count("\r\n"));
                    EXPECT_TRUE(b.endsWith("  0\r\nEOF\r\n"));
                }},
        DxfCase{"distinctHandlesBelowTheSeed",
                [](TDrwXFmt& d) {
                    // This entity has no group 5, so the writer has to supply its handle.
                    d.DxfCanvas().AddEntity({{0, "LINE"}, {8, "0"}, {10, "0.0"}, {20, "0.0"},
                                             {11, "10.0"}, {21, "5.0"}});
                },
                [](const QByteArray&, const Groups& g) {
                    QSet<int> handles;
                    // Starts at 1 because the group before is examined too: the value of $HANDSEED
                    // also has code 5, but it is the seed and not the handle of an object.
                    for (size_t i = 1; i < g.size(); ++i) {
                        const auto& [code, value] = g[i];
                        if (code == "  5" && g[i - 1].second != "$HANDSEED") {
                            bool ok = false;
                            const int h = value.toInt(&ok, 16);
                            ASSERT_TRUE(ok) << value.toStdString();
                            EXPECT_GE(h, 1);
                            EXPECT_FALSE(handles.contains(h)) << h;
                            handles.insert(h);
                        }
                    }
                    const int seed =
                        valueOf(after(g, "  9", "$HANDSEED", 1), "  5").toInt(nullptr, 16);
                    EXPECT_GT(seed, *std::max_element(handles.begin(), handles.end()));
                    // A lower bound only: this drawing has 23 handles, 14 in the tables, 4 in the
                    // blocks, 1 for the line and 4 in the objects.
                    EXPECT_GE(handles.size(), 12);
                }},
        DxfCase{"entityInEntities",
                [](TDrwXFmt& d) {
                    d.DxfCanvas().AddEntity({{0, "LINE"}, {8, "0"}, {10, "0.0"}, {20, "0.0"},
                                             {11, "10.0"}, {21, "5.0"}});
                },
                [](const QByteArray&, const Groups& g) {
                    const Groups entities = after(g, "  2", "ENTITIES", 20);
                    ASSERT_FALSE(entities.empty());
                    EXPECT_EQ(entities[0], std::make_pair(QString("  0"), QString("LINE")));
                    // Entity values pass through as given: "10.0" is not brought to two decimals.
                    EXPECT_EQ(valueOf(entities, " 11"), "10.0");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrwXFmt, NoPagesRefusesAndCreatesNoFile)
{
    QTemporaryDir dir;
    TDrwXFmt dxf;
    // PageCount is still 0 here, which is refused before the path is touched.
    EXPECT_FALSE(dxf.BeginFile(dir.filePath("none.dxf")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("none.dxf")));
    dxf.PageCount = 1;
    // With a page count set, the missing folder is what makes the opening fail.
    EXPECT_FALSE(dxf.BeginFile(dir.filePath("missing/none.dxf")));
}

TEST(DrwXFmt, ReaderLoadsAndAuditsTheDrawing)
{
    const QString python = QFileInfo::exists("/usr/bin/python3")
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable("python3");
    if (python.isEmpty() || QProcess::execute(python, {"-c", "import ezdxf"}) != 0)
        GTEST_SKIP() << "ezdxf is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("line.dxf");
    // The returned bytes are not needed, as the reader opens the file by its path.
    drawing(path, [](TDrwXFmt& d) {
        d.DxfCanvas().AddEntity({{0, "LINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
                                 {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "10.0"},
                                 {21, "5.0"}, {31, "0.0"}});
    });
    QProcess reader;
    // Python's error output then lands in the same text, which the expectations below print when
    // they fail.
    reader.setProcessChannelMode(QProcess::MergedChannels);
    // With -c, the argument after the script becomes sys.argv[1], here the path of the drawing.
    reader.start(python, {"-c",
                          "import sys, ezdxf\n"
                          "doc = ezdxf.readfile(sys.argv[1])\n"
                          "print('lines', len(doc.modelspace().query('LINE')))\n"
                          "audit = doc.audit()\n"
                          "print('errors', len(audit.errors))\n"
                          "for e in audit.errors: print(e.message)\n",
                          path});
    reader.waitForFinished(60000);
    const QString out = QString::fromUtf8(reader.readAll());
    EXPECT_EQ(reader.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("lines 1")) << out.toStdString();
    EXPECT_TRUE(out.contains("errors 0")) << out.toStdString();
}
