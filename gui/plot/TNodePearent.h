#pragma once

#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The data record of a draw item and its kinds. A draw item owns its record; a new record has
// every field zero.
struct TNodePearent {
    virtual ~TNodePearent() = default;
};

// CL (pen and colour), FM (paper, orientation, y-up flag), TA (alignments).
struct Data_PenColor : TNodePearent {
    std::int16_t Pen = 0;
    std::uint8_t Value1 = 0, Value2 = 0, Value3 = 0;
};

// NP, HT, PT, PW: a pen and one value of it.
struct Data_PenType : TNodePearent {
    std::int16_t Pen = 0;
    std::int16_t Value = 0;
};

// PL, LS, SC, OF: a point (or two values) and a code.
struct Data_Line : TNodePearent {
    std::int16_t Code = 0;
    double X = 0, Y = 0;
};

// EL, CH, AR, PE, RE, RR: 1 x, 2 y, 3 width, 4 height, 5 rotation, 6 start angle or corner
// width, 7 end angle or corner height.
struct Data_Arc : TNodePearent {
    std::int16_t Pen = 0, FillPen = 0, BackPen = 0;
    std::array<double, 7> Reals{};
};

// SN, SY, KA, GS, IM. Ints: GS style, character set, outline, fill and background pen; IM
// brightness first.
struct Data_Text : TNodePearent {
    double X = 0, Y = 0, Height = 0, Width = 0, Angle = 0, X2 = 0, Y2 = 0;
    std::array<std::int16_t, 5> Ints{};
    QString Text;
};

// PO, PY, BE, FS: the points of a block with its pens.
struct Data_PointList : TNodePearent {
    std::int16_t Pen = 0, BackPen = 0, FillPen = 0;
    std::vector<QPointF> Points;
};
