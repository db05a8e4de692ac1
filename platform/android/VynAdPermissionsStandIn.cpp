// com.vyn.sdk.ad.permissions.VynADPermissionsManager: records the dialogs the services client
// opens and answers them as the test scripted. The Bridge's reset builds the class anew, which
// forgets the script and the open dialog.
#include <mutex>
#include <utility>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynAdPermissions.h"

namespace Platform::Android {

namespace {
// `open` is set only while a dialog waits for Answer; `shown` and `policy` are updated by every
// show, answered or not.
struct Dialogs {
    std::mutex mutex;
    std::optional<std::string> answer;
    ProxyRef open;
    int shown = 0;
    std::string policy;
};
Dialogs g_dialogs;

StandInClass Manager() {
    using T = Type;
    StandInClass c(kVynAdPermissionsClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Static("show", {T::Object, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[2]);
        std::optional<std::string> answer;
        {
            std::lock_guard lock(g_dialogs.mutex);
            ++g_dialogs.shown;
            g_dialogs.policy = call.Arg<std::string>(1);
            // A new dialog takes the place of one still open, whose listener then gets no answer.
            g_dialogs.open = listener ? *listener : nullptr;
            answer = g_dialogs.answer;
            // A scripted answer closes the dialog within the same lock, so a later Answer finds
            // nothing open and returns false.
            if (answer) g_dialogs.open = nullptr;
        }
        // Uses the answer copied under the lock, which is released by now, so the callback may
        // open another dialog or change the script.
        if (answer && listener) AndroidThread::CallProxy(*listener, "adPermissionsCallback", {*answer});
        return {};
    });
    return c;
}
}  // namespace

void VynAdPermissions::SetAnswer(std::optional<std::string> granted) {
    std::lock_guard lock(g_dialogs.mutex);
    // This affects later dialogs only: one that is already open keeps waiting for Answer.
    g_dialogs.answer = std::move(granted);
}

bool VynAdPermissions::Answer(std::string granted) {
    ProxyRef listener;
    {
        std::lock_guard lock(g_dialogs.mutex);
        // Taking the listener out under the lock means that of two concurrent Answer calls only
        // one gets it; the other returns false.
        listener = std::exchange(g_dialogs.open, nullptr);
    }
    // Also the case after a show without a proxy listener: ShowCount went up, but there is nobody
    // to answer.
    if (!listener) return false;
    AndroidThread::CallProxy(std::move(listener), "adPermissionsCallback", {std::move(granted)});
    return true;
}

int VynAdPermissions::ShowCount() {
    std::lock_guard lock(g_dialogs.mutex);
    return g_dialogs.shown;
}

std::string VynAdPermissions::LastPolicyText() {
    std::lock_guard lock(g_dialogs.mutex);
    return g_dialogs.policy;
}

std::vector<StandInClass> VynAdPermissionsStandInClasses() {
    {
        std::lock_guard lock(g_dialogs.mutex);
        g_dialogs.answer.reset();
        g_dialogs.open = nullptr;
        g_dialogs.shown = 0;
        g_dialogs.policy.clear();
    }
    return {Manager()};
}

}  // namespace Platform::Android
