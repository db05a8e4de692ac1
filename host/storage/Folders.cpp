/*
 * Answers where the app's files live, from three paths that the setters fill and environment-based
 * defaults that stand in for those left empty. A default is worked out again at each call that
 * needs it, not stored. One mutex guards the three paths; the default functions take no lock, so
 * the getters can call them while holding it.
 */
#include "host/storage/Folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef BRASK_CONTENT_DIR
#define BRASK_CONTENT_DIR "content"
#endif

namespace Host {

namespace {
// Not recursive: a function that holds it must not call a getter or setter of Folders.
std::mutex g_mutex;
// Empty means not set, so setting an empty path brings the default back.
std::string g_persistent, g_cache, g_packaged;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
// $BRASK_CONTENT_DIR, or the build's content folder when unset or empty.
const char* PackagedDefault() {
    const char* v = std::getenv("BRASK_CONTENT_DIR");
    return v && *v ? v : BRASK_CONTENT_DIR;
}
std::string Home() {
    std::string h = Env("HOME");
    return h.empty() ? std::string("/tmp") : h;
}
}  // namespace

std::string Folders::Persistent() {
    std::lock_guard lock(g_mutex);
    return g_persistent.empty() ? DefaultPersistent() : g_persistent;
}
std::string Folders::TemporaryCache() {
    std::lock_guard lock(g_mutex);
    return g_cache.empty() ? DefaultTemporaryCache() : g_cache;
}
std::string Folders::Packaged() {
    std::string out;
    // The overload takes the lock; locking here as well would deadlock.
    Packaged(out);
    return out;
}
void Folders::Packaged(std::string& out) {
    std::lock_guard lock(g_mutex);
    if (g_packaged.empty())
        out.assign(PackagedDefault());
    else
        out.assign(g_packaged);
}
void Folders::SetPersistent(std::string p) {
    std::lock_guard lock(g_mutex);
    g_persistent = std::move(p);
}
void Folders::SetTemporaryCache(std::string p) {
    std::lock_guard lock(g_mutex);
    g_cache = std::move(p);
}
void Folders::SetPackaged(std::string p) {
    std::lock_guard lock(g_mutex);
    g_packaged = std::move(p);
}

std::string Folders::DefaultPersistent() {
    const std::string x = Env("XDG_DATA_HOME");
    // With XDG_DATA_HOME unset and HOME=/home/a this gives /home/a/.local/share/brask; with
    // XDG_DATA_HOME=/data it gives /data/brask.
    return (x.empty() ? Home() + "/.local/share" : x) + "/brask";
}
std::string Folders::DefaultTemporaryCache() {
    const std::string x = Env("XDG_CACHE_HOME");
    return (x.empty() ? Home() + "/.cache" : x) + "/brask";
}
std::string Folders::DefaultPackaged() {
    return PackagedDefault();
}

std::string Folders::Prepare(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return ec.message();
    // Permissions can say yes where the file system says no (read-only mounts, quotas), and no
    // where the user may write anyway; only making a file shows it.
    const std::string probe = path + "/.write-probe-" + std::to_string(::getpid());
    // Without O_EXCL, a probe left by a killed process that had the same id is opened again and
    // not taken for a failure.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::error_code(errno, std::system_category()).message();
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace Host
