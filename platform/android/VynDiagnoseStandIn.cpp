// com.vyn.aics.diagnose.AICSDiagnoseManager with its configuration object, result class and update
// sink: keeps what the services client hands over and runs the diagnoses through their listeners.
// The Bridge's reset builds the classes anew, which forgets every diagnose, configuration and
// result.
#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynDiagnose.h"

namespace Platform::Android {

namespace {
constexpr const char* kConfigClass = "com.vyn.aics.diagnose.DiagnoseConfig";
constexpr const char* kSinkClass = "com.vyn.aics.diagnose.DiagnoseUpdateSink";

struct Held {
    std::string id;
    std::string json;
    int sort = 0;
    ProxyRef listener;
};
struct State {
    std::mutex mutex;
    std::vector<Held> diagnoses;
    std::string config;
    std::map<std::string, std::vector<std::string>> results;
    int starts = 0;
    bool lastShow = false;
};
State g_state;

// The text an object was made with (a result's JSON, the configuration).
Value TextOf(const Invocation& call) {
    const auto* text = call.self.State<std::string>();
    return text ? *text : std::string();
}

std::vector<StandInClass> Classes() {
    using T = Type;
    StandInClass manager(kVynDiagnoseClass);
    manager.Static("addDiagnose", {T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        const auto json = nlohmann::json::parse(call.Arg<std::string>(0), nullptr, false);
        const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[1]);
        if (!json.is_object() || !json.value("id", nlohmann::json()).is_string() || !listener) return false;
        const std::string id = json.at("id").get<std::string>();
        if (id.empty()) return false;
        std::lock_guard lock(g_state.mutex);
        g_state.diagnoses.push_back({id, json.dump(), json.value("sort", 0), *listener});
        return true;
    });
    manager.Static("removeDiagnose", {T::String}, T::Boolean, [](const Invocation& call) -> Value {
        const std::string id = call.Arg<std::string>(0);
        std::lock_guard lock(g_state.mutex);
        return std::erase_if(g_state.diagnoses, [&](const Held& held) { return held.id == id; }) > 0;
    });
    manager.Static("setConfig", {T::String}, T::Boolean, [](const Invocation& call) -> Value {
        const std::string text = call.Arg<std::string>(0);
        if (!nlohmann::json::parse(text, nullptr, false).is_object()) return false;
        std::lock_guard lock(g_state.mutex);
        g_state.config = text;
        return true;
    });
    manager.Static("getConfig", {}, T::Object, [](const Invocation&) -> Value {
        std::lock_guard lock(g_state.mutex);
        return JavaObject::Make(kConfigClass, g_state.config).Ref();
    });
    manager.Static("startDiagnose", {T::Object, T::Boolean}, T::Boolean, [](const Invocation& call) -> Value {
        std::vector<Held> run;
        std::string config;
        {
            std::lock_guard lock(g_state.mutex);
            ++g_state.starts;
            g_state.lastShow = call.Arg<bool>(1);
            run = g_state.diagnoses;
            config = g_state.config;
        }
        std::stable_sort(run.begin(), run.end(), [](const Held& a, const Held& b) { return a.sort < b.sort; });
        const Value context = call.args[0];
        for (const Held& held : run)
            AndroidThread::CallProxy(held.listener, "onExecuteDiagnose",
                                     {context, JavaObject::Make(kConfigClass, config).Ref(), std::monostate(),
                                      JavaObject::Make(kSinkClass, held.id).Ref()});
        return true;
    });

    StandInClass configObject(kConfigClass);
    configObject.Method("toString", {}, T::String, TextOf);

    StandInClass result(kVynDiagnoseResultClass);
    result.Constructor({T::String}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = call.Arg<std::string>(0);
        return {};
    });
    result.Method("toString", {}, T::String, TextOf);

    StandInClass sink(kSinkClass);
    sink.Method("onDiagnoseResultUpdate", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        const auto* id = call.self.State<std::string>();
        const JavaObject given = RequiredObject(call, 0);
        const auto* text = given.State<std::string>();
        std::lock_guard lock(g_state.mutex);
        g_state.results[id ? *id : ""].push_back(text ? *text : "");
        return {};
    });
    return {std::move(manager), std::move(configObject), std::move(result), std::move(sink)};
}
}  // namespace

std::vector<std::string> VynDiagnose::Diagnoses() {
    std::lock_guard lock(g_state.mutex);
    std::vector<std::string> out;
    for (const Held& held : g_state.diagnoses) out.push_back(held.json);
    return out;
}

std::string VynDiagnose::Config() {
    std::lock_guard lock(g_state.mutex);
    return g_state.config;
}

std::vector<std::string> VynDiagnose::Results(const std::string& id) {
    std::lock_guard lock(g_state.mutex);
    const auto it = g_state.results.find(id);
    return it == g_state.results.end() ? std::vector<std::string>() : it->second;
}

int VynDiagnose::StartCount() {
    std::lock_guard lock(g_state.mutex);
    return g_state.starts;
}

bool VynDiagnose::LastShowConfirmation() {
    std::lock_guard lock(g_state.mutex);
    return g_state.lastShow;
}

std::vector<StandInClass> VynDiagnoseStandInClasses() {
    {
        std::lock_guard lock(g_state.mutex);
        g_state.diagnoses.clear();
        g_state.config.clear();
        g_state.results.clear();
        g_state.starts = 0;
        g_state.lastShow = false;
    }
    return Classes();
}

}  // namespace Platform::Android
