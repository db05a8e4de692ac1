#include "services/Runtime/Push/AndroidPushProxy.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

std::string AndroidPushProxy::_pluginName;

namespace {
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

void AndroidPushProxy::BootstrapInit() {
    if (!Push::Proxy::P(SDKPush::Mode::Android)) Push::Proxy::Register(std::make_shared<AndroidPushProxy>());
}

AndroidPushProxy* AndroidPushProxy::Instance() {
    return dynamic_cast<AndroidPushProxy*>(Push::Proxy::P(SDKPush::Mode::Android));
}

std::string AndroidPushProxy::GetDeviceType() {
    const auto assets = Utils::CommonUtil::GetAndroidCurrentActivity().Call<Platform::Android::JavaObject>("getAssets");
    const auto names = assets.Call<std::vector<std::string>>("list", std::string("vyn-plugin/push"));
    if (names.empty()) throw std::runtime_error("no push plug-in is packaged under vyn-plugin/push");
    return names.front();
}

void AndroidPushProxy::Init(SDKPush::InitCallBack callBack, const std::optional<std::string>&,
                            const std::optional<std::string>&, bool) {
    Log("Initial android push sdk");
    try {
        _pluginName = GetDeviceType();
        Log("AndroidPushInitialize start...pluginName: " + _pluginName);
        const std::string prefix = "com.vyn.plugin.push." + _pluginName;
        auto listener = std::make_shared<Platform::Android::JavaProxy>(prefix + ".listener.IPushTokenListener");
        listener->On("getPushToken", [](const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
            auto text = [&](std::size_t i) {
                return i < args.size() ? Platform::Android::FromValue<std::optional<std::string>>(args[i]).value_or("")
                                       : std::string();
            };
            Log("android push callback pf: " + text(0) + ", pt: " + text(1) + ", ex: " + text(2));
            PushTokenReceivedEventArgs event;
            event.Token = text(1);
            VynThreadMgr::RunInMainThread([event] {
                if (AndroidPushProxy* self = Instance()) self->RaiseToken(event);
            });
            return {};
        });
        const Platform::Android::JavaClass sdk(prefix + ".PushSDK");
        sdk.CallStatic("setPushTokenListener", listener);
        sdk.CallStatic("init", Utils::CommonUtil::GetAndroidCurrentActivity());
        if (callBack) callBack(SDKPush::ResultCode::OK, "", Host::Any{});
    } catch (const std::exception& e) {
        if (callBack) callBack(SDKPush::ResultCode::Error, e.what(), Host::Any{});
    }
}

void AndroidPushProxy::AddTokenReceived(SDKPush::OnTokenReceived handler) {
    Log("AndroidPushProxy AddTokenReceived");
    _tokenReceivedAndroid.Add(std::move(handler));
}

void AndroidPushProxy::RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) {
    Log("AndroidPushProxy RemoveTokenReceived");
    _tokenReceivedAndroid.Remove(handler);
}

}  // namespace Vyn
