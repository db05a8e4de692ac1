// Vyn::Network::Http::VynHttpManager: the client-side half of the Android network library, which
// carries every services request: it fills in the common headers and a request id, packs the
// request into one JSON text (address, method, body in Base64, headers), hands it to
// com.vyn.network.VYNNetworkManager on the main thread, measures it for the statistics, and
// delivers the answer to the caller's callback on the main thread at the next pump. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/base/Any.h"
#include "host/base/Bytes.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Network/Http/HttpMaps.h"
#include "services/Runtime/Network/Http/VynHttpResponse.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/NetStats/HttpStatsManager.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn::Network::Http {

class VynHttpManager {
public:
    static constexpr std::int32_t HttpCodeNone = 0;
    static constexpr std::int32_t HttpCodeSucceed = 200;
    static constexpr const char* HttpParamsBytesKey = "paramsBytesBase64";
    static constexpr const char* HttpParamsDictKey = "paramsDict";

    // The answer; null when the Android side's reply could not be read.
    using VynHttpResponseCallBack = std::function<void(std::shared_ptr<VynHttpResponse> response)>;
    // Bytes done, total bytes and the Android side's extra object; called on its thread.
    using HttpProgressChange = std::function<void(std::int64_t complete, std::int64_t length, Host::Any extra)>;

    static VynHttpManager& Instance();

    // Headers: none, a StringMap or std::map<string, string> (copied), or a
    // std::shared_ptr<ObjectMap> (completed in place). Parameters: none, a text map, an ObjectMap,
    // bytes (Host::Bytes), a text, a std::shared_ptr<VynHttpRequest>, or any other value (its text).
    // True when handed over; false when the callback was already answered.
    bool VynRequest(const std::string& url, Names::ServerName service, SDKCore::Method method, Host::Any headers,
                    Host::Any params, VynHttpResponseCallBack callback, HttpProgressChange uploadProgress = {},
                    HttpProgressChange downloadProgress = {});
    bool VynRequest(const std::string& url, SDKCore::Method method, Host::Any headers, Host::Any params,
                    VynHttpResponseCallBack callback, HttpProgressChange uploadProgress,
                    HttpProgressChange downloadProgress, const std::string& serviceName, bool needReqId);
    // Sends what it is given, adding no header and no request id.
    bool Request(const std::string& url, SDKCore::Method method, std::shared_ptr<ObjectMap> headers,
                 const Host::Any& params, VynHttpResponseCallBack callback, HttpProgressChange uploadProgress,
                 HttpProgressChange downloadProgress, const std::string& serviceName);

    // The common headers added where the map has none of their name (a new map for null).
    static std::shared_ptr<ObjectMap> InflateCommonHeaders(std::shared_ptr<ObjectMap> headers);
    static std::string InflateCommonUrlParams(const std::string& url, bool needReqId);
    // Puts the body into `request` (as "paramsBytesBase64") and the form's headers into `headers`.
    static nlohmann::ordered_json& CreateParamsData(const std::string& url, SDKCore::Method method, ObjectMap& headers,
                                                    const Host::Any& params, nlohmann::ordered_json& request);
    // The reply JSON as a response; null when it is not a JSON object.
    static std::shared_ptr<VynHttpResponse> ParseResponse(const std::string& text);
    static std::string ConvertHeaderValue2String(const Host::Any& value, std::string def);
    static std::optional<Host::Bytes> DecodeHttpResponseBase64Bytes(const std::string& text,
                                                                    std::optional<Host::Bytes> def);
    static void HandleStatsRequestFinished(Utils::NetStats::HttpStatsManager::HttpStatsRequest* stats,
                                           const VynHttpResponse* response);
    // Main thread: the Android manager object of the running host, made on first use; raises the
    // Android side's exception when the class is missing.
    Platform::Android::JavaObject GetAndroidNetworkManager();

    // The services client's user agent: "VYN/<version> (Android)".
    static std::string SdkUserAgent();
    // The user agent of the network library's requests: "VYN/" in it made "VYNNetwork/", or
    // "VYNNetwork/" put in front when it holds none; a blank one as it is.
    static std::string NetworkUserAgent();

private:
    struct Send;
    VynHttpManager() = default;
};

}  // namespace Vyn::Network::Http
