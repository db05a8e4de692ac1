// The push records: a channel's token and message events, the registration arguments the facade
// fills in place and shares with an armed registration, and the hook a self-update package may
// install for the registration. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/base/Any.h"

namespace Vyn {

struct PushTokenReceivedEventArgs {
    // Its text form is the device token (none when it holds nothing).
    Host::Any Token;
    std::optional<std::string> Message;
};

struct PushMessageReceivedEventArgs {
    // For FCM a string-keyed map (DictObject) parsed from the message's JSON, or none.
    Host::Any Message;
};

// The registration arguments; every field is none in a new record.
struct DeviceRegisterSNSArgs {
    std::optional<std::string> DeviceType;
    std::optional<std::string> DeviceToken;
    std::optional<std::string> Language;
    std::optional<std::string> UserID;
    std::optional<std::string> UserName;
    std::optional<std::string> UserAccount;
    std::optional<std::string> BaiduAppID;
    std::optional<std::string> BaiduUserID;
    std::optional<std::string> BaiduChannel;
    std::optional<std::string> Location;
    std::optional<std::string> BundleID;
    std::optional<std::string> DeviceID;
};

}  // namespace Vyn
