#include "services/Runtime/Core/VynSwitch.h"

#include <exception>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {
struct Switches {
    explicit Switches(Host::EngineContext&) {}
    nlohmann::json values = nlohmann::json::object();
    std::map<std::string, bool> cached;
};
Host::EngineLocal<Switches> g_switches;

void Log(const std::string& line, const char* tag = "") {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line, tag);
}
}  // namespace

void VynSwitch::UpdateSwitchFromServer(const nlohmann::json& switches) {
    Switches* held = g_switches.Get();
    if (!held || switches.is_null()) return;
    held->values = switches.is_object() ? switches : nlohmann::json::object();
    try {
        InitLogConfig(held->values);
    } catch (const std::exception& e) {
        Log(std::string("update switch from server, failed.") + e.what());
    }
}

bool VynSwitch::GetSwitch(const std::string& key, bool defaultValue) {
    Switches* held = g_switches.Get();
    if (!held) return defaultValue;
    if (const auto it = held->cached.find(key); it != held->cached.end()) return it->second;
    bool result = defaultValue;
    std::string shown;
    if (const auto it = held->values.find(key); it != held->values.end()) {
        if (const auto text = Utils::ValueText(*it)) {
            shown = Host::TextUtil::ToLowerAscii(*text);
            result = shown == "true";
        }
        held->cached[key] = result;
    }
    Log(Host::Format("getSwitch with key={0} , value={1} , result={2}", key, shown, result), Tag);
    return result;
}

nlohmann::json VynSwitch::switchDict() {
    const Switches* held = g_switches.Peek();
    return held ? held->values : nlohmann::json::object();
}

std::map<std::string, bool> VynSwitch::CachedSwitchValue() {
    const Switches* held = g_switches.Peek();
    return held ? held->cached : std::map<std::string, bool>();
}

}  // namespace Vyn
