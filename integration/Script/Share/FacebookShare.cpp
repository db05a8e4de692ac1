/*
 * Shares links under two flags kept in engine-bound state: `initialized` admits shares and
 * `sharing` blocks a second one while the first is open. Init starts the social SDK, ShareLinkUrl
 * raises `sharing`, and the SDK's result callback lowers it and reports to the caller.
 */
#include "integration/Script/Share/FacebookShare.h"

#include <string>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/device/PlatformKind.h"
#include "host/loop/EngineLocal.h"
#include "integration/Script/SDK/FacebookUtility.h"
#include "platform/sdk/Facebook.h"

namespace Qor {

namespace {
struct State {
    explicit State(Host::EngineContext&) {}
    bool initialized = false;
    bool sharing = false;
};
// Get() can yield null and there is no fallback State here, so each user tests the pointer first.
Host::EngineLocal<State> g_state;

void DebugLine(const std::string& msg, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, msg, member);
}
}  // namespace

bool FacebookShare::Initialized() {
    const State* state = g_state.Get();
    return state && state->initialized;
}

bool FacebookShare::IsSharing() {
    const State* state = g_state.Get();
    return state && state->sharing;
}

void FacebookShare::Init(const std::shared_ptr<ISDKContext>& /*context*/) {
    State* state = g_state.Get();
    // In the editor `initialized` stays false, so ShareLinkUrl returns without sharing.
    if (!state || Host::Platform::IsEditor()) return;
    SDK::FacebookUtility::InitFacebook([] {
        DebugLine("FB Init complete", "Init");
        DebugLine("FB.AppId=" + Platform::Facebook::FB::AppId(), "Init");
        DebugLine("FB.GraphApiVersion=" + Platform::Facebook::FB::GraphApiVersion(), "Init");
        DebugLine("FacebookShare init success!", "Init");
        // Fetched again rather than captured, because the state may have gone by the time the SDK
        // answers.
        if (State* s = g_state.Get()) s->initialized = true;
    });
    state->initialized = true;
}

void FacebookShare::ShareLinkUrl(const std::string& title, const std::string& description, const std::string& link,
                                 bool /*flag*/, SDKShare::Callback callback) {
    State* state = g_state.Get();
    // A call turned away here gets no callback.
    if (!state || state->sharing || !state->initialized) return;
    // Raised before the SDK call, so that a result delivered during that call still leaves the
    // flag lowered.
    state->sharing = true;
    Platform::Facebook::FB::ShareLink(link, title, description,
                                      [callback = std::move(callback)](const Platform::Facebook::ShareResult& result) {
                                          // Lowered before the callback runs, so the callback may
                                          // start the next share.
                                          if (State* s = g_state.Get()) s->sharing = false;
                                          // A share the user cancelled or that failed is no success.
                                          const bool shared = !result.cancelled && result.error.empty();
                                          // Not cancelled with an empty error text gives Success;
                                          // cancelled gives Error even when the error text is
                                          // empty.
                                          if (callback)
                                              callback(shared ? SDKShare::ResultCode::Success : SDKShare::ResultCode::Error);
                                          DebugLine("FB.ShareLineUrl result postId=[" + result.postId + "]", "ShareLinkUrl");
                                      });
}

}  // namespace Qor
