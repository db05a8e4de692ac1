/*
 * Appends the body of a download to a local file and keeps count of the bytes held, the expected
 * total and the speed. The constructor opens the file, asks the request for the rest and installs
 * a body handler that feeds the chunks to Core::Receive; OnFrame carries the counts to the
 * listeners and ends the transfer through CompleteContent. Both sides share Core: fileMutex covers
 * the open file, timing covers the speed figures, and the running sizes and flags are atomics.
 * Closing sets the file pointer to null, and from then on Receive refuses data.
 */
#include "resources/Runtime/Download/DownloadHandlerFileRange.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/loop/Time.h"
#include "host/net/WebRequest.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Download/RetrieveResult.h"

namespace Qor::ResourceManagement {

namespace {

// Seconds of the host's real-time clock (readable from any thread).
double Now() {
    return static_cast<double>(Host::Time::RealtimeMilliseconds()) / 1000.0;
}

std::int32_t SystemCodeOf(int error) {
    if (error == ENOSPC) return HResult::ERROR_DISK_FULL;
#ifdef EDQUOT
    if (error == EDQUOT) return HResult::ERROR_HANDLE_DISK_FULL;
#endif
    return HResult::E_FAIL;
}

// Accepts digits only, so a sign, a space or an empty text is refused with the reason in `why`.
// Twenty digits are allowed because 18446744073709551615, the largest 64-bit value, has twenty;
// 99999999999999999999 passes too and is caught by the range check.
std::optional<std::uint64_t> ParseLength(const std::string& text, std::string& why) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        why = "not a decimal number";
        return std::nullopt;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
    // be taken for this number's.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        why = "too large";
        return std::nullopt;
    }
    return value;
}

void LogSpeed(double bytesPerSecond) {
    if (D* d = D::I())
        DExtensions::Log(*d,
                         "download speed = " + std::to_string(DownloadUtil::RoundSpeedInKbs(bytesPerSecond)) + " KB/S",
                         "ReceiveData");
}

}  // namespace

struct DownloadHandlerFileRange::Core {
    std::string localPath;
    std::shared_ptr<DownloadBuffer> buffer;
    // Length of the file when it was opened: the start of the range request, and the part added to
    // the answer's length. Set before the body handler exists and not changed afterwards, so it
    // needs no lock.
    std::uint64_t localFileSize = 0;
    std::atomic<std::uint64_t> maxFileSize{0};

    std::mutex fileMutex;  // the file between the writer and the closer
    std::FILE* file = nullptr;

    std::atomic<std::uint64_t> fileSize{0};
    std::atomic<std::uint64_t> curFileSize{0};
    std::atomic<std::int32_t> errorCode{0};
    std::atomic<bool> capPassed{false};

    mutable std::mutex timing;  // the fields below
    double startTime = 0;
    double lastTime = 0;
    double downloadTime = 0;
    double lastDataSize = 0;
    double downloadSpeed = 0;

    // Takes fileMutex first and timing second; Receive lets go of fileMutex before it takes
    // timing, so the two cannot deadlock. A second call finds no file and only sets the speed to 0
    // again.
    void Close() {
        std::lock_guard lock(fileMutex);
        if (file) {
            std::fflush(file);
            std::fclose(file);
            file = nullptr;
        }
        std::lock_guard times(timing);
        downloadSpeed = 0;
    }

    bool Receive(std::span<const std::uint8_t> data, long status) {
        if (data.empty() || status >= 401) {
            D::Error("Receive data error, length: " + std::to_string(data.size()) +
                     " response code: " + std::to_string(status));
            return false;
        }
        std::uint64_t held = 0;
        {
            std::lock_guard lock(fileMutex);
            if (!file) return false;
            held = curFileSize.load();
            const std::uint64_t cap = maxFileSize.load();
            // The first test keeps `cap - held` from wrapping round when the file is already
            // longer than the cap. With a cap of 100 and 90 bytes held, a chunk of 10 is written
            // and one of 11 is refused whole.
            if (cap > 0 && (held > cap || data.size() > cap - held)) {
                capPassed = true;
                D::Error("Download " + localPath + " passed its cap of " + std::to_string(cap) + " bytes");
                return false;
            }
            // Flushing after each chunk brings a write error out here, while the chunk can still
            // be refused, and not at the close.
            if (std::fwrite(data.data(), 1, data.size(), file) != data.size() || std::fflush(file) != 0) {
                errorCode = SystemCodeOf(errno);
                D::Error("Cannot write " + localPath + ": " + std::strerror(errno));
                return false;
            }
            held += data.size();
            curFileSize = held;
        }
        const double now = Now();
        std::lock_guard lock(timing);
        downloadTime = now - startTime;
        // The speed covers the time since the last measurement, at least one second. Going from
        // 1,000,000 bytes to 3,000,000 in 2 seconds gives 1,000,000 bytes a second, and the next
        // measurement starts from there.
        if (now - lastTime >= 1.0) {
            downloadSpeed = (static_cast<double>(held) - lastDataSize) / (now - lastTime);
            LogSpeed(downloadSpeed);
            lastTime = now;
            lastDataSize = static_cast<double>(held);
        } else if (const std::uint64_t total = fileSize.load(); total > 0 && held >= total) {
            // The last chunk: its speed counts though less than a second has passed.
            if (now > lastTime) downloadSpeed = (static_cast<double>(held) - lastDataSize) / (now - lastTime);
            LogSpeed(downloadSpeed);
        }
        return true;
    }
};

// Opening for append creates a missing file and keeps an existing one, whose length becomes the
// start of the range: 500 bytes on disk give "bytes=500-". A failed open throws nothing; it is
// logged and kept in the error code, and the first chunk then finds no file and is refused.
DownloadHandlerFileRange::DownloadHandlerFileRange(std::string path, Host::WebRequest* request,
                                                   std::shared_ptr<DownloadBuffer> buffer)
    : core_(std::make_shared<Core>()), m_EngrelWebRequest(request) {
    Core& core = *core_;
    core.localPath = std::move(path);
    core.buffer = buffer ? std::move(buffer) : std::make_shared<DownloadBuffer>(kDefaultBufferBytes);
    core.maxFileSize = Host::WebRequest::DefaultMaxFileBytes();
    core.file = std::fopen(core.localPath.c_str(), "ab");
    if (core.file) {
        const long end = std::ftell(core.file);
        core.localFileSize = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    } else {
        core.errorCode = SystemCodeOf(errno);
        D::Error("Cannot open " + core.localPath + ": " + std::strerror(errno));
    }
    core.curFileSize = core.localFileSize;
    reportedSize_ = core.localFileSize;
    core.startTime = core.lastTime = Now();
    if (request) {
        request->SetRequestHeader("Range", "bytes=" + std::to_string(core.localFileSize) + "-");
        // Each chunk goes to the file in pieces of at most the receive buffer's capacity, copied
        // through it as the transfer hands them over.
        request->SetBodyHandler([core = core_](std::span<const std::uint8_t> bytes) {
            DownloadBuffer& receive = *core->buffer;
            const std::size_t room = std::max<std::size_t>(receive.Capacity(), 1);
            // With a buffer of 1 MiB a chunk of 2.5 MiB is written as 1, 1 and 0.5 MiB. A buffer
            // of no capacity gives a room of 1, and the bytes then go to Receive directly, one at
            // a time.
            while (!bytes.empty()) {
                const std::size_t n = std::min(room, bytes.size());
                if (receive.Capacity() >= n) {
                    std::memcpy(receive.Data.data(), bytes.data(), n);
                    if (!core->Receive({receive.Data.data(), n}, 200)) return false;
                } else if (!core->Receive(bytes.first(n), 200)) {
                    return false;
                }
                bytes = bytes.subspan(n);
            }
            return true;
        });
        // The lane captures `this`, so it must be gone before the handler is; CompleteContent
        // removes it, on the destructor's path too.
        lane_ = Host::MainThreadQueue::AddLane([this] { OnFrame(); });
    }
}

DownloadHandlerFileRange::~DownloadHandlerFileRange() {
    ManualDispose();
}

void DownloadHandlerFileRange::SetMaxFileSize(std::uint64_t bytes) {
    core_->maxFileSize = bytes > 0 ? bytes : Host::WebRequest::DefaultMaxFileBytes();
}

// Each frame: the answer's headers once they are there, then the length held when it grew, and
// the end of the transfer.
void DownloadHandlerFileRange::OnFrame() {
    Host::WebRequest* request = m_EngrelWebRequest;
    if (!request) return;
    if (!contentHeaderReceived_ && request->ResponseHeadersComplete() && request->ResponseCode() < 300)
        ReceiveContentLength(0, request->GetResponseHeader("Content-Length"));
    const std::uint64_t size = core_->curFileSize.load();
    // Growth is raised before the IsDone check below, since CompleteContent removes the lane and
    // with it this call.
    if (size != reportedSize_) {
        reportedSize_ = size;
        const auto listeners = DownloadedSizeUpdateEvent;
        for (const auto& listener : listeners)
            if (listener) listener(size);
    }
    if (request->IsDone()) CompleteContent();
}

void DownloadHandlerFileRange::ReceiveContentLength(std::uint64_t reportedLength,
                                                    const std::optional<std::string>& contentLength) {
    // The header counts only the bytes of this answer, so the part held before is added below: 500
    // held and a header of "700" give 1200. A header that is no number leaves `reportedLength` in
    // place.
    std::uint64_t length = reportedLength;
    if (contentLength) {
        std::string why;
        if (const auto parsed = ParseLength(*contentLength, why)) {
            length = *parsed;
        } else {
            D::Error("获取文件长度失败,contentLengthStr:" + *contentLength + ", " + why + "\r\n");
        }
    }
    Core& core = *core_;
    // A length past what 64 bits hold with the bytes held counts as unknown.
    core.fileSize = length > UINT64_MAX - core.localFileSize ? 0 : length + core.localFileSize;
    {
        const double now = Now();
        std::lock_guard lock(core.timing);
        core.downloadTime += now - core.lastTime;
        core.lastDataSize = static_cast<double>(core.curFileSize.load());
    }
    contentHeaderReceived_ = true;
    const auto listeners = StartDownloadEvent;
    for (const auto& listener : listeners)
        if (listener) listener();
}

bool DownloadHandlerFileRange::ReceiveData(std::span<const std::uint8_t> data, long status) {
    return core_->Receive(data, status);
}

// Reached from OnFrame at the end and again from ManualDispose, so its steps tolerate being
// repeated. The file is closed before it is removed, which also shuts out a chunk still on its
// way.
void DownloadHandlerFileRange::CompleteContent() {
    core_->Close();
    // Nothing of a file that passed its cap is kept.
    if (core_->capPassed) {
        std::error_code ec;
        std::filesystem::remove(core_->localPath, ec);
    }
    if (lane_) {
        Host::MainThreadQueue::RemoveLane(lane_);
        lane_ = 0;
    }
}

void DownloadHandlerFileRange::ManualDispose() {
    CompleteContent();
    m_EngrelWebRequest = nullptr;
}

float DownloadHandlerFileRange::Speed() const {
    std::lock_guard lock(core_->timing);
    return DownloadUtil::RoundSpeedInKbs(core_->downloadSpeed);
}

float DownloadHandlerFileRange::SpeedAvg() const {
    std::lock_guard lock(core_->timing);
    const double time = core_->downloadTime;
    return time > 0 ? DownloadUtil::RoundSpeedInKbs(static_cast<double>(core_->curFileSize.load()) / time) : 0.0f;
}

// The division runs in double, as a float cannot hold large byte counts exactly; 300 bytes of 1200
// give 0.25.
float DownloadHandlerFileRange::DownloadProgress() const {
    const std::uint64_t total = core_->fileSize.load();
    return total == 0 ? 0.0f
                      : static_cast<float>(static_cast<double>(core_->curFileSize.load()) / static_cast<double>(total));
}

std::uint64_t DownloadHandlerFileRange::FileSize() const {
    return core_->fileSize.load();
}

std::uint64_t DownloadHandlerFileRange::DownloadedSize() const {
    return core_->curFileSize.load();
}

const std::string& DownloadHandlerFileRange::LocalPath() const {
    return core_->localPath;
}

float DownloadHandlerFileRange::DownloadTime() const {
    std::lock_guard lock(core_->timing);
    return static_cast<float>(core_->downloadTime);
}

std::int32_t DownloadHandlerFileRange::ErrorCode() const {
    return core_->errorCode.load();
}

bool DownloadHandlerFileRange::SizeCapPassed() const {
    return core_->capPassed.load();
}

}  // namespace Qor::ResourceManagement
