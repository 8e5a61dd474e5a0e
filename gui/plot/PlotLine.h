#pragma once

#include <QString>

// Paper settings of an FM line; -1 = not given.
struct TPaperInfo {
    int Paper = -1;           // a Windows paper code
    int Orientation = -1;     // 1 portrait, 2 landscape
    int Copies = -1;
    int Collate = -1;
    int ColorMode = -1;       // 1 monochrome, 2 colour
    int Reserved = -1;
    int PrinterIndex = -1;
};

// The fields of one plot-command line as the fixed columns of the format give them, in plot
// units, before any scale or origin is applied. Fields that a kind does not have, and optional
// fields that the line is too short for, keep their defaults. Read by the interpreter and by
// anyone who checks what a writer produced.
struct TPlotLine {
    int Kind = -1;
    int Pen = 0;                 // CL, NP, HT, PT, PW
    int Value = 0;               // HT style, PT line type, PW width
    int Red = 0, Green = 0, Blue = 0, Attribute = 0;  // CL, colours modulo 256
    int Code = 0;                // PL
    double X = 0, Y = 0;         // point, centre, corner or anchor; LS and OF: the two values
    double Width = 0, Height = 0;  // shapes, GS, IM; SY/KA: Height is the character height
    double Angle = 0;            // shape rotation, text or image angle [degrees]
    double Start = 0, End = 360;   // CH/AR/PE angles [degrees]; RR corner width and height
    double X2 = 0, Y2 = 0;       // IM rotation point
    int OutlinePen = 0, FillPen = 0, BackPen = 0;  // 0 = not given
    int Reserved = 0, Style = 0, CharSet = 0;  // GS; IM keeps its brightness in Style
    int AlignH = 0, AlignV = 0, Reverse = 0, OffsetX = 0, OffsetY = 0;  // TA as written
    int Unit = 0;                // SC
    bool HasScales = false;      // SC of unit 0 with both scale columns
    bool PrinterScaleRead = false, ScreenScaleRead = false;
    double PrinterScale = 0, ScreenScale = 0;
    TPaperInfo Paper;            // FM
    int YUpFlag = 0;             // FM; 0 when the line is too short for it
    QString Text;                // SN face, SY/KA/GS text, IM file name
};

namespace PlotFormat {

// Reads a line of a kind that is no polygon block; false for a syntax error: a line shorter
// than the kind's minimum, a field that does not convert, an empty SN/SY/KA/GS text.
bool ReadPlotLine(const QString& line, int kind, TPlotLine& fields);

// A block header, cut to 20 characters and trimmed; pens not given are 0 and a fill pen not
// given is the outline pen. False for a syntax error.
bool ReadBlockHeader(const QString& line, int& count, int& outline, int& fill, int& back);
// A block member of exactly 18 characters.
bool ReadBlockMember(const QString& line, double& x, double& y);

} // namespace PlotFormat
