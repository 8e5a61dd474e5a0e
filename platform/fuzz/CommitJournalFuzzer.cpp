// Journals of an interrupted save: recovery acts only on staged files inside its base folder.
#include "DurableFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path& Folder()
{
    static const fs::path folder = [] {
        char pattern[] = "/tmp/veks-journal-fuzz-XXXXXX";
        return fs::path(::mkdtemp(pattern));
    }();
    return folder;
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path base = Folder() / "project";
    fs::remove_all(Folder());
    Write(base / "p.file/Surface.csv.staged~", "staged");
    Write(base / "p.vek.staged~", "staged");
    Write(Folder() / "outside.staged~", "outside");
    Write(base / "p.file/Save.journal", std::string(reinterpret_cast<const char*>(data), size));
    veks::files::RecoverCommit((base / "p.file/Save.journal").string(), base.string() + "/");
    // Nothing outside the base folder is ever renamed.
    if (!fs::exists(Folder() / "outside.staged~") || fs::exists(Folder() / "outside"))
        std::abort();
    return 0;
}
