// Host::WebTransfer: the part of a web request that the transfer worker and the main thread share.
// The request fields are fixed before it is handed to the worker; the progress counters are live;
// the result fields belong to the worker until `done` is set and to the main thread after.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "host/base/EnumNames.h"
#include "host/net/WebRequest.h"

namespace Host {

enum class WebCancel { None, Abort, Timeout };
HOST_ENUM_NAMES(WebCancel, None, Abort, Timeout);

struct WebTransfer {
    // Request, fixed at Send.
    std::string url;
    std::string method;
    WebHeaders requestHeaders;
    std::optional<std::string> body;
    std::string filePath;  // empty: the body is kept in memory
    bool appendToFile = false;  // filePath is appended to in place (resumable partial file)
    // Fed every chunk of a successful response's body on the worker thread instead of keeping it.
    std::function<bool(std::span<const std::uint8_t>)> bodyHandler;
    // Read as the body while it is sent, when set (in place of `body`).
    std::string bodyFile;
    // Told every change of the counters below, on the worker thread.
    std::function<void(const WebProgress&)> progressHandler;
    std::size_t maxBodyBytes = WebRequest::kDefaultMaxBodyBytes;
    std::uint64_t maxFileBytes = 0;  // a file download's cap, fixed at Send (0: none)
    std::string extraCaFile;  // empty: only the system's authorities
    bool followRedirects = true;

    // Live.
    std::atomic<std::uint64_t> downloaded{0};
    std::atomic<std::uint64_t> downloadTotal{0};
    std::atomic<std::uint64_t> uploaded{0};
    std::atomic<std::uint64_t> uploadTotal{0};
    std::atomic<WebCancel> cancel{WebCancel::None};
    std::atomic<bool> done{false};

    // The response's status and headers as they arrive, guarded by liveMutex.
    std::mutex liveMutex;
    long liveStatus = 0;
    WebHeaders liveHeaders;
    std::atomic<bool> liveHeadersComplete{false};  // the final response's header block has ended

    // Result, valid once `done` is set.
    WebRequestState state = WebRequestState::InProgress;
    long responseCode = 0;
    std::string statusLine;
    std::string statusMessage;
    std::string error;
    std::int32_t systemErrorCode = 0;  // of a failed file write
    std::string responseBody;
    WebHeaders responseHeaders;
};

}  // namespace Host
