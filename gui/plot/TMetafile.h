#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

// One page of drawing as the recording device took it down: filled and stroked polygons,
// texts and pictures in device pixels (y downward). Written out as an enhanced metafile or a
// placeable Windows metafile, painted again on any painter, or turned into PDF operators.
class TMetafile {
public:
    struct Record {
        enum Kind { Shape, Text, Image };
        Kind kind = Shape;
        std::vector<QPolygonF> polygons;
        bool closed = true;
        bool oddEven = true;
        bool hasPen = false;
        QColor penColor{0, 0, 0};
        int penWidth = 1;
        bool hasBrush = false;
        QColor brushColor{255, 255, 255};
        int hatch = 0;          // 0 solid, 2..7 the plot's hatch styles
        QImage tile;            // an 8 x 8 pattern brush
        QString text;
        QPointF origin;         // text baseline start
        double angle = 0;       // degrees, counter-clockwise on the page
        QString family;
        int pixelHeight = 12;   // character cell height
        bool bold = false, italic = false, underline = false, strikeOut = false;
        bool japanese = false;
        QImage image;
        QRectF target;
    };

    QSize Size;
    std::vector<Record> Records;

    QByteArray ToEmf(const QString& description) const;
    QByteArray ToWmf() const;
    void Paint(QPainter& painter) const;
    // The page painted on a white picture of its size.
    QImage ToImage() const;
};
