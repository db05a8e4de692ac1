#include "services/Runtime/Push/FirebasePushProxy.h"

#include <memory>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Native/FirebaseAndroidObject.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

void FirebasePushProxy::BootstrapInit() {
    if (!Push::Proxy::P(SDKPush::Mode::FCM)) Push::Proxy::Register(std::make_shared<FirebasePushProxy>());
}

FirebasePushProxy* FirebasePushProxy::Instance() {
    return dynamic_cast<FirebasePushProxy*>(Push::Proxy::P(SDKPush::Mode::FCM));
}

void FirebasePushProxy::Init(SDKPush::InitCallBack callBack, const std::optional<std::string>&,
                             const std::optional<std::string>&, bool) {
    Log("Initial firebase push sdk.");
    FirebaseAndroidObject* android = FirebaseAndroidObject::Instance();
    auto answered = [callBack](bool success, int code, const std::string& message,
                               const std::optional<std::string>& data) {
        VynThreadMgr::RunInMainThread([callBack, success, code, message, data] {
            if (!success || code != Codes::CODE_SUCCEED) {
                const std::string text =
                    Host::Format("Could not resolve all Firebase dependencies.code={0} errMsg={1} data={2}", code,
                                 message, data.value_or(""));
                if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(text);
                if (callBack) callBack(SDKPush::ResultCode::Error, text, Host::Any{});
                return;
            }
            Log("Succeed initialed firebase push sdk.");
            if (callBack) callBack(SDKPush::ResultCode::OK, "", Host::Any{});
            FirebaseAndroidObject* android = FirebaseAndroidObject::Instance();
            if (!android) return;
            android->AuthInitEnabled(true);
            android->SetTokenReceivedListener([](const std::string& token) {
                VynThreadMgr::RunInMainThread([token] {
                    if (FirebasePushProxy* self = Instance()) self->OnTokenNotified(token);
                });
            });
            android->SetMessageReceivedListener([](const std::string& message) {
                VynThreadMgr::RunInMainThread([message] {
                    if (FirebasePushProxy* self = Instance()) self->OnMessageNotified(message);
                });
            });
            android->RequestToken(nullptr);
            android->RequestPermission(
                [](bool ok, int resultCode, const std::string& text, const std::optional<std::string>& value) {
                    Log(Host::Format("Finish request firebase push permission.{0} {1} {2} {3}", ok, resultCode, text,
                                     value.value_or("")));
                });
        });
    };
    if (android)
        android->CheckDependencyAvailable(answered);
    else
        answered(false, FirebaseAndroidObject::kAndroidInstanceNull, "Android instance null.", std::nullopt);
}

void FirebasePushProxy::OnTokenNotified(const std::string& token) {
    if (Host::TextUtil::IsNullOrWhiteSpace(token)) return;
    Log("Get firebase push token." + Network::Http::MaskTail(token));
    notifiedToken = token;
    PushTokenReceivedEventArgs event;
    event.Token = token;
    tokenReceivedFm.Raise(Host::Any(static_cast<Push::Proxy*>(this)), event);
    if (auto waiting = SDKPush::TakeReceivedTokenCallback()) waiting(token);
}

void FirebasePushProxy::OnMessageNotified(const std::string& message) {
    PushMessageReceivedEventArgs event;
    if (!Host::TextUtil::IsNullOrWhiteSpace(message))
        if (auto dict = Utils::CommonUtil::String2dict(message)) event.Message = std::move(*dict);
    messageReceivedFm.Raise(Host::Any(static_cast<Push::Proxy*>(this)), event);
}

void FirebasePushProxy::AddTokenReceived(SDKPush::OnTokenReceived handler) {
    Log("FirebasePushProxy AddTokenReceived");
    tokenReceivedFm.Add(std::move(handler));
}

void FirebasePushProxy::RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) {
    Log("FirebasePushProxy RemoveTokenReceived");
    tokenReceivedFm.Remove(handler);
}

void FirebasePushProxy::AddMessageReceived(SDKPush::OnMessageReceived handler) {
    Log("FirebasePushProxy AddMessageReceived");
    messageReceivedFm.Add(std::move(handler));
}

void FirebasePushProxy::RemoveMessageReceived(const SDKPush::OnMessageReceived& handler) {
    Log("FirebasePushProxy RemoveMessageReceived");
    messageReceivedFm.Remove(handler);
}

}  // namespace Vyn
