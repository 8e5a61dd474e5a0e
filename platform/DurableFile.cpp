/*
 * Replaces files so that a reader finds either the old content or the new. FileReplacer writes a
 * temporary beside the target, syncs it and renames it over the target; ReplaceWhole and CopyWhole
 * are built on it. While a CommitSet is active on the thread, finished files are handed to it
 * instead, and its commit writes a journal of their names before renaming them. The next CommitSet
 * with that journal finishes or drops what was left, through RecoverCommit. Fault counts shared
 * under one mutex can make writes, syncs and renames fail on purpose.
 */
#include "DurableFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veks::files {

namespace {

std::mutex g_faultMutex;
FaultPlan g_faults;
std::atomic<bool> g_faultsArmed{false};
thread_local CommitSet* g_activeSet = nullptr;
std::atomic<unsigned> g_temporaryCount{0};

// Takes one unit of a fault count; false when the count is spent.
bool take(int FaultPlan::*count)
{
    if (!g_faultsArmed)
        return true;
    std::lock_guard lock(g_faultMutex);
    // A negative count is unlimited; a count of 2 lets two calls through and fails from the third
    // on.
    int& left = g_faults.*count;
    if (left < 0)
        return true;
    if (left == 0)
        return false;
    --left;
    return true;
}

// Bytes of a write that still reach the disk.
std::size_t allowedBytes(std::size_t size)
{
    if (!g_faultsArmed)
        return size;
    std::lock_guard lock(g_faultMutex);
    if (g_faults.bytesLeft < 0)
        return size;
    // With 10 bytes left a 16-byte write is cut to 10; the next call gets 0, which WriteAll
    // reports as a full disk.
    const auto allowed = static_cast<std::size_t>(g_faults.bytesLeft) < size
                             ? static_cast<std::size_t>(g_faults.bytesLeft)
                             : size;
    g_faults.bytesLeft -= static_cast<long long>(allowed);
    return allowed;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncDescriptor(int fd)
{
    if (!take(&FaultPlan::syncsLeft)) {
        errno = EIO;
        return false;
    }
    return ::fsync(fd) == 0;
}

std::string reason(const std::string& path, const char* what)
{
    return path + ": " + what + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
}

// A target must be a file, a link (replaced by the file) or nothing.
bool replaceable(const std::string& path)
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

int createExclusive(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool safeRelative(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t start = 0;
    // Running while start equals the size too lets a trailing slash yield an empty last part: "a/"
    // is refused, "a/b" passes.
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The name depends on the target alone, so RecoverCommit can find the staged file from the
// journal's entry.
std::string stagedName(const std::string& target)
{
    return target + ".staged~";
}

}  // namespace

void SetFaultPlan(const FaultPlan& plan)
{
    std::lock_guard lock(g_faultMutex);
    g_faults = plan;
    g_faultsArmed = plan.bytesLeft >= 0 || plan.renamesLeft >= 0 || plan.syncsLeft >= 0;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    // A write may take only part of the bytes or be interrupted by a signal; the loop goes on from
    // the first byte not yet written.
    while (size > 0) {
        const std::size_t allowed = allowedBytes(size);
        if (allowed == 0) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, p, allowed);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolderOf(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncDescriptor(fd);
    ::close(fd);
    return ok;
}

bool RenameDurably(const std::string& from, const std::string& to)
{
    if (!take(&FaultPlan::renamesLeft)) {
        errno = EIO;
        return false;
    }
    // The rename is a change in the folder, so the folder is synced as well; false can therefore
    // also mean that the new name is in place but not known to be on disk.
    return ::rename(from.c_str(), to.c_str()) == 0 && SyncFolderOf(to);
}

FileReplacer::FileReplacer(const std::string& path) : m_path(path)
{
    if (!replaceable(path)) {
        errno = 0;
        fail("not a file, cannot be replaced");
        return;
    }
    if (CommitSet::active()) {
        // A leftover of this fixed name would make the exclusive create below fail, so it is
        // removed first. The set must already be active here: a file begun earlier gets the other
        // kind of name, which recovery does not look for.
        m_temporary = stagedName(path);
        ::unlink(m_temporary.c_str());
    } else {
        m_temporary = path + ".~" + std::to_string(::getpid()) + "-"
                      + std::to_string(g_temporaryCount++);
    }
    m_fd = createExclusive(m_temporary);
    if (m_fd < 0) {
        fail("cannot be written");
        return;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat st{};
    // stat follows a link, so replacing one takes the mode of the file it points to; fchmod is not
    // subject to the umask.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
}

void FileReplacer::setMode(unsigned mode)
{
    if (m_fd >= 0)
        ::fchmod(m_fd, mode & 07777);
}

FileReplacer::~FileReplacer()
{
    discard();
}

void FileReplacer::fail(const char* what)
{
    if (m_error.empty())
        m_error = reason(m_path, what);
}

bool FileReplacer::write(const void* data, std::size_t size)
{
    if (!good())
        return false;
    if (!WriteAll(m_fd, data, size))
        fail("cannot be written");
    return good();
}

void FileReplacer::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool FileReplacer::stage()
{
    // The content must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file. The close is checked too, since it can report a late write error.
    if (good() && !syncDescriptor(m_fd))
        fail("cannot be written");
    if (m_fd >= 0 && ::close(m_fd) != 0)
        fail("cannot be written");
    m_fd = -1;
    if (m_error.empty() && !m_temporary.empty())
        return true;
    discard();
    return false;
}

bool FileReplacer::commit()
{
    CommitSet* set = CommitSet::active();
    // A file already closed by an earlier stage() passes when it has no error and still owns its
    // temporary; an open one is staged now.
    if (!(m_fd >= 0 ? stage() : m_error.empty() && !m_temporary.empty())) {
        if (set)
            set->failedFile(m_path);
        return false;
    }
    if (set) {
        // The set now owns the temporary; clearing the name keeps the destructor from deleting it.
        // True here means staged only: the target changes when the set commits.
        set->staged(m_path, m_temporary);
        m_temporary.clear();
        return true;
    }
    if (!RenameDurably(m_temporary, m_path)) {
        fail("cannot be replaced");
        discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string* error)
{
    FileReplacer file(path);
    // The result can be dropped, because a failed write is remembered and makes commit() fail.
    file.write(bytes);
    const bool ok = file.commit();
    if (!ok && error)
        *error = file.error();
    return ok;
}

bool CopyWhole(const std::string& source, const std::string& target, std::string* error)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        // A missing source counts as success and leaves the target as it is.
        if (errno == ENOENT)
            return true;
        if (error)
            *error = reason(source, "cannot be read");
        return false;
    }
    struct stat st{};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        if (error)
            *error = reason(source, "not a file");
        return false;
    }
    FileReplacer out(target);
    out.setMode(st.st_mode);
    char buffer[2048];
    bool readFailed = false;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readFailed = true;
        if (got <= 0 || !out.write(buffer, static_cast<std::size_t>(got)))
            break;
    }
    ::close(in);
    if (readFailed) {
        out.discard();
        if (error)
            *error = reason(source, "cannot be read");
        return false;
    }
    const bool ok = out.commit();
    if (!ok && error)
        *error = out.error();
    return ok;
}

int OpenGrowing(const std::string& path, bool append)
{
    struct stat st{};
    // A link is removed so that writing goes to a new file here and not to the one it points to;
    // O_NOFOLLOW refuses a link that turns up in between.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(path.c_str());
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

CommitSet::CommitSet(std::string journal, std::string base)
    : m_journal(std::move(journal)), m_base(std::move(base))
{
    if (!m_base.empty() && m_base.back() != '/')
        m_base += '/';
    // Leftovers of an earlier set are settled before this one becomes active, as both would use
    // the same journal and staged names.
    RecoverCommit(m_journal, m_base);
    g_activeSet = this;
}

CommitSet::~CommitSet()
{
    rollBack();
}

CommitSet* CommitSet::active()
{
    return g_activeSet;
}

void CommitSet::staged(const std::string& target, const std::string& temporary)
{
    for (auto& entry : m_staged) {
        if (entry.first == target) {
            entry.second = temporary;
            return;
        }
    }
    m_staged.emplace_back(target, temporary);
}

void CommitSet::failedFile(const std::string& target)
{
    m_failed.push_back(target);
}

void CommitSet::rollBack()
{
    if (!m_open)
        return;
    m_open = false;
    g_activeSet = nullptr;
    for (const auto& entry : m_staged)
        ::unlink(entry.second.c_str());
    m_staged.clear();
}

bool CommitSet::commit()
{
    if (!m_open)
        return false;
    // Deactivated first, because ReplaceWhole below would otherwise stage the journal in this set
    // instead of putting it in place.
    g_activeSet = nullptr;
    if (!m_failed.empty()) {
        rollBack();
        return false;
    }
    std::string journal = "VekS commit\n";
    const std::filesystem::path base = std::filesystem::path(m_base).lexically_normal();
    for (const auto& [target, temporary] : m_staged) {
        // With base "/d/" the target "/d/a/x.txt" is recorded as "a/x.txt"; a target outside the
        // base starts with ".." and cancels the set.
        const std::string name =
            std::filesystem::path(target).lexically_normal().lexically_relative(base).string();
        if (!safeRelative(name)) {
            m_failed.push_back(target);
            rollBack();
            return false;
        }
        journal += name + "\n";
    }
    journal += "end\n";
    std::string error;
    if (!ReplaceWhole(m_journal, journal, &error)) {
        m_failed.push_back(m_journal);
        rollBack();
        return false;
    }
    // From here the journal carries the set: what fails now is finished by the next recovery.
    m_open = false;
    bool ok = true;
    for (const auto& [target, temporary] : m_staged) {
        if (!RenameDurably(temporary, target)) {
            m_failed.push_back(target);
            ok = false;
        }
    }
    m_staged.clear();
    // The journal goes only after all the renames; if one failed it stays, so recovery can retry
    // that file.
    if (ok)
        ok = ::unlink(m_journal.c_str()) == 0 && SyncFolderOf(m_journal);
    return ok;
}

bool RecoverCommit(const std::string& journal, const std::string& base)
{
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    std::string text;
    char buffer[4096];
    constexpr std::size_t kLimit = 16 << 20;
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < kLimit;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    std::string folder = base;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<std::string> names;
    std::size_t start = 0;
    bool ended = false;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (start == 0) {
            if (line != "VekS commit")
                break;
        } else if (line == "end") {
            ended = true;
            break;
        } else if (safeRelative(line)) {
            names.push_back(line);
        }
    }
    // A journal that was not written whole was never acted on: the staged files are dropped.
    bool ok = true;
    for (const std::string& name : names) {
        const std::string target = folder + name;
        const std::string staged = stagedName(target);
        struct stat st{};
        // A staged file that is gone may have been renamed by an earlier run, so recovery can be
        // repeated after a crash midway.
        if (::lstat(staged.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // RenameDurably stands first so that one failure does not keep the remaining files from
        // being tried.
        if (ended)
            ok = RenameDurably(staged, target) && ok;
        else
            ::unlink(staged.c_str());
    }
    return ok && ::unlink(journal.c_str()) == 0 && SyncFolderOf(journal);
}

FileLock::Result FileLock::acquire(const std::string& path)
{
    release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Result::Unavailable;
    // The lock belongs to the open file, so closing the descriptor gives it up; LOCK_NB returns at
    // once when another holder has it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool other = errno == EWOULDBLOCK;
        ::close(fd);
        return other ? Result::HeldByOther : Result::Unavailable;
    }
    m_fd = fd;
    m_path = path;
    return Result::Held;
}

void FileLock::takeOver(FileLock& other)
{
    if (&other == this)
        return;
    release();
    // Ownership moves with the descriptor; leaving -1 behind keeps the other object from closing
    // it and dropping the lock.
    m_fd = std::exchange(other.m_fd, -1);
    m_path = std::move(other.m_path);
    other.m_path.clear();
}

void FileLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

}  // namespace veks::files
