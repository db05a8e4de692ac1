// Host::WebRequest: one HTTP(S) request, run off the main thread and observed from it (poll IsDone
// from a routine, or a completion callback called at the start of a later frame). Main thread only;
// the caller owns the request, and destroying it aborts the transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/routine/AsyncOperation.h"

namespace Host {

struct WebTransfer;

enum class WebRequestState {
    NotSent,
    InProgress,
    Finished,            // a response arrived (look at ResponseCode for its meaning)
    Error,               // no usable response: see Error()
    Aborted,             // Abort() or the host shutting down
    ConnectionTimedOut,  // no connection within the connect time-out
    ProcessingTimedOut,  // not complete within SetTimeout's seconds
};
HOST_ENUM_NAMES(WebRequestState, NotSent, InProgress, Finished, Error, Aborted, ConnectionTimedOut, ProcessingTimedOut);

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// Bytes moved so far and the totals known (0 while unknown).
struct WebProgress {
    std::uint64_t downloaded = 0;
    std::uint64_t downloadTotal = 0;
    std::uint64_t uploaded = 0;
    std::uint64_t uploadTotal = 0;
    friend bool operator==(const WebProgress&, const WebProgress&) = default;
};

class WebRequest : public AsyncOperation {
public:
    using Completed = std::function<void(WebRequest&)>;
    using StateChanged = std::function<void(WebRequest&, WebRequestState)>;
    using ProgressChanged = std::function<void(const WebProgress&)>;

    // Bodies kept in memory beyond this many bytes fail the request.
    static constexpr std::size_t kDefaultMaxBodyBytes = 64u << 20;
    // A connection that takes longer than this fails with ConnectionTimedOut.
    static constexpr int kConnectTimeoutSeconds = 30;

    WebRequest(std::string url, std::string method);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static std::unique_ptr<WebRequest> Get(std::string url);
    // `body` is sent as it is (text or bytes) with the given content type.
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    static std::unique_ptr<WebRequest> Post(std::string url, std::span<const std::uint8_t> body,
                                            std::string contentType = "application/octet-stream");
    // A form field's name or value percent-encoded: every byte but letters, digits and "-._~".
    static std::string EscapeFormText(std::string_view text);
    // A form's name or value as a form reads it: "%xx" escapes decoded and "+" as a blank; an
    // escape that is not two hexadecimal digits stays as it stands.
    static std::string UnescapeFormText(std::string_view text);
    // Fields sent as "application/x-www-form-urlencoded", in the given order.
    static std::unique_ptr<WebRequest> PostForm(std::string url, const WebHeaders& fields);
    // A GET whose body goes into `path`: written to "<path>.part" and moved into place only when a
    // successful response arrived whole; on abort, time-out or failure no file is left behind and
    // a file already at `path` stays as it was.
    static std::unique_ptr<WebRequest> GetToFile(std::string url, std::string path);
    // A GET that resumes a partial file: `path` (made when missing) is appended to in place and
    // asked from its current end on ("Range: bytes=<length>-"). A 206 answer is appended; any other
    // success restarts the file at byte 0 (the server sent the whole file); the body of an error
    // status is not written. The file stays, whole or partial, whatever the outcome, unless the
    // download passed its cap (SetMaxFileBytes).
    static std::unique_ptr<WebRequest> GetAppendingToFile(std::string url, std::string path, std::uint64_t fromByte);
    // A POST whose body is read from `path` as it is sent, with its length as Content-Length and
    // no Content-Type unless one is given. A file that cannot be read fails the request.
    static std::unique_ptr<WebRequest> PostFile(std::string url, std::string path, std::string contentType = {});
    // A PUT of the file at `path`, read as it is sent, with its length as Content-Length.
    static std::unique_ptr<WebRequest> PutFile(std::string url, std::string path, std::string contentType = {});

    // The disk-full system codes a failed file write reports (ErrorSystemCode).
    static constexpr std::int32_t kErrorHandleDiskFull = -2147024857;  // quota exhausted
    static constexpr std::int32_t kErrorDiskFull = -2147024784;        // no space left
    static constexpr std::int32_t kErrorFileWrite = -2147467259;       // any other write error

    // Before Send.
    void SetRequestHeader(std::string name, std::string value);
    void SetBody(std::string body, std::string contentType);
    // The body is read from `path` while it is sent (in place of one set by SetBody); an empty
    // content type sends none.
    void SetBodyFile(std::string path, std::string contentType = {});
    void SetDownloadFile(std::string path);
    // Appends the body to `path` in place (see GetAppendingToFile); no Range header is added.
    void SetAppendFile(std::string path);
    // Each chunk of a successful (below 300) response's body goes to `handler` on the transfer's
    // worker thread, in order, instead of being kept; false refuses the chunk and fails the request.
    void SetBodyHandler(std::function<bool(std::span<const std::uint8_t>)> handler);
    // Whole seconds from Send (on the host's unscaled clock) after which the request is aborted
    // with ProcessingTimedOut; 0 (the default) never times out.
    void SetTimeout(int seconds);
    void SetMaxBodyBytes(std::size_t bytes);
    // A download to a file (SetDownloadFile, SetAppendFile) that would make the file longer than
    // this many bytes (an appended file's bytes from before included) fails with Error as soon as
    // a response announces such a length or its bytes would pass it; the file, partial or appended
    // to, is removed. 0 takes DefaultMaxFileBytes.
    void SetMaxFileBytes(std::uint64_t bytes);
    // The cap of downloads to files that set none (a setting of the run; 1 GiB unless set; 0 for
    // none).
    static constexpr std::uint64_t kDefaultMaxFileBytes = 1ull << 30;
    static std::uint64_t DefaultMaxFileBytes();
    static void SetDefaultMaxFileBytes(std::uint64_t bytes);
    // Whether a redirect is followed (the default); when not, the redirect is the response.
    void SetFollowRedirects(bool follow);
    // A PEM file of certificate authorities trusted besides the system's (a test or development
    // set of services); certificates are still verified. A file that cannot be read fails the
    // request.
    void SetExtraCaFile(std::string path);
    // Called once on the main thread, at the start of the frame after the request ended.
    void SetCompleted(Completed callback);
    // Called on the main thread at each change of State: InProgress inside Send, then the final
    // state at the start of the frame after the request ended, just before the completion. It
    // must not destroy the request.
    void SetStateChanged(StateChanged handler);
    // Called on the transfer's worker thread whenever the bytes moved or a total changed.
    void SetProgressChanged(ProgressChanged handler);

    // Starts the transfer. Without a running host the request ends at once with an error.
    void Send();
    // Stops the transfer; IsDone turns true (Aborted) once the worker has let go of it and removed
    // any partial file, at the latest by the next frame.
    void Abort();

    bool IsDone() const override;
    float Progress() const override { return DownloadProgress(); }
    WebRequestState State() const;
    // True for a response below 400.
    bool IsSuccess() const;
    // 0 until a response's headers have all arrived (see ResponseHeadersComplete).
    long ResponseCode() const;
    // The reason phrase of the status line ("Not Found"), "" when the server sent none.
    const std::string& StatusMessage() const;
    // Why the request failed ("" when it succeeded): the transfer's error, or the response's status
    // line for a response of 400 or above.
    const std::string& Error() const;

    // The body kept in memory (empty for a download to a file).
    const std::string& Text() const;
    std::span<const std::uint8_t> Data() const;
    const WebHeaders& ResponseHeaders() const;
    // The last value of a response header, compared without case; none when absent. Readable
    // while the transfer runs, as soon as the header has arrived.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // The system code of a failed file write (kErrorDiskFull, kErrorHandleDiskFull or
    // kErrorFileWrite); 0 when no write failed.
    std::int32_t ErrorSystemCode() const;
    // True once the final response's headers have all arrived (also once done).
    bool ResponseHeadersComplete() const;

    // From 0 to 1 (0 while the size is unknown, 1 once done).
    float DownloadProgress() const;
    float UploadProgress() const;
    std::uint64_t DownloadedBytes() const;
    std::uint64_t UploadedBytes() const;

    const std::string& Url() const { return url_; }
    const std::string& Method() const { return method_; }

private:
    friend class WebRequestService;
    // Published results: copied from the worker's side when the main thread looks.
    bool Publish() const;
    // Once a frame: time-out and completion callback.
    void OnFrameStart(double now);
    void Fail(WebRequestState state, std::string error);

    std::string url_;
    std::string method_;
    std::shared_ptr<WebTransfer> transfer_;
    int timeoutSeconds_ = 0;
    double sentAt_ = 0;
    bool sent_ = false;
    bool notified_ = false;
    Completed completed_;
    StateChanged stateChanged_;

    mutable bool published_ = false;
    mutable WebRequestState state_ = WebRequestState::NotSent;
    mutable long responseCode_ = 0;
    mutable std::string statusMessage_;
    mutable std::string error_;
    mutable std::int32_t systemErrorCode_ = 0;
    mutable std::string body_;
    mutable WebHeaders headers_;
};

}  // namespace Host
