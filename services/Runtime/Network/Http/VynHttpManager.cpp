#include "services/Runtime/Network/Http/VynHttpManager.h"

#include "host/base/Base64.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Guid.h"
#include "host/base/Text.h"
#include "host/device/PlatformKind.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/AndroidException.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Network/Http/LoginUdid.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Network/Http/VynHttpRequest.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKVersion.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Network::Http {

namespace {

namespace Android = Platform::Android;
using Utils::NetStats::HttpStatsManager;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}

std::shared_ptr<VynHttpResponse> Failure(const std::string& message) {
    return std::make_shared<VynHttpResponse>(false, VynHttpManager::HttpCodeNone, message, std::nullopt, std::nullopt);
}

// The Android manager object of the running host.
struct ManagerSlot {
    explicit ManagerSlot(Host::EngineContext& /*engine*/) {}
    Android::JavaObject manager;
};
Host::EngineLocal<ManagerSlot> g_manager;

// A fact of the device; "" when it cannot be read.
template <typename Read>
std::string Fact(Read read) {
    try {
        return read();
    } catch (...) {
        return {};
    }
}

template <typename Map>
StringMap ToStringMap(const Map& map) {
    StringMap out;
    for (const auto& [name, value] : map) out[name] = value;
    return out;
}

// A value's characters as bytes: ASCII as it is, every other character as "?".
std::string AsciiBytes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xC0) != 0x80) {
            out += '?';
        }
    }
    return out;
}

Host::Any HeaderValue(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    if (value.is_array()) {
        std::vector<std::string> texts;
        for (const auto& item : value) texts.push_back(Utils::ValueText(item).value_or(""));
        return texts;
    }
    return Utils::ValueText(value).value_or("");
}

}  // namespace

// The sending step: on the main thread, inside the call or at the next pump.
struct VynHttpManager::Send {
    std::string url;
    std::string method;
    std::string serviceName;
    std::string json;
    VynHttpResponseCallBack callback;
    HttpProgressChange uploadProgress;
    HttpProgressChange downloadProgress;

    static Android::ProxyRef Progress(const HttpProgressChange& delegate) {
        if (!delegate) return nullptr;
        auto proxy = std::make_shared<Android::JavaProxy>(Android::kVynHttpProgressChange);
        proxy->On("onHttpProgressChange", [delegate](const std::vector<Android::Value>& args) -> Android::Value {
            const auto number = [&](std::size_t i) -> std::int64_t {
                const auto* v = i < args.size() ? std::get_if<std::int64_t>(&args[i]) : nullptr;
                return v ? *v : 0;
            };
            Host::Any extra;
            if (args.size() > 2) extra = args[2];
            delegate(number(0), number(1), std::move(extra));
            return {};
        });
        return proxy;
    }

    void operator()() const {
        if (!Host::Platform::IsAndroid()) {
            if (callback) callback(Failure("Http not SUPPORT current platform"));
            return;
        }
        Android::JavaObject manager;
        try {
            manager = Instance().GetAndroidNetworkManager();
        } catch (const Android::AndroidException&) {
        }
        if (!manager) {
            LogError(std::string("Fail request android network http while the Android network class ") +
                     Android::kVynNetworkClass + " is missing.");
            if (callback)
                callback(Failure(std::string("Android network class ") + Android::kVynNetworkClass + " is missing"));
            return;
        }
        auto stats = HttpStatsManager::CreateStatsRequest(url, method, serviceName);
        stats->OnStart();
        Android::ProxyRef response;
        if (callback) {
            response = std::make_shared<Android::JavaProxy>(Android::kVynHttpTextResponse);
            response->On("onHttpTextResponse", [stats, callback = callback](const std::vector<Android::Value>& args) {
                const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
                auto answer = ParseResponse(text ? *text : std::string());
                HandleStatsRequestFinished(stats.get(), answer.get());
                VynThreadMgr::RunInMainThread([callback, answer] { callback(answer); });
                return Android::Value{};
            });
        }
        const auto value = [](Android::ProxyRef proxy) { return proxy ? Android::Value(proxy) : Android::Value{}; };
        manager.Call<bool>("vynRequestTextHttp", json, value(response), value(Progress(uploadProgress)),
                           value(Progress(downloadProgress)));
    }
};

VynHttpManager& VynHttpManager::Instance() {
    // Process-wide: it holds nothing; each request carries its own state.
    static VynHttpManager instance;
    return instance;
}

Android::JavaObject VynHttpManager::GetAndroidNetworkManager() {
    ManagerSlot* slot = g_manager.Get();
    if (!slot) return {};
    if (!slot->manager) slot->manager = Android::JavaObject(Android::kVynNetworkClass);
    return slot->manager;
}

std::string VynHttpManager::NetworkUserAgent() {
    std::string agent = SdkUserAgent();
    if (Host::TextUtil::IsNullOrWhiteSpace(agent)) return agent;
    if (agent.find("VYN/") == std::string::npos) return "VYNNetwork/" + agent;
    return Host::TextUtil::Replace(agent, "VYN/", "VYNNetwork/");
}

std::string VynHttpManager::SdkUserAgent() {
    std::string version = Host::TextUtil::Trim(kSDKVersion);
    if (version.size() >= 3 && (version[0] == 'v' || version[0] == 'V'))
        version = Host::TextUtil::Trim(version.substr(1));
    return "VYN/" + version + " (Android)";
}

bool VynHttpManager::VynRequest(const std::string& url, Names::ServerName service, SDKCore::Method method,
                                Host::Any headers, Host::Any params, VynHttpResponseCallBack callback,
                                HttpProgressChange uploadProgress, HttpProgressChange downloadProgress) {
    const std::string serviceName = Names::SharedInstance().ConvertServiceName(service);
    return VynRequest(url, method, std::move(headers), std::move(params), std::move(callback),
                      std::move(uploadProgress), std::move(downloadProgress), serviceName, true);
}

bool VynHttpManager::VynRequest(const std::string& url, SDKCore::Method method, Host::Any headers, Host::Any params,
                                VynHttpResponseCallBack callback, HttpProgressChange uploadProgress,
                                HttpProgressChange downloadProgress, const std::string& serviceName, bool needReqId) {
    std::shared_ptr<ObjectMap> map;
    if (!headers.has_value()) {
        map = std::make_shared<ObjectMap>();
    } else if (const auto* strings = Host::As<StringMap>(headers)) {
        map = std::make_shared<ObjectMap>();
        for (const auto& [name, value] : *strings) (*map)[name] = value;
    } else if (const auto* sorted = Host::As<std::map<std::string, std::string>>(headers)) {
        map = std::make_shared<ObjectMap>();
        for (const auto& [name, value] : *sorted) (*map)[name] = value;
    } else if (const auto* objects = Host::As<std::shared_ptr<ObjectMap>>(headers)) {
        map = *objects ? *objects : std::make_shared<ObjectMap>();
    } else {
        Log("Fail request http with vyn network while type of headers NOT support,Please invoke with "
            "Dictionary<string, object> type.");
        if (callback)
            callback(Failure("Type of headers NOT support,Please invoke with Dictionary<string, object> type"));
        return false;
    }
    InflateCommonHeaders(map);
    return Request(InflateCommonUrlParams(url, needReqId), method, map, params, std::move(callback),
                   std::move(uploadProgress), std::move(downloadProgress), serviceName);
}

bool VynHttpManager::Request(const std::string& url, SDKCore::Method method, std::shared_ptr<ObjectMap> headers,
                             const Host::Any& params, VynHttpResponseCallBack callback,
                             HttpProgressChange uploadProgress, HttpProgressChange downloadProgress,
                             const std::string& serviceName) {
    if (!headers) headers = std::make_shared<ObjectMap>();
    const std::string methodName = Host::ToString(method);
    nlohmann::ordered_json request;
    request["url"] = url;
    request["method"] = methodName;
    CreateParamsData(url, method, *headers, params, request);
    nlohmann::ordered_json sent = nlohmann::ordered_json::object();
    for (const auto& [name, value] : *headers) sent[name] = ConvertHeaderValue2String(value, "");
    request["headers"] = std::move(sent);
    Send send{url,
              methodName,
              serviceName,
              request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
              callback,
              std::move(uploadProgress),
              std::move(downloadProgress)};
    try {
        Log("Use android network http request." + methodName + " " + RedactedUrl(url));
        if (VynThreadMgr::IsMainThread()) {
            VynThreadMgr::RunInMainThread(std::move(send), true);
        } else {
            // Sent at the next pump: a failure there is answered too, so the caller is not left waiting.
            VynThreadMgr::RunInMainThread([send = std::move(send)] {
                try {
                    send();
                } catch (...) {
                    const std::string message =
                        "Exception request android network http.e=" + Host::CaughtException::Current().message;
                    LogError(message);
                    if (send.callback) send.callback(Failure(message));
                }
            });
        }
        return true;
    } catch (...) {
        const std::string message =
            "Exception request android network http.e=" + Host::CaughtException::Current().message;
        LogError(message);
        if (callback) callback(Failure(message));
        return false;
    }
}

std::shared_ptr<ObjectMap> VynHttpManager::InflateCommonHeaders(std::shared_ptr<ObjectMap> headers) {
    if (!headers) headers = std::make_shared<ObjectMap>();
    const auto slots = Utils::GlobalUtil::Slots();
    const auto add = [&](const char* name, const std::function<std::string()>& value) {
        if (headers->find(name) == headers->end()) headers->emplace(name, Host::Any(Fact(value)));
    };
    const std::string agent = NetworkUserAgent();
    if (!Host::TextUtil::IsNullOrWhiteSpace(agent)) add("User-Agent", [&] { return agent; });
    add("udid", [] { return LoginUdid::Current().value_or(""); });
    add("Bundle-Id", [] { return Utils::CommonUtil::GetBundleId(); });
    add("Device-Id", [&] { return slots->sDeviceId.Get(); });
    add("VYN-App-Version", [] { return Foundation::AppVersion(); });
    add("VYN-OS-Version", [&] { return slots->sOSVersion.Get(); });
    add("VYN-Country-Code", [&] { return slots->sLocaleCountryCode.Get(); });
    add("VYN-Language-Code", [&] { return slots->sLocaleLanguageCode.Get(); });
    add("VYN-Device-Model", [] { return Foundation::GetDeviceModel(); });
    add("VYN-Operating-System", [] { return Foundation::GetOperatingSystem(); });
    add("VYN-Platform-Name", [] { return Foundation::PlatformName(); });
    add("VYN-Device-VpnStatus", [&] { return Host::ToString(slots->sVPNConnectState.Get()); });
    return headers;
}

std::string VynHttpManager::InflateCommonUrlParams(const std::string& url, bool needReqId) {
    if (!needReqId || Host::TextUtil::IsNullOrWhiteSpace(url) || url.find("vynReqId") != std::string::npos) return url;
    return url + (url.find('?') != std::string::npos ? "&vynReqId=" : "?vynReqId=") + Host::Guid::NewGuid().ToString();
}

nlohmann::ordered_json& VynHttpManager::CreateParamsData(const std::string& /*url*/, SDKCore::Method method,
                                                         ObjectMap& headers, const Host::Any& params,
                                                         nlohmann::ordered_json& request) {
    const auto putBytes = [&](Host::ByteView bytes) -> nlohmann::ordered_json& {
        request[HttpParamsBytesKey] = Host::Base64::Encode(bytes);
        return request;
    };
    std::shared_ptr<VynHttpRequest> form;
    if (!params.has_value()) return request;
    if (const auto* strings = Host::As<StringMap>(params)) {
        form = std::make_shared<VynHttpRequest>(method);
        form->AddFields(*strings);
    } else if (const auto* sorted = Host::As<std::map<std::string, std::string>>(params)) {
        form = std::make_shared<VynHttpRequest>(method);
        form->AddFields(ToStringMap(*sorted));
    } else if (const auto* objects = Host::As<ObjectMap>(params)) {
        StringMap texts;
        for (const auto& [name, value] : *objects) texts[name] = HeaderValueText(value, "");
        form = std::make_shared<VynHttpRequest>(method);
        form->AddFields(texts);
    } else if (const auto* bytes = Host::As<Host::Bytes>(params)) {
        return putBytes(*bytes);
    } else if (const auto* text = Host::As<std::string>(params)) {
        request[HttpParamsBytesKey] = *text;
        return request;
    } else if (const auto* given = Host::As<std::shared_ptr<VynHttpRequest>>(params)) {
        form = *given;
    } else {
        return putBytes(AsciiBytes(HeaderValueText(params, "")));
    }
    if (!form) return request;
    const auto encoder = form->SelectFormImplementation();
    if (!encoder) {
        form->LoadHeaders(&headers);
        return request;
    }
    encoder->PrepareRequest(*form);
    form->LoadHeaders(&headers);
    return putBytes(encoder->GetData());
}

std::shared_ptr<VynHttpResponse> VynHttpManager::ParseResponse(const std::string& text) {
    const auto reply = Utils::CommonUtil::String2dict(text);
    if (!reply) return nullptr;
    const auto field = [&](const char* key) -> const nlohmann::json* {
        const auto it = reply->find(key);
        return it == reply->end() ? nullptr : &it->second;
    };
    bool succeed = false;
    if (const auto* v = field("success")) {
        if (v->is_boolean())
            succeed = v->get<bool>();
        else if (v->is_string() && !Utils::TryParseBool(v->get<std::string>(), succeed))
            succeed = false;
    }
    std::int32_t code = HttpCodeNone;
    if (const auto* v = field("httpCode")) {
        if (!Utils::TryParseInt32(Utils::ValueText(*v).value_or(""), code)) code = HttpCodeNone;
    }
    std::optional<std::string> message;
    if (const auto* v = field("message")) message = Utils::ValueText(*v);
    std::optional<Host::Bytes> data;
    if (const auto* v = field("data"); v && v->is_string())
        data = DecodeHttpResponseBase64Bytes(v->get<std::string>(), std::nullopt);
    std::optional<ObjectMap> headers;
    if (const auto* v = field("responseHeaders"); v && v->is_object()) {
        headers.emplace();
        for (const auto& [name, value] : v->items()) (*headers)[name] = HeaderValue(value);
    }
    return std::make_shared<VynHttpResponse>(succeed, code, std::move(message), std::move(headers), std::move(data));
}

std::string VynHttpManager::ConvertHeaderValue2String(const Host::Any& value, std::string def) {
    return HeaderValueText(value, std::move(def));
}

std::optional<Host::Bytes> VynHttpManager::DecodeHttpResponseBase64Bytes(const std::string& text,
                                                                         std::optional<Host::Bytes> def) {
    if (Host::TextUtil::IsNullOrWhiteSpace(text)) return def;
    auto bytes = Host::Base64::Decode(text);
    if (!bytes) {
        Log(Host::Format("Exception decode http response base64 bytes.e={0}", "the text is not Base64"));
        return def;
    }
    return bytes;
}

void VynHttpManager::HandleStatsRequestFinished(HttpStatsManager::HttpStatsRequest* stats,
                                                const VynHttpResponse* response) {
    if (!stats) return;
    if (!response)
        stats->OnFinish(HttpCodeNone, std::string("failed with code exception."));
    else
        stats->OnFinish(response->HttpCode,
                        response->Succeed ? std::optional<std::string>("Succeed") : response->Message);
}

}  // namespace Vyn::Network::Http
