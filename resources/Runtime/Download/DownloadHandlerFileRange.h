// Qor::ResourceManagement::DownloadHandlerFileRange: a resumable download into a file that the
// handler writes itself. It opens the file for appending, asks the request for the bytes from the
// file's end on ("Range: bytes=N-") and appends every chunk of the answer's body as it arrives, on
// the transfer's thread. Its events reach the main thread: each frame a lane of the host's
// main-thread queue raises StartDownloadEvent once the answer's headers are there and
// DownloadedSizeUpdateEvent with the latest length when it grew (sizes that came within one frame
// are one event). Construct it before the request is sent and keep it until the request is done.
// The file is capped (SetMaxFileSize): the chunk that would pass the cap is refused, which fails
// the request. Main thread, but for ReceiveData, which runs on the transfer's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/routine/MainThreadQueue.h"
#include "resources/Runtime/Download/DownloadBufferPool.h"

namespace Host {
class WebRequest;
}

namespace Qor::ResourceManagement {

class DownloadHandlerFileRange {
public:
    static constexpr long ErrorRangeNotSatisfiable = 416;
    // The receive buffer made when the caller gives none.
    static constexpr std::size_t kDefaultBufferBytes = 1u << 20;

    // `request` may be null (the handler is then fed by hand, as a test or a fuzzer does). The
    // receive buffer bounds the chunks ReceiveData is handed at once.
    DownloadHandlerFileRange(std::string path, Host::WebRequest* request,
                             std::shared_ptr<DownloadBuffer> buffer = nullptr);
    ~DownloadHandlerFileRange();
    DownloadHandlerFileRange(const DownloadHandlerFileRange&) = delete;
    DownloadHandlerFileRange& operator=(const DownloadHandlerFileRange&) = delete;

    // Raised on the main thread.
    std::vector<std::function<void()>> StartDownloadEvent;
    std::vector<std::function<void(std::uint64_t size)>> DownloadedSizeUpdateEvent;

    // The whole file's length past which no byte is written (the bytes held before included);
    // 0 takes the host's default cap of downloads to files. Before the data comes.
    void SetMaxFileSize(std::uint64_t bytes);

    // The answer's length became known: `reportedLength`, replaced by the "Content-Length" header
    // when that reads as a number. Main thread.
    void ReceiveContentLength(std::uint64_t reportedLength, const std::optional<std::string>& contentLength);
    // Appends one chunk; false refuses it (no bytes, the status 401 or above, a write error, the
    // cap passed). Any thread, one at a time.
    bool ReceiveData(std::span<const std::uint8_t> data, long status);
    // The transfer ended: the file is flushed and closed.
    void CompleteContent();

    // Kilobytes a second, truncated to two decimals: the last measured speed, and the average.
    float Speed() const;
    float SpeedAvg() const;
    // The share of the file held, 0 while its length is unknown.
    float DownloadProgress() const;
    std::uint64_t FileSize() const;
    std::uint64_t DownloadedSize() const;
    const std::string& LocalPath() const;
    float DownloadTime() const;
    // The system code of a failed write (HResult), 0 while none failed.
    std::int32_t ErrorCode() const;
    bool ContentHeaderReceived() const { return contentHeaderReceived_; }
    // The chunk that would have passed the cap came.
    bool SizeCapPassed() const;

    // Closes the file (also the destructor); the lane stops.
    void ManualDispose();
    void Dispose() { ManualDispose(); }

private:
    // What the transfer's thread shares with the main thread; the request's body handler holds it
    // too, so a chunk that comes after the handler has gone finds a closed file.
    struct Core;
    void OnFrame();

    std::shared_ptr<Core> core_;
    Host::WebRequest* m_EngrelWebRequest;
    Host::MainThreadQueue::LaneId lane_ = 0;
    bool contentHeaderReceived_ = false;
    std::uint64_t reportedSize_ = 0;  // the last size raised
};

}  // namespace Qor::ResourceManagement
