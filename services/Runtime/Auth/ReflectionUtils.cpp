#include "services/Runtime/Auth/ReflectionUtils.h"

#include <utility>

#include "host/base/CaughtException.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils {

namespace {
// Every (class, operation) pair reached this way.
constexpr std::pair<std::string_view, std::string_view> kOperations[] = {
    {"Vyn.AndroidGlobalLogin", "GetLastLoginPlatform"},
    {"Vyn.AndroidGlobalLogin", "GetLastBindPlatform"},
    {"Vyn.AndroidGlobalLogin", "SwitchBindCacheToLogin"},
    {"Vyn.OtherChannelLogin", "GetLastLoginPlatform"},
    {"Vyn.OtherChannelLogin", "GetLastBindPlatform"},
    {"Vyn.OneClickLogin", "VerifySelfNumberToken"},
    {"Vyn.OneClickLogin", "HideLoginLoading"},
    {"Vyn.OneClickLogin", "CancelLogin"},
    {"Vyn.OneClickLogin", "IsInsertedSimCard"},
    {"Vyn.OneClickLogin", "GetCurrentCarrierName"},
    {"Vyn.OneClickLogin", "GetCurrentMobileNetworkName"},
    {"Vyn.OneClickLogin", "IsDeviceCellularDataEnable"},
    {"Vyn.OneClickLogin", "NotifyAuthorizeSucceed"},
    {"Vyn.AndroidLoginProxy", "NotifyNineGameAuthorizeSucceed"},
    {"Vyn.AndroidLoginProxy", "NotifyOneClickAuthorizeSucceed"},
    {"Vyn.WechatLoginProxy", "IsWechatAppInstalled"},
};
}  // namespace

ReflectionUtils& ReflectionUtils::GetInstance() {
    // Process-wide: it holds nothing.
    static ReflectionUtils instance;
    return instance;
}

bool ReflectionUtils::IsKnownOperation(std::string_view typeName, std::string_view operationName) {
    for (const auto& [type, operation] : kOperations)
        if (type == typeName && operation == operationName) return true;
    return false;
}

Host::Any ReflectionUtils::ExecuteReflection(Login::Proxy* proxy, std::string_view typeName,
                                             std::string_view operationName, const std::vector<Host::Any>& args) {
    if (!proxy || !IsKnownOperation(typeName, operationName) || proxy->TypeName() != typeName) return {};
    try {
        return proxy->Invoke(operationName, args);
    } catch (...) {
        if (LogUtil* log = LogUtil::I())
            log->LogError("ReflectionInvoke cause exception, e = " + Host::CaughtException::Current().message);
    }
    return {};
}

Host::Any ReflectionUtils::ExecuteReflection(const std::map<Login::Platform, Login::Proxy*>* proxies,
                                             Login::Platform platform, std::string_view typeName,
                                             std::string_view operationName, const std::vector<Host::Any>& args) {
    Login::Proxy* proxy = nullptr;
    if (proxies)
        if (auto it = proxies->find(platform); it != proxies->end()) proxy = it->second;
    return ExecuteReflection(proxy, typeName, operationName, args);
}

}  // namespace Vyn::Utils
