/*
 * Gathers entries for a new zip and lets libzip write them in Close. Open comes first; the entries
 * in memory pass through add and files on disk through AddFile, and both end in addSource. Without
 * an open archive the adding calls and Close return false and set no error text.
 */
#include "ZipWriter.h"

#include <QFile>

#include <zip.h>

ZipWriter::~ZipWriter()
{
    // An archive still open here was not closed, so its entries are dropped and nothing is
    // written.
    if (m_archive)
        zip_discard(m_archive);
}

bool ZipWriter::Open(const QString& path)
{
    int error = 0;
    m_archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (m_archive)
        return true;
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    m_error = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return false;
}

bool ZipWriter::add(const QString& name, const QByteArray& data, bool store)
{
    if (!m_archive)
        return false;
    // The source made below only points at the bytes, so this copy must live until Close has read
    // them. The final 0 tells libzip not to free them.
    m_data.push_back(data);
    const QByteArray& kept = m_data.back();
    zip_source_t* source =
        zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_archive));
        return false;
    }
    return addSource(name, source, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
}

bool ZipWriter::addSource(const QString& name, zip_source_t* source, int method, int level)
{
    // With the overwrite flag, adding a name a second time replaces the earlier entry.
    const zip_int64_t index = zip_file_add(m_archive, name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds, so after a failure it is still
        // ours to free.
        zip_source_free(source);
        m_error = QString::fromLocal8Bit(zip_strerror(m_archive));
        return false;
    }
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), method, zip_uint32_t(level))
        != 0) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_archive));
        return false;
    }
    return true;
}

bool ZipWriter::AddStored(const QString& name, const QByteArray& data)
{
    return add(name, data, true);
}

bool ZipWriter::AddDeflated(const QString& name, const QByteArray& data)
{
    return add(name, data, false);
}

bool ZipWriter::AddFile(const QString& name, const QString& path, int level)
{
    if (!m_archive)
        return false;
    zip_source_t* source = zip_source_file(m_archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source) {
        m_error = path + ": " + QString::fromLocal8Bit(zip_strerror(m_archive));
        return false;
    }
    return addSource(name, source, ZIP_CM_DEFLATE, level);
}

bool ZipWriter::AddDirectory(const QString& name)
{
    if (!m_archive)
        return false;
    if (zip_dir_add(m_archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_archive));
        return false;
    }
    return true;
}

bool ZipWriter::Close()
{
    if (!m_archive)
        return false;
    if (zip_close(m_archive) != 0) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_archive));
        // A failed zip_close leaves the archive open, so it has to be discarded to release it.
        zip_discard(m_archive);
        m_archive = nullptr;
        return false;
    }
    m_archive = nullptr;
    m_data.clear();
    return true;
}
