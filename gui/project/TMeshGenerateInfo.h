#pragma once

#include <cstdint>
#include <vector>

// Grid-division settings: the ranges along the river (with their rows per stretch) and the
// blocks across it (with their lateral steps). The project settings own one; the generator and
// the section insertion build temporary ones.
class TMeshGenerateInfo {
public:
    std::vector<double> SplitP1;   // per range: distance where the range starts [km]
    std::vector<double> SplitP2;   // per range: distance where the range ends [km]
    std::vector<int32_t> SplitID;  // per range: 1-based number of the section ending it
    std::vector<int32_t> Split;    // per range: grid rows between two neighbouring sections
    std::vector<int32_t> Block;    // per block: lateral steps
    int32_t TwoPointSection = 0;   // 1: the settings describe a two-distance section

    int32_t SplitNum() const { return static_cast<int32_t>(Split.size()); }
    // Resizes the four range arrays, keeping leading values and zero-filling new ones.
    void SetSplitNum(int32_t n);
    int32_t BlockNum() const { return static_cast<int32_t>(Block.size()); }
    void SetBlockNum(int32_t n);
    int32_t BlockTotal() const;

    // After a section was inserted at a: every SplitID above a grows by one.
    void ShiftSplitIDsUp(int32_t a);
    // After a section was deleted at a: every SplitID at or above a shrinks by one.
    void ShiftSplitIDsDown(int32_t a);
};
