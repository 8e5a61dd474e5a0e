/*
 * Takes a file's stamp from a single stat call, so its values belong together.
 */
#include "FileStamp.h"

#include <sys/stat.h>

namespace veks::plot {

std::optional<FileStamp> FileStamp::Of(const std::string& path)
{
    struct stat st {};
    // stat follows links; a folder or device gives nothing, like a missing file.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    return stamp;
}

}  // namespace veks::plot
