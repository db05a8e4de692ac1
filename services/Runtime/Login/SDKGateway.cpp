/*
 * Sends the gateway's entrance, client configuration and heartbeat requests. The two reads share
 * one helper, which turns the transport's reply, or an exception while starting it, into a single
 * callback form. The heartbeat instead builds its own web request from the running host's services
 * file and keeps it in a per-engine list until a later heartbeat sweeps it out.
 */
#include "services/Runtime/Login/SDKGateway.h"

#include <memory>
#include <vector>

#include "host/base/Text.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "host/base/CaughtException.h"
#include "services/Runtime/Core/Names.h"
#include "services/Runtime/Core/SDKCore.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
// The heartbeats in flight: a request lives until it has ended (swept at the next send).
struct InFlight {
    explicit InFlight(Host::EngineContext& /*engine*/) {}
    std::vector<std::unique_ptr<Host::WebRequest>> requests;
};
Host::EngineLocal<InFlight> g_inFlight;

void LogError(const std::string& message) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(message);
}

// A GET of the gateway's `pathAndQuery` whose answer goes on as (success, message, body).
void GatewayGet(const std::string& pathAndQuery, const SDKCore::Headers& headers, const char* failure,
                SDKGateway::GatewayCallback callback) {
    try {
        const std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::GateWay) + pathAndQuery;
        SDKCore::Get(
            url, Names::ServerName::GateWay,
            [callback](bool success, const std::optional<std::string>& message, const std::optional<std::string>& body) {
                if (!callback) return;
                // Without a body the data stays an empty value, which differs from a reply whose
                // body is an empty text.
                Host::Any data;
                if (body) data = *body;
                callback(success, message.value_or(""), data);
            },
            headers);
    } catch (...) {
        if (callback) callback(false, failure + Host::CaughtException::Current().message, std::string());
    }
}
}  // namespace

void SDKGateway::GetEntrance(GatewayCallback callback, const std::string& udid) {
    SDKCore::Headers headers;
    // A blank udid leaves the header out altogether; GetClientConfig, by contrast, always writes
    // the udid parameter, even when it is empty.
    if (!Host::Text::IsNullOrWhiteSpace(udid)) headers["udid"] = udid;
    GatewayGet("/entrance?client_id=" + SDKCore::ClientId() + "&bundle_id=" + Utils::GlobalUtil::Slots()->sBundleId.Get(),
               headers, "Exception get Entrance.e=", std::move(callback));
}

void SDKGateway::GetClientConfig(const std::string& udid, GatewayCallback callback) {
    GatewayGet("/client/config?client_id=" + SDKCore::ClientId() + "&udid=" + udid, {}, "Exception get ClientConfig.e=",
               std::move(callback));
}

void SDKGateway::SendHeartBeatLog(const std::string& countryCode) {
    HOST_MAIN_THREAD_ONLY("SDKGateway::SendHeartBeatLog");
    InFlight* inFlight = g_inFlight.Get();
    const ServicesFile* services = ServicesFile::Current();
    const auto gateway = services ? services->Get("gateway") : std::nullopt;
    // A gateway address implies that the services file exists, so the later use of services needs
    // no check of its own.
    if (!inFlight || !gateway) {
        LogError("SendHeartBeatLog error. e=no gateway address");
        return;
    }
    // Finished requests are dropped here and not in their completion handler, which still works on
    // the request it is given. After the last heartbeat, its request therefore stays in the list.
    std::erase_if(inFlight->requests, [](const auto& request) { return request->IsDone(); });
    auto request = Host::WebRequest::PostForm(*gateway + "/character/heartbeat", {{"locale_country", countryCode}});
    request->SetRequestHeader("Authorization", "Bearer " + Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get());
    if (auto ca = services->Get("ca_file")) request->SetExtraCaFile(*ca);
    request->SetCompleted([](Host::WebRequest& done) {
        if (!done.IsSuccess()) LogError("SendHeartBeatLog error. e=" + done.Error());
    });
    request->Send();
    // The list takes ownership; without it the request would be destroyed on return, while still
    // in flight. Moving the pointer leaves the request itself at the same address.
    inFlight->requests.push_back(std::move(request));
}

}  // namespace Vyn
