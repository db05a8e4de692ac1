#include "game/Script/TestScripts/FrameRateManager.h"

#include "host/loop/Time.h"

const Host::TypeRegistration FrameRateManager::reflection_ =
    Host::RegisterType<FrameRateManager>("FrameRateManager").Base<Host::Behaviour>();

void FrameRateManager::Awake() {
    Host::Time::SetTargetFrameRate(60);
}
