#include "services/Runtime/Push/HuaweiHmsPush.h"

#include <exception>
#include <memory>
#include <vector>

#include "platform/android/JavaProxy.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string TextAt(const std::vector<Platform::Android::Value>& args, std::size_t i) {
    return i < args.size() ? Platform::Android::FromValue<std::optional<std::string>>(args[i]).value_or("")
                           : std::string();
}
}  // namespace

void HuaweiHmsPush::BootstrapInit() {
    if (!Push::Proxy::P(SDKPush::Mode::HuaweiHms)) Push::Proxy::Register(std::make_shared<HuaweiHmsPush>());
}

HuaweiHmsPush* HuaweiHmsPush::Instance() {
    return dynamic_cast<HuaweiHmsPush*>(Push::Proxy::P(SDKPush::Mode::HuaweiHms));
}

void HuaweiHmsPush::Init(SDKPush::InitCallBack callBack, const std::optional<std::string>& appId,
                         const std::optional<std::string>&, bool) {
    Log("Initial huaweihms push sdk");
    if (!appId || appId->empty()) {
        const std::string line = "Initial huaweihms failed,app id is null";
        Log(line);
        if (callBack) callBack(SDKPush::ResultCode::Error, line, Host::Any{});
        return;
    }
    try {
        Log("HuaweiHms PushInitialize start");
        if (!_androidMainActivity) {
            _androidMainActivity = Utils::CommonUtil::GetAndroidCurrentActivity();
            if (!_androidMainActivity)
                if (Utils::LogUtil* log = Utils::LogUtil::I())
                    log->LogError("HuaweiHmsPush: the current activity cannot be found.");
        }
        auto listener = std::make_shared<Platform::Android::JavaProxy>(kListener);
        listener->On("receiveToken", [](const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
            Log("huawehms OnTokenReceived");
            PushTokenReceivedEventArgs event;
            event.Token = TextAt(args, 0);
            VynThreadMgr::RunInMainThread([event] {
                if (HuaweiHmsPush* self = Instance()) self->RaiseToken(event);
            });
            return {};
        });
        // A message goes to the token handlers with an empty token and the text as its message.
        listener->On("receiveMessage",
                     [](const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
                         Log("huawehms OnMessageReceived");
                         PushTokenReceivedEventArgs event;
                         event.Token = std::string();
                         event.Message = TextAt(args, 0);
                         VynThreadMgr::RunInMainThread([event] {
                             if (HuaweiHmsPush* self = Instance()) self->RaiseToken(event);
                         });
                         return {};
                     });
        const Platform::Android::JavaObject sdk(kClass);
        sdk.CallStatic("init", *appId, _androidMainActivity, listener);
        if (callBack) callBack(SDKPush::ResultCode::OK, "", Host::Any{});
    } catch (const std::exception& e) {
        if (callBack) callBack(SDKPush::ResultCode::Error, e.what(), Host::Any{});
    }
}

void HuaweiHmsPush::AddTokenReceived(SDKPush::OnTokenReceived handler) {
    Log("HuaweiHmsPush AddTokenReceived");
    TokenReceivedHuaweiHms.Add(std::move(handler));
}

void HuaweiHmsPush::RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) {
    Log("HuaweiHmsPush RemoveTokenReceived");
    TokenReceivedHuaweiHms.Remove(handler);
}

void HuaweiHmsPush::AddMessageReceived(SDKPush::OnMessageReceived handler) {
    Log("HuaweiHmsPush AddMessageReceived");
    MessageReceivedHuaweiHms.Add(std::move(handler));
}

void HuaweiHmsPush::RemoveMessageReceived(const SDKPush::OnMessageReceived& handler) {
    Log("HuaweiHmsPush RemoveMessageReceived");
    MessageReceivedHuaweiHms.Remove(handler);
}

}  // namespace Vyn
