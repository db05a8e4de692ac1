/*
 * Shows the account binding popup and runs the bind the user picks. Show instantiates the
 * template, remembers the popup in per-engine state and wires its buttons; a platform button leads
 * to StartAccountBind, whose result hides the remembered popup and then queues the caller's
 * callback to the main thread.
 */
#include "services/Runtime/UI/AccountBindView.h"

#include <string>
#include <utility>

#include "host/assets/Resources.h"
#include "host/assets/Template.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/scene/Instantiate.h"
#include "host/ui/Button.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;

struct ViewState {
    explicit ViewState(Host::EngineContext& /*engine*/) {}
    // The popup shown last; none once its object is gone.
    Host::Ref<Host::GameObject> popup;
};
Host::EngineLocal<ViewState> g_view;

// Null when the popup has no such child or the child has no Button; Show then leaves that button
// unwired.
Host::Button* ButtonOf(Host::GameObject& popup, const char* child) {
    Host::Transform* found = popup.transform()->Find(child);
    return found ? found->gameObject()->GetComponent<Host::Button>() : nullptr;
}

// The bind with `platform`, whatever the parameter named.
std::shared_ptr<const SDKAuthInitparameter> WithPlatform(const std::shared_ptr<const SDKAuthInitparameter>& parameter,
                                                         Login::Platform platform) {
    // Works on a copy, so the caller's const parameter stays as it was and each press starts from
    // the same values. A null parameter gives a default one with just the platform set.
    auto copy =
        parameter ? std::make_shared<SDKAuthInitparameter>(*parameter) : std::make_shared<SDKAuthInitparameter>();
    copy->Platform = platform;
    return copy;
}

}  // namespace

void AccountBindView::Show(std::shared_ptr<const SDKAuthInitparameter> bindParameter, SDKAuth::AuthCallBack callback) {
    const auto prefab = Host::Resources::Load<Host::Template>(kTemplatePath);
    if (!prefab) {
        if (callback)
            VynThreadMgr::RunInMainThread(
                [callback] { callback(Code::AUTH_UNKNOWN_ERROR, "Not Found AccountBind Prefab", std::string()); });
        return;
    }
    Host::GameObject* popup = Host::Instantiate(*prefab);
    ViewState* state = g_view.Get();
    if (!popup || !state) return;
    state->popup = popup;
    popup->SetActive(true);
    // Returns the click handler for one platform. The handler owns its copies of the parameter and
    // callback, since it runs long after Show has returned.
    const auto bindWith = [bindParameter, callback](Login::Platform platform) {
        return
            [bindParameter, callback, platform] { StartAccountBind(WithPlatform(bindParameter, platform), callback); };
    };
    if (Host::Button* google = ButtonOf(*popup, "google"))
        google->onClick().Add(popup, bindWith(Login::Platform::GooglePlusV3));
    if (Host::Button* facebook = ButtonOf(*popup, "facebook"))
        facebook->onClick().Add(popup, bindWith(Login::Platform::Facebook));
    if (Host::Button* close = ButtonOf(*popup, "close")) close->onClick().Add(popup, [] { Destroy(); });
}

void AccountBindView::StartAccountBind(std::shared_ptr<const SDKAuthInitparameter> bindParameter,
                                       SDKAuth::AuthCallBack callback) {
    SDKAuth::BindAccountV3(
        std::move(bindParameter), [callback](Code code, const std::string& message, const Host::Any& data) {
            // Runs whatever the result code is, so a failed bind hides the popup too.
            Destroy();
            if (callback)
                VynThreadMgr::RunInMainThread([callback, code, message, data] { callback(code, message, data); });
        });
}

// Only deactivates the popup, the object itself is not destroyed; does nothing if the popup is
// already gone.
void AccountBindView::Destroy() {
    if (ViewState* state = g_view.Get())
        if (Host::GameObject* popup = state->popup.Get()) popup->SetActive(false);
}

}  // namespace Vyn
