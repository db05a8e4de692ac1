#include "core/Runtime/Debug/Log/LogFileWriter.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Debug/Log/LogFileSettings.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/storage/Folders.h"

namespace Qor {

namespace fs = std::filesystem;

namespace {
// Kept when the settings asset is not packaged: the settings' own default.
constexpr int kDefaultExpirationDelay = 7;

bool IsLogFileName(const std::string& name) {
    return name.size() >= 8 && name.starts_with("log-") && name.ends_with(".txt");
}

// The UTC instant a log file was created: its name's stamp, else its last write.
std::optional<Host::DateTime> CreatedAt(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    Host::DateTime stamp;
    if (Host::DateTime::TryParseExact(name.substr(4, name.size() - 8), "yyyyMMddHHmmss", stamp))
        return Host::DateTime::SpecifyKind(stamp, Host::DateTimeKind::Local).ToUniversalTime();
    std::error_code ec;
    const auto written = entry.last_write_time(ec);
    if (ec) return std::nullopt;
    const auto sys = std::chrono::file_clock::to_sys(written);
    return Host::DateTime::FromUnixTimeMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count());
}
}  // namespace

LogFileWriter::LogFileWriter(Host::ThreadPool& pool) : m_Pool(pool) {
    Init();
}

LogFileWriter::~LogFileWriter() {
    Release();
}

std::string LogFileWriter::LogFileDirectory() {
    return Host::Folders::Persistent() + "/log/";
}

std::string LogFileWriter::FileNameFor(Host::DateTime localTime) {
    return Host::Format("log-{0:yyyyMMddHHmmss}.txt", localTime);
}

void LogFileWriter::Init() {
    try {
        const std::string directory = LogFileDirectory();
        fs::create_directories(directory);
        std::string path = directory + FileNameFor(Host::DateTime::Now());
        // Appending: a second start within the same second gets the same name, and replacing the
        // file would lose the first start's lines.
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (!file) throw std::system_error(errno, std::generic_category(), "Cannot open " + path);
        m_FileStream = file;
        m_FilePath = std::move(path);
        m_Initialized = true;
    } catch (const std::exception& e) {
        Host::Log::Error(e.what());
    }
}

void LogFileWriter::Start() {
    if (!m_Initialized) {
        Host::Log::Error("Log file writer has not been initialized yet");
        return;
    }
    m_IsRunning = true;
    if (!m_TokenSource) m_TokenSource.emplace();
    const Host::CancellationToken token = m_TokenSource->Token();
    m_Performing = m_Pool.Submit([this, token] { Perform(token); }, token);
    ClearExpiredLogFiles(token);
    Host::Log::Info("Log file writer start: " + m_FilePath);
}

void LogFileWriter::Write(std::string msg) {
    if (!m_Initialized) return;
    // A completed queue refuses the line: it came after Release.
    m_WritingLogs.Add(std::move(msg));
}

void LogFileWriter::Perform(Host::CancellationToken token) {
    // The whole backlog in one take, so that logging threads rarely meet the writer at the lock;
    // each line is still written and flushed on its own. Lines taken are written even when a stop
    // comes meanwhile: they are no longer in the queue for Release to write.
    std::deque<std::string> lines;
    while (m_IsRunning) {
        if (!m_WritingLogs.TakeAll(lines, token)) return;  // released and drained, or stopped
        for (const std::string& line : lines) WriteLine(line);
        lines.clear();
    }
}

void LogFileWriter::WriteLine(const std::string& line) {
    if (!m_FileStream) return;
    // One thread at a time writes the file (the writer task, then Release once it has ended), so
    // the stream's own lock is not taken for each of the three calls.
    fwrite_unlocked(line.data(), 1, line.size(), m_FileStream);
    fputc_unlocked('\n', m_FileStream);
    // Flushed at once, so that the file holds every line up to the last if the process dies.
    fflush_unlocked(m_FileStream);
}

void LogFileWriter::ClearExpiredLogFiles(Host::CancellationToken token) {
    const std::shared_ptr<LogFileSettings> settings = LogFileSettings::Get();
    const int expirationDelay = settings ? settings->expirationDelay : kDefaultExpirationDelay;
    const std::string directory = LogFileDirectory();
    m_Cleaning = m_Pool.Submit(
        [directory, expirationDelay, token] {
            try {
                DeleteExpiredLogFiles(directory, expirationDelay, Host::DateTime::Now(), token);
            } catch (...) {
                // Another start cleans up again; nothing is lost by skipping this one.
            }
        },
        token);
}

void LogFileWriter::DeleteExpiredLogFiles(const std::string& directory, double expirationDelay, Host::DateTime now,
                                          const Host::CancellationToken& token) {
    const Host::DateTime nowUtc = now.ToUniversalTime();
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ec)) {
        if (token.IsCancellationRequested()) return;
        if (!entry.is_regular_file(ec) || !IsLogFileName(entry.path().filename().string())) continue;
        const std::optional<Host::DateTime> created = CreatedAt(entry);
        if (!created || (nowUtc - *created).TotalDays() <= expirationDelay) continue;
        if (!fs::remove(entry.path(), ec)) continue;
        if (D* d = D::I())
            DExtensions::Log(*d, "Delete expired log file: " + entry.path().generic_string(), "ClearExpiredLogFiles");
    }
}

void LogFileWriter::Stop() {
    m_IsRunning = false;
    if (m_TokenSource) m_TokenSource->Cancel();
}

void LogFileWriter::Release() {
    if (!m_Initialized.exchange(false)) return;
    // Nothing new is taken from here on; the writer task writes what is queued, then ends.
    m_WritingLogs.CompleteAdding();
    if (m_Performing.valid()) m_Performing.wait();
    if (m_Cleaning.valid()) m_Cleaning.wait();
    m_IsRunning = false;
    if (m_TokenSource) m_TokenSource->Cancel();
    // What a stopped (or never started) writer left in the queue.
    while (std::optional<std::string> line = m_WritingLogs.TryTake()) WriteLine(*line);
    std::fclose(m_FileStream);
    m_FileStream = nullptr;
}

}  // namespace Qor
