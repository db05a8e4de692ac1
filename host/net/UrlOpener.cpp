/*
 * Checks an address, then either hands it to a recording handler or spawns the desktop's opener
 * for it. The recorder and the list of child processes share one mutex. Each Open that starts a
 * child also reaps earlier ones that have finished, so no thread has to wait for them.
 */
#include "host/net/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "host/base/Log.h"

extern char** environ;

namespace Host {

namespace {
struct Recorder {
    std::mutex mutex;
    UrlOpener::Handler handler;
    bool on = false;
    // Openers started and not yet reaped.
    std::vector<pid_t> running;
};
Recorder& R() {
    static Recorder recorder;
    return recorder;
}
}  // namespace

bool UrlOpener::IsOpenableUrl(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    // With a signed char, UTF-8 bytes from 0x80 up would be negative and count as control
    // characters.
    for (const unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

void UrlOpener::SetRecorder(Handler handler) {
    std::lock_guard lock(R().mutex);
    R().on = static_cast<bool>(handler);
    R().handler = std::move(handler);
}

bool UrlOpener::IsRecording() {
    std::lock_guard lock(R().mutex);
    return R().on;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("UrlOpener: refused an address that is not http(s)");
        return false;
    }
    Handler handler;
    {
        // Copied under the lock but called outside it, so the handler may itself call Open or
        // SetRecorder without deadlocking.
        std::lock_guard lock(R().mutex);
        if (R().on) handler = R().handler;
    }
    if (handler) {
        handler(url);
        return true;
    }
    // The address is the one argument: no shell reads it.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno.
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("UrlOpener: the browser could not be started: ") + std::strerror(error));
        return false;
    }
    // The opener returns at once; finished openers are reaped at the next Open.
    std::lock_guard lock(R().mutex);
    std::erase_if(R().running, [](pid_t started) {
        int status = 0;
        // 0 means still running; the child's pid (now reaped) or -1 drops the entry.
        return waitpid(started, &status, WNOHANG) != 0;
    });
    R().running.push_back(pid);
    return true;
}

}  // namespace Host
