#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The one writer family of the system, in plain C++ so that the engines and the Qt programs
// share it. A file is written to a temporary beside it; every write and the final sync are
// checked, and only then is the temporary renamed over the target and the folder synced. A
// link standing where the target is gets replaced by the file; its target is never written.

namespace veks::files {

// Test seam: faults injected into every write, sync and rename of this family, as a full disk,
// a failing disk or a failing rename would cause them. A negative count never fails.
struct FaultPlan {
    long long bytesLeft = -1;   // bytes that still reach the disk; then writes fail (no space)
    int renamesLeft = -1;       // renames that still succeed; then they fail
    int syncsLeft = -1;         // syncs that still succeed; then they fail
};
void SetFaultPlan(const FaultPlan& plan);

// Writes all bytes to a descriptor, through the seam; false on the first failed write.
bool WriteAll(int fd, const void* data, std::size_t size);
// Renames and syncs the target's folder, through the seam.
bool RenameDurably(const std::string& from, const std::string& to);
bool SyncFolderOf(const std::string& path);

// A file written whole and then committed over its target.
class FileReplacer {
public:
    explicit FileReplacer(const std::string& path);
    ~FileReplacer();   // a replacement not committed leaves the old file
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    bool good() const { return m_fd >= 0 && m_error.empty(); }
    bool write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Permission bits of the new file (by default those of the file it replaces).
    void setMode(unsigned mode);
    // Syncs and closes the temporary; false (temporary removed) on any error.
    bool stage();
    // Stages when not yet staged, then renames it over the target (or, inside a commit
    // set, leaves it staged). False, with the old file kept, on any error.
    bool commit();
    void discard();
    // "<path>: <reason>" of the first failure.
    const std::string& error() const { return m_error; }
    const std::string& path() const { return m_path; }
    int descriptor() const { return m_fd; }

private:
    void fail(const char* what);

    std::string m_path;
    std::string m_temporary;
    std::string m_error;
    int m_fd = -1;
};

bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// Copies a regular file with its permissions through a temporary and a rename; a missing
// source copies nothing.
bool CopyWhole(const std::string& source, const std::string& target, std::string* error = nullptr);

// Opens a file that grows while it is written (a log, a result the monitor watches): a link
// standing there is removed first and never followed. -1 on failure.
int OpenGrowing(const std::string& path, bool append = false);

// A set of files replaced as one (a project save). While a set is open in this process every
// replacement of the family is staged beside its target instead of renamed. Commit writes a
// journal naming every staged file, renames them in order and removes the journal; a process
// killed midway leaves the journal, which RecoverCommit finishes. A set with a failed file
// commits nothing.
class CommitSet {
public:
    // journal: the journal file; base: the folder the journal names its files from.
    CommitSet(std::string journal, std::string base);
    ~CommitSet();   // a set not committed is rolled back
    CommitSet(const CommitSet&) = delete;
    CommitSet& operator=(const CommitSet&) = delete;

    // Every staged file in order; false (nothing replaced, staged files removed) on an error.
    bool commit();
    void rollBack();
    // Files that could not be staged, and the reason of the first failure.
    const std::vector<std::string>& failed() const { return m_failed; }

    static CommitSet* active();
    void staged(const std::string& target, const std::string& temporary);
    void failedFile(const std::string& target);

private:
    std::string m_journal;
    std::string m_base;
    std::vector<std::pair<std::string, std::string>> m_staged;   // target, temporary
    std::vector<std::string> m_failed;
    bool m_open = true;
};

// Finishes the set an interrupted commit left behind; true when there was none or it was
// finished. Names in the journal that leave its base folder are ignored.
bool RecoverCommit(const std::string& journal, const std::string& base);

// An advisory lock (flock) on a lock file, held while the object lives.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Takes over the lock of other, releasing the one held before.
    void takeOver(FileLock& other);

    enum class Result { Held, HeldByOther, Unavailable };
    // Creates the lock file when needed; never waits.
    Result acquire(const std::string& path);
    void release();
    bool held() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace veks::files
