#pragma once

#include <QByteArray>
#include <QString>

// Packed files: the zlib stream (header, deflate data, Adler-32) of the whole plain file,
// deflated at level 1. Used for engine parameter templates and attribute-definition files.

// Replaces a file by its packed form; false (file unchanged) when it cannot be read or written.
bool PackFile(const QString& path);
// Replaces a packed file by its plain form; false (file unchanged) when it is not a valid stream
// or cannot be read or written.
bool UnpackFile(const QString& path);

// A real parameter or attribute template holds a few kilobytes; a stream that unpacks to more
// than this is refused as damaged.
constexpr qsizetype MaxUnpackedSize = qsizetype(1) << 20;

QByteArray DeflateBytes(const QByteArray& plain);
// False when packed is not a complete zlib stream or unpacks to more than MaxUnpackedSize.
bool InflateBytes(const QByteArray& packed, QByteArray& plain);
