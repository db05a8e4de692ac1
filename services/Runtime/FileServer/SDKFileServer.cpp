/*
 * Gives out the per-host file-server client, answers the obsolete upload, and passes downloads to
 * the HTTP manager. DownloadFile wraps the caller's callbacks in closures of the network layer's
 * types and returns once the request is handed over; the result comes through those closures. The
 * first use of the client in a host run also tidies leftover cache folders.
 */
#include "services/Runtime/FileServer/SDKFileServer.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/AtomicFile.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Network/Http/VynHttpManager.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
using Network::Http::VynHttpManager;
using Network::Http::VynHttpResponse;

// Making the client removes this app's folder of the older avatar cache layout, and what avatar
// writes killed part-way left in the cache's folder.
struct Shared {
    // Runs once for each client made for a host, not for the detached one. The error code overload
    // keeps a folder that is missing or cannot be removed from throwing, and its result is
    // deliberately unused.
    explicit Shared(Host::EngineContext&) {
        std::error_code error;
        // Only the subfolder named for this app is removed; the old cache's parent folder and its
        // other contents stay.
        std::filesystem::remove_all(
            std::filesystem::path(SDKFileServer::OldAvatarCachePath()) / SDKFileServer::AvatarCacheFolderName(), error);
        Host::RemoveStaleTemporariesIn(
            (std::filesystem::path(SDKFileServer::AvatarCachePath()) / SDKFileServer::AvatarCacheFolderName()).string());
    }
    SDKFileServer client;
};
Host::EngineLocal<Shared> g_shared;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

SDKFileServer& SDKFileServer::SharedManager() {
    if (Shared* shared = g_shared.Get()) return shared->client;
    // Process-wide: the stand-in for calls made while no host runs; no run keeps what it holds.
    static SDKFileServer detached;
    return detached;
}

void SDKFileServer::UploadFile(const Host::Bytes& /*file*/, const V3UploadCallBack& callBack,
                               const V3UploadProgress& /*uploadProgress*/, const std::string& /*dataMime*/,
                               const std::string& /*env*/, FileCheckType /*checkType*/,
                               const std::string& /*dirPrefix*/,
                               const std::vector<FileCheckProvider>* /*checkProviders*/) {
    Log("FileServer UploadFile is obsolete.");
    if (callBack) callBack(false, std::string(UploadFileObsolete), Host::Any());
}

void SDKFileServer::DownloadFile(const std::string& url, DownloadCallBack callBack,
                                 V3DownloadProgress downloadProgress) {
    VynHttpManager::VynHttpResponseCallBack answer;
    // Without a callback the answer stays empty and nothing is logged on completion, yet the
    // request is still sent.
    if (callBack) {
        // The url is captured by copy because the caller's string may be gone when the response
        // arrives.
        answer = [url, callBack = std::move(callBack)](std::shared_ptr<VynHttpResponse> response) {
            // No response object means there is neither message nor body to pass on, and the
            // fields below must not be touched.
            if (!response) {
                callBack(false, std::nullopt, std::nullopt);
                return;
            }
            // The address is logged through RedactedUrl, not as given.
            Log(Host::Format("SDKFS...Finish use new network DownloadFile url:{0} isSuccess={1} message={2}",
                             Network::Http::RedactedUrl(url), response->Succeed, response->Message.value_or("")));
            callBack(response->Succeed, response->Message, response->Data);
        };
    }
    VynHttpManager::HttpProgressChange progress;
    if (downloadProgress) {
        // Adapts the three-argument progress signature to the caller's two by dropping the last;
        // without a progress callback an empty function is passed.
        progress = [downloadProgress = std::move(downloadProgress)](std::int64_t complete, std::int64_t length,
                                                                    const Host::Any&) {
            downloadProgress(complete, length);
        };
    }
    VynHttpManager::Instance().VynRequest(url, SDKCore::Method::Get, Host::Any(), Host::Any(), std::move(answer), {},
                                          std::move(progress), "", false);
}

}  // namespace Vyn
