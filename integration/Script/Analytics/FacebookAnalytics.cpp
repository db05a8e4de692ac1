/*
 * Forwards app events and purchases to the Facebook SDK once Init has run outside the editor. Each
 * sending method first asks Ready, which reads one flag kept per engine; while that flag is false
 * the call leaves a debug line and sends nothing. Init therefore has to come before the first
 * event that matters, since refused events are not stored for later.
 */
#include "integration/Script/Analytics/FacebookAnalytics.h"

#include <map>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/Json.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/loop/EngineLocal.h"
#include "integration/Script/SDK/FacebookUtility.h"
#include "platform/sdk/Facebook.h"

namespace Qor {

namespace {
struct State {
    explicit State(Host::EngineContext&) {}
    bool initialized = false;
};
Host::EngineLocal<State> g_state;

void DebugLine(const std::string& msg, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, msg, member);
}

// The operation name is used only as the member of the debug line, to show which call was refused.
bool Ready(std::string_view operation) {
    if (FacebookAnalytics::Initialized()) return true;
    DebugLine("Facebook not initialized", operation);
    return false;
}
}  // namespace

std::string FacebookAnalytics::AppID() {
    return Platform::Facebook::FB::AppId();
}

bool FacebookAnalytics::Initialized() {
    const State* state = g_state.Get();
    return state && state->initialized;
}

void FacebookAnalytics::Init(bool /*debugMode*/) {
    State* state = g_state.Get();
    if (!state) return;
    // Cleared before the editor test, so in the editor the flag stays false and Ready refuses each
    // event.
    state->initialized = false;
    if (Host::Platform::IsEditor()) return;
    // The callback captures nothing and reads the SDK's state when it runs, so it does not depend
    // on this State still being there.
    SDK::FacebookUtility::InitFacebook([] {
        Platform::Facebook::FB::ActivateApp();
        DebugLine("SDK init complete", "Init");
        Host::Log::Info(std::string("Facebook SDK initialized=") + (Platform::Facebook::FB::IsInitialized() ? "True" : "False") +
                        " FB.AppId=" + Platform::Facebook::FB::AppId());
    });
    // Set as soon as InitFacebook returns, whether or not its callback has run yet.
    state->initialized = true;
}

void FacebookAnalytics::LogEvent(const std::string& eventName) {
    if (!Ready("LogEvent")) return;
    Platform::Facebook::FB::LogAppEvent(eventName, std::nullopt, {});
    DebugLine("TraceEvent: ", eventName);
}

void FacebookAnalytics::TraceEventText(const std::string& eventName, const std::string& parameterName,
                                       const std::string& parameterValue) {
    if (!Ready("TraceEvent")) return;
    Platform::Facebook::FB::LogAppEvent(eventName, std::nullopt, {{parameterName, parameterValue}});
    DebugLine("TraceEvent: " + eventName, "TraceEvent");
}

void FacebookAnalytics::TracePurchase(const IPurchaseInfo& info) {
    if (!Ready("TracePurchase")) return;
    // Parameter values go as text, so an item count of 3 is sent as "3"; price and currency travel
    // as separate arguments.
    const std::map<std::string, std::string> parameters = {{"fb_num_items", std::to_string(info.ItemCount())},
                                                           {"fb_content_type", info.ProductType()},
                                                           {"fb_content_id", info.ProductId()}};
    Platform::Facebook::FB::LogPurchase(info.Price(), info.Currency(), parameters);
    if (D* d = D::I())
        DExtensions::Log(*d,
                         Host::Format("Purchased {0} {1}, params={2}", info.Price(), info.Currency(),
                                      nlohmann::json(parameters).dump()),
                         "TracePurchase");
}

}  // namespace Qor
