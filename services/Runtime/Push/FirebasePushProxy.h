// Vyn::FirebasePushProxy: the FCM push channel through FirebaseAndroidObject: the dependency check
// starts it, tokens and messages from the Android side reach the handlers and the facade's
// one-shot token callback on the main thread. One per running host. Main thread.
#pragma once

#include <optional>
#include <string>

#include "services/Runtime/Push/Proxy.h"
#include "services/Runtime/Push/PushHandlers.h"

namespace Vyn {

class FirebasePushProxy : public Push::Proxy {
public:
    FirebasePushProxy() : Proxy(SDKPush::Mode::FCM) {}
    // The load hook: registers the adapter when none is.
    static void BootstrapInit();
    static FirebasePushProxy* Instance();

    void Init(SDKPush::InitCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void AddTokenReceived(SDKPush::OnTokenReceived handler) override;
    void RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) override;
    void AddMessageReceived(SDKPush::OnMessageReceived handler) override;
    void RemoveMessageReceived(const SDKPush::OnMessageReceived& handler) override;

    // The last token reported.
    std::string notifiedToken;

    // What the Android side hands over, on the main thread.
    void OnTokenNotified(const std::string& token);
    void OnMessageNotified(const std::string& message);

private:
    Push::HandlerList<SDKPush::OnTokenReceived> tokenReceivedFm;
    Push::HandlerList<SDKPush::OnMessageReceived> messageReceivedFm;
};

}  // namespace Vyn
