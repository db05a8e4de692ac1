// Vyn::SDKPush: the services client's push facade: the badge reset at start, the channels started
// after a character login, the automatic registration of each device token with the message
// service (skipped for the same token and character within the server's period, remembered under
// "uploadedPushToken"), the channels' token and message events, and the character's block list of
// message tags. Channels are Push::Proxy adapters. Main thread; every result comes through a
// callback or the log, none as an error.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "services/Runtime/Push/PushRecords.h"

namespace Vyn {

class ISDKPushHotUpdate;

class SDKPush {
public:
    enum class Mode { FCM = 0, APNS = 1, BaiduSpp = 2, Android = 3, HuaweiHms = 4 };
    enum class ResultCode { OK = 1, Error = 2 };

    using InitCallBack = std::function<void(ResultCode code, const std::string& msg, const Host::Any& data)>;
    // Handlers are kept by identity: subscribing adds one, unsubscribing removes one occurrence.
    using OnTokenReceived =
        std::shared_ptr<const std::function<void(const Host::Any& sender, const PushTokenReceivedEventArgs& args)>>;
    using OnMessageReceived =
        std::shared_ptr<const std::function<void(const Host::Any& sender, const PushMessageReceivedEventArgs& args)>>;
    using BlockListMessageTagsCallBack =
        std::function<void(bool success, const std::string& msg, const std::string& data)>;
    using ReceivedToken = std::function<void(const std::optional<std::string>& token)>;

    static constexpr const char* kBadgeUtilClass = "com.vyn.sdk.utils.BadgeUtil";
    static constexpr const char* kTokenCacheKey = "uploadedPushToken";
    static constexpr const char* CN_PUSH_REGISTER = "push_register";

    // The running host's facade; null without a host.
    static SDKPush* Instance();
    // The registration hook of a self-update package (consulted while "enable_hotupdate" is on).
    std::shared_ptr<ISDKPushHotUpdate> HotUpdate;

    static void ClearBadgeNumber();
    static void SetPushArgs(std::shared_ptr<DeviceRegisterSNSArgs> args);
    static std::shared_ptr<DeviceRegisterSNSArgs> PushArgs();
    // The channels of the platform and build, each with automatic registration.
    static void PushAutoInit();
    // Completes `args` (a new record when none), arms automatic registration and starts the
    // channel; a mode without an adapter arms nothing and never answers.
    static void Init(Mode mode, std::shared_ptr<DeviceRegisterSNSArgs> args, InitCallBack callBack,
                     const std::optional<std::string>& config1 = std::nullopt,
                     const std::optional<std::string>& config2 = std::nullopt, bool debugMode = false);
    // Starts the channel only.
    static void InitChannel(Mode mode, InitCallBack callBack, const std::optional<std::string>& config1 = std::nullopt,
                            const std::optional<std::string>& config2 = std::nullopt, bool debugMode = false);
    // Arms (with a record) or disarms (without) the registration of the mode's tokens.
    static bool AutoUploadToken(std::optional<Mode> mode, std::shared_ptr<DeviceRegisterSNSArgs> args);
    static bool AutoUploadToken(const std::vector<Mode>& modes, std::shared_ptr<DeviceRegisterSNSArgs> args);

    static void AddTokenReceived(Mode mode, OnTokenReceived handler);
    static void RemoveTokenReceived(Mode mode, const OnTokenReceived& handler);
    static void AddMessageReceived(Mode mode, OnMessageReceived handler);
    static void RemoveMessageReceived(Mode mode, const OnMessageReceived& handler);

    // Waits for the next FCM token (replacing a waiting callback).
    static void OnReceivedDeviceToken(ReceivedToken callBack);
    // The waiting one-shot callback, taken (the FCM adapter answers it).
    static ReceivedToken TakeReceivedTokenCallback();
    static bool HasReceivedTokenCallback();

    // One registration request to "/device/register/aws".
    static void RegisterPushTokenToSNS(std::shared_ptr<DeviceRegisterSNSArgs> args, InitCallBack callBack);
    static void GetBlockListMessageTags(BlockListMessageTagsCallBack callBack);
    static void SetBlockListMessageTags(const std::optional<std::string>& messageTags,
                                        BlockListMessageTagsCallBack callBack);

    // Random draws of the registration delay (0 to 39, times 100 ms) come from this seed's sequence.
    static void SeedDelay(unsigned seed);
};
HOST_ENUM_NAMES(SDKPush::Mode, FCM, APNS, BaiduSpp, Android, HuaweiHms);
HOST_ENUM_NAMES(SDKPush::ResultCode, OK, Error);

// A self-update package's registration: the same contract as SDKPush::RegisterPushTokenToSNS, the
// callback answered once with OK or Error.
class ISDKPushHotUpdate {
public:
    virtual ~ISDKPushHotUpdate() = default;
    virtual void RegisterPushTokenToSNS(std::shared_ptr<DeviceRegisterSNSArgs> args,
                                        SDKPush::InitCallBack callBack) = 0;
};

}  // namespace Vyn
