// The mail cache's per-run state, shared by the store and the contents (not part of the API): the
// writer's queue and thread, the crypto failure count, the folders, the box index, the held mails
// and the biggest id. Main thread, except the queue and the count, which the writer reaches too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "services/Runtime/Mail/MailCacheManager.h"

namespace Vyn::MailCacheDetail {

struct Run {
    // The writer's queue. `busy` counts tasks taken and not yet written.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<MailCacheManager::SerializeTask> tasks;
    int busy = 0;
    bool stopWriter = false;
    bool writerRunning = false;
    std::thread writer;

    std::atomic<std::int32_t> cryptoFailedCount{-1};
    // The cache key when the setting is a valid one (read once per run).
    std::optional<std::string> key;
    bool keyRead = false;

    std::string persistent;
    std::string root;
    bool directoryCreated = false;

    std::optional<BoxMailIdList> index;
    std::unordered_map<std::int64_t, MailData> mails;
    std::int64_t biggestMailId = 0;

    // Writes what is still queued, then lets the writer go.
    void OnHostQuit();
};

// The running host's state (made on first use on the main thread); null without a host.
std::shared_ptr<Run> TheRun();

void Info(std::string_view message);
void Error(std::string_view message);

}  // namespace Vyn::MailCacheDetail
