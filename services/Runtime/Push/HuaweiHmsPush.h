// Vyn::HuaweiHmsPush: the Huawei push channel (com.vyn.sdk.push.huaweihms.HuaweiHmsPush, started with
// the app id); tokens reach the token handlers on the main thread, and so does a message, as a
// token event with an empty token and the message text (the message handlers are kept but not
// called). One per running host. Main thread.
#pragma once

#include <optional>
#include <string>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Push/Proxy.h"
#include "services/Runtime/Push/PushHandlers.h"

namespace Vyn {

class HuaweiHmsPush : public Push::Proxy {
public:
    static constexpr const char* kClass = "com.vyn.sdk.push.huaweihms.HuaweiHmsPush";
    static constexpr const char* kListener = "com.vyn.sdk.push.huaweihms.HuaweiHmsPushListener";

    HuaweiHmsPush() : Proxy(SDKPush::Mode::HuaweiHms) {}
    static void BootstrapInit();
    static HuaweiHmsPush* Instance();

    void Init(SDKPush::InitCallBack callBack, const std::optional<std::string>& appId,
              const std::optional<std::string>& config2, bool debugMode) override;
    void AddTokenReceived(SDKPush::OnTokenReceived handler) override;
    void RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) override;
    void AddMessageReceived(SDKPush::OnMessageReceived handler) override;
    void RemoveMessageReceived(const SDKPush::OnMessageReceived& handler) override;

    void RaiseToken(const PushTokenReceivedEventArgs& event) const { TokenReceivedHuaweiHms.Raise(Host::Any{}, event); }

private:
    Push::HandlerList<SDKPush::OnTokenReceived> TokenReceivedHuaweiHms;
    Push::HandlerList<SDKPush::OnMessageReceived> MessageReceivedHuaweiHms;
    Platform::Android::JavaObject _androidMainActivity;
};

}  // namespace Vyn
