/*
 * Opens a zip read-only, notes what its entries claim about themselves, and later streams single
 * entries out to files. Open must succeed before Extract is called. Open appends one Entry for
 * each libzip index in order, so a position in Entries() is also the index that Extract hands to
 * libzip.
 */
#include "ZipReader.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>
#include <zip.h>

ZipReader::~ZipReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

bool ZipReader::Open(const QString& path)
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        m_error = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            m_error = QString::fromLocal8Bit(zip_strerror(m_archive));
            return false;
        }
        Entry entry;
        entry.name = QString::fromUtf8(st.name);
        // An entry without a known size counts as 0 bytes, so Extract refuses it at its first
        // byte.
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.isDirectory = entry.name.endsWith('/');
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Unix archives keep the file mode in the upper 16 bits of the attributes, hence the
        // shift; for other systems isLink stays false.
        if (zip_file_get_external_attributes(m_archive, zip_uint64_t(i), 0, &system,
                                             &attributes) == 0
            && system == ZIP_OPSYS_UNIX)
            entry.isLink = S_ISLNK(attributes >> 16);
        m_entries.push_back(entry);
    }
    return true;
}

bool ZipReader::Extract(std::size_t index, const QString& path)
{
    if (!m_archive || index >= m_entries.size())
        return false;
    zip_file_t* in = zip_fopen_index(m_archive, index, 0);
    if (!in) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_archive));
        return false;
    }
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly);
    uint64_t total = 0;
    char buffer[65536];
    while (ok) {
        const zip_int64_t got = zip_fread(in, buffer, sizeof buffer);
        if (got < 0) {
            m_error = QString::fromLocal8Bit(zip_file_strerror(in));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        total += uint64_t(got);
        // An entry longer than it claims is damaged; its claim bounds what is written.
        if (total > m_entries[index].size || out.write(buffer, got) != got) {
            ok = false;
            break;
        }
    }
    zip_fclose(in);
    // The total also catches an entry that ends early: one claiming 100 bytes but giving 60 is not
    // committed, and whatever stood at path stays as it was.
    ok = ok && total == m_entries[index].size && out.commit();
    if (!ok) {
        out.cancelWriting();
        if (m_error.isEmpty())
            m_error = path;
    }
    return ok;
}
