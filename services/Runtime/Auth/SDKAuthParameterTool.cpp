/*
 * Keeps the login configuration as text under text keys, one table for each running host, guarded
 * by that table's mutex. An enum key is first turned into its configuration text, and reads and
 * writes then meet in the same table under that text, so a value stored raw from the channel
 * configuration can be read by enum key. Blank keys, and calls made while no table is available,
 * give an empty text on reading and are dropped on writing.
 */
#include "services/Runtime/Auth/SDKAuthParameterTool.h"

#include <map>
#include <mutex>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn {

namespace {
// The transparent comparator lets find take a string_view without building a std::string first.
// Each access to values must hold mutex.
struct Parameters {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};

Utils::RunShared<Parameters>& TheRun() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
    static auto* run = new Utils::RunShared<Parameters>();
    return *run;
}

}  // namespace

// These texts must equal the member names of the channel configuration, which is stored under its
// raw names: change one here and GetValue no longer finds the loaded value. UserDefinedLanguage
// has no case, so it falls through to the end and is stored as "UserDefinedLanguage".
std::string ToParameterString(AuthParameterKey key) {
    using K = AuthParameterKey;
    switch (key) {
        case K::SupportPlatform: return "support_platform";
        case K::CheckRealName: return "check_real_name";
        case K::CheckPhoneBind: return "check_phone_bind";
        case K::WechatAppId: return "wechat_app_id";
        case K::WechatUniversalLink: return "wechat_universal_link";
        case K::AliAuthAppKey: return "ali_auth_app_key";
        case K::AliAuthTitle: return "ali_auth_title";
        case K::AliAuthPrivacyName: return "ali_auth_privacy_name";
        case K::AliAuthPrivacyUrl: return "ali_auth_privacy_url";
        case K::GoogleClientId: return "google_client_id";
        case K::GooglePlayGamesClientId: return "google_play_games_client_id";
        case K::TwitterClientId: return "twitter_client_id";
        case K::TwitterClientSecret: return "twitter_client_secret";
        case K::TwitterRedirectUrl: return "twitter_redirect_url";
        case K::LineChannelId: return "line_channel_id";
        case K::LineUniversalLink: return "line_universal_link";
        case K::UserAgreement: return "user_agreement";
        case K::PrivacyPolicy: return "privacy_policy";
        case K::PreferPlatform: return "prefer_platform";
        case K::GoogleClientSecret: return "google_client_secret";
        case K::FacebookClientSecret: return "facebook_client_secret";
        case K::UrlScheme: return "url_scheme";
        case K::CatappultPublicKey: return "catappult_public_key";
        case K::EUPrivacyPolicy: return "eu_privacy_policy";
        default: break;
    }
    // The member name, or the number of a value outside the list.
    return Host::Format("{0}", key);
}

std::string SDKAuthParameterTool::GetValue(AuthParameterKey key) {
    return GetValueWithKey(ToParameterString(key));
}

std::string SDKAuthParameterTool::GetValueWithKey(std::string_view key) {
    if (Host::TextUtil::IsNullOrWhiteSpace(key)) return {};
    auto run = TheRun().Get();
    if (!run) return {};
    // The table is obtained before the lock is taken, so on return the mutex is released before
    // run goes away.
    std::lock_guard lock(run->mutex);
    auto it = run->values.find(key);
    // The value is copied out while the lock is held, so a later write cannot change what the
    // caller got.
    return it == run->values.end() ? std::string() : it->second;
}

void SDKAuthParameterTool::SetFirstLoadValue(std::string_view key, std::string value) {
    if (Host::TextUtil::IsNullOrWhiteSpace(key)) return;
    auto run = TheRun().Get();
    if (!run) return;
    std::lock_guard lock(run->mutex);
    // Indexing needs a real std::string key; it adds a missing entry or overwrites the present
    // one, so the last write wins.
    run->values[std::string(key)] = std::move(value);
}

}  // namespace Vyn
