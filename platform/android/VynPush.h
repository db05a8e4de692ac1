// Platform::Android::VynPush: the push classes of the services client's Android side as
// stand-ins: the badge reset, the FCM push class, the Baidu push SDK, the packaged push plug-in
// named "sample" and the Huawei push class. Each start hands a scripted token to the listener it
// was given, on the Android thread; tests deliver further tokens and messages the same way. No
// push service is asked and no push arrives. Any thread.
#pragma once

#include <optional>
#include <string>

#include "host/base/EnumNames.h"

namespace Platform::Android {

inline constexpr const char* kBadgeUtilClass = "com.vyn.sdk.utils.BadgeUtil";
inline constexpr const char* kBaiduPushClass = "com.vyn.framework.channel.internal.push.BaiduPushSDK";
inline constexpr const char* kSamplePushPluginClass = "com.vyn.plugin.push.sample.PushSDK";
inline constexpr const char* kHuaweiHmsPushClass = "com.vyn.sdk.push.huaweihms.HuaweiHmsPush";
inline constexpr const char* kAssetManagerClass = "android.content.res.AssetManager";

class VynPush {
public:
    enum class Channel { Fcm, Baidu, Plugin, Huawei };

    // The token a channel's start (FCM: its token request) delivers; none: it delivers none.
    static void SetStartToken(Channel channel, std::optional<std::string> token);
    // Hands a token, or a message (FCM and Huawei), to the listener the channel's last start was
    // given, on the Android thread; false when it has none.
    static bool DeliverToken(Channel channel, const std::string& token);
    static bool DeliverMessage(Channel channel, const std::string& message);
    // What FCM's dependency check answers: (code, message); 2000 unless scripted.
    static void SetDependencyAnswer(int code, std::string message = {});
};
HOST_ENUM_NAMES(VynPush::Channel, Fcm, Baidu, Plugin, Huawei);

}  // namespace Platform::Android
