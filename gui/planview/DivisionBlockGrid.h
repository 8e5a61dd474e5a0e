#pragma once

#include <QString>

class QComboBox;
class QLabel;
class StringGrid;
class TMeshGenerateInfo;

// The block part shared by both division dialogs: the maximum, the two block-count choices and
// one row per block with its label and its lateral division count. The dialogs own the
// controls; this only fills and reads them.
struct DivisionBlockGrid {
    QLabel* Maximum = nullptr;
    QComboBox* Count = nullptr;
    StringGrid* Grid = nullptr;
    QString Prefix;        // the block label's first word
    int FlagCount = 0;     // fewest flagged points over the sections

    // Cuts the stored blocks to the maximum, offers "1" and the maximum and shows the blocks.
    void Fill(TMeshGenerateInfo& info);
    // The chosen count: that many rows, the stored counts where there are any, "1" beyond.
    void Resize(const TMeshGenerateInfo& info, int rows);
    // Stores the chosen count and the rows; an empty, non-numeric or 0 cell stores 1.
    void Store(TMeshGenerateInfo& info) const;
    // Only digits and backspace pass.
    static void FilterKey(QChar* key);

private:
    void label(int rows);
};
