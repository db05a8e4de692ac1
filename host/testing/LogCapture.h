// Host::Testing::LogCapture: records every engine log line (from any thread) for assertions.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Log.h"

namespace Host::Testing {

struct LogLine {
    LogType type;
    std::string message;
    std::string stackTrace;
    int threadId;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Subscribes again (the host drops every log listener when it shuts down).
    void Attach();
    void Detach();

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Messages(std::optional<LogType> type = std::nullopt) const;
    // Lines whose message contains `text` (of `type` when given).
    int Count(std::string_view text, std::optional<LogType> type = std::nullopt) const;
    bool Contains(std::string_view text, std::optional<LogType> type = std::nullopt) const {
        return Count(text, type) > 0;
    }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    ListenerId id_ = 0;
};

}  // namespace Host::Testing
