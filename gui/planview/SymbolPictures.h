#pragma once

#include <QImage>
#include <QString>

// The pictures of the annotation symbols "TREE", "BRIDGE", "DAM" (300 x 300) and "HOUSE"
// (339 x 374), drawn once on first use on a white ground. Any other name gives a null image.
const QImage& SymbolPicture(const QString& name);
