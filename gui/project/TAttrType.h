#pragma once

#include <QString>
#include <cstdint>

// One attribute definition of the computational grid, from the engine's attribute-definition
// file or one of the two fixed ones. Held by TRCalcData::AttrDefs.
struct TAttrType {
    QString Caption;     // also the column caption in calcdata.txt and LineParameter.dat
    int32_t IsEdge = 0;  // non-zero: stored per grid edge (TRLineAttr); 0: a node attribute
    int32_t IsReal = 0;  // non-zero: real values; 0: integer values
};
