#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TDrwXFmt;

// The drawing state of a DXF document: the line-type scales, fonts and layers from which the
// writer builds its tables, and the entity groups handed in for the ENTITIES section, kept in
// memory. Owned by its TDrwXFmt.
class TDXFCanvas {
public:
    explicit TDXFCanvas(TDrwXFmt& owner) : Owner(owner) {}

    TDrwXFmt& Owner;
    // Drawing state for an entity producer.
    double TextHeight = 3.5;
    double WidthFactor = 1.0;
    int Color = 0;
    int LineType = 0;
    QString LayerName = QStringLiteral("0");
    QString FontName = QStringLiteral("ＭＳ ゴシック");
    QString StyleName = QStringLiteral("F01");

    // Dash (x) and gap (y) scales, one line-type set each.
    std::vector<std::pair<double, double>> LineTypeScales{{1.0, 1.0}};
    QStringList FontNames{QStringLiteral("ＭＳ ゴシック")};
    QStringList LayerNames{QStringLiteral("0")};

    // One entity: its groups (code, value) from group 0 on; a handle is given when it has
    // none. Texts are written in code page 932.
    void AddEntity(const std::vector<std::pair<int, QString>>& groups);
    // Ends a page; the entities stay for the ENTITIES section.
    void CloseEntityFile() {}

    const std::vector<std::vector<std::pair<int, QString>>>& Entities() const
    {
        return m_entities;
    }

private:
    std::vector<std::vector<std::pair<int, QString>>> m_entities;
};
