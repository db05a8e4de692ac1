#include "services/Runtime/Push/BaiduPushProxy.h"

#include <exception>
#include <memory>
#include <vector>

#include "host/base/Log.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

void BaiduPushProxy::BootstrapInit() {
    if (!Push::Proxy::P(SDKPush::Mode::BaiduSpp)) Push::Proxy::Register(std::make_shared<BaiduPushProxy>());
}

BaiduPushProxy* BaiduPushProxy::Instance() {
    return dynamic_cast<BaiduPushProxy*>(Push::Proxy::P(SDKPush::Mode::BaiduSpp));
}

void BaiduPushProxy::Init(SDKPush::InitCallBack callBack, const std::optional<std::string>& appKey,
                          const std::optional<std::string>& appSecret, bool) {
    Log("Initial baidu push sdk");
    try {
        Log("BaiduPushInitialize start");
        if (!_androidMainActivity) {
            _androidMainActivity = Utils::CommonUtil::GetAndroidCurrentActivity();
            if (!_androidMainActivity) Host::Log::Warning("BaiduPushProxy: the current activity cannot be found.");
        }
        auto listener = std::make_shared<Platform::Android::JavaProxy>(kListener);
        listener->On(
            "onInitCallback", [](const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
                PushTokenReceivedEventArgs event;
                const std::string pushId =
                    args.empty() ? std::string()
                                 : Platform::Android::FromValue<std::optional<std::string>>(args[0]).value_or("");
                event.Token = pushId;
                Log("baidu push_id callback : " + pushId);
                VynThreadMgr::RunInMainThread([event] {
                    if (BaiduPushProxy* self = Instance()) self->RaiseToken(event);
                });
                return {};
            });
        const Platform::Android::JavaObject sdk(kClass);
        auto text = [](const std::optional<std::string>& value) {
            return value ? Platform::Android::Value(*value) : Platform::Android::Value(std::monostate{});
        };
        sdk.CallStatic("Init", _androidMainActivity, text(appKey), text(appSecret), listener);
        if (callBack) callBack(SDKPush::ResultCode::OK, "", Host::Any{});
    } catch (const std::exception& e) {
        if (callBack) callBack(SDKPush::ResultCode::Error, e.what(), Host::Any{});
    }
}

void BaiduPushProxy::AddTokenReceived(SDKPush::OnTokenReceived handler) {
    Log("BaiduPushProxy AddTokenReceived");
    _tokenReceivedBaidu.Add(std::move(handler));
}

void BaiduPushProxy::RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) {
    Log("BaiduPushProxy RemoveTokenReceived");
    _tokenReceivedBaidu.Remove(handler);
}

void BaiduPushProxy::SetAlias(const std::string& alias) {
    Platform::Android::JavaClass(kClass).CallStatic("SetAlias", alias);
}

void BaiduPushProxy::SetDebugMode(bool debug) {
    Platform::Android::JavaClass(kClass).CallStatic("SetDebug", debug);
}

}  // namespace Vyn
