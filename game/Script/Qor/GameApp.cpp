/*
 * Starts the services integration and answers the login and reconnect questions by asking the
 * providers its owner set. Init reads the version first, so a bad one is logged before the
 * integration starts, and the start then goes on regardless. The initialised flag lives in
 * per-engine state outside the singleton, so it can be read without creating the app object.
 */
#include "game/Script/Qor/GameApp.h"

#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/AppInfos.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "host/loop/EngineLocal.h"
#include "integration/Script/SDK/SDKHandler.h"

namespace Qor {

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
struct State {
    explicit State(Host::EngineContext&) {}
    bool initialized = false;
};
Host::EngineLocal<State> g_state;
}  // namespace

void GameApp::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameApp_Init);
    // The version every resource-version answer is built on: a bad one is said once, here, and
    // the provider answers "" for it from then on.
    try {
        AppInfos::ClientVersion();
    } catch (const std::invalid_argument& error) {
        D::Error(error.what());
    }
    SDKHandler::Init(std::make_shared<AppInfoProvider>());
    // Comes last, so a throw from SDKHandler::Init leaves the flag as it was.
    SetInitialized(true);
}

bool GameApp::Initialized() {
    // Having no State yet reads as not initialised.
    const State* state = g_state.Peek();
    return state && state->initialized;
}

void GameApp::SetInitialized(bool value) {
    if (State* state = g_state.Get()) state->initialized = value;
}

bool GameApp::IsLogin() const {
    BRASK_PATCH_HOOK(PatchNo::GameApp_IsLogin, bool);
    return PlayerInfo_ && PlayerInfo_->IsLogin();
}

bool GameApp::Reconnecting() const {
    BRASK_PATCH_HOOK(PatchNo::GameApp_Reconnecting, bool);
    return m_App && m_App->Reconnecting();
}

void GameApp::OnSDKExit(Vyn::Login::ResultCode code, const std::string& message) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameApp_OnSDKExit, code, message);
    D::Error("SDK exit: {0}, {1}", code, message);
}

}  // namespace Qor
