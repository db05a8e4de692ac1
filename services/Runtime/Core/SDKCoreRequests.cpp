#include <utility>

#include "host/base/Text.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Network/Http/VynHttpManager.h"
#include "services/Runtime/Network/Http2.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

namespace {

using Network::Http::HeaderValueText;
using Network::Http::ObjectMap;
using Network::Http::RedactedUrl;
using Network::Http::VynHttpManager;
using Network::Http::VynHttpResponse;

constexpr const char* kAccountRefusal = "error : Authorization V3SDKManager.Instance.AccountToken is null!";
constexpr const char* kCharacterRefusal = "error : Authorization GlobalUtil.sCharacterJwtToken is null! ";

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// One query component (RFC 3986): what a query may hold stays as it is, everything else (and the
// "&", "=", "+" and "#" that would split or end it) as "%xx", so a value stays one value.
std::string QueryText(const std::string& text) {
    return Utils::CommonUtil::PercentEncode(text, ":@/?!$'()*,;");
}

// Every entry as key=value, in map order, joined by "&".
std::string QueryOf(const SDKCore::ParamMap& params) {
    std::string query;
    for (const auto& [key, value] : params) {
        if (!query.empty()) query += '&';
        query += QueryText(key) + "=" + QueryText(HeaderValueText(value, ""));
    }
    return query;
}

// Download progress without the Android side's extra object.
VynHttpManager::HttpProgressChange Progress(SDKCore::DownloadProgress progress) {
    if (!progress) return {};
    return [progress = std::move(progress)](std::int64_t complete, std::int64_t length, Host::Any) {
        progress(complete, length);
    };
}

// Sets "client_id" in the caller's map: in its place when there, else after the caller's keys.
std::shared_ptr<SDKCore::ParamMap> WithClientId(std::shared_ptr<SDKCore::ParamMap> params) {
    if (!params) params = std::make_shared<SDKCore::ParamMap>();
    (*params)["client_id"] = SDKCore::ClientId();
    return params;
}

VynHttpManager::VynHttpResponseCallBack TextAnswer(SDKCore::RequestCallBack callBack) {
    return [callBack = std::move(callBack)](std::shared_ptr<VynHttpResponse> response) {
        if (!callBack) return;
        if (!response) {
            callBack(false, std::nullopt, std::nullopt);
            return;
        }
        auto body = response->GetDataAsText();
        if (body && body->empty()) body.reset();
        callBack(response->Succeed, response->Message, body);
    };
}

Host::Any HeaderMap(const SDKCore::Headers& headers) {
    if (headers.empty()) return {};
    return headers;
}

void SendTokenRequest(const std::string& token, const char* refusal, Names::ServerName name, const std::string& path,
                      SDKCore::Method method, std::shared_ptr<SDKCore::ParamMap> params,
                      SDKCore::RequestCallBack callBack, std::shared_ptr<SDKCore::ParamMap> headers) {
    if (token.empty()) {
        if (callBack) callBack(false, std::string(refusal), std::nullopt);
        return;
    }
    if (!headers) headers = std::make_shared<SDKCore::ParamMap>();
    (*headers)[SDKCore::JWTTokenKey] = SDKCore::CreateJWTToken(token);
    SDKCore::VYNResuest(name, path, method, std::move(params), std::move(callBack), std::move(headers), true);
}

}  // namespace

std::string SDKCore::ClientId() {
    const auto info = SDKAppInfo::Current();
    return info ? info->ClientId() : "";
}

std::optional<std::string> SDKCore::ProcessUrl(const std::optional<std::string>& url, bool needReqId) {
    if (!url) return std::nullopt;
    return VynHttpManager::InflateCommonUrlParams(*url, needReqId);
}

void SDKCore::VYNResuest(Names::ServerName Name, const std::string& Path, Method NameMethod,
                         std::shared_ptr<ParamMap> Param, RequestCallBack CallBack, std::shared_ptr<ParamMap> Header,
                         bool needReqId) {
    std::string url = Names::SharedInstance().GetServerUrl(Name) + Path;
    Param = WithClientId(std::move(Param));
    Host::Any body;
    if (NameMethod == Method::Get || NameMethod == Method::Delete) {
        url += "?" + QueryOf(*Param);
    } else {
        url += (url.find('?') != std::string::npos ? "&client_id=" : "?client_id=") + ClientId();
        body = ObjectMap(Param->begin(), Param->end());
    }
    url = *ProcessUrl(url, needReqId);
    Log("User new network lib." + Host::ToString(NameMethod) + " " + RedactedUrl(url));
    Host::Any headers;
    if (Header) headers = Header;
    VynHttpManager::Instance().VynRequest(url, Name, NameMethod, std::move(headers), std::move(body),
                                          TextAnswer(std::move(CallBack)));
}

void SDKCore::VYNAccountRequest(Names::ServerName Name, const std::string& Path, Method NameMethod,
                                std::shared_ptr<ParamMap> Param, RequestCallBack CallBack,
                                std::shared_ptr<ParamMap> Header) {
    V3SDKManager* hub = V3SDKManager::Instance();
    const std::string token = hub ? hub->AccountToken() : std::string();
    SendTokenRequest(token, kAccountRefusal, Name, Path, NameMethod, std::move(Param), std::move(CallBack),
                     std::move(Header));
}

void SDKCore::VYNCharacterRequest(Names::ServerName Name, const std::string& Path, Method NameMethod,
                                  std::shared_ptr<ParamMap> Param, RequestCallBack CallBack,
                                  std::shared_ptr<ParamMap> headers) {
    SendTokenRequest(Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get(), kCharacterRefusal, Name, Path, NameMethod,
                     std::move(Param), std::move(CallBack), std::move(headers));
}

void SDKCore::Request(Names::ServerName Name, const std::string& Path, Method NameMethod,
                      std::shared_ptr<ParamMap> Param, RequestCallBack CallBack, std::shared_ptr<ParamMap> Header) {
    if (static_cast<int>(NameMethod) > static_cast<int>(Method::Merge)) return;
    if (Param) Param->erase("access_token");
    Param = WithClientId(std::move(Param));
    std::string url = Names::SharedInstance().GetServerUrl(Name) + Path;
    if (NameMethod == Method::Get) {
        url += "?" + QueryOf(*Param);
    } else {
        url += (url.find('?') != std::string::npos ? "&client_id=" : "?client_id=") + ClientId();
    }
    const std::string token = Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get();
    if (token.empty()) {
        if (CallBack) CallBack(false, std::string(kCharacterRefusal), std::nullopt);
        return;
    }
    if (!Header) Header = std::make_shared<ParamMap>();
    (*Header)[JWTTokenKey] = CreateJWTToken(token);
    Host::WebRequest* request = Http2::CreateRequest(url, Name, static_cast<Http2::HTTPMethods>(NameMethod),
                                                     std::move(CallBack));
    if (!request) return;
    if (NameMethod != Method::Get) {
        std::string form;
        for (const auto& [key, value] : *Param) {
            if (!form.empty()) form += '&';
            form += Host::WebRequest::EscapeFormText(key) + "=" +
                    Host::WebRequest::EscapeFormText(HeaderValueText(value, ""));
        }
        request->SetBody(std::move(form), "application/x-www-form-urlencoded");
    }
    for (const auto& [name, value] : *Header) request->SetRequestHeader(name, HeaderValueText(value, ""));
    request->Send();
}

void SDKCore::Get(const std::string& url, Names::ServerName serverName, RequestCallBack callBack,
                  const Headers& headers) {
    Get(url, serverName, std::move(callBack), {}, {}, headers);
}

void SDKCore::Get(const std::string& url, Names::ServerName serverName, RequestCallBack callBack,
                  DownloadProgress downloadProgress, DownloadStreaming /*downloadStreaming*/, const Headers& headers) {
    Log("User new network lib to get." + RedactedUrl(url));
    VynHttpManager::Instance().VynRequest(url, serverName, Method::Get, HeaderMap(headers), {},
                                          TextAnswer(std::move(callBack)), {}, Progress(std::move(downloadProgress)));
}

void SDKCore::GetWithDownloadData(const std::string& url, DownloadDataCallBack callBack,
                                  DownloadProgress downloadProgress, DownloadStreaming /*downloadStreaming*/,
                                  const Headers& headers, bool needReqId) {
    Log("User new network lib to get with download data." + RedactedUrl(url));
    VynHttpManager::Instance().VynRequest(
        url, Method::Get, HeaderMap(headers), {},
        [callBack = std::move(callBack)](std::shared_ptr<VynHttpResponse> response) {
            if (!callBack) return;
            if (!response) {
                callBack(false, std::nullopt, std::nullopt);
                return;
            }
            callBack(response->Succeed, response->Message, response->Data);
        },
        {}, Progress(std::move(downloadProgress)), "", needReqId);
}

void SDKCore::Post(const std::string& url, Names::ServerName serverName, const Headers& param,
                   RequestCallBack callBack) {
    Log("User new network lib to post text." + RedactedUrl(url));
    Network::Http::StringMap fields;
    for (const auto& [key, value] : param) fields[key] = value;
    VynHttpManager::Instance().VynRequest(url, serverName, Method::Post, {}, std::move(fields),
                                          TextAnswer(std::move(callBack)));
}

void SDKCore::PostForm(const std::string& url, Names::ServerName serverName, const ParamMap& fields,
                       RequestCallBack callBack) {
    Log("User new network lib to post a form." + RedactedUrl(url));
    VynHttpManager::Instance().VynRequest(url, serverName, Method::Post, {}, ObjectMap(fields.begin(), fields.end()),
                                          TextAnswer(std::move(callBack)));
}

void SDKCore::Post(const std::string& url, Names::ServerName serverName, const std::optional<Host::Bytes>& rawData,
                   RequestCallBack callBack, const Headers& headers, UploadProgress /*uploadProgress*/) {
    Log("User new network lib to post bytes." + RedactedUrl(url));
    auto map = std::make_shared<ObjectMap>();
    for (const auto& [name, value] : headers) (*map)[name] = value;
    Host::Any body;
    if (rawData) body = *rawData;
    VynHttpManager::Instance().VynRequest(url, serverName, Method::Post, map, std::move(body),
                                          TextAnswer(std::move(callBack)));
}

void SDKCore::Post(const std::string& url, Names::ServerName serverName, const std::optional<std::string>& rawData,
                   RequestCallBack callBack, const Headers& headers) {
    std::optional<Host::Bytes> bytes;
    if (rawData) bytes = Host::Bytes(rawData->begin(), rawData->end());
    Post(url, serverName, bytes, std::move(callBack), headers);
}

}  // namespace Vyn
