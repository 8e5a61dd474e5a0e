#pragma once

#include "TRMeshDataPoint.h"

#include <vector>

class TRMeshData;

// One surveyed cross-section: distance along the river, the plan line between its end points and
// its points in ascending lateral order. Owned by a TRMeshData, or stand-alone (undo copies, the
// point editor's working section).
class TRMeshDataItem {
public:
    TRMeshDataItem() = default;
    TRMeshDataItem(const TRMeshDataItem& other) { Assign(other); }
    TRMeshDataItem& operator=(const TRMeshDataItem& other)
    {
        Assign(other);
        return *this;
    }

    std::vector<TRMeshDataPoint> Points;  // in ascending lateral order
    double Distance = 0.0;     // distance along the river [km]
    double Spacing = 0.0;      // second header value; the first section's is the grid spacing [m]
    double MinLateral = 0.0;   // stored lateral of the first point [m]
    double MaxLateral = 0.0;   // stored lateral of the last point [m]
    long double X1 = 0.0L;     // plan start of the section line, at MinLateral [m]
    long double Y1 = 0.0L;
    long double X2 = 0.0L;     // plan end of the section line, at MaxLateral [m]
    long double Y2 = 0.0L;
    int32_t AttrRowCount = 0;  // attribute rows of the section in the section CSV

    // The point, or nullptr when Index is out of range.
    TRMeshDataPoint* GetPoint(int Index);
    const TRMeshDataPoint* GetPoint(int Index) const;
    int PointCount() const { return static_cast<int>(Points.size()); }
    // N < 0 does nothing; otherwise N points with every field zero.
    void ResetPoints(int N);
    void TruncatePoints(int N);
    double LateralWidth() const;
    // Recomputes the lateral range after points were moved, added or removed and moves the plan
    // end points to match.
    void UpdateEndPoints();
    // Lateral position on this section of a plan point lying on its line.
    double LateralAt(long double X, long double Y) const;
    // Deep copy of every field and point; the collection membership is not copied.
    void Assign(const TRMeshDataItem& Source);

    // The collection holding this section, or nullptr.
    TRMeshData* Collection() const { return m_collection; }
    // Position in the collection, -1 outside any collection.
    int Index() const;

private:
    friend class TRMeshData;
    TRMeshData* m_collection = nullptr;
};
