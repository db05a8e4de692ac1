// Vyn::Login: the login channels (their numbers are stored by the login history and their names as
// the last login platform) and the base of the channel adapters, which answer the few operations
// other parts of the client call on them by name. Plain values; adapters: main thread.
#pragma once

#include <string_view>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"

namespace Vyn::Login {

enum class Platform : int {
    Default = 0,
    Facebook = 1,
    Apple = 2,
    GooglePlusV3 = 3,
    HuaweiHms = 4,
    OpenWeixin = 5,
    Anonymous = 7,
    Phone = 8,
    Email = 9,
    Line = 10,
    Twitter = 11,
    OneClickLogin = 12,
    GooglePlayGames = 13,
    Android = 14,
    XiaoMi = 15,
    Oppo = 16,
    NineGame = 17,
    AndroidGlobal = 18,
    IOSChannel = 19,
    VK = 20,
    Mirelo = 21,
    OtherChannel = 22,
    Unknown = 23,
};
HOST_ENUM_NAMES(Platform, Default, Facebook, Apple, GooglePlusV3, HuaweiHms, OpenWeixin, Anonymous, Phone, Email, Line,
                Twitter, OneClickLogin, GooglePlayGames, Android, XiaoMi, Oppo, NineGame, AndroidGlobal, IOSChannel, VK,
                Mirelo, OtherChannel, Unknown);

// Every value, in order.
inline constexpr Platform kPlatforms[] = {
    Platform::Default,         Platform::Facebook,      Platform::Apple,      Platform::GooglePlusV3,
    Platform::HuaweiHms,       Platform::OpenWeixin,    Platform::Anonymous,  Platform::Phone,
    Platform::Email,           Platform::Line,          Platform::Twitter,    Platform::OneClickLogin,
    Platform::GooglePlayGames, Platform::Android,       Platform::XiaoMi,     Platform::Oppo,
    Platform::NineGame,        Platform::AndroidGlobal, Platform::IOSChannel, Platform::VK,
    Platform::Mirelo,          Platform::OtherChannel,  Platform::Unknown,
};

// A login channel adapter.
class Proxy {
public:
    virtual ~Proxy() = default;
    // The adapter's class name as other parts know it, e.g. "Vyn.OneClickLogin".
    virtual std::string_view TypeName() const = 0;
    // Answers one of the named operations it offers (see ReflectionUtils); an empty value for an
    // operation it does not offer or one that returns nothing.
    virtual Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) {
        (void)operation;
        (void)args;
        return {};
    }
};

}  // namespace Vyn::Login
