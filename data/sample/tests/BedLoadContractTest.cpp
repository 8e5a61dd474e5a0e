#include "BedLoadMain.h"
#include "EngineLog.h"
#include "TOutParam.h"
#include "TRParamData.h"
#include "TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sstream>

// The files between VekS and bedsolve: its shipped parameter template through the project's
// case reader and writer, and the sample project computed by bedsolve and read back by the
// project's result reader.
namespace {

QString Template(const char* language)
{
    return QString(VEKS_BIN_DIR) + "/Solver/" + language + "/bedsolve/Case.dat";
}

TEST(BedLoadContract, TheProjectWritesTheParameterTemplateBackUnchanged)
{
    QTemporaryDir work;
    for (const char* language : {"jp", "en"}) {
        TRParamData c;
        ASSERT_TRUE(c.LoadFromFile(Template(language), 0)) << language;
        const QString rewritten = work.filePath(QString(language) + ".dat");
        ASSERT_TRUE(c.SaveToFile(rewritten));
        QByteArray original, again;
        ASSERT_TRUE(readBytes(Template(language), original));
        ASSERT_TRUE(readBytes(rewritten, again));
        EXPECT_EQ(again.toStdString(), original.toStdString()) << language;
    }
}

// The template's line n set to value, keeping the description.
void SetLine(QStringList& lines, int n, const QString& value)
{
    QString& line = lines[n - 1];
    line = QString("    %1   ").arg(value, 9) + line.mid(line.indexOf('!'));
}

TEST(BedLoadContract, BedsolveComputesTheSampleProjectForTheResultReader)
{
    QTemporaryDir work;
    const QString data = work.filePath("Sample.file");
    const QString caseDir = data + "/Case1";
    ASSERT_TRUE(QDir().mkpath(caseDir));
    const QString sample = QString(VEKS_SAMPLE_DIR) + "/Sample.file";
    ASSERT_TRUE(QFile::copy(sample + "/calcdata.txt", data + "/calcdata.txt"));
    ASSERT_TRUE(QFile::copy(sample + "/Case1/HQ.dat", caseDir + "/HQ.dat"));

    QByteArray text;
    ASSERT_TRUE(readBytes(Template("en"), text));
    QStringList lines = QString::fromUtf8(text).split("\r\n");
    SetLine(lines, 3, "1");     // bed on
    SetLine(lines, 4, "0.1");   // time step of the sample's grid
    SetLine(lines, 5, "1.0");   // the hydrograph's hour
    SetLine(lines, 8, "0.1");   // bed start
    ASSERT_TRUE(writeBytes(caseDir + "/Case.dat", lines.join("\r\n").toUtf8()));

    CrLfWriter set;
    set.line("------Case1------")
        .line('"' + caseDir + "/Case.dat\"")
        .line('"' + data + "/calcdata.txt\"")
        .line('"' + caseDir + "/HQ.dat\"")
        .line('"' + caseDir + "/Case.out\"")
        .line('"' + caseDir + "/Solver.log\"");
    ASSERT_TRUE(set.save(work.filePath("bedsolve.set")));

    std::ostringstream console;
    ASSERT_EQ(veks::bedsolve::BedLoadMain(work.path().toStdString(), console),
              veks::engines::kRunComplete)
        << console.str().substr(0, 2000);

    TOutParam r;
    ASSERT_TRUE(r.LoadFromFile(caseDir + "/Case.out"));
    EXPECT_EQ(r.NI, 46);
    EXPECT_EQ(r.NJ, 14);
    EXPECT_EQ(r.ProgressPercent(), 100);
    EXPECT_DOUBLE_EQ(r.LastTime, 3600.0);
}

}  // namespace
