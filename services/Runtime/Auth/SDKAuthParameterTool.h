// Vyn::SDKAuthParameterTool: the login configuration of the running host: texts under text keys,
// filled from the channel configuration at start-up and read by a configuration key or by a raw
// key; a few questions go to the channel's custom parameters directly. The four secret settings
// never reach the log. Any thread (the bridge questions: main thread).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/base/EnumNames.h"

namespace Vyn {

enum class AuthParameterKey : int {
    SupportPlatform = 0,
    CheckRealName = 1,
    CheckAntiAddiction = 2,
    CheckPhoneBind = 3,
    WechatAppId = 4,
    WechatUniversalLink = 5,
    AliAuthAppKey = 6,
    AliAuthTitle = 7,
    AliAuthPrivacyName = 8,
    AliAuthPrivacyUrl = 9,
    GoogleClientId = 10,
    GooglePlayGamesClientId = 11,
    TwitterClientId = 12,
    TwitterClientSecret = 13,
    TwitterRedirectUrl = 14,
    LineChannelId = 15,
    LineUniversalLink = 16,
    UserAgreement = 17,
    PrivacyPolicy = 18,
    PreferPlatform = 19,
    UserDefinedLanguage = 20,
    AutoBinding = 21,
    AutoBindingWithGooglePlayGames = 22,
    PayProvider = 23,
    VKAppId = 24,
    VKClientSecret = 25,
    GoogleClientSecret = 26,
    FacebookClientSecret = 27,
    UrlScheme = 28,
    CatappultPublicKey = 29,
    EUPrivacyPolicy = 30,
};
HOST_ENUM_NAMES(AuthParameterKey, SupportPlatform, CheckRealName, CheckAntiAddiction, CheckPhoneBind, WechatAppId,
                WechatUniversalLink, AliAuthAppKey, AliAuthTitle, AliAuthPrivacyName, AliAuthPrivacyUrl, GoogleClientId,
                GooglePlayGamesClientId, TwitterClientId, TwitterClientSecret, TwitterRedirectUrl, LineChannelId,
                LineUniversalLink, UserAgreement, PrivacyPolicy, PreferPlatform, UserDefinedLanguage, AutoBinding,
                AutoBindingWithGooglePlayGames, PayProvider, VKAppId, VKClientSecret, GoogleClientSecret,
                FacebookClientSecret, UrlScheme, CatappultPublicKey, EUPrivacyPolicy);

// The key's configuration text ("eu_privacy_policy"); its member name where it has none of its own.
std::string ToParameterString(AuthParameterKey key);

class SDKAuthParameterTool {
public:
    // The value stored under the key's text; empty when none.
    static std::string GetValue(AuthParameterKey key);
    // The value stored under a raw key; empty for a blank or unknown key.
    static std::string GetValueWithKey(std::string_view key);
    // Stores the value (replacing an earlier one) and logs "SDKAuth parameter tool set value.{0}={1}"
    // (without the value for the secret settings); the UI language also goes to the global channel.
    static void SetValue(AuthParameterKey key, std::string value);
    // Stores a raw key's value without logging it (the channel configuration carries secrets).
    static void SetFirstLoadValue(std::string_view key, std::string value);
    // Stores every member of the channel SDK's configuration JSON object, in its order, as its
    // text form (texts as they are, numbers in decimal, flags "True"/"False"). A text that is no
    // object logs "LoadVynConfig failed.config json is: " and nothing of the text; a member of
    // another kind (null, a list) ends the load there with "LoadVynConfig failed,IOS Channel Login
    // config xml parse error." and the reason, keeping what was stored. Never throws.
    static void LoadVynConfig();
    // The channel's own custom parameter, past the store; none without the channel's Android side.
    static std::optional<std::string> GetCustomParams(const std::string& key);
    // True exactly when the custom parameter of the key's text reads "true" in any letter case.
    static bool GetCustomParamsBool(AuthParameterKey key);
};

}  // namespace Vyn
