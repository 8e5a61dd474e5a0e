#pragma once

#include "TDrawItems.h"

#include <QString>

// One page of the plot document: its draw items in order, and the item the last adder made.
// Owned by the document's page list.
class TVanteoPage {
public:
    QString Name;
    TDrawItems Items;
    TDrawItem* CurrentItem = nullptr;

    // Frees all items; leaves no current item.
    void Clear();

    // Each adder appends one item and makes it current. Pens outside 1..255 become 1.
    void AddPaperForm(int paper, int orientation, int yUp);
    void AddNewPen(int pen);
    // A colour value outside 0..255 becomes 0.
    void AddPenColor(int pen, int red, int green, int blue);
    // A width below 1 becomes 1.
    void AddPenWidth(int pen, int width);
    void AddLine(int code, double x, double y);
    // An empty text adds nothing.
    void AddText(const QString& text, double x, double y, double height, double angle);
    // (x1, y1) and (x2, y2) are opposite corners; pens outside 0..255 become 0.
    void AddEllipse(int pen, int backPen, double x1, double y1, double x2, double y2,
                    double angle, int fillPen);
    void AddImage(int brightness, const QString& fileName, double x, double y, double width,
                  double height, double angle, double x2, double y2);

private:
    template <typename Record>
    Record& add(int kind);
};
