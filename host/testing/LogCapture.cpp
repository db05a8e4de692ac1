/*
 * Appends what the threaded log event delivers to one mutex-guarded vector, which the queries lock
 * as well, so a test can read while other threads still log. The listener id ties attaching to
 * detaching, with 0 meaning not subscribed.
 */
#include "host/testing/LogCapture.h"

#include "host/base/Threads.h"

namespace Host::Testing {

LogCapture::LogCapture() {
    Attach();
}
LogCapture::~LogCapture() {
    Detach();
}

void LogCapture::Attach() {
    // Dropping the old subscription first keeps a second call from recording lines twice. Lines
    // already captured stay.
    Detach();
    id_ = Log::MessageReceivedThreaded().Add([this](const std::string& m, const std::string& st, LogType t) {
        std::lock_guard lock(mutex_);
        lines_.push_back({t, m, st, Threads::CurrentId()});
    });
}

void LogCapture::Detach() {
    if (id_) Log::MessageReceivedThreaded().Remove(id_);
    id_ = 0;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Messages(std::optional<LogType> type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (!type || l.type == *type) out.push_back(l.message);
    return out;
}

int LogCapture::Count(std::string_view text, std::optional<LogType> type) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if ((!type || l.type == *type) && l.message.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace Host::Testing
