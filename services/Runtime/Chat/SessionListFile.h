// Vyn::Chat::SessionListFile: the file that keeps a chat user's session list across restarts,
// "<savePath>/sessionList_<user name>": one change a line, three URL-escaped fields split by a TAB
// (the session id, the SessionInfo as JSON or "null", the delete flag "True" or "False"), applied in
// file order. Reads take the process-wide lock shared, writes exclusively; a rewrite goes to a
// temporary file renamed into place. And SessionFileWork, which runs that file work on the host's
// pool. Any thread; the file calls belong on a worker.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "services/Runtime/Chat/SessionMap.h"

namespace Vyn::Chat {

class SessionListFile {
public:
    static constexpr const char* kFileName = "sessionList";
    // A longer file is not read (it is then rewritten from what the map holds).
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // The user's file under `savePath`; "" for a blank `savePath`. The user name's "|", "@" and "/"
    // become "_", so the name is always one file-name component.
    static std::string FilePath(const std::string& savePath, const std::string& userName);
    // One line, without its line end: an entry, or with `isDelete` a deletion ("null" for none).
    static std::string SerializeSessionInfo(const std::string& sessionId, const std::optional<SessionInfo>& info,
                                            bool isDelete);
    // Applies one line to `map`: a line without exactly three fields or with a blank session id is
    // skipped quietly, one whose JSON or flag can't be read with a log line.
    static void DeserializeSessionInfo(std::string_view line, SessionMap& map);
    // Reads the whole file into `map` under the shared lock (first removing what interrupted
    // rewrites left beside it); a file that can't be read is logged and leaves `map` as it was.
    static void UpdateSession(const std::string& path, SessionMap& map);
    // Replaces the file by one entry line per entry, through a temporary file; the caller holds
    // the exclusive lock. Throws std::runtime_error when it can't be written.
    static void Rewrite(const std::string& path, const SessionMap::Entries& entries);
    // Appends the line and a line end under the exclusive lock, creating `savePath` and the file
    // when missing (a last line a crash cut short is ended first); a failure is logged and loses
    // the line.
    static void SyncListToFile(const std::string& savePath, const std::string& path, const std::string& line);

    static std::shared_mutex& Lock();
};

// Runs the session file's work on the running host's pool (inline without one): appends one after
// another in the order they came, so a deletion never lands before the entry it removes; other
// jobs beside them. Any thread.
class SessionFileWork {
public:
    SessionFileWork();
    // Waits for what was posted.
    ~SessionFileWork();
    SessionFileWork(const SessionFileWork&) = delete;
    SessionFileWork& operator=(const SessionFileWork&) = delete;

    void Append(std::function<void()> job);
    void Run(std::function<void()> job);
    // Returns once every job posted so far has ended.
    void Wait();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace Vyn::Chat
