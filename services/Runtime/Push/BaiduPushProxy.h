// Vyn::BaiduPushProxy: the Baidu push channel (com.vyn.framework.channel.internal.push.BaiduPushSDK,
// started with the app key and secret); its push id reaches the token handlers on the main thread.
// Message handlers are not kept. One per running host. Main thread.
#pragma once

#include <optional>
#include <string>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Push/Proxy.h"
#include "services/Runtime/Push/PushHandlers.h"

namespace Vyn {

class BaiduPushProxy : public Push::Proxy {
public:
    static constexpr const char* kClass = "com.vyn.framework.channel.internal.push.BaiduPushSDK";
    static constexpr const char* kListener = "com.vyn.framework.channel.internal.push.BaiduPushListener";

    BaiduPushProxy() : Proxy(SDKPush::Mode::BaiduSpp) {}
    static void BootstrapInit();
    static BaiduPushProxy* Instance();

    void Init(SDKPush::InitCallBack callBack, const std::optional<std::string>& appKey,
              const std::optional<std::string>& appSecret, bool debugMode) override;
    void AddTokenReceived(SDKPush::OnTokenReceived handler) override;
    void RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) override;

    static void SetAlias(const std::string& alias);
    static void SetDebugMode(bool debug);

    // Raises a token event to the handlers subscribed now (main thread).
    void RaiseToken(const PushTokenReceivedEventArgs& event) const { _tokenReceivedBaidu.Raise(Host::Any{}, event); }

private:
    Push::HandlerList<SDKPush::OnTokenReceived> _tokenReceivedBaidu;
    Platform::Android::JavaObject _androidMainActivity;
};

}  // namespace Vyn
