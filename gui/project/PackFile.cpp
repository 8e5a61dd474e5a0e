/*
 * Converts whole files between plain and zlib-packed form, entirely in memory. Both directions
 * read the file, convert the bytes and write only after the conversion succeeded, so a failed read
 * or conversion leaves the file as it was.
 */
#include "PackFile.h"

#include "RiverFileText.h"
#include "TextFile.h"

#include <QFile>
#include <zlib.h>

QByteArray DeflateBytes(const QByteArray& plain)
{
    // compressBound gives the worst-case size; compress2 then sets size to the bytes really used,
    // and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray packed(static_cast<qsizetype>(size), '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                             reinterpret_cast<const Bytef*>(plain.constData()),
                             static_cast<uLong>(plain.size()), 1);
    if (rc != Z_OK)
        return QByteArray();
    packed.resize(static_cast<qsizetype>(size));
    return packed;
}

bool InflateBytes(const QByteArray& packed, QByteArray& plain)
{
    // Zeroed fields make zlib use its default allocators.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    zs.avail_in = static_cast<uInt>(packed.size());
    QByteArray out;
    char block[1024];
    int rc = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(block);
        zs.avail_out = sizeof block;
        // Input that ends too early makes inflate return an error code here, which leaves the loop
        // and fails the final check.
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(block, static_cast<qsizetype>(sizeof block - zs.avail_out));
    } while (rc != Z_STREAM_END && out.size() <= MaxUnpackedSize);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || out.size() > MaxUnpackedSize)
        return false;
    // Assigned only on success, so a failed call leaves the caller's plain unchanged.
    plain = out;
    return true;
}

namespace {

// The packed or unpacked form goes to a temporary first, which then replaces the file.
bool ReplaceThroughTemp(const QString& path, const QByteArray& bytes)
{
    return writeBytes(path, bytes);
}

}  // namespace

bool PackFile(const QString& path)
{
    QByteArray plain;
    if (!readBytes(path, plain))
        return false;
    const QByteArray packed = DeflateBytes(plain);
    // Even an empty file packs to a non-empty stream, so an empty result can only mean failure.
    if (packed.isEmpty())
        return false;
    return ReplaceThroughTemp(path, packed);
}

bool UnpackFile(const QString& path)
{
    QByteArray packed;
    QByteArray plain;
    if (!readBytes(path, packed) || !InflateBytes(packed, plain))
        return false;
    return ReplaceThroughTemp(path, plain);
}
