// The payment facade's country-code lookup: the device locale's country, else the authentication
// service's country of the public address.
#include <stdexcept>
#include <vector>

#include "host/base/Json.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/net/IpAddress.h"
#include "host/net/WebRequest.h"
#include "host/routine/TaskCompletionSource.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

namespace {

// A country reply is a few members; a larger body is no answer of the service.
constexpr std::size_t kMaxReplyBytes = 64u << 10;

struct LookupState {
    explicit LookupState(Host::EngineContext&) {}
    std::vector<std::unique_ptr<Host::WebRequest>> requests;
};
Host::EngineLocal<LookupState> g_lookups;

void LogLine(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void Store(const std::optional<std::string>& code) {
    Utils::GlobalUtil::Slots()->ExtraCountryCode.Set(code.value_or(""));
}

// The body of a GET, whatever its status; fails when no response came.
Host::Task<std::string> Download(const std::string& url) {
    Host::TaskCompletionSource<std::string> done;
    LookupState* state = g_lookups.Get();
    if (!state) {
        done.TrySetException(std::make_exception_ptr(std::runtime_error("no running host for the country lookup")));
        return done.Task();
    }
    std::erase_if(state->requests, [](const auto& request) { return request->IsDone(); });
    auto request = Host::WebRequest::Get(url);
    request->SetMaxBodyBytes(kMaxReplyBytes);
    request->SetCompleted([done](Host::WebRequest& finished) mutable {
        if (finished.State() != Host::WebRequestState::Finished) {
            done.TrySetException(
                std::make_exception_ptr(std::runtime_error("country lookup failed: " + finished.Error())));
            return;
        }
        done.TrySetResult(finished.Text());
    });
    request->Send();
    state->requests.push_back(std::move(request));
    return done.Task();
}

}  // namespace

std::optional<std::string> SDKPayV3::DealWithResult(const std::string& jsonString) {
    const auto json = nlohmann::json::parse(jsonString, nullptr, false);
    if (!json.is_object() || json.empty() || json.contains("error_code")) return std::string();
    const auto it = json.find("country_code");
    if (it == json.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

Host::Task<std::string> SDKPayV3::GetConfigUrl() {
    const std::string clientId = SDKCore::ClientId();
    const std::string base = Names::SharedInstance().GetServerUrl(Names::ServerName::Auth);
    Host::Task<std::string> communal = Utils::CommonUtil::GetCommunalIP();
    const std::string ip = co_await communal;
    // The echo page is outside input: only an address goes into the request.
    if (!Host::IpAddress::TryParse(ip)) throw std::runtime_error("the public address is no IP address: '" + ip + "'");
    const std::string url = base + "/ipinfo?client_id=" + Utils::CommonUtil::UrlEncode(clientId) +
                            "&ip=" + Utils::CommonUtil::UrlEncode(ip);
    LogLine("get country code via ip url = " + url);
    co_return url;
}

Host::Task<std::optional<std::string>> SDKPayV3::GetCountryCodeViaIP() {
    const std::string locale = Foundation::LocaleCountryCode();
    if (!Host::TextUtil::IsNullOrWhiteSpace(locale)) {
        Store(locale);
        co_return locale;
    }
    Host::Task<std::string> urlTask = GetConfigUrl();
    const std::string url = co_await urlTask;
    Host::Task<std::string> download = Download(url);
    const std::string text = co_await download;
    LogLine("GetCountryCodeViaIP result = " + text);
    std::optional<std::string> code = DealWithResult(text);
    Store(code);
    LogLine("country code via ip = " + code.value_or(""));
    co_return code;
}

}  // namespace Vyn
