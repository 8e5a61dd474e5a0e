/*
 * Loads the plug-in lists and the general settings from an ini file and writes them back. Plug-ins
 * of all three kinds share one run of sections numbered from 1, each telling its kind by PlugTyp.
 * Reading stops at the first number without a valid kind, so writing erases the old sections and
 * numbers the new ones without gaps. ProgramDir is set during reading and is the base for the
 * relative paths that follow.
 */
#include "TRProject.h"

#include "IniFile.h"
#include "MessageService.h"
#include "Rprj.h"
#include "ProgramDir.h"
#include "RiverFileText.h"
#include "TVeksPlugin.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSystem = QStringLiteral("System");

QString pluginSection(int n)
{
    return QStringLiteral("PlugIn%1").arg(n);
}

// A relative path of the settings file is relative to the program folder, wherever the
// program was started from.
QString absolutePath(const QString& stored, const QString& programDir)
{
    // An empty path stays empty; resolved, it would become the program folder itself and look like
    // a real setting.
    if (stored.isEmpty())
        return stored;
    return QDir::cleanPath(QDir(programDir).absoluteFilePath(FromStoredPath(stored)));
}

bool isPluginSection(const QString& name)
{
    // The whole name must match, in either case: plugin12 does, PlugIn and PlugIn1a do not.
    static const QRegularExpression pattern(QStringLiteral("^PlugIn[0-9]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

}  // namespace

// The extension of path is replaced by .ini, so another file of the same base name may be passed.
// Items are added to whatever the lists already hold.
void TRProject::ReadSystemIni(const QString& path)
{
    const QString iniPath = ChangeFileExt(path, QStringLiteral(".ini"));
    const IniFile ini(iniPath);
    // The closing slash is needed because file names are joined directly to ProgramDir.
    ProgramDir = QFileInfo(iniPath).absolutePath() + "/";
    for (int n = 1;; ++n) {
        const QString section = pluginSection(n);
        // A missing section or key yields -1 and ends the list: with PlugIn1, PlugIn2 and PlugIn4
        // present, two are read.
        const int type = ini.readInteger(section, QStringLiteral("PlugTyp"), -1);
        if (type < 0 || type > 2)
            break;
        TVeksPlugin* list = type == 0 ? CalcPlugins.get()
                            : type == 1 ? PostPlugins.get()
                                        : PrePlugins.get();
        TVeksPluginItem* item = list->AddItem();
        auto read = [&](const char* key) {
            return ini.readString(section, QString::fromLatin1(key), QString());
        };
        item->Caption = read("Caption");
        item->ExePath = absolutePath(read("ExePath"), ProgramDir);
        item->ExeDateTime = read("ExeDateTime");
        item->InitSet = absolutePath(read("InitSet"), ProgramDir);
        item->InitDateTime = read("InitDateTime");
        item->AttrSet = absolutePath(read("AttrSet"), ProgramDir);
        item->AttrDateTime = read("AttrDateTime");
        item->Author = read("Author");
        item->CapDate = read("CapDate");
        item->Comment = read("Comment");
    }
    // The engine is selected after the loop, when the calculation plug-ins are in their list.
    SelectEngine(ini.readString(kSystem, QStringLiteral("CalcCur"), QString()));
    LookUpDir = ini.readString(kSystem, QStringLiteral("LookUpDir"), QString());
    SystemComment = ini.readString(kSystem, QStringLiteral("Comment"), QString());
    OverViewRotation = ini.readFloat(kSystem, QStringLiteral("OverViewRotation"), 0);
    LiverMeshArea = ini.readInteger(kSystem, QStringLiteral("LiverMeshArea"), 10);
    MeshGeneraterSelect = ini.readInteger(kSystem, QStringLiteral("MeshGeneraterSelect"), 0);
    AttrPointMax = ini.readInteger(kSystem, QStringLiteral("AttrPointMax"), 9);
}

// Unlike ReadSystemIni, this uses path as given. It returns false, after one warning, if any step
// failed.
bool TRProject::WriteSystemIni(const QString& path)
{
    IniFile ini(path);
    bool ok = true;
    // Every plug-in section goes, also those past a gap, so that none can come back.
    for (const QString& section : ini.sections()) {
        // The erase stands before ok so that it is still carried out after an earlier failure; in
        // the writes below ok stands first, and the first failure stops the rest.
        if (isPluginSection(section))
            ok = ini.eraseSection(section) && ok;
    }
    ok = ok && ini.writeFloat(kSystem, QStringLiteral("OverViewRotation"), OverViewRotation);
    ok = ok && ini.writeInteger(kSystem, QStringLiteral("LiverMeshArea"), LiverMeshArea);
    ok = ok
         && ini.writeInteger(kSystem, QStringLiteral("MeshGeneraterSelect"), MeshGeneraterSelect);
    ok = ok && ini.writeInteger(kSystem, QStringLiteral("AttrPointMax"), AttrPointMax);
    ok = ok && ini.writeString(kSystem, QStringLiteral("CalcCur"), GetCalcCur());
    ok = ok && ini.writeString(kSystem, QStringLiteral("LookUpDir"), LookUpDir);
    int n = 0;
    // The position in this array is the PlugTyp written, so the order must match the choice of
    // list in ReadSystemIni.
    const TVeksPlugin* lists[3] = {CalcPlugins.get(), PostPlugins.get(), PrePlugins.get()};
    for (int type = 0; type < 3 && ok; ++type) {
        for (int i = 0; i < lists[type]->Count() && ok; ++i) {
            const TVeksPluginItem& item = *lists[type]->GetItem(i);
            // The number runs on across the lists: two calculation plug-ins and one post plug-in
            // give PlugIn1 and PlugIn2 with type 0 and PlugIn3 with type 1.
            const QString section = pluginSection(++n);
            auto put = [&](const char* key, const QString& value) {
                ok = ok && ini.writeString(section, QString::fromLatin1(key), value);
            };
            ok = ok && ini.writeInteger(section, QStringLiteral("PlugTyp"), type);
            put("Caption", item.Caption);
            put("ExePath", item.ExePath);
            put("ExeDateTime", item.ExeDateTime);
            put("InitSet", item.InitSet);
            put("InitDateTime", item.InitDateTime);
            put("AttrSet", item.AttrSet);
            put("AttrDateTime", item.AttrDateTime);
            put("Author", item.Author);
            put("CapDate", item.CapDate);
            put("Comment", item.Comment);
        }
    }
    if (!ok)
        ShowWarning(RprjText("str30"),
                    QStringLiteral("Error"));
    return ok;
}
