#include "services/Runtime/Login/SDKGateway.h"

#include <memory>
#include <vector>

#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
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
}  // namespace

void SDKGateway::SendHeartBeatLog(const std::string& countryCode) {
    HOST_MAIN_THREAD_ONLY("SDKGateway::SendHeartBeatLog");
    InFlight* inFlight = g_inFlight.Get();
    const ServicesFile* services = ServicesFile::Current();
    const auto gateway = services ? services->Get("gateway") : std::nullopt;
    if (!inFlight || !gateway) {
        LogError("SendHeartBeatLog error. e=no gateway address");
        return;
    }
    std::erase_if(inFlight->requests, [](const auto& request) { return request->IsDone(); });
    auto request = Host::WebRequest::PostForm(*gateway + "/character/heartbeat", {{"locale_country", countryCode}});
    request->SetRequestHeader("Authorization", "Bearer " + Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get());
    if (auto ca = services->Get("ca_file")) request->SetExtraCaFile(*ca);
    request->SetCompleted([](Host::WebRequest& done) {
        if (!done.IsSuccess()) LogError("SendHeartBeatLog error. e=" + done.Error());
    });
    request->Send();
    inFlight->requests.push_back(std::move(request));
}

}  // namespace Vyn
