// Qor::LogFileWriter: one run's log file. Any thread hands it finished lines; one pool task writes
// and flushes them one at a time, so that logging threads never wait for the disk. Created,
// started and released on the main thread; Write from any thread.
#pragma once

#include <atomic>
#include <cstdio>
#include <future>
#include <optional>
#include <string>

#include "host/base/BlockingQueue.h"
#include "host/base/CancellationToken.h"
#include "host/base/DateTime.h"
#include "host/base/ThreadPool.h"

namespace Qor {

class LogFileWriter {
public:
    // Opens "<persistent>/log/log-<yyyyMMddHHmmss>.txt" for the current local time; the pool runs
    // the writer task and the clean-up and must outlive this writer. On failure the error goes to
    // the engine log and the writer stays uninitialised.
    explicit LogFileWriter(Host::ThreadPool& pool);
    // Releases the writer (see Release).
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Starts the writer task and the clean-up of expired log files.
    void Start();
    // Queues one record; ignored when uninitialised or released.
    void Write(std::string msg);
    // Ends the writer task; lines still queued are written by Release.
    void Stop();
    // Writes every line queued so far, ends the writer task and closes the file. A released
    // writer is not started again.
    void Release();

    bool IsRunning() const { return m_IsRunning.load(); }
    // Full path of this run's file, "/" as separator; empty when uninitialised.
    const std::string& FilePath() const { return m_FilePath; }
    static std::string LogFileDirectory();

    // "log-<yyyyMMddHHmmss>.txt" for a local time.
    static std::string FileNameFor(Host::DateTime localTime);
    // Deletes the log files of `directory` older than `expirationDelay` days, as of `now` (local).
    // The age of a file is read from the stamp in its name (the local time it was created), or from
    // its last write when the name carries none. Stops early when `token` is cancelled.
    static void DeleteExpiredLogFiles(const std::string& directory, double expirationDelay, Host::DateTime now,
                                      const Host::CancellationToken& token = {});

private:
    void Init();
    void Perform(Host::CancellationToken token);
    void ClearExpiredLogFiles(Host::CancellationToken token);
    void WriteLine(const std::string& line);

    Host::ThreadPool& m_Pool;
    std::atomic<bool> m_IsRunning{false};
    std::string m_FilePath;
    std::FILE* m_FileStream = nullptr;
    Host::BlockingQueue<std::string> m_WritingLogs;
    std::atomic<bool> m_Initialized{false};
    std::optional<Host::CancellationSource> m_TokenSource;
    std::future<void> m_Performing;
    std::future<void> m_Cleaning;
};

}  // namespace Qor
