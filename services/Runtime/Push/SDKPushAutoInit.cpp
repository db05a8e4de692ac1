// The push channels started after a character login: on Android the mainland's Baidu channel and
// the packaged plug-in, elsewhere Huawei when the global channel supports its login, else FCM;
// on iOS APNS. Above the channel bridges: it reads the global channel's custom parameters.
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Push/SDKPush.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// Whether the global channel's "support_platform", lower-cased and split at each comma (pieces
// not trimmed), names "huaweihms".
bool IsContainHmsLogin() {
    const auto platforms = GlobalSDK::Instance().GetCustomParams("support_platform");
    if (!platforms || Host::TextUtil::IsNullOrWhiteSpace(*platforms)) return false;
    for (const std::string& piece : Host::TextUtil::Split(Host::TextUtil::ToLowerAscii(*platforms), U','))
        if (piece == "huaweihms") return true;
    return false;
}

SDKPush::InitCallBack AutoInitAnswer(SDKPush::Mode mode) {
    return [mode](SDKPush::ResultCode code, const std::string& msg, const Host::Any& data) {
        const auto* text = Host::As<std::string>(data);
        const std::string dataText = text ? *text : std::string();
        Log(Host::Format("SDKPush {0} auto Init complete, code:{1}, msg:{2}, data:{3}", mode, code, msg, dataText));
        if (code == SDKPush::ResultCode::OK) return;
        if (const auto upload = Utils::UploadLogUtil::Instance())
            upload->UploadCallback(SDKPush::CN_PUSH_REGISTER, "Error",
                                   Host::Format("SDKPush {0} auto Init complete.msg={1}", mode, msg), dataText);
    };
}

}  // namespace

void SDKPush::PushAutoInit() {
    Log("PushAutoInit");
    // The record SetPushArgs gave (none: each channel gets a new one), shared by every channel
    // started here.
    const std::shared_ptr<DeviceRegisterSNSArgs> args = PushArgs();
    const std::string platform = Foundation::PlatformName();
    if (platform == "ANDROID") {
        const auto info = SDKAppInfo::Current().value_or(SDKAppInfo{});
        if (info.IsPublishedOnMainland) {
            Init(Mode::BaiduSpp, args, AutoInitAnswer(Mode::BaiduSpp), info.BaiduSppAppKey, info.BaiduSppAppSec, false);
            Init(Mode::Android, args, AutoInitAnswer(Mode::Android), std::nullopt, std::nullopt, false);
            return;
        }
        const auto hmsAppId = GlobalSDK::Instance().GetCustomParams("hms_app_id");
        const Mode mode = IsContainHmsLogin() ? Mode::HuaweiHms : Mode::FCM;
        Init(mode, args, AutoInitAnswer(mode), hmsAppId, std::nullopt, false);
    } else if (platform == "IOS") {
        Init(Mode::APNS, args, AutoInitAnswer(Mode::APNS), std::nullopt, std::nullopt, false);
    }
}

}  // namespace Vyn
