// A whole project folder from one input, opened as the program opens a project. The input is
// a list of files, each after a line "@@ <relative path>" (letters, digits, "_", "." and "/",
// no ".."); the folder is emptied before every input. The seed is the sample project.
#include "FuzzEnvironment.h"
#include "TRProject.h"

#include <QDir>
#include <QRegularExpression>

namespace {

void WriteFolder(const QString& folder, const QByteArray& input)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.]+(/[A-Za-z0-9_.]+)*$"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QByteArray marker = "@@ ";
    qsizetype at = input.startsWith(marker) ? 0 : input.indexOf("\n" + marker);
    while (at >= 0) {
        const qsizetype nameStart = at + (input.at(at) == '\n' ? 1 : 0) + marker.size();
        qsizetype nameEnd = input.indexOf('\n', nameStart);
        if (nameEnd < 0)
            nameEnd = input.size();
        const qsizetype next = input.indexOf("\n" + marker, nameEnd);
        const qsizetype bodyStart = std::min<qsizetype>(nameEnd + 1, input.size());
        const qsizetype bodyEnd = next < 0 ? input.size() : next + 1;
        const QString name = QString::fromLatin1(input.mid(nameStart, nameEnd - nameStart))
                                 .trimmed();
        if (allowed.match(name).hasMatch() && !name.contains(QStringLiteral(".."))) {
            const QString path = folder + "/" + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(input.mid(bodyStart, bodyEnd - bodyStart));
        }
        at = next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    env.messages().asked.clear();
    const QString folder = env.folder() + "/project";
    WriteFolder(folder, QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                qsizetype(size)));
    TRProject project;
    project.Open(folder + "/Sample.vek");
    return 0;
}
