#include "services/Runtime/Network/Http2.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Text.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Network/Http/Implementations/VynHttpUrlEncodedForm.h"
#include "services/Runtime/Network/Http/LoginUdid.h"
#include "services/Runtime/Network/Http/VynHttpManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/NetStats/HttpStatsManager.h"

namespace Vyn {

namespace {

using Host::WebRequest;
using Host::WebRequestState;
using StatsRequest = Utils::NetStats::HttpStatsManager::HttpStatsRequest;

// The facade's state for the running host: the last time of each address, and the requests it
// owns until they have ended.
struct Facade {
    explicit Facade(Host::EngineContext& /*engine*/) {}
    std::unordered_map<std::string, std::int64_t> mRequestCache;
    std::vector<std::unique_ptr<WebRequest>> requests;
};
Host::EngineLocal<Facade> g_facade;

bool IsSuccessStatus(long status) {
    return (status >= 200 && status <= 299) || status == 304;
}

bool IsHttpUrl(const std::string& url) {
    return url.rfind("http", 0) == 0;
}

// Owned by the facade until its completion has run.
WebRequest* Keep(std::unique_ptr<WebRequest> request) {
    Facade* facade = g_facade.Get();
    if (!facade) return nullptr;
    WebRequest* kept = request.get();
    facade->requests.push_back(std::move(request));
    return kept;
}

void Forget(const WebRequest& done) {
    if (Facade* facade = g_facade.Peek())
        std::erase_if(facade->requests, [&](const auto& r) { return r.get() == &done; });
}

std::unique_ptr<WebRequest> NewRequest(const std::string& url, const std::string& method) {
    auto request = std::make_unique<WebRequest>(url, method);
    if (const ServicesFile* services = ServicesFile::Current())
        if (auto ca = services->Get("ca_file"); ca && !ca->empty()) request->SetExtraCaFile(*ca);
    const std::string agent = Network::Http::VynHttpManager::SdkUserAgent();
    if (!agent.empty()) request->SetRequestHeader("User-Agent", agent);
    return request;
}

std::string HttpMethodText(Http2::HTTPMethods method) {
    return Host::TextUtil::ToUpperAscii(Host::ToString(method));
}

// The message of a request that did not finish with a response.
std::string FailureMessage(const WebRequest& done) {
    switch (done.State()) {
        case WebRequestState::Error:
            return "Request Finished with Error! " +
                   (done.Error().empty() ? std::string("No Exception") : done.Error() + "\n");
        case WebRequestState::Aborted: return "Request Aborted!";
        case WebRequestState::ConnectionTimedOut: return "Connection Timed Out!";
        case WebRequestState::ProcessingTimedOut: return "Processing the request Timed Out!";
        default: return "http2 unknown error!";
    }
}

void Finish(StatsRequest& stats, WebRequest& request, WebRequestState state) {
    switch (state) {
        case WebRequestState::InProgress: stats.OnStart(); break;
        case WebRequestState::Finished: {
            const long status = request.ResponseCode();
            stats.OnFinish(static_cast<std::int32_t>(status),
                           IsSuccessStatus(status) ? std::string("Succeed") : request.StatusMessage());
            break;
        }
        case WebRequestState::Error: stats.OnFinish(0, "Error:" + request.StatusMessage()); break;
        case WebRequestState::Aborted: stats.OnFinish(0, std::string("RequestAborted")); break;
        case WebRequestState::ConnectionTimedOut: stats.OnFinish(0, std::string("ConnectionTimeout!")); break;
        case WebRequestState::ProcessingTimedOut: stats.OnFinish(0, std::string("RequestTimeout")); break;
        default: break;
    }
}

void SetHeaders(WebRequest& request, const Http2::Headers& headers) {
    for (const auto& [name, value] : headers) request.SetRequestHeader(name, value);
}

void WatchProgress(WebRequest& request, Http2::DownloadProgress download, Http2::UploadProgress upload) {
    if (!download && !upload) return;
    auto last = std::make_shared<Host::WebProgress>();
    request.SetProgressChanged([download, upload, last](const Host::WebProgress& now) {
        if (download && (now.downloaded != last->downloaded || now.downloadTotal != last->downloadTotal))
            download(static_cast<std::int64_t>(now.downloaded), static_cast<std::int64_t>(now.downloadTotal));
        if (upload && (now.uploaded != last->uploaded || now.uploadTotal != last->uploadTotal))
            upload(static_cast<std::int64_t>(now.uploaded), static_cast<std::int64_t>(now.uploadTotal));
        *last = now;
    });
}

void WatchStreaming(WebRequest& request, Http2::DownloadStreaming streaming) {
    if (!streaming) return;
    request.SetBodyHandler([streaming](std::span<const std::uint8_t> fragment) {
        streaming(fragment.data(), static_cast<std::int32_t>(fragment.size()));
        return true;  // the fragment may be reused
    });
}

}  // namespace

void Http2::Abort(WebRequest* request) {
    HOST_MAIN_THREAD_ONLY("Http2::Abort");
    Facade* facade = request ? g_facade.Peek() : nullptr;
    if (!facade) return;
    // Only a request still held: the pointer of one that has ended points at nothing.
    const bool held = std::any_of(facade->requests.begin(), facade->requests.end(),
                                  [request](const auto& kept) { return kept.get() == request; });
    if (held && !request->IsDone()) request->Abort();
}

bool Http2::InflateGlobalHeaders(WebRequest* request) {
    if (!request) return false;
    const std::optional<std::string> udid = Network::Http::LoginUdid::Current();
    if (udid && !Host::TextUtil::IsNullOrWhiteSpace(*udid)) request->SetRequestHeader("udid", *udid);
    request->SetRequestHeader("Bundle-Id", Utils::CommonUtil::GetBundleId());
    request->SetRequestHeader("Device-Id", Utils::GlobalUtil::Slots()->sDeviceId.Get());
    return true;
}

WebRequest* Http2::CreateRequest(const std::string& url, Names::ServerName service, HTTPMethods method,
                                 RequestCallBack callback) {
    HOST_MAIN_THREAD_ONLY("Http2::CreateRequest");
    try {
        if (url.empty() || !IsHttpUrl(url)) {
            if (callback) callback(false, "error : url error -> url = " + url, std::nullopt);
            return nullptr;
        }
        Facade* facade = g_facade.Get();
        if (!facade) throw std::runtime_error("no running host");
        // The host's real-time clock: a wall clock set back would hold the address back for as long.
        const std::int64_t now = Host::Time::RealtimeMilliseconds();
        const auto last = facade->mRequestCache.find(url);
        const bool tooSoon = last != facade->mRequestCache.end() && now - last->second < 100;
        facade->mRequestCache[url] = now;
        if (tooSoon) {
            if (Utils::LogUtil* log = Utils::LogUtil::I())
                log->Log("create httpRequest error : less than 0.1s since the last request");
            if (callback) callback(false, "error : less than 0.1s since the last request", std::nullopt);
            return nullptr;
        }
        auto request = NewRequest(url, HttpMethodText(method));
        request->SetCompleted([callback](WebRequest& done) {
            try {
                if (callback) {
                    if (done.State() == WebRequestState::Finished) {
                        const bool ok = IsSuccessStatus(done.ResponseCode());
                        callback(ok, ok ? "Request success" : "Request failed: " + done.StatusMessage(), done.Text());
                    } else {
                        callback(false, FailureMessage(done), std::nullopt);
                    }
                }
            } catch (...) {
                if (callback)
                    callback(false, "HTTPRequest callback has exception:" + Host::CaughtException::Current().message,
                             std::string());
            }
            Forget(done);
        });
        auto stats = Utils::NetStats::HttpStatsManager::CreateStatsRequest(
            url, Host::ToString(method), Names::SharedInstance().ConvertServiceName(service));
        request->SetStateChanged([stats](WebRequest& r, WebRequestState state) {
            if (stats) Finish(*stats, r, state);
        });
        InflateGlobalHeaders(request.get());
        return Keep(std::move(request));
    } catch (...) {
        if (callback)
            callback(false, "CreateRequest has exception:" + Host::CaughtException::Current().message, std::string());
        return nullptr;
    }
}

void Http2::Post(const std::string& url, Names::ServerName service, const Network::Http::StringMap& fields,
                 RequestCallBack callback) {
    // A refused request has already been answered: one answer only.
    WebRequest* request = CreateRequest(url, service, HTTPMethods::Post, std::move(callback));
    if (!request) return;
    std::string body;
    for (const auto& [name, value] : fields) {
        if (Host::TextUtil::IsNullOrWhiteSpace(name)) continue;
        if (!body.empty()) body += '&';
        body += Network::Http::Implementations::VynHttpUrlEncodedForm::EscapeString(name) + "=" +
                Network::Http::Implementations::VynHttpUrlEncodedForm::EscapeString(value);
    }
    request->SetBody(std::move(body), "application/x-www-form-urlencoded");
    request->Send();
}

void Http2::Post(const std::string& url, Names::ServerName service, const std::string& text, RequestCallBack callback,
                 const Headers& headers) {
    Post(url, service, std::optional<Host::Bytes>(Host::Bytes(text.begin(), text.end())), std::move(callback), headers);
}

void Http2::Post(const std::string& url, Names::ServerName service, const std::optional<Host::Bytes>& bytes,
                 RequestCallBack callback, const Headers& headers, UploadProgress uploadProgress) {
    WebRequest* request = CreateRequest(url, service, HTTPMethods::Post, std::move(callback));
    if (!request) return;
    if (bytes) request->SetBody(std::string(bytes->begin(), bytes->end()), {});
    SetHeaders(*request, headers);
    WatchProgress(*request, {}, std::move(uploadProgress));
    request->Send();
}

WebRequest* Http2::Get(const std::string& url, Names::ServerName service, RequestCallBack callback,
                       const Headers& headers) {
    return Get(url, service, std::move(callback), {}, {}, headers);
}

WebRequest* Http2::Get(const std::string& url, Names::ServerName service, RequestCallBack callback,
                       DownloadProgress downloadProgress, DownloadStreaming downloadStreaming, const Headers& headers) {
    WebRequest* request = CreateRequest(url, service, HTTPMethods::Get, std::move(callback));
    if (!request) return nullptr;
    WatchProgress(*request, std::move(downloadProgress), {});
    WatchStreaming(*request, std::move(downloadStreaming));
    SetHeaders(*request, headers);
    request->Send();
    return request;
}

void Http2::GetWithDownloadData(const std::string& url, DownloadDataCallBack callback,
                                DownloadProgress downloadProgress, DownloadStreaming downloadStreaming,
                                const Headers& headers) {
    HOST_MAIN_THREAD_ONLY("Http2::GetWithDownloadData");
    if (url.empty() || !IsHttpUrl(url)) {
        if (callback) callback(false, "error : url error -> url = " + url, std::nullopt);
        return;
    }
    auto request = NewRequest(url, "GET");
    InflateGlobalHeaders(request.get());
    WatchProgress(*request, std::move(downloadProgress), {});
    WatchStreaming(*request, std::move(downloadStreaming));
    SetHeaders(*request, headers);
    request->SetCompleted([callback](WebRequest& done) {
        if (callback) {
            if (done.State() != WebRequestState::Finished) {
                callback(false, FailureMessage(done), std::nullopt);
            } else if (IsSuccessStatus(done.ResponseCode())) {
                const auto data = done.Data();
                callback(true, "Request success", Host::Bytes(data.begin(), data.end()));
            } else {
                callback(false, done.Text(), std::nullopt);
            }
        }
        Forget(done);
    });
    WebRequest* kept = Keep(std::move(request));
    if (kept) kept->Send();
}

}  // namespace Vyn
