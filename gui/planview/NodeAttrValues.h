#pragma once

#include <vector>

class TRCalcData;

// Node values by attribute definition: definition k keeps its values in the value slot that
// the grid's SlotDef gives it. Edge definitions have no node slot: they read 0 and take no
// value.
int NodeAttrSlot(const TRCalcData& grid, int k);
double NodeAttrValue(const TRCalcData& grid, int node, int k);
void SetNodeAttrValue(TRCalcData& grid, int node, int k, double value);
// Attribute k of every node, in node order.
std::vector<double> AttrColumn(const TRCalcData& grid, int k);
// Whether definition k holds real values (else it is a flag or an integer).
bool AttrIsReal(const TRCalcData& grid, int k);
