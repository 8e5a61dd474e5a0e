/*
 * Sets up the surroundings for tests that run cases: environment variables, shell scripts acting
 * as engine, tool and terminal, and an opened copy of the sample project. SetUp saves and changes
 * process-wide state, and TearDown puts it back, so that one test doesn't affect the next. Engines
 * and tools are entered in the settings file below bin, and this has to happen before OpenSample
 * makes the windows. CaseOut builds a result file for tests that need one without a run.
 */
#include "CaseRunTestSupport.h"

#include "TFormSet.h"
#include "TMeshGenerateInfo.h"
#include "TRMeshData.h"
#include "TRMeshDataItem.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TextFile.h"
#include "TfrmMain.h"

#include <QDir>
#include <QFile>

void CaseRunFixture::SetUp()
{
    MainFixture::SetUp();
    // Set before OpenSample hands parts to the main window.
    parts.RealCaseRun = true;
    m_display = qgetenv("DISPLAY");
    m_wayland = qgetenv("WAYLAND_DISPLAY");
    m_path = qgetenv("PATH");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // Shortens a static wait that outlives the fixture. TearDown sets it to 3000 again.
    TRProject::RunGraceMs = 300;
}

void CaseRunFixture::TearDown()
{
    MainFixture::TearDown();
    auto restore = [](const char* name, const QByteArray& value) {
        // qgetenv gives an empty value both for a variable that was unset and for one that was
        // empty, and both end up unset.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("DISPLAY", m_display);
    restore("WAYLAND_DISPLAY", m_wayland);
    qputenv("PATH", m_path);
    TRProject::RunGraceMs = 3000;
}

QString CaseRunFixture::Script(const QString& path, const QString& body)
{
    // Drops the last part of the path, so for "/a/b/run" the folder "/a/b" is created with its
    // parents.
    QDir().mkpath(path.section('/', 0, -2));
    writeBytes(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString CaseRunFixture::FakeEngine(const QString& body)
{
    engineDir = bin + "Solver/jp/Fake $HOME engine/";
    // The sample names its engine; the fake one stands under that name.
    const QString exe = Script(engineDir + "VekSolver", body);
    // Writes the settings file anew with this engine as its only plug-in. A tool has to be
    // registered after this call, or its section is lost.
    EXPECT_TRUE(writeTextLinesCrLf(
        bin + "VekS_jp.ini",
        {"[PlugIn1]", "PlugTyp=0", "Caption=VekSolver", "ExePath=" + exe,
         "InitSet=" + bin + "Solver/jp/VekSolver/Case.dat",
         "AttrSet=" + bin + "Solver/jp/VekSolver/AttrSet.txt", "Author=test", "[System]",
         "CalcCur=VekSolver"}));
    return exe;
}

QString CaseRunFixture::FakeTool(const QString& body, const QString& name)
{
    const QString exe = Script(bin + "Post/" + name + " tool/" + name, body);
    QStringList lines;
    EXPECT_TRUE(readTextLines(bin + "VekS_jp.ini", lines));
    // Takes the next free number: with one [PlugIn1] section present, the tool becomes [PlugIn2].
    // The file needs a [System] line, because the new section goes in right before it.
    const QString section = QStringLiteral("[PlugIn%1]").arg(lines.filter("[PlugIn").size() + 1);
    const QStringList tool{section, "PlugTyp=1", "Caption=Profile plot", "ExePath=" + exe};
    const qsizetype at = lines.indexOf("[System]");
    for (qsizetype k = 0; k < tool.size(); ++k)
        lines.insert(at + k, tool[k]);
    EXPECT_TRUE(writeTextLinesCrLf(bin + "VekS_jp.ini", lines));
    return exe;
}

void CaseRunFixture::FakeTerminal(const QString& body)
{
    Script(tmp.path() + "/terms/x-terminal-emulator", body);
    qputenv("DISPLAY", ":99");
    // The folder goes in front of the saved PATH, so this script is found before an installed
    // terminal. Starting from m_path keeps repeated calls from piling up.
    qputenv("PATH", (tmp.path() + "/terms:").toUtf8() + m_path);
}

void CaseRunFixture::OpenSample(const QString& folder, int split)
{
    const QString vek = CopySample(folder);
    main = ShowMainWindow(parts);
    ASSERT_FALSE(main->Ended);
    messages->answerFile(vek);
    main->Open1Click(main->Open1);
    TRProject& p = P();
    ASSERT_EQ(p.MeshData->Count(), 10);
    data = p.DataDir;
    // The sample's division: one range over every section and its three blocks.
    TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
    info.SetSplitNum(1);
    info.SplitP1[0] = p.MeshData->GetItem(0)->Distance;
    // Item 9 is the last of the ten sections checked above, so the range runs from the first
    // section to the last.
    info.SplitP2[0] = p.MeshData->GetItem(9)->Distance;
    info.SplitID[0] = 10;
    info.Split[0] = split;
    info.SetBlockNum(3);
    info.Block = {3, 7, 3};
    p.SurEdit->Modified = true;
    ASSERT_TRUE(p.Save(p.ProjectFile, 0));
}

QByteArray CaseRunFixture::CaseOut(double last)
{
    QByteArray text =
        "         1.0000\r\n"
        "           0.00,         120.00,          60.00,\r\n"
        "         0.0100\r\n"
        "    3,    2,\r\n"
        "    i,    j,     x_coord(m),     y_coord(m),    rb_hight(m),      roughness,"
        " rbv_calc_point,\r\n";
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j)
            text += QByteArray("    ") + QByteArray::number(i) + ",    " + QByteArray::number(j)
                    + ",  0.1000000E+01,  0.2000000E+01,  0.3000000E+01,  0.3000000E-01,"
                      "              1\r\n";
    }
    // Right-aligned to 15 characters: 45 becomes "45.00" with ten blanks before it. The second
    // number in the header, 120, is the end that progress is measured against.
    text += QByteArray::number(last, 'f', 2).rightJustified(15) + "\r\n";
    text += "    i,    j,         u(m/s),         v(m/s),           h(m),          zb(m),"
            "         dzb(m),\r\n";
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j)
            text += "    " + QByteArray::number(i) + ",    " + QByteArray::number(j)
                    + ",  0.5000000E+00, -0.2500000E+00,  0.1234567E+01,  0.1000000E+02,"
                      "  0.1000000E-02,\r\n";
    }
    return text;
}

// Usable only after OpenSample, which sets main.
TRProject& CaseRunFixture::P()
{
    return main->Project();
}
