// One input file of the plot settings dialogs (VEKS_FUZZ_FILE: POST.ini, the result file
// Case.out, Distance.txt or the settings file lonplot.ini), read by lonset, xsset and planset
// as each opens in a small tool folder (case/) that is also the current folder; lonset and
// xsset then take the first block and OK, which reads and writes their settings file.
#include "FuzzEnvironment.h"
#include "lonset/TForm1.h"
#include "planset/TForm1.h"
#include "xsset/TForm1.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

void TakeFirstBlock(veks::settings::TPlotSetForm& form)
{
    form.ComboBox1->setCurrentIndex(0);
    form.ComboBox2->setCurrentIndex(0);
    form.OK->click();
}

std::vector<std::pair<QString, QByteArray>> SeedFiles()
{
    std::vector<std::pair<QString, QByteArray>> files;
    const QDir seeds(QStringLiteral(VEKS_FUZZ_SEED_CASE));
    for (const QString& name : seeds.entryList(QDir::Files)) {
        QFile file(seeds.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.emplace_back(name, file.readAll());
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    static const std::vector<std::pair<QString, QByteArray>> seeds = SeedFiles();
    // POST.ini names the result and Distance.txt relative to the tool's folder; libFuzzer's
    // own paths are relative to the folder it was started in, which is current again after.
    const QString started = QDir::currentPath();
    if (!QDir::setCurrent(env.folder()))
        return 0;
    for (const auto& [name, bytes] : seeds)
        env.write(name, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    env.write(QStringLiteral(VEKS_FUZZ_FILE), data, size);
    {
        lonset::TForm1 form;
        TakeFirstBlock(form);
    }
    {
        xsset::TForm1 form;
        TakeFirstBlock(form);
    }
    {
        planset::TForm1 form;
    }
    QDir::setCurrent(started);
    return 0;
}
