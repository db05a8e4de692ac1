// Vyn::Http2: the services client's second road for HTTP requests, a facade over the host's HTTP
// client for when there is no hub: requests with the client's global headers and a statistics
// record, a refusal of the same address again within 100 ms, form, text and byte posts, and gets
// whose outcome comes back as (success, message, body). Main thread; the callbacks too, at the
// start of the frame after a request ended; progress and streaming on the client's worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"
#include "host/net/WebRequest.h"
#include "services/Runtime/Network/Http/HttpMaps.h"
#include "services/Runtime/Utils/Names.h"

namespace Vyn {

class Http2 {
public:
    enum class HTTPMethods { Get = 0, Head = 1, Post = 2, Put = 3, Delete = 4, Patch = 5, Merge = 6, Options = 7 };

    using RequestCallBack = std::function<void(bool success, const std::optional<std::string>& message,
                                               const std::optional<std::string>& content)>;
    using DownloadDataCallBack = std::function<void(bool success, const std::optional<std::string>& message,
                                                    const std::optional<Host::Bytes>& data)>;
    using DownloadProgress = std::function<void(std::int64_t downloaded, std::int64_t length)>;
    using UploadProgress = std::function<void(std::int64_t uploaded, std::int64_t length)>;
    // One received fragment; the bytes belong to the client and are gone once it returns.
    using DownloadStreaming = std::function<void(const std::uint8_t* dataFragment, std::int32_t dataFragmentLength)>;
    using Headers = std::map<std::string, std::string>;

    // A request not sent yet, with the global headers and its statistics record; null after the
    // callback was answered (a bad address, the same address within 100 ms). The request belongs
    // to the facade and lives until its completion has run.
    static Host::WebRequest* CreateRequest(const std::string& url, Names::ServerName service, HTTPMethods method,
                                           RequestCallBack callback);
    // A form post of the fields whose names are not blank.
    static void Post(const std::string& url, Names::ServerName service, const Network::Http::StringMap& fields,
                     RequestCallBack callback);
    static void Post(const std::string& url, Names::ServerName service, const std::string& text,
                     RequestCallBack callback, const Headers& headers = {});
    static void Post(const std::string& url, Names::ServerName service, const std::optional<Host::Bytes>& bytes,
                     RequestCallBack callback, const Headers& headers = {}, UploadProgress uploadProgress = {});
    static Host::WebRequest* Get(const std::string& url, Names::ServerName service, RequestCallBack callback,
                                 const Headers& headers = {});
    static Host::WebRequest* Get(const std::string& url, Names::ServerName service, RequestCallBack callback,
                                 DownloadProgress downloadProgress, DownloadStreaming downloadStreaming,
                                 const Headers& headers = {});
    // A get whose body comes back as bytes; no statistics, no 100 ms refusal.
    static void GetWithDownloadData(const std::string& url, DownloadDataCallBack callback,
                                    DownloadProgress downloadProgress = {}, DownloadStreaming downloadStreaming = {},
                                    const Headers& headers = {});

    // Aborts a request the facade made that has not ended yet (its callback then answers
    // "Request Aborted!"); nothing for null or for a request it no longer holds.
    static void Abort(Host::WebRequest* request);

    // Adds "udid", "Bundle-Id" and "Device-Id" where absent; false for no request.
    static bool InflateGlobalHeaders(Host::WebRequest* request);
};
HOST_ENUM_NAMES(Http2::HTTPMethods, Get, Head, Post, Put, Delete, Patch, Merge, Options);

}  // namespace Vyn
