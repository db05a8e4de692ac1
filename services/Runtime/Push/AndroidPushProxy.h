// Vyn::AndroidPushProxy: the push plug-in packaged with the app under "vyn-plugin/push/<name>"
// (the first name listed; com.vyn.plugin.push.<name>.PushSDK); its tokens reach the token handlers
// on the main thread. Message handlers are not kept. One per running host. Main thread.
#pragma once

#include <optional>
#include <string>

#include "services/Runtime/Push/Proxy.h"
#include "services/Runtime/Push/PushHandlers.h"

namespace Vyn {

class AndroidPushProxy : public Push::Proxy {
public:
    AndroidPushProxy() : Proxy(SDKPush::Mode::Android) {}
    static void BootstrapInit();
    static AndroidPushProxy* Instance();

    void Init(SDKPush::InitCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void AddTokenReceived(SDKPush::OnTokenReceived handler) override;
    void RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) override;
    // The plug-in's name: the first entry of the packaged folder "vyn-plugin/push"; throws when the
    // folder lists nothing.
    std::string GetDeviceType() override;

    void RaiseToken(const PushTokenReceivedEventArgs& event) const { _tokenReceivedAndroid.Raise(Host::Any{}, event); }

    // The plug-in name found by the last start. Process-wide: it is the device's, the same for every run.
    static std::string _pluginName;

private:
    Push::HandlerList<SDKPush::OnTokenReceived> _tokenReceivedAndroid;
};

}  // namespace Vyn
