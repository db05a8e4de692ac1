#include "services/Runtime/Auth/AntiAddictionManager.h"

#include <utility>

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Core/Codes.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/TimerManager.h"

namespace Vyn {

namespace {
struct Holder {
    explicit Holder(Host::EngineContext& /*engine*/) {}
    AntiAddictionManager manager;
};
Host::EngineLocal<Holder> g_manager;
}  // namespace

AntiAddictionManager* AntiAddictionManager::Instance() {
    Holder* holder = g_manager.Get();
    return holder ? &holder->manager : nullptr;
}

void AntiAddictionManager::CheckAuthedAntiAddiction(OnVynFinish<Host::Any> callBack) {
    isPlayingGame = false;
    StopCheckTimer();
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub) {
        CredentialText::Log("Fail check authed anti addiction while addictionInfo null.Check if init and login succeed?");
        if (callBack) callBack(true, Codes::CODE_FAIL, "AddictionInfo null.Check if init and login succeed?", {});
        return;
    }
    if (hub->AuthResultInfo().GetAntiAddictionInfo().IsAdult) {
        CredentialText::Log("This is adult account,not need anti addiction check.");
        if (callBack) callBack(true, Codes::CODE_SUCCEED, "Adult with none login limit.", {});
        return;
    }
    CredentialText::Log("This is NOT adult account,and the play time check is not available.");
    if (callBack) callBack(true, Codes::CODE_FAIL, "NOT adult account,play time check is not available.", {});
}

void AntiAddictionManager::StopCheckTimer() {
    CredentialText::Log("Stop anti addiction check timer.");
    if (auto timers = Utils::TimerManager::Instance()) timers->UnregisterTimer(_timerId);
}

}  // namespace Vyn
