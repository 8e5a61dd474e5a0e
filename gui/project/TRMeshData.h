#pragma once

#include "TRMeshDataItem.h"

#include <QString>
#include <memory>
#include <vector>

// The surveyed cross-sections of the river in ascending distance, with their file formats: the
// section CSV (Surface.csv, Object.csv, calcdata.csv) and the fixed-column import (*.dat).
// The project owns two (MeshData and its step copy); the generator makes temporary ones.
class TRMeshData {
public:
    TRMeshData() = default;
    TRMeshData(const TRMeshData&) = delete;
    TRMeshData& operator=(const TRMeshData&) = delete;

    int32_t MinFlagCount = 10000;  // fewest block flags of a well-formed section of the last read
    QString ErrorLogFile;          // error log of the last section-CSV read
    bool NoErrorLog = false;       // the section-CSV reader writes no error log
    bool HasErrors = false;        // set by ShowErrorLog: the log held a first line
    bool ErrorsShown = false;      // set by ShowErrorLog when it opened the log
    bool InputCancelled = false;   // kept for the main window: new-project dialog cancelled
    QString FileName;              // file of the last read
    bool Modified = false;         // sections changed since the last read or write
    QString SourceFile;            // kept for the main window: the chosen source section file

    int Count() const { return static_cast<int>(m_items.size()); }
    // The section, or nullptr when Index is out of range.
    TRMeshDataItem* GetItem(int Index) const;
    // Copies Section into the item at Index.
    void SetItem(int Index, const TRMeshDataItem& Section);
    // A new last section with that distance and no points.
    TRMeshDataItem* AddSection(double Distance);
    // A new empty section at Index (0..Count).
    TRMeshDataItem* InsertItem(int Index);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TRMeshDataItem* Section) const;

    // Index of the last section at or before D; -1 when the first lies beyond D.
    int FindSectionBefore(double D) const;

    // Format 0: section CSV, 1: fixed-column file. Warns when no section was read.
    // True when the file was read to its end and sections were read.
    bool LoadFromFile(const QString& Path, int Format);
    // The readers; false when the read failed (the message is shown, where there is one).
    bool LoadFromCsv(const QString& Path);
    bool LoadFromDat(const QString& Path);

    // Section CSV writers; Mode 0 writes the attribute rows. False when the file could not be
    // written (Modified then stays as it was).
    bool SaveToCsv(const QString& Path, int Mode);
    bool SaveObjectCsv(const QString& Path, int Mode) const;

    // Opens a non-empty error log of the last read with the desktop opener.
    void ShowErrorLog();

private:
    bool WriteCsv(const QString& path, int mode, bool objects) const;

    std::vector<std::unique_ptr<TRMeshDataItem>> m_items;
};

// Twice the area of the closed polygon P[0..n].
double PolygonDoubleArea(const std::vector<TPlanPoint>& P);
