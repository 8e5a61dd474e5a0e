#pragma once

#include "TRParamData.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The project's list of computation cases; owns its cases. Each case lives in its own folder
// "Case<N>/" of the data folder with Case.dat, HQ.dat and Property.dat.
class TRParamList {
public:
    int CaseCounter = 0;   // number of the newest case; raised by AddCase

    int Count() const { return static_cast<int>(m_cases.size()); }
    TRParamData* GetCase(int index) const { return m_cases.at(static_cast<size_t>(index)).get(); }
    TRParamData* AddCase();
    // Removes the entry and hands the case to the caller.
    std::unique_ptr<TRParamData> DeleteCase(int index);
    void ExchangeCases(int index1, int index2);
    // Removes the entry of that case and hands it back through released; the former index, or
    // -1 when the case is not in the list.
    int RemoveCase(TRParamData* item, std::unique_ptr<TRParamData>& released);
    void Clear() { m_cases.clear(); }

    static QString CaseFolderName(int n);

    // The highest case number in use by a "Case<N>" folder of the data folder, a case's folder
    // or a case's title; a new or copied case takes the next one.
    int HighestCaseNumber(const QString& dataDir) const;

    // Appends a case numbered after every case in use: CaseCounter, Title "Case-<N>", Folder
    // "Case<N>/", today's date; marked modified so that the next save writes it.
    TRParamData* AddNewCase(const QString& dataDir);

    // Replaces the list by the cases found in the data folder (every sub-folder holding a
    // Case.dat, in name order without regard to case). False with an error text when a case
    // could not be read; the cases read before stay.
    bool LoadCases(const QString& dataDir, QString* error = nullptr);

    // Writes every modified case (mode 1: save as a new project, each case into its own
    // numbered folder, no HQ.dat). Cases whose files could not all be written keep Modified;
    // false then, with the paths that failed in *failed.
    bool SaveCases(const QString& dataDir, int mode, QStringList* failed = nullptr);

private:
    void Renumber();

    std::vector<std::unique_ptr<TRParamData>> m_cases;
};
