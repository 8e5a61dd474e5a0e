#pragma once

#include <QString>
#include <memory>
#include <vector>

// One grid node of one result block: the first seven columns of a Case.out row.
struct TOutParamUnit {
    int i = 0;
    int j = 0;
    double u = 0;     // velocity along x [m/s]
    double v = 0;     // velocity along y [m/s]
    double h = 0;     // depth [m]
    double zb = 0;    // bed elevation [m]
    double dzb = 0;   // bed change since the start [m]
};

// One result block of Case.out: its time and one record per node in file order.
class TOutParamItem {
public:
    double StepTime = 0;   // [s]

    // Replaces the records by N zeroed ones; a negative N changes nothing.
    void SetUnitCount(int N);
    int UnitCount() const { return static_cast<int>(m_units.size()); }
    TOutParamUnit& GetUnit(int index) { return m_units[static_cast<size_t>(index)]; }
    const TOutParamUnit& GetUnit(int index) const { return m_units[static_cast<size_t>(index)]; }

private:
    std::vector<TOutParamUnit> m_units;
};

// The result series of one case, read from its Case.out to show how far a run has come.
// Owned by the case (TRParamData::Results).
class TOutParam {
public:
    // Grids above this many nodes are taken for a damaged file.
    static constexpr long long MaxNodes = 50000000;

    double Dt = 0;               // time step [s]
    double ThresholdDepth = 0;   // dry-cell depth [m]
    double StartTime = 0;        // [s]
    double EndTime = 0;          // [s]
    double OutInterval = 0;      // [s]
    double LastTime = 0;         // time of the last block read [s]
    int NI = 0;
    int NJ = 0;
    QString FileName;

    int NodeCount() const { return NI * NJ; }
    int Count() const { return static_cast<int>(m_steps.size()); }
    TOutParamItem* AddStep(double time);
    TOutParamItem* GetStep(int index) const
    {
        return m_steps.at(static_cast<size_t>(index)).get();
    }
    void Clear() { m_steps.clear(); }
    void Assign(const TOutParam& source);

    // Reads a result file. A missing file changes nothing and is no failure. A value that does
    // not convert, or a grid size that the file cannot hold, shows an error and gives false;
    // the blocks read so far stay.
    bool LoadFromFile(const QString& path);

    // Progress of the run in percent: LastTime against EndTime, halves to even; 0 without an
    // end time or before the first block.
    int ProgressPercent() const;

private:
    std::vector<std::unique_ptr<TOutParamItem>> m_steps;
};
