// com.vyn.aics.AiCustomServiceSDK and java.util.HashMap: the library object records what the
// services client asks and keeps the start-up map and its listeners. The Bridge's reset builds the
// classes anew, which forgets the calls, the map, the listeners and the shown pages.
#include <mutex>
#include <utility>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynAics.h"

namespace Platform::Android {

namespace {
using Entries = std::vector<std::pair<std::string, Value>>;

struct Library {
    std::mutex mutex;
    JavaObject instance;
    std::vector<std::string> calls;
    Entries initParams;
    ProxyRef unreadListener;
    ProxyRef diagnoseListener;
    ProxyRef questionnaireListener;
    ProxyRef reportListener;
    bool showing = false;
};
Library g_library;

void Record(const Invocation& call) {
    std::lock_guard lock(g_library.mutex);
    g_library.calls.push_back(CallLine(call));
}

bool Notify(ProxyRef Library::*slot, const std::vector<Value>& args) {
    ProxyRef listener;
    {
        std::lock_guard lock(g_library.mutex);
        listener = g_library.*slot;
    }
    if (!listener) return false;
    AndroidThread::CallProxy(std::move(listener), "onResult", args);
    return true;
}

// Records the call, keeps the listener at `index` in `slot` and, when `opens`, marks the pages
// shown.
Value KeepListener(const Invocation& call, std::size_t index, ProxyRef Library::*slot, bool opens) {
    RequiredObject(call, 0);
    const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[index]);
    Record(call);
    std::lock_guard lock(g_library.mutex);
    g_library.*slot = listener ? *listener : nullptr;
    if (opens) g_library.showing = true;
    return {};
}

// Records the call; `opens` marks the pages shown.
Value Page(const Invocation& call, bool opens) {
    RequiredObject(call, 0);
    Record(call);
    std::lock_guard lock(g_library.mutex);
    if (opens) g_library.showing = true;
    return {};
}

StandInClass HashMap() {
    using T = Type;
    StandInClass c(kHashMapClass);
    c.Constructor({}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = Entries();
        return {};
    });
    // Boxed values as Java boxes them; a key put again keeps its place and takes the new value.
    // The previous value is not handed back: put answers null.
    for (const T value : {T::String, T::Int, T::Long, T::Float, T::Double, T::Boolean, T::Object}) {
        c.Method("put", {T::String, value}, T::Object, [](const Invocation& call) -> Value {
            auto* entries = call.self.State<Entries>();
            if (!entries) return {};
            const std::string key = call.Arg<std::string>(0);
            for (auto& [name, held] : *entries)
                if (name == key) {
                    held = call.args[1];
                    return {};
                }
            entries->emplace_back(key, call.args[1]);
            return {};
        });
    }
    c.Method("size", {}, T::Int, [](const Invocation& call) -> Value {
        const auto* entries = call.self.State<Entries>();
        return static_cast<std::int32_t>(entries ? entries->size() : 0);
    });
    return c;
}

StandInClass AiCustomServiceSDK() {
    using T = Type;
    StandInClass c(kVynAicsClass);
    c.Static("getInstance", {}, T::Object, [](const Invocation&) -> Value {
        std::lock_guard lock(g_library.mutex);
        if (!g_library.instance) g_library.instance = JavaObject::Make(kVynAicsClass);
        return g_library.instance.Ref();
    });
    c.Method("isAicsShowing", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        std::lock_guard lock(g_library.mutex);
        return g_library.showing;
    });
    c.Method("isUseIjkPlayer", {T::Boolean}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        return {};
    });
    c.Method("setDeviceId", {T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        return {};
    });
    // (activity, game id, udid, name address, account token, language, version, player id, log
    // file, log files, custom parameters).
    std::vector<T> init{T::Object};
    init.insert(init.end(), 9, T::String);
    init.push_back(T::Object);
    c.Method("initWithGameId", init, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        const Entries params = StateOf<Entries>(call, 10);
        Record(call);
        std::lock_guard lock(g_library.mutex);
        g_library.initParams = params;
        return true;
    });
    c.Method("setUnreadMessageListener", {T::Object, T::Object}, T::Void,
             [](const Invocation& call) -> Value { return KeepListener(call, 1, &Library::unreadListener, false); });
    // (activity, launch-diagnose text): the home page; (activity, id, launch-diagnose text): a FAQ
    // detail or a form.
    c.Method("openAiCustomService", {T::Object, T::String}, T::Void,
             [](const Invocation& call) { return Page(call, true); });
    for (const char* page : {"openFAQDetail", "openForm"})
        c.Method(page, {T::Object, T::String, T::String}, T::Void,
                 [](const Invocation& call) { return Page(call, true); });
    // (activity, server id, player id, configuration id).
    c.Method("openRedemptionCode", {T::Object, T::String, T::String, T::String}, T::Void,
             [](const Invocation& call) { return Page(call, true); });
    for (const char* protection : {"screenProtectionSetUp", "screenProtectionClear"})
        c.Method(protection, {T::Object}, T::Void, [](const Invocation& call) { return Page(call, false); });
    c.Method("silentNetDiagnose", {T::Object, T::Object}, T::Void,
             [](const Invocation& call) -> Value { return KeepListener(call, 1, &Library::diagnoseListener, false); });
    // (activity, questionnaire id, distribution id, three more texts, submit listener).
    c.Method("openQuestionnaire", {T::Object, T::String, T::String, T::String, T::String, T::String, T::Object},
             T::Void,
             [](const Invocation& call) { return KeepListener(call, 6, &Library::questionnaireListener, true); });
    // (activity, reporter's nickname, reported id, reported name, content, reason, place, server
    // id, reported language, remark, reported talk time, result listener).
    std::vector<T> report{T::Object};
    report.insert(report.end(), 9, T::String);
    report.push_back(T::Long);
    report.push_back(T::Object);
    c.Method("report", report, T::Void,
             [](const Invocation& call) { return KeepListener(call, 11, &Library::reportListener, true); });
    return c;
}
}  // namespace

std::vector<std::string> VynAics::Calls() {
    std::lock_guard lock(g_library.mutex);
    return g_library.calls;
}

std::vector<std::pair<std::string, Value>> VynAics::InitParams() {
    std::lock_guard lock(g_library.mutex);
    return g_library.initParams;
}

void VynAics::SetShowing(bool showing) {
    std::lock_guard lock(g_library.mutex);
    g_library.showing = showing;
}

bool VynAics::NotifyUnread(std::int32_t count) {
    return Notify(&Library::unreadListener, {count});
}

bool VynAics::NotifyDiagnose(bool isSuccess, const std::string& message) {
    return Notify(&Library::diagnoseListener, {isSuccess, message});
}

bool VynAics::NotifyQuestionnaire(bool isSuccess) {
    return Notify(&Library::questionnaireListener, {isSuccess});
}

bool VynAics::NotifyReport(bool isSuccess, const std::string& message) {
    return Notify(&Library::reportListener, {isSuccess, message});
}

std::vector<StandInClass> VynAicsStandInClasses() {
    {
        std::lock_guard lock(g_library.mutex);
        g_library.instance = {};
        g_library.calls.clear();
        g_library.initParams.clear();
        g_library.unreadListener = nullptr;
        g_library.diagnoseListener = nullptr;
        g_library.questionnaireListener = nullptr;
        g_library.reportListener = nullptr;
        g_library.showing = false;
    }
    return {AiCustomServiceSDK(), HashMap()};
}

}  // namespace Platform::Android
