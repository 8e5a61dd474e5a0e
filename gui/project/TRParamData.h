#pragma once

#include "THQParam.h"
#include "TOutParam.h"
#include "TRParamItem.h"

#include <QString>
#include <memory>
#include <vector>

// A file attached to a case: the source the user chose and the path of its copy in the case
// folder (held in Copy.FileName). Only files attached since the project was opened are copied
// from their source on save, so a project from elsewhere cannot pull in local files.
struct TOtherFile {
    QString Source;
    THQParam Copy;
    bool AttachedNow = false;
};

// One computation case: the sections of its Case.dat, its hydrograph, its properties
// (Property.dat), its attached files and its result series. Owned by the TRParamList.
class TRParamData {
public:
    TRParamData();

    bool Calculated = false;   // computed: queued for a run, or Case.out present on loading
    int CalcMethod = 0;        // 0 flow only, 1 flow and bed variation (stored only)
    int Property8 = 0;         // times the case was queued for a run
    bool Modified = false;
    QString HQFile;            // file the hydrograph was taken from
    QString Author;
    QString MkDate;
    QString Comment;           // memo lines as comma text
    QString ParamPath;         // path the sections were last read from or written to
    QString Folder;            // case folder name inside the data folder, with a trailing "/"
    THQParam HQ;
    std::vector<TOtherFile> OtherFiles;
    TOutParam Results;
    QString Title;
    int Index = 0;             // position in the case list

    int Count() const { return static_cast<int>(m_sections.size()); }
    TRParamItem* GetSection(int index) const { return m_sections.at(index).get(); }
    TRParamItem* FindSection(const QString& name) const;
    TRParamItem* AddSection(const QString& name);
    void ClearSections() { m_sections.clear(); }

    // Attaches a file chosen by the user now; its copy is made at the next save of the case.
    void AttachFile(const QString& source);

    // Reads a parameter file (mode 1: the file is packed and is packed again afterwards).
    // False with an error text when the file could not be read, unpacked or packed again.
    bool LoadFromFile(const QString& path, int mode, QString* error = nullptr);
    // Writes the sections in the Case.dat layout; false when the file could not be written.
    bool SaveToFile(const QString& path);

    // Copies sections, CalcMethod, Author, MkDate, Comment, HQFile and the hydrograph.
    void Assign(const TRParamData& source);

private:
    std::vector<std::unique_ptr<TRParamItem>> m_sections;
};
