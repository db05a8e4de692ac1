/*
 * Keeps a chat user's session list as a log of text lines and replays it into a SessionMap.
 * SerializeSessionInfo makes a change into a line and SyncListToFile appends it; UpdateSession
 * later feeds the lines in order to DeserializeSessionInfo, so a line acts on what earlier ones
 * left. Rewrite shortens the log to one line per entry. SessionFileWork schedules jobs and counts
 * them, so that its destructor can wait for them.
 */
#include "services/Runtime/Chat/SessionListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/base/ThreadPool.h"
#include "host/loop/EngineContext.h"
#include "host/net/WebRequest.h"
#include "host/storage/AtomicFile.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}

// The platform's line end on the phone.
constexpr char kLineEnd = '\n';

// "True" or "False" in any letter case, blanks around allowed.
bool ParseFlag(const std::string& text) {
    const std::string flag = Host::TextUtil::ToLowerInvariant(Host::TextUtil::Trim(text));
    if (flag == "true") return true;
    if (flag == "false") return false;
    // Caught in DeserializeSessionInfo, where it costs that one line and not the rest of the file.
    throw std::invalid_argument("String '" + text + "' was not recognized as a valid Boolean.");
}

// Writes the whole text to the descriptor.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // write may take only part of the text, so the loop goes on with what is left: of 10 bytes
        // with 4 taken, 6 go into the next round. After EINTR nothing was taken and the same bytes
        // are tried again.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "write");
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string SessionListFile::FilePath(const std::string& savePath, const std::string& userName) {
    if (Host::TextUtil::IsNullOrWhiteSpace(savePath)) return {};
    std::string name = userName;
    for (char& c : name)
        if (c == '|' || c == '@' || c == '/') c = '_';
    // "/a" and "/a/" give the same path: for the user "u@x" both end in "/a/sessionList_u_x".
    return savePath + (savePath.back() == '/' ? "" : "/") + kFileName + "_" + name;
}

std::string SessionListFile::SerializeSessionInfo(const std::string& sessionId, const std::optional<SessionInfo>& info,
                                                  bool isDelete) {
    using Host::WebRequest;
    const std::string json = info ? Wire::Dump(info->ToJsonObject()) : std::string("null");
    // Escaping keeps tabs and line ends out of the fields, so the raw TAB can split them and one
    // change stays one line.
    return WebRequest::EscapeFormText(sessionId) + "\t" + WebRequest::EscapeFormText(json) + "\t" +
           WebRequest::EscapeFormText(isDelete ? "True" : "False");
}

void SessionListFile::DeserializeSessionInfo(std::string_view line, SessionMap& map) {
    const auto fields = Host::TextUtil::Split(line, U'\t', Host::TextUtil::SplitOptions::None, 3);
    if (fields.size() != 3) return;
    std::string id;
    std::optional<SessionInfo> info;
    bool isDelete = false;
    // All three fields are parsed before the map is touched, so a line that fails halfway changes
    // nothing.
    try {
        using Host::WebRequest;
        id = WebRequest::UnescapeFormText(fields[0]);
        const Wire::Json json = Wire::Parse(WebRequest::UnescapeFormText(fields[1]));
        if (!json.is_null()) {
            if (!json.is_object()) throw ChatWireError("the session entry is no JSON object");
            info = SessionInfo::FromJsonObject(json);
        }
        isDelete = ParseFlag(WebRequest::UnescapeFormText(fields[2]));
    } catch (const std::exception& e) {
        Log(std::string("deserialize sessionInfo fail! exception:") + e.what());
        return;
    }
    if (Host::TextUtil::IsNullOrWhiteSpace(id)) return;
    if (!isDelete) {
        // Apply and not Set, so that a line with an older message can't replace a newer one. A
        // null entry without the delete flag changes nothing.
        if (info) map.Apply(id, *info);
    } else {
        map.Remove(id);
    }
}

void SessionListFile::UpdateSession(const std::string& path, SessionMap& map) {
    Log("chat=>UpdateSession");
    {
        // Removing leftovers needs the lock exclusively, because a temporary may belong to a
        // rewrite still under way. The scope ends before the shared lock is taken: one thread may
        // not hold a std::shared_mutex both ways.
        std::unique_lock lock(Lock());
        Host::RemoveStaleTemporaries(path);
    }
    std::shared_lock lock(Lock());
    try {
        std::string error;
        const std::optional<std::string> text = Host::ReadWholeFile(path, kMaxFileBytes, &error);
        if (!text) throw std::runtime_error(error);
        std::string_view rest = *text;
        while (!rest.empty()) {
            const std::size_t end = rest.find(kLineEnd);
            // For a last line without a line end, `end` is npos and substr takes all that is left,
            // so "a\nb" is handled as "a", then "b", and the loop breaks.
            DeserializeSessionInfo(rest.substr(0, end), map);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    } catch (const std::exception& e) {
        Log(std::string("chat<=UpdateSession error: ") + e.what());
        return;
    }
    Log("chat<=UpdateSession");
}

void SessionListFile::Rewrite(const std::string& path, const SessionMap::Entries& entries) {
    std::string text;
    for (const auto& [id, info] : entries) {
        // The delete flag is false throughout: a removed session is simply not among the entries
        // and needs no line of its own.
        text += SerializeSessionInfo(id, info, false);
        text += kLineEnd;
    }
    std::string error;
    if (!Host::WriteFileAtomically(path, text, &error, 0600)) throw std::runtime_error(error);
}

void SessionListFile::SyncListToFile(const std::string& savePath, const std::string& path, const std::string& line) {
    try {
        // FilePath gives "" for a blank save path; that case ends here, before any directory is
        // made.
        if (Host::TextUtil::IsNullOrWhiteSpace(path)) throw std::invalid_argument("The session list file has no path.");
        std::filesystem::create_directories(savePath);
        // Taken before the file is opened, so a rewrite can't rename a new file into place while
        // this descriptor still points to the old one. It also keeps the last byte read below true
        // until the append.
        std::unique_lock lock(Lock());
        // The list names whom the player talks with: the owner's alone, an older version's file too.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
        ::fchmod(fd, 0600);
        try {
            // A line cut short by a crash is ended first, so that it stands alone (and is skipped
            // on reading) instead of running into this one.
            char last = kLineEnd;
            // This only measures the size; O_APPEND puts the write at the end anyway. An empty
            // file leaves `last` a line end, so it gets no blank first line, while one ending in
            // "Fal" gets a line end before the new line.
            const off_t size = ::lseek(fd, 0, SEEK_END);
            if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1)
                throw std::system_error(errno, std::generic_category(), "read " + path);
            WriteAll(fd, (last == kLineEnd ? std::string() : std::string(1, kLineEnd)) + line + kLineEnd);
            // The line is on the disk before the next one is taken.
            if (::fsync(fd) != 0) throw std::system_error(errno, std::generic_category(), "fsync");
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    } catch (const std::exception& e) {
        Log(Host::Format("chat...SyncListToFile ex:{0}", std::string(e.what())));
    }
}

std::shared_mutex& SessionListFile::Lock() {
    // Process-wide: the session files it guards are the same for every host of the process.
    static std::shared_mutex lock;
    return lock;
}

// ---- SessionFileWork ----

struct SessionFileWork::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> appends;
    // True while a drain loop is posted or running. There is at most one, which is what keeps the
    // appends in order.
    bool draining = false;
    // Jobs accepted and not yet ended, queued appends included.
    int running = 0;

    void Finished() {
        std::lock_guard lock(mutex);
        if (--running == 0) idle.notify_all();
    }
};

namespace {

// Runs `job` on the host's pool, or here when there is none or it is shut down.
void Post(std::function<void()> job) {
    Host::EngineContext* engine = Host::EngineContext::Current();
    Host::ThreadPool* pool = engine ? engine->pool() : nullptr;
    // When the pool refuses the job, it runs on the calling thread and has ended by the time Post
    // returns.
    if (!pool || !pool->Post(job)) job();
}

// Stops whatever a job throws, so that the Finished call after it is reached; a missed one would
// leave Wait blocked for good.
void Guarded(const std::function<void()>& job) {
    try {
        job();
    } catch (...) {
        LogError("chat session file work failed: " + Host::CaughtException::Current().message);
    }
}

}  // namespace

SessionFileWork::SessionFileWork() : shared_(std::make_shared<Shared>()) {}

SessionFileWork::~SessionFileWork() {
    Wait();
}

void SessionFileWork::Append(std::function<void()> job) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->appends.push_back(std::move(job));
        ++shared_->running;
        // The running loop will reach the new job: it clears `draining` only under this mutex and
        // with the queue empty, so no job falls between the two.
        if (shared_->draining) return;
        shared_->draining = true;
    }
    // Posted with the mutex released, because Post may run the loop right here and the loop locks
    // it again. The lambda holds the shared state itself, not `this`.
    Post([shared = shared_] {
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard lock(shared->mutex);
                if (shared->appends.empty()) {
                    shared->draining = false;
                    return;
                }
                next = std::move(shared->appends.front());
                shared->appends.pop_front();
            }
            // Runs without the mutex, so other threads can queue more appends meanwhile.
            Guarded(next);
            shared->Finished();
        }
    });
}

void SessionFileWork::Run(std::function<void()> job) {
    {
        std::lock_guard lock(shared_->mutex);
        // Counted before it is posted, so a Wait that follows can't miss it.
        ++shared_->running;
    }
    Post([shared = shared_, job = std::move(job)] {
        Guarded(job);
        shared->Finished();
    });
}

void SessionFileWork::Wait() {
    std::unique_lock lock(shared_->mutex);
    // Not to be called from inside a job: that job is counted too, so the count could never reach
    // zero.
    shared_->idle.wait(lock, [this] { return shared_->running == 0; });
}

}  // namespace Vyn::Chat
