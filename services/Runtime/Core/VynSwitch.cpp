#include "services/Runtime/Core/VynSwitch.h"

#include "host/loop/EngineLocal.h"

namespace Vyn {

namespace {
struct Switches {
    explicit Switches(Host::EngineContext&) {}
    nlohmann::json values = nlohmann::json::object();
};
Host::EngineLocal<Switches> g_switches;
}  // namespace

void VynSwitch::UpdateSwitchFromServer(const nlohmann::json& switches) {
    if (Switches* held = g_switches.Get()) held->values = switches.is_object() ? switches : nlohmann::json::object();
}

nlohmann::json VynSwitch::switchDict() {
    const Switches* held = g_switches.Peek();
    return held ? held->values : nlohmann::json::object();
}

}  // namespace Vyn
