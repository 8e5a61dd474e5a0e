#pragma once

#include <QByteArray>
#include <QString>

// Rewrites a placeable Windows metafile so that readers of the old format can show it:
// escape records are dropped, extended text records become plain text records, and the
// header's size and largest-record fields follow. The file is replaced atomically; a file
// whose records do not fit its length is left alone (false).
bool ConvertOldMetafile(const QString& path);
// The same on bytes; false (and the bytes unchanged) when a record does not fit.
bool ConvertOldMetafileBytes(QByteArray& bytes);
