/*
 * Sends a link to WhatsApp through Java calls and reports the outcome through the caller's
 * callback. ShareLinkUrl marks the share as running, starts the guard timer, checks the installed
 * packages and launches the chooser; OnApplicationPause ends the share on the next resume. Both
 * work on one State, whose sharing flag decides whether a new share may begin and whether a resume
 * counts.
 */
#include "integration/Script/Share/WhatsAppShare.h"

#include <memory>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "common/Runtime/Utils/AndroidUtility.h"
#include "host/device/PlatformKind.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/AndroidException.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"

namespace Qor {

namespace {

struct State {
    explicit State(Host::EngineContext&) {}
    bool sharing = false;
    SDKShare::Callback onShared;
    std::shared_ptr<TimerManager::TimerHandler> timer;
};
Host::EngineLocal<State> g_state;

void StopGuard(State& state) {
    // The exchange empties the field before the timer is destroyed, so a second call finds null
    // and does nothing.
    if (auto timer = std::exchange(state.timer, nullptr)) timer->Destroy();
}

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

bool IsInstalled(const JavaObject& activity) {
    const auto packages = activity.Call<JavaObject>("getPackageManager").Call<JavaObject>("getInstalledPackages", 1);
    const int count = packages.Call<std::int32_t>("size");
    for (int i = 0; i < count; ++i)
        if (packages.Call<JavaObject>("get", i).Get<std::string>("packageName") == WhatsAppShare::PackageName) return true;
    return false;
}

void SendIntent(const JavaObject& activity, const std::string& title, const std::string& text) {
    const JavaClass intentClass("android.content.Intent");
    const JavaObject intent("android.content.Intent");
    intent.Call<JavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intent.Call<JavaObject>("setType", std::string("text/plain"));
    intent.Call<JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), title);
    intent.Call<JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), text);
    // Naming the package limits the intent to WhatsApp; without it the chooser would offer other
    // apps that take plain text.
    intent.Call<JavaObject>("setPackage", std::string(WhatsAppShare::PackageName));
    const auto chooser = intentClass.CallStatic<JavaObject>("createChooser", intent, title);
    activity.Call<void>("startActivity", chooser);
}

}  // namespace

bool WhatsAppShare::IsSharing() {
    const State* state = g_state.Get();
    return state && state->sharing;
}

void WhatsAppShare::ShareLinkUrl(const std::string& title, const std::string& description, const std::string& link,
                                 bool /*flag*/, SDKShare::Callback callback) {
    State* state = g_state.Get();
    // A refused call ends here without its callback, and a share already running keeps its own.
    if (!state || state->sharing || Host::Platform::IsEditor()) return;
    state->onShared = callback;
    state->sharing = true;
    // A share that ended as not installed leaves its timer running. If the next share began 4 s
    // later, the old timer would clear the flag 6 s into it.
    StopGuard(*state);
    state->timer = TimerManager::CountDown(GuardSeconds, [] {
        if (State* s = g_state.Get()) s->sharing = false;
    });

    // Stays false when the Java calls throw, so a failed lookup is reported as AppNotInstall too.
    bool installed = false;
    JavaObject activity;
    try {
        activity = Android::AndroidUtility::GetCurrentActivity();
        installed = activity && IsInstalled(activity);
    } catch (const Platform::Android::AndroidException& e) {
        D::Error(std::string("WhatsApp share: ") + e.what());
    }
    if (!installed) {
        D::Error("WhatsApp应用程序没有安装！");
        // Cleared before the callback runs, so that the callback may start another share.
        state->sharing = false;
        if (callback) callback(SDKShare::ResultCode::AppNotInstall);
        return;
    }
    try {
        SendIntent(activity, title, description + "\n\n" + link);
    } catch (const Platform::Android::AndroidException& e) {
        D::Error(std::string("WhatsApp share: ") + e.what());
    }
}

void WhatsAppShare::OnApplicationPause(bool isPause) {
    State* state = g_state.Get();
    if (isPause || !state || !state->sharing) return;
    // The intent tells nothing of what the user did: coming back counts as shared.
    auto callback = std::move(state->onShared);
    // A moved-from std::function has an unspecified value, hence the explicit null.
    state->onShared = nullptr;
    state->sharing = false;
    StopGuard(*state);
    if (callback) callback(SDKShare::ResultCode::Success);
}

}  // namespace Qor
