/*
 * Replaces files so that a reader finds either the old content or the new, and cleans up what
 * interrupted writes leave behind. A write goes to a temporary beside the target, is flushed, and
 * is then renamed over it. The temporary's name ties it to its target, and a file lock held by the
 * writer tells a running write from an abandoned one; the cleanup functions rely on both. Changing
 * the name format or the moment the lock is released therefore affects both sides.
 */
#include "host/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>

namespace Host {

namespace {
// Shared by all threads, so two writes in one process get different counts.
std::atomic<unsigned> g_counter{0};

void SetError(std::string* error, const std::string& text) {
    // Callers may pass null when they don't want the text.
    if (error) *error = text;
}

constexpr std::string_view kTemporaryMark = ".tmp";

// The writer's process id in a temporary's name "<target>.tmp<pid>-<count>", none for another name.
std::optional<long> TemporaryOwner(std::string_view fileName, std::string_view targetName) {
    // The last mark counts, as a target's own name may contain ".tmp". For "save.json.tmp4321-17"
    // the target is "save.json", the rest "4321-17" and the result 4321. A name with nothing
    // before the mark is refused.
    const std::size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    // An empty target name accepts temporaries of any target.
    if (!targetName.empty() && fileName.substr(0, mark) != targetName) return std::nullopt;
    const std::string_view rest = fileName.substr(mark + kTemporaryMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
    long pid = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i == dash) continue;
        if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
        // Digits stop being added once the value reaches 2^40, so a long run of them cannot
        // overflow; the remaining characters are still checked. A second dash fails the digit test
        // above.
        if (i < dash && pid < (1L << 40)) pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// Digits no earlier run could have guessed, for the temporaries' names.
std::string UniqueDigits() {
    // One generator per thread, since drawing changes its state; seeded on the thread's first use.
    static thread_local std::mt19937_64 draw{std::random_device{}() ^
                                             static_cast<std::uint64_t>(
                                                 std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::to_string(draw() % 1000000000u);
}

// Flushes the folder itself: a rename or removal changes the folder's entries, which syncing the
// file does not cover. An empty path means the current folder.
bool SyncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}
}  // namespace

// On any failure the target keeps its old content. On success it is a new file with `mode` less
// the umask, not the old file's permissions, and a symbolic link at `path` is itself replaced.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error, unsigned mode) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    // An error here is not reported on its own; if the folder is missing, creating the temporary
    // fails and gives the message.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary is made here and now, exclusively: a file or link that someone left under its
    // name is never written through; another name is drawn instead.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        // Built on the full path, so the temporary lies in the target's folder and the rename
        // stays within one file system. TemporaryOwner parses this format.
        tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++g_counter) + UniqueDigits();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        // Only a taken name is worth another draw; other errors would just repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, "cannot create " + tmp + ": " + std::strerror(errno));
        return false;
    }
    // Held until the rename: a temporary whose lock can be taken belongs to no running write (the
    // system drops the lock of a killed process, whatever its process id becomes).
    ::flock(fd, LOCK_EX);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
        // other 6. Empty data skips the loop and leaves an empty file.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot write " + tmp + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (::fsync(fd) != 0) {
        SetError(error, "cannot flush " + tmp + ": " + std::strerror(errno));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path + ": " + std::strerror(errno));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    // The new file is already in place, so the outcome here does not change the result.
    SyncFolder(target.parent_path());
    return true;
}

bool RestrictToOwner(const std::string& path) {
    // Check and change both use this descriptor, so they concern the same file even if the path is
    // replaced meanwhile. A symbolic link as the last part makes the open fail.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Mode 0644 becomes 0600 and 0755 becomes 0700; a file already without group and other bits is
    // left alone.
    const bool ok = ::fstat(fd, &info) == 0 &&
                    ((info.st_mode & 077) == 0 || ::fchmod(fd, info.st_mode & 07700) == 0);
    ::close(fd);
    return ok;
}

bool IsAtomicTemporary(std::string_view fileName, std::string_view targetName) {
    return TemporaryOwner(fileName, targetName).has_value();
}

std::size_t RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string name = target.filename().string();
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // A folder that cannot be listed counts as nothing to remove.
    if (ec) return 0;
    std::size_t removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string file = entry.path().filename().string();
        if (!TemporaryOwner(file, name)) continue;
        // A write in flight holds its temporary's lock (in this process or another); the process
        // id in the name is no test, since a killed writer's id is soon another process's.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Does not wait: a lock held elsewhere means the write is still running, and the file is
        // skipped.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code removeError;
            // If the writer renamed its temporary after the open above, the name is gone, so
            // nothing is removed or counted.
            if (fs::remove(entry.path(), removeError)) ++removed;
        }
        ::close(fd);
    }
    if (removed > 0) SyncFolder(dir);
    return removed;
}

std::size_t RemoveStaleTemporariesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    // Collects targets first, each once: "a.json.tmp12-3" and "a.json.tmp12-4" lead to a single
    // pass for "a.json".
    std::set<std::string> targets;
    std::error_code ec;
    // A listing error ends the loop without throwing, and targets found so far are still cleaned.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsAtomicTemporary(name)) targets.insert(name.substr(0, name.rfind(".tmp")));
    }
    std::size_t removed = 0;
    for (const auto& target : targets) removed += RemoveStaleTemporaries((fs::path(folder) / target).string());
    return removed;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, "cannot read " + path + ": " + ec.message());
        return std::nullopt;
    }
    // Checked before the buffer is allocated; a file of exactly `maxBytes` is accepted.
    if (size > maxBytes) {
        SetError(error, path + " is larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // Catches a file that shrank after its size was taken; bytes appended since then are not read.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        SetError(error, "short read of " + path);
        return std::nullopt;
    }
    return data;
}

}  // namespace Host
