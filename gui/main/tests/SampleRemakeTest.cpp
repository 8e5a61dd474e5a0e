#include "MainTestSupport.h"

#include "Rprj.h"
#include "StringGrid.h"
#include "TFormSet.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TVeksParts.h"
#include "TfrmMain.h"
#include "TfrmMakeSectionHor.h"
#include "TfrmProjectInfo.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>
#include <set>

namespace {

// The bundled sample is a project as VekS saves it at the grid step, made by a user's moves:
// a new project from its surveyed sections, its author and comment, one range of five rows per
// survey interval with blocks of 3, 7 and 3 across, and Next to the grid step. Its case folders
// are the one thing added by hand.
//
// With VEKS_REMAKE_SAMPLE=1 the test writes what it saved over the bundled sample instead of
// comparing: run it so after changing the sections or anything that VekS saves.
class SampleProject : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        main = ShowMainWindow(realParts);
    }

    // The project's folder after Save at the grid step.
    QString MakeByTheWizard()
    {
        const QString folder = work + "made/";
        NewFromSampleSections(*main, folder + "Sample.vek");
        EXPECT_EQ(main->Project().MeshData->Count(), 10);

        messages->answerDialog([](QDialog& d) {
            auto& info = static_cast<TfrmProjectInfo&>(d);
            info.Edit1->setText("VekS");
            info.Memo1->setPlainText("Synthetic curved reach");
            info.Button1->click();
            return info.result();
        });
        main->Property1Click();

        messages->answerDialog([](QDialog& d) {
            auto& dialog = static_cast<TfrmMakeSectionHor&>(d);
            dialog.StringGrid1->SetCells(2, 0, "5");
            dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText("3"));
            for (int r = 0; r < 3; ++r)
                dialog.StringGrid2->SetCells(1, r, r == 1 ? "7" : "3");
            dialog.Button1->click();
            return dialog.result();
        });
        main->BBtNext->click();
        EXPECT_EQ(WizardStep, 2);
        main->BBtNext->click();
        EXPECT_EQ(WizardStep, 3);
        EXPECT_TRUE(main->Save1Click());
        return folder;
    }

    // The project file and every file of its data folder by its path in the folder, but the
    // lock of the open project and the case folders.
    static std::set<QString> ProjectFiles(const QString& folder)
    {
        std::set<QString> files;
        if (QFileInfo(folder + "/Sample.vek").isFile())
            files.insert("Sample.vek");
        QDirIterator it(folder + "/Sample.file", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(folder).relativeFilePath(it.next());
            if (!path.startsWith("Sample.file/Case") && path != "Sample.file/VekS.lock")
                files.insert(path);
        }
        return files;
    }

    // The project file without its second line, the date it was made.
    static QByteArray Undated(QByteArray bytes)
    {
        const qsizetype first = bytes.indexOf('\n');
        const qsizetype second = bytes.indexOf('\n', first + 1);
        if (first >= 0 && second > first)
            bytes.remove(first + 1, second - first);
        return bytes;
    }

    static void Remake(const QString& made, const std::set<QString>& files)
    {
        for (const QString& old : ProjectFiles(sample))
            ASSERT_TRUE(QFile::remove(sample + "/" + old)) << old.toStdString();
        for (const QString& path : files) {
            const QString target = sample + "/" + path;
            QDir().mkpath(QFileInfo(target).path());
            ASSERT_TRUE(QFile::copy(made + path, target)) << target.toStdString();
        }
        std::printf("The sample in %s is remade.\n", qPrintable(sample));
    }

    inline static const QString sample = QStringLiteral(VEKS_SAMPLE_DIR);
    TVeksParts realParts;
    TfrmMain* main = nullptr;
};

TEST_F(SampleProject, IsWhatVekSSavesAtTheGridStepAfterTheWizardsMoves)
{
    const QString made = MakeByTheWizard();
    const std::set<QString> files = ProjectFiles(made);
    ASSERT_TRUE(files.count("Sample.file/calcdata.txt"));
    ASSERT_TRUE(files.count("Sample.file/HorizonIni/calcdata.txt"));
    if (qEnvironmentVariableIntValue("VEKS_REMAKE_SAMPLE") == 1) {
        Remake(made, files);
        return;
    }
    EXPECT_TRUE(files == ProjectFiles(sample)) << "run this test with VEKS_REMAKE_SAMPLE=1";
    for (const QString& path : files) {
        QByteArray bundled = ReadAll(sample + "/" + path), saved = ReadAll(made + path);
        if (path.endsWith(".vek")) {
            bundled = Undated(bundled);
            saved = Undated(saved);
        }
        EXPECT_TRUE(saved == bundled) << path.toStdString() << " differs from the bundled one";
    }
}

}  // namespace
