#pragma once

#include <QByteArray>
#include <QString>

// Japanese texts of the PDF and DXF writers are written in code page 932 (Shift-JIS with the
// vendor extensions), as their files declare.
namespace Cp932 {

// Characters the code page lacks become "?".
QByteArray Encode(const QString& text);
// A byte that opens a double-byte character.
bool IsLeadByte(unsigned char byte);

} // namespace Cp932
