// Vyn::Utils::CommonUtil::InitLogHeartBeat: the character heartbeat's timer, which sends the
// gateway's heartbeat log. It sits with the timers and the gateway client it starts, above the
// shared operations that declare it. Main thread.
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"

namespace Vyn::Utils {

namespace {
// Whether this run's heartbeat is started.
struct HeartBeatState {
    explicit HeartBeatState(Host::EngineContext& /*engine*/) {}
    bool initLogHeart = false;
};
Host::EngineLocal<HeartBeatState> g_heartBeat;
}  // namespace

void CommonUtil::InitLogHeartBeat() {
    HOST_MAIN_THREAD_ONLY("CommonUtil::InitLogHeartBeat");
    HeartBeatState* state = g_heartBeat.Get();
    if (!state || state->initLogHeart) return;
    auto timers = TimerManager::Instance();
    if (!timers) return;
    const std::string countryCode = GlobalUtil::Slots()->sLocaleCountryCode.Get();
    state->initLogHeart = true;
    timers->RegisterTimer(_timerId, static_cast<float>(logHeartInterval),
                          [countryCode] { SDKGateway::SendHeartBeatLog(countryCode); });
}

}  // namespace Vyn::Utils
