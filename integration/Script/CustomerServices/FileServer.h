// Qor::FileServer: the app's uploads and downloads of player data through the services client's
// file server, with plain callbacks. The environment and the content-check provider are given once
// by Init and kept for the running host. Main thread; answers come on the main thread, download
// progress on the network library's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/base/Bytes.h"
#include "services/Runtime/FileServer/SDKFileServer.h"

namespace Qor {

class FileServer {
public:
    using SuccessCallback = std::function<void(const std::string& visitUrl)>;
    using FailureCallback = std::function<void(const std::string& message)>;
    // (total bytes, bytes done): the total comes first.
    using ProgressCallback = std::function<void(std::int64_t total, std::int64_t done)>;
    // (the bytes, two texts the file server leaves empty).
    using DownloadSuccess = std::function<void(const Host::Bytes& data, const std::string&, const std::string&)>;

    static void Init(const std::string& environment, Vyn::SDKFileServer::FileCheckProvider provider);

    // With a strong content check by the provider of Init; the file name is not used. Success
    // answers the "visit_url" of the reply's "en" entry (a reply without it answers nothing).
    static void UploadData(const Host::Bytes& data, SuccessCallback success, FailureCallback failure,
                           ProgressCallback progress, const std::string& mime, const std::string& fileName,
                           const std::string& dirPrefix);
    static void DownloadData(const std::string& url, DownloadSuccess success, FailureCallback failure,
                             ProgressCallback progress);
};

}  // namespace Qor
