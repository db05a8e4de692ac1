// What the login facade asks the channel bridges: a channel custom parameter and the channel the
// server is told of (above the channel bridges).
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/ReflectionUtils.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// The last channel an adapter that picks channels remembers; Unknown without one or an answer.
Login::Platform LastPicked(Login::Platform adapter, const char* typeName) {
    const Host::Any answer =
        Utils::ReflectionUtils::GetInstance().ExecuteReflection(Login::Proxy::P(adapter), typeName, "GetLastLoginPlatform");
    const auto* platform = Host::As<Login::Platform>(answer);
    return platform ? *platform : Login::Platform::Unknown;
}
}  // namespace

std::optional<std::string> SDKAuth::GetChannelCustomParams(const std::string& key) {
    const std::string configured = SDKAuthParameterTool::GetValueWithKey(key);
    if (!Host::TextUtil::IsNullOrWhiteSpace(configured)) return configured;
    try {
        if (VynSdk::IsDomesticChannel()) return VynSdk::GetCustomParams(key);
        return GlobalSDK::Instance().GetCustomParams(key);
    } catch (...) {
        Log("Exception get channel custom params.e=" + Host::CaughtException::Current().message + " key=" + key);
        return std::string();
    }
}

Login::Platform SDKAuthImplement::GetLoginRealPlatform(Login::Platform platform) {
    try {
        switch (platform) {
            case Login::Platform::OtherChannel: return LastPicked(platform, "Vyn.OtherChannelLogin");
            case Login::Platform::AndroidGlobal: {
                const Login::Platform picked = LastPicked(platform, "Vyn.AndroidGlobalLogin");
                return picked == Login::Platform::Unknown ? platform : picked;
            }
            case Login::Platform::Android: return VynSdk::GetPlatformFromCcn(platform);
            default: return platform;
        }
    } catch (...) {
        Log(Host::Format("Exception Get login real platform.e={0} platform={1}", Host::CaughtException::Current().message,
                         platform));
        return platform;
    }
}

}  // namespace Vyn
