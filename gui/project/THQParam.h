#pragma once

#include <QString>
#include <vector>

// The hydrograph table of a case (HQ.dat): water level and discharge per row and the interval
// between rows. Owned by its case; an attached file entry uses one to hold its copy's path.
class THQParam {
public:
    // Rows above this are refused when reading: no sane hydrograph comes near it.
    static constexpr int MaxRows = 1000000;

    std::vector<double> H;   // water level of each row [m]
    std::vector<double> Q;   // discharge of each row [m3/s]
    int Interval = 0;        // time between rows as stored [s]
    QString FileName;        // path last read or written

    int Count() const { return static_cast<int>(H.size()); }
    // Resizes both columns, keeping values and zeroing new rows; a negative n changes nothing.
    void SetCount(int n);
    void Assign(const THQParam& source);

    // Reads HQ.dat. Returns false only for a row that does not convert (error set); a missing
    // file or a bad first line is no failure here, the load status tells the latter.
    bool LoadFromFile(const QString& path, QString* error = nullptr);
    // Writes HQ.dat; false when the file could not be written.
    bool SaveToFile(const QString& path);

    // "1" when line 1 of the last file read did not hold two usable integers, else "0".
    static QString LoadStatus;
};
