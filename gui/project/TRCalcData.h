#pragma once

#include "TAttrType.h"
#include "TRCalcDataUnit.h"
#include "TRLineAttr.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The computational grid of NI x NJ nodes with its attribute definitions and edge attributes,
// and its file calcdata.txt in the ordinary and the generator's layout. Node (I0, J0) is element
// J0 + I0 * NJ. The project owns two (CalcData and its step copy); the generator makes others.
class TRCalcData {
public:
    static constexpr int MaxAttrs = TRCalcDataUnit::AttrSlots;  // node attributes and columns

    TRCalcData() = default;
    TRCalcData(const TRCalcData&) = delete;
    TRCalcData& operator=(const TRCalcData&) = delete;

    int32_t NodeCount = 0;
    int32_t NI = 0;              // rows along the river
    int32_t NJ = 0;              // columns across the river
    int32_t AttrCount = 0;       // node attribute definitions (set by the reader)
    TRLineAttr LineAttr;         // edge attributes of this grid
    QString FileName;            // file last read
    bool NotSaved = true;        // true until the grid is first read or written
    bool Generated = false;      // the generator's grid: writable without a caption list
    QStringList Captions;        // cells of the caption line of the file last read
    std::vector<TAttrType> AttrDefs;
    std::array<int32_t, MaxAttrs> SlotDef{};  // slot s holds AttrDefs[SlotDef[s]]; -1 = unused
    std::vector<TRCalcDataUnit> Nodes;

    // The node, or nullptr out of range.
    TRCalcDataUnit* GetUnit(int Index);
    TRCalcDataUnit* GetUnitByIJ(int I0, int J0);
    const TRCalcDataUnit* GetUnit(int Index) const;
    const TRCalcDataUnit* GetUnitByIJ(int I0, int J0) const;
    // Makes NI x NJ empty nodes with their Index (I and J are left 0).
    void ResizeNodes(int NI, int NJ);
    // Leaves no grid: no nodes, no edge attributes, nothing read (the definitions stay).
    void ClearGrid();

    // Writes the ordinary layout when a path is given and Captions has five entries or the grid
    // is Generated; true also when there was nothing to write. False on an empty path or when
    // the file could not be written (NotSaved then stays).
    bool SaveToFile(const QString& Path);
    // The generator's layout (labels of node k, geometry of node NodeCount - 1 - k); same guard.
    bool SaveGeneratedFile(const QString& Path);
    // Reads either layout with the current definitions; false when nothing or only part of the
    // file was read (the message is shown).
    bool LoadFromFile(const QString& Path);

    // Builds the definitions from an engine's attribute-definition file, plain or packed: the
    // two fixed definitions, then the file's; value slots; edge attributes sized and numbered
    // for the current NI, NJ. False when the file does not exist or its count is unusable
    // (nothing changed); the caller then keeps its edit attribute.
    bool LoadAttrDefs(const QString& AttrSetPath);
    // Value slots from AttrDefs: node definitions take slots in order, edge definitions become
    // edge attributes (cleared first), sized and numbered for NI, NJ when there are any.
    void BuildSlots();
    // Number of node definitions (those with IsEdge = 0).
    int NodeAttrDefCount() const;

private:
    // The writers' guard: a caption list to write from, or the generator's grid.
    bool HasHeader() const;
};
