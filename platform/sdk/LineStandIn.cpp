// The LINE login SDK's stand-in (Line.h): scripted answers on the SDK worker thread.
#include <mutex>
#include <utility>

#include "platform/sdk/Line.h"
#include "platform/sdk/SdkThread.h"

namespace Platform::Line {

namespace {
// Plays the LINE login SDK: calls are logged as text lines, and logins and logouts are answered
// through SdkThread::Post from settings that tests edit. Each request copies the settings before
// it posts, so its answer is fixed at call time and the posted task needs no lock. The mutex
// guards both the settings and the log.
struct State {
    std::mutex mutex;
    LineSettings settings;
    std::vector<std::string> calls;
};
State g_state;

LineSettings Current() {
    std::lock_guard lock(g_state.mutex);
    return g_state.settings;
}

void Record(std::string line) {
    std::lock_guard lock(g_state.mutex);
    g_state.calls.push_back(std::move(line));
}
}  // namespace

void LineSDK::SetupSDK(const std::string& channelId, const std::string& universalLink) {
    Record("SetupSDK " + channelId + " " + universalLink);
}

void LineSDK::Login(const std::vector<std::string>& scopes, std::function<void(const Result<LoginResult>&)> action) {
    std::string joined;
    // The comma is added once `joined` has text: "profile" and "openid" give "profile,openid". An
    // empty list logs "Login " with its trailing space.
    for (const std::string& scope : scopes) joined += (joined.empty() ? "" : ",") + scope;
    Record("Login " + joined);
    const LineSettings settings = Current();
    Sdk::SdkThread::Post([settings, action = std::move(action)] {
        Result<LoginResult> result;
        // A scripted error takes precedence over the player, and just one of Err and Value is set.
        if (settings.loginError)
            result.Err = *settings.loginError;
        else
            result.Value = settings.player;
        if (action) action(result);
    });
}

void LineSDK::Logout(std::function<void(const Result<Unit>&)> action) {
    Record("Logout");
    const LineSettings settings = Current();
    Sdk::SdkThread::Post([settings, action = std::move(action)] {
        Result<Unit> result;
        if (settings.logoutError)
            result.Err = *settings.logoutError;
        else
            result.Value = Unit{};
        if (action) action(result);
    });
}

void LineStandIn::Configure(const std::function<void(LineSettings&)>& edit) {
    std::lock_guard lock(g_state.mutex);
    // Runs under the lock, so `edit` must not call LineSDK or LineStandIn, which would lock the
    // same mutex again.
    edit(g_state.settings);
}

std::vector<std::string> LineStandIn::Calls() {
    std::lock_guard lock(g_state.mutex);
    return g_state.calls;
}

void LineStandIn::Reset() {
    std::lock_guard lock(g_state.mutex);
    // Requests already posted keep the settings they copied.
    g_state.settings = LineSettings();
    g_state.calls.clear();
}

}  // namespace Platform::Line
