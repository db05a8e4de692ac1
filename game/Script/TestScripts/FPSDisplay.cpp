#include "game/Script/TestScripts/FPSDisplay.h"

#include <cmath>
#include <string>

#include "host/loop/Time.h"

const Host::TypeRegistration FPSDisplay::reflection_ =
    Host::RegisterType<FPSDisplay>("FPSDisplay").Base<Host::Behaviour>().Field("fpsText", &FPSDisplay::fpsText);

void FPSDisplay::Update() {
    deltaTime += (Host::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    if (!Host::IsAlive(fpsText)) return;
    // While the average is still 0 (frames of no length) there is no rate to show yet.
    if (!(deltaTime > 0.0f)) return;
    const double fps = std::ceil(1.0 / static_cast<double>(deltaTime));
    fpsText->SetText("FPS: " + std::to_string(static_cast<long long>(fps)));
}
