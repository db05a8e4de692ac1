#include "game/Script/Qor/GameApp.h"

#include <exception>
#include <memory>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Utils/PlatformUtil.h"
#include "host/base/Format.h"
#include "host/device/AppInfo.h"
#include "host/loop/EngineLocal.h"
#include "integration/Script/SDK/SDKHandler.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Qor {

namespace {
struct State {
    explicit State(Host::EngineContext&) {}
    bool initialized = false;
};
Host::EngineLocal<State> g_state;
}  // namespace

std::string AppInfoProvider::BundleID() const {
    return Host::AppInfo::Identifier();
}

std::string AppInfoProvider::NameAddress() const {
    if (const Vyn::ServicesFile* services = Vyn::ServicesFile::Current())
        if (auto address = services->Get("name_service"); address && !address->empty()) return *address;
    std::string address;
    if (const auto settings = NamesSettings::Current()) {
        switch (Env()) {
            case Vyn::Names::Env::gold:
                address = DomesticEdition() ? settings->DomesticGoldNamesAddress : settings->GoldNamesAddress;
                break;
            case Vyn::Names::Env::beta:
                address = DomesticEdition() ? settings->DomesticBetaNamesAddress : settings->BetaNamesAddress;
                break;
            case Vyn::Names::Env::dev: address = DomesticEdition() ? "" : settings->DevNamesAddress; break;
        }
    }
    if (address.empty())
        D::Error(Host::Format("Failed to resolve names address, env: {0}, domestic: {1}", Env(), DomesticEdition()));
    return address;
}

std::string AppInfoProvider::ClientKey() const {
    const auto settings = NamesSettings::Current();
    if (!settings) return {};
    switch (Env()) {
        case Vyn::Names::Env::beta: return settings->BetaClientKey;
        case Vyn::Names::Env::dev: return settings->DevClientKey;
        default: return settings->GoldClientKey;
    }
}

std::string AppInfoProvider::UDID() const {
    try {
        return Vyn::Foundation::GetUDID();
    } catch (const std::exception&) {
        return {};
    }
}

std::string AppInfoProvider::GameVersion() const {
    return Host::AppInfo::Version();
}

bool AppInfoProvider::X86() const {
    return PlatformUtil::IsPC();
}

void GameApp::Init() {
    State* state = g_state.Get();
    if (!state || state->initialized) return;
    SDKHandler::Init(std::make_shared<AppInfoProvider>());
    state->initialized = true;
}

bool GameApp::Initialized() {
    const State* state = g_state.Peek();
    return state && state->initialized;
}

}  // namespace Qor
