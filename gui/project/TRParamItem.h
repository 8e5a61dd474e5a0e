#pragma once

#include <QString>
#include <QStringList>

// One named section of a case parameter file: parallel lists of values, descriptions and
// value checks ("None" when an entry has none). Owned by its TRParamData.
class TRParamItem {
public:
    QString Name;
    QStringList Values;
    QStringList Descriptions;
    QStringList Checks;

    int Count() const { return static_cast<int>(Values.size()); }
    void AddEntry(const QString& value, const QString& description,
                  const QString& check = QStringLiteral("None"));
    void Assign(const TRParamItem& source);
};
